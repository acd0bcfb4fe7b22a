// The operations the two-station radios share, written once over the fields each set declares
// itself (volIndex, tunIndex, volume, tuning, pointer, scaleLight, noises, ch1, ch2, audioSource,
// isOn, isOff). It holds nothing of its own: each set keeps its fields in its own order and its
// operations under their own names, and those operations call these.
#pragma once

#include "media/radio_dial.h"

namespace glowplug {

struct TwoStationSet {
  template <class Set>
  static TwoStationChannels channels(const Set& set) {
    return {set.noises, set.ch1, set.ch2};
  }

  template <class Set>
  static TwoStationDial dial(Set& set) {
    return {set.volIndex,   set.tunIndex,  set.volume,      set.tuning, set.pointer,
            set.scaleLight, channels(set), set.audioSource, set.isOn,   set.isOff};
  }

  // Says once, at start, when a step the scene gave is out of the knobs' range.
  template <class Set>
  static void reportSteps(const Set& set) {
    reportStepOutOfRange(set, "volIndex", set.volIndex, kTwoStationMaxVolume);
    reportStepOutOfRange(set, "tunIndex", static_cast<float>(set.tunIndex), kTwoStationMaxTuning);
  }

  template <class Set>
  static void VolUp(Set& set, const DialSteps& steps) {
    volumeUp(dial(set), steps);
  }

  template <class Set>
  static void VolDown(Set& set, const DialSteps& steps) {
    volumeDown(dial(set), steps);
  }

  // One tuning step; the channels follow the new step only while the set `hears` (a set whose
  // antenna is lowered hears nothing new, whatever the pointer passes).
  template <class Set>
  static void ChannelUp(Set& set, const DialSteps& steps, bool hears) {
    if (tuneUp(dial(set), steps) && hears) tuneTo(channels(set), bandAt(set.tunIndex));
  }

  template <class Set>
  static void ChannelDown(Set& set, const DialSteps& steps, bool hears) {
    if (tuneDown(dial(set), steps) && hears) tuneTo(channels(set), bandAt(set.tunIndex));
  }
};

}  // namespace glowplug
