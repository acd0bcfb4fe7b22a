// The taxi's cassette player from its piece (scenes/pieces/cassette_player.json) in the shipped
// taxi, with tapes from scenes/pieces/tape.json, run by the real frame loop and physics. Tapes
// are dropped just above the slot's catch volume and fall in as a player's would; the ignition
// is the car's own `isPowered`, the knobs and buttons are pressed by operation name as their
// interaction targets do.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "car/marcedes_powertrain.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/material.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "engine/ui_text.h"
#include "media/audio_player.h"
#include "media/cassette_reader.h"
#include "tests/support/game_registry.h"

namespace glowplug::test {
namespace {

// Where a tape is let go above the slot, and where a held one is pushed into it, in the
// player's own frame (the catch volume lies on the dashboard's top in front of the face).
constexpr Vec3 kAboveSlot{0, 0.16f, -0.15f};
constexpr Vec3 kInSlot{0, 0.105f, -0.15f};

class CassetteCar {
 public:
  // `tapes`: extra tape placements, each `{"piece": "pieces/tape.json", ...}`.
  explicit CassetteCar(const std::vector<std::string>& tapes = {}) {
    engine.onEvent([this](const Event& e) {
      if (e.type == "sound_one_shot") sounds.push_back(e.data["clip"].get<std::string>());
    });
    std::string objects = R"(
      {"name": "Road", "layer": "Ground", "shape": {"kind": "plane", "size": [40, 1, 40]},
       "components": [{"type": "PlaneCollider"}]},
      {"piece": "pieces/player.json", "name": "Player", "position": [-6, 1, 0]},
      {"piece": "pieces/taxi.json", "name": "Taxi", "position": [0, 0.1, 0],
       "children": [{"piece": "pieces/cassette_player.json", "name": "CassettePlayer",
                     "position": [0.2, 0.75, 0.6]}]},
      {"piece": "pieces/tape.json", "name": "TapeA", "position": [5, 0.01, 0]},
      {"piece": "pieces/tape.json", "name": "TapeB", "position": [5, 0.01, 1],
       "set": {"#Tape.tracks": ["CassetteSongB1"]}})";
    for (const std::string& tape : tapes) objects += ",\n" + tape;
    const std::string text =
        R"({"layers": {"Default": 0, "WalkingPlayer": 3, "Interactable": 6, "Ground": 7,
                       "RidingPlayer": 8, "Car": 9},
            "physics": {"ignore": [["WalkingPlayer", "Car"]]},
            "objects": [)" +
        objects + "]}";
    engine.setScene(loadSceneFromText(engine, text, "cassette_car.json",
                                      std::filesystem::path(GLOWPLUG_SOURCE_DIR) / "scenes"));
    frames(30);  // the taxi settles on its wheels
    sounds.clear();
  }

  Scene& scene() { return *engine.scene(); }
  SceneObject& object(const std::string& path) {
    SceneObject* o = scene().find(path);
    if (!o) ADD_FAILURE() << "no object " << path;
    return *o;
  }
  CassetteReader& reader() { return *object("Taxi/CassettePlayer").component<CassetteReader>(); }
  AudioSource& dash() {
    return *object("Taxi/CassettePlayer/Speakers/Dash").component<AudioSource>();
  }
  AudioSource& sub() {
    return *object("Taxi/CassettePlayer/Speakers/Sub").component<AudioSource>();
  }

  void power(bool on) { object("Taxi").component<MarcedesPowertrain>()->isPowered = on; }
  void press(const std::string& op, int times = 1) {
    const OpInfo* info = reader().type().op(op);
    ASSERT_NE(info, nullptr) << op;
    for (int i = 0; i < times; ++i) info->call(reader());
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  // Switched on: ignition and the volume at `volume` steps, the greeting gone.
  void switchOn(int volume = 3) {
    power(true);
    press("VolUp", volume);
    seconds(1.6);
    sounds.clear();
  }

  // The tape found at `name` anywhere in the scene (loose at the top level, or inside the player).
  SceneObject* tape(const std::string& name) {
    if (SceneObject* loose = scene().find(name)) return loose;
    return scene().find("Taxi/CassettePlayer/" + name);
  }
  Vec3 slotPoint(Vec3 local) { return object("Taxi/CassettePlayer").transformPoint(local); }
  // Let go just above the slot, loose; it falls in within a few steps.
  void drop(const std::string& name) { place(name, kAboveSlot, true); }
  // Pushed into the slot while held: its gravity is off.
  void holdInSlot(const std::string& name) { place(name, kInSlot, false); }
  void place(const std::string& name, Vec3 local, bool loose) {
    SceneObject& t = *tape(name);
    Rigidbody& body = *t.component<Rigidbody>();
    body.useGravity = loose;
    body.setVelocity({0, 0, 0});
    body.setAngularVelocity({0, 0, 0});
    t.setPosition(slotPoint(local));
  }

  // What the speakers hold and whether they are heard: "CassetteStation1" or "muted:...".
  std::string heard() {
    const std::string clip = dash().clip ? dash().clip->name() : "none";
    if (dash().clip != sub().clip) return "split";
    return (dash().mute ? "muted:" : "") + clip;
  }
  std::string display() {
    return object("Taxi/CassettePlayer/Fascia/Display").component<TextLabel>()->text();
  }
  std::string inserted() { return reader().Cassette ? reader().Cassette->name() : "none"; }
  // The one-shots since the last look, joined by "+"; "-" for none.
  std::string takeSounds() {
    std::string out;
    for (const auto& s : sounds) out += (out.empty() ? "" : "+") + s;
    sounds.clear();
    return out.empty() ? "-" : out;
  }
  bool backlit() { return reader().ScaleBacklight->isKeywordEnabled("_EMISSION"); }

  Engine engine{gameRegistry(), nullptr};
  std::vector<std::string> sounds;
};

// ---- the slot ---------------------------------------------------------------------------------

struct InsertCase {
  const char* name;
  std::function<void(CassetteCar&)> act;  // from the player switched on at volume 3, no tape in
  const char* inserted;                   // the tape inside afterwards, or "none"
  const char* heard;                      // the speakers then
};

void PrintTo(const InsertCase& c, std::ostream* os) {
  *os << c.name;
}

const InsertCase kInsertCases[] = {
    {"ALooseTapeFallsIn", [](CassetteCar& c) { c.drop("TapeA"); }, "TapeA", "CassetteSongA1"},
    {"AnotherTagIsNotATape",
     [](CassetteCar& c) {
       c.object("TapeA").setTag("Untagged");
       c.drop("TapeA");
     },
     "none", "CassetteStation1"},
    {"ATapeInHandIsNotTaken", [](CassetteCar& c) { c.holdInSlot("TapeA"); }, "none",
     "CassetteStation1"},
    {"IgnitionOff",
     [](CassetteCar& c) {
       c.power(false);
       c.drop("TapeA");
     },
     "none", "muted:CassetteStation1"},
    {"VolumeAtZero",
     [](CassetteCar& c) {
       c.press("VolDown", 3);
       c.drop("TapeA");
     },
     "none", "muted:CassetteStation1"},
    {"ATapeAlreadyIn",
     [](CassetteCar& c) {
       c.drop("TapeA");
       c.seconds(0.5);
       c.drop("TapeB");
     },
     "TapeA", "CassetteSongA1"},
    {"TwoTapesInOneStepTheFirstIsTaken",
     [](CassetteCar& c) {
       c.place("TapeB", kAboveSlot + Vec3{0.06f, 0, 0}, true);
       c.drop("TapeA");
     },
     "TapeA", "CassetteSongA1"},
    {"EjectedAndDroppedAgainAtOnceIsRefused",
     [](CassetteCar& c) {
       c.drop("TapeA");
       c.seconds(0.5);
       c.press("Pullout");
       c.drop("TapeB");
     },
     "none", "CassetteStation1"},
};

class CassetteSlot : public ::testing::TestWithParam<InsertCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, CassetteSlot, ::testing::ValuesIn(kInsertCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_P(CassetteSlot, TakesOnlyALooseTapeIntoAPlayerThatIsOn) {
  CassetteCar car;
  car.switchOn();
  GetParam().act(car);
  car.seconds(0.5);
  EXPECT_EQ(car.inserted(), GetParam().inserted);
  EXPECT_EQ(car.heard(), GetParam().heard);
  EXPECT_EQ(car.reader().isCassette, std::string(GetParam().inserted) != "none");
  if (car.reader().Cassette) {
    // Out of sight inside the player, not lying on the dashboard.
    EXPECT_FALSE(car.reader().Cassette->activeInHierarchy());
    EXPECT_EQ(car.reader().Cassette->parent(), &car.object("Taxi/CassettePlayer"));
  }
}

TEST(CassetteSlot, InsertingClicksTheSlotAndStartsTheFirstTrackFromItsBeginning) {
  CassetteCar car;
  car.switchOn();
  car.seconds(2);
  car.drop("TapeA");
  car.seconds(0.3);
  EXPECT_EQ(car.takeSounds(), "CassetteInsert");
  EXPECT_TRUE(car.dash().isPlaying());
  EXPECT_NEAR(car.dash().time(), 0.25, 0.1);
  EXPECT_EQ(car.display(), "Tape");
}

// The eject guard lasts half a second: a tape that falls in after it is taken.
TEST(CassetteSlot, AcceptsATapeAgainHalfASecondAfterAnEject) {
  CassetteCar car;
  car.switchOn();
  car.drop("TapeA");
  car.seconds(0.5);
  car.press("Pullout");
  car.press("VolUp");
  EXPECT_TRUE(car.reader().Pulling);
  car.seconds(0.55);
  EXPECT_FALSE(car.reader().Pulling);
  car.drop("TapeB");
  car.seconds(0.3);
  EXPECT_EQ(car.inserted(), "TapeB");
  EXPECT_EQ(car.heard(), "CassetteSongB1");
}

// A tape without tracks would have no first track to play: it stays out, and the player says
// so once however often it is dropped in.
TEST(CassetteSlot, RefusesATapeWithoutTracksAndSaysSoOnce) {
  CassetteCar car({R"({"piece": "pieces/tape.json", "name": "Blank", "position": [5, 0.01, 2],
                      "set": {"#Tape.tracks": []}})"});
  car.switchOn();
  const size_t before = car.engine.logLines().size();
  car.drop("Blank");
  car.seconds(0.3);
  car.place("Blank", {0, 0.4f, -0.15f}, true);  // lifted out and dropped in again
  car.seconds(0.6);
  EXPECT_EQ(car.inserted(), "none");
  EXPECT_EQ(car.heard(), "CassetteStation1");
  const std::vector<std::string> lines(car.engine.logLines().begin() + static_cast<long>(before),
                                       car.engine.logLines().end());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Taxi/CassettePlayer#CassetteReader: refused Blank, a tape without tracks");
}

// ---- the display --------------------------------------------------------------------------

struct DisplayCase {
  const char* name;
  std::vector<std::string> steps;  // operations, "off"/"on" for the ignition, "wait" for 2 s
  const char* expected;            // the display after each step, "|" between
};

void PrintTo(const DisplayCase& c, std::ostream* os) {
  *os << c.name;
}

const DisplayCase kDisplayCases[] = {
    {"FirstStepGreetsSecondShowsTheVolume", {"VolUp", "VolUp", "wait"}, "WELCOME|Vol:2|106Mhz"},
    {"VolumeDownShowsNoGreeting",
     {"VolUp", "VolUp", "VolDown", "wait"},
     "WELCOME|Vol:2|Vol:1|106Mhz"},
    {"GainShowsTenths",
     {"VolUp", "GainUp", "GainDown", "GainDown", "wait"},
     "WELCOME|Gain:0.6|Gain:0.5|Gain:0.4|106Mhz"},
    {"SecondStation",
     {"VolUp", "wait", "SeekRadioChannel", "SeekRadioChannel"},
     "WELCOME|106Mhz|88.33Mhz|106Mhz"},
    {"TheStationChangesWithTheVolumeAtZero",
     {"SeekRadioChannel", "VolUp", "wait"},
     "|WELCOME|88.33Mhz"},
    {"DarkWithTheIgnitionOffEvenDuringATemporaryText",
     {"VolUp", "VolUp", "off", "on"},
     "WELCOME|Vol:2||"},
    // A knob turned with the ignition off leaves the pending text's end alone: the display comes
    // back when the power does.
    {"AKnobTurnedWithThePowerOffKeepsThePendingEnd",
     {"VolUp", "VolUp", "off", "VolUp", "wait", "on"},
     "WELCOME|Vol:2||||106Mhz"},
    {"KnobsTurnWithThePowerOffButShowNothing",
     {"off", "VolUp", "VolUp", "GainUp", "on", "wait"},
     "||||106Mhz|106Mhz"},
    {"TrackButtonsShowArrows",
     {"VolUp", "wait", "tape", "NextTrack", "NextTrack", "PrevTrack", "wait"},
     "WELCOME|106Mhz|Tape|>>|>>|<<|Tape"},
};

class CassetteDisplay : public ::testing::TestWithParam<DisplayCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, CassetteDisplay, ::testing::ValuesIn(kDisplayCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_P(CassetteDisplay, ShowsTheSourceOrTheLastChange) {
  CassetteCar car;
  car.power(true);
  std::string log;
  bool first = true;
  for (const std::string& step : GetParam().steps) {
    if (step == "off" || step == "on") {
      car.power(step == "on");
    } else if (step == "wait") {
      car.seconds(2);
    } else if (step == "tape") {
      car.drop("TapeA");
      car.seconds(0.4);
    } else {
      // The greeting drawn is WelcomeLogos[1].
      if (step == "VolUp" && car.reader().MainVol == 0) car.engine.random().queue(1);
      car.press(step);
    }
    car.frames(1);
    log += (first ? "" : "|") + car.display();
    first = false;
  }
  EXPECT_EQ(log, GetParam().expected);
}

// The temporary text holds for 1.5 s from the last change, then the regular label returns.
TEST(CassetteDisplay, TheLastChangeShowsForOneAndAHalfSeconds) {
  CassetteCar car;
  car.switchOn(2);
  car.press("VolUp");
  car.seconds(1.0);
  car.press("GainUp");  // a new text: the first one's end is cancelled with it
  car.seconds(1.4);
  EXPECT_EQ(car.display(), "Gain:0.6");
  EXPECT_TRUE(car.reader().Wait);
  car.seconds(0.2);
  EXPECT_EQ(car.display(), "106Mhz");
  EXPECT_FALSE(car.reader().Wait);
}

TEST(CassetteDisplay, LitAndHeardOnlyWhenPoweredAndAboveVolumeZero) {
  CassetteCar car;
  car.power(true);
  car.frames(1);
  EXPECT_FALSE(car.backlit());
  EXPECT_EQ(car.heard(), "muted:CassetteStation1");
  car.press("VolUp");
  car.frames(1);
  EXPECT_TRUE(car.backlit());
  EXPECT_EQ(car.heard(), "CassetteStation1");
  EXPECT_FLOAT_EQ(car.dash().volume, 0.1f);
  EXPECT_FLOAT_EQ(car.sub().volume, 0.5f);
  car.power(false);
  car.frames(1);
  EXPECT_FALSE(car.backlit());
  EXPECT_EQ(car.heard(), "muted:CassetteStation1");
}

// ---- knobs and buttons ----------------------------------------------------------------------

struct ButtonCase {
  const char* name;
  bool tape;     // TapeA (three tracks) dropped in first
  bool powered;  // the ignition for the presses
  std::vector<std::string> presses;
  const char* heard;   // the speakers after the presses
  const char* sounds;  // the one-shots of the presses
};

void PrintTo(const ButtonCase& c, std::ostream* os) {
  *os << c.name;
}

const ButtonCase kButtonCases[] = {
    {"SeekFlipsTheStation",
     false,
     true,
     {"SeekRadioChannel"},
     "CassetteStation2",
     "CassetteButtonClick+CassetteBeep"},
    {"SeekWithATapeInOnlyClicks",
     true,
     true,
     {"SeekRadioChannel"},
     "CassetteSongA1",
     "CassetteButtonClick"},
    {"SeekWithTheIgnitionOffOnlyClicks",
     false,
     false,
     {"SeekRadioChannel"},
     "muted:CassetteStation1",
     "CassetteButtonClick"},
    {"TracksForwardWithoutWrapping",
     true,
     true,
     {"NextTrack", "NextTrack", "NextTrack"},
     "CassetteSongA3",
     "CassetteButtonClick+CassetteButtonClick+CassetteButtonClick"},
    {"TracksBackToTheFirst",
     true,
     true,
     {"NextTrack", "PrevTrack", "PrevTrack"},
     "CassetteSongA1",
     "CassetteButtonClick+CassetteButtonClick+CassetteButtonClick"},
    {"TrackButtonsWithoutATapeOnlyClick",
     false,
     true,
     {"NextTrack", "PrevTrack"},
     "CassetteStation1",
     "CassetteButtonClick+CassetteButtonClick"},
    {"TrackButtonsWithTheIgnitionOffOnlyClick",
     true,
     false,
     {"NextTrack"},
     "muted:CassetteSongA1",
     "CassetteButtonClick"},
    {"EjectGoesBackToTheStation",
     true,
     true,
     {"Pullout"},
     "CassetteStation1",
     "CassetteButtonClick"},
    {"EjectWithTheIgnitionOffOnlyClicks",
     true,
     false,
     {"Pullout"},
     "muted:CassetteSongA1",
     "CassetteButtonClick"},
    {"VolumeBeepsGainDoesNot",
     false,
     true,
     {"VolUp", "GainUp", "VolDown", "GainDown"},
     "CassetteStation1",
     "CassetteBeep+CassetteBeep"},
    {"KnobsStopAtTheirEnds",
     false,
     true,
     {"VolUp", "VolUp", "VolUp", "VolUp", "VolUp", "VolUp", "VolUp", "VolUp"},
     "CassetteStation1",
     "CassetteBeep+CassetteBeep+CassetteBeep+CassetteBeep+CassetteBeep+CassetteBeep+CassetteBeep"},
};

class CassetteButtons : public ::testing::TestWithParam<ButtonCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, CassetteButtons, ::testing::ValuesIn(kButtonCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_P(CassetteButtons, ChangeOnlyWhatThePowerAllows) {
  CassetteCar car;
  car.switchOn();
  if (GetParam().tape) {
    car.drop("TapeA");
    car.seconds(0.4);
    car.takeSounds();
  }
  car.power(GetParam().powered);
  for (const std::string& op : GetParam().presses) {
    car.press(op);
    car.frames(2);
  }
  EXPECT_EQ(car.heard(), GetParam().heard);
  EXPECT_EQ(car.takeSounds(), GetParam().sounds);
}

TEST(CassetteButtons, EjectDropsTheTapeOutWhereItIsAndStartsTheNextOneAtItsFirstTrack) {
  CassetteCar car;
  car.switchOn();
  car.drop("TapeA");
  car.seconds(0.4);
  car.press("NextTrack");
  car.press("Pullout");
  EXPECT_EQ(car.reader().TracksCount, 0);
  EXPECT_TRUE(car.reader().Pulling);
  EXPECT_EQ(car.inserted(), "none");
  SceneObject* tape = car.scene().find("TapeA");
  ASSERT_NE(tape, nullptr) << "the tape is back at the scene's top level";
  EXPECT_TRUE(tape->activeInHierarchy());
  EXPECT_LT((tape->position() - car.slotPoint(kInSlot)).length(), 0.25f);
  car.seconds(1);
  EXPECT_FALSE(car.reader().Pulling);
  car.drop("TapeB");
  car.seconds(0.4);
  EXPECT_EQ(car.heard(), "CassetteSongB1");
}

TEST(CassetteButtons, KnobsTurnByTheirStepAndSetTheSpeakersVolumes) {
  CassetteCar car;
  const Quat gain0 = car.object("Taxi/CassettePlayer/Fascia/GainKnob").localRotation();
  car.power(false);
  car.press("VolUp", 4);
  car.press("GainUp", 2);
  EXPECT_FLOAT_EQ(car.reader().MainVol, 4);
  EXPECT_FLOAT_EQ(car.dash().volume, 0.4f);
  EXPECT_FLOAT_EQ(car.reader().GainVol, 7);
  EXPECT_FLOAT_EQ(car.sub().volume, 0.7f);
  const Vec3 vol = car.object("Taxi/CassettePlayer/Fascia/VolKnob").localRotation().eulerAngles();
  EXPECT_NEAR(vol.z, 360 - 4 * 27, 0.01);
  const Quat gain = car.object("Taxi/CassettePlayer/Fascia/GainKnob").localRotation();
  EXPECT_NEAR((gain0 * Quat::euler({0, 0, -54})).eulerAngles().z, gain.eulerAngles().z, 0.01);
}

// ---- the rattle: AudioPlayer ------------------------------------------------------------------

struct RattleCase {
  const char* name;
  float delayTime;
  std::vector<double> pressesAt;  // seconds from the first
  int heard;                      // rattles played
};

void PrintTo(const RattleCase& c, std::ostream* os) {
  *os << c.name;
}

const RattleCase kRattleCases[] = {
    {"OncePerSecondByDefault", 1, {0, 0.5, 0.9, 1.1, 1.6, 2.2}, 3},
    {"AShortDelayLetsQuickPressesThrough", 0.2, {0, 0.1, 0.3, 0.6}, 3},
    {"ALongDelayHoldsTheSecondPress", 3, {0, 1, 2, 2.9, 3.1}, 2},
};

class TapeRattle : public ::testing::TestWithParam<RattleCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, TapeRattle, ::testing::ValuesIn(kRattleCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_P(TapeRattle, PlaysAtMostOncePerDelayTime) {
  CassetteCar car;
  AudioPlayer& player = *car.object("TapeA").component<AudioPlayer>();
  player.DelayTime = GetParam().delayTime;
  const OpInfo* play = player.type().op("PlayAudio");
  double now = 0;
  for (double at : GetParam().pressesAt) {
    car.seconds(at - now);
    now = at;
    play->call(player);
  }
  int rattles = 0;
  for (const std::string& s : car.sounds) rattles += s == "CassetteRattle";
  EXPECT_EQ(rattles, GetParam().heard);
}

}  // namespace
}  // namespace glowplug::test
