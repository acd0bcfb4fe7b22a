#include "media/khz308.h"

#include "core/missing_reference.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/material.h"
#include "engine/scene_object.h"

namespace glowplug {

namespace {

constexpr DialSteps kSteps{-36, 36, {0, 0.0035f, 0}};
// The antenna slides out and back along its own Y axis, scene units.
constexpr Vec3 kAntennaTravel{0, 0.11f, 0};

}  // namespace

void KHz308::reflect(Reflector<KHz308>& r) {
  r.field("isAntened", &KHz308::isAntened)
      .field("volIndex", &KHz308::volIndex)
      .field("tunIndex", &KHz308::tunIndex)
      .field("antena", &KHz308::antena)
      .field("volume", &KHz308::volume)
      .field("tuning", &KHz308::tuning)
      .field("pointer", &KHz308::pointer)
      .field("scaleLight", &KHz308::scaleLight)
      .field("noises", &KHz308::noises)
      .field("ch1", &KHz308::ch1)
      .field("ch2", &KHz308::ch2)
      .field("audioSource", &KHz308::audioSource)
      .field("isOn", &KHz308::isOn)
      .field("isOff", &KHz308::isOff)
      .field("OnAntena", &KHz308::OnAntena)
      .field("OffAntena", &KHz308::OffAntena);
  r.op<&KHz308::VolUp>("VolUp")
      .op<&KHz308::VolDown>("VolDown")
      .op<&KHz308::ChannelUp>("ChannelUp")
      .op<&KHz308::ChannelDown>("ChannelDown")
      .op<&KHz308::AntenaOn>("AntenaOn");
}

void KHz308::onStart() {
  reportMissingReferences(*this,
                          {{antena, "antena"},
                           {volume, "volume"},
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

TwoStationDial KHz308::dial() {
  return {volIndex,   tunIndex,   volume,      tuning, pointer,
          scaleLight, channels(), audioSource, isOn,   isOff};
}

void KHz308::VolUp() {
  volumeUp(dial(), kSteps);
}

void KHz308::VolDown() {
  volumeDown(dial(), kSteps);
}

void KHz308::ChannelUp() {
  if (tuneUp(dial(), kSteps)) followTuning();
}

void KHz308::ChannelDown() {
  if (tuneDown(dial(), kSteps)) followTuning();
}

// With the antenna pushed in the set hears nothing new, whatever the pointer passes.
void KHz308::followTuning() {
  if (isAntened) tuneTo(channels(), bandAt(tunIndex));
}

void KHz308::AntenaOn() {
  isAntened = !isAntened;
  if (!isAntened) {
    loseStations(channels());
    playClick(audioSource, OffAntena);
    moveAlongOwnAxes(antena, -kAntennaTravel);
    return;
  }
  moveAlongOwnAxes(antena, kAntennaTravel);
  playClick(audioSource, OnAntena);
  catchStationAt(channels(), tunIndex);
}

}  // namespace glowplug
