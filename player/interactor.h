// The interaction ray: every frame it looks a short way ahead of the player's view, borrows the
// action lists of the markers on the object it hits and shows the matching buttons. The buttons
// call the operations below, which fire the borrowed lists only while their flag is up, so a
// press always acts on what the last frame's cast saw.
#pragma once

#include "engine/action_list.h"
#include "engine/codec.h"
#include "engine/component.h"
#include "engine/physics/queries.h"
#include "engine/registry.h"
#include "player/reference_codecs.h"

namespace glowplug {

class Interactor : public Component {
  GLOWPLUG_COMPONENT(Interactor)

 public:
  bool OnIn = false;       // the last hit object carries an Interactable
  bool up = false;         // the last hit object carries a Turner
  bool taker = false;      // the last hit object carries a Taker
  bool install = false;    // the last hit object carries an InstallControl
  bool uninstall = false;  // the last hit object carries an UninstallControl
  // Borrowed from the markers, never copied: firing one runs the target's own wiring. They stay
  // after the ray moves on; only the flags say whether they may be fired.
  const ActionList* onInteract = nullptr;   // the Interactable's list
  const ActionList* Up = nullptr;           // the Turner's up list
  const ActionList* Down = nullptr;         // the Turner's down list
  const ActionList* isTake = nullptr;       // the Taker's take list
  const ActionList* isThrow = nullptr;      // the Taker's throw list
  const ActionList* isInstall = nullptr;    // the InstallControl's list
  const ActionList* isUninstall = nullptr;  // the UninstallControl's list
  RaycastHit raycast;                       // the last hit; empty after a miss
  bool isOnLocation2 = false;    // the second location has no mounting points: ignore them there
  float distance = 1.3f;         // length of the ray, metres
  LayerMask interactableLayer;   // layers the ray can hit
  SceneObject* Icon1 = nullptr;  // interact icon, shown while OnIn
  SceneObject* Vol = nullptr;    // up and down buttons, shown while up
  SceneObject* Take = nullptr;   // take and throw buttons, shown while taker
  SceneObject* InstallerPrnt = nullptr;  // install button's parent, shown while install
  SceneObject* UninstallObj = nullptr;   // uninstall button, shown while uninstall

  void onFrame() override;

  void OnInteract();
  void OnUp();
  void OnDown();
  void Taked();
  void Throwed();
  void Installed();
  void Uninstall();

  static void reflect(Reflector<Interactor>& r);

 private:
  void clearAll();
  void examine(const SceneObject& target);
  void examineMounting(const SceneObject& target);
};

}  // namespace glowplug
