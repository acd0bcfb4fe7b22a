// What a scene author works from and runs into: `describe` gives each field its meaning, unit
// and allowed values (taken from the headers' comments) and generates docs/components.md;
// `validate` reports what would load but silently do nothing; the loader's messages name the
// nearest names for a misspelling; and the shipped first scene runs with its script.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "engine/nearest_names.h"
#include "engine/registry.h"
#include "game/game_types.h"
#include "tests/support/game_registry.h"
#include "tests/support/runner_harness.h"

namespace glowplug {
namespace {

// Runs the glowplug command line through runInProcess and compares its exit code and its two
// output streams with what an author should see. The Describe tests read the game registry through
// the command or walk it directly. The AuthorScenes fixture keeps a data folder with one scene in
// it: each test hands a JSON scene to validate(), which saves it and then runs the command on that
// folder. The FirstScene tests use the shipped scenes under kRoot instead and write only their
// trial scripts to a temporary folder. Faulty input should end with code 2 and a message on err,
// good input with code 0.
const std::string kRoot = GLOWPLUG_SOURCE_DIR;

// The result carries the exit code, out and err apart, so a test can tell a report from an error
// message. The arguments leave out the program name.
test::RunResult run(const std::vector<std::string>& args) {
  return test::runInProcess(args, test::gameRegistry());
}

// A file that cannot be opened reads as an empty string with no error, so a missing page shows up
// as a difference in the comparison that uses it.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of `text` that are not among `lines`, and the lines of `lines` missing from `text`.
void expectLines(const std::string& text, const std::vector<std::string>& lines) {
  // The newline is part of the search, so an expected line must match right up to its end: a
  // message with more words after the expected ones fails. The order of the lines does not matter,
  // and other lines in the text are let through, so tests that must rule a message out search for
  // it themselves.
  for (const auto& line : lines) {
    EXPECT_NE(text.find(line + "\n"), std::string::npos) << "missing line:\n"
                                                         << line << "\nin:\n"
                                                         << text;
  }
}

TEST(Describe, ShowsEachFieldsMeaningUnitAndAllowedValues) {
  // The whole output is compared, so the order of the fields, the indents and the way defaults are
  // written (1.0, not 1) are all fixed here. Changing a Light header comment, a default or an
  // allowed value means changing this text too.
  const test::RunResult r = run({"describe", "Light"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out,
            "Light\n"
            "  fields:\n"
            "    enabled: bool = true\n"
            "      the component runs its hooks while true (and its object is active)\n"
            "    kind: LightKind = \"Point\"\n"
            "      how it shines: everywhere along a direction, round a point, or in a cone\n"
            "      values: Directional, Point, Spot\n"
            "    color: Color = [1.0,1.0,1.0,1.0]\n"
            "      colour of the light\n"
            "    intensity: float = 1.0\n"
            "      brightness factor, 0 and up\n"
            "    range: float = 10.0\n"
            "      metres a point or spot light reaches\n"
            "    spotAngle: float = 30.0\n"
            "      full cone angle of a spot light, degrees\n"
            "  operations: none\n");
}

TEST(Describe, ShowsWhatAnOperationDoesFromTheCommentAboveIt) {
  // Only pieces are looked for, since this type is still on kUndocumented and its full text will
  // change as its fields get their comments.
  const test::RunResult r = run({"describe", "PhoneProcessingUnit"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("    TaxiPassengers: list<SceneObject> = []"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("      one pick-up set per order; the first 8 are served\n"),
            std::string::npos)
      << r.out;
  // The operation's name and its comment are searched as one string, which proves that the comment
  // stands directly under its own operation.
  EXPECT_NE(
      r.out.find("    DeveloperCall\n      Rings, run by the dispatcher's own delayed calls.\n"),
      std::string::npos)
      << r.out;
}

TEST(Describe, AMisspeltTypeNamesTheNearestOnes) {
  const test::RunResult r = run({"describe", "Ligth"});
  // A type that does not exist is a usage error: code 2, with the suggestion on err.
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err,
            "unknown component type 'Ligth' (did you mean \"Light\"?) (glowplug describe lists "
            "them all)\n");
}

// The page is generated from the registry; a component changed without regenerating it fails
// here, with the command that brings it up to date.
TEST(Describe, TheComponentsPageIsWhatDescribeGenerates) {
  const test::RunResult r = run({"describe", "--markdown"});
  // Stops here if the command failed, since its output would then be no page to compare with.
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string page = readFile(kRoot + "/docs/components.md");
  // Compared as a plain bool, so a failure prints the command to run and not the text of both
  // pages. The match is byte for byte, down to the last newline.
  EXPECT_TRUE(page == r.out)
      << "docs/components.md differs from the registered types; regenerate it with\n"
         "  build/debug/app/glowplug describe --markdown > docs/components.md";
}

// Types whose headers do not yet comment every field, each with why it waits. Their other
// fields are documented; a type leaves this list once its header is complete (the test says
// so), and a new type never joins it.
const std::map<std::string, std::string> kUndocumented = {
    {"BannerAds", "economy/ is being reworked for the shops; its placement ids wait for it"},
    {"InterstitialAds", "economy/ is being reworked for the shops"},
    {"RewardedAds", "economy/ is being reworked for the shops"},
    {"CapsuleCollider", "engine/physics is being reworked; its fields wait for it"},
    {"CharacterController", "engine/physics is being reworked"},
    {"Rigidbody", "engine/physics is being reworked"},
    {"WheelCollider", "engine/physics is being reworked"},
    {"PhoneProcessingUnit", "taxi/ is mid-change for its required references"},
    {"TA68", "taxi/ is mid-change for its required references"},
    {"TaxiDropZone", "taxi/ is mid-change for its required references"},
    {"TaxiTakeZone", "taxi/ is mid-change for its required references"},
};

// Checks the list from both sides: an uncommented field of a type off the list goes into
// `missing`, and a listed type with no uncommented field left goes into `stale`. Both are gathered
// over the whole registry first, so one run shows all there is to mend.
TEST(Describe, EveryFieldHasAMeaning) {
  std::string missing, stale;
  for (const auto& [name, type] : test::gameRegistry().types()) {
    // Starts true and is cleared by the first field without a meaning, so a type with no fields
    // counts as complete.
    bool complete = true;
    for (const auto& field : type->fields) {
      if (!field.meaning.empty()) continue;
      complete = false;
      // A listed type's gap is not reported but has already cleared `complete`, which keeps the
      // type from being called stale below.
      if (!kUndocumented.count(name)) missing += "  " + name + "." + field.name + "\n";
    }
    if (complete && kUndocumented.count(name)) stale += "  " + name + "\n";
  }
  EXPECT_EQ(missing, "") << "these fields have no comment beside their declaration in the header "
                            "(its meaning and unit):\n"
                         << missing;
  EXPECT_EQ(stale, "") << "these types are fully documented now; take them off kUndocumented:\n"
                       << stale;
}

TEST(NearestNames, FindsSlipsOfCaseLettersAndSwapsButNotStrangers) {
  const std::vector<std::string> names = {"intensity", "range", "spotAngle", "color", "kind"};
  // One slip each: a missing letter, a wrong case, two neighbouring letters swapped. The answer
  // starts with a space so that it can be appended straight to a message.
  EXPECT_EQ(didYouMean("intensty", names), " (did you mean \"intensity\"?)");
  EXPECT_EQ(didYouMean("SpotAngle", names), " (did you mean \"spotAngle\"?)");
  EXPECT_EQ(didYouMean("rnage", names), " (did you mean \"range\"?)");
  // With no name close enough the result is empty, so a caller can append it without testing it
  // first.
  EXPECT_EQ(didYouMean("brightness", names), "");
  // The second argument limits how many names are written out: three names with a limit of 2 give
  // two names and 3 - 2 = 1 more.
  EXPECT_EQ(someNames({"a", "b", "c"}, 2), "\"a\", \"b\" and 1 more");
  EXPECT_EQ(someNames({"a", "b"}), "\"a\" and \"b\"");
}

// GoogleTest builds a new fixture object for each test, so no test sees a room written by another.
class AuthorScenes : public ::testing::Test {
 protected:
  // build.json lists room.json before that file exists; validate() must write it before the
  // command runs.
  void SetUp() override {
    data_.write("build.json", R"({"scenes": [{"name": "Room", "file": "room.json"}]})");
  }
  // No scene is named on the command line, so the command finds room.json through build.json. A
  // second call in the same test would replace the first scene.
  test::RunResult validate(const std::string& scene) {
    data_.write("room.json", scene);
    return run({"validate", "--data", data_.path().string()});
  }
  test::TempDataDir data_{"glowplug_author"};
};

// The layers and a lamp that the message tests share.
const std::string kLamp = R"(
  {"name": "Lamp", "children": [{"name": "Shade"}, {"name": "Bulb"}]})";

TEST_F(AuthorScenes, AMarkerWhoseObjectNoViewRayCanHitIsAFault) {
  // Eye's ray looks only at layer 6. Bare is on that layer but has no collider; Wrong has a
  // collider but, naming no layer, falls on Default (0); Good has both, so the ray can hit it.
  // Each faulty object thus breaks just one of the two conditions.
  const test::RunResult r = validate(R"({"layers": {"Default": 0, "Interactable": 6},
    "objects": [
      {"name": "Eye", "components": [{"type": "Interactor", "interactableLayer": ["Interactable"]}]},
      {"name": "Bare", "layer": "Interactable", "components": [{"type": "Interactable"}]},
      {"name": "Wrong", "components": [{"type": "BoxCollider"}, {"type": "Turner"}]},
      {"name": "Good", "layer": "Interactable",
       "components": [{"type": "BoxCollider"}, {"type": "Taker"}]}]})");
  EXPECT_EQ(r.code, 2);
  // A scene with faults prints no "ok" line on out.
  EXPECT_EQ(r.out, "");
  expectLines(r.err,
              {"Room: Bare#Interactable: no view ray can hit this object: it has no collider, so "
               "its button never appears (give the object itself a collider)",
               "Room: Wrong#Turner: no view ray can hit this object: its layer \"Default\" (0) is "
               "not in Eye#Interactor's interactableLayer (\"Interactable\" (6)), so its button "
               "never appears"});
  // expectLines lets extra messages through, so the good object's silence needs its own check.
  EXPECT_EQ(r.err.find("Good#"), std::string::npos) << r.err;
}

TEST_F(AuthorScenes, ThePhonesPassengerListsMustFitTheDispatcher) {
  std::string sets, clips;
  // Writes the same path nine times, with a comma before each entry but the first. Repeats are
  // enough, because the length of the list is what is tested: 9 is one more than the 8 orders
  // served.
  for (int i = 0; i < 9; ++i) sets += std::string(i ? ", " : "") + "\"Sets/P\"";
  // Eight clips against nine sets set off the second message as well, as the lists are matched by
  // position.
  for (int i = 0; i < 8; ++i) clips += std::string(i ? ", " : "") + "\"Call\"";
  const test::RunResult r = validate(R"({"assets": {"clips": [{"name": "Call", "length": 1}]},
    "objects": [
      {"name": "Sets", "children": [{"name": "P"}]},
      {"name": "Phone", "components": [{"type": "PhoneProcessingUnit",
        "TaxiPassengers": [)" + sets +
                                     R"(], "TaxiCallOuts": [)" + clips + R"(]}]},
      {"name": "Zone0", "components": [{"type": "TaxiTakeZone", "TheSubtitleCount": 0}]},
      {"name": "ZoneHalf", "components": [{"type": "TaxiTakeZone", "TheSubtitleCount": 2.5}]},
      {"name": "Zone9", "components": [{"type": "TaxiTakeZone", "TheSubtitleCount": 9}]},
      {"name": "Zone8", "components": [{"type": "TaxiTakeZone", "TheSubtitleCount": 8}]}]})");
  EXPECT_EQ(r.code, 2);
  // The shared end of the three subtitle messages. 0 and 9 lie just outside 1 to 8, and 2.5 is
  // inside it but not whole; the messages print whole values with a decimal, as 0.0 and 9.0.
  const std::string range =
      ": a passenger's subtitle number is a whole number from 1 to 8, and any other shows no "
      "subtitle";
  expectLines(r.err, {"Room: Phone#PhoneProcessingUnit: TaxiPassengers has 9 pick-up sets, but "
                      "the dispatcher serves 8 orders: an order past the 8th rings as "
                      "\"Passenger\" and answering it brings out nothing",
                      "Room: Phone#PhoneProcessingUnit: TaxiCallOuts has 8 clips for 9 pick-up "
                      "sets in TaxiPassengers: each order needs its call at the same place in "
                      "both lists",
                      "Room: Zone0#TaxiTakeZone: TheSubtitleCount is 0.0" + range,
                      "Room: ZoneHalf#TaxiTakeZone: TheSubtitleCount is 2.5" + range,
                      "Room: Zone9#TaxiTakeZone: TheSubtitleCount is 9.0" + range});
  // 8 is the last allowed number, so this guards the upper end against being cut one short. The
  // search is for this one message, not for any mention of Zone8.
  EXPECT_EQ(r.err.find("Zone8#TaxiTakeZone: TheSubtitleCount"), std::string::npos) << r.err;
}

// One validate shows every bad entry of a list, each with the nearest names.
TEST_F(AuthorScenes, EveryBadEntryOfAnActionListIsReported) {
  // Entries count from 0. Entry 0 is correct and must not appear in the message; entries 1 to 5
  // each fail in another way: operation, path, type, a component the object lacks, and a value
  // that is not a string. kLamp comes first, so Switch is /objects/1 and its Interactable is
  // /components/1.
  const test::RunResult r = validate(R"({"objects": [)" + kLamp + R"(,
      {"name": "Switch", "components": [{"type": "ActiveSwitch", "target": "Lamp/Bulb"},
        {"type": "Interactable", "onInteract": ["Switch#ActiveSwitch.Toggle",
           "Switch#ActiveSwitch.Togle", "Lamp/Bulbb#ActiveSwitch.Show",
           "Switch#ActivSwitch.Hide", "Lamp#ActiveSwitch.Show", 5]}]}]})");
  EXPECT_EQ(r.code, 2);
  // Compared whole, which shows that the five faults share one line and that nothing else is
  // reported.
  EXPECT_EQ(r.err,
            data_.path().string() +
                "/room.json: /objects/1/components/1/onInteract (object \"Switch\", Interactable): "
                "entry 1: ActiveSwitch has no operation \"Togle\" (did you mean \"Toggle\"?); "
                "entry 2: no object at path \"Lamp/Bulbb\": nothing named \"Bulbb\" under \"Lamp\" "
                "(did you mean \"Bulb\"?); there are \"Shade\" and \"Bulb\"; "
                "entry 3: unknown component type \"ActivSwitch\" (did you mean \"ActiveSwitch\"?); "
                "entry 4: object \"Lamp\" has no ActiveSwitch component; "
                "entry 5: expected \"Path#Type.Operation\", got 5\n");
}

TEST_F(AuthorScenes, MisspeltFieldsTypesAndPathsNameTheNearestNames) {
  // kLamp is object 0, which makes Glow 1 and Far 2 in the reported positions. "Lamp/Shde/Cord"
  // fails at its first unknown part, so the message speaks of Shde and lists Lamp's children, and
  // Cord is not mentioned. "Lmap" fails at once, so the top-level objects are listed.
  const test::RunResult r = validate(R"({"objects": [)" + kLamp + R"(,
      {"name": "Glow", "components": [{"type": "Light", "intensty": 2}, {"type": "Ligth"},
                                      {"type": "ActiveSwitch", "target": "Lamp/Shde/Cord"}]},
      {"name": "Far", "components": [{"type": "ActiveSwitch", "target": "Lmap"}]}]})");
  EXPECT_EQ(r.code, 2);
  const std::string file = data_.path().string() + "/room.json: ";
  expectLines(r.err,
              {file + "/objects/1/components/1/type (object \"Glow\"): unknown component type "
                      "\"Ligth\" (did you mean \"Light\"?)",
               file + "/objects/1/components/0/intensty (object \"Glow\", Light): Light has no "
                      "field \"intensty\" (did you mean \"intensity\"?)",
               file + "/objects/1/components/2/target (object \"Glow\", ActiveSwitch): no object "
                      "at path \"Lamp/Shde/Cord\": nothing named \"Shde\" under \"Lamp\" (did "
                      "you mean \"Shade\"?); there are \"Shade\" and \"Bulb\"",
               file + "/objects/2/components/0/target (object \"Far\", ActiveSwitch): no object "
                      "at path \"Lmap\": nothing named \"Lmap\" at the top level (did you mean "
                      "\"Lamp\"?); there are \"Lamp\", \"Glow\" and \"Far\""});
}

// The room of docs/first-scene.md validates, and its script works the switch and the radio.
TEST(FirstScene, TheRoomValidatesAndItsScriptPasses) {
  // Here the scene is named on the command line, unlike in AuthorScenes.
  const test::RunResult checked = run({"validate", "first_room.json", "--data", kRoot + "/scenes"});
  EXPECT_EQ(checked.code, 0) << checked.err;
  EXPECT_EQ(checked.out, "ok first_room.json\n");

  const test::RunResult played =
      run({"run", "first_room.json", "--data", kRoot + "/scenes", "--hour", "12", "--script",
           kRoot + "/scenes/scripts/first_room.script"});
  // A failed step shows only in the exit code, so both streams are printed to tell which one it
  // was.
  EXPECT_EQ(played.code, 0) << played.out << played.err;
  // Looks for the radio's own output as well, so a script that ran through without turning it on
  // would not pass.
  EXPECT_NE(played.out.find("radio on: volume step 1.0"), std::string::npos) << played.out;
}

// With its button not showing, `interact` says what the ray hits, how far, and its reach.
TEST(FirstScene, InteractWithNoButtonSaysWhatTheRayHits) {
  test::TempDataDir scripts{"glowplug_author_script"};
  struct Case {
    const char* script;
    // Being a regular expression, it needs the message's own brackets and dots escaped. Distances
    // that depend on where the walk ends are left open as 0\.[0-9]{2}.
    const char* expected;  // a pattern of the message after "interact: "
  };
  // Each case fails at a later check than the one before: Walls/Far is hit at 2.50 m, past the
  // 1.30 m reach; Walls/Left is within reach but on the wrong layer; Switch is within reach but
  // has no Turner, which the up button needs.
  const Case cases[] = {
      {"interact\n",
       "the interact button \\(Player/HUD/Interact\\) is not showing: the ray from "
       "Player/Camera hits Walls/Far at 2\\.50 m, beyond its reach: the reach is 1\\.30 m"},
      {"walk-to [-1.3, 0, 0.5] 0.1\nlook-at Walls/Left 1\ninteract\n",
       "the interact button \\(Player/HUD/Interact\\) is not showing: the ray from "
       "Player/Camera hits Walls/Left at 0\\.[0-9]{2} m \\(the reach is 1\\.30 m\\), but its "
       "layer \"Default\" is not in the ray's interactableLayer"},
      {"walk-to [-1.3, 0, 0.5] 0.1\nlook-at Switch 1\nup\n",
       "the up button \\(Player/HUD/Vol/Up\\) is not showing: the ray from Player/Camera hits "
       "Switch at 0\\.[0-9]{2} m \\(the reach is 1\\.30 m\\), which has no Turner"},
  };
  for (const Case& c : cases) {
    // The same file is rewritten for each case, so it must be written before the run that reads
    // it.
    scripts.write("try.script", c.script);
    const test::RunResult r = run({"run", "first_room.json", "--data", kRoot + "/scenes", "--hour",
                                   "12", "--script", (scripts.path() / "try.script").string()});
    EXPECT_EQ(r.code, 2) << c.script;
    // The pattern may start anywhere in err, but the newline at its end ties it to the end of a
    // line, so extra words after the expected message fail.
    EXPECT_TRUE(
        std::regex_search(r.err, std::regex(std::string("(interact|up): ") + c.expected + "\n")))
        << c.script << r.err;
  }
}

}  // namespace
}  // namespace glowplug
