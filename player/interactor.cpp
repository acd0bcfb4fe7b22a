/*
 * Casts one ray per frame along the object's own forward direction and turns the result into
 * flags, borrowed lists and visible buttons. A miss goes to clearAll and a hit to examine, which
 * passes the target on to examineMounting unless isOnLocation2 is set. The button operations cast
 * nothing themselves; each gives a flag and a list to fire, so they depend on what the latest
 * onFrame left behind.
 */
#include "player/interactor.h"

#include "core/scene_helpers.h"
#include "engine/physics/collider.h"
#include "engine/scene_object.h"
#include "player/install_control.h"
#include "player/interactable.h"
#include "player/reference_codecs.h"
#include "player/taker.h"
#include "player/turner.h"
#include "player/uninstall_control.h"

namespace glowplug {

// An empty hit is written as null. That test has to come first, because the object's path is
// reached through the collider.
nlohmann::json Codec<RaycastHit, void>::toJson(const RaycastHit& hit) {
  if (!hit.collider) return nullptr;
  return {{"object", hit.collider->object().path()}, {"point", Codec<Vec3>::toJson(hit.point)}};
}

namespace {

// Both tests matter: a list pointer outlives its flag once the ray moves on, and it is null until
// a marker of its kind has first been met.
void fire(bool allowed, const ActionList* list) {
  if (allowed && list) list->invoke();
}

}  // namespace

void Interactor::onFrame() {
  const SceneObject& view = object();
  // The function needs its qualified name because the member raycast hides it inside this class.
  if (!glowplug::raycast(scene(), view.position(), view.forward(), distance, interactableLayer,
                         raycast)) {
    raycast = {};
    clearAll();
    return;
  }
  // A true result from the cast is taken to mean that the collider is set.
  examine(raycast.collider->object());
}

// Icons are optional in scene data: a location without a button simply leaves it empty.
void Interactor::clearAll() {
  OnIn = up = taker = false;
  setActive(Icon1, false);
  setActive(Vol, false);
  setActive(Take, false);
  // These two flags drop at either location; only the buttons below are left alone at the second
  // one.
  install = uninstall = false;
  if (isOnLocation2) return;
  setActive(InstallerPrnt, false);
  setActive(UninstallObj, false);
}

// A list pointer changes only when its marker is found, while flag and button follow the marker's
// presence each time. Going from an object with Interactable and Turner to one with just a Turner
// lowers OnIn and hides Icon1 but keeps the old onInteract; up stays true, and Up and Down now
// point at the new Turner's lists.
void Interactor::examine(const SceneObject& target) {
  if (auto* marker = target.component<Interactable>()) onInteract = &marker->onInteract;
  OnIn = target.component<Interactable>() != nullptr;
  setActive(Icon1, OnIn);

  if (auto* marker = target.component<Turner>()) {
    Up = &marker->Up;
    Down = &marker->Down;
  }
  up = target.component<Turner>() != nullptr;
  setActive(Vol, up);

  if (auto* marker = target.component<Taker>()) {
    isTake = &marker->isTake;
    isThrow = &marker->isThrow;
  }
  taker = target.component<Taker>() != nullptr;
  setActive(Take, taker);

  if (!isOnLocation2) examineMounting(target);
}

// The two markers are tested independently, so a target carrying both shows both buttons.
void Interactor::examineMounting(const SceneObject& target) {
  if (auto* marker = target.component<InstallControl>()) isInstall = &marker->isInstall;
  install = target.component<InstallControl>() != nullptr;
  setActive(InstallerPrnt, install);

  if (auto* marker = target.component<UninstallControl>()) isUninstall = &marker->isUninstall;
  uninstall = target.component<UninstallControl>() != nullptr;
  setActive(UninstallObj, uninstall);
}

void Interactor::OnInteract() {
  fire(OnIn, onInteract);
}
// Up and down share one flag because examine borrows both lists from the same Turner.
void Interactor::OnUp() {
  fire(up, Up);
}
void Interactor::OnDown() {
  fire(up, Down);
}
// Nothing here records whether the object is already held: take and throw both ask only for the
// taker flag.
void Interactor::Taked() {
  fire(taker, isTake);
}
void Interactor::Throwed() {
  fire(taker, isThrow);
}
void Interactor::Installed() {
  fire(install, isInstall);
}
void Interactor::Uninstall() {
  fire(uninstall, isUninstall);
}

void Interactor::reflect(Reflector<Interactor>& r) {
  r.hidden("OnIn", &Interactor::OnIn)
      .hidden("up", &Interactor::up)
      .hidden("taker", &Interactor::taker)
      .hidden("install", &Interactor::install)
      .hidden("uninstall", &Interactor::uninstall)
      .hidden("onInteract", &Interactor::onInteract)
      .hidden("Up", &Interactor::Up)
      .hidden("Down", &Interactor::Down)
      .hidden("isTake", &Interactor::isTake)
      .hidden("isThrow", &Interactor::isThrow)
      .hidden("isInstall", &Interactor::isInstall)
      .hidden("isUninstall", &Interactor::isUninstall)
      .hidden("raycast", &Interactor::raycast)
      .field("isOnLocation2", &Interactor::isOnLocation2)
      .hidden("distance", &Interactor::distance)
      .field("interactableLayer", &Interactor::interactableLayer)
      .field("Icon1", &Interactor::Icon1)
      .field("Vol", &Interactor::Vol)
      .field("Take", &Interactor::Take)
      .field("InstallerPrnt", &Interactor::InstallerPrnt)
      .field("UninstallObj", &Interactor::UninstallObj);
  r.op<&Interactor::OnInteract>("OnInteract")
      .op<&Interactor::OnUp>("OnUp")
      .op<&Interactor::OnDown>("OnDown")
      .op<&Interactor::Taked>("Taked")
      .op<&Interactor::Throwed>("Throwed")
      .op<&Interactor::Installed>("Installed")
      .op<&Interactor::Uninstall>("Uninstall");
}

}  // namespace glowplug
