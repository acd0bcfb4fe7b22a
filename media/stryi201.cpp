/*
 * Binds one radio set to the shared two-station code: the knob operations pass this set's fields
 * and step sizes to TwoStationSet, which changes volIndex and tunIndex in place. The antenna flag
 * decides whether a tuning step reaches the channels; the knob and pointer move either way. The
 * lamp is independent of the radio's power and shares only the click source and clips with it.
 */
#include "media/stryi201.h"

#include "core/scene_helpers.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/scene_object.h"
#include "media/two_station_set.h"

namespace glowplug {

namespace {

// Ten volume steps of 27 degrees make a 270-degree sweep, and twenty tuning steps of -36 make two
// full turns while the pointer travels 0.057 units.
constexpr DialSteps kSteps{27, -36, {-0.00285f, 0, 0}};
// The antenna folds up and down on its hinge about its own Z axis, degrees.
constexpr Vec3 kAntennaSwing{0, 0, 90};
// The lamp's switch is pushed in and springs out along its own Y axis, scene units.
constexpr Vec3 kSwitchTravel{0, 0.008f, 0};

}  // namespace

void Stryi201::reflect(Reflector<Stryi201>& r) {
  r.field("isAntened", &Stryi201::isAntened)
      .field("isLight", &Stryi201::isLight)
      .field("volIndex", &Stryi201::volIndex)
      .field("tunIndex", &Stryi201::tunIndex)
      .field("antena", &Stryi201::antena)
      .required("that part of the radio stays still or silent")
      .field("volume", &Stryi201::volume)
      .required("that part of the radio stays still or silent")
      .field("tuning", &Stryi201::tuning)
      .required("that part of the radio stays still or silent")
      .field("_switch", &Stryi201::_switch)
      .required("that part of the radio stays still or silent")
      .field("pointer", &Stryi201::pointer)
      .required("that part of the radio stays still or silent")
      .field("_light", &Stryi201::_light)
      .required("that part of the radio stays still or silent")
      .field("scaleLight", &Stryi201::scaleLight)
      .required("that part of the radio stays still or silent")
      .field("noises", &Stryi201::noises)
      .required("that part of the radio stays still or silent")
      .field("ch1", &Stryi201::ch1)
      .required("that part of the radio stays still or silent")
      .field("ch2", &Stryi201::ch2)
      .required("that part of the radio stays still or silent")
      .field("audioSource", &Stryi201::audioSource)
      .required("that part of the radio stays still or silent")
      .field("isOn", &Stryi201::isOn)
      .field("isOff", &Stryi201::isOff);
  r.op<&Stryi201::VolUp>("VolUp")
      .op<&Stryi201::VolDown>("VolDown")
      .op<&Stryi201::ChannelUp>("ChannelUp")
      .op<&Stryi201::ChannelDown>("ChannelDown")
      .op<&Stryi201::AntenaOn>("AntenaOn")
      .op<&Stryi201::LightUp>("LightUp");
}

void Stryi201::onStart() {
  TwoStationSet::reportSteps(*this);
}

void Stryi201::VolUp() {
  TwoStationSet::VolUp(*this, kSteps);
}

void Stryi201::VolDown() {
  TwoStationSet::VolDown(*this, kSteps);
}

void Stryi201::ChannelUp() {
  // With the antenna raised, the step from 2 to 3 brings in ch1 and the step from 4 to 5 returns
  // to noise; with it lowered, tunIndex still advances but the muting stays.
  TwoStationSet::ChannelUp(*this, kSteps, isAntened);
}

void Stryi201::ChannelDown() {
  TwoStationSet::ChannelDown(*this, kSteps, isAntened);
}

// The hinge makes no sound of its own.
void Stryi201::AntenaOn() {
  isAntened = !isAntened;
  if (!isAntened) {
    loseStations(TwoStationSet::channels(*this));
    turnAboutOwnAxes(antena, -kAntennaSwing);
    return;
  }
  turnAboutOwnAxes(antena, kAntennaSwing);
  // Picks up whatever was tuned while the antenna was down: at step 16 ch2 comes in at once, at
  // step 10 the noise simply goes on.
  catchStationAt(TwoStationSet::channels(*this), tunIndex);
}

void Stryi201::LightUp() {
  isLight = !isLight;
  if (_light) _light->setEnabled(isLight);
  // The move is relative to where the switch stands, so its position in the scene has to match the
  // starting isLight.
  moveAlongOwnAxes(_switch, isLight ? kSwitchTravel : -kSwitchTravel);
  playOneShot(audioSource, isLight ? isOn : isOff);
}

}  // namespace glowplug
