#include "taxi/subtitles_system.h"

#include <string>

#include "core/missing_reference.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/ui_text.h"
#include "menus/airfield_setup.h"

namespace glowplug {

void SubtitlesSystem::reflect(Reflector<SubtitlesSystem>& r) {
  r.hidden("AntiLooping", &SubtitlesSystem::AntiLooping)
      .field("DurationOfTheSubtitle", &SubtitlesSystem::DurationOfTheSubtitle)
      .field("SubLines", &SubtitlesSystem::SubLines)
      .field("TheMainText", &SubtitlesSystem::TheMainText)
      .field("TheAirFieldSetup", &SubtitlesSystem::TheAirFieldSetup);
  r.op("ThePhoneTalk1", &SubtitlesSystem::ThePhoneTalk1)
      .op("ThePhoneTalk2", &SubtitlesSystem::ThePhoneTalk2)
      .op("ThePhoneTalk3", &SubtitlesSystem::ThePhoneTalk3)
      .op("ThePhonePassenger1", &SubtitlesSystem::ThePhonePassenger1)
      .op("ThePhonePassenger2", &SubtitlesSystem::ThePhonePassenger2)
      .op("ThePhonePassenger3", &SubtitlesSystem::ThePhonePassenger3)
      .op("ThePassenger1Speach", &SubtitlesSystem::ThePassenger1Speach)
      .op("ThePassenger2Speach", &SubtitlesSystem::ThePassenger2Speach)
      .op("ThePassenger3Speach", &SubtitlesSystem::ThePassenger3Speach)
      .op("ThePhonePassenger4", &SubtitlesSystem::ThePhonePassenger4)
      .op("ThePhonePassenger5", &SubtitlesSystem::ThePhonePassenger5)
      .op("ThePhonePassenger6", &SubtitlesSystem::ThePhonePassenger6)
      .op("ThePhonePassenger7", &SubtitlesSystem::ThePhonePassenger7)
      .op("ThePhonePassenger8", &SubtitlesSystem::ThePhonePassenger8)
      .op("ThePassenger4Speach", &SubtitlesSystem::ThePassenger4Speach)
      .op("ThePassenger5Speach", &SubtitlesSystem::ThePassenger5Speach)
      .op("ThePassenger6Speach", &SubtitlesSystem::ThePassenger6Speach)
      .op("ThePassenger7Speach", &SubtitlesSystem::ThePassenger7Speach)
      .op("ThePassenger8Speach", &SubtitlesSystem::ThePassenger8Speach)
      .op("CancelAllSubtitles", &SubtitlesSystem::CancelAllSubtitles);
}

// A half-wired scene says once what will be missing instead of silently showing nothing.
void SubtitlesSystem::onStart() {
  if (!TheMainText) reportMissingReference(*this, "TheMainText", "no subtitle is shown");
  if (!TheAirFieldSetup) {
    reportMissingReference(*this, "TheAirFieldSetup", "subtitles stay off");
  }
  if (SubLines.size() < kLineCount) {
    engine().log(object().path() + "#SubtitlesSystem: SubLines has " +
                 std::to_string(SubLines.size()) + " lines, needs " + std::to_string(kLineCount) +
                 "; the missing ones show an empty line");
  }
}

// A line asked for while another shows is dropped and does not extend the one on screen.
void SubtitlesSystem::show(size_t line) {
  if (AntiLooping) return;
  if (!TheAirFieldSetup || !TheAirFieldSetup->areSubtitles) return;
  AntiLooping = true;
  setLabel("");
  setLabel(line < SubLines.size() ? SubLines[line] : std::string());
  schedule("CancelAllSubtitles", DurationOfTheSubtitle);
}

void SubtitlesSystem::CancelAllSubtitles() {
  cancelScheduled();
  AntiLooping = false;
  setLabel("");
}

void SubtitlesSystem::setLabel(const std::string& text) {
  if (TheMainText) TheMainText->setText(text);
}

}  // namespace glowplug
