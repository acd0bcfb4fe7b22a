// The base of every component: the enabled flag, the hooks the frame loop calls, and delayed
// self-calls by operation name.
#pragma once

#include <string_view>

#include "engine/math.h"
#include "engine/op_key.h"
#include "engine/routine.h"

namespace glowplug {

class Collider;
class Engine;
class Scene;
class SceneObject;
struct OpInfo;
struct TypeInfo;

struct PointerEvent {
  int pointerId = 0;  // finger id of a touch; -1 for the mouse
  Vec2 position;      // screen pixels, origin at the bottom left
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  const TypeInfo& type() const { return *type_; }
  SceneObject& object() const { return *object_; }
  Scene& scene() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  // Fires onEnable or onDisable when the active-and-enabled state changes; setting the value
  // the flag already has does nothing.
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // Position in scene order, fixed when the scene loads.
  int sceneOrder() const { return order_; }

  // Hooks, called by the frame loop (docs/engine.md gives their order).
  virtual void onCreate() {}       // once, when the scene has loaded, before any start
  virtual void onStart() {}        // once, before the first frame or physics-step hook
  virtual void onFrame() {}        // every rendered frame while active and enabled
  virtual void onPhysicsStep() {}  // every fixed step while active and enabled
  virtual void onEnable() {}       // became active and enabled (also at load)
  virtual void onDisable() {}      // stopped being active and enabled
  // Trigger hooks reach every component on the trigger's object, enabled or not, while the
  // object is active in hierarchy. `other` is the other collider of the pair.
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onPointerDown(const PointerEvent& /*event*/) {}
  virtual void onPointerUp(const PointerEvent& /*event*/) {}

  // Delayed self-calls: runs this component's operation `Op` (its member function, registered
  // with the type) once, `delaySeconds` of game time from now (0: at the next frame), as in
  // `schedule<&Door::Stop>(1.0)`. Calls survive disabling and deactivation; only a cancel or the
  // end of the scene drops them. Scheduling a function the type did not register as an
  // operation is a programming error.
  template <auto Op>
  void schedule(double delaySeconds) {
    scheduleOp(opKey<Op>(), delaySeconds);
  }
  void cancelScheduled();  // every pending call of this component
  template <auto Op>
  void cancelScheduled() {  // every pending call of that operation
    cancelScheduledOp(opKey<Op>());
  }
  template <auto Op>
  bool isScheduled() const {
    return isScheduledOp(opKey<Op>());
  }
  // Whether a call of the operation registered under `op` is pending, for tools and tests that
  // hold operation names as scene data does.
  bool isScheduled(std::string_view op) const;

  // Starts a resumable routine owned by this component; it runs up to its first wait at once.
  void startRoutine(Routine routine);

 private:
  friend class Scene;
  friend class Registry;
  friend class Engine;
  friend struct HookList;
  // Runs the start hook if it has not run; false when it left the component inactive.
  bool startIfNeeded();
  const OpInfo& registeredOp(const void* key) const;
  void scheduleOp(const void* key, double delaySeconds);
  void cancelScheduledOp(const void* key);
  bool isScheduledOp(const void* key) const;

  const TypeInfo* type_ = nullptr;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool started_ = false;
  bool wasActiveAndEnabled_ = false;  // last state reported through onEnable/onDisable
  bool pendingStart_ = false;         // in the scene's list of components to start
  int order_ = 0;                     // position in scene order
};

}  // namespace glowplug
