#include "engine/physics/bullet_world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/physics/bullet_helpers.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene_object.h"

namespace glowplug {
using namespace bullet;
namespace {

SceneObject& ownerObject(const ObjectRef& ref) {
  return ref.body ? ref.body->rb->object() : ref.collider->collider->object();
}

float largest(Vec3 v) {
  return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

}  // namespace

std::unique_ptr<btCollisionShape> buildShape(const ShapeDesc& d) {
  const Vec3 s{std::abs(d.scale.x), std::abs(d.scale.y), std::abs(d.scale.z)};
  constexpr float kMin = 1e-3f;
  switch (d.kind) {
    case ShapeKind::Box: {
      const Vec3 half = scale(d.size, s) * 0.5f;
      return std::make_unique<btBoxShape>(btVector3(std::max(std::abs(half.x), kMin),
                                                    std::max(std::abs(half.y), kMin),
                                                    std::max(std::abs(half.z), kMin)));
    }
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(std::max(std::abs(d.radius) * largest(s), kMin));
    case ShapeKind::Capsule: {
      const int axis = std::clamp(d.direction, 0, 2);
      const float axial = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
      const float radial = axis == 0   ? std::max(s.y, s.z)
                           : axis == 1 ? std::max(s.x, s.z)
                                       : std::max(s.x, s.y);
      const float r = std::max(std::abs(d.radius) * radial, kMin);
      const float cylinder = std::max(0.0f, std::abs(d.height) * axial - 2 * r);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ShapeKind::Plane:
      return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
  }
  return nullptr;
}

// Where a collider's shape sits in the world. A character controller's capsule stays upright
// whatever its object's rotation.
namespace {
btTransform poseOf(const Collider& c, bool characterController) {
  const SceneObject& o = c.object();
  if (characterController) {
    return btTransform(btQuaternion::getIdentity(), bt(o.position() + o.rotation() * c.center));
  }
  return btTransform(bt(o.rotation()), bt(o.transformPoint(c.center)));
}
}  // namespace

btTransform colliderPose(const Collider& c) {
  return poseOf(c, c.isCharacterController());
}

btTransform colliderPose(const ColliderState& cs) {
  return poseOf(*cs.collider, cs.characterController);
}

namespace {

// The body an object moves with: its own compound's, or the one a trigger rides on.
const BodyState* movesWith(const ObjectRef& ref) {
  return ref.body ? ref.body : ref.collider->body;
}

// Which pairs the broadphase keeps. Pairs without a trigger go by Bullet's own groups and masks.
// A pair with a trigger is a trigger candidate only where a body or a character takes part (two
// static things never pair) and not within one body. Layers and flags are asked every step, as
// they change at any time; what is decided here changes only with the body a trigger rides on,
// and a trigger that changes body is put into the broadphase again.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!((a->m_collisionFilterGroup | b->m_collisionFilterGroup) & kTriggerGroup)) {
      return (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
             (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
    }
    const ObjectRef* ra = refOf(a);
    const ObjectRef* rb = refOf(b);
    if (!ra || !rb) return false;
    const BodyState* ba = movesWith(*ra);
    const BodyState* bb = movesWith(*rb);
    if (ba && ba == bb) return false;
    const bool characters = (ra->collider && ra->collider->characterController) ||
                            (rb->collider && rb->collider->characterController);
    return ba || bb || characters;
  }
};

// Contacts between two Bullet objects happen only when their layers collide by the scene's
// matrix. Checked for every pair in every step, so a layer change takes effect at once. Pairs with
// a trigger never reach the narrow phase: they make no contacts, and findTriggers tests them
// itself, collider by collider.
void layerFilteredNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                               const btDispatcherInfo& info) {
  if (triggerPair(pair)) return;
  const auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const ObjectRef* ra = refOf(a);
  const ObjectRef* rb = refOf(b);
  bool collide = ra && rb;
  if (collide && ra->body && ra->body->children.empty()) collide = false;
  if (collide && rb->body && rb->body->children.empty()) collide = false;
  if (collide) {
    const SceneObject& oa = ownerObject(*ra);
    const SceneObject& ob = ownerObject(*rb);
    collide = oa.scene().physicsSettings.layersCollide(oa.layer(), ob.layer());
  }
  if (collide) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  if (pair.m_algorithm) {  // drop contacts kept from before the layers stopped colliding
    btManifoldArray manifolds;
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
  }
}

template <class T, class Key>
void insertSorted(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> item, Key key) {
  auto at = std::upper_bound(list.begin(), list.end(), key(*item),
                             [&](int k, const std::unique_ptr<T>& e) { return k < key(*e); });
  list.insert(at, std::move(item));
}

}  // namespace

// ---- Lifetime and registration ----

BulletWorld::BulletWorld(Scene& scene) : scene_(scene) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  dispatcher_->setNearCallback(&layerFilteredNearCallback);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  pairFilter_ = std::make_unique<PairFilter>();
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                        solver_.get(), config_.get());
  dynamics_->setGravity(bt(scene.physicsSettings.gravity));
  // Friction along both directions across each contact point. Bullet's default holds only the
  // one along the sliding (or, at rest, an arbitrary one), which leaves a body at rest on the
  // ground free across it: it would creep away by a fraction of a millimetre a second.
  dynamics_->getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
  // Bullet would recompute every object's box every step; a static collider's or a trigger's box
  // changes only when its object moves, and updateWorldObject refreshes it then (see there).
  dynamics_->setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() {
  for (auto& w : wheels_) {
    w->wheel->world_ = nullptr;
    w->wheel->state_ = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->body) dynamics_->removeRigidBody(b->body.get());
    if (b->triggerObject) dynamics_->removeCollisionObject(b->triggerObject.get());
    b->rb->world_ = nullptr;
    b->rb->state_ = nullptr;
  }
  for (auto& c : colliders_) {
    c->collider->object().removePoseWatcher(c.get());
    if (c->object) dynamics_->removeCollisionObject(c->object.get());
    c->collider->world_ = nullptr;
    c->collider->state_ = nullptr;
  }
}

BulletWorld& BulletWorld::of(Scene& scene) {
  if (!scene.physics()) scene.setPhysics(std::make_unique<BulletWorld>(scene));
  auto* world = dynamic_cast<BulletWorld*>(scene.physics());
  if (!world) throw std::logic_error("scene " + scene.name() + " has a foreign physics world");
  return *world;
}

int BulletWorld::sceneOrder(const Component& c) const {
  const auto& all = scene_.components();
  const int known = c.sceneOrder();
  if (known >= 0 && static_cast<size_t>(known) < all.size() && all[known] == &c) return known;
  auto it = std::find(all.begin(), all.end(), &c);  // a component added after the load
  return static_cast<int>(it - all.begin());
}

ColliderState* BulletWorld::stateOf(const Collider* c) const {
  return c ? c->state_ : nullptr;
}
BodyState* BulletWorld::bodyStateOf(const Rigidbody* rb) const {
  return rb && rb->world_ == this ? rb->state_ : nullptr;
}

void BulletWorld::addCollider(Collider& c) {
  if (c.state_) return;
  auto cs = std::make_unique<ColliderState>();
  cs->world = this;
  cs->collider = &c;
  cs->characterController = c.isCharacterController();
  cs->order = sceneOrder(c);
  cs->ref.collider = cs.get();
  cs->built = c.shapeDesc();
  cs->builtTrigger = c.isTrigger;
  cs->shape = buildShape(cs->built);
  cs->query.setCollisionShape(cs->shape.get());
  cs->query.setUserPointer(&cs->ref);
  cs->pose = colliderPose(c);
  cs->query.setWorldTransform(cs->pose);
  // Its object in the world waits for the next sync, which knows the body it rides on.
  c.object().addPoseWatcher(cs.get());
  c.world_ = this;
  c.state_ = cs.get();
  insertSorted(colliders_, std::move(cs), [](const ColliderState& s) { return s.order; });
  dirty_ = true;
}

void BulletWorld::removeCollider(Collider& c) {
  ColliderState* cs = c.state_;
  if (!cs) return;
  std::erase_if(pairs_, [&](const Pair& p) { return p.trigger == &c || p.other == &c; });
  c.object().removePoseWatcher(cs);
  if (cs->queued) std::erase(moved_, cs);
  removeWorldObject(*cs);
  BodyState* body = cs->body;
  // Kept in scene order: found by its order, not by a walk over all of them.
  auto it = std::lower_bound(colliders_.begin(), colliders_.end(), cs->order,
                             [](const auto& e, int order) { return e->order < order; });
  while (it->get() != cs) ++it;
  std::unique_ptr<ColliderState> owned = std::move(*it);
  colliders_.erase(it);
  c.world_ = nullptr;
  c.state_ = nullptr;
  // The body's compound still points at this collider's shape: rebuild it before the shape goes.
  if (body) {
    std::erase(body->members, cs);
    rebuildBody(*body);
  }
  dirty_ = true;
}

void BulletWorld::addBody(Rigidbody& rb) {
  if (rb.state_) return;
  auto b = std::make_unique<BodyState>();
  b->rb = &rb;
  b->order = sceneOrder(rb);
  b->ref.body = b.get();
  b->triggerRef.body = b.get();
  b->triggerRef.triggers = true;
  rb.world_ = this;
  rb.state_ = b.get();
  insertSorted(bodies_, std::move(b), [](const BodyState& s) { return s.order; });
  dirty_ = true;
}

void BulletWorld::removeBody(Rigidbody& rb) {
  BodyState* b = rb.state_;
  if (!b) return;
  if (b->body) {
    rb.velocity_ = vec(b->body->getLinearVelocity());
    rb.angularVelocity_ = vec(b->body->getAngularVelocity());
    dynamics_->removeRigidBody(b->body.get());
  }
  if (b->triggerObject) dynamics_->removeCollisionObject(b->triggerObject.get());
  for (auto& cs : colliders_) {
    if (cs->body != b) continue;
    cs->body = nullptr;
    removeWorldObject(*cs);  // the next sync gives it an object of its own, static
  }
  for (auto& w : wheels_) {
    if (w->body == b) w->body = nullptr;
  }
  if (b->displaced) std::erase(displaced_, b);
  std::erase_if(bodies_, [&](const auto& e) { return e.get() == b; });
  rb.world_ = nullptr;
  rb.state_ = nullptr;
  dirty_ = true;
}

void BulletWorld::addWheel(WheelCollider& w) {
  if (w.state_) return;
  auto ws = std::make_unique<WheelState>();
  ws->wheel = &w;
  ws->order = sceneOrder(w);
  w.world_ = this;
  w.state_ = ws.get();
  insertSorted(wheels_, std::move(ws), [](const WheelState& s) { return s.order; });
  wheelBodiesStale_ = true;
}

void BulletWorld::removeWheel(WheelCollider& w) {
  WheelState* ws = w.state_;
  if (!ws) return;
  std::erase_if(wheels_, [&](const auto& e) { return e.get() == ws; });
  w.world_ = nullptr;
  w.state_ = nullptr;
}

btRigidBody* BulletWorld::rigidBody(const Rigidbody& rb) const {
  BodyState* b = bodyStateOf(&rb);
  if (!b) return nullptr;
  if (dirty_ || !b->built) const_cast<BulletWorld*>(this)->syncShapes();
  return b->body.get();
}

// A collider's own object in the world: a static solid one or a character controller in Bullet's
// static group (bodies collide with it, other statics do not), a static trigger in the trigger
// group, which makes no contacts and pairs as PairFilter says.
void BulletWorld::addWorldObject(ColliderState& cs) {
  cs.pose = colliderPose(cs);
  cs.query.setWorldTransform(cs.pose);
  cs.poseValid = true;
  cs.boundsValid = false;
  cs.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *cs.object;
  o.setCollisionShape(cs.shape.get());
  o.setUserPointer(&cs.ref);
  o.setWorldTransform(cs.pose);
  int group = btBroadphaseProxy::StaticFilter;
  int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
  if (cs.characterController) {
    o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    o.setActivationState(DISABLE_DEACTIVATION);
  } else {
    // Not real sleep: it only tells Bullet not to refresh this object's box every step (it is
    // refreshed when the object moves). Bodies never sleep, so every pair with one is still
    // processed.
    o.setActivationState(ISLAND_SLEEPING);
    if (cs.builtTrigger) {
      makeTriggerObject(o);
      group = kTriggerGroup;
      mask = btBroadphaseProxy::AllFilter;
    }
  }
  dynamics_->addCollisionObject(&o, group, mask);
}

void BulletWorld::removeWorldObject(ColliderState& cs) {
  if (!cs.object) return;
  dynamics_->removeCollisionObject(cs.object.get());
  cs.object.reset();
}

// ---- Shapes, membership and bodies ----

// Brings every Bullet shape and object in line with the components: shape descriptions, which
// body each collider belongs to (hierarchy changes included), the colliders' own objects and the
// bodies' compounds.
//
// Membership goes by the hierarchy and by which bodies are active, and both tell the world when
// they change (hierarchyChanged, addBody, removeBody): without such a change only the shape
// descriptions are compared, since sizes, radii and centres are plain fields that code and
// scripts write at any time, and only bodies whose colliders moved bring their compounds in line.
void BulletWorld::syncShapes() {
  // Scales are compared only after some object's scale was written: reading every collider's
  // world scale every step would work out the world pose of every object that moved.
  const bool scalesWritten = scene_.scaleWrites() != seenScaleWrites_;
  seenScaleWrites_ = scene_.scaleWrites();
  bool changed = dirty_;
  for (size_t i = 0; !changed && i < colliders_.size(); ++i) {
    const ColliderState& cs = *colliders_[i];
    ShapeDesc fields = cs.collider->fieldDesc();
    fields.scale = cs.built.scale;
    changed = cs.collider->isTrigger != cs.builtTrigger || !(fields == cs.built) ||
              (scalesWritten && !cs.characterController &&
               cs.collider->object().lossyScale() != cs.built.scale);
  }
  if (!changed) {
    for (auto& b : bodies_) {
      if (!b->collidersMoved) continue;
      rebuildBody(*b);
      b->collidersMoved = false;
    }
    return;
  }
  std::vector<std::unique_ptr<btCollisionShape>> replaced;  // kept until compounds are rebuilt
  for (auto& cs : colliders_) syncCollider(*cs, replaced);
  syncMembership();
  wheelBodiesStale_ = true;
  dirty_ = false;
}

// One collider: its shape, the body it rides on and whether it has an object of its own.
void BulletWorld::syncCollider(ColliderState& cs,
                               std::vector<std::unique_ptr<btCollisionShape>>& replaced) {
  Collider& c = *cs.collider;
  const ShapeDesc desc = c.shapeDesc();
  if (!(desc == cs.built)) {
    colliderMoved(cs);  // its centre or scale may have moved it
    cs.built = desc;
    replaced.push_back(std::move(cs.shape));
    cs.shape = buildShape(desc);
    cs.query.setCollisionShape(cs.shape.get());
    cs.boundsValid = false;
    removeWorldObject(cs);
  }
  if (c.isTrigger != cs.builtTrigger) {  // it now makes contacts, or no longer does
    cs.builtTrigger = c.isTrigger;
    removeWorldObject(cs);
  }
  BodyState* body = bodyStateOf(c.attachedRigidbody());
  if (body != cs.body) {
    // Moving to another body (or becoming static) ends its trigger pairs silently.
    std::erase_if(pairs_, [&](const Pair& p) { return p.trigger == &c || p.other == &c; });
    cs.body = body;
    // A solid one joins or leaves a compound; a trigger's candidates go by its body.
    removeWorldObject(cs);
    cs.poseValid = false;
    cs.boundsValid = false;
  }
  if (!cs.inCompound() && !cs.object) addWorldObject(cs);
}

// Which colliders each body carries, and every body's compound brought in line with them.
void BulletWorld::syncMembership() {
  for (auto& b : bodies_) b->members.clear();
  for (auto& cs : colliders_) {
    if (cs->body) cs->body->members.push_back(cs.get());
  }
  for (auto& b : bodies_) {
    rebuildBody(*b);
    b->collidersMoved = false;
  }
}

// ---- Poses ----

void BulletWorld::syncBodiesIn() {
  for (auto& bp : bodies_) {
    BodyState& b = *bp;
    applyBodySettings(b);
    const SceneObject& o = b.rb->object();
    const Vec3 p = o.position();
    const Quat r = o.rotation();
    const bool movedByOthers = !b.written || p != b.writtenPosition || r != b.writtenRotation;
    if (!b.rb->isKinematic && !movedByOthers) continue;
    btTransform t(bt(r), bt(p));
    t.setOrigin(t * b.com);
    b.body->setWorldTransform(t);
    // A kinematic body keeps its previous pose as the interpolation pose, from which Bullet
    // derives the velocity it pushes others with; a teleported body has no such motion.
    if (!b.rb->isKinematic) b.body->setInterpolationWorldTransform(t);
  }
}

void BulletWorld::writeBodiesBack() {
  writingBack_ = true;
  for (auto& bp : bodies_) {
    BodyState& b = *bp;
    SceneObject& o = b.rb->object();
    if (!b.rb->isKinematic) {
      const btTransform& t = b.body->getWorldTransform();
      const btVector3 origin = t.getOrigin() - t.getBasis() * b.com;
      o.setPose(vec(origin), quat(t.getRotation()));
      // An object tells its watchers only of the first change after its pose was read. The
      // colliders the body carries are posed only when asked, so their objects' poses are read
      // here (a cached product each): a later move against the body (a door opened by code) is
      // then still told to the world.
      for (ColliderState* cs : b.members) cs->collider->object().position();
    }
    b.writtenPosition = o.position();
    b.writtenRotation = o.rotation();
    b.written = true;
  }
  writingBack_ = false;
}

// The broadphase sees the bodies where the step left them, so the trigger candidates after the
// step are those of the poses the triggers are tested at. A kinematic body did not move in the
// step: Bullet refreshed its box at the start of it.
void BulletWorld::refreshBodyBoxes() {
  for (auto& b : bodies_) {
    if (b->body && b->body->isInWorld() && (!b->rb->isKinematic || b->displaced))
      dynamics_->updateSingleAabb(b->body.get());
    placeTriggerCompound(*b);
    b->displaced = false;
  }
  displaced_.clear();
}

void BulletWorld::updateWorldObject(ColliderState& cs) {
  if (!cs.object || sameTransform(cs.object->getWorldTransform(), cs.pose)) return;
  cs.object->setWorldTransform(cs.pose);
  dynamics_->updateSingleAabb(cs.object.get());
}

void ColliderState::poseChanged() {
  world->colliderMoved(*this);
}

const btTransform& ColliderState::currentPose() {
  if (!poseValid) {
    pose = colliderPose(*this);
    query.setWorldTransform(pose);
    poseValid = true;
  }
  return pose;
}

void ColliderState::updateBounds() {
  if (boundsValid) return;
  shape->getAabb(currentPose(), boundsMin, boundsMax);
  boundsValid = true;
}

// A collider in a compound only forgets its pose (currentPose works it out when asked); one that
// moved against its body also brings the compound in line at the next sync, and its body's box in
// the broadphase no longer covers it until then. Other colliders wait to be re-posed.
void BulletWorld::colliderMoved(ColliderState& cs) {
  cs.boundsValid = false;
  if (cs.inCompound()) {
    cs.poseValid = false;
    if (writingBack_) return;  // moving with its body, not against it
    BodyState& b = *cs.body;
    b.collidersMoved = true;
    if (!b.displaced) {
      b.displaced = true;
      displaced_.push_back(&b);
    }
    return;
  }
  if (cs.queued) return;
  cs.queued = true;
  moved_.push_back(&cs);
}

// Re-poses the colliders that were told their object moved, in scene order (the order in which
// Bullet's broadphases see their updates, so a run is the same whatever order they moved in).
void BulletWorld::syncColliderPoses() {
  if (moved_.empty()) return;
  std::sort(moved_.begin(), moved_.end(),
            [](const ColliderState* a, const ColliderState* b) { return a->order < b->order; });
  // Posing reads poses and writes none, so nothing joins the list while it is walked.
  for (ColliderState* cs : moved_) {
    cs->queued = false;
    cs->pose = colliderPose(*cs);
    cs->query.setWorldTransform(cs->pose);
    cs->poseValid = true;
    updateWorldObject(*cs);
  }
  moved_.clear();
}

// A query sees the colliders as they stand. A centre is a plain field, so it is compared here
// (cheaply, with no call per collider) and the collider re-posed when it changed; the shape
// itself follows at the next step, as every size does.
void BulletWorld::syncForQuery() {
  if (dirty_) syncShapes();
  for (auto& cs : colliders_) {
    if (cs->collider->center != cs->built.center) colliderMoved(*cs);
  }
  syncColliderPoses();
}

// ---- The step ----

void BulletWorld::step(float dt) {
  syncShapes();
  syncBodiesIn();
  syncColliderPoses();
  updateWheels(dt);
  applyAirDrag();
  // One fixed step of exactly dt: no sub-steps, no interpolated poses.
  dynamics_->stepSimulation(dt, 0);
  writeBodiesBack();
  refreshBodyBoxes();
  if (dirty_) syncShapes();
  syncColliderPoses();
  std::vector<Pair> now;
  findTriggers(now);
  deliverTriggers(now);
}

void BulletWorld::applyAirDrag() {
  for (auto& bp : bodies_) {
    const Rigidbody& rb = *bp->rb;
    btRigidBody& body = *bp->body;
    if (rb.airDrag <= 0 || rb.isKinematic || !body.isInWorld()) continue;
    const btVector3 v = body.getLinearVelocity();
    body.applyCentralForce(-rb.airDrag * v.length() * v);
  }
}

}  // namespace glowplug
