/*
 * Swaps the clip of a sound or video player while its holder is switched off.
 */
#include "core/restart.h"

namespace glowplug {

void restartWithClip(SceneObject& holder, AudioSource& source, AudioClip* clip) {
  holder.setActive(false);
  // Assigned before the reactivation, because playing on awake would otherwise start the old clip.
  source.clip = clip;
  holder.setActive(true);
}

void restartWithVideo(SceneObject& holder, VideoPlayer& player, VideoClip* clip) {
  holder.setActive(false);
  player.clip = clip;
  holder.setActive(true);
}

}  // namespace glowplug
