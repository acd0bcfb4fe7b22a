/*
 * Keeps a scene node's activity and world pose in step with its ancestors. Pose writes store local
 * values and mark the subtree dirty; world values are rebuilt on the next read, parent first. The
 * world-space setters convert into the parent's frame and finish in the local setters, which do
 * the marking. Activity is pushed down at once instead: refreshActive() updates the cached flags
 * and hands back the components that need telling.
 */
#include "engine/scene_object.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/scene.h"

namespace glowplug {

std::string SceneObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  std::vector<Component*> changed;
  // The whole subtree's flags are settled before a component is told, so code run from
  // setEnabled() sees the final state of its relatives.
  refreshActive(changed);
  Scene& s = *scene_;
  if (s.loaded()) {
    if (s.engine().eventsWanted()) {
      s.engine().emit(active ? "object_activated" : "object_deactivated", {{"object", path()}});
    }
    for (Component* c : changed) c->setEnabled(c->enabled());  // reports the new state
  }
}

// Recomputes active-in-hierarchy here and below, and collects the components whose
// active-and-enabled state may have changed, in depth-first order.
void SceneObject::refreshActive(std::vector<Component*>& changed) {
  const bool now = (parent_ ? parent_->activeInHierarchy_ : true) && activeSelf_;
  // An unchanged result ends the walk: when a parent is switched on, a child with activeSelf_
  // false stays inactive, so nothing below it is touched or collected.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (Component* c : components_) changed.push_back(c);
  for (SceneObject* child : children_) child->refreshActive(changed);
}

bool SceneObject::isChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* p = parent_; p; p = p->parent_) {
    if (p == ancestor) return true;
  }
  return false;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
  // Refusing itself and its own descendants keeps the graph free of cycles, on which path() and
  // the upward walks would not end.
  if (parent == parent_ || parent == this || (parent && parent->isChildOf(this))) return;
  // Must be read before the move, since a later read would be worked out from the new parent.
  const Vec3 worldPosition = position();
  const Quat worldRotation = rotation();
  scene_->reparent(*this, parent);
  if (keepWorldPose) setPose(worldPosition, worldRotation);
  std::vector<Component*> changed;
  refreshActive(changed);
  if (scene_->loaded()) {
    for (Component* c : changed) c->setEnabled(c->enabled());
  }
}

// The same products, in the same order, as walking up the parents on every read would give, so
// a cached pose has exactly the bits of a fresh one.
void SceneObject::computeWorld() const {
  if (parent_) {
    parent_->updateWorld();
    worldScale_ = scale(parent_->worldScale_, localScale_);
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    // A parent at x = 10 with scale 2 and no rotation puts a child with local x = 3 at 10 + 2 * 3
    // = 16.
    worldPosition_ = parent_->worldPosition_ +
                     parent_->worldRotation_ * scale(parent_->worldScale_, localPosition_);
  } else {
    worldScale_ = localScale_;
    worldRotation_ = localRotation_;
    worldPosition_ = localPosition_;
  }
  worldDirty_ = false;
}

void SceneObject::markWorldDirty() {
  // Set before the watchers are told, so one that reads the pose straight away gets a recomputed
  // value.
  worldDirty_ = true;
  for (PoseWatcher* w : poseWatchers_) w->poseChanged();
  for (SceneObject* child : children_) child->invalidateWorld();
}

void SceneObject::noteScaleWrite() {
  ++scene_->scaleWrites_;
}

void SceneObject::addPoseWatcher(PoseWatcher* watcher) {
  poseWatchers_.push_back(watcher);
  updateWorld();  // a clean pose, so the next change is reported
}

void SceneObject::removePoseWatcher(PoseWatcher* watcher) {
  std::erase(poseWatchers_, watcher);
}

Vec3 SceneObject::inverseTransformPoint(Vec3 world) const {
  const Vec3 s = lossyScale();
  const Vec3 p = rotation().inverse() * (world - position());
  // An axis scaled to zero has no inverse; giving 0 avoids an infinity or NaN that
  // setLocalPosition() would refuse.
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {div(p.x, s.x), div(p.y, s.y), div(p.z, s.z)};
}

void SceneObject::setPosition(Vec3 p) {
  if (finite(p, "position")) setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void SceneObject::setRotation(Quat q) {
  if (finite(q, "rotation")) {
    setLocalRotation(parent_ ? (parent_->rotation().inverse() * q).normalized() : q);
  }
}

bool SceneObject::refuse(const char* what) {
  // One flag serves position, rotation and scale, so a refused scale also silences a later refused
  // position.
  if (!refusedNonFinite_) {
    refusedNonFinite_ = true;
    scene_->engine().log("object \"" + path() + "\": refused a " + what +
                         " that is not a finite number; it keeps the one it had");
  }
  return false;
}

void SceneObject::setPose(Vec3 p, Quat q) {
  // Each half is checked by itself: a refused rotation still lets a finite position through.
  setRotation(q);
  setPosition(p);
}

}  // namespace glowplug
