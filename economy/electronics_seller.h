// The electronics shop's doorway: when the player comes near on foot or in the car during opening
// hours, the assistant, the goods and the till appear; when they leave, all three go, whatever
// the hour. A shop opened just before closing stays open until the player leaves.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Collider;
class DayCycle;
class SceneObject;

class ElectronicsSeller : public Component {
  GLOWPLUG_COMPONENT(ElectronicsSeller)

 public:
  std::string NameOfTheCharacter = "Player";  // tag of the player's body
  std::string NameOfTheCar = "Car";           // tag of the car's body
  float OpenHour = 10;                        // opening hour of RealTime, not itself open
  float CloseHour = 16;                       // closing hour of RealTime, not itself open
  SceneObject* SellerBody = nullptr;          // the shop assistant figure
  SceneObject* ShopContents = nullptr;        // the goods on display
  SceneObject* ShopRegister = nullptr;        // the till (ElectronicsShopRegister)
  DayCycle* TheCycleScript = nullptr;         // the town's clock

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  static void reflect(Reflector<ElectronicsSeller>& r);

 private:
  bool isCustomer(const Collider& other) const;
  bool isOpenNow() const;
  void setShopShown(bool shown);
};

}  // namespace glowplug
