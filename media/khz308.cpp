/*
 * Runs a two-station table radio that needs its antenna raised to hear a station. The volume and
 * tuning operations hand this object and its step sizes to TwoStationSet, while the antenna is
 * worked here, since it changes what is heard without moving the dial. Parts are turned and moved
 * relative to where they stand, so the step fields and isAntened must match the pose the scene
 * starts with.
 */
#include "media/khz308.h"

#include "core/scene_helpers.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/material.h"
#include "engine/scene_object.h"
#include "media/two_station_set.h"

namespace glowplug {

namespace {

// Two knob turns in degrees and the pointer's shift, for one step. From tuning step 0 to 20 the
// pointer slides 20 x 0.0035 = 0.07 scene units along its own Y axis.
constexpr DialSteps kSteps{-36, 36, {0, 0.0035f, 0}};
// The antenna slides out and back along its own Y axis, scene units.
constexpr Vec3 kAntennaTravel{0, 0.11f, 0};

}  // namespace

void KHz308::reflect(Reflector<KHz308>& r) {
  r.field("isAntened", &KHz308::isAntened)
      .field("volIndex", &KHz308::volIndex)
      .field("tunIndex", &KHz308::tunIndex)
      .field("antena", &KHz308::antena)
      .required("that part of the radio stays still or silent")
      .field("volume", &KHz308::volume)
      .required("that part of the radio stays still or silent")
      .field("tuning", &KHz308::tuning)
      .required("that part of the radio stays still or silent")
      .field("pointer", &KHz308::pointer)
      .required("that part of the radio stays still or silent")
      .field("scaleLight", &KHz308::scaleLight)
      .required("that part of the radio stays still or silent")
      .field("noises", &KHz308::noises)
      .required("that part of the radio stays still or silent")
      .field("ch1", &KHz308::ch1)
      .required("that part of the radio stays still or silent")
      .field("ch2", &KHz308::ch2)
      .required("that part of the radio stays still or silent")
      .field("audioSource", &KHz308::audioSource)
      .required("that part of the radio stays still or silent")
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
  TwoStationSet::reportSteps(*this);
}

void KHz308::VolUp() {
  TwoStationSet::VolUp(*this, kSteps);
}

void KHz308::VolDown() {
  TwoStationSet::VolDown(*this, kSteps);
}

void KHz308::ChannelUp() {
  TwoStationSet::ChannelUp(*this, kSteps, isAntened);
}

void KHz308::ChannelDown() {
  TwoStationSet::ChannelDown(*this, kSteps, isAntened);
}

void KHz308::AntenaOn() {
  isAntened = !isAntened;
  if (!isAntened) {
    // Noise replaces either station whatever the tuning step is, so tunIndex is not consulted
    // here.
    loseStations(TwoStationSet::channels(*this));
    playOneShot(audioSource, OffAntena);
    moveAlongOwnAxes(antena, -kAntennaTravel);
    return;
  }
  moveAlongOwnAxes(antena, kAntennaTravel);
  playOneShot(audioSource, OnAntena);
  // At step 16 this unmutes ch2 and mutes ch1 and the noise. At step 10 it changes nothing, so the
  // noise left by the lowered antenna goes on.
  catchStationAt(TwoStationSet::channels(*this), tunIndex);
}

}  // namespace glowplug
