#include "bicycle/bicycle.h"

#include "core/lamp_glow.h"
#include "core/lockout.h"
#include "core/scene_helpers.h"
#include "core/units.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/light.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene_object.h"
#include "engine/ui_slider.h"
#include "player/player_movement.h"

namespace glowplug {

namespace {

constexpr float kDriveFactor = 3;         // the rear wheel gets pedal × 3 × Power
constexpr float kForkRake = 24;           // degrees the fork leans back
constexpr float kBarsTurnPerG = 30;       // degrees the bars model turns per g of tilt
constexpr float kMovingSpeed = 1;         // km/h above which the sound and the dynamo run
constexpr float kPitchRise = 0.3f;        // riding-sound pitch gained per 48 km/h
constexpr float kDynamoIntensity = 2;     // head-light intensity at 48 km/h
constexpr float kDynamoFullSpeed = 48;    // km/h
constexpr float kLeverTurn = 17;          // degrees the dynamo lever turns about Z
constexpr float kBellTurn = 30;           // degrees the bell lever turns about Y
constexpr double kBellLockSeconds = 0.2;  // the bell rings at most once in this time
constexpr double kSitOutDelaySeconds = 0.1;

// Both horizontal axes: the roll axis lies among them whichever way the bicycle heads, since
// the body's rotation constraints are in world axes.
constexpr RigidbodyConstraints kUpright =
    RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;

}  // namespace

void Bicycle::reflect(Reflector<Bicycle>& r) {
  r.hidden("isInTrigger", &Bicycle::isInTrigger)
      .hidden("isSeated", &Bicycle::isSeated)
      .hidden("isSwitched", &Bicycle::isSwitched)
      .hidden("protectedBell", &Bicycle::protectedBell)
      .hidden("SteerAxis", &Bicycle::SteerAxis)
      .hidden("GasValue", &Bicycle::GasValue)
      .hidden("BrakeValue", &Bicycle::BrakeValue)
      .hidden("speed", &Bicycle::speed)
      .hidden("standingPlace", &Bicycle::standingPlace)
      .field("Power", &Bicycle::Power)
      .field("BrakeTorque", &Bicycle::BrakeTorque)
      .field("AngelOfSteering", &Bicycle::AngelOfSteering)
      .field("MaxSpeed", &Bicycle::MaxSpeed)
      .field("Tag", &Bicycle::Tag)
      .field("Brake", &Bicycle::Brake)
      .required("the bicycle cannot be pedalled, braked or steered")
      .field("Gas", &Bicycle::Gas)
      .required("the bicycle cannot be pedalled, braked or steered")
      .field("WheelF", &Bicycle::WheelF)
      .required("the bicycle cannot be pedalled, braked or steered")
      .field("WheelR", &Bicycle::WheelR)
      .required("the bicycle cannot be pedalled, braked or steered")
      .field("Player", &Bicycle::Player)
      .required("the bicycle cannot be mounted properly")
      .field("AxisUI", &Bicycle::AxisUI)
      .required("the bicycle cannot be mounted properly")
      .field("PedalsUI", &Bicycle::PedalsUI)
      .required("the bicycle cannot be mounted properly")
      .field("PlayerCollider", &Bicycle::PlayerCollider)
      .required("the bicycle cannot be mounted properly")
      .field("playerMovement", &Bicycle::playerMovement)
      .required("the bicycle cannot be mounted properly")
      .field("BicycleBody", &Bicycle::BicycleBody)
      .required("the bicycle cannot be mounted properly")
      .field("BicycleFrame", &Bicycle::BicycleFrame)
      .required("the bicycle cannot be mounted properly")
      .field("steerFork", &Bicycle::steerFork)
      .field("wheelf", &Bicycle::wheelf)
      .field("wheelr", &Bicycle::wheelr)
      .field("Pedals", &Bicycle::Pedals)
      .field("SwitchHandle", &Bicycle::SwitchHandle)
      .field("bellHandle", &Bicycle::bellHandle)
      .field("headLight", &Bicycle::headLight)
      .field("audioSource", &Bicycle::audioSource)
      .field("bellSource", &Bicycle::bellSource)
      .field("switchSource", &Bicycle::switchSource)
      .field("On", &Bicycle::On)
      .field("Off", &Bicycle::Off)
      .field("Flight", &Bicycle::Flight)
      .field("Rlight", &Bicycle::Rlight)
      .field("Seat", &Bicycle::Seat);
  r.op<&Bicycle::SeatIt>("SeatIt")
      .op<&Bicycle::TunrOnGenerator>("TunrOnGenerator")
      .op<&Bicycle::Belling>("Belling")
      .op<&Bicycle::SitOut>("SitOut")
      .op<&Bicycle::StopBell>("StopBell");
}

// ---- Keeping the bicycle upright ----

void Bicycle::onTriggerEnter(Collider& other) {
  if (!isUser(other)) return;
  isInTrigger = true;
  if (!standsAlone()) return;
  standUpright();
  holdUpright();
}

void Bicycle::onTriggerExit(Collider& other) {
  if (!isUser(other)) return;
  isInTrigger = false;
  if (standsAlone()) release();
}

bool Bicycle::isUser(const Collider& other) const {
  return other.object().tag() == Tag;
}

// Nobody rides it and it is not carried by anything.
bool Bicycle::standsAlone() const {
  return BicycleFrame && !BicycleFrame->parent() && !isSeated;
}

// Turning about its own Z by minus its roll takes the roll out exactly (Z turns first).
void Bicycle::standUpright() {
  if (BicycleFrame) BicycleFrame->rotate({0, 0, -BicycleFrame->localEulerAngles().z});
}

// A turn already under way about a frozen axis is stopped too, so a toppling bicycle stays put.
void Bicycle::holdUpright() {
  if (!BicycleBody) return;
  BicycleBody->constraints = kUpright;
  const Vec3 w = BicycleBody->angularVelocity();
  BicycleBody->setAngularVelocity({0, w.y, 0});
}

void Bicycle::release() {
  if (BicycleBody) BicycleBody->constraints = RigidbodyConstraints::None;
}

// ---- Sitting on and getting off ----

// A press while the player sits elsewhere (in the car) or is still being let off the bicycle
// is refused: sitting on cannot happen then, and getting off would pull the player out of
// wherever it sits and leave the seat flag the wrong way round.
void Bicycle::SeatIt() {
  if (!isInTrigger || !Player) return;
  if (!isSeated && Player->parent()) return;
  const bool wasSeated = isSeated;
  isSeated = !isSeated;
  if (wasSeated) {
    getOff();
  } else {
    sitOn();
  }
}

void Bicycle::sitOn() {
  switchPanels(true);
  Player->setParent(&object(), true);
  if (Seat) {
    standingPlace = Player->localPosition();
    Player->setLocalPosition(object().inverseTransformPoint(Seat->position()));
  }
  Player->setLayer(kRidingLayer);
  if (playerMovement) playerMovement->setEnabled(false);
  if (PlayerCollider) PlayerCollider->isTrigger = true;
  setEnabled(true);
  holdUpright();
  seatUpright();
}

// Upright on the frame, keeping the world heading the player had while walking.
void Bicycle::seatUpright() {
  Player->setLocalEulerAngles({0, Player->localEulerAngles().y, 0});
}

// Only a pending SitOut is dropped: cancelling the bell's return as well would leave the bell
// locked and its lever turned for good.
void Bicycle::getOff() {
  standUpright();
  release();
  cancelScheduled<&Bicycle::SitOut>();
  schedule<&Bicycle::SitOut>(kSitOutDelaySeconds);
}

void Bicycle::SitOut() {
  setEnabled(false);
  if (PlayerCollider) PlayerCollider->isTrigger = false;
  if (Player) {
    if (Seat && Player->parent() == &object()) Player->setLocalPosition(standingPlace);
    Player->setParent(nullptr, true);
    Player->setLocalEulerAngles({0, Player->localEulerAngles().y, 0});
  }
  switchPanels(false);
  if (Player) Player->setLayer(kWalkingLayer);
  if (playerMovement) playerMovement->setEnabled(true);
  enableSource(audioSource, false);
}

void Bicycle::switchPanels(bool riding) {
  setActive(AxisUI, !riding);
  setActive(PedalsUI, riding);
}

// ---- Riding, every physics step ----

void Bicycle::onPhysicsStep() {
  GetInput();
  MotorHandle();
  UpdateWheels();
  UpdateEffects();
}

void Bicycle::GetInput() {
  GasValue = Gas ? Gas->value() : 0;
  BrakeValue = Brake ? Brake->value() : 0;
  SteerAxis = engine().input().acceleration.x;
}

// The drive uses the speed of the previous step; at MaxSpeed and above pedalling pushes back.
void Bicycle::MotorHandle() {
  if (WheelF) WheelF->steerAngle = SteerAxis * AngelOfSteering;
  if (WheelR) {
    WheelR->brakeTorque = BrakeValue * BrakeTorque;
    WheelR->motorTorque = GasValue * (speed < MaxSpeed ? Power : -Power) * kDriveFactor;
  }
  if (steerFork) steerFork->setLocalEulerAngles({kForkRake, SteerAxis * kBarsTurnPerG, 0});
  speed = BicycleBody ? kmhFromMetresPerSecond(BicycleBody->velocity().length()) : 0;
}

void Bicycle::UpdateWheels() {
  if (WheelF && wheelf) WheelF->placeModel(*wheelf);
  if (!WheelR) return;
  if (wheelr) WheelR->placeModel(*wheelr);
  if (Pedals) {
    Vec3 position;
    Quat rotation;
    WheelR->getWorldPose(position, rotation);
    Pedals->setRotation(rotation);
  }
}

// The dynamo light keeps its last brightness when the bicycle stops.
void Bicycle::UpdateEffects() {
  if (speed <= kMovingSpeed) {
    enableSource(audioSource, false);
    return;
  }
  enableSource(audioSource, true);
  if (audioSource) audioSource->pitch = 1 + kPitchRise * speed / kDynamoFullSpeed;
  if (headLight) headLight->intensity = kDynamoIntensity * speed / kDynamoFullSpeed;
}

// ---- Lamp and bell ----

void Bicycle::TunrOnGenerator() {
  isSwitched = !isSwitched;
  if (headLight) headLight->setEnabled(isSwitched);
  turn(SwitchHandle, {0, 0, isSwitched ? -kLeverTurn : kLeverTurn});
  AudioClip* click = isSwitched ? On : Off;
  playOneShot(switchSource, click);
  setGlow(Flight, isSwitched);
  setGlow(Rlight, isSwitched);
}

void Bicycle::Belling() {
  if (!acceptLocked<&Bicycle::StopBell>(*this, protectedBell, kBellLockSeconds)) return;
  if (bellSource) bellSource->Play();
  turn(bellHandle, {0, -kBellTurn, 0});
}

void Bicycle::StopBell() {
  turn(bellHandle, {0, kBellTurn, 0});
  protectedBell = true;
}

}  // namespace glowplug
