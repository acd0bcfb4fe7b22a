#include "car/screw_cap.h"

#include "core/scene_helpers.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/scene_object.h"

namespace glowplug {

void ScrewCap::reflect(Reflector<ScrewCap>& r) {
  r.field("RotationIndex", &ScrewCap::RotationIndex)
      .field("VectorOfCap", &ScrewCap::VectorOfCap)
      .field("FillingSource", &ScrewCap::FillingSource)
      .required("taking the cap off uncovers no filler")
      .field("CapMesh", &ScrewCap::CapMesh)
      .required("the cap stays drawn when off")
      .field("ScrewSource", &ScrewCap::ScrewSource)
      .required("the cap is silent")
      .field("ScrewingClip", &ScrewCap::ScrewingClip);
  r.op<&ScrewCap::Down>("Down").op<&ScrewCap::Up>("Up");
}

// A filler that starts out of step with the cap could be fed through a cap still on until the
// cap has been off once, so a mismatch is said at once.
void ScrewCap::onCreate() {
  const bool off = RotationIndex >= kOff;
  if (FillingSource && FillingSource->activeSelf() != off) {
    engine().log(object().path() + "#ScrewCap: FillingSource " + FillingSource->path() +
                 " starts " + (off ? "inactive with the cap off" : "active with the cap on") +
                 "; it should be active exactly while the cap is off");
  }
}

void ScrewCap::Down() {
  if (RotationIndex >= kOff) return;
  ++RotationIndex;
  playOneShot(ScrewSource, ScrewingClip);
  object().rotate(VectorOfCap);
  if (RotationIndex == kOff) setOff(true);
}

void ScrewCap::Up() {
  if (RotationIndex <= 0) return;
  --RotationIndex;
  playOneShot(ScrewSource, ScrewingClip);
  object().rotate(-VectorOfCap);
  if (RotationIndex < kOff) setOff(false);
}

void ScrewCap::setOff(bool off) {
  if (CapMesh) CapMesh->setEnabled(!off);
  setActive(FillingSource, off);
}

}  // namespace glowplug
