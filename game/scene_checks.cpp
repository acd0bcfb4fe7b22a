/*
 * Reads a loaded scene and returns one line of text per problem, without changing the scene. The
 * marker check compares components with each other, so it makes its own passes over the scene, and
 * its lines come first. Phones and take zones are then judged one by one in component order. An
 * empty result means that none of these checks found anything.
 */
#include "game/scene_checks.h"

#include <cmath>

#include "engine/component.h"
#include "engine/physics/collider.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "player/install_control.h"
#include "player/interactable.h"
#include "player/interactor.h"
#include "player/taker.h"
#include "player/turner.h"
#include "player/uninstall_control.h"
#include "taxi/phone_processing_unit.h"
#include "taxi/taxi_take_zone.h"

namespace glowplug {
namespace {

// Starts a line with the object's path and the component's type, as in "path#Type: ".
std::string at(const Component& c) {
  return c.object().path() + "#" + c.type().name + ": ";
}

// The layer must be an index within layerNames. An unnamed layer 7 gives 7, and one named Door
// gives "Door" (7).
std::string layerText(const Scene& scene, int layer) {
  const std::string& name = scene.layerNames[static_cast<size_t>(layer)];
  return name.empty() ? std::to_string(layer) : "\"" + name + "\" (" + std::to_string(layer) + ")";
}

std::string maskText(const Scene& scene, LayerMask mask) {
  std::string text;
  for (int layer = 0; layer < 32; ++layer) {
    if (!mask.contains(layer)) continue;
    text += (text.empty() ? "" : ", ") + layerText(scene, layer);
  }
  return text.empty() ? "no layer" : text;
}

// The casts also accept classes derived from these five.
bool isMarker(const Component& c) {
  return dynamic_cast<const Interactable*>(&c) || dynamic_cast<const Turner*>(&c) ||
         dynamic_cast<const Taker*>(&c) || dynamic_cast<const InstallControl*>(&c) ||
         dynamic_cast<const UninstallControl*>(&c);
}

// A marker makes its button appear only when the view ray hits a collider on the marker's own
// object, on a layer in the ray's mask.
void checkMarkersCanBeHit(const Scene& scene, std::vector<std::string>& lines) {
  // Gathered first, so that each marker can be compared with every Interactor; one that is
  // disabled counts too.
  std::vector<const Interactor*> rays;
  for (const Component* c : scene.components()) {
    if (auto* ray = dynamic_cast<const Interactor*>(c)) rays.push_back(ray);
  }
  for (const Component* c : scene.components()) {
    if (!isMarker(*c)) continue;
    const SceneObject& object = c->object();
    bool hasCollider = false;
    // Looks at this object's own components only: a collider on a parent or child does not count.
    for (const Component* other : object.components()) {
      if (dynamic_cast<const Collider*>(other)) hasCollider = true;
    }
    if (!hasCollider) {
      lines.push_back(at(*c) +
                      "no view ray can hit this object: it has no collider, so its button never "
                      "appears (give the object itself a collider)");
      // One line per marker is enough: without a collider the layer makes no difference.
      continue;
    }
    // With no Interactor there is no mask to compare, and rays.front() below needs at least one.
    if (rays.empty()) continue;
    bool inAMask = false;
    // One matching mask is enough, even if the other Interactors leave this layer out.
    for (const Interactor* ray : rays)
      inAMask = inAMask || ray->interactableLayer.contains(object.layer());
    if (inAMask) continue;
    // With several Interactors the message quotes only the first one's mask, though all were
    // tried.
    const Interactor& ray = *rays.front();
    lines.push_back(at(*c) + "no view ray can hit this object: its layer " +
                    layerText(scene, object.layer()) + " is not in " + ray.object().path() +
                    "#Interactor's interactableLayer (" + maskText(scene, ray.interactableLayer) +
                    "), so its button never appears");
  }
}

// The dispatcher reads its passenger lists side by side, one entry per order, and serves only
// the orders that have a recorded call and a subtitle.
void checkPhone(const PhoneProcessingUnit& phone, std::vector<std::string>& lines) {
  const size_t sets = phone.TaxiPassengers.size();
  const size_t served = PhoneProcessingUnit::kServedOrders;
  if (sets > served) {
    lines.push_back(at(phone) + "TaxiPassengers has " + std::to_string(sets) +
                    " pick-up sets, but the dispatcher serves " + std::to_string(served) +
                    " orders: an order past the " + std::to_string(served) +
                    "th rings as \"Passenger\" and answering it brings out nothing");
  }
  // Independent of the check above, so one phone can give both lines. Five sets with four clips
  // are reported here even when five orders are within the limit.
  if (phone.TaxiCallOuts.size() != sets) {
    lines.push_back(at(phone) + "TaxiCallOuts has " + std::to_string(phone.TaxiCallOuts.size()) +
                    " clips for " + std::to_string(sets) +
                    " pick-up sets in TaxiPassengers: each order needs its call at the same "
                    "place in both lists");
  }
}

void checkTakeZone(const TaxiTakeZone& zone, std::vector<std::string>& lines) {
  const float n = zone.TheSubtitleCount;
  // The value is a float, so range alone is not enough: 2.5 may lie within it, but floor gives 2
  // and the zone is reported. NaN fails the first comparison and is reported too.
  if (n >= 1 && n <= PhoneProcessingUnit::kServedOrders && std::floor(n) == n) return;
  // dump writes 2.5 where std::to_string would write 2.500000.
  lines.push_back(at(zone) + "TheSubtitleCount is " + nlohmann::json(n).dump() +
                  ": a passenger's subtitle number is a whole number from 1 to " +
                  std::to_string(PhoneProcessingUnit::kServedOrders) +
                  ", and any other shows no subtitle");
}

}  // namespace

std::vector<std::string> checkGameScene(const Scene& scene) {
  std::vector<std::string> lines;
  checkMarkersCanBeHit(scene, lines);
  for (const Component* c : scene.components()) {
    if (auto* phone = dynamic_cast<const PhoneProcessingUnit*>(c)) checkPhone(*phone, lines);
    if (auto* zone = dynamic_cast<const TaxiTakeZone*>(c)) checkTakeZone(*zone, lines);
  }
  return lines;
}

}  // namespace glowplug
