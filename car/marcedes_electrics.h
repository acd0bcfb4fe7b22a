// The taxi's body electrics: a four-position light switch (off, parking lights, low beam, high
// beam) that also lights the dashboard and the roof sign, reversing lights, blinkers that cancel
// themselves when the steering wheel turns the other way, hazard lights, windscreen wipers on a
// combined blinker-and-wiper stalk, a rear-window heater and two electric window lifters.
// Switches are on-screen buttons or interaction lists wired to the operations; every rendered
// frame the relays light the lamps by switching their material glow and their lights.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class CarParenter;
class Light;
class MarcedesPowertrain;
class Material;
class SceneObject;

class MarcedesElectrics : public Component {
  GLOWPLUG_COMPONENT(MarcedesElectrics)

 public:
  // Light switch positions (`LightsIndexator`).
  static constexpr int kLightsOff = 0;
  static constexpr int kParkingLights = 1;
  static constexpr int kLowBeam = 2;
  static constexpr int kHighBeam = 3;
  // The stalk's fixed tilt about x, degrees.
  static constexpr float kStalkTilt = 16;
  // Steering past this (either way, -1 to +1) cancels the blinker of the other side.
  static constexpr float kBlinkerCancelSteering = 0.25f;
  // Degrees per second at which switched-off wipers run back to rest.
  static constexpr float kWiperReturnSpeed = 120;
  // Frost grows back this many times more slowly than the heater clears it.
  static constexpr float kFrostReturnSlowdown = 3;

 private:
  bool isHazzardLights = false;  // hazard lights switched on
  bool isLeftLights = false;     // left blinker switched on
  bool isRightLights = false;    // right blinker switched on
  bool isWipers = false;         // wipers switched on
  bool RearWindowHeat = false;   // rear-window heater switched on
  bool LeftWindowUp = false;     // left window moving up
  bool LeftWindowDown = false;   // left window moving down
  bool RightWindowUp = false;    // right window moving up
  bool RightWindowDown = false;  // right window moving down
  int LightsIndexator = 0;       // light switch position, 0 (off) to 3 (high beam)
  float BlinkerTime = 0;         // s, current phase of the blink cycle
  float MultiLeverVecZ = 0;      // degrees, stalk angle for the blinkers
  float WipersVector = 0;        // degrees, current wiper angle
  float ColorA = 0.9f;           // 0 to 1, opacity of the rear window's frost
  float WindowLScale = 1;        // left window's vertical scale, 1 = closed
  float WindowRScale = 1;        // right window's vertical scale, 1 = closed

 public:
  float LowBeamIntensity = 1;          // headlight intensity, low beam
  float HighBeamIntensity = 1;         // headlight intensity, high beam
  float LowBeamRange = 10;             // m, headlight range, low beam
  float HighBeamRange = 10;            // m, headlight range, high beam
  float AngleOfSpotLow = 30;           // degrees, headlight spot angle, low beam
  float AngleOfSpotHigh = 30;          // degrees, headlight spot angle, high beam
  float BlinkerLengthTime = 0;         // s, half the blink period
  float BlinkerDelayTime = 0;          // s, phase above which the blinker lamps are lit
  float RotateOfBlinkerLever = 0;      // degrees, stalk angle for a blinker
  float RotateWiperLever = 0;          // degrees, stalk angle while the wipers run
  float WiperScaleTime = 0;            // wiper speed factor
  float WiperDelayTime = 0;            // wiper sweep length in phase units
  float WiperRotateVectorZ = 0;        // degrees per phase unit, wiper angle factor
  float ProtectedRotationOfWL = 0;     // degrees, fixed tilt of the left wiper
  float ProtectedRotationOfWR = 0;     // degrees, fixed tilt of the right wiper
  float FrozenGlassValue = 0;          // 0 to 255, frost opacity of the unheated rear window
  float NonFrozenGlassValue = 0;       // 0 to 255, frost opacity of the cleared rear window
  float FreeFrozeTime = 1;             // s, defrosting time factor
  float WindowLiftingTime = 1;         // s, time factor of the window lifters
  float WindowMinScale = 0;            // vertical scale of a fully open window
  Vec3 VectorOfLighsHandle;            // degrees the light switch turns per position
  Vec3 VectorOfSwitch;                 // degrees the rear-window heater switch turns
  CarParenter* carParenter = nullptr;  // the driver's seat: IsSeated
  MarcedesPowertrain* marcedesPowertrain = nullptr;  // ignition, selector and steering
  Material* InstrumentClusterMaterial = nullptr;     // instrument cluster backlight
  Material* TachometerMaterial = nullptr;            // tachometer backlight
  Material* HeadLightsMaterial = nullptr;            // headlight lenses
  Material* RearLightsMaterial = nullptr;            // tail-light lenses
  Material* ReverseLight = nullptr;                  // reversing-light lenses
  Material* BlinkerLeft = nullptr;                   // left blinker lenses
  Material* BlinkerRight = nullptr;                  // right blinker lenses
  Material* HazzardButton = nullptr;                 // hazard switch lamp
  Material* IndicatorHighBeam = nullptr;             // high-beam dashboard lamp
  Material* IndicatorBlinkerLeft = nullptr;          // left blinker dashboard lamp
  Material* IndicatorBlinkerRight = nullptr;         // right blinker dashboard lamp
  Material* RearGlass = nullptr;                     // rear window frost layer
  Material* TaxiLight = nullptr;                     // taxi roof sign
  Light* HeadLights = nullptr;                       // headlight beam
  Light* GlowBoxLight = nullptr;                     // glow-box light, on with the parking lights
  Light* RearLights = nullptr;                       // tail-light glow
  Light* ReverseLights = nullptr;                    // reversing-light beam
  SceneObject* LightsHandle = nullptr;               // light switch model
  SceneObject* MultiLever = nullptr;                 // blinker and wiper stalk model
  SceneObject* WiperL = nullptr;                     // left wiper
  SceneObject* WiperR = nullptr;                     // right wiper
  SceneObject* WindowHeaterSwitch = nullptr;         // rear-window heater switch model
  SceneObject* WindowL = nullptr;                    // left door window
  SceneObject* WindowR = nullptr;                    // right door window
  AudioClip* TurnOnClip = nullptr;                   // switch click
  AudioClip* TurnOffClip = nullptr;        // switch-off click, also a blinker cancelling itself
  AudioSource* DashboardSource = nullptr;  // one-shot clicks
  AudioSource* HazzardsSource = nullptr;   // blinker relay ticking, playing while enabled
  AudioSource* WipersSource = nullptr;     // wiper motor, playing while enabled
  AudioSource* LifterLSource = nullptr;    // left window motor, playing while enabled
  AudioSource* LifterRSource = nullptr;    // right window motor, playing while enabled

  void onStart() override;
  void onFrame() override;

  // The light switch, one position up or down.
  void LightsOn();
  void LightsOff();
  // The hazard switch, the two blinker positions of the stalk and the wiper switch (toggles).
  void Hazzards();
  void TurnOnLeftBlinker();
  void TurnOnRightBlinker();
  void TurnOnWipers();
  // The rear-window heater switch (a toggle) and the two window switches of each front door:
  // one press starts the window, a second press of the same switch stops it, the other switch
  // reverses it. They work without the ignition; the windows move only with it.
  void TurnOnWindwoHeater();
  void LiftUpWindowLUp();
  void LiftUpWindowLDown();
  void LiftUpWindowRUp();
  void LiftUpWindowRDown();

  static void reflect(Reflector<MarcedesElectrics>& r);

 private:
  // The relays of every frame, in the order they run.
  void lights();
  void blinkers();
  void stalk();
  void wipers(float dt);
  void rearWindowHeater(float dt);
  void windowLifters(float dt);

  // Pieces of the relays.
  void setHeadlightBeam(float intensity, float range, float spotAngle);
  void reversingLights();
  bool blinkerRelayActive() const;
  void blinkLamps();
  void cancelBlinkerBySteering();
  void darkenBlinkers();
  void hazardLamps();
  void sweepWipers();
  void returnWipers(float dt);
  // One window's travel this frame: down towards WindowMinScale, up towards 1 (closed); a
  // window at its end clears its flag.
  void liftWindow(bool& down, bool& up, float& scale, float dt) const;
  void reportBadValues() const;

  bool powered() const;
  bool seated() const;
  // The blink and sweep phases run from game time, reduced in double so they keep their
  // resolution however long the game has run.
  float pingPongSinceStart(double timeScale, float length) const;
  void click(AudioClip* clip);
};

}  // namespace glowplug
