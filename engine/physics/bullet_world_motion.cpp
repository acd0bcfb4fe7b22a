// The parts of the world that move things by rules of their own rather than by Bullet's solver:
// character controllers (collide and slide on convex sweeps) and wheels (suspension rays and
// tyre forces applied to the car's body).
#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics/bullet_helpers.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene_object.h"

namespace glowplug {
using namespace bullet;
namespace {

// Whether a collider blocks a character: solid, not part of the character itself (its own
// object and whatever it carries) and on a layer that collides with the character's.
bool blocksCharacter(const ColliderState& self, const ColliderState& other) {
  if (&self == &other || !other.solid()) return false;
  const SceneObject& me = self.collider->object();
  const SceneObject& them = other.collider->object();
  if (&them == &me || them.isChildOf(&me)) return false;
  return me.scene().physicsSettings.layersCollide(me.layer(), them.layer());
}

constexpr float kRadPerSecToRpm = 60.0f / (2 * mathf::kPi);

}  // namespace

// ---- Character controller ----

BulletWorld::SweepHit BulletWorld::sweep(ColliderState& cs, const btVector3& from,
                                         const btVector3& to) {
  SweepHit result;
  const btVector3 motion = to - from;
  if (motion.length2() < 1e-12f) return result;
  struct Callback : btCollisionWorld::ConvexResultCallback {
    ColliderState* self = nullptr;
    btVector3 direction;
    btVector3 normal{0, 1, 0};
    std::vector<BodyState*>* bodies = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const ObjectRef* ref = refOf(proxy);
      if (!ref || noteBody(*ref, *bodies, nullptr, false)) return false;
      return blocksCharacter(*self, *ref->collider);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
      const btVector3 n =
          inWorld ? r.m_hitNormalLocal
                  : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      // Surfaces the capsule moves away from or along do not stop it; this is what lets it
      // slide along a wall it already touches.
      if (n.dot(direction) > -1e-4f) return m_closestHitFraction;
      if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      normal = n;
      return r.m_hitFraction;
    }
  } callback;
  std::vector<BodyState*>& bodies = bodyScratch_;
  bodies.clear();
  callback.self = &cs;
  callback.direction = motion.normalized();
  callback.bodies = &bodies;
  const auto* shape = static_cast<const btConvexShape*>(cs.shape.get());
  const btQuaternion upright = btQuaternion::getIdentity();
  const btTransform fromT(upright, from), toT(upright, to);
  dynamics_->convexSweepTest(shape, fromT, toT, callback);
  addDisplacedBodies(bodies);
  btVector3 lo, hi, lo2, hi2;
  shape->getAabb(fromT, lo, hi);
  shape->getAabb(toT, lo2, hi2);
  lo.setMin(lo2);
  hi.setMax(hi2);
  padded(lo, hi);
  for (BodyState* b : bodies) {
    for (const BodyState::Child& child : b->children) {
      ColliderState& other = *child.collider;
      if (!blocksCharacter(cs, other) || !boundsOverlap(other, lo, hi)) continue;
      // As the world's own sweep does for each object it finds, with no allowed penetration.
      btCollisionWorld::objectQuerySingle(shape, fromT, toT, &other.query, other.shape.get(),
                                          other.currentPose(), callback, 0);
    }
  }
  if (!callback.hasHit()) return result;
  result.hit = true;
  result.fraction = callback.m_closestHitFraction;
  result.normal = callback.normal.normalized();
  return result;
}

// Pushes the capsule out of anything it has sunk into (a body that drove into it, a height that
// grew), deepest contact first, a few rounds at most.
btVector3 BulletWorld::depenetrate(ColliderState& cs, btVector3 position) {
  struct Callback : btCollisionWorld::ContactResultCallback {
    ColliderState* self = nullptr;
    float deepest = 0;
    btVector3 push{0, 0, 0};
    std::vector<BodyState*>* bodies = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const ObjectRef* ref = refOf(proxy);
      if (!ref || noteBody(*ref, *bodies, nullptr, false)) return false;
      return blocksCharacter(*self, *ref->collider);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      const float d = cp.getDistance();
      if (d >= deepest) return 0;
      deepest = d;
      // The normal points from the second object towards the first.
      const bool selfFirst = a->getCollisionObject() == &self->query;
      push = (selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * -d;
      return 0;
    }
  };
  std::vector<BodyState*>& bodies = bodyScratch_;
  for (int round = 0; round < 4; ++round) {
    cs.query.setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
    Callback callback;
    callback.self = &cs;
    bodies.clear();
    callback.bodies = &bodies;
    dynamics_->contactTest(&cs.query, callback);
    addDisplacedBodies(bodies);
    btVector3 lo, hi;
    cs.shape->getAabb(cs.query.getWorldTransform(), lo, hi);
    padded(lo, hi);
    for (BodyState* b : bodies) {
      for (const BodyState::Child& child : b->children) {
        ColliderState& other = *child.collider;
        if (!blocksCharacter(cs, other) || !boundsOverlap(other, lo, hi)) continue;
        other.currentPose();
        dynamics_->contactPairTest(&cs.query, &other.query, callback);
      }
    }
    if (callback.deepest > -1e-4f) break;
    position += callback.push * 1.001f;
  }
  return position;
}

btVector3 BulletWorld::slide(ColliderState& cs, btVector3 position, btVector3 motion,
                             float slopeCos) {
  const float skin = std::max(0.0f, static_cast<CharacterController*>(cs.collider)->skinWidth);
  for (int round = 0; round < 4; ++round) {
    const float length = motion.length();
    if (length < 1e-6f) break;
    const SweepHit hit = sweep(cs, position, position + motion);
    if (!hit.hit) return position + motion;
    const btVector3 direction = motion / length;
    const float travel = std::max(0.0f, hit.fraction * length - skin);
    position += direction * travel;
    btVector3 normal = hit.normal;
    if (normal.y() < slopeCos) {
      // Too steep to walk up: it acts as a wall, so sliding along it never lifts the capsule.
      normal.setY(0);
      if (normal.length2() < 1e-8f) break;
      normal.normalize();
    }
    const btVector3 rest = direction * (length - travel);
    motion = rest - normal * rest.dot(normal);
  }
  return position;
}

void BulletWorld::moveCharacter(CharacterController& cc, Vec3 motion) {
  syncForQuery();
  ColliderState& cs = *cc.state_;
  const btVector3 before = cs.pose.getOrigin();
  const btVector3 start = depenetrate(cs, before);
  btVector3 position = start;
  const btVector3 up(0, 1, 0);
  const float skin = std::max(0.0f, cc.skinWidth);
  const float slopeCos = std::cos(mathf::clamp(cc.slopeLimit, 0, 90) * mathf::kDeg2Rad);
  const btVector3 m = bt(motion);
  const btVector3 horizontal(m.x(), 0, m.z());
  const bool walking = horizontal.length2() > 1e-12f;
  const float slopeRise = horizontal.length() * std::tan(std::acos(slopeCos));
  bool grounded = false;
  // First try: lift by the step height (to walk over a kerb) and any rise asked for, move across
  // sliding along whatever is in the way, then drop back by the step and any fall asked for.
  // Sliding up the rounded edge of something taller than a step is not walking up a slope: a move
  // that rose more than the step and the slope allow is redone without the step, walls as walls.
  for (bool wallsOnly : {false, true}) {
    const float stepUp =
        !wallsOnly && cc.grounded_ && walking ? std::max(0.0f, cc.stepOffset) : 0.0f;
    position = start;
    const float rise = stepUp + std::max(0.0f, m.y());
    if (rise > 0) {
      const SweepHit hit = sweep(cs, position, position + up * rise);
      position += up * (hit.hit ? std::max(0.0f, hit.fraction * rise - skin) : rise);
    }
    position = slide(cs, position, horizontal, wallsOnly ? 2.0f : slopeCos);
    // The drop probes a skin width further, so ground within the skin still counts.
    const float drop = stepUp + std::max(0.0f, -m.y());
    grounded = false;
    bool steepLanding = false;
    if (drop > 0) {
      const SweepHit hit = sweep(cs, position, position - up * (drop + skin));
      float travel = drop;
      if (hit.hit) {
        travel = std::clamp(hit.fraction * (drop + skin) - skin, 0.0f, drop);
        grounded = hit.normal.y() >= std::min(slopeCos, 0.999f) - 1e-3f;
        steepLanding = !grounded;
      }
      position -= up * travel;
    }
    const bool climbedTooHigh =
        position.y() - start.y() > stepUp + std::max(0.0f, m.y()) + slopeRise + 1e-3f;
    if (wallsOnly || !(climbedTooHigh || (stepUp > 0 && steepLanding))) break;
  }
  cc.grounded_ = grounded;
  const float dt = static_cast<float>(scene_.engine().time().deltaTime);
  cc.velocity_ = dt > 0 ? vec(position - before) / dt : Vec3::zero();

  SceneObject& o = cc.object();
  o.setPosition(vec(position) - o.rotation() * cc.center);
  cs.pose = btTransform(btQuaternion::getIdentity(), position);
  cs.query.setWorldTransform(cs.pose);
  cs.boundsValid = false;
  updateWorldObject(cs);
  // Posed from its object again at the next sync, as if the object had been moved (it has,
  // unless the move was refused).
  colliderMoved(cs);
}

// ---- Wheels ----
//
// Our own raycast wheels rather than Bullet's raycast vehicle: the car must be held still on a
// slope by its brakes and a held wheel must report 0 rpm, which an impulse-based rolling-friction
// brake cannot do (it creeps), and the wheels are separate components on separate objects that
// need no vehicle object to collect them. Each step, before the solver runs, every wheel casts
// its suspension ray and adds its spring, drive, brake and grip forces to the body; Bullet then
// integrates them together with gravity and contacts.

void BulletWorld::updateWheels(float dt) {
  for (auto& b : bodies_) b->groundedWheels = 0;
  // Which body a wheel drives changes only with the hierarchy and the bodies, which say so.
  const bool findBodies = wheelBodiesStale_;
  wheelBodiesStale_ = false;
  for (auto& wp : wheels_) {
    WheelState& w = *wp;
    WheelCollider& wheel = *w.wheel;
    if (findBodies) w.body = bodyStateOf(wheel.attachedRigidbody());
    const SceneObject& o = wheel.object();
    const Vec3 up = o.up();
    const float reach = std::max(0.0f, wheel.suspensionDistance) + std::max(wheel.radius, 1e-3f);
    const int layer = o.layer();
    const LayerMask mask{layer >= 0 && layer < 32
                             ? scene_.physicsSettings.collides[static_cast<size_t>(layer)]
                             : 0u};
    w.hadContact =
        castRay(bt(o.position()), bt(o.position() - up * reach), mask, false, w.body, w.hit);
    if (w.hadContact && w.body) w.body->groundedWheels += 1;
  }
  for (auto& wp : wheels_) updateWheel(*wp, dt);
}

void BulletWorld::updateWheel(WheelState& w, float dt) {
  WheelCollider& wheel = *w.wheel;
  const float radius = std::max(wheel.radius, 1e-3f);
  const float travel = std::max(0.0f, wheel.suspensionDistance);
  const float brake = std::max(0.0f, wheel.brakeTorque);
  const bool held = brake > 0 && brake >= std::abs(wheel.motorTorque);
  wheel.grounded_ = w.hadContact;
  if (!w.hadContact) {
    wheel.compression_ = 0;
    w.prevCompression = 0;
    w.stuck = false;
    // In the air a held wheel stops; a free one slowly runs down on its bearings.
    w.omega = held ? 0 : w.omega * std::exp(-0.5f * dt);
  } else {
    const float compression = mathf::clamp(travel + radius - w.hit.distance, 0, travel);
    const float compressionSpeed = (compression - w.prevCompression) / dt;
    w.prevCompression = compression;
    wheel.compression_ = compression;
    if (w.body && !w.body->rb->isKinematic) {
      const float load =
          std::max(0.0f, wheel.spring * compression + wheel.damper * compressionSpeed);
      applyTyre(w, load, held, brake, radius, dt);
    } else {
      w.omega = 0;
    }
  }
  wheel.rpm_ = w.omega * kRadPerSecToRpm;
  wheel.spinDegrees_ = mathf::repeat(wheel.spinDegrees_ + w.omega * dt * mathf::kRad2Deg, 360.0f);
}

void BulletWorld::applyTyre(WheelState& w, float load, bool held, float brake, float radius,
                            float dt) {
  WheelCollider& wheel = *w.wheel;
  const SceneObject& o = wheel.object();
  btRigidBody& body = *w.body->body;
  const btVector3 n = bt(w.hit.normal);
  const btVector3 heading =
      bt(o.rotation() * Quat::angleAxis(wheel.steerAngle, Vec3::up()) * Vec3::forward());
  btVector3 forward = heading - n * heading.dot(n);
  if (forward.length2() < 1e-8f) return;
  forward.normalize();
  const btVector3 side = n.cross(forward).normalized();
  const btVector3 contact = bt(w.hit.point);
  const btVector3 arm = contact - body.getCenterOfMassPosition();
  const btVector3 up = bt(o.up());
  // The spring pushes along the road's normal, not along the body's up: the road can only push
  // straight out of itself (the grip is the tyre's own force, below). Along the body's up, a
  // body that settles slightly pitched on its springs would be pushed along the level road by
  // their tilted force, and a parked car with its brakes off would creep away.
  // Grip forces act at the height of the centre of mass rather than at the road. At the road
  // their lever arm pitches and rolls the body on its springs, and the springs' changing load
  // feeds back into the grip limit; a real car's anti-roll geometry takes most of that out, and
  // this is our cheap stand-in for it. The slip is measured at the same point, so the body's
  // pitching on its springs does not read as the tyre sliding.
  const btVector3 level = arm - up * arm.dot(up);
  const btVector3 v = body.getVelocityInLocalPoint(level);
  const float vLong = v.dot(forward);
  const float vLat = v.dot(side);
  // The share of the car's mass this wheel carries: what its grip has to stop.
  const float share =
      (1.0f / body.getInvMass()) / static_cast<float>(std::max(1, w.body->groundedWheels));
  const float maxLong = std::max(0.0f, wheel.forwardFriction) * load;
  const float maxLat = std::max(0.0f, wheel.sidewaysFriction) * load;

  float fLong = 0;
  if (held) {
    // A held tyre sticks to the road until the force it needs passes what the brake and the
    // grip allow. A force model cannot stick, so the stuck tyre is a stiff spring-damper tied to
    // where it stopped (about 10 rad/s, critically damped): it holds a parked car on a slope with
    // no creep. Past the limit it slides and the tie point is dragged along.
    // The tie is a point on the road and the drift is measured from where the body is, not summed
    // from its velocity: a body turned or put in place by code (a traffic driver turns its car
    // body every step) moves without velocity, and a summed drift would never see that move, so
    // the car would creep away a few millimetres a second while its brakes held.
    const float limit = std::min(brake / radius, maxLong);
    const btVector3 point = body.getCenterOfMassPosition() + level;
    if (!w.stuck) w.holdAnchor = point;
    w.stuck = true;
    float drift = (point - w.holdAnchor).dot(forward);
    fLong = -share * (20.0f * vLong + 100.0f * drift);
    if (std::abs(fLong) > limit) {
      // Sliding: the tie point is dragged along so that it pulls with exactly the limit.
      fLong = std::copysign(limit, fLong);
      drift = (-fLong / share - 20.0f * vLong) / 100.0f;
    }
    w.holdAnchor = point - forward * drift;
    w.omega = 0;
  } else {
    w.stuck = false;
    fLong = wheel.motorTorque / radius;
    if (brake > 0) {
      // A brake weaker than the motor still drags; near standstill the drag is limited to what
      // stops the wheel within about two steps, so it never flips the car's direction.
      const float drag = std::min(brake / radius, share * std::abs(vLong) / dt * 0.5f);
      fLong -= std::copysign(drag, vLong);
    }
    fLong = mathf::clamp(fLong, -maxLong, maxLong);
    // The tyre rolls with the road: wheel spin is not simulated on its own (a spinning wheel's
    // tiny inertia is unstable at a 0.02 s step), so the wheel turns at exactly road speed.
    w.omega = vLong / radius;
  }
  // Grip across the tyre: stops sideways sliding over about two steps, up to the grip limit, past
  // which the tyre slides (a drift).
  const float fLat = mathf::clamp(-share * vLat / dt * 0.5f, -maxLat, maxLat);
  body.applyForce(n * load, arm);
  body.applyForce(forward * fLong + side * fLat, level);
}

}  // namespace glowplug
