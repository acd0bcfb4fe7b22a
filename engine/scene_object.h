// A node of the scene graph: name, tag, layer, active flag, transform, children and components.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/math.h"

namespace glowplug {

class Component;
class Scene;

// Told when an object's world pose may have changed: its own local pose or scale, a parent's, or
// a new parent. The physics world re-poses only the colliders it has been told about, so a
// static collider costs nothing per step. Called at most once between two reads of the pose.
class PoseWatcher {
 public:
  virtual void poseChanged() = 0;

 protected:
  ~PoseWatcher() = default;
};

// Optional simple drawing shape: what a front-end draws for an object without a mesh.
struct Shape {
  enum class Kind { None, Box, Cylinder, Sphere, Capsule, Plane };
  Kind kind = Kind::None;
  Vec3 size = Vec3::one();
  Color color;
  std::string material;  // asset name; empty uses `color`
  // Draws with this slot of the material list of the nearest Renderer on the object or above
  // it, so several shapes make one multi-material model that a renderer repaints at once;
  // -1: the shape's own material or colour.
  int slot = -1;
};

class SceneObject {
 public:
  SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Scene& scene() const { return *scene_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }
  // Path from the scene's top level, "Taxi/Dashboard/Key".
  std::string path() const;

  // Active flags. Activating or deactivating fires the enable and disable hooks of every
  // component whose active-and-enabled state changes, in scene order; setting the value the
  // flag already has does nothing.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  // Re-parents the object (nullptr: the scene's top level). keepWorldPose keeps its world
  // position and rotation; otherwise its local pose stays as it was.
  void setParent(SceneObject* parent, bool keepWorldPose = true);
  bool isChildOf(const SceneObject* ancestor) const;

  // Transform. Local values are relative to the parent; world values to the scene. A pose is
  // always finite: a setter given NaN or infinity (from a runaway input or a broken formula)
  // keeps the value it had and writes one debug log line for the object, the first time, so one
  // bad number never spreads through children, bodies and the camera.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    if (finite(p, "position")) {
      localPosition_ = p;
      invalidateWorld();
    }
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) {
    if (finite(q, "rotation")) {
      localRotation_ = q;
      invalidateWorld();
    }
  }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::euler(e)); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    if (finite(s, "scale")) {
      if (s != localScale_) noteScaleWrite();
      localScale_ = s;
      invalidateWorld();
    }
  }

  // World values are cached per object and recomputed on the first read after a local write
  // here or above (the write marks the subtree), so reading them is cheap at any depth.
  Vec3 position() const {
    updateWorld();
    return worldPosition_;
  }
  void setPosition(Vec3 p);
  Quat rotation() const {
    updateWorld();
    return worldRotation_;
  }
  void setRotation(Quat q);
  Vec3 lossyScale() const {
    updateWorld();
    return worldScale_;
  }
  void setPose(Vec3 position, Quat rotation);

  // Turns about the object's own axes: local = local * Euler(v).
  void rotate(Vec3 eulerDegrees) { setLocalRotation(localRotation_ * Quat::euler(eulerDegrees)); }
  // Moves along the object's own axes: position += world rotation * v.
  void translate(Vec3 v) { setPosition(position() + rotation() * v); }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  Vec3 transformPoint(Vec3 local) const {
    updateWorld();
    return worldPosition_ + worldRotation_ * scale(worldScale_, local);
  }
  Vec3 inverseTransformPoint(Vec3 world) const;

  // Pose watchers of this object (the physics world's colliders); a watcher added here is told
  // about every later change of the object's world pose until it is removed.
  void addPoseWatcher(PoseWatcher* watcher);
  void removePoseWatcher(PoseWatcher* watcher);

  Shape shape;  // drawing only; no rule reads it

  // Components on this object, in scene-data order.
  const std::vector<Component*>& components() const { return components_; }
  // The first component on this object of type T (or derived from it); nullptr if none. Only
  // the object's own components: components never search the scene.
  template <class T>
  T* component() const {
    for (Component* c : components_) {
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }

 private:
  friend class Scene;
  void refreshActive(std::vector<Component*>& changed);
  // A dirty object's descendants are dirty too, so marking stops at the first dirty one.
  void invalidateWorld() {
    if (!worldDirty_) markWorldDirty();
  }
  void markWorldDirty();
  void noteScaleWrite();
  void updateWorld() const {
    if (worldDirty_) computeWorld();
  }
  void computeWorld() const;
  // Whether every part is finite; reports the first refusal (`what` names the value).
  bool finite(Vec3 v, const char* what) {
    return (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) || refuse(what);
  }
  bool finite(Quat q, const char* what) {
    return (std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w)) ||
           refuse(what);
  }
  bool refuse(const char* what);  // always false

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<Component*> components_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
  // The world pose as last computed; valid while worldDirty_ is false.
  mutable Vec3 worldPosition_;
  mutable Quat worldRotation_;
  mutable Vec3 worldScale_ = Vec3::one();
  mutable bool worldDirty_ = true;
  std::vector<PoseWatcher*> poseWatchers_;
  bool refusedNonFinite_ = false;  // the log line for a NaN or infinite pose has been written
};

}  // namespace glowplug
