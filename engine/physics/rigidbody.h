// A simulated body. Its object moves with it: after every physics step the body's pose is
// written to the object; when anything else moved the object (code, a new parent, a carrying
// hand) the body is put where the object now is before the next step. The colliders on the
// object and its children (down to the next body) make up its shape.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/codec.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace glowplug {

class BulletWorld;
struct BodyState;

// Axes a body may not move along or turn about, in world axes; combine with |.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  All = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) & 126u);
}
constexpr bool hasAll(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (set & flags) == flags;
}

// Scene data writes constraints as one name ("FreezeRotationZ") or a list of names, or as the
// number of the flags; they print as a list of the single-axis names.
template <>
struct Codec<RigidbodyConstraints, void> {
  static std::string typeName() { return "RigidbodyConstraints"; }
  static nlohmann::json toJson(RigidbodyConstraints c);
  static void fromJson(const nlohmann::json& j, RigidbodyConstraints& c, Resolver& r);
};

enum class ForceMode {
  Force,           // newtons, over the step (mass matters)
  Acceleration,    // m/s², over the step (mass ignored)
  Impulse,         // newton-seconds, at once
  VelocityChange,  // m/s, at once (mass ignored)
};

template <>
struct EnumNames<ForceMode> {
  static constexpr std::string_view typeName = "ForceMode";
  static constexpr std::array<std::string_view, 4> names = {"Force", "Acceleration", "Impulse",
                                                            "VelocityChange"};
};

class Rigidbody final : public Component {
  GLOWPLUG_COMPONENT(Rigidbody)

 public:
  ~Rigidbody() override;

  // Read every step, so a change takes effect at the next step.
  float mass = 1;             // kg
  float drag = 0;             // linear velocity loses this fraction per second (1 - e^-drag)
  float angularDrag = 0.05f;  // the same for turning
  // N per (m/s)^2: air resistance, a force against the velocity that grows with its square.
  // Linear drag alone cannot give a car both a brisk pull at town speeds and a top speed.
  float airDrag = 0;
  bool useGravity = true;
  bool isKinematic = false;  // moved only by its object's pose; pushes others, feels nothing
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  Vec3 velocity() const;  // m/s, world axes
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // rad/s about world axes
  void setAngularVelocity(Vec3 w);
  // Centre of mass in the object's local space (unscaled). Until set, the volume-weighted centre
  // of the body's solid colliders.
  Vec3 centerOfMass() const;
  void setCenterOfMass(Vec3 local);
  void resetCenterOfMass();
  bool freezeRotation() const { return hasAll(constraints, RigidbodyConstraints::FreezeRotation); }
  void setFreezeRotation(bool freeze);

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  void onEnable() override;
  void onDisable() override;

  static void reflect(Reflector<Rigidbody>& r);

 private:
  friend class BulletWorld;
  BulletWorld* world_ = nullptr;
  BodyState* state_ = nullptr;
  // Kept while the body is not in a world, and handed to it when it joins.
  Vec3 velocity_;
  Vec3 angularVelocity_;
  Vec3 centerOfMass_;
  bool centerOfMassSet_ = false;
};

}  // namespace glowplug
