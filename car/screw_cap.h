// The screw cap of one of the fluid fillers under the bonnet: ten turns take it off, uncovering
// the filler (the object a can pours into), and one turn back puts it on again. The component
// sits on the cap, which turns with each step.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class Renderer;
class SceneObject;

class ScrewCap : public Component {
  GLOWPLUG_COMPONENT(ScrewCap)

 public:
  static constexpr int kOff = 10;  // turns from screwed on to off

  int RotationIndex = 0;                 // turns undone: 0 = screwed on, 10 = off
  Vec3 VectorOfCap;                      // degrees the cap turns per step
  SceneObject* FillingSource = nullptr;  // the filler; active exactly while the cap is off
  Renderer* CapMesh = nullptr;           // draws the cap; disabled (hidden) while it is off
  AudioSource* ScrewSource = nullptr;    // the cap's sound, one-shots
  AudioClip* ScrewingClip = nullptr;     // one turn

  static void reflect(Reflector<ScrewCap>& r);

  void onCreate() override;

  // One turn towards off, one towards on.
  void Down();
  void Up();

 private:
  void setOff(bool off);
};

}  // namespace glowplug
