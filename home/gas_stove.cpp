/*
 * Keeps the knob flags and the main valve's flag apart and works out the flames and the hob light
 * from both. Each burner operation hands its flag, knob and flame to one shared step, which
 * touches the flame only while the main valve is open. Opening the valve reads the same flags to
 * light what was turned on meanwhile; closing it darkens the flames and the light but leaves the
 * flags as they are. The hob light is worked out after a flag has flipped, so it follows the new
 * state.
 */
#include "home/gas_stove.h"

#include <utility>

#include "core/lockout.h"
#include "core/scene_helpers.h"
#include "engine/audio_source.h"
#include "engine/scene_object.h"

namespace glowplug {

namespace {

constexpr double kLockoutSeconds = 1;
constexpr float kKnobTurn = 80;   // degrees about a knob's own X; turning on is positive
constexpr float kValveTurn = 90;  // degrees about the main valve's own Z; opening is positive

}  // namespace

void GasStove::reflect(Reflector<GasStove>& r) {
  r.field("isProtected", &GasStove::isProtected)
      .field("isProtected2", &GasStove::isProtected2)
      .field("isOn", &GasStove::isOn)
      .field("Gas1", &GasStove::Gas1)
      .field("Gas2", &GasStove::Gas2)
      .field("Gas3", &GasStove::Gas3)
      .field("Gas4", &GasStove::Gas4)
      .field("Gas5", &GasStove::Gas5)
      .field("StoveLight", &GasStove::StoveLight)
      .required("that flame or light never shows")
      .field("GasPoint1", &GasStove::GasPoint1)
      .required("that flame or light never shows")
      .field("GasPoint2", &GasStove::GasPoint2)
      .required("that flame or light never shows")
      .field("GasPoint3", &GasStove::GasPoint3)
      .required("that flame or light never shows")
      .field("GasPoint4", &GasStove::GasPoint4)
      .required("that flame or light never shows")
      .field("GasPoint5", &GasStove::GasPoint5)
      .required("that flame or light never shows")
      .field("handle1", &GasStove::handle1)
      .required("that handle does not move")
      .field("handle2", &GasStove::handle2)
      .required("that handle does not move")
      .field("handle3", &GasStove::handle3)
      .required("that handle does not move")
      .field("handle4", &GasStove::handle4)
      .required("that handle does not move")
      .field("MainValve", &GasStove::MainValve)
      .required("that handle does not move")
      .field("ValvesSource", &GasStove::ValvesSource)
      .required("the stove's clicks are silent")
      .field("valve", &GasStove::valve)
      .required("the stove's clicks are silent");
  r.op<&GasStove::TurnOn>("TurnOn")
      .op<&GasStove::GasPointOne>("GasPointOne")
      .op<&GasStove::GasPointTwo>("GasPointTwo")
      .op<&GasStove::GasPointThree>("GasPointThree")
      .op<&GasStove::GasPointFour>("GasPointFour")
      .op<&GasStove::GasPointFive>("GasPointFive")
      .op<&GasStove::Stop>("Stop")
      .op<&GasStove::ABSD>("ABSD");
}

void GasStove::TurnOn() {
  // This lockout is separate from the knobs', so the valve can be turned right after a knob, and
  // the reverse.
  if (!acceptLocked<&GasStove::ABSD>(*this, isProtected2, kLockoutSeconds)) return;
  click();
  isOn = !isOn;
  if (isOn) {
    openMainValve();
  } else {
    closeMainValve();
  }
}

void GasStove::GasPointOne() {
  // A turn refused by the lockout returns false and skips the light, as no flag has changed.
  if (turnBurner(Gas1, handle1, GasPoint1)) applyHobLight();
}

void GasStove::GasPointTwo() {
  if (turnBurner(Gas2, handle2, GasPoint2)) applyHobLight();
}

void GasStove::GasPointThree() {
  if (turnBurner(Gas3, handle3, GasPoint3)) applyHobLight();
}

void GasStove::GasPointFour() {
  if (turnBurner(Gas4, handle4, GasPoint4)) applyHobLight();
}

// The fifth burner is not under the hob light.
void GasStove::GasPointFive() {
  turnBurner(Gas5, &object(), GasPoint5);
}

void GasStove::Stop() {
  isProtected = true;
}

void GasStove::ABSD() {
  isProtected2 = true;
}

bool GasStove::turnBurner(bool& flag, SceneObject* knob, SceneObject* flame) {
  if (!acceptLocked<&GasStove::Stop>(*this, isProtected, kLockoutSeconds)) return false;
  click();
  flag = !flag;
  // The turn is relative to the knob's present pose: 80 degrees for on, then -80 for off, brings
  // it back to where it began. The new flag value picks the sign, so the flip has to come first.
  if (knob) knob->rotate(Vec3{flag ? kKnobTurn : -kKnobTurn, 0, 0});
  // With the main valve closed only the flag and the knob change; openMainValve() lights the flame
  // from the flag later.
  if (isOn) setActive(flame, flag);
  return true;
}

// Only the burners turned on light up; the others are out already, as the valve was closed.
void GasStove::openMainValve() {
  if (MainValve) MainValve->rotate(Vec3{0, 0, kValveTurn});
  if (anyHobBurnerOn()) setActive(StoveLight, true);
  const std::pair<bool, SceneObject*> burners[] = {{Gas1, GasPoint1},
                                                   {Gas2, GasPoint2},
                                                   {Gas3, GasPoint3},
                                                   {Gas4, GasPoint4},
                                                   {Gas5, GasPoint5}};
  for (const auto& [on, flame] : burners) {
    if (on) setActive(flame, true);
  }
}

// The knob flags stay untouched, so with Gas2 set, closing and reopening the valve relights burner
// 2 without a turn of its knob.
void GasStove::closeMainValve() {
  if (MainValve) MainValve->rotate(Vec3{0, 0, -kValveTurn});
  for (SceneObject* flame : {GasPoint1, GasPoint2, GasPoint3, GasPoint4, GasPoint5}) {
    setActive(flame, false);
  }
  setActive(StoveLight, false);
}

void GasStove::applyHobLight() {
  // With burners 1 and 3 on, turning 1 off leaves Gas3 true and the light on; turning 3 off then
  // puts it out. While the valve is closed a knob turn leaves the light as it is.
  if (isOn) setActive(StoveLight, anyHobBurnerOn());
}

bool GasStove::anyHobBurnerOn() const {
  return Gas1 || Gas2 || Gas3 || Gas4;
}

void GasStove::click() {
  playOneShot(ValvesSource, valve);
}

}  // namespace glowplug
