// The town's clock. It holds the time of day, turns the sun, ramps the scene's lighting between
// its night and day levels, switches the street lanterns, the traffic-light and window glow, the
// birds and the wall clocks' hands, all from the fixed physics step. At night it also arms the
// unknown caller's telephone call once in the life of the scene.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Light;
class Material;
class PhoneProcessingUnit;

class DayCycle : public Component {
  GLOWPLUG_COMPONENT(DayCycle)

 private:
  bool SpookyNight = false;  // the spooky call has been armed; never cleared
  float SunRotate = 0;       // pitch of the sun last applied, degrees
  float HourRotate = 0;      // hour-hand angle last applied, degrees
  float MinuteRotate = 0;    // minute-hand angle last applied, degrees

 public:
  // Share of the day gone, 0 at midnight, 0.5 at noon: the clock itself. Kept in double: in a
  // float each step's 0.02 / 2880 was rounded so coarsely that the town's day came six seconds
  // short.
  double CycleTime = 0;
  float RealTime = 0;  // hours, CycleTime * 24 as of the last step; what the rest of the town reads
  float DayLength = 0;    // game seconds in a whole day
  float LightUpdate = 0;  // seconds to move an intensity by 1.0
  float MaxIntensitySun = 0;
  float MaxIntensityAmbient = 0;
  float MaxIntensityReflection = 0;
  float MinIntensitySun = 0;
  float MinIntensityAmbient = 0;
  float MinIntensityReflection = 0;
  Light* SunLight = nullptr;              // the sun, its intensity ramped with the ambient
  SceneObject* HourNeedle = nullptr;      // hour hand on a dial tilted 16 degrees about X
  SceneObject* MinuteNeedle = nullptr;    // minute hand on that dial
  SceneObject* H_UkraineClock = nullptr;  // hour hand turning about its own X axis
  SceneObject* M_UkraineClock = nullptr;  // minute hand turning about its own X axis
  SceneObject* Sparrows = nullptr;        // daytime birds
  SceneObject* Crow = nullptr;            // the crow after midnight
  SceneObject* Lanterns = nullptr;        // the street-lantern lights
  SceneObject* Subwoofer = nullptr;       // active whenever the sparrows are not
  SceneObject* TV_Screen = nullptr;       // the spooky call only comes while this screen is on
  Material* LanternsMaterial = nullptr;   // glow of the lantern lamps
  Material* TrafficLight_F = nullptr;     // glow of the traffic-light lamps
  Material* TrafficLight_R = nullptr;
  Material* TrafficLight_H = nullptr;
  Material* WindowLights = nullptr;               // glow of the lit windows
  PhoneProcessingUnit* PhoneProccesor = nullptr;  // the telephone the spooky call rings on

  void onStart() override;
  void onPhysicsStep() override;
  // Jumps to 09:50:24; every effect follows at the next step.
  void SetTimeDay();

  static void reflect(Reflector<DayCycle>& r);

 private:
  void reportBadLengths();
  void UpdateTimeCycle();
  void RotateSun();
  void UpdateLighting();
  void UpdateEffects();
  void ArmSpookyCall();
  void UpdateLanterns();
  void UpdateClocks();
};

}  // namespace glowplug
