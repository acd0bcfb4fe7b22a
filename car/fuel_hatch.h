// The taxi's fuel-filler flap: one press swings it open and uncovers the tank filler, the next
// shuts it again. The filler (the object a diesel can pours into) is active exactly while the
// flap is open. The component sits on the flap.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class SceneObject;

class FuelHatch : public Component {
  GLOWPLUG_COMPONENT(FuelHatch)

 public:
  bool isOpen = false;                 // the flap is open
  SceneObject* FuelObject = nullptr;   // the tank filler; active exactly while the flap is open
  Vec3 VectorOfFuelHatchDoor;          // degrees the flap turns about its own axes to open
  AudioSource* HatchSource = nullptr;  // the flap's sounds, one-shots
  AudioClip* Open = nullptr;           // opening
  AudioClip* Close = nullptr;          // closing

  static void reflect(Reflector<FuelHatch>& r);

  void onCreate() override;

  // The flap: opens or closes it.
  void OpenClose();
};

}  // namespace glowplug
