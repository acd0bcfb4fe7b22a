// The town's telephone as a player meets it: the ring sounds for as long as a call can be
// answered, and the bank's leaflet on the telephone box makes the bank call.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/runner/runner.h"
#include "tests/support/game_registry.h"
#include "tests/support/runner_harness.h"

namespace glowplug {
namespace {

using test::RunResult;

RunResult runTown(const std::string& name, const std::string& scriptText,
                  std::vector<std::string> extra = {}) {
  const std::string path = testing::TempDir() + name + ".script";
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs(scriptText.c_str(), f);
  std::fclose(f);
  std::vector<std::string> args = {
      "run",    "Town", "--data",   std::string(GLOWPLUG_SOURCE_DIR) + "/scenes",
      "--hour", "12",   "--script", path};
  args.insert(args.end(), extra.begin(), extra.end());
  return test::runInProcess(args, test::gameRegistry());
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The ring clip is a few seconds long; the call stays answerable for CallingTime (30 s). The
// ring goes on all that time and stops with the call, whether it rings out or is answered.
TEST(TownTelephone, TheRingSoundsUntilTheCallIsAnsweredOrDropped) {
  struct Case {
    const char* name;
    const char* afterTheRing;  // what happens once the ring has sounded for 12 s
    const char* expected;      // the speaker's state at the end
  };
  const Case cases[] = {
      // Rings out: 30 s after it began the call is dropped and the speaker falls silent.
      {"rings_out", "wait 20\n", "Phone/Speaker.active = false"},
      // Answered: the developer's speech (9 s) plays once and the call ends with it.
      {"answered", "call Phone#PhoneProcessingUnit TakeTheCall\nwait 9.5\n",
       "Phone/Speaker.active = false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r =
        runTown(c.name, std::string("wait-until Phone/Display#TextLabel.text == \"TOLBRIK\" 60\n"
                                    "wait 12\n"
                                    "print Phone/Speaker#AudioSource.clip\n"
                                    "print Phone/Speaker#AudioSource.playing\n") +
                            c.afterTheRing +
                            "print Phone/Speaker.active\n"
                            "print Phone/Speaker#AudioSource.playing\n");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Phone/Speaker#AudioSource.clip = \"RingDeveloper\""), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Phone/Speaker#AudioSource.playing = true"), std::string::npos)
        << "the ring has stopped 12 s into the call\n"
        << r.out;
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Phone/Speaker#AudioSource.playing = false"), std::string::npos) << r.out;
  }
}

// Taking the bank's leaflet at the telephone box asks the bank to call: one call per press
// while none waits, so a second press before it rings adds nothing, and once the bank has rung
// the leaflet asks again.
TEST(TownTelephone, TheBanksLeafletMakesTheBankCallOncePerPressWhileNoneWaits) {
  const RunResult r = runTown("bank_leaflet",
                              "walk-to Phone 0.9\n"
                              "look-at Townscape/Furniture/TelephoneBox/Leaflet\n"
                              "interact\n"
                              "print Phone#PhoneProcessingUnit.CommCallWait\n"
                              "wait 1\n"
                              "interact\n"
                              "wait-until Phone/Display#TextLabel.text == \"BANK\" 80\n"
                              "note the bank rang\n"
                              "wait 100\n"
                              "note a quiet line\n"
                              "interact\n"
                              "wait-until Phone/Display#TextLabel.text == \"BANK\" 80\n"
                              "note the bank rang again\n",
                              {"--watch", "Phone/Display#TextLabel.text"});
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Phone#PhoneProcessingUnit.CommCallWait = true"), std::string::npos)
      << r.out;
  // Two presses before the first ring, one after it: the bank rings twice in all.
  EXPECT_EQ(count(r.out, "Phone/Display#TextLabel.text = \"BANK\""), 2u) << r.out;
  const size_t first = r.out.find("the bank rang\n");
  const size_t quiet = r.out.find("a quiet line\n");
  ASSERT_NE(first, std::string::npos) << r.out;
  ASSERT_NE(quiet, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("= \"BANK\"", first), r.out.find("= \"BANK\"", quiet)) << r.out;
}

// Every "Player.position = [x, y, z]" the run printed, in order.
std::vector<std::array<double, 3>> positions(const std::string& out) {
  const std::string key = "Player.position = [";
  std::vector<std::array<double, 3>> found;
  for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) {
    std::array<double, 3> p{};
    if (std::sscanf(out.c_str() + at + key.size(), "%lf,%lf,%lf", &p[0], &p[1], &p[2]) == 3) {
      found.push_back(p);
    }
  }
  return found;
}

// The box (furniture.json) stands on x -0.92 (its back) to -0.32 (its open front) and z 0.28 to
// 1.52 (its side panels).
bool insideTheBox(const std::array<double, 3>& p) {
  return p[0] > -0.92 && p[0] < -0.32 && p[2] > 0.28 && p[2] < 1.52;
}

// The telephone box is entered only by its open side (east, towards the pavement): a walker
// pushing at its back or at either side panel slides along it and stays outside, instead of
// ending up standing in the panel with nothing but blue wall on the screen.
TEST(TownTelephone, AWalkerCannotEnterTheBoxThroughItsBackOrSides) {
  struct Case {
    const char* wall;   // the wall walked at
    const char* start;  // where the walker stands first, facing it
  };
  const Case cases[] = {
      {"Back", "[-2.2, 0, 0.9]"},
      {"SideNorth", "[-0.77, 0, 3.0]"},
      {"SideSouth", "[-0.77, 0, -1.2]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wall);
    const RunResult r =
        runTown(std::string("box_") + c.wall,
                std::string("walk-via [1.5, 0, -1.6] [-2.2, 0, -1.6]\nwalk-to ") + c.start +
                    " 0.1\nlook-at Townscape/Furniture/TelephoneBox/" + c.wall +
                    " 1\naxis Vertical 1\nevery 0.1 print Player.position\nwait 3\n");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    const std::vector<std::array<double, 3>> walked = positions(r.out);
    ASSERT_GT(walked.size(), 20u) << r.out;
    for (const std::array<double, 3>& p : walked) {
      EXPECT_FALSE(insideTheBox(p)) << "walked into the box at " << p[0] << ", " << p[2];
    }
  }
}

// From its place in front of the box a caller sees the telephone: the interaction ray reaches
// its body and the display shows the call, so answering brings the passenger out.
TEST(TownTelephone, ACallerInFrontOfTheBoxReachesTheTelephoneAndAnswersACall) {
  const RunResult r = runTown("answer_in_front",
                              "at 0 random 0 0 25\n"
                              "at 0 set Taxi/TaxiLamp.active true\n"
                              "walk-to Phone/Front 0.3\n"
                              "look-at Phone/Body\n"
                              "wait-until Phone/Display#TextLabel.text == \"Passenger\" 120\n"
                              "interact\n"
                              "wait-until Passengers/P1/Pickup.active 1\n"
                              "print Player.position\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::vector<std::array<double, 3>> stood = positions(r.out);
  ASSERT_EQ(stood.size(), 1u) << r.out;
  EXPECT_FALSE(insideTheBox(stood[0])) << r.out;
}

}  // namespace
}  // namespace glowplug
