#include "home/piano.h"

#include "core/random_draws.h"
#include "engine/audio_source.h"

namespace glowplug {

void Piano::reflect(Reflector<Piano>& r) {
  r.field("isProtected", &Piano::isProtected)
      .field("audioSource", &Piano::audioSource)
      .required("the piano stays silent")
      .field("clips", &Piano::clips)
      .required("the piano has no tune to play");
  r.op<&Piano::isPlaying>("isPlaying").op<&Piano::isStop>("isStop");
}

// A piano without tunes still keeps its five-second lockout but plays nothing, rather than
// reading past the end of an empty list.
void Piano::isPlaying() {
  if (!isProtected) return;
  isProtected = false;
  schedule<&Piano::isStop>(5.0);
  if (!audioSource || clips.empty()) return;
  audioSource->Stop();
  audioSource->clip =
      clips[static_cast<size_t>(drawRange(*this, 0, static_cast<int>(clips.size())))];
  if (audioSource->clip) audioSource->PlayOneShot(audioSource->clip);
}

void Piano::isStop() {
  isProtected = true;
}

}  // namespace glowplug
