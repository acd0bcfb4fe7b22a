/*
 * Carries out a component's state changes and turns its delayed calls into scheduler entries.
 * Scene and engine are reached through the owning object, so nearly everything here needs object_
 * set first. Delayed calls and routine waits both go to the scene's scheduler, stamped with a due
 * time and the current frame number.
 */
#include "engine/component.h"

#include <stdexcept>

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace glowplug {

Scene& Component::scene() const {
  return object_->scene();
}
Engine& Component::engine() const {
  return object_->scene().engine();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_->activeInHierarchy();
}

// Re-applying the current flag still matters: runCreationHooks does so to report the first state,
// and wasActiveAndEnabled_ starts false, so a component that begins disabled gets no onDisable.
void Component::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (!scene().loaded()) return;  // the loader reports the first state once the scene is built
  const bool now = isActiveAndEnabled();
  if (now == wasActiveAndEnabled_) return;
  wasActiveAndEnabled_ = now;
  // The phase lists change before the hook runs, so a hook that switches the component back
  // leaves them right.
  scene().activeChanged(*this, now);
  if (now) {
    onEnable();
  } else {
    onDisable();
  }
}

bool Component::startIfNeeded() {
  if (started_) return true;
  scene().starting(*this);
  // Set before the hook, so a nested call during onStart returns at once instead of starting
  // twice.
  started_ = true;
  onStart();
  // Checked afresh because onStart may have switched the component off; the caller then skips its
  // hook.
  return isActiveAndEnabled();
}

bool Component::isScheduled(std::string_view op) const {
  const OpInfo* info = type().op(op);
  return info && isScheduledOp(info->key);
}

const OpInfo& Component::registeredOp(const void* key) const {
  const OpInfo* info = type().opByKey(key);
  if (!info) {
    throw std::logic_error(type().name +
                           " schedules a function it did not register as an operation");
  }
  return *info;
}

void Component::scheduleOp(const void* key, double delaySeconds) {
  const OpInfo& info = registeredOp(key);
  const Time& t = engine().time();
  // A negative or NaN delay counts as 0: at time 10, a delay of -2 is due at 10.
  scene().scheduler().scheduleCall(*this, info, t.time + std::max(0.0, delaySeconds), t.frameCount);
}

void Component::cancelScheduled() {
  scene().scheduler().cancelCalls(*this);
}

void Component::cancelScheduledOp(const void* key) {
  scene().scheduler().cancelCalls(*this, key);
}

bool Component::isScheduledOp(const void* key) const {
  return object_->scene().scheduler().isScheduled(*this, key);
}

void Component::startRoutine(Routine routine) {
  auto handle = routine.release();
  if (!handle) return;
  // Must precede the resume, since WaitSeconds reads the owner when the routine first suspends.
  handle.promise().owner = this;
  handle.resume();
  if (handle.done()) handle.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle handle) const {
  Component& owner = *handle.promise().owner;
  const Time& t = owner.engine().time();
  owner.scene().scheduler().scheduleResume(handle, owner, t.time + std::max(0.0, seconds),
                                           t.frameCount);
}

}  // namespace glowplug
