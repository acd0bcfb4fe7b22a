#include "economy/simple_installer.h"

#include "core/carried.h"
#include "core/missing_reference.h"
#include "engine/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_object.h"

namespace glowplug {

void SimpleInstaller::reflect(Reflector<SimpleInstaller>& r) {
  using S = SimpleInstaller;
  r.field("isInTrigger", &S::isInTrigger)
      .field("isOnPlace", &S::isOnPlace)
      .field("PhysBody", &S::PhysBody)
      .field("NameOfObject", &S::NameOfObject)
      .field("IndicatorImg", &S::IndicatorImg)
      .required("the mounting point works without it")
      .field("Trigger", &S::Trigger)
      .required("the mounting point works without it")
      .field("CurrentObj", &S::CurrentObj)
      .field("InstalledObj", &S::InstalledObj)
      .required("an installed part shows no working version")
      .field("InstallClip", &S::InstallClip)
      .required("the mounting point works without it")
      .field("RemoveClip", &S::RemoveClip)
      .required("the mounting point works without it")
      .field("MainAudioSource", &S::MainAudioSource)
      .required("the mounting point works without it");
  r.op<&S::InstallIt>("InstallIt")
      .op<&S::RemoveIt>("RemoveIt")
      .op<&S::HideTheImage>("HideTheImage");
}

void SimpleInstaller::onStart() {
  if (NameOfObject.empty()) {
    reportMissingReference(*this, "NameOfObject", "no part fits this mounting point");
  }
}

// Only a part in the player's hands counts: one lying in the volume, or thrown into it, is not
// being fitted.
void SimpleInstaller::onTriggerEnter(Collider& other) {
  SceneObject& part = other.object();
  if (NameOfObject.empty() || part.name() != NameOfObject || !isCarried(part)) return;
  isInTrigger = true;
  setIndicator(true);
  CurrentObj = &part;
  PhysBody = part.component<Rigidbody>();
}

void SimpleInstaller::onTriggerExit(Collider& other) {
  if (NameOfObject.empty() || other.object().name() != NameOfObject) return;
  isInTrigger = false;
  setIndicator(false);
  CurrentObj = nullptr;
  PhysBody = nullptr;
}

// The part stays where the hand held it, now under the mounting point: still frozen and without
// gravity from being carried, it does not move until removed. An installed part is not installed
// a second time (its parent is the mounting point, so it would pass for carried).
void SimpleInstaller::InstallIt() {
  if (isOnPlace || !isInTrigger || !CurrentObj || !isCarried(*CurrentObj)) return;
  isOnPlace = true;
  setIndicator(false);
  if (Trigger) Trigger->setActive(false);
  if (InstalledObj) InstalledObj->setActive(true);
  CurrentObj->setParent(&object(), true);
  playOneShot(InstallClip);
}

// The part drops where it is, free to fall and turn. Its volume is back, so the mounting point
// sees it leave and is empty again.
void SimpleInstaller::RemoveIt() {
  if (!CurrentObj || !isCarried(*CurrentObj)) return;
  PhysBody = CurrentObj->component<Rigidbody>();
  isOnPlace = false;
  if (Trigger) Trigger->setActive(true);
  if (InstalledObj) InstalledObj->setActive(false);
  if (PhysBody) {
    PhysBody->useGravity = true;
    PhysBody->constraints = RigidbodyConstraints::None;
    PhysBody->setFreezeRotation(false);
  }
  CurrentObj->setParent(nullptr, true);
  playOneShot(RemoveClip);
}

void SimpleInstaller::HideTheImage() {
  if (isInTrigger) setIndicator(false);
}

void SimpleInstaller::setIndicator(bool shown) {
  if (IndicatorImg) IndicatorImg->setActive(shown);
}

void SimpleInstaller::playOneShot(AudioClip* clip) {
  if (MainAudioSource) MainAudioSource->PlayOneShot(clip);
}

}  // namespace glowplug
