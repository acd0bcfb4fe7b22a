// The supplies shop piece as the town places it: the real piece file, the player piece, and a
// balance holder, loaded through the scene loader. What the shop does is recorded as a log of
// "what@frame" entries: shop objects going off and on, register beeps and label texts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "economy/rewarded_ads.h"
#include "economy/shop_store.h"
#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "game/game_types.h"

namespace glowplug::test {

inline const std::vector<std::string>& shopGoods() {
  static const std::vector<std::string> goods = {
      "Barrel",         "CoolantCan0",  "CoolantCan1",    "CoolantCan2",
      "MotorOilCan0",   "MotorOilCan1", "MotorOilCan2",   "DieselCan0",
      "DieselCan1",     "DieselCan2",   "BrakeFluidCan0", "BrakeFluidCan1",
      "BrakeFluidCan2", "RedPaint",     "GreenPaint",     "BluePaint"};
  return goods;
}

struct ShopScene {
  // Prices by slot for the tests: barrel 10, coolant 1, motor oil 2, diesel 3, brake fluid 4,
  // paint 5.
  static constexpr const char* kTestPrices = "[10, 1, 2, 3, 4, 5]";

  Registry registry = makeRegistry();
  Engine engine{registry, nullptr};
  Scene* scene = nullptr;
  ShopStore* shop = nullptr;
  RewardedAds* wallet = nullptr;
  std::vector<std::string> log;    // shop events, "what@frame"
  std::vector<std::string> lines;  // debug log lines, kept apart from the shop's log

  // `shopSet` adds "set" entries of the shop instance (a JSON object body without braces).
  explicit ShopScene(int balance, const std::string& shopSet = "") {
    engine.onEvent([this](const Event& e) { record(e); });
    auto loaded = loadSceneFromText(engine, sceneText(balance, shopSet), "shop_test.json",
                                    std::filesystem::path(GLOWPLUG_SOURCE_DIR) / "scenes");
    scene = loaded.get();
    engine.setScene(std::move(loaded));
    shop = find("Shop")->component<ShopStore>();
    wallet = find("Economy")->component<RewardedAds>();
  }

  SceneObject* find(const std::string& path) const {
    SceneObject* o = scene->find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  bool shown(const std::string& shopPath) const { return find("Shop/" + shopPath)->activeSelf(); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) engine.frame();
  }
  std::string joinedLog() const {
    std::string out;
    for (const auto& s : log) out += (out.empty() ? "" : " ") + s;
    return out;
  }

 private:
  static Registry makeRegistry() {
    Registry r;
    registerAllTypes(r);
    return r;
  }

  static std::string sceneText(int balance, const std::string& shopSet) {
    // A key the test sets itself replaces the default: scene data takes each key once.
    std::string set = shopSet;
    const auto byDefault = [&](const std::string& key, const std::string& value) {
      if (shopSet.find("\"" + key + "\"") != std::string::npos) return;
      set += (set.empty() ? "\"" : ", \"") + key + "\": " + value;
    };
    byDefault("#ShopStore.RewardedAds_Script", "\"Economy\"");
    byDefault("#ShopStore.PriceListOfShop", kTestPrices);
    for (const auto& item : shopGoods()) {
      byDefault("Goods/" + item + "#PickUp.hand", "\"Player/Camera/Hand\"");
    }
    return R"({"layers": {"Default": 0, "WalkingPlayer": 3, "Interactable": 6, "Ground": 7},
      "objects": [
        {"name": "Economy", "components": [{"type": "RewardedAds", "CurrentBalance": )" +
           std::to_string(balance) + R"(}]},
        {"piece": "pieces/supplies_shop.json", "name": "Shop", "set": {)" +
           set + R"(}},
        {"piece": "pieces/player.json", "name": "Player", "position": [0, 1.0, 0]}
      ]})";
  }

  // The shop stands here without the taxi its cans and sprays pour into, which the scene reports
  // once at its start; these tests are about the shop's own wiring.
  static bool aboutTheMissingCar(const std::string& line) {
    for (const char* pourer : {"#CarFluidCans:", "#DieselCan:", "#PaintSpray:"}) {
      if (line.find(pourer) != std::string::npos) return true;
    }
    return false;
  }

  void record(const Event& e) {
    if (e.type == "log" && !aboutTheMissingCar(e.data["line"].get<std::string>())) {
      lines.push_back(e.data["line"].get<std::string>());
    }
    const std::string at = "@" + std::to_string(e.frame);
    const std::string object = e.data.value("object", "");
    if (object.rfind("Shop/", 0) != 0) return;
    const std::string inShop = object.substr(5);
    if (e.type == "object_activated") log.push_back("on:" + inShop + at);
    if (e.type == "object_deactivated") log.push_back("off:" + inShop + at);
    if (e.type == "sound_one_shot") log.push_back("beep" + at);
    if (e.type == "text_changed") {
      log.push_back(inShop.substr(inShop.rfind('/') + 1) + "=" + e.data["text"].get<std::string>() +
                    at);
    }
  }
};

}  // namespace glowplug::test
