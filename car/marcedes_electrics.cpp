#include "car/marcedes_electrics.h"

#include <cmath>
#include <string>

#include "car/car_parenter.h"
#include "car/marcedes_powertrain.h"
#include "car/model_parts.h"
#include "core/glass.h"
#include "core/lamp_glow.h"
#include "core/scene_helpers.h"
#include "core/time_windows.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/scene_object.h"

namespace glowplug {

void MarcedesElectrics::reflect(Reflector<MarcedesElectrics>& r) {
  using E = MarcedesElectrics;
  r.hidden("isHazzardLights", &E::isHazzardLights)
      .hidden("isLeftLights", &E::isLeftLights)
      .hidden("isRightLights", &E::isRightLights)
      .hidden("isWipers", &E::isWipers)
      .hidden("RearWindowHeat", &E::RearWindowHeat)
      .hidden("LeftWindowUp", &E::LeftWindowUp)
      .hidden("LeftWindowDown", &E::LeftWindowDown)
      .hidden("RightWindowUp", &E::RightWindowUp)
      .hidden("RightWindowDown", &E::RightWindowDown)
      .hidden("LightsIndexator", &E::LightsIndexator)
      .hidden("BlinkerTime", &E::BlinkerTime)
      .hidden("MultiLeverVecZ", &E::MultiLeverVecZ)
      .hidden("WipersVector", &E::WipersVector)
      .hidden("ColorA", &E::ColorA)
      .hidden("WindowLScale", &E::WindowLScale)
      .hidden("WindowRScale", &E::WindowRScale)
      .field("LowBeamIntensity", &E::LowBeamIntensity)
      .field("HighBeamIntensity", &E::HighBeamIntensity)
      .field("LowBeamRange", &E::LowBeamRange)
      .field("HighBeamRange", &E::HighBeamRange)
      .field("AngleOfSpotLow", &E::AngleOfSpotLow)
      .field("AngleOfSpotHigh", &E::AngleOfSpotHigh)
      .field("BlinkerLengthTime", &E::BlinkerLengthTime)
      .field("BlinkerDelayTime", &E::BlinkerDelayTime)
      .field("RotateOfBlinkerLever", &E::RotateOfBlinkerLever)
      .field("RotateWiperLever", &E::RotateWiperLever)
      .field("WiperScaleTime", &E::WiperScaleTime)
      .field("WiperDelayTime", &E::WiperDelayTime)
      .field("WiperRotateVectorZ", &E::WiperRotateVectorZ)
      .field("ProtectedRotationOfWL", &E::ProtectedRotationOfWL)
      .field("ProtectedRotationOfWR", &E::ProtectedRotationOfWR)
      .field("FrozenGlassValue", &E::FrozenGlassValue)
      .field("NonFrozenGlassValue", &E::NonFrozenGlassValue)
      .field("FreeFrozeTime", &E::FreeFrozeTime)
      .field("WindowLiftingTime", &E::WindowLiftingTime)
      .field("WindowMinScale", &E::WindowMinScale)
      .field("VectorOfLighsHandle", &E::VectorOfLighsHandle)
      .field("VectorOfSwitch", &E::VectorOfSwitch)
      .field("carParenter", &E::carParenter)
      .required("the blinkers never cancel themselves")
      .field("marcedesPowertrain", &E::marcedesPowertrain)
      .required(
          "the reversing lights, blinkers, wipers, rear-window heater and window lifters never see "
          "the ignition")
      .field("InstrumentClusterMaterial", &E::InstrumentClusterMaterial)
      .required("that lamp stays dark")
      .field("TachometerMaterial", &E::TachometerMaterial)
      .required("that lamp stays dark")
      .field("HeadLightsMaterial", &E::HeadLightsMaterial)
      .required("that lamp stays dark")
      .field("RearLightsMaterial", &E::RearLightsMaterial)
      .required("that lamp stays dark")
      .field("ReverseLight", &E::ReverseLight)
      .required("that lamp stays dark")
      .field("BlinkerLeft", &E::BlinkerLeft)
      .required("that lamp stays dark")
      .field("BlinkerRight", &E::BlinkerRight)
      .required("that lamp stays dark")
      .field("HazzardButton", &E::HazzardButton)
      .required("that lamp stays dark")
      .field("IndicatorHighBeam", &E::IndicatorHighBeam)
      .required("that lamp stays dark")
      .field("IndicatorBlinkerLeft", &E::IndicatorBlinkerLeft)
      .required("that lamp stays dark")
      .field("IndicatorBlinkerRight", &E::IndicatorBlinkerRight)
      .required("that lamp stays dark")
      .field("RearGlass", &E::RearGlass)
      .required("the rear window's frost is not drawn")
      .field("TaxiLight", &E::TaxiLight)
      .required("that lamp stays dark")
      .field("HeadLights", &E::HeadLights)
      .required("that lamp stays dark")
      .field("GlowBoxLight", &E::GlowBoxLight)
      .required("that lamp stays dark")
      .field("RearLights", &E::RearLights)
      .required("that lamp stays dark")
      .field("ReverseLights", &E::ReverseLights)
      .required("that lamp stays dark")
      .field("LightsHandle", &E::LightsHandle)
      .required("that model does not move")
      .field("MultiLever", &E::MultiLever)
      .required("that model does not move")
      .field("WiperL", &E::WiperL)
      .required("that model does not move")
      .field("WiperR", &E::WiperR)
      .required("that model does not move")
      .field("WindowHeaterSwitch", &E::WindowHeaterSwitch)
      .required("that model does not move")
      .field("WindowL", &E::WindowL)
      .required("that model does not move")
      .field("WindowR", &E::WindowR)
      .required("that model does not move")
      .field("TurnOnClip", &E::TurnOnClip)
      .required("that sound stays silent")
      .field("TurnOffClip", &E::TurnOffClip)
      .required("that sound stays silent")
      .field("DashboardSource", &E::DashboardSource)
      .required("that sound stays silent")
      .field("HazzardsSource", &E::HazzardsSource)
      .required("that sound stays silent")
      .field("WipersSource", &E::WipersSource)
      .required("that sound stays silent")
      .field("LifterLSource", &E::LifterLSource)
      .required("that sound stays silent")
      .field("LifterRSource", &E::LifterRSource)
      .required("that sound stays silent");
  r.op<&E::LightsOn>("LightsOn")
      .op<&E::LightsOff>("LightsOff")
      .op<&E::Hazzards>("Hazzards")
      .op<&E::TurnOnLeftBlinker>("TurnOnLeftBlinker")
      .op<&E::TurnOnRightBlinker>("TurnOnRightBlinker")
      .op<&E::TurnOnWipers>("TurnOnWipers")
      .op<&E::TurnOnWindwoHeater>("TurnOnWindwoHeater")
      .op<&E::LiftUpWindowLUp>("LiftUpWindowLUp")
      .op<&E::LiftUpWindowLDown>("LiftUpWindowLDown")
      .op<&E::LiftUpWindowRUp>("LiftUpWindowRUp")
      .op<&E::LiftUpWindowRDown>("LiftUpWindowRDown");
}

// The rear window starts frozen.
void MarcedesElectrics::onStart() {
  ColorA = alphaFrom255(FrozenGlassValue);
  reportBadValues();
}

// A time factor of 0 or less would divide the ramps by nothing: the ramp stands still instead.
void MarcedesElectrics::reportBadValues() const {
  const std::string where = object().path() + "#MarcedesElectrics: ";
  if (!(FreeFrozeTime > 0)) {
    engine().log(where + "FreeFrozeTime is " + std::to_string(FreeFrozeTime) +
                 "; it must be above 0 s, so the rear window neither clears nor frosts");
  }
  if (!(WindowLiftingTime > 0)) {
    engine().log(where + "WindowLiftingTime is " + std::to_string(WindowLiftingTime) +
                 "; it must be above 0 s, so the windows do not move");
  }
}

// The relays run every rendered frame, each seeing what the earlier ones wrote.
void MarcedesElectrics::onFrame() {
  lights();
  blinkers();
  stalk();
  const float dt = engine().time().dt();
  wipers(dt);
  rearWindowHeater(dt);
  windowLifters(dt);
}

// ---- Switches ------------------------------------------------------------------------------

void MarcedesElectrics::LightsOn() {
  if (LightsIndexator > kLowBeam) return;
  ++LightsIndexator;
  turn(LightsHandle, VectorOfLighsHandle);
  click(TurnOnClip);
  if (LightsIndexator == kHighBeam) {
    setHeadlightBeam(HighBeamIntensity, HighBeamRange, AngleOfSpotHigh);
  }
}

// Until the first switch to high beam the headlight keeps the beam the scene gave it.
void MarcedesElectrics::LightsOff() {
  if (LightsIndexator <= kLightsOff) return;
  --LightsIndexator;
  turn(LightsHandle, -VectorOfLighsHandle);
  click(TurnOnClip);
  if (LightsIndexator == kLowBeam) setHeadlightBeam(LowBeamIntensity, LowBeamRange, AngleOfSpotLow);
}

void MarcedesElectrics::Hazzards() {
  isLeftLights = false;
  isRightLights = false;
  isHazzardLights = !isHazzardLights;
  click(TurnOnClip);
}

void MarcedesElectrics::TurnOnLeftBlinker() {
  if (isHazzardLights) return;
  isRightLights = false;
  isLeftLights = !isLeftLights;
  click(TurnOnClip);
}

void MarcedesElectrics::TurnOnRightBlinker() {
  if (isHazzardLights) return;
  isLeftLights = false;
  isRightLights = !isRightLights;
  click(TurnOnClip);
}

void MarcedesElectrics::TurnOnWipers() {
  isWipers = !isWipers;
  click(TurnOnClip);
}

// The heater switch is the one switch with a click of its own for off.
void MarcedesElectrics::TurnOnWindwoHeater() {
  RearWindowHeat = !RearWindowHeat;
  if (RearWindowHeat) {
    turn(WindowHeaterSwitch, VectorOfSwitch);
    click(TurnOnClip);
  } else {
    turn(WindowHeaterSwitch, -VectorOfSwitch);
    click(TurnOffClip);
  }
}

void MarcedesElectrics::LiftUpWindowLUp() {
  LeftWindowDown = false;
  LeftWindowUp = !LeftWindowUp;
  click(TurnOnClip);
}

void MarcedesElectrics::LiftUpWindowLDown() {
  LeftWindowUp = false;
  LeftWindowDown = !LeftWindowDown;
  click(TurnOnClip);
}

void MarcedesElectrics::LiftUpWindowRUp() {
  RightWindowDown = false;
  RightWindowUp = !RightWindowUp;
  click(TurnOnClip);
}

void MarcedesElectrics::LiftUpWindowRDown() {
  RightWindowUp = false;
  RightWindowDown = !RightWindowDown;
  click(TurnOnClip);
}

// ---- Lights relay --------------------------------------------------------------------------

// The parking lights, low and high beam work without the ignition; the reversing lights need it.
void MarcedesElectrics::lights() {
  const bool parking = LightsIndexator >= kParkingLights;
  setGlow(InstrumentClusterMaterial, parking);
  setGlow(TachometerMaterial, parking);
  setLamp(RearLightsMaterial, RearLights, parking);
  setGlow(TaxiLight, parking);
  setLamp(nullptr, GlowBoxLight, parking);
  setLamp(HeadLightsMaterial, HeadLights, LightsIndexator >= kLowBeam);
  setGlow(IndicatorHighBeam, LightsIndexator >= kHighBeam);
  reversingLights();
}

void MarcedesElectrics::setHeadlightBeam(float intensity, float range, float spotAngle) {
  if (!HeadLights) return;
  HeadLights->intensity = intensity;
  HeadLights->range = range;
  HeadLights->spotAngle = spotAngle;
}

void MarcedesElectrics::reversingLights() {
  const bool reversing = powered() && marcedesPowertrain->Gears == MarcedesPowertrain::kReverse;
  setLamp(ReverseLight, ReverseLights, reversing);
}

// ---- Blinker relay -------------------------------------------------------------------------

void MarcedesElectrics::blinkers() {
  if (blinkerRelayActive()) {
    BlinkerTime = pingPongSinceStart(1, BlinkerLengthTime);
    blinkLamps();
    cancelBlinkerBySteering();
    enableSource(HazzardsSource, true);
  } else {
    BlinkerTime = 0;
    enableSource(HazzardsSource, false);
    darkenBlinkers();
  }
  hazardLamps();
}

// The hazards work without the ignition, the blinkers only with it. A blinker switched on with
// the ignition off stays set and starts blinking when the ignition comes on.
bool MarcedesElectrics::blinkerRelayActive() const {
  return (powered() && (isLeftLights || isRightLights)) || isHazzardLights;
}

void MarcedesElectrics::blinkLamps() {
  const bool phaseLit = BlinkerTime > BlinkerDelayTime;
  setGlow(BlinkerLeft, isLeftLights && phaseLit);
  setGlow(IndicatorBlinkerLeft, isLeftLights && phaseLit);
  setGlow(BlinkerRight, isRightLights && phaseLit);
  setGlow(IndicatorBlinkerRight, isRightLights && phaseLit);
}

// Turning the wheel the other way past a quarter of its travel throws the stalk back, as a real
// stalk's cam does; the hazards are not on the stalk and stay on.
void MarcedesElectrics::cancelBlinkerBySteering() {
  if (!seated() || isHazzardLights || !marcedesPowertrain) return;
  const float steering = marcedesPowertrain->steeringAxis();
  if (steering > kBlinkerCancelSteering && isLeftLights) {
    isLeftLights = false;
    click(TurnOffClip);
  }
  if (steering < -kBlinkerCancelSteering && isRightLights) {
    isRightLights = false;
    click(TurnOffClip);
  }
}

void MarcedesElectrics::darkenBlinkers() {
  setGlow(HazzardButton, false);
  setGlow(BlinkerLeft, false);
  setGlow(BlinkerRight, false);
  setGlow(IndicatorBlinkerLeft, false);
  setGlow(IndicatorBlinkerRight, false);
}

// With the hazards on all four blinkers, both dashboard lamps and the switch's own lamp blink
// together. The switches clear both blinker flags whenever the hazards toggle, so the two
// flags are never set together.
void MarcedesElectrics::hazardLamps() {
  if (!isHazzardLights || (isLeftLights && isRightLights)) return;
  const bool lit = BlinkerTime > BlinkerDelayTime;
  setGlow(BlinkerLeft, lit);
  setGlow(BlinkerRight, lit);
  setGlow(IndicatorBlinkerLeft, lit);
  setGlow(IndicatorBlinkerRight, lit);
  setGlow(HazzardButton, lit);
}

// ---- Stalk ---------------------------------------------------------------------------------

// The stalk tilts down for the left blinker, up for the right one, and turns about its own
// length while the wipers run. With the hazards on it keeps its blinker angle.
void MarcedesElectrics::stalk() {
  if (isHazzardLights) {
    if (isWipers) setLocalAngles(MultiLever, {kStalkTilt, RotateWiperLever, MultiLeverVecZ});
    return;
  }
  if (isLeftLights && !isRightLights) {
    MultiLeverVecZ = RotateOfBlinkerLever;
  } else if (isRightLights) {
    MultiLeverVecZ = -RotateOfBlinkerLever;
  } else {
    MultiLeverVecZ = 0;
  }
  setLocalAngles(MultiLever, {kStalkTilt, isWipers ? RotateWiperLever : 0, MultiLeverVecZ});
}

// ---- Wipers --------------------------------------------------------------------------------

// There is one speed: a sweep out and back takes 2 × WiperDelayTime / WiperScaleTime seconds and
// reaches WiperRotateVectorZ × WiperDelayTime degrees.
void MarcedesElectrics::wipers(float dt) {
  if (powered() && isWipers) {
    sweepWipers();
    enableSource(WipersSource, true);
    return;
  }
  if (powered()) returnWipers(dt);
  enableSource(WipersSource, false);
}

void MarcedesElectrics::sweepWipers() {
  WipersVector = WiperRotateVectorZ * pingPongSinceStart(WiperScaleTime, WiperDelayTime);
  setLocalAngles(WiperL, {ProtectedRotationOfWL, 0, WipersVector});
  setLocalAngles(WiperR, {ProtectedRotationOfWR, 0, WipersVector});
}

// Switched off mid-sweep, the wipers run back to rest while the ignition is on; the left one
// tells whether they are still out. They may pass rest by one frame's turn.
void MarcedesElectrics::returnWipers(float dt) {
  if (!WiperL || WiperL->localRotation().normalized().z <= 0) return;
  const Vec3 back{0, 0, -kWiperReturnSpeed * dt};
  turn(WiperL, back);
  turn(WiperR, back);
}

// ---- Rear-window heater ----------------------------------------------------------------------

// The heater needs the ignition. Unheated, or with the ignition off, the frost grows back three
// times more slowly than it clears. Either ramp may pass its limit by one frame's change.
void MarcedesElectrics::rearWindowHeater(float dt) {
  const float rate = FreeFrozeTime > 0 ? dt / FreeFrozeTime : 0;
  if (powered() && RearWindowHeat) {
    lowerTowards(ColorA, alphaFrom255(NonFrozenGlassValue), rate);
  } else {
    raiseTowards(ColorA, alphaFrom255(FrozenGlassValue), rate / kFrostReturnSlowdown);
  }
  setGlassOpacity(RearGlass, ColorA);
}

// ---- Window lifters ----------------------------------------------------------------------------

// A window travels its whole way in (1 - WindowMinScale) × WindowLiftingTime seconds and stops
// itself at the end, passing it by less than one frame's travel. With the ignition off a moving
// window stops with its flag kept and goes on when the ignition returns.
void MarcedesElectrics::windowLifters(float dt) {
  const bool moving = LeftWindowUp || LeftWindowDown || RightWindowUp || RightWindowDown;
  if (!powered() || !moving) {
    enableSource(LifterLSource, false);
    enableSource(LifterRSource, false);
    return;
  }
  liftWindow(LeftWindowDown, LeftWindowUp, WindowLScale, dt);
  liftWindow(RightWindowDown, RightWindowUp, WindowRScale, dt);
  enableSource(LifterLSource, LeftWindowUp || LeftWindowDown);
  enableSource(LifterRSource, RightWindowUp || RightWindowDown);
  if (WindowL) WindowL->setLocalScale({1, WindowLScale, 1});
  if (WindowR) WindowR->setLocalScale({1, WindowRScale, 1});
}

void MarcedesElectrics::liftWindow(bool& down, bool& up, float& scale, float dt) const {
  const float step = WindowLiftingTime > 0 ? dt / WindowLiftingTime : 0;
  if (down) {
    if (scale > WindowMinScale) {
      scale -= step;
    } else {
      down = false;
    }
  }
  if (up) {
    if (scale < 1) {
      scale += step;
    } else {
      up = false;
    }
  }
}

// ---- Helpers -------------------------------------------------------------------------------

bool MarcedesElectrics::powered() const {
  return marcedesPowertrain && marcedesPowertrain->isPowered;
}

bool MarcedesElectrics::seated() const {
  return carParenter && carParenter->IsSeated;
}

float MarcedesElectrics::pingPongSinceStart(double timeScale, float length) const {
  if (!(length > 0)) return 0;
  const double period = 2.0 * length;
  const double phase = std::fmod(engine().time().time * timeScale, period);
  return mathf::pingPong(static_cast<float>(phase < 0 ? phase + period : phase), length);
}

void MarcedesElectrics::click(AudioClip* clip) {
  playOneShot(DashboardSource, clip);
}

}  // namespace glowplug
