#include "car/diesel_can.h"

#include <algorithm>
#include <string>

#include "car/marcedes_powertrain.h"
#include "core/scene_helpers.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/scene_object.h"

namespace glowplug {

void DieselCan::reflect(Reflector<DieselCan>& r) {
  using D = DieselCan;
  r.field("isOpen", &D::isOpen)
      .field("isInZone", &D::isInZone)
      .field("Capacity", &D::Capacity)
      .field("RefillingSpeed", &D::RefillingSpeed)
      .field("MarcedesCapacity", &D::MarcedesCapacity)
      .field("VectorOfCap", &D::VectorOfCap)
      .field("NameOfMarcedesTank", &D::NameOfMarcedesTank)
      .field("Cap", &D::Cap)
      .required("that part of the cap does not move")
      .field("Filler", &D::Filler)
      .required("that part of the cap does not move")
      .field("FillingSound", &D::FillingSound)
      .required("the can pours silently")
      .field("CapSource", &D::CapSource)
      .required("the cap turns silently")
      .field("OpenClose", &D::OpenClose)
      .required("the cap turns silently")
      .field("marcedesPowertrain", &D::marcedesPowertrain)
      .required("the can pours nothing");
  r.op<&D::Open>("Open");
}

void DieselCan::onStart() {
  if (RefillingSpeed < 0) {
    engine().log(object().path() + "#DieselCan: RefillingSpeed is " +
                 std::to_string(RefillingSpeed) +
                 "; it must not be below 0 per s, so the can pours nothing");
  }
}

void DieselCan::Open() {
  isOpen = !isOpen;
  setActive(Filler, isOpen);
  playOneShot(CapSource, OpenClose);
  if (Cap) Cap->rotate(isOpen ? VectorOfCap : -VectorOfCap);
}

void DieselCan::onTriggerEnter(Collider& other) {
  if (other.object().name() != NameOfMarcedesTank) return;
  isInZone = true;
  tank_ = &other;
}

void DieselCan::onTriggerExit(Collider& other) {
  if (other.object().name() == NameOfMarcedesTank) leaveTank();
}

// The spout put away (the cap closed, or the can switched off) ends pouring where it is.
void DieselCan::onDisable() {
  leaveTank();
}

void DieselCan::onFrame() {
  leaveIfTankGone();
  pour();
}

void DieselCan::leaveTank() {
  isInZone = false;
  setPouringSound(false);
  tank_ = nullptr;
}

void DieselCan::leaveIfTankGone() {
  if (tank_ && !tank_->isActiveAndEnabled()) leaveTank();
}

void DieselCan::pour() {
  if (!isInZone || !marcedesPowertrain) return;
  float& tank = marcedesPowertrain->FuelTankCapacity;
  if (tank < MarcedesCapacity && Capacity > kEmptyContent) {
    const float amount = pourFraction() * Capacity;
    tank += amount;
    Capacity -= amount;
    setPouringSound(true);
  } else {
    setPouringSound(false);
  }
}

// The fraction of the content one frame moves, kept within [0, 1]: a long frame cannot take the
// can below empty, and a negative rate (bad scene data, reported at start) cannot draw fuel out
// of the tank.
float DieselCan::pourFraction() const {
  return std::clamp(engine().time().dt() * RefillingSpeed, 0.0f, 1.0f);
}

void DieselCan::setPouringSound(bool on) {
  setActive(FillingSound, on);
}

}  // namespace glowplug
