#include "economy/electronics_seller.h"

#include "core/scene_helpers.h"
#include "engine/physics/collider.h"
#include "engine/scene_object.h"
#include "world/day_cycle.h"

namespace glowplug {

void ElectronicsSeller::reflect(Reflector<ElectronicsSeller>& r) {
  using S = ElectronicsSeller;
  r.field("NameOfTheCharacter", &S::NameOfTheCharacter)
      .field("NameOfTheCar", &S::NameOfTheCar)
      .field("OpenHour", &S::OpenHour)
      .field("CloseHour", &S::CloseHour)
      .field("SellerBody", &S::SellerBody)
      .required("it is not shown when the shop opens")
      .field("ShopContents", &S::ShopContents)
      .required("it is not shown when the shop opens")
      .field("ShopRegister", &S::ShopRegister)
      .required("it is not shown when the shop opens")
      .field("TheCycleScript", &S::TheCycleScript)
      .required("the shop never opens");
}

// Arriving outside the hours does nothing, and staying on does not open the shop later: only an
// arrival opens it.
void ElectronicsSeller::onTriggerEnter(Collider& other) {
  if (isCustomer(other) && isOpenNow()) setShopShown(true);
}

void ElectronicsSeller::onTriggerExit(Collider& other) {
  if (isCustomer(other)) setShopShown(false);
}

bool ElectronicsSeller::isCustomer(const Collider& other) const {
  const std::string& tag = other.object().tag();
  return tag == NameOfTheCharacter || tag == NameOfTheCar;
}

// Both hours are outside the opening time; without a clock the shop stays shut.
bool ElectronicsSeller::isOpenNow() const {
  if (!TheCycleScript) return false;
  const float t = TheCycleScript->RealTime;
  return OpenHour < t && t < CloseHour;
}

void ElectronicsSeller::setShopShown(bool shown) {
  for (SceneObject* part : {SellerBody, ShopContents, ShopRegister}) setActive(part, shown);
}

}  // namespace glowplug
