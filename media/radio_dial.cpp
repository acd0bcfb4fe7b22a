/*
 * Holds the dial mechanics that the radios share: null-tolerant helpers for parts and sources, and
 * the stepping of two-station sets. Muting picks which channel is heard and volume scales all
 * three alike, so neither has to know about the other. The tuning functions move only the index,
 * knob and pointer; choosing the channel is a separate call to tuneTo, catchStationAt or
 * loseStations.
 */
#include "media/radio_dial.h"

#include <cmath>
#include <sstream>

#include "core/lamp_glow.h"
#include "core/scene_helpers.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene_object.h"

namespace glowplug {

void turnAboutOwnAxes(SceneObject* part, Vec3 eulerDegrees) {
  if (part) part->rotate(eulerDegrees);
}

void moveAlongOwnAxes(SceneObject* part, Vec3 offset) {
  if (part) part->translate(offset);
}

void setMuted(AudioSource* source, bool muted) {
  if (source) source->mute = muted;
}

void setVolume(AudioSource* source, float volume) {
  if (source) source->volume = volume;
}

void reportStepOutOfRange(const Component& set, std::string_view field, float step, float maxStep) {
  // Whole steps matter because switching and station finding compare for equality: a volume
  // starting at 0.5 goes to 1.5 and never equals 1. The value is only logged, not changed.
  if (step >= 0 && step <= maxStep && std::floor(step) == step) return;
  std::ostringstream line;
  line << set.object().path() << "#" << set.type().name << ": " << field << " is " << step
       << ", expected a whole step from 0 to " << maxStep
       << "; the set may never switch on, off or find a station";
  set.engine().log(line.str());
}

// ---- two-station sets -----------------------------------------------------------------------

Band bandAt(int tunIndex) {
  // Each station is two steps wide, and every other step, including one out of range, counts as
  // noise.
  if (tunIndex == 3 || tunIndex == 4) return Band::FirstStation;
  if (tunIndex == 16 || tunIndex == 17) return Band::SecondStation;
  return Band::Noise;
}

void tuneTo(const TwoStationChannels& channels, Band band) {
  // Exactly one of the three conditions is false for any band, so one channel is left unmuted.
  setMuted(channels.ch1, band != Band::FirstStation);
  setMuted(channels.ch2, band != Band::SecondStation);
  setMuted(channels.noises, band != Band::Noise);
}

void catchStationAt(const TwoStationChannels& channels, int tunIndex) {
  const Band band = bandAt(tunIndex);
  // Between stations the mutes stay as they were, so this does not silence a station already
  // playing; loseStations does that.
  if (band != Band::Noise) tuneTo(channels, band);
}

void loseStations(const TwoStationChannels& channels) {
  tuneTo(channels, Band::Noise);
}

namespace {

// Volume only scales the channels: a set at step 0 is silent because its volumes are 0, and
// keeps whichever channel its tuning left unmuted.
void applyVolume(const TwoStationDial& dial) {
  const float volume = dial.volIndex / kTwoStationMaxVolume;
  setVolume(dial.channels.noises, volume);
  setVolume(dial.channels.ch1, volume);
  setVolume(dial.channels.ch2, volume);
}

void turnVolumeKnob(const TwoStationDial& dial, float degrees) {
  turnAboutOwnAxes(dial.volume, {0, 0, degrees});
}

}  // namespace

void volumeUp(const TwoStationDial& dial, const DialSteps& steps) {
  // Leaving before the knob turns keeps its pose in step with volIndex at the end stop.
  if (dial.volIndex >= kTwoStationMaxVolume) return;
  dial.volIndex += 1;
  turnVolumeKnob(dial, steps.volumeTurnZ);
  applyVolume(dial);
  // True only on the step from 0 to 1, where the volume has just become 1 / 10 = 0.1; later steps
  // neither click nor relight the scale.
  if (dial.volIndex == 1) {
    playOneShot(dial.audioSource, dial.isOn);
    setGlow(dial.scaleLight, true);
  }
}

void volumeDown(const TwoStationDial& dial, const DialSteps& steps) {
  if (dial.volIndex <= 0) return;
  dial.volIndex -= 1;
  turnVolumeKnob(dial, -steps.volumeTurnZ);
  applyVolume(dial);
  if (dial.volIndex == 0) {
    playOneShot(dial.audioSource, dial.isOff);
    setGlow(dial.scaleLight, false);
  }
}

bool tuneUp(const TwoStationDial& dial, const DialSteps& steps) {
  // False means that the dial was at its end and nothing moved, so the caller can tell that the
  // band is unchanged.
  if (dial.tunIndex >= kTwoStationMaxTuning) return false;
  dial.tunIndex += 1;
  turnAboutOwnAxes(dial.tuning, {0, 0, steps.tuningTurnZ});
  moveAlongOwnAxes(dial.pointer, steps.pointerMove);
  return true;
}

bool tuneDown(const TwoStationDial& dial, const DialSteps& steps) {
  if (dial.tunIndex <= 0) return false;
  dial.tunIndex -= 1;
  turnAboutOwnAxes(dial.tuning, {0, 0, -steps.tuningTurnZ});
  moveAlongOwnAxes(dial.pointer, -steps.pointerMove);
  return true;
}

}  // namespace glowplug
