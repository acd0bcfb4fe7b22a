// The script language's parser: what each good line parses to (shown in canonical form, which
// must parse back to the same command) and the message each bad line gets.
#include <gtest/gtest.h>

#include "app/runner/script.h"
#include "engine/registry.h"
#include "game/game_types.h"
#include "tests/support/game_registry.h"

namespace glowplug::script {
namespace {

// Feeds script text to parseScript and checks the Script it returns, which holds the parsed
// commands next to a list of errors, each with a line number and a message. Good lines go through
// parseOne and formatCommand and then back through the parser; bad lines are set between good ones
// to show that one error does not stop the rest. Types, fields and operations are looked up in the
// registry passed in: mostly this shared one, but one test passes null and another fills its own.
// parseTarget is tested for a target standing alone.
const Registry& registry() {
  return test::gameRegistry();
}

// Takes a line that should give exactly one command. It uses EXPECT because GoogleTest's ASSERT
// macros return without a value and so cannot be used in a function that returns one.
Command parseOne(const std::string& line) {
  Script s = parseScript(line, &registry());
  EXPECT_TRUE(s.ok()) << line << ": " << (s.errors.empty() ? "" : s.errors[0].message);
  EXPECT_EQ(s.commands.size(), 1u) << line;
  // Gives a default Command when nothing was parsed, so the caller's comparison fails in the
  // normal way and does not index an empty list.
  return s.commands.empty() ? Command{} : s.commands[0];
}

TEST(ScriptParser, GoodLinesParseToTheirCanonicalForm) {
  struct Case {
    const char* line;
    const char* canonical;
  };
  // Most lines are already canonical. The others show what is normalised: spaces inside lists go,
  // a trailing comment goes while a # inside quotes stays, a key name of two words gains quotes,
  // 1e-3 becomes 0.001, and tabs and extra blanks shrink to single spaces.
  const Case cases[] = {
      {"at 1.5 call Menu/Play#Button Click", "at 1.5 call Menu/Play#Button Click"},
      {"at 0 set Menu/Volume#Slider.value 0.25", "at 0 set Menu/Volume#Slider.value 0.25"},
      {"at 2 set A#Button.rect [1, 2, 3,4]", "at 2 set A#Button.rect [1,2,3,4]"},
      {"at 2 set A#TextLabel.text \"a # b\"  # a comment", "at 2 set A#TextLabel.text \"a # b\""},
      {"at 1 print A#Slider.value", "at 1 print A#Slider.value"},
      {"at 1 print *#Slider.value", "at 1 print *#Slider.value"},
      {"at 1 print Car/Body.position", "at 1 print Car/Body.position"},
      {"at 1 print Lamp.001.active", "at 1 print Lamp.001.active"},
      {"at 1 print \"Main Camera#Camera.fieldOfView\"",
       "at 1 print \"Main Camera#Camera.fieldOfView\""},
      {"at 1 print scene", "at 1 print scene"},
      {"at 1 print render", "at 1 print render"},
      {"at 3 expect A#Slider.value >= 0.5", "at 3 expect A#Slider.value >= 0.5"},
      {"at 3 expect A.position ~= [1, 2, 3] 0.01", "at 3 expect A.position ~= [1,2,3] 0.01"},
      {"at 3 expect A#TextLabel.text == \"Hi\"", "at 3 expect A#TextLabel.text == \"Hi\""},
      {"at 3 expect scene != \"MainMenu1\"", "at 3 expect scene != \"MainMenu1\""},
      {"at 0.5 press Menu/Play", "at 0.5 press Menu/Play"},
      {"at 0.5 slider Pedals/Gas 0.8", "at 0.5 slider Pedals/Gas 0.8"},
      {"at 0.5 slider Pedals/Gas up", "at 0.5 slider Pedals/Gas up"},
      {"at 1 axis Horizontal -1", "at 1 axis Horizontal -1"},
      {"at 1 key left shift down", "at 1 key \"left shift\" down"},
      {"at 1 key \"left shift\" up", "at 1 key \"left shift\" up"},
      {"at 1 touch down 3 10 20.5", "at 1 touch down 3 10 20.5"},
      {"at 1 touch down -1 10 20 Menu/Play", "at 1 touch down -1 10 20 Menu/Play"},
      {"at 1 touch up 3 10 20", "at 1 touch up 3 10 20"},
      {"at 1 mouse 5 6", "at 1 mouse 5 6"},
      {"at 1 tilt 0 -1 0.5", "at 1 tilt 0 -1 0.5"},
      {"at 1 random 0.25 7 1e-3", "at 1 random 0.25 7 0.001"},
      {"at 1 ads failLoad true", "at 1 ads failLoad true"},
      {"at 1 ads result SKIPPED", "at 1 ads result SKIPPED"},
      {"at 1 ads loadDelay 2", "at 1 ads loadDelay 2"},
      {"at 1 load MainMenu1", "at 1 load MainMenu1"},
      {"at 9 quit", "at 9 quit"},
      {"at 2 screenshot town-noon_1", "at 2 screenshot town-noon_1"},
      {"at 2 print pixels[0,540,1920,540]", "at 2 print pixels[0,540,1920,540]"},
      {"at 2 print pixels[0.5,1,2.25,3].mean", "at 2 print pixels[0.5,1,2.25,3].mean"},
      {"at 2 expect pixels[0,0,10,10].luma < 0.25", "at 2 expect pixels[0,0,10,10].luma < 0.25"},
      {"every 1 print pixels[0,0,10,10].spread", "every 1 print pixels[0,0,10,10].spread"},
      {"every 0.5 print *#Slider.value", "every 0.5 print *#Slider.value"},
      {"  at\t1   quit  ", "at 1 quit"},
  };
  for (const Case& c : cases) {
    const Command parsed = parseOne(c.line);
    EXPECT_EQ(formatCommand(parsed), c.canonical) << c.line;
    // The round trip catches a formatter that loses something, such as the quotes round a name
    // with a space, even where the text looks right.
    EXPECT_EQ(parseOne(formatCommand(parsed)), parsed) << c.line;
  }
}

TEST(ScriptParser, CommandsKeepTheirLineAndTime) {
  Script s = parseScript("# a script\n\nat 0.25 press A\r\nevery 2 print time\n", &registry());
  ASSERT_TRUE(s.ok());
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[0].line, 3);
  EXPECT_EQ(s.commands[0].time, 0.25);
  // `at` runs once at its time; `every` sets repeats, with its number as the period.
  EXPECT_FALSE(s.commands[0].repeats);
  EXPECT_EQ(s.commands[0].action, Action(PressButton{"A"}));
  EXPECT_EQ(s.commands[1].line, 4);
  EXPECT_TRUE(s.commands[1].repeats);
  // A print only reads the scene, so it counts as an observer; a press changes it and does not.
  EXPECT_TRUE(isObserver(s.commands[1]));
  EXPECT_FALSE(isObserver(s.commands[0]));
}

TEST(ScriptParser, EveryBadLineIsReportedWithItsNumber) {
  struct Case {
    const char* line;
    // Only a part of the expected message: it is searched for, so the parser may add words before
    // or after it.
    const char* message;
  };
  // The cases run from the time, through targets and values, to the arguments of single commands.
  // Several sit just past a limit: a period of 0, a pixel area of width 0, a tolerance of -2. In
  // the last one the \xff byte can never occur in UTF-8; the # after it is no hex digit, so it
  // ends the escape.
  const Case cases[] = {
      {"jump A", "unknown command 'jump'"},
      {"at", "expected a time after 'at'"},
      {"at soon quit", "bad time 'soon'"},
      {"at -1 quit", "time out of range (0 to 1e6 s)"},
      {"every 0 print time", "period out of range (above 0, to 1e6 s)"},
      {"at 1", "expected a command after the time"},
      {"at 1 jump", "unknown command 'jump'"},
      {"at 1 quit now", "unexpected 'now' at the end"},
      {"at 1 screenshot", "screenshot needs a NAME for the picture"},
      {"at 1 screenshot ../up",
       "screenshot NAME takes 1 to 64 letters, digits, '-' or '_', not '../up'"},
      {"at 1 screenshot a/b",
       "screenshot NAME takes 1 to 64 letters, digits, '-' or '_', not 'a/b'"},
      {"at 1 screenshot \"\"",
       "screenshot NAME takes 1 to 64 letters, digits, '-' or '_', not '\"\"'"},
      {"at 1 print pixels[0,0,10", "pixels[x,y,w,h] needs its closing ']'"},
      {"at 1 print pixels[0,0,10]", "pixels[x,y,w,h] takes four numbers, not '0,0,10'"},
      {"at 1 print pixels[0,0,10,10,3]", "pixels[x,y,w,h] takes four numbers, not '0,0,10,10,3'"},
      {"at 1 print pixels[0,-1,10,10]",
       "pixels[x,y,w,h] takes canvas pixels from 0 to 1e5, not '0,-1,10,10'"},
      {"at 1 print pixels[0,0,nan,10]",
       "pixels[x,y,w,h] takes canvas pixels from 0 to 1e5, not '0,0,nan,10'"},
      {"at 1 print pixels[0,0,0,10]", "pixels[x,y,w,h] needs a width and a height above 0"},
      {"at 1 print pixels[0,0,1,1].colour",
       "after pixels[x,y,w,h] comes .mean, .spread or .luma, not '.colour'"},
      {"at 1 set pixels[0,0,1,1] 3", "set takes PATH#Type.field"},
      {"at 1 call A#Button", "call needs an operation"},
      {"at 1 call A Click", "call takes PATH#Type and an operation, not 'A'"},
      {"at 1 call A#Nope Click", "unknown component type 'Nope'"},
      {"at 1 call A#Button Explode", "Button has no operation 'Explode'"},
      {"at 1 print A#Button.nope", "Button has no field 'nope'"},
      {"at 1 print A#Button", "expected PATH#Type.field, got 'A#Button'"},
      {"at 1 print #Button.rect", "print needs a target"},  // '#' starting a word: a comment
      {"at 1 print A.colour", "unknown object property 'colour'"},
      {"at 1 print *.position", "'*' needs a component type: write *#Type.field"},
      {"at 1 print banana", "unknown target 'banana'"},
      {"at 1 set A.position [0, 0, 0]", "set takes PATH#Type.field or PATH.active"},
      {"at 1 set A.active 1", "set PATH.active takes true or false"},
      {"at 1 set A#Slider.value", "set needs a value"},
      {"at 1 set A#TextLabel.text hello",
       "'hello' is not a JSON value (strings go in double quotes)"},
      {"at 1 set A#Slider.value [1, 2", "unclosed '[' in a value"},
      {"at 1 set A#TextLabel.text \"abc", "unterminated string"},
      {"at 1 expect A#Slider.value =~ 1", "unknown comparison '=~' (== != < <= > >= ~=)"},
      {"at 1 expect A#Slider.value < \"x\"", "< compares numbers"},
      {"at 1 expect A#Slider.value ~= 1", "expect needs a tolerance after the value"},
      {"at 1 expect A#Slider.value ~= \"x\" 1", "~= compares numbers or lists of numbers"},
      {"at 1 expect A#Slider.value ~= 1 -2", "tolerance must not be negative"},
      {"at 1 press A#Button", "'A#Button' is not an object path: this command takes PATH alone"},
      {"at 1 slider A fast", "bad slider value 'fast'"},
      {"at 1 key space", "key needs a key name and down or up"},
      {"at 1 key space sideways", "key takes down or up, not 'sideways'"},
      {"at 1 touch tap 1 2 3", "touch takes down, move or up, not 'tap'"},
      {"at 1 touch down one 2 3",
       "bad pointer id 'one' (a whole number from 0 to 999; -1 is the mouse"},
      {"at 1 touch move 1 2 3 A", "only touch down takes an object PATH"},
      {"at 1 touch down 1 2", "touch needs X and Y"},
      {"at 1 tilt 0 1", "tilt needs X, Y and Z"},
      {"at 1 random", "random needs at least one value"},
      {"at 1 random 0.5 lots", "bad value 'lots'"},
      {"at 1 ads colour red", "unknown ads setting 'colour'"},
      {"at 1 ads failInit yes", "failInit takes true or false"},
      {"at 1 ads result WON", "result takes COMPLETED, SKIPPED or UNKNOWN"},
      {"at 1 ads showDuration -1", "showDuration must not be negative"},
      {"at 1 load \"\"", "empty scene name"},
      {"at 1 axis 0.5", "axis needs an axis name and a value"},
      {"at 1 mouse 1e99 0", "X out of range: 1e99"},
      {"at 1 print \"A\xff#B.c\"", "line is not valid UTF-8 text"},
  };
  for (const Case& c : cases) {
    // The bad line sits between two good ones, so its number is 2 and the others still parse.
    Script s = parseScript(std::string("at 0 quit\n") + c.line + "\nat 0 quit", &registry());
    // Exactly one error, so a bad line sets off no follow-up messages. ASSERT is needed because
    // errors[0] is read next.
    ASSERT_EQ(s.errors.size(), 1u) << c.line;
    EXPECT_EQ(s.errors[0].line, 2) << c.line;
    EXPECT_NE(s.errors[0].message.find(c.message), std::string::npos)
        << c.line << "\n  got: " << s.errors[0].message << "\n  want: " << c.message;
    // Both `quit` lines must survive: the parser goes on after an error and leaves the bad line
    // out of the commands.
    EXPECT_EQ(s.commands.size(), 2u) << c.line;
  }
}

TEST(ScriptParser, WithoutARegistryOnlyTheSyntaxIsChecked) {
  // With a null registry the made-up type, operation and field all pass, as there is nothing to
  // look them up in; only the shape PATH#Type is judged.
  Script s = parseScript("at 1 call A#Anything Whatever\nat 1 print B#Thing.field", nullptr);
  EXPECT_TRUE(s.ok());
  EXPECT_EQ(s.commands.size(), 2u);
}

TEST(ScriptParser, ScriptsMaySetPublicFieldsOnly) {
  // A registry of its own, filled by registerAllTypes, serves both for finding a private field and
  // for parsing.
  Registry reg;
  registerAllTypes(reg);
  // Find any registered private field, so the test follows the types as they grow.
  for (const auto& [name, type] : reg.types()) {
    for (const auto& f : type->fields) {
      if (f.isPublic) continue;
      const std::string target = "A#" + name + "." + f.name;
      Script s = parseScript("at 1 set " + target + " 1\nat 1 print " + target, &reg);
      ASSERT_EQ(s.errors.size(), 1u) << target;
      EXPECT_EQ(s.errors[0].line, 1);
      EXPECT_NE(s.errors[0].message.find("is private"), std::string::npos);
      // One private field is enough, so the test ends with the first it finds and reaches the skip
      // below only if there is none.
      return;
    }
  }
  GTEST_SKIP() << "no registered type has a private field yet";
}

TEST(ScriptParser, TargetsForWatchParseAlone) {
  std::string error;
  // The error comes back through the last argument and stays empty on success, so callers must
  // check it before using the target.
  Target t = parseTarget("*#Slider.value", &registry(), error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(t.kind, Target::Kind::Field);
  // The * is kept as the object's path, and targetText writes it back unchanged.
  EXPECT_EQ(t.object.path, "*");
  EXPECT_EQ(targetText(t), "*#Slider.value");
  // The returned target is ignored, as only the message matters here. It is compared whole, with
  // no line number in it, because a lone target has no script line.
  parseTarget("A#Slider.nope", &registry(), error);
  EXPECT_EQ(error, "Slider has no field 'nope'");
}

}  // namespace
}  // namespace glowplug::script
