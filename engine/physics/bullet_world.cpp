#include "engine/physics/bullet_world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene_object.h"

namespace glowplug {
namespace {

btVector3 bt(Vec3 v) {
  return {v.x, v.y, v.z};
}
Vec3 vec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
btQuaternion bt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
Quat quat(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

btTransform rigidPose(const SceneObject& o) {
  return btTransform(bt(o.rotation()), bt(o.position()));
}

const ObjectRef* refOf(const btCollisionObject* o) {
  return static_cast<const ObjectRef*>(o->getUserPointer());
}

SceneObject& ownerObject(const ObjectRef& ref) {
  return ref.body ? ref.body->rb->object() : ref.collider->collider->object();
}

bool sameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

bool nearlySameTransform(const btTransform& a, const btTransform& b) {
  const float eps = 1e-5f;
  return (a.getOrigin() - b.getOrigin()).length2() < eps * eps &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1) < eps;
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
// The same, without asking the collider what it is every time.
btTransform colliderPose(const ColliderState& cs) {
  return poseOf(*cs.collider, cs.characterController);
}
}  // namespace

btTransform colliderPose(const Collider& c) {
  return poseOf(c, c.isCharacterController());
}

namespace {

float roughVolume(const btCollisionShape& shape) {
  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 e = hi - lo;
  return std::max(e.x() * e.y() * e.z(), 1e-6f);
}

// Contacts between two Bullet objects happen only when their layers collide by the scene's
// matrix. Checked for every pair in every step, so a layer change takes effect at once.
void layerFilteredNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                               const btDispatcherInfo& info) {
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
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                        solver_.get(), config_.get());
  dynamics_->setGravity(bt(scene.physicsSettings.gravity));
  // Friction along both directions across each contact point. Bullet's default holds only the
  // one along the sliding (or, at rest, an arbitrary one), which leaves a body at rest on the
  // ground free across it: it would creep away by a fraction of a millimetre a second.
  dynamics_->getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
  // Bullet would recompute every object's box every step; a static collider's box changes only
  // when its object moves, and updateFixedObject refreshes it then (see there).
  dynamics_->setForceUpdateAllAabbs(false);
  queryDispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  // The query world never runs its own narrow phase, but its broadphase keeps the pairs of
  // colliders whose boxes overlap, updated as colliders move: the trigger candidates.
  queryPairs_ = std::make_unique<btHashedOverlappingPairCache>();
  queryBroadphase_ = std::make_unique<btDbvtBroadphase>(queryPairs_.get());
  query_ = std::make_unique<btCollisionWorld>(queryDispatcher_.get(), queryBroadphase_.get(),
                                              config_.get());
}

BulletWorld::~BulletWorld() {
  for (auto& w : wheels_) {
    w->wheel->world_ = nullptr;
    w->wheel->state_ = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->body) dynamics_->removeRigidBody(b->body.get());
    b->rb->world_ = nullptr;
    b->rb->state_ = nullptr;
  }
  for (auto& c : colliders_) {
    c->collider->object().removePoseWatcher(c.get());
    query_->removeCollisionObject(&c->query);
    if (c->fixed) dynamics_->removeCollisionObject(c->fixed.get());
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
  addQueryObject(*cs);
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
  query_->removeCollisionObject(&cs->query);
  if (cs->fixed) dynamics_->removeCollisionObject(cs->fixed.get());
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
  for (auto& cs : colliders_) {
    if (cs->body == b) cs->body = nullptr;
  }
  for (auto& w : wheels_) {
    if (w->body == b) w->body = nullptr;
  }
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

// The query broadphase keeps a pair only where one side is a trigger: solids pair with triggers,
// triggers with everything. Those pairs are the trigger candidates; queries filter for themselves.
void BulletWorld::addQueryObject(ColliderState& cs) {
  constexpr int kSolid = btBroadphaseProxy::DefaultFilter;
  constexpr int kTrigger = btBroadphaseProxy::SensorTrigger;
  const bool trigger = cs.collider->isTrigger && !cs.collider->isCharacterController();
  query_->addCollisionObject(&cs.query, trigger ? kTrigger : kSolid,
                             trigger ? kSolid | kTrigger : kTrigger);
  cs.builtTrigger = cs.collider->isTrigger;
}

// ---- Shapes, membership and bodies ----

// Brings every Bullet shape and object in line with the components: shape descriptions, which
// body each collider belongs to (hierarchy changes included), static objects and compounds.
//
// Membership goes by the hierarchy and by which bodies are active, and both tell the world when
// they change (hierarchyChanged, addBody, removeBody): without such a change only the shape
// descriptions are compared, since sizes, radii and centres are plain fields that code and
// scripts write at any time, and only bodies whose colliders moved bring their compounds in line.
void BulletWorld::syncShapes() {
  bool changed = dirty_;
  for (size_t i = 0; !changed && i < colliders_.size(); ++i) {
    const ColliderState& cs = *colliders_[i];
    changed = cs.collider->isTrigger != cs.builtTrigger || !(cs.collider->shapeDesc() == cs.built);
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
  for (auto& cs : colliders_) {
    Collider& c = *cs->collider;
    const ShapeDesc desc = c.shapeDesc();
    if (!(desc == cs->built)) {
      colliderMoved(*cs);  // its centre or scale may have moved it
      cs->built = desc;
      replaced.push_back(std::move(cs->shape));
      cs->shape = buildShape(desc);
      query_->removeCollisionObject(&cs->query);
      cs->query.setCollisionShape(cs->shape.get());
      addQueryObject(*cs);
      if (cs->fixed) {
        dynamics_->removeCollisionObject(cs->fixed.get());
        cs->fixed.reset();
      }
    }
    if (c.isTrigger != cs->builtTrigger) {  // it now pairs, or no longer pairs, with solids
      query_->removeCollisionObject(&cs->query);
      addQueryObject(*cs);
    }
    BodyState* body = bodyStateOf(c.attachedRigidbody());
    if (body != cs->body) {
      // Moving to another body (or becoming static) ends its trigger pairs silently.
      std::erase_if(pairs_, [&](const Pair& p) { return p.trigger == &c || p.other == &c; });
      cs->body = body;
    }
    const bool wantsFixed = !body && cs->solid();
    if (wantsFixed && !cs->fixed) {
      cs->pose = colliderPose(c);
      cs->fixed = std::make_unique<btCollisionObject>();
      cs->fixed->setCollisionShape(cs->shape.get());
      cs->fixed->setUserPointer(&cs->ref);
      cs->fixed->setWorldTransform(cs->pose);
      if (c.isCharacterController()) {
        cs->fixed->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        cs->fixed->setActivationState(DISABLE_DEACTIVATION);
      } else {
        // Not real sleep: it only tells Bullet not to refresh this static object's box every
        // step. Bodies never sleep, so every pair with one is still processed.
        cs->fixed->setActivationState(ISLAND_SLEEPING);
      }
      dynamics_->addCollisionObject(cs->fixed.get(), btBroadphaseProxy::StaticFilter,
                                    btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    } else if (!wantsFixed && cs->fixed) {
      dynamics_->removeCollisionObject(cs->fixed.get());
      cs->fixed.reset();
    }
  }
  for (auto& b : bodies_) b->members.clear();
  for (auto& cs : colliders_) {
    cs->builtTrigger = cs->collider->isTrigger;
    if (cs->body) cs->body->members.push_back(cs.get());
  }
  for (auto& b : bodies_) {
    rebuildBody(*b);
    b->collidersMoved = false;
  }
  wheelBodiesStale_ = true;
  dirty_ = false;
}

void BulletWorld::rebuildBody(BodyState& b) {
  Rigidbody& rb = *b.rb;
  const btTransform objectPose = rigidPose(rb.object());
  const btTransform toBody = objectPose.inverse();
  std::vector<BodyState::Child>& wanted = wanted_;
  wanted.clear();
  for (ColliderState* cs : b.members) {
    if (!cs->solid()) continue;
    wanted.push_back({cs, cs->shape.get(), toBody * colliderPose(*cs)});
  }
  btVector3 com(0, 0, 0);
  if (rb.centerOfMassSet_) {
    com = bt(rb.centerOfMass_);
  } else if (!wanted.empty()) {
    float total = 0;
    for (const auto& child : wanted) {
      const float v = roughVolume(*child.shape);
      com += child.local.getOrigin() * v;
      total += v;
    }
    com /= total;
  }
  bool same =
      b.built && wanted.size() == b.children.size() && (rb.centerOfMassSet_ ? com == b.com : true);
  for (size_t i = 0; same && i < wanted.size(); ++i) {
    same = wanted[i].collider == b.children[i].collider && wanted[i].shape == b.children[i].shape;
  }
  if (same) {
    // Colliders that moved relative to their body (a door on a car) move in the compound.
    for (size_t i = 0; i < wanted.size(); ++i) {
      if (nearlySameTransform(wanted[i].local, b.children[i].local)) continue;
      b.children[i].local = wanted[i].local;
      btTransform t = wanted[i].local;
      t.setOrigin(t.getOrigin() - b.com);
      b.compound->updateChildTransform(static_cast<int>(i), t, true);
    }
    return;
  }
  btVector3 linear = bt(rb.velocity_);
  btVector3 angular = bt(rb.angularVelocity_);
  if (b.body) {
    linear = b.body->getLinearVelocity();
    angular = b.body->getAngularVelocity();
    dynamics_->removeRigidBody(b.body.get());
  }
  b.children = wanted;
  b.com = com;
  b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
  for (const auto& child : b.children) {
    btTransform t = child.local;
    t.setOrigin(t.getOrigin() - com);
    b.compound->addChildShape(t, child.shape);
  }
  btCollisionShape* shape = b.compound.get();
  if (b.children.empty()) {
    // A body with only triggers still needs a shape to be simulated; it never makes contacts.
    if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.05f);
    shape = b.placeholder.get();
  }
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b.ref);
    // Gravity is per body (useGravity), never the world's.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body->setActivationState(DISABLE_DEACTIVATION);
  } else {
    b.body->setCollisionShape(shape);
  }
  btTransform start = objectPose;
  start.setOrigin(objectPose * com);
  b.body->setWorldTransform(start);
  b.body->setInterpolationWorldTransform(start);
  b.appliedMass = -1;
  applyBodySettings(b);
  dynamics_->addRigidBody(b.body.get());
  applyBodySettings(b);  // adding to the world resets gravity to the world's
  b.body->setLinearVelocity(linear);
  b.body->setAngularVelocity(angular);
  b.built = true;
  b.written = false;
}

void BulletWorld::applyBodySettings(BodyState& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  const float mass = std::max(rb.mass, 1e-4f);
  if (mass != b.appliedMass || rb.isKinematic != b.appliedKinematic) {
    const bool inWorld = body.isInWorld();
    if (inWorld) dynamics_->removeRigidBody(&body);
    if (rb.isKinematic) {
      body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(0, btVector3(0, 0, 0));
    } else {
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      btVector3 inertia(1, 1, 1);
      if (!b.children.empty()) b.compound->calculateLocalInertia(mass, inertia);
      body.setMassProps(mass, inertia * (b.children.empty() ? mass : 1.0f));
    }
    body.updateInertiaTensor();
    b.appliedMass = mass;
    b.appliedKinematic = rb.isKinematic;
    if (inWorld) dynamics_->addRigidBody(&body);
  }
  // Drag is a loss per second: Bullet's damping d keeps (1 - d)^dt of the velocity.
  body.setDamping(1 - std::exp(-std::max(rb.drag, 0.0f)),
                  1 - std::exp(-std::max(rb.angularDrag, 0.0f)));
  body.setGravity(rb.useGravity ? bt(scene_.physicsSettings.gravity) : btVector3(0, 0, 0));
  using C = RigidbodyConstraints;
  const C k = rb.constraints;
  auto free = [&](C axis) { return hasAll(k, axis) ? 0.0f : 1.0f; };
  body.setLinearFactor(
      btVector3(free(C::FreezePositionX), free(C::FreezePositionY), free(C::FreezePositionZ)));
  body.setAngularFactor(
      btVector3(free(C::FreezeRotationX), free(C::FreezeRotationY), free(C::FreezeRotationZ)));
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
  for (auto& bp : bodies_) {
    BodyState& b = *bp;
    SceneObject& o = b.rb->object();
    if (!b.rb->isKinematic) {
      const btTransform& t = b.body->getWorldTransform();
      const btVector3 origin = t.getOrigin() - t.getBasis() * b.com;
      o.setPose(vec(origin), quat(t.getRotation()));
    }
    b.writtenPosition = o.position();
    b.writtenRotation = o.rotation();
    b.written = true;
  }
}

void BulletWorld::updateFixedObject(ColliderState& cs) {
  if (!cs.fixed || sameTransform(cs.fixed->getWorldTransform(), cs.pose)) return;
  cs.fixed->setWorldTransform(cs.pose);
  dynamics_->updateSingleAabb(cs.fixed.get());
}

void ColliderState::poseChanged() {
  world->colliderMoved(*this);
}

void BulletWorld::colliderMoved(ColliderState& cs) {
  if (cs.body) cs.body->collidersMoved = true;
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
    const btTransform pose = colliderPose(*cs);
    if (!sameTransform(pose, cs->query.getWorldTransform())) {
      cs->query.setWorldTransform(pose);
      query_->updateSingleAabb(&cs->query);
    }
    cs->pose = pose;
    updateFixedObject(*cs);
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
  query_->contactPairTest(&a.query, &b.query, callback);
  return callback.found;
}

// Candidates are the pairs the query broadphase keeps (boxes that overlap, a little wider than
// the shapes); only those with a trigger side get the exact test.
void BulletWorld::findTriggers(std::vector<Pair>& pairs) {
  queryBroadphase_->calculateOverlappingPairs(queryDispatcher_.get());
  const btBroadphasePairArray& candidates = queryPairs_->getOverlappingPairArray();
  auto consider = [&](ColliderState& t, ColliderState& o) {
    if (!t.collider->isTrigger || t.characterController) return;
    if (!pairEligible(t, o) || !overlaps(t, o)) return;
    pairs.push_back({t.collider, o.collider, t.order, o.order});
  };
  for (int i = 0; i < candidates.size(); ++i) {
    const btBroadphasePair& pair = candidates[i];
    ColliderState* a =
        refOf(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject))->collider;
    ColliderState* b =
        refOf(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject))->collider;
    consider(*a, *b);
    consider(*b, *a);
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

// ---- Queries ----

bool BulletWorld::castRay(btVector3 from, btVector3 to, LayerMask mask, bool includeTriggers,
                          const BodyState* ignoreBody, RaycastHit& hit) {
  struct Callback : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    bool triggers = true;
    const BodyState* ignore = nullptr;
    ColliderState* best = nullptr;
    btVector3 normal;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const ObjectRef* ref = refOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
      if (!ref || !ref->collider) return false;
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
  callback.mask = mask;
  callback.triggers = includeTriggers;
  callback.ignore = ignoreBody;
  // The default convex ray test loses millimetres on large boxes (a road 400 m long), which
  // shakes a car on its suspension rays; the GJK cast is exact enough.
  callback.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  query_->rayTest(from, to, callback);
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
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const ObjectRef* ref = refOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
      if (!ref || !ref->collider) return false;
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
  callback.mask = mask;
  callback.triggers = includeTriggers;
  callback.probe = &probe;
  query_->contactTest(&probe, callback);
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
