// The road atlas in the taxi: each use opens or closes it, showing the opened atlas while it is
// open, with the sound of a book opening or closing.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class AudioClip;
class AudioSource;

class RoadAtalsOpener : public Component {
  GLOWPLUG_COMPONENT(RoadAtalsOpener)

 private:
  bool isRoadAtlasOpened = false;  // the atlas is open

 public:
  SceneObject* TheMainTovrenka = nullptr;     // the opened atlas, shown while it is open
  AudioClip* OpenTheBook = nullptr;           // sound of opening
  AudioClip* CloseTheBook = nullptr;          // sound of closing
  AudioSource* TheMainAudioSource = nullptr;  // plays both as one-shots

  // Opens the atlas when it is closed and closes it when it is open.
  void OpenTheRoadAtlas();

  static void reflect(Reflector<RoadAtalsOpener>& r);
};

}  // namespace glowplug
