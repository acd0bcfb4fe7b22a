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
constexpr float kPlaneClearance = 0.1f;

bool boxClearAbovePlane(const btVector3& lo, const btVector3& hi, ColliderState& plane) {
  const btTransform& p = plane.currentPose();
  const btVector3 n = p.getBasis().getColumn(1);
  const btVector3 centre = (lo + hi) * 0.5f;
  const btVector3 half = (hi - lo) * 0.5f;
  const float lowest = n.dot(centre) - (std::abs(n.x()) * half.x() + std::abs(n.y()) * half.y() +
                                        std::abs(n.z()) * half.z());
  return lowest > n.dot(p.getOrigin()) + kPlaneClearance;
}

bool clearAbovePlane(ColliderState& cs, ColliderState& plane) {
  cs.updateBounds();
  return boxClearAbovePlane(cs.boundsMin, cs.boundsMax, plane);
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

// Two boxes, by the separating axes of boxes (three face normals each and the nine cross products
// of their edges), with each projection widened a little as in the usual robust form of the test,
// so nearly parallel edges cannot make a false gap: whether they lie certainly apart, more than
// a millimetre. Bullet's box is rounded inside its full box, so such boxes cannot touch.
bool boxesClearlyApart(const btTransform& ta, const btVector3& ea, const btTransform& tb,
                       const btVector3& eb) {
  constexpr float kGap = 1e-3f;
  constexpr float kWiden = 1e-5f;
  const btMatrix3x3 a = ta.getBasis(), b = tb.getBasis();
  const btVector3 d = a.transpose() * (tb.getOrigin() - ta.getOrigin());  // in a's frame
  btMatrix3x3 r, absR;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = a.getColumn(i).dot(b.getColumn(j));
      absR[i][j] = std::abs(r[i][j]) + kWiden;
    }
  }
  for (int i = 0; i < 3; ++i) {
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::abs(d[i]) > ea[i] + rb + kGap) return true;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float t = d[0] * r[0][j] + d[1] * r[1][j] + d[2] * r[2][j];
    if (std::abs(t) > ra + eb[j] + kGap) return true;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // The axis a_i x b_j, unnormalised: its length is at most one, so a gap of kGap along it
      // stands for at least kGap between the boxes.
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      const float t = d[i2] * r[i1][j] - d[i1] * r[i2][j];
      if (std::abs(t) > ra + rb + kGap) return true;
    }
  }
  return false;
}

// The shortcuts for boxes, spheres and capsules (a character's capsule among them) work on
// each shape's enclosing box and its inner part: a box's core (its full box less Bullet's
// rounded edges and a millimetre), a sphere's centre, a capsule's axis. A point closer to the
// inner part than the rounding (or the radius, less a few millimetres) lies inside the shape.
bool settledByBoxes(const ColliderState& cs) {
  return cs.built.kind == ShapeKind::Box || cs.built.kind == ShapeKind::Sphere ||
         cs.built.kind == ShapeKind::Capsule;
}

btVector3 enclosingHalfExtents(const ColliderState& cs) {
  if (cs.built.kind == ShapeKind::Box)
    return static_cast<const btBoxShape&>(*cs.shape).getHalfExtentsWithMargin();
  if (cs.built.kind == ShapeKind::Sphere) {
    const float r = static_cast<const btSphereShape&>(*cs.shape).getRadius();
    return {r, r, r};
  }
  const auto& capsule = static_cast<const btCapsuleShape&>(*cs.shape);
  const float r = capsule.getRadius();
  btVector3 half(r, r, r);
  half[capsule.getUpAxis()] += capsule.getHalfHeight();
  return half;
}

// The inner part in the shape's own frame, as a box (flat for a capsule's axis, a point for a
// sphere's centre), and how far around it the shape certainly reaches.
void innerPart(const ColliderState& cs, btVector3& half, float& reach) {
  constexpr float kRoundSafety = 5e-3f;  // for the rounded shapes, well past the exact test's noise
  if (cs.built.kind == ShapeKind::Box) {
    const auto& box = static_cast<const btBoxShape&>(*cs.shape);
    half = box.getHalfExtentsWithMargin() - btVector3(1, 1, 1) * (box.getMargin() + 1e-3f);
    half.setMax(btVector3(0, 0, 0));
    reach = 0;
    return;
  }
  half.setValue(0, 0, 0);
  if (cs.built.kind == ShapeKind::Sphere) {
    reach = static_cast<const btSphereShape&>(*cs.shape).getRadius() - kRoundSafety;
    return;
  }
  const auto& capsule = static_cast<const btCapsuleShape&>(*cs.shape);
  half[capsule.getUpAxis()] = capsule.getHalfHeight();
  reach = capsule.getRadius() - kRoundSafety;
}

// The point of the inner part nearest to a point, in the world.
btVector3 nearestInner(ColliderState& cs, const btVector3& point) {
  btVector3 half;
  float reach;
  innerPart(cs, half, reach);
  const btTransform& pose = cs.currentPose();
  btVector3 local = pose.invXform(point);
  local.setMax(-half);
  local.setMin(half);
  return pose(local);
}

bool certainlyInside(const btVector3& point, ColliderState& cs) {
  btVector3 half;
  float reach;
  innerPart(cs, half, reach);
  const btVector3 local = cs.currentPose().invXform(point);
  if (reach <= 0) {
    return std::abs(local.x()) < half.x() && std::abs(local.y()) < half.y() &&
           std::abs(local.z()) < half.z();
  }
  btVector3 nearest = local;
  nearest.setMax(-half);
  nearest.setMin(half);
  return (local - nearest).length2() < reach * reach;
}

// Two colliders settled without Bullet's exact test where the answer is certain: apart by their
// enclosing boxes, or touching where the point of one's inner part nearest to the other's centre
// lies inside the other (a point of both shapes). Anything else is left open.
enum class BoxAnswer { Apart, Touching, Open };
BoxAnswer boxPair(ColliderState& a, ColliderState& b) {
  if (!settledByBoxes(a) || !settledByBoxes(b)) return BoxAnswer::Open;
  const btTransform& ta = a.currentPose();
  const btTransform& tb = b.currentPose();
  if (boxesClearlyApart(ta, enclosingHalfExtents(a), tb, enclosingHalfExtents(b)))
    return BoxAnswer::Apart;
  if (certainlyInside(nearestInner(a, tb.getOrigin()), b) ||
      certainlyInside(nearestInner(b, ta.getOrigin()), a))
    return BoxAnswer::Touching;
  return BoxAnswer::Open;
}

// The triggers of a body's compound that may meet what the compound's box met, found on the
// compound's own box tree in its frame, so a car's many zones cost a walk down a few boxes rather
// than a pose and a test each: against a ground plane those whose boxes are not clear above it,
// against anything else those whose boxes meet its box.
struct NearCollector final : btDbvt::ICollide {
  std::vector<int>* found = nullptr;
  void Process(const btDbvtNode* leaf) override { found->push_back(leaf->dataAsInt); }
};

float lowestAlong(const btVector3& n, const btDbvtVolume& box) {
  const btVector3 c = box.Center();
  const btVector3 e = box.Extents();
  return n.dot(c) - (std::abs(n.x()) * e.x() + std::abs(n.y()) * e.y() + std::abs(n.z()) * e.z());
}

void collectNotClearAbove(const btDbvtNode* node, const btVector3& n, float limit,
                          std::vector<int>& found) {
  if (lowestAlong(n, node->volume) > limit) return;
  if (node->isleaf()) {
    found.push_back(node->dataAsInt);
    return;
  }
  collectNotClearAbove(node->childs[0], n, limit, found);
  collectNotClearAbove(node->childs[1], n, limit, found);
}

void carriedNear(const BodyState& carrier, const btBroadphaseProxy& other, const ObjectRef& ref,
                 std::vector<int>& found) {
  found.clear();
  const btDbvt* tree = carrier.triggerCompound->getDynamicAabbTree();
  const btTransform& toWorld = carrier.triggerObject->getWorldTransform();
  if (!tree || !tree->m_root) return;
  if (ref.collider && ref.collider->built.kind == ShapeKind::Plane) {
    const btTransform& plane = ref.collider->currentPose();
    const btVector3 n = toWorld.getBasis().transpose() * plane.getBasis().getColumn(1);
    const btVector3 origin = toWorld.invXform(plane.getOrigin());
    collectNotClearAbove(tree->m_root, n, n.dot(origin) + kPlaneClearance, found);
    return;
  }
  btVector3 lo = other.m_aabbMin, hi = other.m_aabbMax;
  padded(lo, hi);
  const btMatrix3x3 toLocal = toWorld.getBasis().transpose();
  const btVector3 centre = toWorld.invXform((lo + hi) * 0.5f);
  const btVector3 extent = toLocal.absolute() * ((hi - lo) * 0.5f);
  NearCollector collector;
  collector.found = &found;
  tree->collideTV(tree->m_root, btDbvtVolume::FromCE(centre, extent), collector);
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
    const BoxAnswer boxes = boxPair(t, o);
    if (boxes != BoxAnswer::Open) return boxes == BoxAnswer::Touching;
  }
  return overlaps(t, o);
}

// Both sides of a pair of colliders, where either may be a trigger: Bullet's exact test, the
// dear part, is asked once for both (with a ground plane second, where the box shortcut applies).
void BulletWorld::considerBothWays(ColliderState& a, ColliderState& b, std::vector<Pair>& pairs) {
  const bool ab = a.collider->isTrigger && !a.characterController && pairEligible(a, b);
  const bool ba = b.collider->isTrigger && !b.characterController && pairEligible(b, a);
  if (!ab && !ba) return;
  const bool planeFirst = a.built.kind == ShapeKind::Plane;
  if (!(planeFirst ? touching(b, a) : touching(a, b))) return;
  if (ab) pairs.push_back({a.collider, b.collider, a.order, b.order});
  if (ba) pairs.push_back({b.collider, a.collider, b.order, a.order});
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

// The triggers a body carries against what the box of their compound met: each trigger near it
// against the other collider (both ways, as the other may be a trigger too), against each solid
// collider of another body, or against each trigger that body carries.
void BulletWorld::considerCarried(BodyState& carrier, const btBroadphaseProxy& otherProxy,
                                  std::vector<Pair>& pairs) {
  const ObjectRef& other = *refOf(&otherProxy);
  carriedNear(carrier, otherProxy, other, nearScratch_);
  for (int index : nearScratch_) {
    ColliderState& t = *carrier.triggers[static_cast<size_t>(index)].collider;
    if (other.collider) {
      considerBothWays(t, *other.collider, pairs);
    } else if (!other.triggers) {
      considerBody(t, *other.body, pairs);
    } else {
      for (const BodyState::Child& o : other.body->triggers)
        considerBothWays(t, *o.collider, pairs);
    }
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
    if (a.triggers) {
      considerCarried(*a.body, *pair.m_pProxy1, pairs);
    } else if (b.triggers) {
      considerCarried(*b.body, *pair.m_pProxy0, pairs);
    } else if (a.body) {
      considerBody(*b.collider, *a.body, pairs);
    } else if (b.body) {
      considerBody(*a.collider, *b.body, pairs);
    } else {
      considerBothWays(*a.collider, *b.collider, pairs);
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
