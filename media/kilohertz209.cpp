#include "media/kilohertz209.h"

#include "core/missing_reference.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/material.h"
#include "engine/scene_object.h"

namespace glowplug {

namespace {

constexpr DialSteps kSteps{31, 72, {-0.00415f, 0, 0}};

}  // namespace

void Kilohertz209::reflect(Reflector<Kilohertz209>& r) {
  r.field("volIndex", &Kilohertz209::volIndex)
      .field("tunIndex", &Kilohertz209::tunIndex)
      .field("volume", &Kilohertz209::volume)
      .field("tuning", &Kilohertz209::tuning)
      .field("pointer", &Kilohertz209::pointer)
      .field("scaleLight", &Kilohertz209::scaleLight)
      .field("noises", &Kilohertz209::noises)
      .field("ch1", &Kilohertz209::ch1)
      .field("ch2", &Kilohertz209::ch2)
      .field("audioSource", &Kilohertz209::audioSource)
      .field("isOn", &Kilohertz209::isOn)
      .field("isOff", &Kilohertz209::isOff);
  r.op<&Kilohertz209::VolUp>("VolUp")
      .op<&Kilohertz209::VolDown>("VolDown")
      .op<&Kilohertz209::ChannelUp>("ChannelUp")
      .op<&Kilohertz209::ChannelDown>("ChannelDown");
}

void Kilohertz209::onStart() {
  reportMissingReferences(*this,
                          {{volume, "volume"},
                           {tuning, "tuning"},
                           {pointer, "pointer"},
                           {scaleLight, "scaleLight"},
                           {noises, "noises"},
                           {ch1, "ch1"},
                           {ch2, "ch2"},
                           {audioSource, "audioSource"}},
                          "that part of the radio stays still or silent");
  reportStepOutOfRange(*this, "volIndex", volIndex, kTwoStationMaxVolume);
  reportStepOutOfRange(*this, "tunIndex", static_cast<float>(tunIndex), kTwoStationMaxTuning);
}

TwoStationDial Kilohertz209::dial() {
  return {volIndex,   tunIndex,   volume,      tuning, pointer,
          scaleLight, channels(), audioSource, isOn,   isOff};
}

void Kilohertz209::VolUp() {
  volumeUp(dial(), kSteps);
}

void Kilohertz209::VolDown() {
  volumeDown(dial(), kSteps);
}

// Without an antenna to lower, every step of the knob decides what is heard.
void Kilohertz209::ChannelUp() {
  if (tuneUp(dial(), kSteps)) tuneTo(channels(), bandAt(tunIndex));
}

void Kilohertz209::ChannelDown() {
  if (tuneDown(dial(), kSteps)) tuneTo(channels(), bandAt(tunIndex));
}

}  // namespace glowplug
