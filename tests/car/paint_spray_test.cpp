// The paint sprays of the supplies shop and the taxi's paintwork, from their real piece files:
// a can is shown, taken into a stand-in hand and held with its nozzle at a part of the taxi.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "car/paint_spray.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "player/pick_up.h"
#include "tests/car/taxi_fixture.h"

namespace glowplug::test {
namespace {

const std::vector<std::string> kParts = {"WheelFL",   "WheelFR", "WheelRL",  "WheelRR",
                                         "FuelHatch", "HoodLid", "TrunkLid", "DoorFL",
                                         "DoorFR",    "DoorRL",  "DoorRR",   "CarBody"};
const std::vector<std::string> kRendererFields = {
    "WheelFLRen", "WheelFRRen", "WheelRLRen", "WheelRRRen", "FuelHatch", "HoodLid",
    "TrunkLid",   "DoorFL",     "DoorFR",     "DoorRL",     "DoorRR",    "CarBody"};

class PaintSprayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string set = "\"#ShopStore.RewardedAds_Script\": null";
    for (const char* colour : {"Red", "Green", "Blue"}) {
      const std::string can = std::string("Goods/") + colour + "Paint";
      set += ", \"" + can + "#PickUp.hand\": \"Hand\"";
      for (std::size_t i = 0; i < kParts.size(); ++i) {
        set += ", \"" + can + "/Nozzle#PaintSpray." + kRendererFields[i] + "\": \"Taxi/Paintwork/" +
               kParts[i] + "\"";
      }
    }
    const std::string text = R"({"layers": {"Default": 0, "Interactable": 6, "Car": 9},
      "objects": [
        {"name": "Ground", "components": [{"type": "PlaneCollider"}]},
        {"piece": "pieces/taxi.json", "name": "Taxi", "position": [0, 0.1, 0]},
        {"piece": "pieces/supplies_shop.json", "name": "Shop", "position": [0, 0, 30],
         "set": {)" + set + R"(}},
        {"name": "Hand", "position": [0, 1.5, 12]}
      ]})";
    engine.onEvent([this](const Event& e) {
      if (e.type == "sound_one_shot") {
        sounds.push_back(e.data["clip"].get<std::string>() + "@" + std::to_string(e.frame - mark));
      }
    });
    engine.setScene(loadSceneFromText(engine, text, "paint_spray_test.json",
                                      std::filesystem::path(GLOWPLUG_SOURCE_DIR) / "scenes"));
    hand = engine.scene()->find("Hand");
    findCans();
    world.seconds(1);  // the taxi settles on its springs
  }

  // Found once: taken into the hand the cans leave the shop's paths.
  void findCans() {
    for (const char* colour : {"Red", "Green", "Blue"}) {
      const std::string path = std::string("Shop/Goods/") + colour + "Paint";
      cans[colour] = engine.scene()->find(path);
      nozzles[colour] = engine.scene()->find(path + "/Nozzle");
    }
  }
  SceneObject* can(const std::string& colour) { return cans.at(colour); }
  PaintSpray& spray(const std::string& colour) {
    return *nozzles.at(colour)->component<PaintSpray>();
  }
  // Shows the can and takes it as the wiring does: PickUp first, then the shake.
  void take(const std::string& colour) {
    SceneObject* c = can(colour);
    c->setActive(true);
    world.frames(1);
    hand->setPosition(c->position());
    c->component<PickUp>()->Take();
    spray(colour).TakeIt();
  }
  // Moves the hand so that the can's nozzle volume sits at the middle of the part's volume.
  void aimAt(const std::string& colour, const std::string& part) {
    const SceneObject* nozzle = nozzles.at(colour);
    const Vec3 target = engine.scene()->find("Taxi/Paintwork/" + part)->position();
    hand->setPosition(hand->position() + (target - nozzle->position()));
  }
  // Moves the hand so that the can itself, not its nozzle, sits at the middle of the part's volume.
  void holdCanAt(const std::string& colour, const std::string& part) {
    const Vec3 target = engine.scene()->find("Taxi/Paintwork/" + part)->position();
    hand->setPosition(hand->position() + (target - can(colour)->position()));
  }
  void aimAway() { hand->setPosition({0, 1.5, 12}); }
  std::vector<std::string> materials(const std::string& part) {
    std::vector<std::string> names;
    for (const Material* m :
         engine.scene()->find("Taxi/Paintwork/" + part)->component<Renderer>()->materials) {
      names.push_back(m ? m->name() : "null");
    }
    return names;
  }
  std::string joinedSounds() const {
    std::string out;
    for (const auto& s : sounds) out += (out.empty() ? "" : " ") + s;
    return out;
  }

  TaxiWorld world;
  Engine& engine = world.engine;
  SceneObject* hand = nullptr;
  std::map<std::string, SceneObject*> cans, nozzles;
  std::vector<std::string> sounds;
  int64_t mark = 0;
};

struct PaintCase {
  std::string part;
  std::vector<std::string> painted;
};

TEST_F(PaintSprayTest, EachPartTakesThePaintInItsOwnSlot) {
  const std::vector<PaintCase> cases = {
      {"WheelFL", {"Tyre", "WheelRim", "RedSprayPaint"}},
      {"WheelFR", {"Tyre", "WheelRim", "RedSprayPaint"}},
      {"WheelRL", {"Tyre", "WheelRim", "RedSprayPaint"}},
      {"WheelRR", {"Tyre", "WheelRim", "RedSprayPaint"}},
      {"FuelHatch", {"RedSprayPaint"}},
      {"HoodLid", {"RedSprayPaint"}},
      {"TrunkLid", {"RedSprayPaint"}},
      {"DoorFL", {"DoorTrim", "RedSprayPaint"}},
      {"DoorFR", {"DoorTrim", "RedSprayPaint"}},
      {"DoorRL", {"RedSprayPaint"}},
      {"DoorRR", {"RedSprayPaint"}},
      {"CarBody", {"DoorTrim", "RedSprayPaint"}},
  };
  take("Red");
  spray("Red").Capacity = 1000;
  for (const PaintCase& c : cases) {
    aimAt("Red", c.part);
    spray("Red").PaintIt();
    world.seconds(2.2);
    aimAway();
    world.frames(2);
    EXPECT_EQ(materials(c.part), c.painted) << c.part;
  }
}

TEST_F(PaintSprayTest, JobLogShakeSprayAndRefusals) {
  take("Green");
  sounds.clear();
  mark = engine.time().frameCount;
  aimAt("Green", "HoodLid");
  PaintSpray& s = spray("Green");
  s.PaintIt();
  world.frames(10);
  s.PaintIt();  // refused: a job runs, no paint used, no sound
  EXPECT_EQ(s.Capacity, 7);
  EXPECT_TRUE(s.HL);
  aimAt("Green", "DoorFR");  // the part touched last wins
  world.frames(5);
  EXPECT_FALSE(s.HL);
  EXPECT_TRUE(s.DFR);
  world.seconds(2);
  EXPECT_FALSE(s.isProtected);
  EXPECT_EQ(materials("HoodLid"), std::vector<std::string>{"TaxiPaint"});
  EXPECT_EQ(materials("DoorFR"), (std::vector<std::string>{"DoorTrim", "GreenSprayPaint"}));
  EXPECT_EQ(joinedSounds(), "SprayHiss@0");
}

// The can touching a part between jobs selects it as well; the part stays selected and is painted
// when the next job ends, unless that job's spray touches another part, which then wins.
TEST_F(PaintSprayTest, APartTouchedBetweenJobsIsPaintedWhenTheNextJobEnds) {
  struct Case {
    const char* colour;
    const char* touched;    // part the can itself touches between jobs
    const char* sprayedAt;  // part the job's spray touches; nullptr: nothing
    const char* painted;    // the one part that gets the paint
  };
  // The cases paint different parts, so each finds them as the taxi came.
  const Case cases[] = {{"Red", "TrunkLid", nullptr, "TrunkLid"},
                        {"Green", "HoodLid", "DoorFR", "DoorFR"}};
  const std::map<std::string, std::vector<std::string>> unpainted = {
      {"TrunkLid", {"TaxiPaint"}},
      {"HoodLid", {"TaxiPaint"}},
      {"DoorFR", {"DoorTrim", "TaxiPaint"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.colour) + " can touching " + c.touched);
    take(c.colour);
    PaintSpray& s = spray(c.colour);
    holdCanAt(c.colour, c.touched);
    world.frames(3);
    EXPECT_FALSE(s.isProtected);
    EXPECT_TRUE(c.touched == std::string("TrunkLid") ? s.TL : s.HL);
    aimAway();
    world.frames(3);
    EXPECT_TRUE(c.touched == std::string("TrunkLid") ? s.TL : s.HL);  // still selected
    if (c.sprayedAt) aimAt(c.colour, c.sprayedAt);
    s.PaintIt();
    world.seconds(2.2);
    aimAway();
    world.frames(2);
    EXPECT_FALSE(s.TL || s.HL || s.DFR);
    for (const char* part : {c.touched, c.sprayedAt}) {
      if (!part) continue;
      std::vector<std::string> expected = unpainted.at(part);
      if (part == std::string(c.painted)) expected.back() = c.colour + std::string("SprayPaint");
      EXPECT_EQ(materials(part), expected) << part;
    }
  }
}

TEST_F(PaintSprayTest, CanServesFourJobsThenIsEmptyAndSilent) {
  take("Blue");
  PaintSpray& s = spray("Blue");
  aimAway();  // nothing touched: the paint is used all the same
  std::vector<int> levels;
  for (int job = 0; job < 5; ++job) {
    s.PaintIt();
    levels.push_back(s.Capacity);
    world.seconds(2.2);
  }
  EXPECT_EQ(levels, (std::vector<int>{7, 4, 1, 1, 1}));
  EXPECT_TRUE(s.isConsumed);
  sounds.clear();
  mark = engine.time().frameCount;
  s.TakeIt();
  s.PaintIt();
  EXPECT_EQ(joinedSounds(), "");
}

TEST_F(PaintSprayTest, CanLyingInTheShopNeitherShakesNorSprays) {
  can("Red")->setActive(true);
  world.frames(1);
  mark = engine.time().frameCount;
  spray("Red").TakeIt();
  spray("Red").PaintIt();
  EXPECT_FALSE(spray("Red").isProtected);
  EXPECT_EQ(spray("Red").Capacity, 10);
  take("Red");
  EXPECT_EQ(joinedSounds(), "SprayShake@1");
  // Thrown away it lies at the top level of the scene: no longer held.
  can("Red")->component<PickUp>()->Take();
  spray("Red").PaintIt();
  EXPECT_FALSE(spray("Red").isProtected);
}

TEST_F(PaintSprayTest, SlotMissingOnTheRendererIsReportedAndLeftAlone) {
  take("Red");
  engine.scene()->find("Taxi/Paintwork/WheelFL")->component<Renderer>()->materials.resize(1);
  aimAt("Red", "WheelFL");
  spray("Red").PaintIt();
  world.seconds(2.2);
  EXPECT_EQ(materials("WheelFL"), std::vector<std::string>{"Tyre"});
  bool reported = false;
  for (const auto& line : engine.logLines())
    reported |= line.find("WheelFLRen has 1 materials") != std::string::npos;
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace glowplug::test
