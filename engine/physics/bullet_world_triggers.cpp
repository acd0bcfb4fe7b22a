// The trigger pairs of a step: candidates from the broadphase, the exact test where the boxes
// leave the answer open, and the enter, stay and exit hooks.
#include <algorithm>
#include <cmath>

#include "engine/component.h"
#include "engine/physics/bullet_helpers.h"
#include "engine/physics/bullet_world.h"
#include "engine/scene_object.h"

namespace glowplug {
using namespace bullet;

// ---- Triggers ----

bool BulletWorld::pairEligible(const ColliderState& t, const ColliderState& o) const {
  const Collider& trigger = *t.collider;
  const Collider& other = *o.collider;
  if (&trigger == &other || !trigger.isTrigger || t.characterController) return false;
  if (t.body && t.body == o.body) return false;  // parts of one body never pair
  if (!t.body && !o.body && !o.characterController) return false;
  return scene_.physicsSettings.layersCollide(trigger.object().layer(), other.object().layer());
}

bool BulletWorld::overlaps(ColliderState& a, ColliderState& b) {
  struct Callback : btCollisionWorld::ContactResultCallback {
    bool found = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      if (cp.getDistance() < 0) found = true;
      return 0;
    }
  } callback;
  a.currentPose();
  b.currentPose();
  dynamics_->contactPairTest(&a.query, &b.query, callback);
  return callback.found;
}

bool BulletWorld::boundsOverlap(ColliderState& cs, const btVector3& lo, const btVector3& hi) {
  cs.updateBounds();
  return TestAabbAgainstAabb2(cs.boundsMin, cs.boundsMax, lo, hi);
}

namespace {

// Shortcuts past Bullet's exact test where its answer is certain, so a car full of trigger
// zones standing in a drop-off zone, or riding on the ground, costs a few box tests a step.
// Borderline cases still go to the exact test, so no enter or exit moves by a step.

// Whether a collider's box lies clear above a ground plane. The margin covers Bullet's plane
// test, which also tries the shape turned a little and so can reach somewhat below its box.
bool clearAbovePlane(ColliderState& cs, ColliderState& plane) {
  constexpr float kClearance = 0.1f;
  const btTransform& p = plane.currentPose();
  const btVector3 n = p.getBasis().getColumn(1);
  cs.updateBounds();
  const btVector3 centre = (cs.boundsMin + cs.boundsMax) * 0.5f;
  const btVector3 half = (cs.boundsMax - cs.boundsMin) * 0.5f;
  const float lowest = n.dot(centre) - (std::abs(n.x()) * half.x() + std::abs(n.y()) * half.y() +
                                        std::abs(n.z()) * half.z());
  return lowest > n.dot(p.getOrigin()) + kClearance;
}

// Whether a collider's box lies wholly inside a box trigger, clear of its rounded edges (Bullet's
// box is its core grown by the margin): then the two interpenetrate deeply.
bool deepInsideBox(ColliderState& cs, ColliderState& box) {
  if (box.built.kind != ShapeKind::Box) return false;
  const auto& shape = static_cast<const btBoxShape&>(*box.shape);
  const btVector3 core =
      shape.getHalfExtentsWithMargin() - btVector3(1, 1, 1) * (shape.getMargin() + 1e-3f);
  const btTransform& pose = box.currentPose();
  cs.updateBounds();
  const btVector3 centre = (cs.boundsMin + cs.boundsMax) * 0.5f;
  const btVector3 half = (cs.boundsMax - cs.boundsMin) * 0.5f;
  const btMatrix3x3 toBox = pose.getBasis().transpose();
  const btVector3 local = toBox * (centre - pose.getOrigin());
  const btMatrix3x3 reach = toBox.absolute();
  for (int i = 0; i < 3; ++i) {
    if (std::abs(local[i]) + reach[i].dot(half) > core[i]) return false;
  }
  return true;
}

}  // namespace

// Whether two colliders interpenetrate, as Bullet's exact test says, asked only when the answer
// is not plain from their boxes.
bool BulletWorld::touching(ColliderState& t, ColliderState& o) {
  if (o.built.kind == ShapeKind::Plane) {
    if (clearAbovePlane(t, o)) return false;
  } else {
    t.updateBounds();
    btVector3 lo = t.boundsMin, hi = t.boundsMax;
    padded(lo, hi);
    if (!boundsOverlap(o, lo, hi)) return false;
    if (deepInsideBox(o, t) || deepInsideBox(t, o)) return true;
  }
  return overlaps(t, o);
}

void BulletWorld::considerPair(ColliderState& t, ColliderState& o, std::vector<Pair>& pairs) {
  if (!t.collider->isTrigger || t.characterController) return;
  if (!pairEligible(t, o) || !touching(t, o)) return;
  pairs.push_back({t.collider, o.collider, t.order, o.order});
}

// A trigger against a body's compound: against each of the body's solid colliders whose box
// meets the trigger's, exactly as against a collider of its own.
void BulletWorld::considerBody(ColliderState& t, BodyState& body, std::vector<Pair>& pairs) {
  if (!t.collider->isTrigger || t.characterController) return;
  for (const BodyState::Child& child : body.children) {
    ColliderState& o = *child.collider;
    if (pairEligible(t, o) && touching(t, o))
      pairs.push_back({t.collider, o.collider, t.order, o.order});
  }
}

// Candidates are the trigger pairs the world's broadphase keeps (boxes that overlap, a little
// wider than the shapes), brought up to date as things moved; each gets the exact test.
void BulletWorld::findTriggers(std::vector<Pair>& pairs) {
  const btBroadphasePairArray& candidates = dynamics_->getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < candidates.size(); ++i) {
    const btBroadphasePair& pair = candidates[i];
    if (!triggerPair(pair)) continue;
    const ObjectRef& a = *refOf(pair.m_pProxy0);
    const ObjectRef& b = *refOf(pair.m_pProxy1);
    if (a.body) {
      considerBody(*b.collider, *a.body, pairs);
    } else if (b.body) {
      considerBody(*a.collider, *b.body, pairs);
    } else {
      considerPair(*a.collider, *b.collider, pairs);
      considerPair(*b.collider, *a.collider, pairs);
    }
  }
  std::sort(pairs.begin(), pairs.end());
}

void BulletWorld::deliverTriggers(const std::vector<Pair>& now) {
  std::vector<TriggerEvent> events;
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < now.size()) {
    if (j == now.size() || (i < pairs_.size() && pairs_[i] < now[j])) {
      const Pair& gone = pairs_[i++];
      ColliderState* t = stateOf(gone.trigger);
      ColliderState* o = stateOf(gone.other);
      // A pair that is no longer a pair at all (a layer, the trigger flag, a body) ends silently.
      if (t && o && pairEligible(*t, *o)) events.push_back({gone, EventKind::Exit});
    } else if (i == pairs_.size() || now[j] < pairs_[i]) {
      events.push_back({now[j++], EventKind::Enter});
    } else {
      events.push_back({now[j++], EventKind::Stay});
      ++i;
    }
  }
  pairs_ = now;
  for (const TriggerEvent& e : events) deliver(e);
}

void BulletWorld::deliver(const TriggerEvent& e) {
  // An earlier hook of this step may have disabled or deactivated either side.
  ColliderState* t = stateOf(e.pair.trigger);
  ColliderState* o = stateOf(e.pair.other);
  if (!t || !o) return;
  SceneObject& target = e.pair.trigger->object();
  Collider& other = *e.pair.other;
  const auto components = target.components();
  for (Component* c : components) {
    if (!target.activeInHierarchy()) return;
    switch (e.kind) {
      case EventKind::Enter:
        c->onTriggerEnter(other);
        break;
      case EventKind::Stay:
        c->onTriggerStay(other);
        break;
      case EventKind::Exit:
        c->onTriggerExit(other);
        break;
    }
  }
}

}  // namespace glowplug
