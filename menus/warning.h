// The start-up warning screen: a play button that shows the loading overlay and then loads the
// main menu, and two buttons that open the game's community links.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace glowplug {

class Warning : public Component {
  GLOWPLUG_COMPONENT(Warning)

 public:
  std::string scene;               // name of the scene loaded after play (the main menu)
  SceneObject* loading = nullptr;  // loading overlay, made active on play
  std::string ChatServerLink = "https://chat.example.org/invite/glowplug";  // chat invite URL
  std::string VideoChannelLink = "https://video.example.org/@glowplug";     // video channel URL

  void Play();
  void DS_Server();
  void YouTube();

  static void reflect(Reflector<Warning>& r);

 private:
  // Waits one frame so the overlay is drawn before the load replaces the scene.
  Routine Loading();
};

}  // namespace glowplug
