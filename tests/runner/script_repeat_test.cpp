// Repeated blocks in scripts: what a block unrolls to (each line keeps the number of the script
// line it came from, $NAME becomes the round), blocks inside blocks, and the message each bad
// block gets.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/runner/script.h"
#include "engine/registry.h"
#include "game/game_types.h"
#include "tests/support/game_registry.h"

namespace glowplug::script {
namespace {

const Registry& registry() {
  return test::gameRegistry();
}

// Each command as "LINE: canonical form".
std::vector<std::string> unrolled(const std::string& text) {
  const Script s = parseScript(text, &registry());
  EXPECT_TRUE(s.ok()) << text << "\n" << (s.errors.empty() ? "" : s.errors[0].message);
  std::vector<std::string> lines;
  for (const Command& c : s.commands) {
    lines.push_back(std::to_string(c.line) + ": " + formatCommand(c));
  }
  return lines;
}

TEST(ScriptRepeat, ABlockRunsItsLinesEachRoundWithTheRoundsNumber) {
  EXPECT_EQ(unrolled("note before\n"
                     "repeat 2 as N\n"
                     "  note round $N of 2, not $NX\n"
                     "  print Passengers/P$N/Pickup.active\n"
                     "end\n"
                     "note after\n"),
            (std::vector<std::string>{"1: note before", "3: note round 1 of 2, not $NX",
                                      "4: print Passengers/P1/Pickup.active",
                                      "3: note round 2 of 2, not $NX",
                                      "4: print Passengers/P2/Pickup.active", "6: note after"}));
}

TEST(ScriptRepeat, BlocksNestAndAnUnnamedBlockJustRepeats) {
  EXPECT_EQ(unrolled("repeat 2 as A\n"
                     "repeat 2 as B\n"
                     "note $A.$B\n"
                     "end  # inner\n"
                     "end\n"
                     "repeat 2\n"
                     "wait 1\n"
                     "end\n"),
            (std::vector<std::string>{"3: note 1.1", "3: note 1.2", "3: note 2.1", "3: note 2.2",
                                      "7: wait 1", "7: wait 1"}));
}

// The lines of a block follow each other, and a name bound in one round is bound anew in the
// next: the shift's rides each wait for their own passenger.
TEST(ScriptRepeat, RepeatedLinesAreSequencedAndMayBindNames) {
  const Script s = parseScript(
      "repeat 2\n"
      "wait-any-active A B as P\n"
      "wait-until $P.active == false\n"
      "end\n",
      &registry());
  ASSERT_TRUE(s.ok()) << s.errors[0].message;
  ASSERT_EQ(s.commands.size(), 4u);
  for (const Command& c : s.commands) EXPECT_TRUE(c.sequenced);
}

TEST(ScriptRepeat, BadBlocksSayWhatIsWrongWhere) {
  struct Case {
    const char* text;
    std::vector<ParseError> errors;
  };
  const std::string tooMany = "the script unrolls to more than 100000 lines or 33554432 bytes";
  const Case cases[] = {
      {"note a\nrepeat 3\nnote b\n", {{2, "repeat needs an 'end' line after its lines"}}},
      {"note a\nend\n", {{2, "'end' without a 'repeat' before it"}}},
      {"repeat 2\nnote a\nend now\n", {{3, "'end' takes nothing after it"}}},
      {"repeat 0\nnote a\nend\n",
       {{1, "repeat needs a count, a whole number from 1 to 10000: repeat N [as NAME]"}}},
      {"repeat 2.5\nnote a\nend\n",
       {{1, "repeat needs a count, a whole number from 1 to 10000: repeat N [as NAME]"}}},
      {"repeat\nend\n",
       {{1, "repeat needs a count, a whole number from 1 to 10000: repeat N [as NAME]"}}},
      {"repeat 2 as a/b\nnote a\nend\n",
       {{1, "repeat N [as NAME]: a NAME is letters, digits and _"}}},
      {"repeat 2 with N\nnote a\nend\n",
       {{1, "repeat N [as NAME]: a NAME is letters, digits and _"}}},
      {"repeat 2\nnote a\nat 1 note b\nend\n",
       {{3, "a repeated line runs in sequence: no 'at' or 'every' inside repeat"}}},
      {"repeat 10000\nrepeat 10000\nnote a\nend\nend\n", {{1, tooMany}}},
      // A bad line inside a block is reported once, not once a round.
      {"repeat 3\nfly away\nend\n", {{2, "unknown command 'fly'"}}},
  };
  for (const Case& c : cases) {
    const Script s = parseScript(c.text, &registry());
    EXPECT_EQ(s.errors, c.errors) << c.text << "\n"
                                  << (s.errors.empty() ? "" : s.errors[0].message);
  }
}

}  // namespace
}  // namespace glowplug::script
