// A mounting point for a part bought at the electronics shop (a taxi lamp on the roof, a
// tachometer on the dashboard). Holding the part of the right name inside the mounting volume
// shows an indicator; installing takes it out of the player's hands and shows the working
// installed version, and removing drops the part where it is, free to fall.
//
// The installer sits on the mounting volume's object: the volume's hooks reach only the
// components of its own object. With `Trigger` set to that object, the installed part is
// hidden with the volume, leaving only the installed version in sight.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;
class Collider;
class Rigidbody;
class SceneObject;

class SimpleInstaller : public Component {
  GLOWPLUG_COMPONENT(SimpleInstaller)

 public:
  bool isInTrigger = false;             // the part, carried, came into the mounting volume
  bool isOnPlace = false;               // the part is installed
  Rigidbody* PhysBody = nullptr;        // the body of the current part
  std::string NameOfObject;             // object name of the part that fits here
  SceneObject* IndicatorImg = nullptr;  // on-screen sign that the held part can go here
  SceneObject* Trigger = nullptr;       // the mounting volume's object; off while installed
  SceneObject* CurrentObj = nullptr;    // the part in the volume (carried or installed), or none
  SceneObject* InstalledObj = nullptr;  // the working installed version, on exactly while installed
  AudioClip* InstallClip = nullptr;     // sound of installing
  AudioClip* RemoveClip = nullptr;      // sound of removing
  AudioSource* MainAudioSource = nullptr;  // plays both as one-shots

  void onStart() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  void InstallIt();
  void RemoveIt();
  void HideTheImage();

  static void reflect(Reflector<SimpleInstaller>& r);

 private:
  void setIndicator(bool shown);
  void playOneShot(AudioClip* clip);
};

}  // namespace glowplug
