#include "media/telly_unit.h"

#include <cmath>
#include <sstream>
#include <string_view>

#include "core/lamp_glow.h"
#include "core/restart.h"
#include "core/scene_helpers.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/video.h"
#include "media/radio_dial.h"

namespace glowplug {

namespace {

constexpr float kLastTunerPosition = 7;
constexpr float kChannelPosition = 1;
constexpr float kMaxVolume = 12;

void log(const Component& set, std::string_view problem) {
  set.engine().log(set.object().path() + "#" + set.type().name + ": " + std::string(problem));
}

// A step that is not a whole number in range never lands on the positions the set reacts to.
void reportStep(const Component& set, std::string_view field, float step, float last,
                std::string_view consequence) {
  if (step >= 0 && step <= last && std::floor(step) == step) return;
  std::ostringstream line;
  line << field << " is " << step << ", expected a whole number from 0 to " << last << "; "
       << consequence;
  log(set, line.str());
}

}  // namespace

void TellyUnit::reflect(Reflector<TellyUnit>& r) {
  r.field("SwitchOn", &TellyUnit::SwitchOn)
      .field("Antenned", &TellyUnit::Antenned)
      .field("TunerIndex", &TellyUnit::TunerIndex)
      .field("VolumeIndex", &TellyUnit::VolumeIndex)
      .field("MainSwitchVector", &TellyUnit::MainSwitchVector)
      .field("AntenaVector", &TellyUnit::AntenaVector)
      .field("TunerVector", &TellyUnit::TunerVector)
      .field("VolumeVector", &TellyUnit::VolumeVector)
      .field("MainSwitchTransform", &TellyUnit::MainSwitchTransform)
      .required("that part of the television stays still, dark or silent")
      .field("AntennaTransform", &TellyUnit::AntennaTransform)
      .required("that part of the television stays still, dark or silent")
      .field("TunerTransform", &TellyUnit::TunerTransform)
      .required("that part of the television stays still, dark or silent")
      .field("VolumeTransform", &TellyUnit::VolumeTransform)
      .required("that part of the television stays still, dark or silent")
      .field("CRT_ScreenMaterial", &TellyUnit::CRT_ScreenMaterial)
      .required("that part of the television stays still, dark or silent")
      .field("CRT_Screen", &TellyUnit::CRT_Screen)
      .required("that part of the television stays still, dark or silent")
      .field("FirstChannel", &TellyUnit::FirstChannel)
      .required("that part of the television stays still, dark or silent")
      .field("Interferences", &TellyUnit::Interferences)
      .required("that part of the television stays still, dark or silent")
      .field("LiftUpAntennaClip", &TellyUnit::LiftUpAntennaClip)
      .field("LiftDownAntennaClip", &TellyUnit::LiftDownAntennaClip)
      .field("SwitchOnClip", &TellyUnit::SwitchOnClip)
      .field("SwitchOffClip", &TellyUnit::SwitchOffClip)
      .field("ScreenPlayer", &TellyUnit::ScreenPlayer)
      .required("that part of the television stays still, dark or silent")
      .field("MainAudioSource", &TellyUnit::MainAudioSource)
      .required("that part of the television stays still, dark or silent")
      .field("FullRangeSpeakerSource", &TellyUnit::FullRangeSpeakerSource)
      .required("that part of the television stays still, dark or silent");
  r.op<&TellyUnit::SwitchOnTheTV>("SwitchOnTheTV")
      .op<&TellyUnit::LiftUpTheAntenna>("LiftUpTheAntenna")
      .op<&TellyUnit::TuneUp>("TuneUp")
      .op<&TellyUnit::VolumeUp>("VolumeUp")
      .op<&TellyUnit::VolumeDown>("VolumeDown");
}

// ---- start: say once what the scene left out ------------------------------------------------

void TellyUnit::onStart() {
  reportScreenWiring();
  reportStep(*this, "TunerIndex", TunerIndex, kLastTunerPosition,
             "the channel never comes in until the tuner has come round to 0");
  reportStep(*this, "VolumeIndex", VolumeIndex, kMaxVolume,
             "the volume knob stops short of its ends");
}

// The picture starts over only through the screen's reactivation, so the player has to sit on
// the screen (or below it) and start by itself when it becomes active.
void TellyUnit::reportScreenWiring() const {
  if (!ScreenPlayer || !CRT_Screen) return;
  const SceneObject& holder = ScreenPlayer->object();
  if (&holder != CRT_Screen && !holder.isChildOf(CRT_Screen)) {
    log(*this, "ScreenPlayer is on " + holder.path() + ", outside CRT_Screen " +
                   CRT_Screen->path() + "; the picture does not follow the set");
  }
  if (!ScreenPlayer->playOnAwake) {
    log(*this, "ScreenPlayer does not play on awake; the screen stays without a picture");
  }
}

// ---- the picture ------------------------------------------------------------------------------

bool TellyUnit::receivesChannel() const {
  return Antenned && TunerIndex == kChannelPosition;
}

VideoClip* TellyUnit::pictureClip() const {
  return receivesChannel() ? FirstChannel : Interferences;
}

// Leaves the screen active with the picture the tuner and antenna give, from its beginning.
void TellyUnit::refreshPicture() {
  if (CRT_Screen && ScreenPlayer) {
    restartWithVideo(*CRT_Screen, *ScreenPlayer, pictureClip());
    return;
  }
  if (ScreenPlayer) ScreenPlayer->clip = pictureClip();
  setActive(CRT_Screen, true);
}

// ---- main switch --------------------------------------------------------------------------

void TellyUnit::SwitchOnTheTV() {
  SwitchOn = !SwitchOn;
  if (SwitchOn) {
    switchedOn();
  } else {
    switchedOff();
  }
}

// The refresh is what activates the screen: activating it first and then restarting it would
// start the picture twice in one press.
void TellyUnit::switchedOn() {
  moveAlongOwnAxes(MainSwitchTransform, MainSwitchVector);
  setGlow(CRT_ScreenMaterial, true);
  playSound(SwitchOnClip);
  refreshPicture();
}

void TellyUnit::switchedOff() {
  setActive(CRT_Screen, false);
  moveAlongOwnAxes(MainSwitchTransform, -MainSwitchVector);
  setGlow(CRT_ScreenMaterial, false);
  playSound(SwitchOffClip);
}

// ---- antenna --------------------------------------------------------------------------------

void TellyUnit::LiftUpTheAntenna() {
  Antenned = !Antenned;
  if (Antenned) {
    antennaRaised();
  } else {
    antennaLowered();
  }
}

// Only the channel's position gains anything from the antenna; elsewhere the interference goes
// on as it was.
void TellyUnit::antennaRaised() {
  turnAboutOwnAxes(AntennaTransform, AntenaVector);
  playSound(LiftUpAntennaClip);
  if (SwitchOn && TunerIndex == kChannelPosition) refreshPicture();
}

void TellyUnit::antennaLowered() {
  if (SwitchOn) refreshPicture();
  turnAboutOwnAxes(AntennaTransform, -AntenaVector);
  playSound(LiftDownAntennaClip);
}

// ---- tuner ----------------------------------------------------------------------------------

// Eight positions round and round; past the last the knob snaps back to its rest orientation.
// The tuner makes no sound of its own.
void TellyUnit::TuneUp() {
  if (TunerIndex < kLastTunerPosition) {
    TunerIndex += 1;
    turnAboutOwnAxes(TunerTransform, TunerVector);
  } else {
    TunerIndex = 0;
    if (TunerTransform) TunerTransform->setLocalEulerAngles(Vec3{});
  }
  if (SwitchOn) refreshPicture();
}

// ---- volume ---------------------------------------------------------------------------------

void TellyUnit::VolumeUp() {
  stepVolume(1);
}

void TellyUnit::VolumeDown() {
  stepVolume(-1);
}

// The knob works whether the set is on or off; at its ends it does nothing.
void TellyUnit::stepVolume(float step) {
  const bool free = step > 0 ? VolumeIndex < kMaxVolume : VolumeIndex > 0;
  if (!free) return;
  VolumeIndex += step;
  setVolume(FullRangeSpeakerSource, VolumeIndex / kMaxVolume);
  turnAboutOwnAxes(VolumeTransform, step > 0 ? VolumeVector : -VolumeVector);
}

void TellyUnit::playSound(AudioClip* clip) {
  playOneShot(MainAudioSource, clip);
}

}  // namespace glowplug
