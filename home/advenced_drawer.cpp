/*
 * Slides an object out or in along DrawerPos. CloseOpen flips the target, opens the move window
 * that ends in Stop, and sets a separate timer for the sound, while onPhysicsStep does the moving.
 * isProtected blocks new presses until the move is over.
 */
#include "home/advenced_drawer.h"

#include "core/scene_helpers.h"
#include "core/timed_mover.h"
#include "engine/audio_source.h"
#include "engine/engine.h"

namespace glowplug {

void AdvencedDrawer::reflect(Reflector<AdvencedDrawer>& r) {
  r.field("isProtected", &AdvencedDrawer::isProtected)
      .field("isOpen", &AdvencedDrawer::isOpen)
      .field("StartDelayTime", &AdvencedDrawer::StartDelayTime)
      .field("StopDelayTime", &AdvencedDrawer::StopDelayTime)
      .field("DrawerPos", &AdvencedDrawer::DrawerPos)
      .field("audioSource", &AdvencedDrawer::audioSource)
      .field("Open", &AdvencedDrawer::Open)
      .field("Close", &AdvencedDrawer::Close);
  r.op<&AdvencedDrawer::CloseOpen>("CloseOpen")
      .op<&AdvencedDrawer::Stop>("Stop")
      .op<&AdvencedDrawer::PlaySound1>("PlaySound1")
      .op<&AdvencedDrawer::PlaySound2>("PlaySound2");
}

void AdvencedDrawer::onPhysicsStep() {
  moveStep(object(), DrawerPos, isOpen, engine().time().dt());
}

void AdvencedDrawer::CloseOpen() {
  if (!isProtected) return;
  isProtected = false;
  // Flipped before the rest, because both the choice of sound below and the direction in
  // onPhysicsStep read it.
  isOpen = !isOpen;
  openMoveWindow<&AdvencedDrawer::Stop>(*this);
  // The sound's delay does not shift the slide: with StartDelayTime 0.3 the drawer is already
  // moving for 0.3 s when Open plays.
  if (isOpen)
    schedule<&AdvencedDrawer::PlaySound1>(StartDelayTime);
  else
    schedule<&AdvencedDrawer::PlaySound2>(StopDelayTime);
}

void AdvencedDrawer::Stop() {
  closeMoveWindow(*this, isProtected);
}

void AdvencedDrawer::PlaySound1() {
  playOneShot(audioSource, Open);
}

void AdvencedDrawer::PlaySound2() {
  playOneShot(audioSource, Close);
}

}  // namespace glowplug
