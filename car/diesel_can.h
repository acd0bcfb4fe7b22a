// A fuel can with a screw cap. Held inside the trigger volume of the car's tank filler (told apart
// by the volume's object name), it pours diesel into the powertrain's tank: every rendered frame
// a fixed fraction of what is left, until the tank reaches MarcedesCapacity or the can holds 0.01
// or less. The cap (Open) is worked through the scene wiring.
//
// The component sits on the can's spout, which carries the can's pouring volume: the spout is
// out only while the cap is open, so a closed can never reaches the tank, and closing the cap in
// the filler takes the spout, and the can with it, out of the tank (trigger hooks reach only the
// trigger's own object, and a switched-off volume sends no leaving hook).
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class Collider;
class MarcedesPowertrain;
class SceneObject;

class DieselCan : public Component {
  GLOWPLUG_COMPONENT(DieselCan)

 public:
  // At or below this content the can counts as empty, litres.
  static constexpr float kEmptyContent = 0.01f;

  bool isOpen = false;    // the cap is open
  bool isInZone = false;  // the can is inside the tank filler's volume
  float Capacity = 5;     // litres of diesel left in the can
  // 1/s, pouring rate: each frame the can gives frame dt × RefillingSpeed of its content.
  float RefillingSpeed = 0.5f;
  float MarcedesCapacity = 65;          // litres the car's tank is filled up to
  Vec3 VectorOfCap;                     // degrees the cap turns when opened (negated when closed)
  std::string NameOfMarcedesTank;       // object name of the car's tank filler volume
  SceneObject* Cap = nullptr;           // the cap, turned about its own axes
  SceneObject* Filler = nullptr;        // the spout; active exactly while the can is open
  SceneObject* FillingSound = nullptr;  // the pouring sound; active while pouring
  AudioSource* CapSource = nullptr;     // plays the cap sound
  AudioClip* OpenClose = nullptr;       // the cap sound
  MarcedesPowertrain* marcedesPowertrain = nullptr;  // the car whose tank is filled

  void onStart() override;
  void onFrame() override;
  void onDisable() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  // Opens or closes the cap.
  void Open();

  static void reflect(Reflector<DieselCan>& r);

 private:
  void leaveTank();
  // A tank filler switched off while the can is in it (the flap shut) ends the overlap without a
  // leaving hook; the can treats it as having left.
  void leaveIfTankGone();
  void pour();
  float pourFraction() const;
  void setPouringSound(bool on);

  // The tank filler volume the can entered last; null when outside.
  const Collider* tank_ = nullptr;
};

}  // namespace glowplug
