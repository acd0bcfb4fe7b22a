// The countryside's clock. A day of six minutes by default: it turns the sun, dims and brightens
// the sun and the ambient together, thickens the morning fog, turns two clocks' hands, lights
// the lamps and windows for the evening and night, shows the sparrows by day and the crow before
// dawn, and rings the church bells around 6, 9 and 12 in the morning and 6 and 9 in the evening.
// Everything runs from the fixed physics step; the clock starts where the scene data leaves it.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class Light;
class Material;

class DayNightCycle : public Component {
  GLOWPLUG_COMPONENT(DayNightCycle)

 private:
  bool bells6 = false;    // the 6 o'clock bells are due: inside one of their windows
  bool bells9 = false;    // the 9 o'clock bells are due
  bool bells12 = false;   // the 12 o'clock bells are due
  int ObjLenth = 0;       // loop index over lights; their count after each step
  int SprLenth = 0;       // loop index over sparrows; their count after each step
  float rotate = 0;       // pitch of the sun last applied, degrees
  float sunRate = 1;      // the sun's and the ambient's intensity, ramped between 0 and 1
  float fogRate = 0.03f;  // fog density, ramped between 0.03 and 0.15 per metre

 public:
  float TimeCycle = 0.8f;  // share of the day gone, 0 at midnight; 0.8 is 19:12. The clock itself

 private:
  float h = 0;  // hour-hand angle, degrees
  float m = 0;  // minute-hand angle, degrees

 public:
  float realTime = 0;                       // hours, TimeCycle * 24 as of the last step
  float dayInSeconds = 360;                 // game seconds in a whole day: 15 s a game hour
  float MultiplierSunIntensivity = 0;       // change of the sun and ambient intensity per second
  float MultiplierFogDenisty = 0;           // change of the fog density per second
  Light* sun = nullptr;                     // the sun light, on this object or under it
  SceneObject* h_Pointer = nullptr;         // hour hand of a clock, turning about its own X axis
  SceneObject* m_Pointer = nullptr;         // minute hand of that clock
  SceneObject* h_PointerCottage = nullptr;  // hour hand of the cottage clock
  SceneObject* m_PointerCottage = nullptr;  // minute hand of the cottage clock
  SceneObject* C_crow = nullptr;            // the crow, shown a little before three at night
  std::vector<SceneObject*> lights;         // lamps active for the evening and night
  std::vector<SceneObject*> sparrows;       // birds shown by day
  Material* windowsLight = nullptr;         // glow of the lit windows, switched with the lamps
  AudioSource* ChurchBells = nullptr;       // the bells; enabled to ring, disabled to fall silent
  AudioClip* BellStrike6 = nullptr;         // the strikes for 6 o'clock, morning and evening
  AudioClip* BellStrike9 = nullptr;         // the strikes for 9 o'clock, morning and evening
  AudioClip* BellStrike12 = nullptr;        // the strikes for noon

  void onStart() override;
  void onPhysicsStep() override;

  static void reflect(Reflector<DayNightCycle>& r);

 private:
  void reportBadValues();
  void UpdateTime();
  void UpdateSun();
  void UpdateFog();
  void UpdateClocks();
  void LightsUpdate();
  void AnimalUpdate();
  void ChurchUpdate();
  void ringOrRest(bool& due, bool inWindow, AudioClip* strike, bool otherDue, bool secondOtherDue);
};

}  // namespace glowplug
