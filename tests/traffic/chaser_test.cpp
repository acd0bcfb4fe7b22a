// The chase trigger: the player's car driving into it sets its traffic car chasing; other bodies
// do not, and an unwired trigger says so.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/physics/rigidbody.h"
#include "tests/traffic/traffic_road.h"
#include "traffic/chaser.h"

namespace glowplug {
namespace {

using test::TrafficRoad;

struct VictimCase {
  const char* tag;
  bool chases;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as VictimCase; without it a failing case prints as raw bytes.
void PrintTo(const VictimCase& c, std::ostream* os) {
  *os << c.tag;
}

class ChaserVictims : public ::testing::TestWithParam<VictimCase> {};

TEST_P(ChaserVictims, OnlyTheVictimsTagSetsTheCarChasing) {
  TrafficRoad road;
  road.add(R"({"piece": "pieces/chase_zone.json", "name": "Zone", "position": [30, 1, 0],
               "set": {"#Chaser.TrafficScript": "/Car/Sensor"}})");
  // Only the tag varies between cases. The body is kinematic, so gravity does not move it and it
  // stays 20 units short of the zone until the test places it.
  road.add(std::string(R"({"name": "Taxi", "tag": ")") + GetParam().tag +
           R"(", "layer": "Car", "position": [30, 0.9, -20],
               "components": [{"type": "Rigidbody", "isKinematic": true},
                              {"type": "BoxCollider", "size": [1.75, 1.2, 4.7]}]})");
  road.set("Sensor#TrafficAI.ChasingObj", {"/Taxi"});
  road.start();
  SceneObject* taxi = road.find("Taxi");
  road.runUntil(1);
  // Checked before the move, so a chase seen later can only come from the taxi reaching the zone.
  EXPECT_FALSE(road.flag("isChase"));
  taxi->setPosition({30, 0.9f, 0});
  road.runUntil(1.1);
  EXPECT_EQ(road.flag("isChase"), GetParam().chases);
  // The speed limit must follow the flag: 90 for the "Car" case, still 50 for the other two.
  EXPECT_FLOAT_EQ(road.number("SpeedLimit"), GetParam().chases ? 90 : 50);
}

// Tags double as test names, so each must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(Victims, ChaserVictims,
                         ::testing::Values(VictimCase{"Car", true}, VictimCase{"Player", false},
                                           VictimCase{"Untagged", false}),
                         [](const auto& p) { return std::string(p.param.tag); });

TEST(Chaser, WithoutItsCarTheZoneSaysSoAndDoesNothing) {
  TrafficRoad road;
  road.add(R"({"piece": "pieces/chase_zone.json", "name": "Zone", "position": [0, 1, 20]})");
  // Starts at the zone's own x and z with the tag that triggers a chase above.
  road.add(R"({"name": "Taxi", "tag": "Car", "layer": "Car", "position": [0, 0.9, 20],
               "components": [{"type": "Rigidbody", "isKinematic": true},
                              {"type": "BoxCollider", "size": [1.75, 1.2, 4.7]}]})");
  road.start();
  road.runUntil(1);
  // Asserts rather than expects, because the next check indexes the first entry. Exactly one line
  // also means the message is not repeated during the run.
  ASSERT_EQ(road.engine.logLines().size(), 1u);
  EXPECT_EQ(road.engine.logLines()[0],
            "Zone#Chaser: TrafficScript is not set; nothing is set chasing");
  EXPECT_FALSE(road.flag("isChase"));
}

}  // namespace
}  // namespace glowplug
