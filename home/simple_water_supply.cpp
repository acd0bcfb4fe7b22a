/*
 * Runs a toilet flush and three taps whose running states do not affect one another. A tap press
 * goes to switchTap, which flips that tap's flag and derives the water, the click and the handle's
 * turn from the new value. A flush is a timed pair: FlushTheToilet raises ToiletFlush, shows the
 * water and pushes the button, and the scheduled ToiletFull undoes all three after ToiletRefill
 * seconds.
 */
#include "home/simple_water_supply.h"

#include "core/scene_helpers.h"
#include "engine/audio_source.h"
#include "engine/scene_object.h"

namespace glowplug {

namespace {

// A button left unset in the scene is skipped, and the rest of the flush still happens.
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
      .required("that handle does not move")
      .field("BathSink_Knob", &SimpleWaterSupply::BathSink_Knob)
      .required("that handle does not move")
      .field("Shower_Knob", &SimpleWaterSupply::Shower_Knob)
      .required("that handle does not move")
      .field("KitchenSink_Knob", &SimpleWaterSupply::KitchenSink_Knob)
      .required("that handle does not move")
      .field("Toilet_Water", &SimpleWaterSupply::Toilet_Water)
      .required("that water never shows")
      .field("SinkBath_Water", &SimpleWaterSupply::SinkBath_Water)
      .required("that water never shows")
      .field("Shower_Water", &SimpleWaterSupply::Shower_Water)
      .required("that water never shows")
      .field("SinkKitchen_Water", &SimpleWaterSupply::SinkKitchen_Water)
      .required("that water never shows")
      .field("ValveSound", &SimpleWaterSupply::ValveSound)
      .required("the taps are silent")
      .field("MainSource", &SimpleWaterSupply::MainSource)
      .required("the taps are silent");
  r.op<&SimpleWaterSupply::FlushTheToilet>("FlushTheToilet")
      .op<&SimpleWaterSupply::SinkBathroomTap>("SinkBathroomTap")
      .op<&SimpleWaterSupply::ShowerTap>("ShowerTap")
      .op<&SimpleWaterSupply::SinkKitchenTap>("SinkKitchenTap")
      .op<&SimpleWaterSupply::ToiletFull>("ToiletFull");
}

// The flush is silent: the water is all the player sees of it.
void SimpleWaterSupply::FlushTheToilet() {
  // A press during a flush is dropped; otherwise the button would be pushed in a second time and a
  // second ToiletFull would be scheduled.
  if (ToiletFlush) return;
  ToiletFlush = true;
  setActive(Toilet_Water, true);
  moveKnob(Toilet_Knob, ToiletKnob);
  schedule<&SimpleWaterSupply::ToiletFull>(ToiletRefill);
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
  // The opposite of the move made by the press, so the button does not creep from flush to flush.
  moveKnob(Toilet_Knob, -ToiletKnob);
}

void SimpleWaterSupply::switchTap(bool& running, SceneObject* water, SceneObject* knob,
                                  Vec3 openTurn) {
  // Flips the caller's own flag through the reference, and does so first because the water and the
  // turn below read the new state.
  running = !running;
  setActive(water, running);
  playOneShot(MainSource, ValveSound);
  // Turns are relative: with an openTurn of 90 degrees about one axis, opening adds 90 and closing
  // takes 90 away.
  if (knob) knob->rotate(running ? openTurn : -openTurn);
}

}  // namespace glowplug
