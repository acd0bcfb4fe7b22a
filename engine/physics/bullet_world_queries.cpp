// Rays and sphere tests on the world's broadphase; a body they meet answers through its solid
// colliders one by one.
#include <algorithm>
#include <cmath>

#include "engine/component.h"
#include "engine/physics/bullet_helpers.h"
#include "engine/physics/bullet_world.h"
#include "engine/scene_object.h"

namespace glowplug {
using namespace bullet;

// ---- Queries ----

// A body that the broadphase found, or that moved since the broadphase last saw it, answers a
// query through its colliders one by one. Sorted by scene order, so ties go the same way
// whatever order the broadphase found them in.
void BulletWorld::addDisplacedBodies(std::vector<BodyState*>& found) const {
  found.insert(found.end(), displaced_.begin(), displaced_.end());
  std::sort(found.begin(), found.end(),
            [](const BodyState* a, const BodyState* b) { return a->order < b->order; });
  found.erase(std::unique(found.begin(), found.end()), found.end());
}

// Whether a body found by the broadphase should be answered for collider by collider later; its
// compound itself never answers a query (it would not say which collider was hit).
bool noteBody(const ObjectRef& ref, std::vector<BodyState*>& bodies, const BodyState* ignore,
              bool includeTriggers) {
  if (!ref.body) return false;
  if (ref.triggers && !includeTriggers) return true;
  if (ref.body != ignore && !ref.body->displaced) bodies.push_back(ref.body);
  return true;
}

namespace {

// Each collider a body carries: the solid ones, then the triggers where they count.
template <class F>
void forEachCarried(const BodyState& b, bool includeTriggers, F each) {
  for (const BodyState::Child& child : b.children) each(*child.collider);
  if (!includeTriggers) return;
  for (const BodyState::Child& child : b.triggers) each(*child.collider);
}

bool segmentMeetsBox(const btVector3& from, const btVector3& to, btVector3 lo, btVector3 hi) {
  padded(lo, hi);
  float enter = 0, leave = 1;
  for (int i = 0; i < 3; ++i) {
    const float d = to[i] - from[i];
    if (std::abs(d) < 1e-12f) {
      if (from[i] < lo[i] || from[i] > hi[i]) return false;
      continue;
    }
    float t0 = (lo[i] - from[i]) / d;
    float t1 = (hi[i] - from[i]) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace

bool BulletWorld::castRay(btVector3 from, btVector3 to, LayerMask mask, bool includeTriggers,
                          const BodyState* ignoreBody, RaycastHit& hit) {
  struct Callback : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    bool triggers = true;
    const BodyState* ignore = nullptr;
    ColliderState* best = nullptr;
    btVector3 normal;
    std::vector<BodyState*>* bodies = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const ObjectRef* ref = refOf(proxy);
      if (!ref || noteBody(*ref, *bodies, ignore, triggers)) return false;
      const ColliderState& cs = *ref->collider;
      if (!mask.contains(cs.collider->object().layer())) return false;
      if (!triggers && !cs.solid()) return false;
      return !(ignore && cs.body == ignore);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
      ColliderState* cs = refOf(r.m_collisionObject)->collider;
      // A ray from inside a shape does not hit that shape.
      if (r.m_hitFraction <= 0) return m_closestHitFraction;
      const bool closer =
          r.m_hitFraction < m_closestHitFraction ||
          (r.m_hitFraction == m_closestHitFraction && best && cs->order < best->order);
      if (!closer) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      best = cs;
      normal = inWorld ? r.m_hitNormalLocal
                       : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  } callback;
  std::vector<BodyState*>& bodies = bodyScratch_;
  bodies.clear();
  callback.mask = mask;
  callback.triggers = includeTriggers;
  callback.ignore = ignoreBody;
  callback.bodies = &bodies;
  // The default convex ray test loses millimetres on large boxes (a road 400 m long), which
  // shakes a car on its suspension rays; the GJK cast is exact enough.
  callback.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  dynamics_->rayTest(from, to, callback);
  addDisplacedBodies(bodies);
  const btTransform fromT(btQuaternion::getIdentity(), from);
  const btTransform toT(btQuaternion::getIdentity(), to);
  for (BodyState* b : bodies) {
    if (b == ignoreBody) continue;
    forEachCarried(*b, includeTriggers, [&](ColliderState& cs) {
      if (!mask.contains(cs.collider->object().layer())) return;
      cs.updateBounds();
      if (!segmentMeetsBox(from, to, cs.boundsMin, cs.boundsMax)) return;
      btCollisionWorld::rayTestSingle(fromT, toT, &cs.query, cs.shape.get(), cs.currentPose(),
                                      callback);
    });
  }
  if (!callback.best) return false;
  const float fraction = callback.m_closestHitFraction;
  hit.collider = callback.best->collider;
  hit.point = vec(from.lerp(to, fraction));
  hit.normal = vec(callback.normal.normalized());
  hit.distance = (to - from).length() * fraction;
  return true;
}

bool BulletWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                          RaycastHit& hit, bool includeTriggers) {
  const Vec3 dir = direction.normalized();
  if (dir == Vec3::zero() || !(maxDistance > 0)) return false;
  // Rays are finite for Bullet; beyond this no town has anything to hit.
  const float length = std::min(maxDistance, 1e5f);
  syncForQuery();
  return castRay(bt(origin), bt(origin + dir * length), mask, includeTriggers, nullptr, hit);
}

std::vector<Collider*> BulletWorld::overlapSphere(Vec3 position, float radius, LayerMask mask,
                                                  bool includeTriggers, bool firstOnly) {
  syncForQuery();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(position)));
  struct Callback : btCollisionWorld::ContactResultCallback {
    LayerMask mask;
    bool triggers = true;
    const btCollisionObject* probe = nullptr;
    std::vector<ColliderState*> found;
    std::vector<BodyState*>* bodies = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const ObjectRef* ref = refOf(proxy);
      if (!ref || noteBody(*ref, *bodies, nullptr, triggers)) return false;
      const ColliderState& cs = *ref->collider;
      return mask.contains(cs.collider->object().layer()) && (triggers || cs.solid());
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
      if (cp.getDistance() >= 0) return 0;
      const btCollisionObject* other =
          a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
      found.push_back(refOf(other)->collider);
      return 0;
    }
  } callback;
  std::vector<BodyState*>& bodies = bodyScratch_;
  bodies.clear();
  callback.mask = mask;
  callback.triggers = includeTriggers;
  callback.probe = &probe;
  callback.bodies = &bodies;
  dynamics_->contactTest(&probe, callback);
  addDisplacedBodies(bodies);
  btVector3 lo, hi;
  sphere.getAabb(probe.getWorldTransform(), lo, hi);
  padded(lo, hi);
  for (BodyState* b : bodies) {
    forEachCarried(*b, includeTriggers, [&](ColliderState& cs) {
      if (!mask.contains(cs.collider->object().layer()) || !boundsOverlap(cs, lo, hi)) return;
      cs.currentPose();
      dynamics_->contactPairTest(&probe, &cs.query, callback);
    });
  }
  std::sort(callback.found.begin(), callback.found.end(),
            [](const ColliderState* x, const ColliderState* y) { return x->order < y->order; });
  callback.found.erase(std::unique(callback.found.begin(), callback.found.end()),
                       callback.found.end());
  std::vector<Collider*> out;
  for (ColliderState* cs : callback.found) {
    out.push_back(cs->collider);
    if (firstOnly) break;
  }
  return out;
}

}  // namespace glowplug
