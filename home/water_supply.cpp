/*
 * Turns valve and handle presses into running water. Each valve press goes through operateValve,
 * which takes the shared lockout, flips the valve's flag, clicks and turns its handle; the caller
 * then works out the streams again from the flags. The flags record where the handles stand, not
 * whether water runs, so they stay valid while the main valve is shut. A flush runs beside this on
 * its own lockout, from Toilet to the scheduled ToiletIsFull, and closing either the main or the
 * toilet valve can cut its water short.
 */
#include "home/water_supply.h"

#include "core/lockout.h"
#include "core/scene_helpers.h"
#include "engine/audio_source.h"
#include "engine/scene_object.h"

namespace glowplug {

namespace {

constexpr double kValveLockoutSeconds = 1;
// Both the time the water shows and the handle's lockout, since ToiletIsFull ends the two
// together.
constexpr double kFlushSeconds = 3;
constexpr float kHandleTravel = 0.0441f;  // metres the flush handle goes down
// Turns when opening, about the handle's own axes; closing turns back by as much.
constexpr Vec3 kSupplyValveTurn{120, 0, 0};
constexpr Vec3 kBathTapTurn{33, 0, 0};
constexpr Vec3 kDiverterTurn{90, 0, 0};  // to the shower
constexpr Vec3 kKitchenTapTurn{0, 33, 0};

}  // namespace

void WaterSupply::reflect(Reflector<WaterSupply>& r) {
  r.field("isProtected", &WaterSupply::isProtected)
      .field("isProtected2", &WaterSupply::isProtected2)
      .field("isOn", &WaterSupply::isOn)
      .field("ToiletOn", &WaterSupply::ToiletOn)
      .field("BathRoomCold", &WaterSupply::BathRoomCold)
      .field("BathRoomHot", &WaterSupply::BathRoomHot)
      .field("BathRoomShower", &WaterSupply::BathRoomShower)
      .field("KitchenCold", &WaterSupply::KitchenCold)
      .field("KitchenHot", &WaterSupply::KitchenHot)
      .field("MainValve", &WaterSupply::MainValve)
      .required("that handle does not move")
      .field("toiletValve", &WaterSupply::toiletValve)
      .required("that handle does not move")
      .field("ToiletHandle", &WaterSupply::ToiletHandle)
      .required("that handle does not move")
      .field("BR_cold", &WaterSupply::BR_cold)
      .required("that handle does not move")
      .field("BR_hot", &WaterSupply::BR_hot)
      .required("that handle does not move")
      .field("BR_shower", &WaterSupply::BR_shower)
      .required("that handle does not move")
      .field("KT_cold", &WaterSupply::KT_cold)
      .required("that handle does not move")
      .field("KT_hot", &WaterSupply::KT_hot)
      .required("that handle does not move")
      .field("BathRoomParticle", &WaterSupply::BathRoomParticle)
      .required("that water never shows")
      .field("BatrhRoomShowerParticle", &WaterSupply::BatrhRoomShowerParticle)
      .required("that water never shows")
      .field("KithenSinkParticle", &WaterSupply::KithenSinkParticle)
      .required("that water never shows")
      .field("toiletParticle", &WaterSupply::toiletParticle)
      .required("that water never shows")
      .field("mainV", &WaterSupply::mainV)
      .required("that sound is silent")
      .field("toilet_v", &WaterSupply::toilet_v)
      .required("that sound is silent")
      .field("brCold_v", &WaterSupply::brCold_v)
      .required("that sound is silent")
      .field("brHot_v", &WaterSupply::brHot_v)
      .required("that sound is silent")
      .field("brShower_v", &WaterSupply::brShower_v)
      .required("that sound is silent")
      .field("ktCold_v", &WaterSupply::ktCold_v)
      .required("that sound is silent")
      .field("ktHot_v", &WaterSupply::ktHot_v)
      .required("that sound is silent")
      .field("toilet", &WaterSupply::toilet)
      .required("that sound is silent")
      .field("valve", &WaterSupply::valve)
      .required("that sound is silent")
      .field("toiletFlash", &WaterSupply::toiletFlash)
      .required("that sound is silent");
  r.op<&WaterSupply::TurnOn>("TurnOn")
      .op<&WaterSupply::toilet_valve>("toilet_valve")
      .op<&WaterSupply::Toilet>("Toilet")
      .op<&WaterSupply::BathCold>("BathCold")
      .op<&WaterSupply::BathHot>("BathHot")
      .op<&WaterSupply::BathShower>("BathShower")
      .op<&WaterSupply::kCold>("kCold")
      .op<&WaterSupply::kHot>("kHot")
      .op<&WaterSupply::StopThis>("StopThis")
      .op<&WaterSupply::ToiletIsFull>("ToiletIsFull");
}

// Opening restores the bath and kitchen water from the tap flags, which closing left alone; a
// flush cut off by closing stays cut off.
void WaterSupply::TurnOn() {
  // A press refused by the lockout must leave the water alone. After an accepted one, isOn already
  // holds the new state.
  if (!operateValve(isOn, MainValve, mainV, kSupplyValveTurn)) return;
  if (isOn) {
    applyBathWater();
    applyKitchenWater();
  } else {
    // This also ends the water and sound of a running flush, but its handle still comes back when
    // ToiletIsFull runs.
    stopAllWater();
  }
}

void WaterSupply::toilet_valve() {
  if (!operateValve(ToiletOn, toiletValve, toilet_v, kSupplyValveTurn)) return;
  // Opening shows no water by itself; that waits for the next flush.
  if (!ToiletOn) stopToiletWater();
}

// The handle goes down and comes back whatever the valves do; only the water and its sound need
// both of them open.
void WaterSupply::Toilet() {
  // With a flag of its own, a flush does not hold up the valves, so they can be worked while it
  // runs.
  if (!acceptLocked<&WaterSupply::ToiletIsFull>(*this, isProtected2, kFlushSeconds)) return;
  moveHandle(-kHandleTravel);
  if (!isOn || !ToiletOn) return;
  setActive(toiletParticle, true);
  playOneShot(toilet, toiletFlash);
}

void WaterSupply::BathCold() {
  // The tap turns and clicks even with the main valve shut; only the water depends on isOn.
  // operateValve has to stand first in the condition, or a dry tap could not be turned at all.
  if (operateValve(BathRoomCold, BR_cold, brCold_v, kBathTapTurn) && isOn) applyBathWater();
}

void WaterSupply::BathHot() {
  if (operateValve(BathRoomHot, BR_hot, brHot_v, kBathTapTurn) && isOn) applyBathWater();
}

void WaterSupply::BathShower() {
  // With both taps shut the diverter still turns, but applyBathWater then leaves both streams off.
  if (operateValve(BathRoomShower, BR_shower, brShower_v, kDiverterTurn) && isOn) applyBathWater();
}

void WaterSupply::kCold() {
  if (operateValve(KitchenCold, KT_cold, ktCold_v, kKitchenTapTurn) && isOn) applyKitchenWater();
}

void WaterSupply::kHot() {
  if (operateValve(KitchenHot, KT_hot, ktHot_v, kKitchenTapTurn) && isOn) applyKitchenWater();
}

void WaterSupply::StopThis() {
  // Frees all the valves at once, as they share this one flag.
  isProtected = true;
}

void WaterSupply::ToiletIsFull() {
  // Also runs after a dry press, where no water was shown but the handle still has to return.
  setActive(toiletParticle, false);
  moveHandle(kHandleTravel);
  isProtected2 = true;
}

bool WaterSupply::operateValve(bool& flag, SceneObject* handle, AudioSource* source,
                               Vec3 openTurn) {
  // The lockout is tested before anything changes, so a refused press cannot leave the flag and
  // the handle in different positions.
  if (!acceptLocked<&WaterSupply::StopThis>(*this, isProtected, kValveLockoutSeconds)) return false;
  flag = !flag;
  playOneShot(source, valve);
  // The main valve, for example, turns 120 degrees about X when it opens and -120 when it closes.
  if (handle) handle->rotate(flag ? openTurn : -openTurn);
  return true;
}

// Either tap feeds the mixer; the diverter sends it to the bath tap or the shower.
void WaterSupply::applyBathWater() {
  // At most one of the two streams runs. With cold open, hot shut and the diverter on the shower,
  // water is true, the bath tap stays dry and the shower runs.
  const bool water = BathRoomCold || BathRoomHot;
  setActive(BathRoomParticle, water && !BathRoomShower);
  setActive(BatrhRoomShowerParticle, water && BathRoomShower);
}

void WaterSupply::applyKitchenWater() {
  // Worked out from both flags, so shutting one tap leaves the stream on while the other is open.
  setActive(KithenSinkParticle, KitchenCold || KitchenHot);
}

void WaterSupply::stopToiletWater() {
  setActive(toiletParticle, false);
  // The sound is stopped along with the water, so that a flush cut short does not go on being
  // heard.
  if (toilet) toilet->Stop();
}

void WaterSupply::stopAllWater() {
  setActive(BathRoomParticle, false);
  setActive(BatrhRoomShowerParticle, false);
  setActive(KithenSinkParticle, false);
  stopToiletWater();
}

void WaterSupply::moveHandle(float metres) {
  // A relative move: a press goes -0.0441 along Y and ToiletIsFull +0.0441, which brings the
  // handle back.
  if (ToiletHandle) ToiletHandle->translate(Vec3{0, metres, 0});
}

}  // namespace glowplug
