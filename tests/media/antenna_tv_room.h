// A room with the antenna television set placed from its piece (scenes/pieces/antenna_tv.json)
// by the scene loader and run by the real frame loop. Tests press the set's controls by
// operation name and read the picture from the screen's video player.
#pragma once

#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/material.h"
#include "engine/scene_object.h"
#include "engine/video.h"
#include "media/telly_unit.h"
#include "tests/media/radio_room.h"

namespace glowplug::test {

class TvRoom {
 public:
  explicit TvRoom(const std::string& set = "{}", const std::string& extraObjects = "",
                  const std::string& assets = "{}")
      : room(R"({"piece": "pieces/antenna_tv.json", "name": "Telly", "set": )" + set + "}" +
                 extraObjects,
             assets) {}

  TellyUnit& telly() { return *room.object("Telly").component<TellyUnit>(); }
  SceneObject& screen() { return room.object("Telly/Set/Picture"); }
  VideoPlayer& player() { return *screen().component<VideoPlayer>(); }
  AudioSource& speaker() { return *screen().component<AudioSource>(); }
  SceneObject& part(const std::string& path) { return room.object("Telly/Set/" + path); }
  bool glowing() { return telly().CRT_ScreenMaterial->isKeywordEnabled("_EMISSION"); }

  void press(const std::string& op) { RadioRoom::press(telly(), op); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) room.engine.frame();
  }

  // What the screen shows: "dark" while it is off, else "channel" or "noise", with "*" when the
  // clip started from its beginning since the last look; "stopped" for a lit screen whose player
  // does not play.
  std::string picture() {
    if (!screen().activeInHierarchy()) return "dark";
    VideoPlayer& p = player();
    if (!p.isPlaying()) return "stopped";
    const bool restarted = p.restartCount() != lastRestarts_;
    lastRestarts_ = p.restartCount();
    const std::string clip = p.clip->name() == "TellyFirstChannel" ? "channel" : "noise";
    return clip + (restarted ? "*" : "");
  }

  RadioRoom room;

 private:
  int lastRestarts_ = 0;
};

}  // namespace glowplug::test
