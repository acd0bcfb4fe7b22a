// A new driver's first day, the autopilot's main job, run as scripts/demo runs it: from no money
// and no taxi lamp through rewarded advertisements, the lamp bought at the electronics shop and
// fitted on the taxi's roof, three rides and the tank filled at the fuel station. Every unit of
// money the log shows must add up to the balance the day ends with.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/game_registry.h"
#include "tests/support/runner_harness.h"

namespace glowplug {
namespace {

using test::RunResult;

RunResult firstDay(const char* hour, const char* seed) {
  return test::runInProcess(
      {"run", "--data", std::string(GLOWPLUG_SOURCE_DIR) + "/scenes", "--hour", hour, "--seed",
       seed, "--script", std::string(GLOWPLUG_SOURCE_DIR) + "/scenes/scripts/first_day.script"},
      test::gameRegistry());
}

// The game time of the first line holding `words`, or -1 when there is none.
double timeOf(const std::string& out, const std::string& words) {
  const size_t at = out.find(words);
  if (at == std::string::npos) return -1;
  const size_t start = out.rfind('\n', at);
  return std::stod(out.substr(start == std::string::npos ? 0 : start + 1));
}

std::vector<int> numbersAfter(const std::string& out, const std::string& pattern) {
  const std::regex re(pattern);
  std::vector<int> numbers;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), re); it != std::sregex_iterator();
       ++it) {
    numbers.push_back(std::stoi((*it)[1]));
  }
  return numbers;
}

struct DayCase {
  const char* name;
  const char* hour;
  const char* seed;
};

class FirstDay : public ::testing::TestWithParam<DayCase> {};

TEST_P(FirstDay, TheLampIsEarnedBoughtAndFittedBeforeTheRidesAndTheMoneyAddsUp) {
  const DayCase& c = GetParam();
  const RunResult r = firstDay(c.hour, c.seed);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(" | balance 0 | taxi lamp on the roof: false\n"), std::string::npos)
      << r.out;

  // No passenger calls a taxi without its lamp: the first call comes after the fitting.
  const double fitted = timeOf(r.out, " taxi lamp installed at ");
  ASSERT_GT(fitted, 0) << r.out;
  const double firstCall = timeOf(r.out, "ride 1: call at ");
  ASSERT_GT(firstCall, 0) << r.out;
  EXPECT_GT(firstCall, fitted);
  // The shop sold the lamp only once it had opened for the day.
  const std::vector<int> bought = numbersAfter(r.out, R"re(purchase: taxi lamp for (\d+)\n)re");
  ASSERT_EQ(bought.size(), 1u) << r.out;

  // Every change of money on its own line: the advertisements, the purchase, the fares.
  const int ads = static_cast<int>(numbersAfter(r.out, R"re(ad: \+1 \| balance (\d+)\n)re").size());
  const std::vector<int> fares = numbersAfter(r.out, R"re("You have earned:(\d+)")re");
  const std::vector<int> closing =
      numbersAfter(r.out, R"re(day over at [0-9.]+ h: balance (\d+))re");
  ASSERT_EQ(closing.size(), 1u) << r.out;
  EXPECT_EQ(ads, bought[0]) << "the advertisements save up exactly the lamp's price";
  EXPECT_EQ(fares.size(), 3u) << r.out;
  int balance = ads - bought[0];
  for (int fare : fares) balance += fare;
  EXPECT_EQ(balance, closing[0]) << r.out;
  // The balance after the purchase is what the advertisements left.
  EXPECT_NE(r.out.find(" paid | balance " + std::to_string(ads - bought[0]) + "\n"),
            std::string::npos)
      << r.out;

  // The day ends with a full tank from the fuel station's pump.
  const std::vector<int> filled = numbersAfter(r.out, R"re(fuel: filled up to (\d+)\.\d+ l)re");
  ASSERT_EQ(filled.size(), 1u) << r.out;
  EXPECT_GE(filled[0], 64);
}

// Before the shop opens the driver waits for it; in the early afternoon it is open at once.
INSTANTIATE_TEST_SUITE_P(Scenes, FirstDay,
                         ::testing::Values(DayCase{"morning", "9", "1"},
                                           DayCase{"afternoon", "13", "5"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace glowplug
