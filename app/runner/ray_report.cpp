/*
 * Explains in one sentence why an interaction button may not be showing. It casts a ray of its own
 * from the interactor's object, then tests the hit for distance, layer and marker component in
 * that order, and reports the first test that fails. When none fails, the text puts it down to
 * timing.
 */
#include "app/runner/ray_report.h"

#include <cstdio>

#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "player/install_control.h"
#include "player/interactable.h"
#include "player/interactor.h"
#include "player/taker.h"
#include "player/turner.h"
#include "player/uninstall_control.h"

namespace glowplug {
namespace {

// Far enough to find what an author meant to point at from across a room.
constexpr float kLookFar = 20;

// Two decimals, so 1.5 gives "1.50 m"; snprintf cuts longer text to fit the buffer.
std::string metres(float m) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f m", static_cast<double>(m));
  return text;
}

struct Marker {
  const char* name;
  bool present;
};

// Up and Down share one marker, as do Take and Throw. Uninstall leaves the switch for the last
// return, so every path returns a marker.
Marker markerFor(const SceneObject& o, script::HudButton button) {
  using script::HudButton;
  switch (button) {
    case HudButton::Interact:
      return {"Interactable", o.component<Interactable>() != nullptr};
    case HudButton::Up:
    case HudButton::Down:
      return {"Turner", o.component<Turner>() != nullptr};
    case HudButton::Take:
    case HudButton::Throw:
      return {"Taker", o.component<Taker>() != nullptr};
    case HudButton::Install:
      return {"InstallControl", o.component<InstallControl>() != nullptr};
    case HudButton::Uninstall:
      break;
  }
  return {"UninstallControl", o.component<UninstallControl>() != nullptr};
}

}  // namespace

std::string rayReport(Scene& scene, const Interactor& ray, script::HudButton button) {
  const SceneObject& view = ray.object();
  const std::string reach = "the reach is " + metres(ray.distance);
  RaycastHit hit;
  // Cast past the reach and on all layers, so that a thing too far off or on the wrong layer can
  // still be named.
  if (!raycast(scene, view.position(), view.forward(), kLookFar, kAllLayers, hit)) {
    return "the ray from " + view.path() + " hits nothing within " + metres(kLookFar) + "; " +
           reach;
  }
  const SceneObject& target = hit.collider->object();
  std::string text =
      "the ray from " + view.path() + " hits " + target.path() + " at " + metres(hit.distance);
  // A hit exactly at the reach counts as within it. With a reach of 2 m, a hit at 3.1 m is
  // reported as beyond.
  if (hit.distance > ray.distance) return text + ", beyond its reach: " + reach;
  if (!ray.interactableLayer.contains(target.layer())) {
    // The layer number is the index into layerNames; a layer with an empty name is shown by its
    // number.
    const std::string& layerName = scene.layerNames[static_cast<size_t>(target.layer())];
    return text + " (" + reach + "), but its layer " +
           (layerName.empty() ? std::to_string(target.layer()) : "\"" + layerName + "\"") +
           " is not in the ray's interactableLayer";
  }
  const Marker marker = markerFor(target, button);
  if (!marker.present) return text + " (" + reach + "), which has no " + marker.name;
  return text + " (" + reach + "), which has a " + marker.name +
         "; the ray has not been cast since (let a frame pass)";
}

}  // namespace glowplug
