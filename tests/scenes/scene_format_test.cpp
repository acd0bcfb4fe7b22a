// scripts/format_scenes lays scene files out for editing by hand and changes nothing else: the
// comments stay, keys keep their order, numbers keep their digits, and every shipped scene loads
// from a formatted copy of scenes/ to exactly the scene it was before.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/runner_harness.h"
#include "tests/support/scene_dump.h"

namespace glowplug {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = GLOWPLUG_SOURCE_DIR;

// `code` keeps -1 when the pipe can't be opened or the script doesn't exit normally. The tests
// expect 0, 1 or 2, so neither failure can pass for a real result.
struct Output {
  int code = -1;
  std::string text;  // stdout and stderr
};

Output formatScenes(const std::string& arguments) {
  // The shell splits `arguments` at spaces, which is how one call takes several files. Each path
  // must therefore be free of spaces and shell characters. `2>&1` puts error messages into the
  // same pipe, where the tests look for them.
  const std::string command =
      "python3 " + (kRoot / "scripts/format_scenes").string() + " " + arguments + " 2>&1";
  Output out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  // Reads until `fread` gives 0, so the script can write more than one buffer and is never left
  // waiting on a full pipe when `pclose` waits for it.
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.text.append(buf, n);
  const int status = pclose(pipe);
  // `pclose` returns a wait status, not the exit code, so it has to be unpacked before it can be
  // compared with 0, 1 or 2. A script ended by a signal has no exit code and counts as -1.
  out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// A file that can't be opened reads as an empty string and raises no error here; the comparison or
// the JSON parser that gets the text then fails.
std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes `text` to `name` in the scratch folder and gives its path.
fs::path write(const test::TempDataDir& scratch, const std::string& name, const std::string& text) {
  scratch.write(name, text);
  return scratch.path() / name;
}

// `name` becomes the last part of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores. `input` must be well formed, since the test demands exit code 0.
struct Case {
  const char* name;
  const char* input;
  const char* expected;
};

// The expected texts pin the layout rules. Eight ten-digit numbers fill a line of 99 characters: 4
// of indent, 80 digits, 7 separators of two and a last comma. A ninth would make it 111, so it
// moves down. Two objects in a list are split even though they would fit on one line, while a list
// with a single object may stay on one. Two blank lines in a row shrink to one. Each result ends
// with a newline, whether the input had one or not.
const Case kCases[] = {
    {"HeaderAndBodyCommentsStayWhereTheyAre",
     "// The header.\n// Second line.\n{ /* opening */ \"a\": 1, // after a\n"
     "  // before b\n  \"b\": [1,\n 2] /* after b */\n  // before the close\n}\n// The end.\n",
     "// The header.\n// Second line.\n{\n  /* opening */\n  \"a\": 1, // after a\n"
     "  // before b\n  \"b\": [1, 2] /* after b */\n  // before the close\n}\n// The end.\n"},
    {"AVectorAndASmallObjectGoOnOneLine",
     "{\"objects\": [{\"name\": \"A\",\n \"position\": [\n0,\n1.5,\n-2\n]}]}",
     "{\"objects\": [{\"name\": \"A\", \"position\": [0, 1.5, -2]}]}\n"},
    {"ALongListOfNumbersIsBrokenAndFilled",
     "{\"v\": [1111111111, 2222222222, 3333333333, 4444444444, 5555555555, 6666666666, "
     "7777777777, 8888888888, 9999999999, 1010101010]}",
     "{\n  \"v\": [\n    1111111111, 2222222222, 3333333333, 4444444444, 5555555555, "
     "6666666666, 7777777777, 8888888888,\n    9999999999, 1010101010\n  ]\n}\n"},
    {"SeveralObjectsOfAListTakeALineEach", "{\"children\": [{\"name\": \"A\"}, {\"name\": \"B\"}]}",
     "{\n  \"children\": [\n    {\"name\": \"A\"},\n    {\"name\": \"B\"}\n  ]\n}\n"},
    {"ALongObjectPacksItsPlainMembersAndIndentsItsNestedOnes",
     "{\"name\": \"Lantern\", \"position\": [1, 2, 3], \"tag\": \"Street\", \"layer\": "
     "\"Default\", \"active\": true, \"components\": [{\"type\": \"Light\"}, {\"type\": "
     "\"ActiveSwitch\"}], \"scale\": [2, 2, 2]}",
     "{\n  \"name\": \"Lantern\", \"position\": [1, 2, 3], \"tag\": \"Street\", \"layer\": "
     "\"Default\", \"active\": true,\n  \"components\": [\n    {\"type\": \"Light\"},\n"
     "    {\"type\": \"ActiveSwitch\"}\n  ],\n  \"scale\": [2, 2, 2]\n}\n"},
    {"AStringWithCommentMarksInsideIsKept", "{\"text\": \"a // b /* c */\", \"url\": \"x\\\"//y\"}",
     "{\"text\": \"a // b /* c */\", \"url\": \"x\\\"//y\"}\n"},
    {"NumbersAndKeyOrderStayAsWritten",
     "{\"z\": 0.1, \"a\": 1.0, \"m\": 1e-3, \"b\": -0.000, \"c\": 12345678901234567890}",
     "{\"z\": 0.1, \"a\": 1.0, \"m\": 1e-3, \"b\": -0.000, \"c\": 12345678901234567890}\n"},
    {"ABlankLineBetweenEntriesIsKept",
     "{\"objects\": [\n{\"name\": \"A\"},\n\n\n// B\n{\"name\": \"B\"}]}",
     "{\n  \"objects\": [\n    {\"name\": \"A\"},\n\n    // B\n    {\"name\": \"B\"}\n  ]\n}\n"},
    {"AByteOrderMarkStays", "\xEF\xBB\xBF{\"a\" : [ ]}", "\xEF\xBB\xBF{\"a\": []}\n"},
};

class FormatCase : public ::testing::TestWithParam<Case> {};

TEST_P(FormatCase, LaysOutAsExpectedAndIsIdempotent) {
  const Case& c = GetParam();
  test::TempDataDir scratch("glowplug_format");
  const fs::path file = write(scratch, "scene.json", c.input);
  const Output first = formatScenes(file.string());
  ASSERT_EQ(first.code, 0) << first.text;
  EXPECT_EQ(readFile(file), c.expected);
  // Laid out already: --check passes and another run changes nothing.
  const Output check = formatScenes("--check " + file.string());
  EXPECT_EQ(check.code, 0) << check.text;
  // This run takes the first run's output as its input, so a layout that shifts a little each time
  // shows up in the last comparison.
  EXPECT_EQ(formatScenes(file.string()).code, 0);
  EXPECT_EQ(readFile(file), c.expected);
}

INSTANTIATE_TEST_SUITE_P(SceneFormat, FormatCase, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(SceneFormat, CheckListsTheFilesNotLaidOutAndLeavesThemAlone) {
  test::TempDataDir scratch("glowplug_format");
  // `good.json` already has the exact one-line layout, final newline included. `bad.json` differs
  // only in spacing and the missing newline, so just one of the two may be listed.
  const fs::path good = write(scratch, "good.json", "{\"a\": 1}\n");
  const fs::path bad = write(scratch, "bad.json", "{ \"a\":1 }");
  const Output out = formatScenes("--check " + good.string() + " " + bad.string());
  // Under `--check`, 1 means that some file isn't laid out; malformed input gives 2, as the next
  // test shows.
  EXPECT_EQ(out.code, 1);
  EXPECT_NE(out.text.find(bad.string()), std::string::npos) << out.text;
  EXPECT_EQ(out.text.find(good.string()), std::string::npos) << out.text;
  EXPECT_EQ(readFile(bad), "{ \"a\":1 }");
}

TEST(SceneFormat, MalformedJsonIsNamedAndLeftAlone) {
  test::TempDataDir scratch("glowplug_format");
  const fs::path bad = write(scratch, "bad.json", "{\"a\": 1,\n \"b\" 2}");
  const Output out = formatScenes(bad.string());
  EXPECT_EQ(out.code, 2);
  EXPECT_NE(out.text.find(bad.string() + ": 2: expected ':'"), std::string::npos) << out.text;
  EXPECT_EQ(readFile(bad), "{\"a\": 1,\n \"b\" 2}");
}

std::vector<fs::path> jsonFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (e.is_regular_file() && e.path().extension() == ".json") {
      // Paths are kept relative to `folder` so that one list can be joined to both the original
      // and the copied tree.
      files.push_back(fs::relative(e.path(), folder));
    }
  }
  return files;
}

// The `nullptr` means no parser callback and `true` lets a malformed file throw, which fails the
// test. Objects compare equal whatever the order of their keys, so this check can't notice
// reordering; the text comparisons of `kCases` do.
nlohmann::json parseWithComments(const fs::path& path) {
  return nlohmann::json::parse(readFile(path), nullptr, true, /*ignore_comments=*/true);
}

// The one that matters: formatting every shipped file changes no scene. Each file reads to the
// same JSON, and each scene (the build list's and the others at the top of scenes/) loads to the
// same objects, components, field values and assets.
TEST(SceneFormat, EveryFormattedShippedSceneLoadsToTheSameScene) {
  test::TempDataDir scratch("glowplug_format");
  const fs::path original = kRoot / "scenes";
  const fs::path copy = scratch.path() / "scenes";
  // The formatter rewrites files in place, so it is only ever given the copy and the source tree
  // stays as it was.
  fs::copy(original, copy, fs::copy_options::recursive);
  std::string arguments;
  // Each path is added with a space before it, which is why `"--check" + arguments` below needs
  // none of its own.
  for (const fs::path& file : jsonFiles(copy)) arguments += " " + (copy / file).string();
  const Output out = formatScenes(arguments);
  ASSERT_EQ(out.code, 0) << out.text;
  EXPECT_EQ(formatScenes("--check" + arguments).code, 0);

  // The list comes from the original tree, so a file lost from the copy is still looked for, reads
  // as empty and fails to parse.
  for (const fs::path& file : jsonFiles(original)) {
    EXPECT_EQ(parseWithComments(original / file), parseWithComments(copy / file)) << file;
  }
  for (const auto& e : fs::directory_iterator(original)) {
    const std::string name = e.path().filename().string();
    // Only the top folder is walked here, and `build.json` is passed over because it lists scenes
    // and can't be loaded as one.
    if (e.path().extension() != ".json" || name == "build.json") continue;
    test::expectSameDump(test::loadAndDump(original, name), test::loadAndDump(copy, name), name);
  }
}

}  // namespace
}  // namespace glowplug
