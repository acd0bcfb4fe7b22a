// The cabin heater: a fan knob with three speeds and a recirculation lever. Once the engine is
// warm, a running fan clears the fogged cabin glass, faster with recirculation and a higher
// speed; recirculating without effective heating fogs it up again. The fog is drawn through the
// alpha of the glass material's colour.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class MarcedesPowertrain;
class Material;
class SceneObject;

class MarcedesInteriorHeater : public Component {
  GLOWPLUG_COMPONENT(MarcedesInteriorHeater)

 public:
  // The fan's highest speed.
  static constexpr float kTopSpeed = 3;
  // °C the engine must be above before the heater warms the cabin.
  static constexpr float kWarmEngine = 45;
  // Recirculating without heating fogs the glass this many times faster than speed 1 clears it.
  static constexpr float kFoggingSpeedUp = 2;

 private:
  bool isRecirculation = false;  // recirculation flap closed
  float HeaterMode = 0;          // fan speed, 0 (off) to 3 in whole steps
  float ColorA = 0;              // 0 to 1, fog opacity of the cabin glass

 public:
  float HeaterPitchMode1 = 1;                        // fan sound pitch at speed 1
  float HeaterPitchMode2 = 1;                        // fan sound pitch at speed 2
  float HeaterPitchMode3 = 1;                        // fan sound pitch at speed 3
  float FreeFrozeTime = 1;                           // s, clearing time factor
  float FrozenGlassValue = 0;                        // 0 to 255, fog opacity of the fogged glass
  float NonFrozenGlassValue = 0;                     // 0 to 255, fog opacity of the cleared glass
  Vec3 VectorOfHeaterHandle;                         // degrees the fan knob turns per step
  Vec3 VectorOfRecirculationHandle;                  // m, lever travel along its own axes
  MarcedesPowertrain* marcedesPowertrain = nullptr;  // ignition and engine temperature
  SceneObject* HeaterHandle = nullptr;               // fan knob model
  SceneObject* RecirculationHandle = nullptr;        // recirculation lever model
  Material* GlassMaterial = nullptr;                 // the cabin glass's fog layer
  AudioClip* SwitchOnClip = nullptr;                 // fan switched on
  AudioClip* SwitchOffClip = nullptr;                // fan switched off
  AudioSource* DashboardSource = nullptr;            // one-shot clicks
  AudioSource* HeaterSource = nullptr;               // fan sound, playing while enabled

  void onStart() override;
  void onFrame() override;

  // The fan knob, one speed up or down (refused at 3 and at 0); neither needs the ignition.
  void TurnUp();
  void TurnDown();
  // The recirculation lever (a toggle).
  void RecirculationDamper();

  static void reflect(Reflector<MarcedesInteriorHeater>& r);

 private:
  // The stages of every frame, in the order they run.
  void fanSound();
  void fog(float dt);

  void setPitch(float pitch);
  void click(AudioClip* clip);
  bool powered() const;
  bool heating() const;
  void reportBadValues() const;
};

}  // namespace glowplug
