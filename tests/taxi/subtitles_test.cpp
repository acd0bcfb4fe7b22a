// Subtitles under the callers' and passengers' voices: one line at a time, each for the same
// fixed time, only while the town's settings have them switched on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_text.h"
#include "menus/airfield_setup.h"
#include "taxi/subtitles_system.h"
#include "tests/support/game_registry.h"

namespace glowplug {
namespace {

// At 64 frames per second a line of 1.5 s lasts exactly 96 frames.
struct SubtitleScene {
  static constexpr int kFrameRate = 64;
  static constexpr float kDuration = 1.5f;

  const Registry& registry = test::gameRegistry();
  Engine engine{registry, nullptr};
  SubtitlesSystem* subtitles = nullptr;
  AirfieldSetup* settings = nullptr;
  TextLabel* label = nullptr;
  std::vector<std::string> shown;  // "text@frame" for every change of the label

  explicit SubtitleScene(size_t lineCount = SubtitlesSystem::kLineCount) {
    engine.targetFrameRate = kFrameRate;
    engine.onEvent([this](const Event& e) {
      if (e.type == "text_changed") {
        shown.push_back(e.data["text"].get<std::string>() + "@" + std::to_string(e.frame));
      }
    });
    auto scene = std::make_unique<Scene>(engine, "Town");
    SceneObject& ui = scene->createObject("SubtitleText");
    label = &scene->add<TextLabel>(ui, *registry.find("TextLabel"));
    SceneObject& panel = scene->createObject("Settings");
    settings = &scene->add<AirfieldSetup>(panel, *registry.find("AirfieldSetup"));
    settings->TheSubtitleText = label;
    SceneObject& system = scene->createObject("Subtitles");
    subtitles = &scene->add<SubtitlesSystem>(system, *registry.find("SubtitlesSystem"));
    subtitles->DurationOfTheSubtitle = kDuration;
    for (size_t i = 0; i < lineCount; ++i)
      subtitles->SubLines.push_back("line " + std::to_string(i));
    subtitles->TheMainText = label;
    subtitles->TheAirFieldSetup = settings;
    engine.setScene(std::move(scene));
    engine.frame();
  }
  // Calls an operation by its registered name, as the dispatcher and the zones' wiring do.
  void call(const std::string& op) { subtitles->type().op(op)->call(*subtitles); }
  void untilFrame(int64_t frame) {
    while (engine.time().frameCount < frame) engine.frame();
  }
  std::string log() const {
    std::string out;
    for (const auto& s : shown) out += (out.empty() ? "" : " ") + s;
    return out;
  }
};

TEST(SubtitlesSystem, EachOperationShowsItsLine) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"ThePhoneTalk1", 0},        {"ThePhoneTalk2", 1},        {"ThePhoneTalk3", 2},
      {"ThePhonePassenger1", 3},   {"ThePhonePassenger2", 4},   {"ThePhonePassenger3", 5},
      {"ThePassenger1Speach", 6},  {"ThePassenger2Speach", 7},  {"ThePassenger3Speach", 8},
      {"ThePhonePassenger4", 9},   {"ThePhonePassenger5", 10},  {"ThePhonePassenger6", 11},
      {"ThePhonePassenger7", 12},  {"ThePhonePassenger8", 13},  {"ThePassenger4Speach", 14},
      {"ThePassenger5Speach", 15}, {"ThePassenger6Speach", 16}, {"ThePassenger7Speach", 17},
      {"ThePassenger8Speach", 18},
  };
  for (const auto& [op, line] : cases) {
    SCOPED_TRACE(op);
    SubtitleScene w;
    w.settings->SwitchOffSubtitles();  // the panel's first press turns them on
    w.untilFrame(10);
    w.call(op);
    EXPECT_TRUE(w.subtitles->antiLooping());
    w.untilFrame(106);
    EXPECT_FALSE(w.subtitles->antiLooping());
    // Every line lasts the same 96 frames, whoever asked for it.
    EXPECT_EQ(w.log(), "line " + std::to_string(line) + "@10 @106");
  }
}

TEST(SubtitlesSystem, LineStaysForItsFixedTimeThenClears) {
  SubtitleScene w;
  w.settings->SwitchOffSubtitles();
  w.untilFrame(10);
  w.call("ThePhonePassenger4");
  w.untilFrame(105);
  EXPECT_EQ(w.label->text(), "line 9");
  w.untilFrame(106);
  EXPECT_EQ(w.label->text(), "");
  EXPECT_EQ(w.log(), "line 9@10 @106");
}

// A line asked for while another shows is dropped: not queued, and the one on screen keeps its
// own end time.
TEST(SubtitlesSystem, SecondLineWhileOneShowsIsDropped) {
  SubtitleScene w;
  w.settings->SwitchOffSubtitles();
  w.untilFrame(10);
  w.call("ThePhoneTalk1");
  w.untilFrame(50);
  w.call("ThePassenger4Speach");
  EXPECT_EQ(w.label->text(), "line 0");
  w.untilFrame(110);
  w.call("ThePassenger4Speach");
  w.untilFrame(300);
  EXPECT_EQ(w.log(), "line 0@10 @106 line 14@110 @206");
}

// Clearing drops the pending clear, so a line shown afterwards gets its full time.
TEST(SubtitlesSystem, ClearingEarlyGivesTheNextLineItsFullTime) {
  SubtitleScene w;
  w.settings->SwitchOffSubtitles();
  w.untilFrame(10);
  w.call("ThePhoneTalk2");
  w.untilFrame(30);
  w.call("CancelAllSubtitles");
  w.untilFrame(40);
  w.call("ThePhoneTalk3");
  w.untilFrame(300);
  EXPECT_EQ(w.log(), "line 1@10 @30 line 2@40 @136");
}

TEST(SubtitlesSystem, SwitchedOffShowsNothingAndChangesNothing) {
  SubtitleScene w;  // the settings panel starts with subtitles off
  w.label->setText("left by someone else");
  w.untilFrame(10);
  w.call("ThePhoneTalk1");
  w.call("ThePassenger8Speach");
  EXPECT_FALSE(w.subtitles->antiLooping());
  EXPECT_FALSE(w.subtitles->isScheduled<&SubtitlesSystem::CancelAllSubtitles>());
  EXPECT_EQ(w.label->text(), "left by someone else");
}

// Switching off only stops new lines; the one on screen ends at its own time.
TEST(SubtitlesSystem, SwitchingOffWhileShowingStopsOnlyNewLines) {
  SubtitleScene w;
  w.settings->SwitchOffSubtitles();
  w.untilFrame(10);
  w.call("ThePhoneTalk1");
  w.settings->areSubtitles = false;
  w.untilFrame(50);
  EXPECT_EQ(w.label->text(), "line 0");
  w.untilFrame(110);
  w.call("ThePhoneTalk2");
  w.untilFrame(300);
  EXPECT_EQ(w.log(), "line 0@10 @106");
}

// A scene with too few lines says so once and shows an empty line for the missing ones.
TEST(SubtitlesSystem, TooFewLinesIsReportedNotACrash) {
  SubtitleScene w(4);
  EXPECT_EQ(w.engine.logLines(),
            std::vector<std::string>{
                "Subtitles#SubtitlesSystem: SubLines has 4 lines, needs 19; the missing ones show "
                "an empty line"});
  w.settings->SwitchOffSubtitles();
  w.call("ThePassenger8Speach");
  EXPECT_TRUE(w.subtitles->antiLooping());
  EXPECT_EQ(w.label->text(), "");
  w.untilFrame(200);
  EXPECT_FALSE(w.subtitles->antiLooping());
}

}  // namespace
}  // namespace glowplug
