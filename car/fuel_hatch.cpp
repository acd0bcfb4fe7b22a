#include "car/fuel_hatch.h"

#include "core/scene_helpers.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/scene_object.h"

namespace glowplug {

void FuelHatch::reflect(Reflector<FuelHatch>& r) {
  r.field("isOpen", &FuelHatch::isOpen)
      .field("FuelObject", &FuelHatch::FuelObject)
      .required("opening the flap uncovers no filler")
      .field("VectorOfFuelHatchDoor", &FuelHatch::VectorOfFuelHatchDoor)
      .field("HatchSource", &FuelHatch::HatchSource)
      .required("the flap is silent")
      .field("Open", &FuelHatch::Open)
      .field("Close", &FuelHatch::Close);
  r.op<&FuelHatch::OpenClose>("OpenClose");
}

// A filler that starts out of step with the flap could be fed through a shut flap until the
// first press puts it right, so a mismatch is said at once.
void FuelHatch::onCreate() {
  if (FuelObject && FuelObject->activeSelf() != isOpen) {
    engine().log(object().path() + "#FuelHatch: FuelObject " + FuelObject->path() + " starts " +
                 (isOpen ? "inactive with the flap open" : "active with the flap shut") +
                 "; it should be active exactly while the flap is open");
  }
}

void FuelHatch::OpenClose() {
  isOpen = !isOpen;
  setActive(FuelObject, isOpen);
  object().rotate(isOpen ? VectorOfFuelHatchDoor : -VectorOfFuelHatchDoor);
  playOneShot(HatchSource, isOpen ? Open : Close);
}

}  // namespace glowplug
