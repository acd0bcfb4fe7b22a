#include "media/stryi201.h"

#include "core/missing_reference.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/scene_object.h"

namespace glowplug {

namespace {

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
      .field("volume", &Stryi201::volume)
      .field("tuning", &Stryi201::tuning)
      .field("_switch", &Stryi201::_switch)
      .field("pointer", &Stryi201::pointer)
      .field("_light", &Stryi201::_light)
      .field("scaleLight", &Stryi201::scaleLight)
      .field("noises", &Stryi201::noises)
      .field("ch1", &Stryi201::ch1)
      .field("ch2", &Stryi201::ch2)
      .field("audioSource", &Stryi201::audioSource)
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
  reportMissingReferences(*this,
                          {{antena, "antena"},
                           {volume, "volume"},
                           {tuning, "tuning"},
                           {_switch, "_switch"},
                           {pointer, "pointer"},
                           {_light, "_light"},
                           {scaleLight, "scaleLight"},
                           {noises, "noises"},
                           {ch1, "ch1"},
                           {ch2, "ch2"},
                           {audioSource, "audioSource"}},
                          "that part of the radio stays still or silent");
  reportStepOutOfRange(*this, "volIndex", volIndex, kTwoStationMaxVolume);
  reportStepOutOfRange(*this, "tunIndex", static_cast<float>(tunIndex), kTwoStationMaxTuning);
}

TwoStationDial Stryi201::dial() {
  return {volIndex,   tunIndex,   volume,      tuning, pointer,
          scaleLight, channels(), audioSource, isOn,   isOff};
}

void Stryi201::VolUp() {
  volumeUp(dial(), kSteps);
}

void Stryi201::VolDown() {
  volumeDown(dial(), kSteps);
}

void Stryi201::ChannelUp() {
  if (tuneUp(dial(), kSteps)) followTuning();
}

void Stryi201::ChannelDown() {
  if (tuneDown(dial(), kSteps)) followTuning();
}

// With the antenna folded down the set hears nothing new, whatever the pointer passes.
void Stryi201::followTuning() {
  if (isAntened) tuneTo(channels(), bandAt(tunIndex));
}

// The hinge makes no sound of its own.
void Stryi201::AntenaOn() {
  isAntened = !isAntened;
  if (!isAntened) {
    loseStations(channels());
    turnAboutOwnAxes(antena, -kAntennaSwing);
    return;
  }
  turnAboutOwnAxes(antena, kAntennaSwing);
  catchStationAt(channels(), tunIndex);
}

void Stryi201::LightUp() {
  isLight = !isLight;
  if (_light) _light->setEnabled(isLight);
  moveAlongOwnAxes(_switch, isLight ? kSwitchTravel : -kSwitchTravel);
  playClick(audioSource, isLight ? isOn : isOff);
}

}  // namespace glowplug
