// The scene loader against hostile data: pieces that multiply, nesting that would exhaust the
// stack, problems met once per instance, and values a scene must not slip through (keys written
// twice, names that break paths, bodies without mass, build lists that are no file of the
// folder). Each is refused with one message naming the place; none crashes or runs for ever.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "game/game_types.h"
#include "tests/support/runner_harness.h"

namespace glowplug {
namespace {
namespace fs = std::filesystem;

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

class SceneLoaderLimits : public ::testing::Test {
 protected:
  SceneLoaderLimits() {
    registerAllTypes(registry_);
    fs::create_directories(root() / "pieces");
  }

  const fs::path& root() const { return data_.path(); }
  void write(const std::string& name, const std::string& text) const { data_.write(name, text); }

  // The problems of loading `text` as a scene file of the data folder; none when it loads.
  std::vector<std::string> problemsOf(const std::string& text) {
    Engine engine(registry_, nullptr);
    try {
      loadSceneFromText(engine, text, "test.json", root());
    } catch (const LoadError& e) {
      return e.problems();
    }
    return {};
  }

  // Piece files p0 ... p<levels - 1>, each placing the next `times` over; the last is a leaf.
  void multiplyingPieces(int levels, int times) const {
    for (int level = 0; level < levels; ++level) {
      std::string children;
      for (int i = 0; i < times && level + 1 < levels; ++i) {
        children += std::string(i ? ", " : "") + "{\"piece\": \"pieces/p" +
                    std::to_string(level + 1) + ".json\"}";
      }
      write("pieces/p" + std::to_string(level) + ".json",
            "{\"object\": {\"name\": \"L" + std::to_string(level) + "\", \"children\": [" +
                children + "]}}");
    }
  }

  Registry registry_;
  test::TempDataDir data_{"glowplug_loader_limits"};
};

// Nine files each placing the next eight times stay within the piece depth, yet would make
// 8^8 objects: the loader stops at the documented limit with one message.
TEST_F(SceneLoaderLimits, PiecesThatMultiplyAreRefusedAtTheObjectLimit) {
  multiplyingPieces(9, 8);
  const auto problems = problemsOf(R"({"objects": [{"piece": "pieces/p0.json"}]})");
  ASSERT_EQ(problems.size(), 1u) << joined(problems);
  EXPECT_NE(problems[0].find("the scene expands to more than 100000 objects"), std::string::npos)
      << problems[0];

  // Far more than the town, well below the limit, loads.
  multiplyingPieces(5, 8);  // 1 + 8 + 64 + 512 + 4096 objects
  EXPECT_EQ(problemsOf(R"({"objects": [{"piece": "pieces/p0.json"}]})"),
            std::vector<std::string>{});
}

// Seventeen files each placing the next twice: the depth problem is met at 2^15 instances of
// each of two places of one file, and each place is reported once with its count.
TEST_F(SceneLoaderLimits, AProblemInAPieceIsReportedOnceWithTheCountOfItsPlaces) {
  multiplyingPieces(17, 2);
  const auto problems = problemsOf(R"({"objects": [{"piece": "pieces/p0.json"}]})");
  ASSERT_EQ(problems.size(), 2u) << problems.size() << " problems, the first " << problems[0];
  for (int i = 0; i < 2; ++i) {
    const std::string& p = problems[static_cast<size_t>(i)];
    EXPECT_NE(p.find("pieces/p15.json: /object/children/" + std::to_string(i) + " ("),
              std::string::npos)
        << p;
    EXPECT_TRUE(p.ends_with("): pieces nested more than 16 deep (the same at 32768 places)")) << p;
  }

  // A bad value in a piece placed three times is one problem too; one placed once has no count.
  write("pieces/bad.json",
        R"({"object": {"name": "Bad", "components": [{"type": "Rigidbody", "mass": "heavy"}]}})");
  const auto three = problemsOf(R"({"objects": [{"piece": "pieces/bad.json", "name": "A"},
      {"piece": "pieces/bad.json", "name": "B"}, {"piece": "pieces/bad.json", "name": "C"}]})");
  ASSERT_EQ(three.size(), 1u) << joined(three);
  EXPECT_NE(three[0].find("(object \"A\", Rigidbody; piece instance \"A\" placed at test.json "
                          "/objects/0): expected a number, got \"heavy\" (the same at 3 places)"),
            std::string::npos)
      << three[0];
  const auto once = problemsOf(R"({"objects": [{"piece": "pieces/bad.json"}]})");
  ASSERT_EQ(once.size(), 1u) << joined(once);
  EXPECT_EQ(once[0].find("places)"), std::string::npos) << once[0];
}

// Nesting far past every limit, in JSON and in objects, is refused before any recursive walk
// meets it, however deep.
TEST_F(SceneLoaderLimits, DeepNestingIsRefusedWithoutRecursion) {
  struct Case {
    std::string text;
    std::string message;
  };
  const int deep = 200000;
  std::string objects = R"({"objects": [)";
  for (int i = 0; i < 60; ++i) objects += R"({"name": "N", "children": [)";
  for (int i = 0; i < 60; ++i) objects += "]}";
  objects += "]}";
  const Case cases[] = {
      {std::string(deep, '[') + std::string(deep, ']'), "nested more than 128 levels deep"},
      {"{\"objects\": " + std::string(deep, '[') + std::string(deep, ']') + "}",
       "nested more than 128 levels deep"},
      {objects, "objects nested more than 48 levels deep"},
  };
  for (const Case& c : cases) {
    const auto problems = problemsOf(c.text);
    ASSERT_FALSE(problems.empty()) << c.message;
    EXPECT_NE(joined(problems).find(c.message), std::string::npos) << joined(problems);
  }
}

TEST_F(SceneLoaderLimits, DataThatWouldPassSilentlyIsRefusedWithItsPlace) {
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"a key written twice", R"({"objects": [{"name": "A", "tag": "x", "tag": "y"}]})",
       "test.json: /objects/0/tag: duplicate key \"tag\" (each key may appear once in an object)"},
      {"a key written twice in a list's object",
       R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Rigidbody",
           "mass": 2, "mass": 3}]}]})",
       "test.json: /objects/1/components/0/mass: duplicate key \"mass\""},
      {"an empty name", R"({"objects": [{"name": ""}]})",
       "test.json: /objects/0/name: an object name cannot be empty"},
      {"a name with a slash", R"({"objects": [{"name": "Car/Door"}]})",
       "test.json: /objects/0/name: an object name cannot hold '/', '#' or NUL (they break "
       "paths), got \"Car/Door\""},
      {"a name with a hash", R"({"objects": [{"name": "Car#Engine"}]})",
       "/objects/0/name: an object name cannot hold '/', '#' or NUL"},
      {"a name with a NUL", R"({"objects": [{"name": "Car\u0000"}]})",
       "/objects/0/name: an object name cannot hold '/', '#' or NUL (they break paths), got "
       "\"Car\\u0000\""},
      {"a piece instance's name", R"({"objects": [{"piece": "pieces/leaf.json", "name": "a/b"}]})",
       "test.json: /objects/0/name: an object name cannot hold '/'"},
      {"a mass of zero",
       R"({"objects": [{"name": "Box", "components": [{"type": "Rigidbody", "mass": 0}]}]})",
       "test.json: /objects/0/components/0/mass (object \"Box\", Rigidbody): a mass must be above "
       "0 kg, got 0.0"},
      {"a negative mass",
       R"({"objects": [{"name": "Box", "components": [{"type": "Rigidbody", "mass": -1}]}]})",
       "a mass must be above 0 kg, got -1.0"},
  };
  write("pieces/leaf.json", R"({"object": {"name": "Leaf"}})");
  for (const Case& c : cases) {
    const auto problems = problemsOf(c.text);
    EXPECT_NE(joined(problems).find(c.message), std::string::npos)
        << c.what << "\nexpected: " << c.message << "\ngot:\n"
        << joined(problems);
  }
  EXPECT_EQ(problemsOf(R"({"objects": [{"name": "Box", "components": [{"type": "Rigidbody",
      "mass": 0.001}]}]})"),
            std::vector<std::string>{});
}

// A build list that is a folder, a link out of the data folder or a link loop, and a data
// folder that is a file, each say what they are.
TEST_F(SceneLoaderLimits, ABuildListThatIsNoFileOfTheFolderSaysWhatItIs) {
  const test::TempDataDir outside{"glowplug_loader_outside"};
  outside.write("build.json", R"({"scenes": [{"name": "E", "file": "e.json"}]})");
  struct Case {
    const char* what;
    std::function<fs::path(const fs::path&)> make;  // builds the data folder under a root
    std::string message;
  };
  const Case cases[] = {
      {"a folder",
       [](const fs::path& dir) {
         fs::create_directories(dir / "build.json");
         return dir;
       },
       "build.json: the build list is a folder, not a file"},
      {"a link out of the folder",
       [&](const fs::path& dir) {
         fs::create_directories(dir);
         fs::create_symlink(outside.path() / "build.json", dir / "build.json");
         return dir;
       },
       "build.json: the build list lies outside the data folder (a symbolic link to"},
      {"a link loop",
       [](const fs::path& dir) {
         fs::create_directories(dir);
         fs::create_symlink("a", dir / "b");
         fs::create_symlink("b", dir / "a");
         fs::create_symlink("a", dir / "build.json");
         return dir;
       },
       "build.json: symbolic link loop: \"build.json\" leads round in a circle"},
      {"a data folder that is a file",
       [](const fs::path& dir) {
         fs::create_directories(dir);
         std::ofstream(dir / "file") << "{}";
         return dir / "file";
       },
       "file: not a data folder: it is a file, not a folder"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const fs::path dir = c.make(root() / ("case" + std::to_string(n++)));
    std::string problems;
    try {
      SceneLibrary library(dir);
    } catch (const LoadError& e) {
      problems = joined(e.problems());
    }
    EXPECT_NE(problems.find(c.message), std::string::npos)
        << c.what << "\nexpected: " << c.message << "\ngot:\n"
        << problems;
  }
}

// A piece or asset reached through a link loop is no file outside the folder: it says so.
TEST_F(SceneLoaderLimits, ALinkLoopIsNamedAsOne) {
  fs::create_symlink("loop_b.json", root() / "pieces/loop_a.json");
  fs::create_symlink("loop_a.json", root() / "pieces/loop_b.json");
  const auto problems = problemsOf(R"({"objects": [{"piece": "pieces/loop_a.json"}],
      "assets": {"clips": [{"name": "C", "length": 1, "file": "pieces/loop_b.json"}]}})");
  const std::string all = joined(problems);
  EXPECT_NE(all.find("/objects/0/piece: symbolic link loop: \"pieces/loop_a.json\" leads round"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("/assets/clips/0/file: symbolic link loop: \"pieces/loop_b.json\""),
            std::string::npos)
      << all;
  EXPECT_EQ(all.find("outside the data folder"), std::string::npos) << all;
}

// Files are named from the data folder as it was given, so the path in a message opens.
TEST_F(SceneLoaderLimits, FilesAreNamedFromTheFolderAsGiven) {
  write("build.json", R"({"scenes": [{"name": "Bad", "file": "bad.json"}]})");
  write("bad.json", R"({"objects": [{"piece": "pieces/bad.json"}]})");
  write("pieces/bad.json", R"({"object": {"name": ""}})");
  const fs::path given = root() / "." / "pieces" / "..";
  std::string problems;
  try {
    SceneLibrary library(given);
    Engine engine(registry_, library.loader());
    library.load(engine, "Bad");
  } catch (const LoadError& e) {
    problems = joined(e.problems());
  }
  EXPECT_NE(problems.find(root().string() + "/pieces/bad.json: /object/name"), std::string::npos)
      << problems;
}

}  // namespace
}  // namespace glowplug
