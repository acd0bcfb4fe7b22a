// What the radio sets share. A set's channels are looping sounds the scene starts at load; a set
// never plays or stops them, it only mutes them and sets their volume, so the knobs alone decide
// what is heard. The volume knob doubles as the power switch: its first step up clicks the set on
// and lights the scale, its last step down clicks it off.
#pragma once

#include <string_view>

#include "engine/component.h"
#include "engine/math.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class Material;
class SceneObject;

// ---- parts that may be missing from a half-wired scene (each does nothing when null) --------

void turnAboutOwnAxes(SceneObject* part, Vec3 eulerDegrees);
void moveAlongOwnAxes(SceneObject* part, Vec3 offset);
void setMuted(AudioSource* source, bool muted);
void setVolume(AudioSource* source, float volume);

// Logs one line when a step the scene gave is not a whole number from 0 to `maxStep`: such a
// set never reaches the steps where it switches on, off or finds a station.
void reportStepOutOfRange(const Component& set, std::string_view field, float step, float maxStep);

// ---- the two-station sets -------------------------------------------------------------------

inline constexpr float kTwoStationMaxVolume = 10;
inline constexpr int kTwoStationMaxTuning = 20;

// The looping channels of a two-station set.
struct TwoStationChannels {
  AudioSource* noises = nullptr;
  AudioSource* ch1 = nullptr;
  AudioSource* ch2 = nullptr;
};

// What a tuning step lands on: steps 3 and 4 are the first station, 16 and 17 the second, every
// other step is noise.
enum class Band { FirstStation, SecondStation, Noise };
Band bandAt(int tunIndex);

// Unmutes the band's channel and mutes the other two.
void tuneTo(const TwoStationChannels& channels, Band band);
// Raising an antenna: the station under the pointer comes in; between stations the channels
// stay as they were.
void catchStationAt(const TwoStationChannels& channels, int tunIndex);
// Lowering an antenna: only noise is left.
void loseStations(const TwoStationChannels& channels);

// How far one step up moves a set's parts; a step down moves them back by the same amount.
struct DialSteps {
  float volumeTurnZ = 0;  // degrees the volume knob turns about its own Z axis
  float tuningTurnZ = 0;  // degrees the tuning knob turns about its own Z axis
  Vec3 pointerMove;       // scene units the pointer moves along its own axes
};

// The parts of a two-station set that its knobs move, as references into the set's own fields.
struct TwoStationDial {
  float& volIndex;
  int& tunIndex;
  SceneObject* volume;
  SceneObject* tuning;
  SceneObject* pointer;
  Material* scaleLight;
  TwoStationChannels channels;
  AudioSource* audioSource;
  AudioClip* isOn;
  AudioClip* isOff;
};

// One volume step; at a bound nothing happens, not even a click.
void volumeUp(const TwoStationDial& dial, const DialSteps& steps);
void volumeDown(const TwoStationDial& dial, const DialSteps& steps);
// One tuning step of knob and pointer; false at a bound, where nothing moves. The caller decides
// whether the channels follow the new step (they do not while an antenna is lowered).
bool tuneUp(const TwoStationDial& dial, const DialSteps& steps);
bool tuneDown(const TwoStationDial& dial, const DialSteps& steps);

}  // namespace glowplug
