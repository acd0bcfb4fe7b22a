// Small conversions and tests shared by the world's files. Private to engine/physics, like
// bullet_world.h.
#pragma once

#include <btBulletCollisionCommon.h>

#include "engine/math.h"
#include "engine/physics/bullet_world.h"

namespace glowplug::bullet {

inline btVector3 bt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline Vec3 vec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion bt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat quat(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

inline const ObjectRef* refOf(const btCollisionObject* o) {
  return static_cast<const ObjectRef*>(o->getUserPointer());
}
inline const ObjectRef* refOf(const btBroadphaseProxy* p) {
  return refOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

inline bool sameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

// Triggers are in Bullet's trigger group; every other object is not.
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;

inline void makeTriggerObject(btCollisionObject& o) {
  o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

inline bool triggerPair(const btBroadphasePair& pair) {
  return ((pair.m_pProxy0->m_collisionFilterGroup | pair.m_pProxy1->m_collisionFilterGroup) &
          kTriggerGroup) != 0;
}

// Boxes are taken a hair wider than the shapes, so rounding never drops a collider that the
// exact test would have found.
constexpr float kBoundsPad = 1e-3f;

inline void padded(btVector3& lo, btVector3& hi) {
  const btVector3 pad(kBoundsPad, kBoundsPad, kBoundsPad);
  lo -= pad;
  hi += pad;
}

}  // namespace glowplug::bullet
