// The taxi's powertrain: an old diesel saloon with a six-position automatic selector, rear-wheel
// drive, front-wheel steering, a foot brake that weakens with the brake-fluid level, a handbrake
// on the rear wheels and a park lock on the front ones. One physics step runs thirteen stages in
// a fixed order (see onPhysicsStep): driver input, the engine and its starting, heating and
// fluids, the gearbox, the gauges, the engine's sound and animation. The engine counts as
// running exactly while CurrentRPM is above MinRPM.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AirfieldSetup;
class AudioClip;
class AudioSource;
class CarParenter;
class Material;
class Rigidbody;
class SceneObject;
class Slider;
class TextLabel;
class WheelCollider;

class MarcedesPowertrain : public Component {
  GLOWPLUG_COMPONENT(MarcedesPowertrain)

 public:
  // Selector positions (`Gears`).
  static constexpr int kPark = 0;
  static constexpr int kReverse = 1;
  static constexpr int kNeutral = 2;
  static constexpr int kDrive = 3;
  static constexpr int kDriveLateShifts = 4;
  static constexpr int kFirstHeld = 5;
  // Gear index of reverse in GearRatios and TorqueSpeeds; 0 to 3 are the forward gears.
  static constexpr int kReverseGearIndex = 4;

  // ---- Settings: the engine, the gearbox, the sounds and the models' travel ----
  float IdleRPM = 750;        // rpm, idle speed
  float MinRPM = 300;         // rpm: the engine runs exactly while CurrentRPM is above it
  float MaxRPM = 4800;        // rpm: limit of free revving; full scale of gauge and sounds
  float MultiplierRPM = 600;  // rpm/s at which a warm engine climbs back to idle
  float DividerRPM = 300;     // rpm/s at which the engine speed falls when not held
  float ClutchRPM_Zone = 0;   // kept for the scene data; nothing reads it
  float EngineTemperatureMultiplier = 1;  // divisor of the running engine's heating
  float EngineTemperatureDivider = 1;     // factor of the engine's cooling
  float HeaterPlugTime = 1;               // °C/s of glow-plug heating
  float CoolantDivider = 0;               // coolant loss per s when hot
  float OilDivider = 1;                   // divisor of oil use
  float BrakeFluidDivider = 0;            // brake-fluid loss per s under hard braking at speed
  float FuelConsumption = 1;              // divisor of fuel use
  float EngineTorque = 0;                 // N·m, base drive torque
  float BrakeTorque = 0;                  // N·m, base brake torque
  float SteerAngle = 0;                   // degrees of front-wheel steer at SteeringAxis 1
  float EngineMinPitch = 1;               // engine sound pitch at 0 rpm
  float EngineMaxPitch = 1;               // engine sound pitch at MaxRPM
  float EngineMaxVol = 1;                 // engine sound volume at full throttle
  float EngineMinVol = 1;                 // engine sound volume at no throttle
  float ExhaustMinPitch = 1;              // exhaust sound pitch at 0 rpm
  float ExhaustMaxPitch = 1;              // exhaust sound pitch at MaxRPM
  float ExhaustMinVol = 1;                // exhaust sound volume at 0 rpm
  float ExhaustMaxVol = 1;                // exhaust sound volume at MaxRPM
  float WhiningMinPitch = 1;              // gearbox whine pitch, low end
  float WhiningMaxPitch = 1;              // gearbox whine pitch, high end
  float WhiningMinVol = 1;                // gearbox whine volume, low end
  float WhiningMaxVol = 1;                // gearbox whine volume, high end
  float FinalGearRatio = 1;               // final drive ratio
  float EngineBlockRotate = 0;            // degrees: amplitude of the engine block's rocking
  float EngineBlockTime = 1;              // speed factor of the rocking
  std::vector<float> GearRatios;          // ratio per gear index (5: four forward, then reverse)
  std::vector<float> TorqueSpeeds;        // torque factor per gear index (5, as GearRatios)
  Vec3 VectorOfCarKey;                    // degrees the key turns between positions 1-2 and 2-3
  Vec3 VectorOfHandbrake;                 // handbrake pedal travel along its own axes
  Vec3 VectorOfBrake;                     // brake pedal local position when pressed
  Vec3 VectorIdleOfBrake;                 // brake pedal local position at rest
  Vec3 VectorOfAccelerator;               // degrees of accelerator pedal rotation at full throttle
  Vec3 VectorOfHandbrakeHandle;           // handbrake release handle travel along its own axes
  Vec3 VectorOfGearStick;                 // degrees the selector lever turns per position

  // ---- References: the car's other components, models, wheels, lamps and sounds ----
  CarParenter* CarParenterScript = nullptr;      // the driver's seat: IsSeated, IsInZone
  AirfieldSetup* AirfieldSetupScript = nullptr;  // settings panel: isArrows picks the layout
  SceneObject* PointerTemperature = nullptr;     // temperature needle
  SceneObject* PointerOil = nullptr;             // oil-pressure needle
  SceneObject* PointerFuel = nullptr;            // fuel needle
  SceneObject* PointerSpeed = nullptr;           // speedometer needle
  SceneObject* PointerTachometer = nullptr;      // tachometer needle
  SceneObject* HandbrakePedal = nullptr;         // handbrake pedal model
  SceneObject* BrakePedal = nullptr;             // brake pedal model
  SceneObject* AcceleratorPedal = nullptr;       // accelerator pedal model
  SceneObject* HandbrakeHandle = nullptr;        // handbrake release handle model
  SceneObject* GearStick = nullptr;              // selector lever model
  SceneObject* SteeringWheel = nullptr;          // steering wheel model
  SceneObject* WheelFL_mesh = nullptr;           // front-left wheel model
  SceneObject* WheelFR_mesh = nullptr;           // front-right wheel model
  SceneObject* WheelRL_mesh = nullptr;           // rear-left wheel model
  SceneObject* WheelRR_mesh = nullptr;           // rear-right wheel model
  SceneObject* CenterOfMass = nullptr;           // its local position becomes the centre of mass
  SceneObject* EngineBlock = nullptr;            // engine block model
  SceneObject* EngineFan = nullptr;              // engine fan model
  SceneObject* CarKey = nullptr;                 // the key in the ignition lock
  SceneObject* EngineSteam = nullptr;            // steam over the engine
  SceneObject* Smoke = nullptr;                  // exhaust smoke
  Slider* Throttle_Pedal = nullptr;              // accelerator of the tilt layout, 0 to 1
  Slider* Brake_Pedal = nullptr;                 // brake of the tilt layout, 0 to 1
  Slider* Throttle_PedalAxis2 = nullptr;         // accelerator of the arrows layout, 0 to 1
  Slider* Brake_PedalAxis2 = nullptr;            // brake of the arrows layout, 0 to 1
  Rigidbody* CarBody = nullptr;                  // the car's body
  WheelCollider* WheelFL = nullptr;              // front left: steers, brakes, park lock
  WheelCollider* WheelFR = nullptr;              // front right: steers, brakes, park lock
  WheelCollider* WheelRL = nullptr;              // rear left: driven, brakes, handbrake
  WheelCollider* WheelRR = nullptr;              // rear right: driven, brakes, handbrake
  Material* IndicatorBattery = nullptr;          // charge warning lamp
  Material* IndicatorHandbrake = nullptr;        // handbrake lamp
  Material* IndicatorTemperature = nullptr;      // temperature warning lamp
  Material* IndicatorFuel = nullptr;             // fuel reserve lamp
  Material* IndicatorHeaterPlug = nullptr;       // glow-plug lamp
  TextLabel* Odometer = nullptr;                 // odometer display
  AudioClip* KeySound = nullptr;                 // key click
  AudioClip* HandbrakeOn = nullptr;              // handbrake pulled
  AudioClip* GearShift = nullptr;                // selector moved; also the handbrake released
  AudioClip* BrokenEngine = nullptr;             // engine sound of a damaged engine
  AudioClip* BrokenPiston = nullptr;             // the engine being destroyed
  AudioSource* DashboardSource = nullptr;        // one-shot clicks and clunks
  AudioSource* StarterSource = nullptr;          // starter motor, sounding while enabled
  AudioSource* EngineSource = nullptr;           // engine, sounding while enabled
  AudioSource* ExhaustSource = nullptr;          // exhaust, sounding while enabled
  AudioSource* GearBoxWhining = nullptr;         // gearbox whine, sounding while enabled

  // ---- Runtime state: the scene may give these their starting values ----
  int Gears = 0;           // selector position 0 to 5 (park, R, N, D, late D, first held)
  bool isPowered = false;  // ignition on (key at 2 and not cranking)
  // km, the odometer reading. Kept in double: a float stops taking the step's few metres once
  // the reading is in the tens of thousands of km, and the odometer would freeze.
  double TraveledDistance = 0;
  float CurrentRPM = 0;           // rpm; 0 when stopped
  float CurrentTemperature = 20;  // °C, engine temperature
  float CoolantCapacity = 1;      // coolant level
  float OilCapacity = 1;          // oil level
  float BrakeFluidCapacity = 1;   // brake-fluid level; multiplies the foot-brake torque
  float FuelTankCapacity = 0;     // litres in the tank (gauge full scale 65)

 private:
  // ---- Runtime state the powertrain keeps to itself (the runner can read it) ----
  bool ProtectedStarter = false;     // the starter is cranking; further key turns up are refused
  bool SteeringWheelLock = true;     // steering lock engaged: steering input is ignored
  bool isHandbrake = true;           // handbrake applied (rear wheels held)
  bool Parking = true;               // selector in park (front wheels held)
  bool FuelOut = false;              // the tank ran dry: the next start is the long pumping start
  bool isOverHeated = false;         // above 120 °C and not yet back at 86 °C; stops the engine
  bool isBrokenEngine = false;       // damaged by overheating, for good: 80 % torque, broken sound
  bool isFullBroken = false;         // destroyed by running without oil, for good
  int IgnitionKey = 0;               // key position: 0 out, 1 in, 2 ignition on, 3 cranking
  int CurrentGear = 0;               // gear index: 0 to 3 forward, 4 reverse
  float BrakeAxis = 0;               // brake pedal, 0 to 1
  float ForwardAxis = 0;             // accelerator pedal, 0 to 1
  float FirstGearSpeed = 10;         // km/h: above it the engine speed follows the wheels
  float NoOilTime = 0;               // s run with the oil empty, over the whole game
  float EngineBlockRotateValue = 0;  // degrees: current rocking angle of the engine block
  float EngineFanRotate = 0;         // degrees: accumulated angle of the engine fan
  float CurrentSpeed = 0;            // km/h, from the body's velocity
  float OilPressure = 0;             // 0 to about 1, shown by the oil gauge
  float SteeringAxis = 0;            // steering position, -1 left to +1 right

 public:
  static void reflect(Reflector<MarcedesPowertrain>& r);

  void onStart() override;
  void onPhysicsStep() override;

  // Read-only views of code-set state for the car's other components: the electrics cancel the
  // blinkers from the steering; the speed is the one the last step measured, in km/h.
  float steeringAxis() const { return SteeringAxis; }
  float currentSpeed() const { return CurrentSpeed; }
  // The one test of a running engine that every rule uses.
  bool engineRuns() const { return CurrentRPM > MinRPM; }

  // The selector and the handbrake, wired to on-screen buttons (marcedes_powertrain.cpp).
  void ShiftUp();
  void ShiftDown();
  void TurnOnHandbrake();
  void TurnOfHandbrake();
  // The ignition key, wired to on-screen buttons (marcedes_powertrain_engine.cpp).
  void Up();
  void Down();
  // The three ways a cranking engine comes to life, scheduled by Up and cancelled by Down.
  void PumpingStart();
  void SlowStart();
  void FastStart();

 private:
  // --- marcedes_powertrain.cpp: the step and stage 1, driver input ---
  void reportBadWheelRadius() const;
  void driverInput(float dt);
  bool seated() const;
  void releaseBrakesWhenUnseated();
  void steer(float dt);
  bool arrowsLayout() const;
  void steerByArrows(float dt);
  void steerByTilt();
  void readPedals();
  void footBrake();
  void movePedals();

  // --- marcedes_powertrain_engine.cpp: the key, the starts and stages 3, 4 and 6 to 9 ---
  void requestStart();
  void scheduleStart();
  void abortStart();
  // Turns the key model by VectorOfCarKey times `direction` (+1 forwards, -1 back).
  void turnKeyModel(float direction);
  // What the three starts share, with the rpm the start adds above idle.
  void completeStart(float startBoostRPM);
  void glowPlug(float dt);
  void engineSpeed(float dt);
  bool canFollowWheels() const;
  void stall();
  void engineHeating(float dt);
  void warmUpOrCoolDown(float dt);
  void coolThroughRadiator(float dt);
  void oilUse(float dt);
  void burnOil(float dt);
  void buildOilPressure(float dt);
  void brakeFluidUse(float dt);
  void fuelUse(float dt);
  bool parkOrNeutral() const { return Gears == kPark || Gears == kNeutral; }

  // --- marcedes_powertrain_drive.cpp: stages 2, 10 and 11 and the wheels' torques ---
  void wheelVisuals();
  void gearbox();
  void driveWithShifts(float upAbove, float downBelow);
  void driveTorqueForFirstHeld();
  // T(x) of the gearbox: the accelerator times the gear's torque factor times x.
  float driveTorque(float x) const;
  // A gear index outside the five configured entries counts as 0 in both.
  float gearRatio(int gear) const;
  float torqueFactor(int gear) const;
  void speed();
  void setRearMotorTorque(float torque);
  void setRearBrakeTorque(float torque);
  void setFrontBrakeTorque(float torque);

  // --- marcedes_powertrain_dashboard.cpp: stages 5, 12 and 13 and the controls' sounds ---
  void engineSounds();
  bool inDrivingPosition() const;
  void reverseWhine();
  void forwardWhine(float f);
  void gauges(float dt);
  void odometer(float dt);
  void showOdometer();
  void warningLamps();
  void needles();
  void engineAnimation(float dt);
  void playDashboard(AudioClip* clip);
};

}  // namespace glowplug
