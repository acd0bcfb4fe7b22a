// The runner against hostile input: arguments, script files and script values that once
// crashed it, hung it or made it lie. Each is refused with exit code 2 and one plain line, or
// taken within bounds (axes, pointers), and nothing that is not a number reaches the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/runner.h"
#include "economy/money.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/registry.h"
#include "game/game_types.h"
#include "tests/support/runner_harness.h"

namespace glowplug {
namespace {

namespace fs = std::filesystem;
using Result = test::RunResult;

// Draws once when it starts, so a run shows which seed it had; and holds numbers JSON cannot,
// as a broken formula would leave them.
class Dice : public Component {
  GLOWPLUG_COMPONENT(Dice)

 public:
  float drawn = -1;
  float broken = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> ends = {-std::numeric_limits<float>::infinity(), 1,
                             std::numeric_limits<float>::infinity()};
  void onStart() override { drawn = engine().random().value(); }
  static void reflect(Reflector<Dice>& r) {
    r.hidden("drawn", &Dice::drawn).hidden("broken", &Dice::broken).hidden("ends", &Dice::ends);
  }
};

class HostileInput : public ::testing::Test {
 protected:
  void SetUp() override {
    registerAllTypes(registry_);
    registry_.add<Dice>();
    fs::create_directory(dir_ / "pieces");
    fs::copy_file(fs::path(GLOWPLUG_SOURCE_DIR) / "scenes/pieces/player.json",
                  dir_ / "pieces/player.json");
    write("build.json", R"({"scenes": [{"name": "Yard", "file": "yard.json"},
                                       {"name": "Broken", "file": "broken.json"}]})");
    // Flat ground, a wall 3 m ahead of the game's player, a slider and a balance.
    write("yard.json", R"({
      "layers": {"Default": 0, "WalkingPlayer": 3, "Interactable": 6, "Ground": 7},
      "objects": [
        {"name": "Ground", "layer": "Ground", "components": [{"type": "PlaneCollider"}]},
        {"name": "Wall", "position": [0, 1, 3],
         "components": [{"type": "BoxCollider", "size": [20, 4, 0.4]}]},
        {"name": "Volume", "components": [{"type": "Slider", "rect": [200, 0, 100, 20]}]},
        {"name": "Economy", "components": [{"type": "RewardedAds"}]},
        {"name": "Dice", "components": [{"type": "Dice"}]},
        {"name": "Crate", "position": [5, 0.5, 0],
         "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]},
        {"piece": "pieces/player.json", "name": "Player", "position": [0, 1.0, 0]}
      ]})");
    write("broken.json", R"({"objects": [{"name": "X", "components": [{"type": "Gizmo"}]}]})");
  }
  void write(const std::string& name, const std::string& text) const { data_.write(name, text); }

  Result run(std::vector<std::string> args) const {
    args.insert(args.end(), {"--data", dir_.string()});
    return test::runInProcess(args, registry_);
  }
  Result runScript(const std::string& script, std::vector<std::string> extra = {}) const {
    write("test.script", script);
    std::vector<std::string> args = {"run", "--script", scriptPath(), "--hour", "12"};
    args.insert(args.end(), extra.begin(), extra.end());
    return run(args);
  }
  std::string scriptPath() const { return (dir_ / "test.script").string(); }

  Registry registry_;
  test::TempDataDir data_{"glowplug_hostile"};
  const fs::path& dir_ = data_.path();
};

size_t lineCount(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Every number on the command line is read whole, in its documented range, or refused in one
// line that says what was expected.
TEST_F(HostileInput, NumericArgumentsAreReadStrictly) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::string seconds = "--seconds: expected a number of game seconds from 0 to 1000000, got";
  const Case cases[] = {
      {{"--seconds", "nan"}, seconds + " 'nan'"},
      {{"--seconds", "inf"}, seconds + " 'inf'"},
      {{"--seconds", "-1"}, seconds + " '-1'"},
      {{"--seconds", "2e6"}, seconds + " '2e6'"},
      {{"--seconds", "0x10"}, seconds + " '0x10'"},
      {{"--seconds", "1s"}, seconds + " '1s'"},
      {{"--frames", "99999999999999999999"},
       "--frames: expected a whole number from 0 to 100000000, got '99999999999999999999'"},
      {{"--frames", "0x10"}, "--frames: expected a whole number from 0 to 100000000, got '0x10'"},
      {{"--frames", "1.5"}, "--frames: expected a whole number from 0 to 100000000, got '1.5'"},
      {{"--hour", "0x10"}, "--hour: expected a whole number from 0 to 23, got '0x10'"},
      {{"--hour", "24"}, "--hour: expected a whole number from 0 to 23, got '24'"},
      {{"--hour", " 5"}, "--hour: expected a whole number from 0 to 23, got ' 5'"},
      {{"--seed", "-1"},
       "--seed: expected a whole number from 0 to 18446744073709551615, got '-1'"},
      {{"--seed", "18446744073709551616"},
       "--seed: expected a whole number from 0 to 18446744073709551615, got "
       "'18446744073709551616'"},
      {{"--script", ""}, "--script: expected a file name"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"run"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = run(args);
    EXPECT_EQ(r.code, 2) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(r.err, c.message + "\n") << c.args[0] << " " << c.args[1];
  }
}

// The seeds at the top of the range are seeds like any other: each gives its own run.
TEST_F(HostileInput, EverySeedOfTheRangeIsItsOwn) {
  write("draws.script", "at 0 print Dice#Dice.drawn\n");
  auto drawn = [&](const std::string& seed) {
    const Result r =
        run({"run", "--script", (dir_ / "draws.script").string(), "--hour", "12", "--seed", seed});
    EXPECT_EQ(r.code, 0) << seed << ": " << r.err;
    return r.out;
  };
  const std::string top = drawn("18446744073709551615");
  EXPECT_NE(top.find("Dice#Dice.drawn = "), std::string::npos) << top;
  EXPECT_NE(top, drawn("18446744073709551614"));
  EXPECT_NE(top, drawn("0"));
}

// A script that cannot be read as a file is refused before the run, and so is one past the
// size limit.
TEST_F(HostileInput, AScriptThatIsNoFileIsRefused) {
  const std::string big = (dir_ / "big.script").string();
  {
    std::ofstream out(big);
    const std::string line(1023, '#');
    for (int i = 0; i < 4097; ++i) out << line << '\n';
  }
  struct Case {
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {dir_.string(), dir_.string() + ": cannot read the script: it is a folder, not a file"},
      {"/dev/zero", "/dev/zero: cannot read the script: it is not a regular file"},
      {(dir_ / "none.script").string(),
       (dir_ / "none.script").string() + ": cannot read the script: no such file"},
      {big, big + ": cannot read the script: it is larger than 4194304 bytes"},
  };
  for (const Case& c : cases) {
    const Result r = run({"run", "--script", c.file, "--frames", "1"});
    EXPECT_EQ(r.code, 2) << c.file;
    EXPECT_EQ(r.err, c.message + "\n");
    EXPECT_EQ(r.out, "");
  }
}

// Blocks nested thousands deep are refused at the first line past the limit, without unrolling
// (which recursed once a level); the script's length counts its own lines as well as unrolled
// ones.
TEST_F(HostileInput, ScriptsPastTheNestingAndLengthLimitsAreRefusedNamingTheLine) {
  std::string deep;
  for (int i = 0; i < 12000; ++i) deep += "repeat 1\n";
  deep += "note x\n";
  for (int i = 0; i < 12000; ++i) deep += "end\n";
  std::string sixteen;
  for (int i = 0; i < 16; ++i) sixteen += "repeat 1\n";
  sixteen += "at 0 note x\n";  // a timed line inside: the blocks were unrolled
  for (int i = 0; i < 16; ++i) sixteen += "end\n";
  std::string plain;
  for (int i = 0; i < 100001; ++i) plain += "note x\n";
  // Two blocks of 60000 lines each: each within the limit, the script past it.
  const std::string half = "repeat 10000\nnote a\nnote b\nnote c\nnote d\nnote e\nnote f\nend\n";
  const std::string halves = half + half;
  struct Case {
    std::string script;
    std::string message;
  };
  const Case cases[] = {
      {deep, ":17: repeat blocks nested more than 16 deep\n"},
      {sixteen, ":17: a repeated line runs in sequence: no 'at' or 'every' inside repeat\n"},
      {plain, ":100001: the script has more than 100000 lines\n"},
      {halves, ":9: the script unrolls to more than 100000 lines or 33554432 bytes\n"},
      {"note a\nrepeat 10000\nnote " + std::string(4000, 'x') + "\nend\n",
       ":2: the script unrolls to more than 100000 lines or 33554432 bytes\n"},
  };
  for (const Case& c : cases) {
    const Result r = runScript(c.script);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, scriptPath() + c.message);
  }
  plain.resize(plain.size() - 7);  // 100000 lines are within the limit
  EXPECT_EQ(runScript(plain, {"--frames", "1"}).code, 0);
}

// A script file may start with a byte-order mark, as scene files may.
TEST_F(HostileInput, AByteOrderMarkStartsNoCommand) {
  const Result r = runScript(
      "\xEF\xBB\xBF"
      "at 0 print scene\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "0.017 scene = \"Yard\"\n");
}

// `set` takes what scene data takes: a number beyond the float range is refused, not stored
// as infinity.
TEST_F(HostileInput, SetRefusesNumbersSceneDataRefuses) {
  for (const std::string value : {"1e39", "-3.5e38", "[0, 1e300, 0]"}) {
    const Result r = runScript("at 0 set Player/Camera#Camera.fieldOfView " + value + "\n");
    EXPECT_EQ(r.code, 2) << value;
    EXPECT_NE(r.err.find(":1: number out of range: "), std::string::npos) << r.err;
  }
  const Result zero = runScript("at 0 set Crate#Rigidbody.mass 0\n");
  EXPECT_EQ(zero.code, 2);
  EXPECT_EQ(zero.err,
            scriptPath() +
                ":1: at 0 set Crate#Rigidbody.mass 0: Rigidbody.mass: a mass must be above 0 "
                "kg, got 0.0\n");
}

// Axes read -1 to 1 as a stick does, and pointers stay on the screen: a runaway value neither
// walks the player through the wall nor turns the view to NaN.
TEST_F(HostileInput, RunawayInputsStayWithinAControllersRange) {
  struct Case {
    std::string script;
  };
  const Case cases[] = {
      {"at 0 axis Vertical 3e38\n"},
      {"at 0 axis Vertical 1e10\n"},
      {"at 0 axis Vertical -3e38\nat 0 axis Horizontal 3e38\n"},
      {"at 0 touch down 5 1400 500\nat 0.1 touch move 5 3e38 500\nat 0.2 touch move 5 -3e38 "
       "3e38\nat 0.2 axis Vertical 1\n"},
  };
  for (const Case& c : cases) {
    const Result r = runScript(
        c.script + "every 0.5 print Player.position\nat 3 print Player/Camera.rotation\n");
    EXPECT_EQ(r.code, 0) << c.script << r.err;
    EXPECT_EQ(r.out.find("NaN"), std::string::npos) << c.script << r.out;
    EXPECT_EQ(r.out.find("null"), std::string::npos) << c.script << r.out;
    // The wall stands 3 m ahead, 0.2 m thick: the player, 0.5 m wide, stays in front of it.
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      const size_t open = line.find("Player.position = [");
      if (open == std::string::npos) continue;
      std::istringstream xyz(line.substr(open + 19));
      float x = 0, y = 0, z = 0;
      char comma = 0;
      xyz >> x >> comma >> y >> comma >> z;
      EXPECT_LT(z, 2.9f) << c.script << line;
      EXPECT_LT(std::abs(x), 30.0f) << c.script << line;
    }
  }
}

// A number that is not finite prints as what it is, never as null (an empty reference).
TEST_F(HostileInput, NaNAndInfinityPrintAsSuch) {
  const Result r = runScript("at 0 print Dice#Dice.broken\nat 0 print Dice#Dice.ends\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "0.017 Dice#Dice.broken = NaN\n0.017 Dice#Dice.ends = [-Infinity,1.0,Infinity]\n");
  const Result described = test::runInProcess({"describe", "Dice"}, registry_);
  EXPECT_NE(described.out.find("    broken: float = NaN (private)\n"), std::string::npos)
      << described.out;
}

// The runner's fingers are the runner's: a script's touch ids stop below them, so `touch up
// 1000` can no longer end a slider drag.
TEST_F(HostileInput, AScriptsTouchesCannotUseTheRunnersFingers) {
  for (const std::string id : {"1000", "1002", "2000", "-2", "99999999999"}) {
    const Result r = runScript("at 0 slider Volume 0.5\nat 0.1 touch up " + id + " 0 0\n");
    EXPECT_EQ(r.code, 2) << id;
    EXPECT_EQ(r.err, scriptPath() + ":2: bad pointer id '" + id +
                         "' (a whole number from 0 to 999; -1 is the mouse, and the runner's own "
                         "fingers use the ids above)\n");
  }
  const Result ok = runScript(
      "at 0 slider Volume 0.5\nat 0.1 touch down 999 50 500\nat 0.1 touch up 999 50 500\n"
      "at 0.2 slider Volume 0.75\nat 0.3 print Volume#Slider.value\n");
  EXPECT_EQ(ok.code, 0) << ok.err;
  EXPECT_EQ(ok.out, "0.300 Volume#Slider.value = 0.75\n");
}

// A failed scene load that the script asked for names the line that asked.
TEST_F(HostileInput, AFailedLoadNamesTheScriptLine) {
  const Result r = runScript("at 0.1 load Broken\n");
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err.rfind(scriptPath() + ":1: at 0.1 load Broken: " + dir_.string() +
                            "/broken.json: /objects/0/components/0/type",
                        0),
            0u)
      << r.err;
  const Result missing = runScript("at 0.1 load Nowhere\n");
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(
      missing.err.rfind(scriptPath() + ":1: at 0.1 load Nowhere: no scene named \"Nowhere\"", 0),
      0u)
      << missing.err;
  EXPECT_EQ(lineCount(missing.err), 1u) << missing.err;
}

// The messages about the data folder say what the folder or the file is.
TEST_F(HostileInput, ADataFolderThatIsAFileSaysSo) {
  const std::string file = (dir_ / "yard.json").string();
  const Result r = test::runInProcess({"run", "--data", file}, registry_);
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, file + ": not a data folder: it is a file, not a folder\n");
}

// The balance holds at the top of the int rather than wrapping round into a debt.
TEST(Balance, PaymentsIntoTheBalanceHoldAtTheEndsOfTheRange) {
  struct Case {
    int balance, payment, after;
  };
  const Case cases[] = {
      {0, 1, 1},
      {5, 7, 12},
      {-3, 1, -2},
      {INT_MAX - 1, 1, INT_MAX},
      {INT_MAX, 1, INT_MAX},
      {INT_MAX - 10, 40, INT_MAX},
      {INT_MIN, -1, INT_MIN},
      {INT_MAX, INT_MIN, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(addMoney(c.balance, c.payment), c.after) << c.balance << " + " << c.payment;
  }
}

}  // namespace
}  // namespace glowplug
