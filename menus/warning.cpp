/*
 * Splits the play button's work in two: the press shows the overlay at once, and a routine loads
 * the scene later. The link buttons pass their stored text straight to the engine.
 */
#include "menus/warning.h"

#include "core/scene_helpers.h"
#include "engine/engine.h"
#include "engine/scene_object.h"

namespace glowplug {

void Warning::reflect(Reflector<Warning>& r) {
  r.field("scene", &Warning::scene)
      .field("loading", &Warning::loading)
      .field("ChatServerLink", &Warning::ChatServerLink)
      .field("VideoChannelLink", &Warning::VideoChannelLink);
  r.op<&Warning::Play>("Play")
      .op<&Warning::DS_Server>("DS_Server")
      .op<&Warning::YouTube>("YouTube");
}

void Warning::Play() {
  // The overlay has to go up here, because Loading only waits and loads.
  setActive(loading, true);
  startRoutine(Loading());
}

void Warning::DS_Server() {
  engine().openLink(ChatServerLink);
}

void Warning::YouTube() {
  engine().openLink(VideoChannelLink);
}

Routine Warning::Loading() {
  co_await wait(0);
  engine().loadScene(scene);
}

}  // namespace glowplug
