#include "car/fuel_hatch.h"

#include "core/missing_reference.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/scene_object.h"

namespace glowplug {

void FuelHatch::reflect(Reflector<FuelHatch>& r) {
  r.field("isOpen", &FuelHatch::isOpen)
      .field("FuelObject", &FuelHatch::FuelObject)
      .field("VectorOfFuelHatchDoor", &FuelHatch::VectorOfFuelHatchDoor)
      .field("HatchSource", &FuelHatch::HatchSource)
      .field("Open", &FuelHatch::Open)
      .field("Close", &FuelHatch::Close);
  r.op<&FuelHatch::OpenClose>("OpenClose");
}

// A filler that starts out of step with the flap could be fed through a shut flap until the
// first press puts it right, so a mismatch is said at once.
void FuelHatch::onCreate() {
  reportMissingReferences(*this, {{FuelObject, "FuelObject"}},
                          "opening the flap uncovers no filler");
  reportMissingReferences(*this, {{HatchSource, "HatchSource"}}, "the flap is silent");
  if (FuelObject && FuelObject->activeSelf() != isOpen) {
    engine().log(object().path() + "#FuelHatch: FuelObject " + FuelObject->path() + " starts " +
                 (isOpen ? "inactive with the flap open" : "active with the flap shut") +
                 "; it should be active exactly while the flap is open");
  }
}

void FuelHatch::OpenClose() {
  isOpen = !isOpen;
  if (FuelObject) FuelObject->setActive(isOpen);
  object().rotate(isOpen ? VectorOfFuelHatchDoor : -VectorOfFuelHatchDoor);
  if (HatchSource) HatchSource->PlayOneShot(isOpen ? Open : Close);
}

}  // namespace glowplug
