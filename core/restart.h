// Restart by reactivation: a new clip starts from its beginning when the object holding its
// source is switched off, given the clip and switched on again (the source plays on awake). The
// phone's speaker, the television's screen and the cassette player's speakers work this way.
#pragma once

#include "engine/audio_source.h"
#include "engine/scene_object.h"
#include "engine/video.h"

namespace glowplug {

void restartWithClip(SceneObject& holder, AudioSource& source, AudioClip* clip);
void restartWithVideo(SceneObject& holder, VideoPlayer& player, VideoClip* clip);

}  // namespace glowplug
