// One line of text under a recorded voice: the callers on the telephone and the passengers who
// get into the taxi. One line at a time, each for the same fixed time, and only while the player
// has subtitles switched on in the town's settings.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AirfieldSetup;
class TextLabel;

class SubtitlesSystem : public Component {
  GLOWPLUG_COMPONENT(SubtitlesSystem)

 private:
  bool AntiLooping = false;  // a line is on screen; new lines are dropped, not queued

 public:
  float DurationOfTheSubtitle = 0;            // seconds every line stays, however long its voice is
  std::vector<std::string> SubLines;          // the texts; the show operations use entries 0 to 18
  TextLabel* TheMainText = nullptr;           // where the line is shown
  AirfieldSetup* TheAirFieldSetup = nullptr;  // its areSubtitles switches the lines on

  // The lines are interleaved as the voices were recorded: the three one-off callers, passenger
  // orders 1-3, passengers 1-3 in the taxi, then orders 4-8 and passengers 4-8.
  static constexpr size_t kLineCount = 19;

  void onStart() override;

  void ThePhoneTalk1() { show(0); }
  void ThePhoneTalk2() { show(1); }
  void ThePhoneTalk3() { show(2); }
  void ThePhonePassenger1() { show(3); }
  void ThePhonePassenger2() { show(4); }
  void ThePhonePassenger3() { show(5); }
  void ThePassenger1Speach() { show(6); }
  void ThePassenger2Speach() { show(7); }
  void ThePassenger3Speach() { show(8); }
  void ThePhonePassenger4() { show(9); }
  void ThePhonePassenger5() { show(10); }
  void ThePhonePassenger6() { show(11); }
  void ThePhonePassenger7() { show(12); }
  void ThePhonePassenger8() { show(13); }
  void ThePassenger4Speach() { show(14); }
  void ThePassenger5Speach() { show(15); }
  void ThePassenger6Speach() { show(16); }
  void ThePassenger7Speach() { show(17); }
  void ThePassenger8Speach() { show(18); }
  void CancelAllSubtitles();

  bool antiLooping() const { return AntiLooping; }

  static void reflect(Reflector<SubtitlesSystem>& r);

 private:
  void show(size_t line);
  void setLabel(const std::string& text);
};

}  // namespace glowplug
