#include "car/car_door.h"

#include "core/scene_helpers.h"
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
      .required("the lock knob does not move")
      .field("doorAudioSource", &CarDoor::doorAudioSource)
      .required("the door is silent")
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
    playOneShot(doorAudioSource, DoorOpen);
  } else if (OpenClose) {
    Protected = true;
    OpenClose = false;
    openMoveWindow<&CarDoor::Stop>(*this);
    schedule<&CarDoor::CloseSound>(OutDelayTime);
  }
}

void CarDoor::DoorLocked() {
  isLocked = !isLocked;
  playOneShot(doorAudioSource, DoorLock);
  if (LockHandle) LockHandle->translate(isLocked ? -LockHandleVector : LockHandleVector);
}

// Here the flag says "moving" rather than "idle", so the swing's end clears it.
void CarDoor::Stop() {
  setEnabled(false);
  Protected = false;
}

void CarDoor::CloseSound() {
  playOneShot(doorAudioSource, DoorClose);
}

}  // namespace glowplug
