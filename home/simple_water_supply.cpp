#include "home/simple_water_supply.h"

#include "core/missing_reference.h"
#include "engine/audio_source.h"
#include "engine/scene_object.h"

namespace glowplug {

namespace {

void setActive(SceneObject* object, bool active) {
  if (object) object->setActive(active);
}

void moveKnob(SceneObject* knob, Vec3 move) {
  if (knob) knob->translate(move);
}

}  // namespace

void SimpleWaterSupply::reflect(Reflector<SimpleWaterSupply>& r) {
  r.field("ToiletFlush", &SimpleWaterSupply::ToiletFlush)
      .field("BathSinkWater", &SimpleWaterSupply::BathSinkWater)
      .field("ShowerWater", &SimpleWaterSupply::ShowerWater)
      .field("KitchenSinkWater", &SimpleWaterSupply::KitchenSinkWater)
      .field("ToiletRefill", &SimpleWaterSupply::ToiletRefill)
      .field("ToiletKnob", &SimpleWaterSupply::ToiletKnob)
      .field("TapVec", &SimpleWaterSupply::TapVec)
      .field("TapVec2", &SimpleWaterSupply::TapVec2)
      .field("Toilet_Knob", &SimpleWaterSupply::Toilet_Knob)
      .field("BathSink_Knob", &SimpleWaterSupply::BathSink_Knob)
      .field("Shower_Knob", &SimpleWaterSupply::Shower_Knob)
      .field("KitchenSink_Knob", &SimpleWaterSupply::KitchenSink_Knob)
      .field("Toilet_Water", &SimpleWaterSupply::Toilet_Water)
      .field("SinkBath_Water", &SimpleWaterSupply::SinkBath_Water)
      .field("Shower_Water", &SimpleWaterSupply::Shower_Water)
      .field("SinkKitchen_Water", &SimpleWaterSupply::SinkKitchen_Water)
      .field("ValveSound", &SimpleWaterSupply::ValveSound)
      .field("MainSource", &SimpleWaterSupply::MainSource);
  r.op<&SimpleWaterSupply::FlushTheToilet>("FlushTheToilet")
      .op<&SimpleWaterSupply::SinkBathroomTap>("SinkBathroomTap")
      .op<&SimpleWaterSupply::ShowerTap>("ShowerTap")
      .op<&SimpleWaterSupply::SinkKitchenTap>("SinkKitchenTap")
      .op<&SimpleWaterSupply::ToiletFull>("ToiletFull");
}

void SimpleWaterSupply::onStart() {
  reportMissingReferences(*this,
                          {{Toilet_Knob, "Toilet_Knob"},
                           {BathSink_Knob, "BathSink_Knob"},
                           {Shower_Knob, "Shower_Knob"},
                           {KitchenSink_Knob, "KitchenSink_Knob"}},
                          "that handle does not move");
  reportMissingReferences(*this,
                          {{Toilet_Water, "Toilet_Water"},
                           {SinkBath_Water, "SinkBath_Water"},
                           {Shower_Water, "Shower_Water"},
                           {SinkKitchen_Water, "SinkKitchen_Water"}},
                          "that water never shows");
  reportMissingReferences(*this, {{ValveSound, "ValveSound"}, {MainSource, "MainSource"}},
                          "the taps are silent");
}

// The flush is silent: the water is all the player sees of it.
void SimpleWaterSupply::FlushTheToilet() {
  if (ToiletFlush) return;
  ToiletFlush = true;
  setActive(Toilet_Water, true);
  moveKnob(Toilet_Knob, ToiletKnob);
  schedule("ToiletFull", ToiletRefill);
}

void SimpleWaterSupply::SinkBathroomTap() {
  switchTap(BathSinkWater, SinkBath_Water, BathSink_Knob, TapVec);
}

void SimpleWaterSupply::ShowerTap() {
  switchTap(ShowerWater, Shower_Water, Shower_Knob, TapVec2);
}

void SimpleWaterSupply::SinkKitchenTap() {
  switchTap(KitchenSinkWater, SinkKitchen_Water, KitchenSink_Knob, TapVec);
}

void SimpleWaterSupply::ToiletFull() {
  setActive(Toilet_Water, false);
  ToiletFlush = false;
  moveKnob(Toilet_Knob, -ToiletKnob);
}

void SimpleWaterSupply::switchTap(bool& running, SceneObject* water, SceneObject* knob,
                                  Vec3 openTurn) {
  running = !running;
  setActive(water, running);
  if (MainSource && ValveSound) MainSource->PlayOneShot(ValveSound);
  if (knob) knob->rotate(running ? openTurn : -openTurn);
}

}  // namespace glowplug
