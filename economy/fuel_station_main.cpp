#include "economy/fuel_station_main.h"

#include "core/scene_helpers.h"
#include "engine/physics/collider.h"
#include "engine/scene_object.h"
#include "home/single_door.h"
#include "world/day_cycle.h"

namespace glowplug {

void FuelStationMain::reflect(Reflector<FuelStationMain>& r) {
  using S = FuelStationMain;
  r.field("NameOfTheCharacter", &S::NameOfTheCharacter)
      .field("OpenHour", &S::OpenHour)
      .field("CloseHour", &S::CloseHour)
      .field("SellerBody", &S::SellerBody)
      .required("it is not shown when the shop opens")
      .field("SellerRiggs", &S::SellerRiggs)
      .required("it is not shown when the shop opens")
      .field("ShopLight", &S::ShopLight)
      .required("it is not shown when the shop opens")
      .field("TheCycleScript", &S::TheCycleScript)
      .required("the station counts as closed at midnight")
      .field("TheShopDoor", &S::TheShopDoor)
      .required("no door is locked or unlocked");
}

void FuelStationMain::onTriggerEnter(Collider& other) {
  if (other.object().tag() == NameOfTheCharacter) arrive();
}

void FuelStationMain::onTriggerExit(Collider& other) {
  if (other.object().tag() == NameOfTheCharacter) leave();
}

float FuelStationMain::now() const {
  return TheCycleScript ? TheCycleScript->RealTime : 0.0f;
}

// Both hours are outside the opening time: an arrival at exactly the opening hour locks the door.
void FuelStationMain::arrive() {
  const float t = now();
  const bool open = OpenHour < t && t < CloseHour;
  if (open) {
    setActive(SellerBody, true);
    setActive(SellerRiggs, true);
    if (ShopLight && t > kLightAfterHour) ShopLight->setActive(true);
  }
  if (TheShopDoor) TheShopDoor->isLock = !open;
}

// At exactly the closing or the opening hour a departure leaves the door as it is.
void FuelStationMain::leave() {
  const float t = now();
  setActive(SellerBody, false);
  setActive(SellerRiggs, false);
  setActive(ShopLight, false);
  const bool closed = (CloseHour < t && t < 24) || (0 < t && t < OpenHour);
  if (closed && TheShopDoor) shutDoorForTheNight();
}

// The door ends the night shut and locked. An open door is worked once to shut it, even one
// locked open by an arrival after hours; a shut door that was left unlocked is not worked, as
// that would swing it open and lock it so; a shut, locked door only rattles.
void FuelStationMain::shutDoorForTheNight() {
  SingleDoor& door = *TheShopDoor;
  if (door.isOpen) {
    door.isLock = false;
    door.OpenClose();
  } else if (door.isLock) {
    door.OpenClose();
  }
  door.isLock = true;
}

}  // namespace glowplug
