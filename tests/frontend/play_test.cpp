// glowplug-play end to end, as separate processes: with a script it prints exactly what the
// headless runner prints, its screenshots are pictures of the game, and the pixels a script
// reads show what a player would notice.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/runner_harness.h"
#include "tests/support/shift_script.h"

namespace glowplug::test {
namespace {

// What one finished child process leaves behind. The code is -1 both when the pipe could not be
// opened and when the command did not exit normally, so a test that expects 0 fails in either case
// instead of reading a stale success.
struct Output {
  int code = -1;
  std::string out, err;
};

// Inside single quotes the shell takes every character as it is except the quote itself. A quote
// in the word therefore closes the quoting, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// popen hands back a single stream, so standard output comes through the pipe while standard error
// goes to a scratch file, which keeps the two apart for tests that compare the output exactly.
Output runProgram(const char* binary, const std::vector<std::string>& args) {
  const TempDataDir scratch("glowplug_play_err");
  const std::string errFile = (scratch.path() / "err").string();
  std::string command = binary;
  for (const auto& a : args) command += " " + quoted(a);
  command += " 2>" + quoted(errFile);
  Output o;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return o;
  char buf[4096];
  size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) o.out.append(buf, n);
  // pclose waits for the command to end, so the error file is complete when it is read below. It
  // returns a wait status, not the exit code, hence the macros.
  const int status = pclose(pipe);
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  std::stringstream err;
  err << in.rdbuf();
  o.err = err.str();
  return o;
}

std::string sourcePath(const std::string& relative) {
  return std::string(GLOWPLUG_SOURCE_DIR) + "/" + relative;
}

TEST(Play, WithAScriptItPrintsExactlyWhatTheHeadlessRunnerPrints) {
  const TempDataDir dir("glowplug_play_same");
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"tour with events",
       {"run", "--hour", "12", "--events", "--script", sourcePath("scenes/scripts/tour.script")}},
      {"one ride of the shift, watched",
       {"run", "--hour", "12", "--seed", "3", "--watch", "Taxi#MarcedesPowertrain.Gears",
        "--script", shiftWithRides(dir, 1)}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> playArgs = c.args;
    // The screenshot folder is the only difference between the two command lines, and it goes to
    // the windowed program alone. Both cases write into the same folder, which is checked after
    // the loop.
    playArgs.push_back("--screenshots");
    playArgs.push_back((dir.path() / "shots").string());
    const Output headless = runProgram(GLOWPLUG_BINARY, c.args);
    const Output play = runProgram(GLOWPLUG_PLAY_BINARY, playArgs);
    EXPECT_EQ(headless.code, 0) << c.name << "\n" << headless.err;
    EXPECT_EQ(play.code, 0) << c.name << "\n" << play.err;
    // Two empty outputs would be equal, so this keeps the comparison below from passing on
    // nothing.
    EXPECT_FALSE(play.out.empty()) << c.name;
    EXPECT_EQ(play.out, headless.out) << c.name;
  }
  // The shift's pictures were drawn where the window is, and only there.
  for (const char* name : {"1-menu", "2-town", "ride1-3-phone", "ride1-6-fare"}) {
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "shots" / (std::string(name) + ".png")))
        << name;
  }
}

// Width and height from a PNG file's header chunk.
std::pair<int, int> pngSize(const std::filesystem::path& file) {
  // A PNG starts with an eight-byte signature, then the header chunk's length and type, which puts
  // the width at byte 16 and the height at byte 20. A file that cannot be read leaves the zeros in
  // place and gives {0, 0}.
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  if (header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
  // PNG numbers are stored high byte first: a width of 960 is the bytes 0, 0, 3, 192, and 3 * 256
  // + 192 = 960.
  auto be32 = [&](int at) {
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  return {be32(16), be32(20)};
}

TEST(Play, ScreenshotsAreWindowSizedPictures) {
  const TempDataDir dir("glowplug_play_shots");
  // The word after `screenshot` becomes the file's name, so these two lines must produce
  // warning.png and menu.png.
  dir.write("shots.script", "at 0.2 screenshot warning\nat 1.2 screenshot menu\n");
  const Output o =
      runProgram(GLOWPLUG_PLAY_BINARY, {"run", "--hour", "12", "--width", "960", "--height", "540",
                                        "--script", (dir.path() / "shots.script").string(),
                                        "--screenshots", (dir.path() / "pictures").string()});
  ASSERT_EQ(o.code, 0) << o.err;
  for (const char* name : {"warning", "menu"}) {
    const auto [width, height] = pngSize(dir.path() / "pictures" / (std::string(name) + ".png"));
    EXPECT_EQ(width, 960) << name;
    EXPECT_EQ(height, 540) << name;
  }
}

// The value a script printed for `target` at the end of its run.
double printedNumber(const Output& o, const std::string& target) {
  // Brackets and dots have a meaning in a pattern, so they are escaped before the search: `].luma`
  // becomes `\]\.luma`. The first matching line supplies the number.
  const std::regex line(" " + std::regex_replace(target, std::regex(R"([\[\]\.])"), R"(\$&)") +
                        R"( = ([-0-9.e]+)\n)");
  std::smatch m;
  if (!std::regex_search(o.out, m, line)) {
    // The failure is recorded here because the 0 returned could otherwise pass unnoticed: a night
    // value of 0 satisfies a check for darkness.
    ADD_FAILURE() << target << " not printed:\n" << o.out << o.err;
    return 0;
  }
  return std::stod(m[1]);
}

// Each call overwrites the same script file, which works because runProgram returns only after the
// program has ended.
Output lookAtTown(const TempDataDir& dir, const char* hour, const std::string& script) {
  dir.write("look.script", script);
  return runProgram(GLOWPLUG_PLAY_BINARY, {"run", "Town", "--hour", hour, "--script",
                                           (dir.path() / "look.script").string()});
}

TEST(Play, TheSkyIsDarkerAtNightThanAtNoon) {
  const TempDataDir dir("glowplug_play_sky");
  const std::string sky = "pixels[0,860,1920,220].luma";
  const std::string script = "at 1 print " + sky + "\n";
  const double noon = printedNumber(lookAtTown(dir, "12", script), sky);
  const double night = printedNumber(lookAtTown(dir, "0", script), sky);
  EXPECT_GT(noon, 0.3);
  // The limit follows the noon value: with noon at 0.6, night has to stay below 0.3.
  EXPECT_LT(night, noon * 0.5);
}

}  // namespace
}  // namespace glowplug::test
