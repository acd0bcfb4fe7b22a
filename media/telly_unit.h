// The older television set: no electricity of its own, a main switch, an antenna that lifts up,
// a rotary tuner with eight positions and a volume knob. The picture is a video player on the
// screen object; it shows the one receivable channel only at tuner position 1 with the antenna
// raised, interference everywhere else. A new picture starts from its beginning because the
// screen is switched off, given the clip and switched on again.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class Material;
class VideoClip;
class VideoPlayer;

class TellyUnit : public Component {
  GLOWPLUG_COMPONENT(TellyUnit)

 public:
  bool SwitchOn = false;                          // the set is on
  bool Antenned = false;                          // the antenna is raised
  float TunerIndex = 0;                           // tuner position, whole numbers 0 to 7
  float VolumeIndex = 0;                          // volume step, whole numbers 0 to 12
  Vec3 MainSwitchVector;                          // move of the main switch when on, own axes, m
  Vec3 AntenaVector;                              // turn of the antenna when raised, Euler degrees
  Vec3 TunerVector;                               // turn of the tuner per position, Euler degrees
  Vec3 VolumeVector;                              // turn of the volume knob per step up, degrees
  SceneObject* MainSwitchTransform = nullptr;     // the main switch
  SceneObject* AntennaTransform = nullptr;        // the antenna
  SceneObject* TunerTransform = nullptr;          // the tuner; its rest orientation is position 0
  SceneObject* VolumeTransform = nullptr;         // the volume knob
  Material* CRT_ScreenMaterial = nullptr;         // the screen's glowing material
  SceneObject* CRT_Screen = nullptr;              // holds the video player; active while on
  VideoClip* FirstChannel = nullptr;              // the receivable channel
  VideoClip* Interferences = nullptr;             // interference
  AudioClip* LiftUpAntennaClip = nullptr;         // the antenna going up
  AudioClip* LiftDownAntennaClip = nullptr;       // the antenna going down
  AudioClip* SwitchOnClip = nullptr;              // the main switch going on
  AudioClip* SwitchOffClip = nullptr;             // the main switch going off
  VideoPlayer* ScreenPlayer = nullptr;            // plays the screen's clip
  AudioSource* MainAudioSource = nullptr;         // plays the switch and antenna sounds
  AudioSource* FullRangeSpeakerSource = nullptr;  // the set's sound; volume = VolumeIndex / 12

  static void reflect(Reflector<TellyUnit>& r);

  void onStart() override;

  void SwitchOnTheTV();
  void LiftUpTheAntenna();
  void TuneUp();
  void VolumeUp();
  void VolumeDown();

 private:
  void reportScreenWiring() const;

  bool receivesChannel() const;
  VideoClip* pictureClip() const;
  void refreshPicture();

  void switchedOn();
  void switchedOff();
  void antennaRaised();
  void antennaLowered();
  void stepVolume(float step);
  void playSound(AudioClip* clip);
};

}  // namespace glowplug
