#include "traffic/trafficker_ai.h"

#include <string>

#include "core/lamp_glow.h"
#include "core/scene_helpers.h"
#include "core/units.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene_object.h"
#include "player/player_movement.h"
#include "traffic/wheel_torque.h"

namespace glowplug {

namespace {

// Every drive and hard-brake torque is three units per wheel.
constexpr float kTorquePerUnit = 3;
// The exhaust's pitch scale ends at this speed (km/h), whatever the car can do.
constexpr float kPitchTopSpeed = 160;

float kmhOf(const Rigidbody* body) {
  return body ? kmhFromMetresPerSecond(body->velocity().length()) : 0.0f;
}

}  // namespace

void TraffickerAI::reflect(Reflector<TraffickerAI>& r) {
  using T = TraffickerAI;
  r.hidden("VictimInTrigger", &T::VictimInTrigger)
      .hidden("WasKidnapped", &T::WasKidnapped)
      .hidden("AcceleratorConst", &T::AcceleratorConst)
      .hidden("CurrentTorque", &T::CurrentTorque)
      .hidden("DistanceLenght", &T::DistanceLenght)
      .hidden("SpeedOfVictim", &T::SpeedOfVictim)
      .hidden("ThisSpeed", &T::ThisSpeed)
      .hidden("ChaseDuration", &T::ChaseDuration)
      .hidden("KidnapDuration", &T::KidnapDuration)
      .hidden("SteeringQtn", &T::SteeringQtn);
  r.field("NameOfPlayer", &T::NameOfPlayer)
      .field("Victim", &T::Victim)
      .required("the car has nothing to pursue")
      .field("ExhaustObject", &T::ExhaustObject)
      .field("TraffickerBody", &T::TraffickerBody)
      .required("the car stays after the kidnapping")
      .field("KidnappingScreen", &T::KidnappingScreen)
      .required("the kidnapping shows nothing")
      .field("DurationOfTheChase", &T::DurationOfTheChase)
      .field("DurationOfTheKidnap", &T::DurationOfTheKidnap)
      .field("AcceleratorTime", &T::AcceleratorTime)
      .field("SteeringSpeed", &T::SteeringSpeed)
      .field("MaxTorque", &T::MaxTorque)
      .field("BrakeTorque", &T::BrakeTorque)
      .field("VictimMinDistance", &T::VictimMinDistance)
      .field("VictimMinSpeed", &T::VictimMinSpeed)
      .field("MinPitch", &T::MinPitch)
      .field("MaxPitch", &T::MaxPitch)
      .field("VectorOfThePlace", &T::VectorOfThePlace)
      .field("WheelColFL", &T::WheelColFL)
      .required("that wheel is never braked")
      .field("WheelColFR", &T::WheelColFR)
      .required("that wheel is never braked")
      .field("WheelColRL", &T::WheelColRL)
      .required("that wheel is neither driven nor braked")
      .field("WheelColRR", &T::WheelColRR)
      .required("that wheel is neither driven nor braked")
      .field("CenterOfMass", &T::CenterOfMass)
      .field("CarAxis", &T::CarAxis)
      .required("the car neither measures its distance to the victim nor steers")
      .field("WheelFL", &T::WheelFL)
      .field("WheelFR", &T::WheelFR)
      .field("WheelRL", &T::WheelRL)
      .field("WheelRR", &T::WheelRR)
      .field("MainCharacter", &T::MainCharacter)
      .required("the kidnapped player is not set down anywhere")
      .field("CarBody", &T::CarBody)
      .required("the car cannot measure its speed")
      .field("VictimRB", &T::VictimRB)
      .required("the victim reads as standing still, so the car never follows")
      .field("TailLights", &T::TailLights)
      .field("MainCharacterController", &T::MainCharacterController)
      .required("the kidnapped player's capsule stays in the world")
      .field("MovementOfTheMainCharacter", &T::MovementOfTheMainCharacter)
      .required("the kidnapped player can walk on")
      .field("ExhaustSource", &T::ExhaustSource);
  r.op<&T::StartUpTheEngine>("StartUpTheEngine").op<&T::TheEndStation>("TheEndStation");
}

void TraffickerAI::StartUpTheEngine() {
  setEnabled(true);
  setActive(ExhaustObject, true);
  setGlow(TailLights, true);
}

void TraffickerAI::onStart() {
  if (CarBody && CenterOfMass) CarBody->setCenterOfMass(CenterOfMass->localPosition());
}

// ---- Every physics step ---------------------------------------------------------------------

// A chase that has run out ends the step: the stages after it would give the wheels drive again
// and leave the stopped car rolling on.
void TraffickerAI::onPhysicsStep() {
  if (!TimerOfTheChase()) return;
  GetSpeeds();
  DriverOfTheCar();
  EngineSpeedUpdate();
  UpdateTheSound();
  KidnapTheVictim();
  UpdateWheels();
}

// Whether the chase goes on; once its time is over the car stops for good.
bool TraffickerAI::TimerOfTheChase() {
  if (ChaseDuration <= DurationOfTheChase) {
    ChaseDuration += engine().time().dt();
    return true;
  }
  stopForGood();
  return false;
}

// Only the rear brakes, at one unit: the car is parked, not stopped in an emergency. The drive
// is cut as well, or the parked car would push against its own brakes.
void TraffickerAI::stopForGood() {
  setRearMotorTorque(0);
  setBrake(WheelColRL, BrakeTorque);
  setBrake(WheelColRR, BrakeTorque);
  setGlow(TailLights, false);
  setActive(ExhaustObject, false);
  setEnabled(false);
}

void TraffickerAI::GetSpeeds() {
  ThisSpeed = kmhOf(CarBody);
  SpeedOfVictim = kmhOf(VictimRB);
  if (Victim && CarAxis) DistanceLenght = distance(Victim->position(), CarAxis->position());
}

// The whole body is turned towards the victim, in three dimensions, and only while the victim
// moves fast: a victim that slows down leaves the car on its heading.
void TraffickerAI::DriverOfTheCar() {
  if (SpeedOfVictim < VictimMinSpeed || !Victim || !CarAxis) return;
  const Quat current = CarAxis->rotation();
  SteeringQtn = Quat::lookRotation(Victim->position() - CarAxis->position(), Vec3::up(), current);
  const float fraction = engine().time().dt() * SteeringSpeed;
  CarAxis->setRotation(Quat::slerp(current, SteeringQtn, mathf::clamp01(fraction)));
}

// A slow victim: hard brakes and no drive, and the throttle ramp starts again from 0. A fast one:
// the ramp rises, and close by the car drives while it is no faster than the victim and brakes
// hard while it is faster. Farther off the wheels keep what they were last given.
void TraffickerAI::EngineSpeedUpdate() {
  const float hardBrake = BrakeTorque * kTorquePerUnit;
  if (SpeedOfVictim < VictimMinSpeed) {
    setBrakeTorque(hardBrake);
    setRearMotorTorque(0);
    AcceleratorConst = 0;
    return;
  }
  // A ramp time of 0 means full throttle at once.
  if (AcceleratorConst < 1) {
    AcceleratorConst += AcceleratorTime > 0 ? engine().time().dt() / AcceleratorTime : 1.0f;
  }
  CurrentTorque = MaxTorque * kTorquePerUnit * AcceleratorConst;
  if (DistanceLenght >= VictimMinDistance) return;
  if (ThisSpeed <= SpeedOfVictim) {
    setRearMotorTorque(CurrentTorque);
    setBrakeTorque(0);
  } else {
    setRearMotorTorque(-CurrentTorque);
    setBrakeTorque(hardBrake);
  }
}

void TraffickerAI::UpdateTheSound() {
  if (ExhaustSource) {
    ExhaustSource->pitch = MinPitch + (MaxPitch - MinPitch) * (ThisSpeed / kPitchTopSpeed);
  }
}

// The counter starts again from 0 whenever the player steps out.
void TraffickerAI::KidnapTheVictim() {
  if (!VictimInTrigger) {
    KidnapDuration = 0;
    return;
  }
  if (KidnapDuration <= DurationOfTheKidnap) KidnapDuration += engine().time().dt();
  if (KidnapDuration >= DurationOfTheKidnap && !WasKidnapped) kidnap();
}

void TraffickerAI::kidnap() {
  WasKidnapped = true;
  setActive(KidnappingScreen, true);
  setActive(Victim, false);
  setPlayerFree(false);
  schedule<&TraffickerAI::TheEndStation>(DurationOfTheKidnap);
}

// The player is put down while the capsule is out of the world, so it lands there instead of
// sweeping across the town. The victim stays hidden: the taxi has been taken.
void TraffickerAI::TheEndStation() {
  if (MainCharacter) MainCharacter->setPosition(VectorOfThePlace);
  setPlayerFree(true);
  setActive(KidnappingScreen, false);
  setActive(TraffickerBody, false);
}

void TraffickerAI::setPlayerFree(bool free) {
  if (MovementOfTheMainCharacter) MovementOfTheMainCharacter->setEnabled(free);
  if (MainCharacterController) MainCharacterController->setEnabled(free);
}

void TraffickerAI::UpdateWheels() {
  placeWheelModel(WheelColFL, WheelFL);
  placeWheelModel(WheelColFR, WheelFR);
  placeWheelModel(WheelColRL, WheelRL);
  placeWheelModel(WheelColRR, WheelRR);
}

void TraffickerAI::setRearMotorTorque(float torque) {
  setMotor(WheelColRL, torque);
  setMotor(WheelColRR, torque);
}

void TraffickerAI::setBrakeTorque(float torque) {
  setBrake(WheelColRL, torque);
  setBrake(WheelColRR, torque);
  setBrake(WheelColFL, torque);
  setBrake(WheelColFR, torque);
}

// ---- Trigger volume -------------------------------------------------------------------------

void TraffickerAI::onTriggerEnter(Collider& other) {
  if (other.object().tag() == NameOfPlayer) VictimInTrigger = true;
}

void TraffickerAI::onTriggerExit(Collider& other) {
  if (other.object().tag() == NameOfPlayer) VictimInTrigger = false;
}

}  // namespace glowplug
