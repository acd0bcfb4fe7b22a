#include "home/valve_piper_rotator.h"

#include "core/timed_mover.h"
#include "engine/engine.h"
#include "engine/scene_object.h"

namespace glowplug {

void ValvePiperRotator::reflect(Reflector<ValvePiperRotator>& r) {
  r.field("isProtected", &ValvePiperRotator::isProtected)
      .field("isOpen", &ValvePiperRotator::isOpen)
      .field("rotAngle", &ValvePiperRotator::rotAngle);
  r.op<&ValvePiperRotator::Rot>("Rot").op<&ValvePiperRotator::StopThis>("StopThis");
}

// An enabled wheel would turn every step until its first window closes; say so once rather than
// let the scene show a wheel spinning by itself.
void ValvePiperRotator::onCreate() {
  if (!enabled()) return;
  engine().log(object().path() + "#ValvePiperRotator: starts enabled; the wheel turns by itself " +
               "until the end of its first operation (start it with \"enabled\": false)");
}

void ValvePiperRotator::onPhysicsStep() {
  turnStep(object(), rotAngle, isOpen, engine().time().dt());
}

void ValvePiperRotator::Rot() {
  if (!isProtected) return;
  isProtected = false;
  openMoveWindow<&ValvePiperRotator::StopThis>(*this);
  isOpen = !isOpen;
}

void ValvePiperRotator::StopThis() {
  closeMoveWindow(*this, isProtected);
}

}  // namespace glowplug
