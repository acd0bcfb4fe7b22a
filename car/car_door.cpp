#include "car/car_door.h"

#include "core/missing_reference.h"
#include "core/timed_mover.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/scene_object.h"

namespace glowplug {

void CarDoor::reflect(Reflector<CarDoor>& r) {
  r.field("Protected", &CarDoor::Protected)
      .field("isLocked", &CarDoor::isLocked)
      .field("OpenClose", &CarDoor::OpenClose)
      .field("OutDelayTime", &CarDoor::OutDelayTime)
      .field("DoorVector", &CarDoor::DoorVector)
      .field("LockHandleVector", &CarDoor::LockHandleVector)
      .field("LockHandle", &CarDoor::LockHandle)
      .field("doorAudioSource", &CarDoor::doorAudioSource)
      .field("DoorOpen", &CarDoor::DoorOpen)
      .field("DoorClose", &CarDoor::DoorClose)
      .field("DoorLock", &CarDoor::DoorLock);
  r.op<&CarDoor::OpenCloseDoor>("OpenCloseDoor")
      .op<&CarDoor::DoorLocked>("DoorLocked")
      .op<&CarDoor::Stop>("Stop")
      .op<&CarDoor::CloseSound>("CloseSound");
}

// The door sleeps between swings, so it speaks up when the scene is created. An enabled door
// would swing shut through the body every step until its first swing ends.
void CarDoor::onCreate() {
  reportMissingReferences(*this, {{LockHandle, "LockHandle"}}, "the lock knob does not move");
  reportMissingReferences(*this, {{doorAudioSource, "doorAudioSource"}}, "the door is silent");
  if (enabled()) {
    engine().log(object().path() + "#CarDoor: starts enabled; the door swings by itself until " +
                 "the end of its first swing (start it with \"enabled\": false)");
  }
}

void CarDoor::onPhysicsStep() {
  turnStep(object(), DoorVector, OpenClose, engine().time().dt());
}

void CarDoor::OpenCloseDoor() {
  if (Protected) return;
  if (!isLocked && !OpenClose) {
    Protected = true;
    OpenClose = true;
    openMoveWindow<&CarDoor::Stop>(*this);
    play(DoorOpen);
  } else if (OpenClose) {
    Protected = true;
    OpenClose = false;
    openMoveWindow<&CarDoor::Stop>(*this);
    schedule("CloseSound", OutDelayTime);
  }
}

void CarDoor::DoorLocked() {
  isLocked = !isLocked;
  play(DoorLock);
  if (LockHandle) LockHandle->translate(isLocked ? -LockHandleVector : LockHandleVector);
}

// Here the flag says "moving" rather than "idle", so the swing's end clears it.
void CarDoor::Stop() {
  setEnabled(false);
  Protected = false;
}

void CarDoor::CloseSound() {
  play(DoorClose);
}

void CarDoor::play(AudioClip* clip) {
  if (doorAudioSource) doorAudioSource->PlayOneShot(clip);
}

}  // namespace glowplug
