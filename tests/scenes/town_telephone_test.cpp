// The town's telephone as a player meets it: the ring sounds for as long as a call can be
// answered, and the bank's leaflet on the telephone box makes the bank call.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace glowplug
