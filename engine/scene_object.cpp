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
  if (parent == parent_ || parent == this || (parent && parent->isChildOf(this))) return;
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

Vec3 SceneObject::lossyScale() const {
  return parent_ ? scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vec3 SceneObject::position() const {
  if (!parent_) return localPosition_;
  return parent_->transformPoint(localPosition_);
}

Quat SceneObject::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vec3 SceneObject::transformPoint(Vec3 local) const {
  return position() + rotation() * scale(lossyScale(), local);
}

Vec3 SceneObject::inverseTransformPoint(Vec3 world) const {
  const Vec3 s = lossyScale();
  const Vec3 p = rotation().inverse() * (world - position());
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {div(p.x, s.x), div(p.y, s.y), div(p.z, s.z)};
}

void SceneObject::setPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
}

void SceneObject::setRotation(Quat q) {
  localRotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q;
}

void SceneObject::setPose(Vec3 p, Quat q) {
  setRotation(q);
  setPosition(p);
}

}  // namespace glowplug
