// A spray can that repaints the taxi part by part. While the can is held and sprays, a box
// volume in front of its nozzle is on for one paint job; the car part whose trigger volume was
// touched last (told apart by the volume's tag) gets the can's paint when the job ends. Each job
// uses up paint, and an empty can no longer sprays.
//
// The component sits on the can's nozzle object, which carries the spray volume and a volume of
// the can itself that is always on: trigger hooks reach only the trigger's own object, and a
// child collider still moves with the can's body. Selection does not wait for a job: a part the
// can touches between jobs stays selected and is painted when the next job ends, unless that
// job touches another part.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class BoxCollider;
class Material;
class Renderer;
class SceneObject;

class PaintSpray : public Component {
  GLOWPLUG_COMPONENT(PaintSpray)

 public:
  bool isProtected = false;  // a paint job is running; a new one is refused
  bool isConsumed = false;   // the can is empty
  bool WFL = false;          // front-left wheel selected for the running job
  bool WFR = false;          // front-right wheel selected
  bool WRL = false;          // rear-left wheel selected
  bool WRR = false;          // rear-right wheel selected
  bool FH = false;           // fuel hatch selected
  bool HL = false;           // hood lid selected
  bool TL = false;           // trunk lid selected
  bool DFL = false;          // front-left door selected
  bool DFR = false;          // front-right door selected
  bool DRL = false;          // rear-left door selected
  bool DRR = false;          // rear-right door selected
  bool CB = false;           // car body selected
  // Scratch copy of a renderer's material list while one of its slots is replaced.
  std::vector<Material*> ProtectedMat;
  int Capacity = 0;        // paint units left in the can
  int Consumption = 0;     // paint units one job uses
  float PaintingTime = 0;  // seconds one paint job lasts
  // Tags of the twelve parts' trigger volumes, in the order of the flags.
  std::string NameWheelFL, NameWheelFR, NameWheelRL, NameWheelRR, NameFH, NameHL, NameTL, NameDFL,
      NameDFR, NameDRL, NameDRR, NameCB;
  BoxCollider* SprayerCollider = nullptr;  // the spray's reach; enabled only during a job
  SceneObject* SprayCan = nullptr;         // the can; held while it has a parent (see isHeld)
  SceneObject* SprayParticle = nullptr;    // the spray mist; active only during a job
  // Renderers of the twelve parts, in the order of the flags.
  Renderer* WheelFLRen = nullptr;
  Renderer* WheelFRRen = nullptr;
  Renderer* WheelRLRen = nullptr;
  Renderer* WheelRRRen = nullptr;
  Renderer* FuelHatch = nullptr;
  Renderer* HoodLid = nullptr;
  Renderer* TrunkLid = nullptr;
  Renderer* DoorFL = nullptr;
  Renderer* DoorFR = nullptr;
  Renderer* DoorRL = nullptr;
  Renderer* DoorRR = nullptr;
  Renderer* CarBody = nullptr;
  Material* CurrentMaterial = nullptr;  // the can's paint
  AudioClip* ShakingClip = nullptr;     // the can being shaken
  AudioClip* SprayingClip = nullptr;    // spraying
  AudioSource* SpraySource = nullptr;   // plays both clips as one-shots

  void onStart() override;
  void onTriggerEnter(Collider& other) override;

  // The player picked the can up: a full, held can is shaken.
  void TakeIt();
  // The player sprays: starts a paint job unless one runs, the can is empty or not held.
  void PaintIt();
  // Own delayed call after PaintingTime: ends the job and paints the selected part.
  void PaintJobCompleted();

  static void reflect(Reflector<PaintSpray>& r);

 private:
  // One of the twelve parts: its flag, its volume's tag, its renderer and the material slot
  // the paint goes into.
  struct Part {
    bool& flag;
    const std::string& tag;
    Renderer* renderer;
    std::size_t slot;
    const char* rendererField;
  };
  std::vector<Part> parts();  // in the order the flags are declared

  bool isHeld() const;
  void selectPart(const std::string& tag);
  void clearSelection();
  void startJob();
  void useUpPaint();
  void stopJob();
  void paintSelected();
  void paint(const Part& part);
  void setSpraying(bool on);
  void reportBadSettings() const;

  // Where the can lay when the scene started. A can shipped inside a grouping object (the
  // shop's goods) has a parent before anyone takes it, so lying there does not count as held.
  SceneObject* restingParent_ = nullptr;
};

}  // namespace glowplug
