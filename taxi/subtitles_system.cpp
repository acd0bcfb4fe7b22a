/*
 * Shows one subtitle at a time and clears it by timer. Every public line operation goes through
 * show, which sets AntiLooping, writes the text and schedules CancelAllSubtitles; that call clears
 * both again, so the next line can be accepted.
 */
#include "taxi/subtitles_system.h"

#include <string>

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
      .required("no subtitle is shown")
      .field("TheAirFieldSetup", &SubtitlesSystem::TheAirFieldSetup)
      .required("subtitles stay off");
  r.op<&SubtitlesSystem::ThePhoneTalk1>("ThePhoneTalk1")
      .op<&SubtitlesSystem::ThePhoneTalk2>("ThePhoneTalk2")
      .op<&SubtitlesSystem::ThePhoneTalk3>("ThePhoneTalk3")
      .op<&SubtitlesSystem::ThePhonePassenger1>("ThePhonePassenger1")
      .op<&SubtitlesSystem::ThePhonePassenger2>("ThePhonePassenger2")
      .op<&SubtitlesSystem::ThePhonePassenger3>("ThePhonePassenger3")
      .op<&SubtitlesSystem::ThePassenger1Speach>("ThePassenger1Speach")
      .op<&SubtitlesSystem::ThePassenger2Speach>("ThePassenger2Speach")
      .op<&SubtitlesSystem::ThePassenger3Speach>("ThePassenger3Speach")
      .op<&SubtitlesSystem::ThePhonePassenger4>("ThePhonePassenger4")
      .op<&SubtitlesSystem::ThePhonePassenger5>("ThePhonePassenger5")
      .op<&SubtitlesSystem::ThePhonePassenger6>("ThePhonePassenger6")
      .op<&SubtitlesSystem::ThePhonePassenger7>("ThePhonePassenger7")
      .op<&SubtitlesSystem::ThePhonePassenger8>("ThePhonePassenger8")
      .op<&SubtitlesSystem::ThePassenger4Speach>("ThePassenger4Speach")
      .op<&SubtitlesSystem::ThePassenger5Speach>("ThePassenger5Speach")
      .op<&SubtitlesSystem::ThePassenger6Speach>("ThePassenger6Speach")
      .op<&SubtitlesSystem::ThePassenger7Speach>("ThePassenger7Speach")
      .op<&SubtitlesSystem::ThePassenger8Speach>("ThePassenger8Speach")
      .op<&SubtitlesSystem::CancelAllSubtitles>("CancelAllSubtitles");
}

// A short list says once that some lines will show empty instead of silently showing nothing.
void SubtitlesSystem::onStart() {
  if (SubLines.size() < kLineCount) {
    engine().log(object().path() + "#SubtitlesSystem: SubLines has " +
                 std::to_string(SubLines.size()) + " lines, needs " + std::to_string(kLineCount) +
                 "; the missing ones show an empty line");
  }
}

// A line asked for while another shows is dropped and does not extend the one on screen.
void SubtitlesSystem::show(size_t line) {
  if (AntiLooping) return;
  // The setting is read only as a line starts: switching it off later leaves the current line up
  // until its time ends. A line refused here leaves AntiLooping clear.
  if (!TheAirFieldSetup || !TheAirFieldSetup->areSubtitles) return;
  AntiLooping = true;
  setLabel("");
  // An index past the end gives an empty text, which still blocks other lines for the full
  // duration.
  setLabel(line < SubLines.size() ? SubLines[line] : std::string());
  schedule<&SubtitlesSystem::CancelAllSubtitles>(DurationOfTheSubtitle);
}

// Also ends a line early. The pending timer must go too, or it would cut the next line short: with
// a duration of 5 s, a line cancelled at 2 s and followed by another at 3 s would see that one
// cleared at 5 s, not 8 s.
void SubtitlesSystem::CancelAllSubtitles() {
  cancelScheduled();
  AntiLooping = false;
  setLabel("");
}

// Without a label only the text is skipped; AntiLooping and the timer run as usual.
void SubtitlesSystem::setLabel(const std::string& text) {
  if (TheMainText) TheMainText->setText(text);
}

}  // namespace glowplug
