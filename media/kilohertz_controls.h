// A radio with one station, a lamp and a telescopic antenna. Near the station the broadcast
// comes through the interference; raising the antenna there clears it. Its knobs, pointer,
// antenna and switch move by steps the scene gives.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class Material;

class KilohertzControls : public Component {
  GLOWPLUG_COMPONENT(KilohertzControls)

 public:
  static constexpr float kMaxVolume = 12;
  static constexpr float kMaxTuning = 30;

  bool IsAntenna = false;                  // the antenna is raised
  bool LightOn = false;                    // the set's lamp is on
  float VolIndex = 0;                      // volume step, 0 to 12; 0 is off
  float TuneIndex = 0;                     // tuning step, whole numbers 0 to 30
  Vec3 VecAntenna;                         // degrees the antenna turns (Euler) when raised
  Vec3 VecSwitch;                          // degrees the lamp switch turns (Euler) when switched on
  Vec3 VecVolume;                          // degrees the volume knob turns (Euler) per step up
  Vec3 VecTuning;                          // degrees the tuning knob turns (Euler) per step up
  Vec3 VecPointer;                         // scene units the pointer moves per tuning step up
  SceneObject* RotAntenna = nullptr;       // the antenna
  SceneObject* RotSwitch = nullptr;        // the lamp switch
  SceneObject* RotVolume = nullptr;        // the volume knob, also the on/off switch
  SceneObject* RotTuning = nullptr;        // the tuning knob
  SceneObject* RotPointer = nullptr;       // the pointer on the scale
  SceneObject* RadioLight = nullptr;       // the set's lamp, active while it is on
  Material* LampMaterial = nullptr;        // the lamp's material, glowing while it is on
  AudioClip* ClipSwitchOn = nullptr;       // switch-on click, of the set and of its lamp
  AudioClip* ClipSwitchOff = nullptr;      // the lamp's switch-off click
  AudioClip* ClipAntennaOn = nullptr;      // the antenna pulled out
  AudioClip* ClipAntennaOff = nullptr;     // the antenna pushed in
  AudioSource* MainAudioSource = nullptr;  // plays the clicks
  AudioSource* SourceStation = nullptr;    // the one station's channel (looping)
  AudioSource* SourceInterferences = nullptr;  // the interference channel (looping)

  void onStart() override;
  void VolumeUp();
  void VolumeDown();
  void TuneUp();
  void TuneDown();
  void TakeAntenna();
  void SwitchOnTheLight();

  static void reflect(Reflector<KilohertzControls>& r);

 private:
  bool onStationStep() const { return TuneIndex == 26 || TuneIndex == 27; }
  void applyVolume();
  void followTuning();
};

}  // namespace glowplug
