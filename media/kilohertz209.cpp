/*
 * Runs a two-station table radio that is tuned by its knob alone. Each operation passes this
 * object and the step sizes below to TwoStationSet, so the class itself keeps only the scene's
 * parts and the two step counters. Those counters must agree with how the knobs and pointer stand
 * in the scene, because a step moves the parts relative to their current pose.
 */
#include "media/kilohertz209.h"

#include "core/scene_helpers.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/material.h"
#include "engine/scene_object.h"
#include "media/two_station_set.h"

namespace glowplug {

namespace {

constexpr DialSteps kSteps{31, 72, {-0.00415f, 0, 0}};

}  // namespace

void Kilohertz209::reflect(Reflector<Kilohertz209>& r) {
  r.field("volIndex", &Kilohertz209::volIndex)
      .field("tunIndex", &Kilohertz209::tunIndex)
      .field("volume", &Kilohertz209::volume)
      .required("that part of the radio stays still or silent")
      .field("tuning", &Kilohertz209::tuning)
      .required("that part of the radio stays still or silent")
      .field("pointer", &Kilohertz209::pointer)
      .required("that part of the radio stays still or silent")
      .field("scaleLight", &Kilohertz209::scaleLight)
      .required("that part of the radio stays still or silent")
      .field("noises", &Kilohertz209::noises)
      .required("that part of the radio stays still or silent")
      .field("ch1", &Kilohertz209::ch1)
      .required("that part of the radio stays still or silent")
      .field("ch2", &Kilohertz209::ch2)
      .required("that part of the radio stays still or silent")
      .field("audioSource", &Kilohertz209::audioSource)
      .required("that part of the radio stays still or silent")
      .field("isOn", &Kilohertz209::isOn)
      .field("isOff", &Kilohertz209::isOff);
  r.op<&Kilohertz209::VolUp>("VolUp")
      .op<&Kilohertz209::VolDown>("VolDown")
      .op<&Kilohertz209::ChannelUp>("ChannelUp")
      .op<&Kilohertz209::ChannelDown>("ChannelDown");
}

void Kilohertz209::onStart() {
  TwoStationSet::reportSteps(*this);
}

void Kilohertz209::VolUp() {
  TwoStationSet::VolUp(*this, kSteps);
}

void Kilohertz209::VolDown() {
  TwoStationSet::VolDown(*this, kSteps);
}

// Without an antenna to lower, every step of the knob decides what is heard.
void Kilohertz209::ChannelUp() {
  // The constant true fills the argument through which KHz308 passes its antenna state.
  TwoStationSet::ChannelUp(*this, kSteps, true);
}

void Kilohertz209::ChannelDown() {
  TwoStationSet::ChannelDown(*this, kSteps, true);
}

}  // namespace glowplug
