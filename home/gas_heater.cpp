#include "home/gas_heater.h"

#include "core/lockout.h"
#include "core/missing_reference.h"
#include "core/scene_helpers.h"
#include "engine/audio_source.h"
#include "engine/scene_object.h"

namespace glowplug {

namespace {

constexpr double kLockoutSeconds = 1;
constexpr double kLowLoopDelay = 2;   // the low loop waits for the ignition to die down
constexpr double kHighLoopDelay = 1;  // the high loop comes in sooner, over the ignition
constexpr float kValveTurn = 90;      // degrees about the valve's own Y; opening turns negative
constexpr float kKnobStep = 35;       // degrees about the knob's own Z; turning up is negative
constexpr int kHigh = 2;

// A loop marked to start by itself starts again whenever its object comes back into the scene
// (the flat hidden and shown again), so only the loop of the burning flame is marked.
void startLoop(AudioSource* loop, double delaySeconds) {
  if (!loop) return;
  if (delaySeconds > 0) {
    loop->PlayDelayed(delaySeconds);
  } else {
    loop->Play();
  }
  loop->playOnAwake = true;
}

void stopLoop(AudioSource* loop) {
  if (!loop) return;
  loop->playOnAwake = false;
  loop->Stop();
}

}  // namespace

void GasHeater::reflect(Reflector<GasHeater>& r) {
  r.field("isProtected", &GasHeater::isProtected)
      .field("isProtected2", &GasHeater::isProtected2)
      .field("isOn", &GasHeater::isOn)
      .field("GasNum", &GasHeater::GasNum)
      .field("handleAudio", &GasHeater::handleAudio)
      .field("fireObject", &GasHeater::fireObject)
      .required("that part does not show")
      .field("GasValve", &GasHeater::GasValve)
      .required("that part does not show")
      .field("HeaterSound", &GasHeater::HeaterSound)
      .required("that sound is silent")
      .field("idle", &GasHeater::idle)
      .required("that sound is silent")
      .field("maxPower", &GasHeater::maxPower)
      .required("that sound is silent")
      .field("Valve", &GasHeater::Valve)
      .required("that sound is silent")
      .field("Pointer", &GasHeater::Pointer)
      .required("that sound is silent")
      .field("SetFire", &GasHeater::SetFire)
      .required("that sound is silent")
      .field("valve", &GasHeater::valve)
      .required("that sound is silent");
  r.op<&GasHeater::TunrOn>("TunrOn")
      .op<&GasHeater::TurnUp>("TurnUp")
      .op<&GasHeater::TurnDown>("TurnDown")
      .op<&GasHeater::ABS>("ABS")
      .op<&GasHeater::Stop>("Stop");
}

void GasHeater::onStart() {
  handleAudio = object().component<AudioSource>();
  if (!handleAudio) {
    reportMissingReference(*this, "handleAudio (an AudioSource on the knob's own object)",
                           "the knob turns silently");
  }
}

void GasHeater::TunrOn() {
  if (!acceptLocked<&GasHeater::Stop>(*this, isProtected2, kLockoutSeconds)) return;
  isOn = !isOn;
  playOneShot(Valve, valve);
  if (isOn) {
    openValve();
  } else {
    closeValve();
  }
}

// At the top a further turn moves nothing, but with the gas on it starts the high loop over.
void GasHeater::TurnUp() {
  if (!acceptLocked<&GasHeater::ABS>(*this, isProtected, kLockoutSeconds)) return;
  if (GasNum < kHigh) {
    ++GasNum;
    clickKnob(-kKnobStep);
  }
  if (!isOn) return;
  if (GasNum == 1) igniteLow();
  if (GasNum == kHigh) switchToHigh();
}

void GasHeater::TurnDown() {
  if (!acceptLocked<&GasHeater::ABS>(*this, isProtected, kLockoutSeconds)) return;
  if (GasNum > 0) {
    --GasNum;
    clickKnob(kKnobStep);
  }
  if (!isOn) return;
  if (GasNum == 0) putOut();
  if (GasNum == 1) switchToLow();
}

void GasHeater::ABS() {
  isProtected = true;
}

void GasHeater::Stop() {
  isProtected2 = true;
}

void GasHeater::openValve() {
  if (GasValve) GasValve->rotate(Vec3{0, -kValveTurn, 0});
  if (GasNum == 1) igniteLow();
  if (GasNum == kHigh) igniteHigh();
}

void GasHeater::closeValve() {
  if (GasValve) GasValve->rotate(Vec3{0, kValveTurn, 0});
  setActive(fireObject, false);
  stopLoop(idle);
  stopLoop(maxPower);
}

void GasHeater::igniteLow() {
  setActive(fireObject, true);
  playOneShot(HeaterSound, SetFire);
  startLoop(idle, kLowLoopDelay);
}

void GasHeater::igniteHigh() {
  setActive(fireObject, true);
  playOneShot(HeaterSound, SetFire);
  if (idle) idle->playOnAwake = false;
  startLoop(maxPower, kHighLoopDelay);
}

// The flame is already burning: the loops change over at once, without an ignition.
void GasHeater::switchToLow() {
  stopLoop(maxPower);
  startLoop(idle, 0);
}

void GasHeater::switchToHigh() {
  stopLoop(idle);
  startLoop(maxPower, 0);
}

void GasHeater::putOut() {
  setActive(fireObject, false);
  stopLoop(idle);
}

void GasHeater::clickKnob(float degreesAboutZ) {
  playOneShot(handleAudio, Pointer);
  object().rotate(Vec3{0, 0, degreesAboutZ});
}

}  // namespace glowplug
