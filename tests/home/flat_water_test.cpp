// The flat's water: the valves with their shared one-second lockout, the bath diverter, the main
// valve that stops and restores the water, and the flush with its own three-second lockout, all
// operated through the interaction targets of scenes/pieces/flat_water.json placed in the flat.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/particle_effect.h"
#include "engine/physics/collider.h"
#include "home/water_supply.h"
#include "player/interactor.h"
#include "tests/home/water_fixture.h"

namespace glowplug {
namespace {

using test::WaterScene;

// A little over one second at 50 frames per second: the valve lockout is over by then.
constexpr int kPastLockout = 51;

struct Valve {
  const char* name;
  const char* path;
  bool WaterSupply::*flag;
  Vec3 openTurn;  // about the handle's own axes
};

const std::vector<Valve>& valves() {
  static const std::vector<Valve> all = {
      {"main", "Toilet/MainValve", &WaterSupply::isOn, {120, 0, 0}},
      {"toiletValve", "Toilet/SupplyValve", &WaterSupply::ToiletOn, {120, 0, 0}},
      {"bathCold", "Bathroom/ColdTap", &WaterSupply::BathRoomCold, {33, 0, 0}},
      {"bathHot", "Bathroom/HotTap", &WaterSupply::BathRoomHot, {33, 0, 0}},
      {"diverter", "Bathroom/Diverter", &WaterSupply::BathRoomShower, {90, 0, 0}},
      {"kCold", "Kitchen/ColdTap", &WaterSupply::KitchenCold, {0, 33, 0}},
      {"kHot", "Kitchen/HotTap", &WaterSupply::KitchenHot, {0, 33, 0}},
  };
  return all;
}

std::string pathOf(const std::string& action) {
  if (action == "flush") return "Toilet/FlushHandle";
  for (const Valve& v : valves()) {
    if (action == v.name) return v.path;
  }
  ADD_FAILURE() << "no action " << action;
  return "";
}

// The water running now, "bath+kitchen" or "-". An active stream whose effect does not play
// shows as "name?".
std::string water(const WaterScene& flat) {
  static const std::vector<std::pair<const char*, const char*>> streams = {
      {"bath", "Bathroom/TapWater"},
      {"shower", "Bathroom/ShowerWater"},
      {"kitchen", "Kitchen/TapWater"},
      {"toilet", "Toilet/Water"}};
  std::string out;
  for (const auto& [name, path] : streams) {
    SceneObject& stream = flat.at(path);
    if (!stream.activeSelf()) continue;
    out += std::string(out.empty() ? "" : "+") + name;
    if (!stream.component<ParticleEffect>()->isPlaying()) out += "?";
  }
  return out.empty() ? "-" : out;
}

bool sameTurn(Quat a, Quat b) {
  return Quat::angle(a, b) < 0.01f;
}

// Each valve flips its flag, clicks in its own source and turns its handle by its angle (back
// when closing); for the next second no valve of the flat takes a press, not even a click.
TEST(FlatWater, EveryValveTurnsClicksAndLocksEveryValveForOneSecond) {
  for (const Valve& valve : valves()) {
    SCOPED_TRACE(valve.name);
    auto flat = WaterScene::flat();
    WaterSupply& supply = flat->root<WaterSupply>();
    std::map<std::string, Quat> start;
    std::map<std::string, bool> flags;
    for (const Valve& v : valves()) {
      start[v.name] = flat->at(v.path).localRotation();
      flags[v.name] = supply.*v.flag;
    }

    flat->interact(valve.path);
    const bool opened = supply.*valve.flag;
    EXPECT_NE(opened, flags[valve.name]);
    flags[valve.name] = opened;
    EXPECT_TRUE(
        sameTurn(flat->at(valve.path).localRotation(),
                 start[valve.name] * Quat::euler(opened ? valve.openTurn : -valve.openTurn)));
    start[valve.name] = flat->at(valve.path).localRotation();
    EXPECT_EQ(flat->takeSounds(), std::string("FlatWaterValve@") + valve.path);

    flat->frames(1);
    for (const Valve& other : valves()) flat->interact(other.path);
    flat->frames(47);
    for (const Valve& other : valves()) flat->interact(other.path);
    for (const Valve& other : valves()) {
      SCOPED_TRACE(other.name);
      EXPECT_EQ(supply.*other.flag, flags[other.name]);
      EXPECT_TRUE(sameTurn(flat->at(other.path).localRotation(), start[other.name]));
    }
    EXPECT_EQ(flat->takeSounds(), "");

    flat->frames(1);  // one second after the press
    EXPECT_FALSE(supply.isProtected);
    flat->frames(1);
    EXPECT_TRUE(supply.isProtected);
    flat->interact(valve.path);
    EXPECT_EQ(supply.*valve.flag, !opened);
    EXPECT_EQ(flat->takeSounds(), std::string("FlatWaterValve@") + valve.path);
    EXPECT_TRUE(
        sameTurn(flat->at(valve.path).localRotation(),
                 start[valve.name] * Quat::euler(opened ? -valve.openTurn : valve.openTurn)))
        << "operating a valve twice brings its handle back";
  }
}

struct Scenario {
  const char* name;
  std::map<std::string, nlohmann::json> set;
  std::vector<std::string> actions;
  std::string expected;  // "action=water" after each action, a second apart
};

// Sequences of presses, each a little over a second after the one before, and the water running
// after each. The flat starts with both supply valves open and every tap shut.
TEST(FlatWater, TheWaterFollowsTheTapsTheDiverterAndTheMainValve) {
  const std::vector<Scenario> scenarios = {
      {"taps wait for the main valve",
       {{"#WaterSupply.isOn", false}},
       {"bathCold", "main"},
       "bathCold=- main=bath"},
      {"the diverter moves the water between bath tap and shower",
       {},
       {"bathCold", "bathHot", "diverter", "bathCold", "bathHot", "diverter", "bathHot"},
       "bathCold=bath bathHot=bath diverter=shower bathCold=shower bathHot=- diverter=- "
       "bathHot=bath"},
      {"either kitchen tap runs the sink",
       {},
       {"kCold", "kHot", "kCold", "kHot"},
       "kCold=kitchen kHot=kitchen kCold=kitchen kHot=-"},
      {"the main valve stops everything and restores bath and kitchen",
       {},
       {"bathHot", "kCold", "flush", "main", "main"},
       "bathHot=bath kCold=bath+kitchen flush=bath+kitchen+toilet main=- main=bath+kitchen"},
      {"the diverter set with the main valve shut",
       {},
       {"main", "bathCold", "diverter", "main"},
       "main=- bathCold=- diverter=- main=shower"},
      {"closing the toilet valve cuts a flush",
       {},
       {"flush", "toiletValve", "toiletValve"},
       "flush=toilet toiletValve=- toiletValve=-"},
      {"the toilet valve leaves the taps alone",
       {},
       {"kHot", "toiletValve", "bathCold"},
       "kHot=kitchen toiletValve=kitchen bathCold=bath+kitchen"},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    auto flat = WaterScene::flat(scenario.set);
    EXPECT_EQ(water(*flat), "-");
    std::string log;
    for (const std::string& action : scenario.actions) {
      flat->interact(pathOf(action));
      log += (log.empty() ? "" : " ") + action + "=" + water(*flat);
      flat->frames(kPastLockout);
    }
    EXPECT_EQ(log, scenario.expected);
  }
}

// Frame by frame, the flush handle's height and the toilet's water: "down@0 up@150" is the
// handle pressed at the press and back three seconds later.
std::string flushLog(WaterScene& flat, const std::vector<int>& pressAt, int frames) {
  SceneObject& handle = flat.at("Toilet/FlushHandle");
  SceneObject& stream = flat.at("Toilet/Water");
  const float top = handle.position().y;
  std::string log;
  const auto note = [&](const std::string& what, int frame) {
    log += (log.empty() ? "" : " ") + what + "@" + std::to_string(frame);
  };
  bool down = false;
  bool running = false;
  for (int frame = 0; frame <= frames; ++frame) {
    for (int at : pressAt) {
      if (at == frame) flat.interact("Toilet/FlushHandle");
    }
    const float y = handle.position().y;
    if (!down && y < top - 0.044f) note("down", frame);
    if (down && y > top - 0.0001f) note("up", frame);
    down = y < top - 0.044f;
    if (stream.activeSelf() != running) note(stream.activeSelf() ? "water" : "dry", frame);
    running = stream.activeSelf();
    const std::string sounds = flat.takeSounds();
    if (!sounds.empty()) log += " " + sounds;  // in the frame noted just before
    flat.frames(1);
  }
  EXPECT_LT(std::abs(handle.position().y - top), 1e-5f) << "the handle comes back where it was";
  return log;
}

TEST(FlatWater, AFlushRunsThreeSecondsAndTakesNoPressMeanwhile) {
  struct Case {
    const char* name;
    std::map<std::string, nlohmann::json> set;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"both valves open",
       {},
       "down@0 water@0 FlatWaterFlush@Toilet/Cistern up@150 dry@150 "
       "down@200 water@200 FlatWaterFlush@Toilet/Cistern up@350 dry@350"},
      {"toilet valve shut", {{"#WaterSupply.ToiletOn", false}}, "down@0 up@150 down@200 up@350"},
      {"main valve shut", {{"#WaterSupply.isOn", false}}, "down@0 up@150 down@200 up@350"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto flat = WaterScene::flat(c.set);
    EXPECT_EQ(flushLog(*flat, {0, 1, 100, 149, 200}, 360), c.expected);
    EXPECT_TRUE(flat->root<WaterSupply>().isProtected2);
  }
}

// The two lockouts are separate: a valve right after a flush and a flush right after a valve.
TEST(FlatWater, TheFlushHandleIgnoresTheValveLockout) {
  auto flat = WaterScene::flat();
  WaterSupply& supply = flat->root<WaterSupply>();
  flat->interact("Kitchen/ColdTap");
  flat->interact("Toilet/FlushHandle");
  EXPECT_FALSE(supply.isProtected2);
  EXPECT_EQ(water(*flat), "kitchen+toilet");
  flat->frames(kPastLockout);
  flat->interact("Bathroom/HotTap");
  EXPECT_TRUE(supply.BathRoomHot);
  EXPECT_EQ(flat->takeSounds(),
            "FlatWaterValve@Kitchen/ColdTap FlatWaterFlush@Toilet/Cistern "
            "FlatWaterValve@Bathroom/HotTap");
}

// Shutting either supply valve during a flush cuts its sound as well as its water; the handle
// still comes back when the flush would have ended.
TEST(FlatWater, ShuttingASupplyValveSilencesTheFlush) {
  for (const std::string valve : {"main", "toiletValve"}) {
    SCOPED_TRACE(valve);
    auto flat = WaterScene::flat();
    AudioSource& cistern = *flat->at("Toilet/Cistern").component<AudioSource>();
    flat->interact("Toilet/FlushHandle");
    flat->frames(10);
    EXPECT_EQ(cistern.sounding().size(), 1u);
    flat->interact(pathOf(valve));
    EXPECT_TRUE(cistern.sounding().empty());
    EXPECT_EQ(water(*flat), "-");
    flat->frames(150);
    EXPECT_TRUE(flat->root<WaterSupply>().isProtected2);
  }
}

struct Sight {
  const char* target;
  Vec3 eye;  // a standing player's eye, in the flat's coordinates
};

// From where a player can stand in each room, the interaction ray reaches each target of the
// water piece, and the press does what the target stands for.
TEST(FlatWater, ThePlayerReachesEveryTargetFromTheRoom) {
  const std::vector<Sight> sights = {
      {"Toilet/MainValve", {-2.5f, 1.6f, -2.9f}},   {"Toilet/SupplyValve", {-2.5f, 1.6f, -2.9f}},
      {"Toilet/FlushHandle", {-2.5f, 1.6f, -2.9f}}, {"Bathroom/ColdTap", {-4.05f, 1.6f, -2.9f}},
      {"Bathroom/HotTap", {-4.05f, 1.6f, -2.9f}},   {"Bathroom/Diverter", {-4.05f, 1.6f, -2.9f}},
      {"Kitchen/ColdTap", {3.0f, 1.6f, -2.95f}},    {"Kitchen/HotTap", {3.0f, 1.6f, -2.95f}},
  };
  const nlohmann::json eye = {
      {"name", "Eye"},
      {"components", {{{"type", "Interactor"}, {"interactableLayer", {"Interactable"}}}}}};
  for (const Sight& sight : sights) {
    SCOPED_TRACE(sight.target);
    auto flat = WaterScene::flat({}, nlohmann::json::array({eye}));
    SceneObject& view = *flat->scene->find("Eye");
    SceneObject& target = flat->at(sight.target);
    EXPECT_EQ(target.layer(), 6) << "on the Interactable layer";
    ASSERT_NE(target.component<Collider>(), nullptr) << "the ray needs a collider";
    view.setPose(sight.eye, Quat::lookRotation(target.position() - sight.eye));
    flat->frames(1);
    Interactor& ray = *view.component<Interactor>();
    ASSERT_TRUE(ray.OnIn);
    EXPECT_EQ(ray.raycast.collider->object().path(), "FlatWater/" + std::string(sight.target));
    flat->takeSounds();
    ray.OnInteract();
    if (std::string(sight.target) == "Toilet/FlushHandle") {
      EXPECT_EQ(water(*flat), "toilet");
    } else {
      EXPECT_EQ(flat->takeSounds(), "FlatWaterValve@" + std::string(sight.target));
    }
  }
}

}  // namespace
}  // namespace glowplug
