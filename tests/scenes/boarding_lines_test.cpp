// What each town passenger says on the telephone, naming the road where they wait, and as they
// get into the taxi: a line for the start of the ride, naming the road the ride goes to, never a
// parting line for its end.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/ui_text.h"
#include "taxi/phone_processing_unit.h"
#include "taxi/subtitles_system.h"
#include "taxi/taxi_take_zone.h"
#include "tests/support/game_scene.h"

namespace glowplug {
namespace {

// The road a drop-off stands on, as the town lays them out: the main street runs north at
// x = -4, the cross road east and west of it at z = 60.
std::string roadAt(const Vec3& p) {
  if (std::abs(p.x + 4) < 4) return "main street";
  return p.x > 0 ? "east road" : "west road";
}

// The boarding line of subtitle number n, shown the way a boarding shows it.
using Speech = void (SubtitlesSystem::*)();
constexpr std::array<Speech, 8> kBoardingLines = {
    &SubtitlesSystem::ThePassenger1Speach, &SubtitlesSystem::ThePassenger2Speach,
    &SubtitlesSystem::ThePassenger3Speach, &SubtitlesSystem::ThePassenger4Speach,
    &SubtitlesSystem::ThePassenger5Speach, &SubtitlesSystem::ThePassenger6Speach,
    &SubtitlesSystem::ThePassenger7Speach, &SubtitlesSystem::ThePassenger8Speach};

// The call of order n, shown the way answering the telephone shows it.
constexpr std::array<Speech, 8> kCallLines = {
    &SubtitlesSystem::ThePhonePassenger1, &SubtitlesSystem::ThePhonePassenger2,
    &SubtitlesSystem::ThePhonePassenger3, &SubtitlesSystem::ThePhonePassenger4,
    &SubtitlesSystem::ThePhonePassenger5, &SubtitlesSystem::ThePhonePassenger6,
    &SubtitlesSystem::ThePhonePassenger7, &SubtitlesSystem::ThePhonePassenger8};

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(CallLines, EachOrderNamesTheRoadWhereItsPassengerWaits) {
  test::GameScene town("Town");
  PhoneProcessingUnit& phone = *town.object("Phone").component<PhoneProcessingUnit>();
  ASSERT_EQ(phone.TaxiPassengers.size(), kCallLines.size());
  SubtitlesSystem& subtitles = *phone.TheSubtitlesSystem;
  for (size_t order = 0; order < kCallLines.size(); ++order) {
    SCOPED_TRACE("order " + std::to_string(order));
    subtitles.CancelAllSubtitles();
    (subtitles.*kCallLines[order])();
    const std::string line = subtitles.TheMainText->text();
    const std::string road = roadAt(phone.TaxiPassengers[order]->position());
    EXPECT_NE(lowerCase(line).find(road), std::string::npos)
        << "\"" << line << "\" does not name " << road;
  }
}

TEST(BoardingLines, EachPassengerAsksForTheRoadOfTheirDropOffAndDoesNotSayGoodbye) {
  test::GameScene town("Town");
  const char* partings[] = {"here's fine", "here is good", "my stop", "stop here",   "goodbye",
                            "drop me",     "this will do", "see you", "for the ride"};
  for (int p = 1; p <= 8; ++p) {
    const std::string passenger = "Passengers/P" + std::to_string(p);
    SCOPED_TRACE(passenger);
    TaxiTakeZone& zone = *town.object(passenger + "/Pickup").component<TaxiTakeZone>();
    ASSERT_NE(zone.TheSusbtitlesSystem, nullptr);
    const int number = static_cast<int>(zone.TheSubtitleCount);
    ASSERT_GE(number, 1);
    ASSERT_LE(number, 8);
    // One line shows at a time: the one before is cleared first.
    zone.TheSusbtitlesSystem->CancelAllSubtitles();
    (zone.TheSusbtitlesSystem->*kBoardingLines[number - 1])();
    const std::string line = zone.TheSusbtitlesSystem->TheMainText->text();
    const std::string lower = lowerCase(line);
    for (const char* parting : partings) {
      EXPECT_EQ(lower.find(parting), std::string::npos) << "a parting line: " << line;
    }
    const std::string road = roadAt(zone.DropZone->position());
    EXPECT_NE(lower.find(road), std::string::npos) << "\"" << line << "\" does not name " << road;
  }
}

}  // namespace
}  // namespace glowplug
