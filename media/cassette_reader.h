// The taxi's radio-cassette player in the dashboard. It plays one of two radio stations or the
// tracks of an inserted tape through the dashboard speakers and the subwoofer, both held by one
// object that is switched off and on again at every change of clip so the new clip starts from
// its beginning. It works only while the car's ignition is on; a volume of 0 is off as well.
// A tape is taken when it falls, loose, into the slot's trigger volume on this component's own
// object. The knobs and buttons are interaction targets or seated controls wired to the
// operations; the display is a text label that shows the source, or for 1.5 s the last change.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class MarcedesPowertrain;
class Material;
class TextLabel;

class CassetteReader : public Component {
  GLOWPLUG_COMPONENT(CassetteReader)

 public:
  bool Wait = false;        // a temporary text is on the display; the regular label waits
  bool isCassette = false;  // a tape is inserted
  bool Pulling = false;     // a tape was ejected less than 0.5 s ago; no tape is taken meanwhile
  bool Channel = false;     // false: the first station (106Mhz), true: the second (88.33Mhz)
  int TracksCount = 0;      // index of the current track of the inserted tape
  float MainVol = 0;        // volume step, 0 to 10; 0 is also off
  float GainVol = 0;        // subwoofer gain step, 0 to 10
  SceneObject* Cassette = nullptr;         // the inserted tape's object, or none
  std::vector<AudioClip*> CassetteTracks;  // the inserted tape's tracks
  Vec3 VectorOfVolHandle;                  // turn of the volume knob per step up, Euler degrees
  Vec3 VectorOfGainHandle;                 // turn of the gain knob per step up, Euler degrees
  std::vector<std::string> WelcomeLogos;   // greetings; one shows when the player is switched on
  SceneObject* VolHandle = nullptr;        // the volume knob
  SceneObject* GainHandle = nullptr;       // the gain knob
  SceneObject* Speakers = nullptr;         // holds both speaker sources; restarted at each clip
  Material* ScaleBacklight = nullptr;      // the display's backlight, lit while on
  MarcedesPowertrain* marcedesPowertrain = nullptr;  // the car; its ignition powers the player
  TextLabel* Scale = nullptr;                        // the display
  AudioClip* BeepSound = nullptr;                    // the volume knob's and the seek button's beep
  AudioClip* InsertTape = nullptr;                   // a tape going in
  AudioClip* SwitchOn = nullptr;                     // a button's click
  AudioClip* RadioStation1 = nullptr;                // the first station's programme
  AudioClip* RadioStation2 = nullptr;                // the second station's programme
  AudioSource* DashSpeakers = nullptr;               // the dashboard speakers; volume MainVol / 10
  AudioSource* Subwoofer = nullptr;                  // the subwoofer; volume GainVol / 10
  AudioSource* DashboardSource = nullptr;            // the button clicks and the insert sound

  static void reflect(Reflector<CassetteReader>& r);

  void onFrame() override;
  void onTriggerEnter(Collider& other) override;

  void VolUp();
  void VolDown();
  void GainUp();
  void GainDown();
  void SeekRadioChannel();
  void Pullout();
  void NextTrack();
  void PrevTrack();

 private:
  // Own delayed calls: the end of a temporary text, the end of the eject guard.
  void StopText();
  void DelayPullout();

  bool powered() const;
  bool on() const;
  void CheckBox();
  void showTemporary(const std::string& text);
  void restartSpeakers(AudioClip* clip);
  AudioClip* selectedStation() const;
  bool accepts(const Collider& other) const;
  void insert(SceneObject& tape, const std::vector<AudioClip*>& tracks);
  void click();
  void playTrack();

  bool reportedEmptyTape_ = false;  // a tape without tracks has been refused and said so
};

}  // namespace glowplug
