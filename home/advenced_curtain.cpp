/*
 * Changes a curtain's width step by step between two calls: ScaleUp flips the target and opens the
 * move window, and StopThis closes it. isOpen gives onPhysicsStep its direction, and isProtected
 * keeps a second press out meanwhile.
 */
#include "home/advenced_curtain.h"

#include "core/scene_helpers.h"
#include "core/timed_mover.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/scene_object.h"

namespace glowplug {

void AdvencedCurtain::reflect(Reflector<AdvencedCurtain>& r) {
  r.field("isProtected", &AdvencedCurtain::isProtected)
      .field("isOpen", &AdvencedCurtain::isOpen)
      .field("pos", &AdvencedCurtain::pos)
      .field("CurtainScale", &AdvencedCurtain::CurtainScale)
      .field("audioSource", &AdvencedCurtain::audioSource)
      .field("Open", &AdvencedCurtain::Open)
      .field("Close", &AdvencedCurtain::Close);
  r.op<&AdvencedCurtain::ScaleUp>("ScaleUp").op<&AdvencedCurtain::StopThis>("StopThis");
}

// pos is left unclamped: each window changes it by one second's worth, so an open-close pair
// returns it to where it was.
void AdvencedCurtain::onPhysicsStep() {
  // With CurtainScale 0.8 and a step of 0.02 s, each step changes pos by 0.016, so one second of
  // opening takes it from 1 to 0.2.
  const float change = CurtainScale * engine().time().dt();
  pos += isOpen ? -change : change;
  object().setLocalScale(Vec3{pos, 1, 1});
}

void AdvencedCurtain::ScaleUp() {
  // A press during a move is dropped, not queued.
  if (!isProtected) return;
  isProtected = false;
  isOpen = !isOpen;
  openMoveWindow<&AdvencedCurtain::StopThis>(*this);
  // isOpen is already flipped here, so it names the state the curtain is moving to.
  AudioClip* sound = isOpen ? Open : Close;
  playOneShot(audioSource, sound);
}

void AdvencedCurtain::StopThis() {
  closeMoveWindow(*this, isProtected);
}

}  // namespace glowplug
