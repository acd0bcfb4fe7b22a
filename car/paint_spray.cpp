#include "car/paint_spray.h"

#include <algorithm>
#include <string>

#include "core/scene_helpers.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/renderer.h"
#include "engine/scene_object.h"

namespace glowplug {

void PaintSpray::reflect(Reflector<PaintSpray>& r) {
  using P = PaintSpray;
  r.field("isProtected", &P::isProtected)
      .field("isConsumed", &P::isConsumed)
      .field("WFL", &P::WFL)
      .field("WFR", &P::WFR)
      .field("WRL", &P::WRL)
      .field("WRR", &P::WRR)
      .field("FH", &P::FH)
      .field("HL", &P::HL)
      .field("TL", &P::TL)
      .field("DFL", &P::DFL)
      .field("DFR", &P::DFR)
      .field("DRL", &P::DRL)
      .field("DRR", &P::DRR)
      .field("CB", &P::CB)
      .field("ProtectedMat", &P::ProtectedMat)
      .field("Capacity", &P::Capacity)
      .field("Consumption", &P::Consumption)
      .field("PaintingTime", &P::PaintingTime)
      .field("NameWheelFL", &P::NameWheelFL)
      .field("NameWheelFR", &P::NameWheelFR)
      .field("NameWheelRL", &P::NameWheelRL)
      .field("NameWheelRR", &P::NameWheelRR)
      .field("NameFH", &P::NameFH)
      .field("NameHL", &P::NameHL)
      .field("NameTL", &P::NameTL)
      .field("NameDFL", &P::NameDFL)
      .field("NameDFR", &P::NameDFR)
      .field("NameDRL", &P::NameDRL)
      .field("NameDRR", &P::NameDRR)
      .field("NameCB", &P::NameCB)
      .field("SprayerCollider", &P::SprayerCollider)
      .required("the spray reaches no car part")
      .field("SprayCan", &P::SprayCan)
      .required("the can never counts as held")
      .field("SprayParticle", &P::SprayParticle)
      .required("the spray shows no mist")
      .field("WheelFLRen", &P::WheelFLRen)
      .required("that part is not painted")
      .field("WheelFRRen", &P::WheelFRRen)
      .required("that part is not painted")
      .field("WheelRLRen", &P::WheelRLRen)
      .required("that part is not painted")
      .field("WheelRRRen", &P::WheelRRRen)
      .required("that part is not painted")
      .field("FuelHatch", &P::FuelHatch)
      .required("that part is not painted")
      .field("HoodLid", &P::HoodLid)
      .required("that part is not painted")
      .field("TrunkLid", &P::TrunkLid)
      .required("that part is not painted")
      .field("DoorFL", &P::DoorFL)
      .required("that part is not painted")
      .field("DoorFR", &P::DoorFR)
      .required("that part is not painted")
      .field("DoorRL", &P::DoorRL)
      .required("that part is not painted")
      .field("DoorRR", &P::DoorRR)
      .required("that part is not painted")
      .field("CarBody", &P::CarBody)
      .required("that part is not painted")
      .field("CurrentMaterial", &P::CurrentMaterial)
      .required("the can paints nothing")
      .field("ShakingClip", &P::ShakingClip)
      .field("SprayingClip", &P::SprayingClip)
      .field("SpraySource", &P::SpraySource)
      .required("the can is silent");
  r.op<&P::TakeIt>("TakeIt").op<&P::PaintIt>("PaintIt").op<&P::PaintJobCompleted>(
      "PaintJobCompleted");
}

// Wheels take the paint on their third material, the front doors and the body on their second,
// the hatch, the lids and the rear doors as their (first) material: the car's models are made so.
std::vector<PaintSpray::Part> PaintSpray::parts() {
  return {{WFL, NameWheelFL, WheelFLRen, 2, "WheelFLRen"},
          {WFR, NameWheelFR, WheelFRRen, 2, "WheelFRRen"},
          {WRL, NameWheelRL, WheelRLRen, 2, "WheelRLRen"},
          {WRR, NameWheelRR, WheelRRRen, 2, "WheelRRRen"},
          {FH, NameFH, FuelHatch, 0, "FuelHatch"},
          {HL, NameHL, HoodLid, 0, "HoodLid"},
          {TL, NameTL, TrunkLid, 0, "TrunkLid"},
          {DFL, NameDFL, DoorFL, 1, "DoorFL"},
          {DFR, NameDFR, DoorFR, 1, "DoorFR"},
          {DRL, NameDRL, DoorRL, 0, "DoorRL"},
          {DRR, NameDRR, DoorRR, 0, "DoorRR"},
          {CB, NameCB, CarBody, 1, "CarBody"}};
}

void PaintSpray::onStart() {
  if (SprayCan) restingParent_ = SprayCan->parent();
  reportBadSettings();
}

void PaintSpray::reportBadSettings() const {
  const std::string where = object().path() + "#PaintSpray: ";
  if (Consumption <= 0) {
    engine().log(where + "Consumption is " + std::to_string(Consumption) +
                 "; below 1 paint unit the can never empties");
  }
  if (PaintingTime < 0) {
    engine().log(where + "PaintingTime is " + std::to_string(PaintingTime) +
                 "; a job cannot last less than 0 s, so it ends at the next frame");
  }
}

// Held means taken into the hand: a parent other than the one the can lay in at the start.
bool PaintSpray::isHeld() const {
  return SprayCan && SprayCan->parent() && SprayCan->parent() != restingParent_;
}

void PaintSpray::TakeIt() {
  if (isConsumed || !isHeld()) return;
  playOneShot(SpraySource, ShakingClip);
}

// From the can's own volume at any time and from the spray volume during a job alike.
void PaintSpray::onTriggerEnter(Collider& other) {
  selectPart(other.object().tag());
}

// The right front door is looked at before the left one; with distinct tags the order only
// matters to scene data that gives two parts one tag.
void PaintSpray::selectPart(const std::string& tag) {
  std::vector<Part> all = parts();
  for (std::size_t index : {0, 1, 2, 3, 4, 5, 6, 8, 7, 9, 10, 11}) {
    if (tag != all[index].tag) continue;
    clearSelection();
    all[index].flag = true;
  }
}

void PaintSpray::clearSelection() {
  for (const Part& part : parts()) part.flag = false;
}

void PaintSpray::PaintIt() {
  if (isProtected || isConsumed || !isHeld()) return;
  startJob();
  useUpPaint();
  schedule<&PaintSpray::PaintJobCompleted>(std::max(0.0f, PaintingTime));
  playOneShot(SpraySource, SprayingClip);
}

void PaintSpray::startJob() {
  isProtected = true;
  setSpraying(true);
}

// The job that finds 1 unit or less left empties the can and still paints. The level never goes
// below 0: a Consumption larger than what is left takes only what is there.
void PaintSpray::useUpPaint() {
  if (Capacity >= 2) {
    Capacity = std::max(0, Capacity - Consumption);
  } else {
    isConsumed = true;
  }
}

void PaintSpray::PaintJobCompleted() {
  stopJob();
  paintSelected();
}

void PaintSpray::stopJob() {
  isProtected = false;
  setSpraying(false);
}

void PaintSpray::setSpraying(bool on) {
  if (SprayerCollider) SprayerCollider->setEnabled(on);
  setActive(SprayParticle, on);
}

void PaintSpray::paintSelected() {
  for (const Part& part : parts()) {
    if (!part.flag) continue;
    paint(part);
    part.flag = false;
  }
}

// A slot the renderer does not have is bad scene data: said once per job, and the list stays
// as it was rather than growing a slot the model has no mesh for.
void PaintSpray::paint(const Part& part) {
  if (!part.renderer || !CurrentMaterial) return;
  ProtectedMat = part.renderer->materials;
  if (part.slot >= ProtectedMat.size()) {
    engine().log(object().path() + "#PaintSpray: " + part.rendererField + " has " +
                 std::to_string(ProtectedMat.size()) + " materials; the paint goes into slot " +
                 std::to_string(part.slot) + ", so that part is not painted");
    return;
  }
  ProtectedMat[part.slot] = CurrentMaterial;
  part.renderer->materials = ProtectedMat;
}

}  // namespace glowplug
