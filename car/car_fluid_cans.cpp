#include "car/car_fluid_cans.h"

#include <algorithm>

#include "car/marcedes_powertrain.h"
#include "core/scene_helpers.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/scene_object.h"

namespace glowplug {

void CarFluidCans::reflect(Reflector<CarFluidCans>& r) {
  using C = CarFluidCans;
  r.field("CurrentName", &C::CurrentName)
      .field("isOil", &C::isOil)
      .field("isCoolant", &C::isCoolant)
      .field("isBrakeFluid", &C::isBrakeFluid)
      .field("FillingSpeed", &C::FillingSpeed)
      .field("CapacityOfCans", &C::CapacityOfCans)
      .field("CapacityOfOil", &C::CapacityOfOil)
      .field("CapacityOfCoolant", &C::CapacityOfCoolant)
      .field("CapacityOfBrakeFluid", &C::CapacityOfBrakeFluid)
      .field("NameOfOilM", &C::NameOfOilM)
      .field("NameOfCoolantM", &C::NameOfCoolantM)
      .field("NameOfBrakeFluidM", &C::NameOfBrakeFluidM)
      .field("FillerSound", &C::FillerSound)
      .required("the can pours silently")
      .field("marcedesPowertrain", &C::marcedesPowertrain)
      .required("the can pours nothing");
}

std::array<CarFluidCans::Kind, 3> CarFluidCans::kinds() const {
  using P = MarcedesPowertrain;
  return {{
      {isOil, NameOfOilM, &P::OilCapacity, CapacityOfOil, "CapacityOfOil", kOilEntry},
      {isCoolant, NameOfCoolantM, &P::CoolantCapacity, CapacityOfCoolant, "CapacityOfCoolant",
       kCoolantEntry},
      {isBrakeFluid, NameOfBrakeFluidM, &P::BrakeFluidCapacity, CapacityOfBrakeFluid,
       "CapacityOfBrakeFluid", kBrakeFluidEntry},
  }};
}

void CarFluidCans::onStart() {
  reportBadValues();
}

// The filler names are tested in this order: brake fluid, coolant, oil.
void CarFluidCans::onTriggerEnter(Collider& other) {
  const std::string& name = other.object().name();
  if (!isFillerName(name)) return;
  setEnabled(true);
  CurrentName = name;
  filler_ = &other;
}

void CarFluidCans::onTriggerExit(Collider& other) {
  if (isFillerName(other.object().name())) leaveFiller();
}

void CarFluidCans::onFrame() {
  leaveIfFillerGone();
  if (!enabled()) return;
  for (const Kind& kind : kinds()) pour(kind);
}

bool CarFluidCans::isFillerName(const std::string& name) const {
  return name == NameOfBrakeFluidM || name == NameOfCoolantM || name == NameOfOilM;
}

void CarFluidCans::leaveFiller() {
  setEnabled(false);
  setPouringSound(false);
  CurrentName.clear();
  filler_ = nullptr;
}

void CarFluidCans::leaveIfFillerGone() {
  if (filler_ && !filler_->isActiveAndEnabled()) leaveFiller();
}

// An empty CurrentName never matches, so a filler name left empty in the scene data cannot make
// a can pour outside every filler.
bool CarFluidCans::poursInto(const Kind& kind) const {
  return kind.canHoldsIt && !CurrentName.empty() && CurrentName == kind.fillerName;
}

void CarFluidCans::pour(const Kind& kind) {
  if (!poursInto(kind)) return;
  if (!marcedesPowertrain || kind.limits.empty() || CapacityOfCans.size() <= kind.entry) return;
  float& carLevel = marcedesPowertrain->*kind.carLevel;
  float& content = CapacityOfCans[kind.entry];
  if (canFlow() && carLevel < kind.limits[0] && content > kEmptyContent) {
    const float amount = pourFraction() * content;
    carLevel += amount;
    content -= amount;
    setPouringSound(true);
  } else {
    setPouringSound(false);
  }
}

// A time constant of 0 or less (bad scene data, reported at start) never lets anything through,
// so the can must not gurgle either.
bool CarFluidCans::canFlow() const {
  return FillingSpeed > 0;
}

// The fraction of the content one frame moves. Capped at all of it, so a long frame against a
// short time constant cannot take the can below empty.
float CarFluidCans::pourFraction() const {
  if (!canFlow()) return 0;
  return std::min(engine().time().dt() / FillingSpeed, 1.0f);
}

void CarFluidCans::setPouringSound(bool on) {
  setActive(FillerSound, on);
}

void CarFluidCans::reportBadValues() const {
  if (!canFlow()) {
    engine().log(object().path() + "#CarFluidCans: FillingSpeed is " +
                 std::to_string(FillingSpeed) + "; it must be above 0 s, so the can pours nothing");
  }
  for (const Kind& kind : kinds()) {
    if (kind.canHoldsIt) reportShortList(kind);
  }
}

void CarFluidCans::reportShortList(const Kind& kind) const {
  const std::string where = object().path() + "#CarFluidCans: ";
  if (CapacityOfCans.size() <= kind.entry) {
    engine().log(where + "CapacityOfCans has no entry " + std::to_string(kind.entry) +
                 " for the can's fluid; the can pours nothing");
  }
  if (kind.limits.empty()) {
    engine().log(where + kind.limitsField + " is empty; the can pours nothing");
  }
}

}  // namespace glowplug
