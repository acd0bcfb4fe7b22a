// The fuel station's shop. When the player arrives on foot during opening hours the seller
// appears (with the shop light, late in the day) and the shop door is unlocked; arriving outside
// the hours locks the door. When the player leaves, the seller and the light go, and after
// closing time the door is shut and locked. The car driving through changes nothing.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Collider;
class DayCycle;
class SceneObject;
class SingleDoor;

class FuelStationMain : public Component {
  GLOWPLUG_COMPONENT(FuelStationMain)

 public:
  // The shop light comes on with the seller for arrivals after this hour of RealTime.
  static constexpr float kLightAfterHour = 16;

  std::string NameOfTheCharacter = "Player";  // tag of the player's body, the only one watched
  float OpenHour = 8;                         // opening hour of RealTime, not itself open
  float CloseHour = 20;                       // closing hour of RealTime, not itself open
  SceneObject* SellerBody = nullptr;          // the seller figure
  SceneObject* SellerRiggs = nullptr;         // a second seller object, shown with SellerBody
  SceneObject* ShopLight = nullptr;           // the shop's light
  DayCycle* TheCycleScript = nullptr;         // the town's clock
  SingleDoor* TheShopDoor = nullptr;          // the shop door, locked through its isLock

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  static void reflect(Reflector<FuelStationMain>& r);

 private:
  float now() const;
  void arrive();
  void leave();
  void shutDoorForTheNight();
};

}  // namespace glowplug
