// A loaded scene: its objects in scene-data order, its components in scene order, its assets,
// settings and pending delayed calls. Everything in it lives exactly as long as the scene.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset.h"
#include "engine/math.h"
#include "engine/scheduler.h"

namespace glowplug {

class Component;
class Engine;
class SceneObject;
struct TypeInfo;

// The scene's lighting and fog, set by scene data and by components (the day cycles).
struct RenderSettings {
  float ambientIntensity = 1;     // 0 to 8
  float reflectionIntensity = 1;  // 0 to 1
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;  // exponential fog density per metre
};

// Gravity and which layers make contacts and trigger pairs, from the scene data's "physics" block.
struct PhysicsSettings {
  Vec3 gravity{0, -9.81f, 0};
  std::array<uint32_t, 32> collides;  // bit j of collides[i]: layers i and j interact
  PhysicsSettings() { collides.fill(0xffffffffu); }
  bool layersCollide(int a, int b) const {
    return a >= 0 && a < 32 && b >= 0 && b < 32 && (collides[static_cast<size_t>(a)] >> b) & 1u;
  }
  void ignore(int a, int b) {
    collides[static_cast<size_t>(a)] &= ~(1u << b);
    collides[static_cast<size_t>(b)] &= ~(1u << a);
  }
};

// The physics part of a scene; the physics module provides the implementation.
class PhysicsWorld {
 public:
  virtual ~PhysicsWorld() = default;
  // Advances the world by one fixed step, then delivers that step's trigger events.
  virtual void step(float dt) = 0;
  // An object moved under another parent (or to the top level).
  virtual void hierarchyChanged() {}
};

// Components of one frame-loop phase that are active and enabled, in scene order, kept up to
// date by the enable and disable events, so a phase walks only what it runs.
//
// A pass walks the entries as a plain loop does (`running` is its place) while nothing changes
// under it and every entry has started. A pass may add and remove entries while it walks them;
// the first such change turns the pass careful for the rest of the way: `done` counts the
// entries at or before the one being run (scene order up to `passOrder`), so an entry added later
// in scene order is still reached and one added earlier waits for the next pass, as a walk over
// the whole scene would have it, and every entry is started before its hook if it has not been.
struct HookList {
  std::vector<Component*> items;
  int unstarted = 0;                    // entries whose start hook has not run yet
  Component* const* running = nullptr;  // a plain pass's place; nullptr otherwise
  bool careful = false;                 // a careful pass is in progress
  std::ptrdiff_t done = 0;              // careful pass: entries at or before the one being run
  int passOrder = -1;                   // careful pass: scene order of the entry being run
  void insert(Component& c);
  void erase(Component& c);

 private:
  // Before a change during a plain pass: carries its place over to the careful one.
  void turnCareful();
};

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  Engine& engine() const { return *engine_; }
  const std::string& name() const { return name_; }
  // Changes with every scene load, so late callbacks meant for an unloaded scene are recognised.
  uint64_t generation() const { return generation_; }

  // Building (the loader, tests). finishLoading() fixes scene order and active states.
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  Component& addComponent(SceneObject& object, const TypeInfo& type);
  template <class T>
  T& add(SceneObject& object, const TypeInfo& type) {
    return static_cast<T&>(addComponent(object, type));
  }
  Asset& addAsset(std::unique_ptr<Asset> asset);
  void finishLoading();
  bool loaded() const { return loaded_; }

  // Lookups by path are for the loader and the runner only: components never search the scene.
  SceneObject* find(std::string_view path) const;
  Asset* findAsset(std::string_view name) const;
  // Every asset by name, for a front-end that prepares what the scene will draw and play.
  const std::map<std::string, std::unique_ptr<Asset>, std::less<>>& assets() const {
    return assets_;
  }
  const std::vector<SceneObject*>& roots() const { return roots_; }
  // Objects in depth-first scene-data order.
  const std::vector<SceneObject*>& objects() const { return objectOrder_; }
  // Components in scene order: depth-first object order, then order on the object.
  const std::vector<Component*>& components() const { return componentOrder_; }
  const std::vector<Component*>& frameHooks() const { return frameHooks_; }
  const std::vector<Component*>& physicsStepHooks() const { return stepHooks_; }
  // The frame loop's phase lists: active and enabled components with a frame hook, with a
  // physics-step hook, and those that have not started yet (their entries go once they have).
  HookList& activeFrameHooks() { return activeFrame_; }
  HookList& activeStepHooks() { return activeStep_; }
  HookList& pendingStarts() { return pendingStarts_; }
  // A component became, or stopped being, active and enabled.
  void activeChanged(Component& c, bool active);
  // An active and enabled component is about to run its start hook.
  void starting(Component& c);

  Scheduler& scheduler() { return scheduler_; }
  RenderSettings renderSettings;
  // Layer names by number, for scene data that names layers.
  std::array<std::string, 32> layerNames;
  int layer(std::string_view name) const;

  PhysicsSettings physicsSettings;
  PhysicsWorld* physics() const { return physics_.get(); }
  void setPhysics(std::unique_ptr<PhysicsWorld> physics) { physics_ = std::move(physics); }
  // Counts the writes that changed an object's local scale. Scale is the one part of a
  // collider's shape that comes through its object rather than its own fields: the world
  // compares the colliders' scales only after such a write.
  std::uint64_t scaleWrites() const { return scaleWrites_; }

  // Engine bookkeeping.
  bool created = false;  // creation hooks have run
  double loadTime = 0;   // game time at which the scene loaded

 private:
  friend class SceneObject;
  void rebuildOrder();
  void reparent(SceneObject& object, SceneObject* parent);
  std::uint64_t scaleWrites_ = 0;

  Engine* engine_;
  std::string name_;
  uint64_t generation_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<SceneObject>> objects_;  // ownership, creation order
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<SceneObject*> roots_;
  std::vector<SceneObject*> objectOrder_;
  std::vector<Component*> componentOrder_;
  std::vector<Component*> frameHooks_;
  std::vector<Component*> stepHooks_;
  HookList activeFrame_;
  HookList activeStep_;
  HookList pendingStarts_;
  std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets_;
  Scheduler scheduler_;
  // Declared last so it goes first: the physics world may still refer to colliders.
  std::unique_ptr<PhysicsWorld> physics_;
};

}  // namespace glowplug
