// The fuel station's shop: the seller, the light and the door across opening and closing hours.
// The player arrives at one hour, may open the door while inside, and leaves at another; the
// door is the real SingleDoor, so locking, rattling, swinging and its sounds are its own.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "economy/fuel_station_main.h"
#include "home/single_door.h"
#include "tests/economy/town_corner_scene.h"

namespace glowplug {
namespace {

using test::TownCorner;

// The station's volume at the origin; the door well away from it. `door` adds fields of the
// door (a JSON object body without braces).
std::string stationObjects(const std::string& door) {
  // The trigger box is centred at height 1 with size 8 by 2 by 8, so it reaches 4 units either way
  // along x and z, while the shop and its door stand at z 30. The seller, the rig and the light
  // start inactive, so showing them leaves "on:" entries in the log. A non-empty `door` is joined
  // after the Lock field with its own comma, which keeps the JSON valid when it is empty:
  // `"isLock": true` ends up as one more field of the SingleDoor.
  return R"(
  {"name": "Station", "position": [0, 1, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [8, 2, 8]},
     {"type": "FuelStationMain", "SellerBody": "Shop/Seller", "SellerRiggs": "Shop/SellerRig",
      "ShopLight": "Shop/Light", "TheCycleScript": "Clock", "TheShopDoor": "Shop/Door"}]},
  {"name": "Shop", "position": [0, 0, 30], "children": [
     {"name": "Seller", "active": false}, {"name": "SellerRig", "active": false},
     {"name": "Light", "active": false},
     {"name": "Door", "components": [
        {"type": "AudioSource", "playOnAwake": false},
        {"type": "SingleDoor", "enabled": false, "audioSource": "Shop/Door",
         "rotateVector": [0, 90, 0], "Open": "DoorOpen", "Close": "DoorClose",
         "Lock": "DoorLocked")" +
         (door.empty() ? "" : ", " + door) + R"(}]}]})";
}

constexpr const char* kClips =
    R"({"name": "DoorOpen", "length": 0.5}, {"name": "DoorClose", "length": 0.5},
       {"name": "DoorLocked", "length": 0.3})";

// One visit by one body. The two log strings are compared whole, so an empty one demands that the
// stage logs nothing at all.
struct VisitCase {
  const char* name;
  const char* door;  // the door's starting fields
  // Also picks the place the body leaves for: PlayerBody has its own, any other name gets the
  // car's.
  const char* body;
  float arriveAt;
  bool openDoorInside;  // the player works the door while inside
  float leaveAt;
  const char* arrival;    // the log of each stage
  const char* departure;  // (after arriving and the door's work inside)
  bool openAfter;
  bool lockedAfter;
};

// Parameters print as the row's name.
void PrintTo(const VisitCase& c, std::ostream* os) {
  *os << c.name;
}

// Holds no state: each row builds its own town, so no door or clock carries over between rows.
class FuelStationVisit : public ::testing::TestWithParam<VisitCase> {};

// Each stage runs 60 frames, longer than a door's one-second window and its sounds.
TEST_P(FuelStationVisit, TheSellerTheLightAndTheDoorFollowTheHours) {
  const VisitCase& c = GetParam();
  TownCorner town(stationObjects(c.door), kClips);
  SingleDoor& door = town.component<SingleDoor>("Shop/Door");
  const std::string body = c.body;
  const Vec3 away = body == "PlayerBody" ? TownCorner::kPlayerAway : TownCorner::kCarAway;
  // Empties the log of anything written during set-up, so the arrival string starts clean.
  town.takeLog();

  // The clock is set before the body moves, so that the station is entered at the arrival hour.
  town.hour(c.arriveAt);
  town.put(body, {0, 1, 0}, 60);
  EXPECT_EQ(town.takeLog(), c.arrival);
  if (c.openDoorInside) {
    door.OpenClose();
    town.frames(60);
    // The opening sound is dropped here; otherwise it would show up in the departure log.
    town.takeLog();
  }
  // The hour changes while the body is still inside, so anything logged by the change itself would
  // also fail the departure comparison.
  town.hour(c.leaveAt);
  town.put(body, away, 60);
  EXPECT_EQ(town.takeLog(), c.departure);
  EXPECT_EQ(door.isOpen, c.openAfter);
  // The log alone cannot show this: in LeftShutAt20_5StaysShutAndIsLocked the door becomes locked
  // without any sound.
  EXPECT_EQ(door.isLock, c.lockedAfter);
  // Expected in every row, including those where the car leaves the door as it was.
  EXPECT_TRUE(door.isProtected);
}

constexpr const char* kSellers = "on:Shop/Seller on:Shop/SellerRig";
// For visits during which the light never came on; rows that lit it spell out the light's entry as
// well.
constexpr const char* kAllOff = "off:Shop/Seller off:Shop/SellerRig";

// Both limits are exclusive: a player arriving at exactly 8 or 20 finds the shop closed and the
// door gets locked. Leaving at 20.5 shuts an open door and locks it, and locks a shut one
// silently; leaving at 21.5 rattles a door already locked on arrival. Leaving at exactly 8, 20 or
// 0 does none of this. The light is off at 12 and on at 17, and no row pins the hour between. The
// car rows start the door in the state a player's visit would change, locked at noon and unlocked
// at night, so a wrong reaction would show.
INSTANTIATE_TEST_SUITE_P(
    Hours, FuelStationVisit,
    ::testing::Values(VisitCase{"NoonShowsTheSellerWithoutTheLight", "", "PlayerBody", 12, false,
                                12.5f, kSellers, kAllOff, false, false},
                      VisitCase{"SeventeenShowsTheLightToo", "", "PlayerBody", 17, false, 17.5f,
                                "on:Shop/Seller on:Shop/SellerRig on:Shop/Light",
                                "off:Shop/Seller off:Shop/SellerRig off:Shop/Light", false, false},
                      VisitCase{"OpenedAt19_9AndLeftAt20_5IsShutAndLocked", "", "PlayerBody", 19.9f,
                                true, 20.5f, "on:Shop/Seller on:Shop/SellerRig on:Shop/Light",
                                "off:Shop/Seller off:Shop/SellerRig off:Shop/Light sound:DoorClose",
                                false, true},
                      VisitCase{"LeftShutAt20_5StaysShutAndIsLocked", "", "PlayerBody", 19.9f,
                                false, 20.5f, "on:Shop/Seller on:Shop/SellerRig on:Shop/Light",
                                "off:Shop/Seller off:Shop/SellerRig off:Shop/Light", false, true},
                      VisitCase{"ArrivingAt21LocksLeavingOnlyRattles", "", "PlayerBody", 21, false,
                                21.5f, "", "sound:DoorLocked", false, true},
                      VisitCase{"LockedOpenAfterHoursIsShutOnLeaving", R"("isOpen": true)",
                                "PlayerBody", 21, false, 21.5f, "", "sound:DoorClose", false, true},
                      VisitCase{"EarlyMorningLocksAndRattles", "", "PlayerBody", 5, false, 5.5f, "",
                                "sound:DoorLocked", false, true},
                      VisitCase{"ExactlyEightLocksAndLeavingAtEightLeavesIt", "", "PlayerBody", 8,
                                false, 8, "", "", false, true},
                      VisitCase{"ExactlyTwentyLocksAndLeavingAtTwentyLeavesIt", "", "PlayerBody",
                                20, false, 20, "", "", false, true},
                      VisitCase{"LeavingAtMidnightLeavesTheDoor", R"("isLock": true)", "PlayerBody",
                                23, false, 0, "", "", false, true},
                      VisitCase{"ArrivingInTheHoursUnlocks", R"("isLock": true)", "PlayerBody", 9,
                                false, 9.5f, kSellers, kAllOff, false, false},
                      VisitCase{"TheCarAtNoonChangesNothing", R"("isLock": true)", "CarBody", 12,
                                false, 12, "", "", false, true},
                      VisitCase{"TheCarAtNightChangesNothing", "", "CarBody", 22, false, 22.5f, "",
                                "", false, false}),
    [](const ::testing::TestParamInfo<VisitCase>& row) { return std::string(row.param.name); });

TEST(FuelStationMain, AnUnwiredStationSaysWhatIsMissingAndStillHidesNothingItHasNot) {
  // The trigger box is kept, so the visit below still reaches the station although none of its
  // references are set.
  TownCorner town(R"({"name": "Station", "position": [0, 1, 0], "components": [
                       {"type": "BoxCollider", "isTrigger": true, "size": [8, 2, 8]},
                       {"type": "FuelStationMain"}]})",
                  "");
  const auto lines = town.linesOf("FuelStationMain");
  // Must stop the test on failure, because the checks below index up to lines[4].
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0],
            "Station#FuelStationMain: SellerBody is not set; it is not shown when the shop opens");
  EXPECT_EQ(lines[3],
            "Station#FuelStationMain: TheCycleScript is not set; the station counts as closed "
            "at midnight");
  EXPECT_EQ(lines[4],
            "Station#FuelStationMain: TheShopDoor is not set; no door is locked or "
            "unlocked");
  // No hour is set: without a clock the station takes it to be midnight and so counts as closed.
  town.put("PlayerBody", {0, 1, 0});
  town.put("PlayerBody", TownCorner::kPlayerAway);
  EXPECT_EQ(town.takeLog(), "");
}

// The scene in stationObjects sets none of these three fields, so the visits above rely on these
// defaults; changing an hour here moves the limits their rows test.
TEST(FuelStationMain, DefaultsAreThePlayerAndEightToTwenty) {
  FuelStationMain station;
  EXPECT_EQ(station.NameOfTheCharacter, "Player");
  EXPECT_EQ(station.OpenHour, 8);
  EXPECT_EQ(station.CloseHour, 20);
}

}  // namespace
}  // namespace glowplug
