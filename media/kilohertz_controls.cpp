/*
 * Runs a one-station radio with its own lamp and antenna. Two things decide the sound
 * independently: VolIndex sets the volume of both looping channels, and the tuning step together
 * with IsAntenna sets which of them are muted. The set can therefore be tuned while silent and
 * comes up on the right channel. Clicks go through a third source that the volume knob leaves
 * alone. The lamp shares only that source and its clips with the radio, and works whether or not
 * the set is on.
 */
#include "media/kilohertz_controls.h"

#include "core/lamp_glow.h"
#include "core/scene_helpers.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/material.h"
#include "engine/scene_object.h"
#include "media/radio_dial.h"

namespace glowplug {

void KilohertzControls::reflect(Reflector<KilohertzControls>& r) {
  r.field("IsAntenna", &KilohertzControls::IsAntenna)
      .field("LightOn", &KilohertzControls::LightOn)
      .field("VolIndex", &KilohertzControls::VolIndex)
      .field("TuneIndex", &KilohertzControls::TuneIndex)
      .field("VecAntenna", &KilohertzControls::VecAntenna)
      .field("VecSwitch", &KilohertzControls::VecSwitch)
      .field("VecVolume", &KilohertzControls::VecVolume)
      .field("VecTuning", &KilohertzControls::VecTuning)
      .field("VecPointer", &KilohertzControls::VecPointer)
      .field("RotAntenna", &KilohertzControls::RotAntenna)
      .required("that part of the radio stays still or silent")
      .field("RotSwitch", &KilohertzControls::RotSwitch)
      .required("that part of the radio stays still or silent")
      .field("RotVolume", &KilohertzControls::RotVolume)
      .required("that part of the radio stays still or silent")
      .field("RotTuning", &KilohertzControls::RotTuning)
      .required("that part of the radio stays still or silent")
      .field("RotPointer", &KilohertzControls::RotPointer)
      .required("that part of the radio stays still or silent")
      .field("RadioLight", &KilohertzControls::RadioLight)
      .required("that part of the radio stays still or silent")
      .field("LampMaterial", &KilohertzControls::LampMaterial)
      .required("that part of the radio stays still or silent")
      .field("ClipSwitchOn", &KilohertzControls::ClipSwitchOn)
      .field("ClipSwitchOff", &KilohertzControls::ClipSwitchOff)
      .field("ClipAntennaOn", &KilohertzControls::ClipAntennaOn)
      .field("ClipAntennaOff", &KilohertzControls::ClipAntennaOff)
      .field("MainAudioSource", &KilohertzControls::MainAudioSource)
      .required("that part of the radio stays still or silent")
      .field("SourceStation", &KilohertzControls::SourceStation)
      .required("that part of the radio stays still or silent")
      .field("SourceInterferences", &KilohertzControls::SourceInterferences)
      .required("that part of the radio stays still or silent");
  r.op<&KilohertzControls::VolumeUp>("VolumeUp")
      .op<&KilohertzControls::VolumeDown>("VolumeDown")
      .op<&KilohertzControls::TuneUp>("TuneUp")
      .op<&KilohertzControls::TuneDown>("TuneDown")
      .op<&KilohertzControls::TakeAntenna>("TakeAntenna")
      .op<&KilohertzControls::SwitchOnTheLight>("SwitchOnTheLight");
}

// Only reports bad steps. It neither corrects them nor applies volumes, mutes or poses, so the
// scene has to supply a starting state that agrees with the two indexes, IsAntenna and LightOn.
void KilohertzControls::onStart() {
  reportStepOutOfRange(*this, "VolIndex", VolIndex, kMaxVolume);
  reportStepOutOfRange(*this, "TuneIndex", TuneIndex, kMaxTuning);
}

void KilohertzControls::applyVolume() {
  // Both operands are floats, so the steps give fractions: step 3 gives 3 / 12 = 0.25, step 12
  // gives 1. Both channels get the same value, so tuning between them keeps the loudness setting.
  const float volume = VolIndex / kMaxVolume;
  setVolume(SourceInterferences, volume);
  setVolume(SourceStation, volume);
}

void KilohertzControls::VolumeUp() {
  // At the top step nothing happens at all. Turning the knob before this test would let it drift
  // away from VolIndex, as its pose is only ever changed by relative turns.
  if (VolIndex >= kMaxVolume) return;
  VolIndex += 1;
  turnAboutOwnAxes(RotVolume, VecVolume);
  applyVolume();
  // Reached at 1 only when coming up from 0, so the click marks switching on and not each step.
  // The exact comparison relies on VolIndex being a whole number.
  if (VolIndex == 1) playOneShot(MainAudioSource, ClipSwitchOn);
}

// The set clicks off with the same click it clicks on with; the switch-off click is the lamp's.
void KilohertzControls::VolumeDown() {
  // Stops at 0, which keeps the volume from going negative and the click below from repeating on
  // further turns.
  if (VolIndex <= 0) return;
  VolIndex -= 1;
  turnAboutOwnAxes(RotVolume, -VecVolume);
  applyVolume();
  if (VolIndex == 0) playOneShot(MainAudioSource, ClipSwitchOn);
}

void KilohertzControls::TuneUp() {
  if (TuneIndex >= kMaxTuning) return;
  TuneIndex += 1;
  turnAboutOwnAxes(RotTuning, VecTuning);
  moveAlongOwnAxes(RotPointer, VecPointer);
  // Runs after the index has changed, because the mutes are chosen from the new step: going from
  // 25 to 26 brings the station in, going from 27 to 28 loses it.
  followTuning();
}

void KilohertzControls::TuneDown() {
  if (TuneIndex <= 0) return;
  TuneIndex -= 1;
  turnAboutOwnAxes(RotTuning, -VecTuning);
  moveAlongOwnAxes(RotPointer, -VecPointer);
  followTuning();
}

// At the station the broadcast always comes through, the interference over it unless the
// antenna is raised; anywhere else there is only interference.
void KilohertzControls::followTuning() {
  // The station spans steps 26 and 27. With the antenna down both channels play there; with it up
  // only the station does.
  if (onStationStep()) {
    setMuted(SourceStation, false);
    setMuted(SourceInterferences, IsAntenna);
    return;
  }
  setMuted(SourceStation, true);
  setMuted(SourceInterferences, false);
}

void KilohertzControls::TakeAntenna() {
  IsAntenna = !IsAntenna;
  // Away from the station the interference is the only channel playing, so raising the antenna
  // must not mute it; followTuning applies IsAntenna once the knob reaches the station.
  if (onStationStep()) setMuted(SourceInterferences, IsAntenna);
  turnAboutOwnAxes(RotAntenna, IsAntenna ? VecAntenna : -VecAntenna);
  playOneShot(MainAudioSource, IsAntenna ? ClipAntennaOn : ClipAntennaOff);
}

void KilohertzControls::SwitchOnTheLight() {
  // Flipped first, so the lamp, the switch's turn, the glow and the click below all follow the new
  // state.
  LightOn = !LightOn;
  setActive(RadioLight, LightOn);
  turnAboutOwnAxes(RotSwitch, LightOn ? VecSwitch : -VecSwitch);
  setGlow(LampMaterial, LightOn);
  playOneShot(MainAudioSource, LightOn ? ClipSwitchOn : ClipSwitchOff);
}

}  // namespace glowplug
