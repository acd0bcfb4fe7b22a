// The taxi and the supplies shop as the town places them, from their real piece files through the
// scene loader, with a stand-in for the player's hand. A test buys nothing: it shows a bought can,
// takes it into the hand (the can's own PickUp) and holds it at one of the taxi's fillers. What
// happens is recorded as "what@frame" entries counted from the moment the can is held there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "car/diesel_can.h"
#include "car/fuel_hatch.h"
#include "car/marcedes_powertrain.h"
#include "car/screw_cap.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "player/pick_up.h"
#include "tests/car/taxi_fixture.h"
#include "tests/support/fields.h"

namespace glowplug::test {

class FluidCansTest : public ::testing::Test {
 protected:
  // The nine fluid cans and the three diesel cans among the shop's bought goods.
  static std::vector<std::string> cans() {
    std::vector<std::string> names;
    for (const char* kind : {"CoolantCan", "MotorOilCan", "BrakeFluidCan", "DieselCan"}) {
      for (int i = 0; i < 3; ++i) names.push_back(kind + std::to_string(i));
    }
    return names;
  }

  // `extraSet`: more "set" entries of the shop instance (a JSON object body without braces).
  // `wireTaxi`: whether the cans' marcedesPowertrain is set to the taxi, as the town does.
  // `openFillers`: whether the fillers are opened first, as a player reaches them: the three
  // screw caps turned off and the fuel flap opened.
  void load(const std::string& extraSet = "", bool wireTaxi = true, bool openFillers = true) {
    std::string set = "\"#ShopStore.RewardedAds_Script\": null";
    for (const std::string& can : cans()) {
      set += ", \"Goods/" + can + "#PickUp.hand\": \"Hand\"";
      if (!wireTaxi) continue;
      const bool diesel = can.rfind("DieselCan", 0) == 0;
      set += ", \"Goods/" + can + (diesel ? "/Spout#DieselCan" : "#CarFluidCans") +
             ".marcedesPowertrain\": \"Taxi\"";
    }
    if (!extraSet.empty()) set += ", " + extraSet;
    const std::string text = R"({"layers": {"Default": 0, "Interactable": 6, "Car": 9},
      "objects": [
        {"name": "Ground", "components": [{"type": "PlaneCollider"}]},
        {"piece": "pieces/taxi.json", "name": "Taxi", "position": [0, 0.1, 0]},
        {"piece": "pieces/supplies_shop.json", "name": "Shop", "position": [0, 0, 30],
         "set": {)" + set + R"(}},
        {"name": "Hand", "position": [0, 1.5, 12]}
      ]})";
    engine.onEvent([this](const Event& e) { record(e); });
    engine.setScene(loadSceneFromText(engine, text, "fluid_cans_test.json",
                                      std::filesystem::path(GLOWPLUG_SOURCE_DIR) / "scenes"));
    car = find("Taxi")->component<MarcedesPowertrain>();
    hand = find("Hand");
    world.seconds(1);  // the taxi settles on its springs before any filler is measured
    if (openFillers) {
      for (const char* filler : {"OilFiller", "CoolantFiller", "BrakeFluidFiller"}) unscrew(filler);
      find("Taxi/Paintwork/FuelHatch/Hinge")->component<FuelHatch>()->OpenClose();
      frames(1);
    }
  }

  // Turns a filler's screw cap all the way off (`filler` under the taxi's engine bay).
  void unscrew(const std::string& filler) {
    auto* cap = find("Taxi/EngineBay/" + filler + "/Cap")->component<ScrewCap>();
    for (int i = 0; i < ScrewCap::kOff; ++i) cap->Down();
  }

  SceneObject* find(const std::string& path) const {
    SceneObject* o = engine.scene()->find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  SceneObject* can(const std::string& name) const { return find("Shop/Goods/" + name); }

  // Shows the bought can, lets it start, and takes it into the hand where it stands, so it
  // follows the hand without an offset.
  SceneObject* take(const std::string& name) {
    SceneObject* c = can(name);
    c->setActive(true);
    frames(1);
    hand->setPosition(c->position());
    c->component<PickUp>()->Take();
    EXPECT_EQ(c->parent(), hand) << name;
    return c;
  }

  // A diesel can's DieselCan, on its spout.
  DieselCan* dieselOf(SceneObject* can) const {
    for (SceneObject* part : can->children()) {
      if (part->name() == "Spout") return part->component<DieselCan>();
    }
    ADD_FAILURE() << can->name() << " has no spout";
    return nullptr;
  }
  // Takes a diesel can and opens its cap, so that its spout is out; the opening is left out of
  // the record.
  DieselCan* takeOpened(const std::string& name) {
    DieselCan* diesel = dieselOf(take(name));
    diesel->Open();
    frames(1);
    log.clear();
    return diesel;
  }

  // Puts the hand, and the can in it, at the middle of the taxi's filler volume `filler` (a
  // path under the taxi) and starts counting frames from there.
  void holdAt(const std::string& filler) {
    const SceneObject* volume = find("Taxi/" + filler);
    const Vec3 middle = volume->component<BoxCollider>()->center;
    hand->setPosition(volume->position() + volume->rotation() * middle);
    mark = engine.time().frameCount;
  }
  void holdAway() { hand->setPosition({0, 1.5, 12}); }

  void frames(int n) { world.frames(n); }

  std::string joinedLog() const {
    std::string out;
    for (const std::string& entry : log) out += (out.empty() ? "" : " ") + entry;
    return out;
  }
  bool logged(const std::string& part) const {
    for (const std::string& line : engine.logLines()) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  float level(const char* field) const { return readNumber(*car, field); }
  void setLevel(const char* field, float value) { writeField(*car, field, value); }

  TaxiWorld world;
  Engine& engine = world.engine;
  MarcedesPowertrain* car = nullptr;
  SceneObject* hand = nullptr;
  int64_t mark = 0;
  std::vector<std::string> log;

 private:
  // Pouring sounds and spouts going on and off, and the cap's one-shots, by the can's name. The
  // parts sit right under the can, whether it stands in the shop or hangs in the hand.
  void record(const Event& e) {
    const std::string object = e.data.value("object", "");
    const std::size_t partAt = object.rfind('/');
    if (partAt == std::string::npos) return;
    const std::string part = object.substr(partAt + 1);
    const std::string owner = object.substr(0, partAt);
    if (owner.rfind("Taxi/", 0) == 0) return;  // the taxi's own filler caps are not the cans'

    const std::string canName = owner.substr(owner.rfind('/') + 1);
    const std::string at = "@" + std::to_string(e.frame - mark);
    const bool on = e.type == "object_activated";
    const bool off = e.type == "object_deactivated";
    if (part == "PouringSound" && (on || off))
      log.push_back(canName + (on ? ":pour" : ":stop") + at);
    if (part == "Spout" && (on || off)) log.push_back(canName + (on ? ":spout" : ":nospout") + at);
    if (part == "Cap" && e.type == "sound_one_shot") {
      log.push_back(canName + ":" + e.data["clip"].get<std::string>() + at);
    }
  }
};

}  // namespace glowplug::test
