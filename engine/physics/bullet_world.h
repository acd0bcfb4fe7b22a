// The scene's physics world on Bullet. Private to engine/physics: nothing outside this folder
// includes it, so Bullet's headers stay out of game code.
//
// One Bullet world holds everything: bodies (one compound shape per body from its solid
// colliders, and one of the triggers it carries), static solid colliders, character controllers
// (kinematic objects that push bodies) and static triggers (objects that make no contacts).
// Trigger candidates are the pairs its broadphase already keeps; rays, sphere checks and character
// sweeps run on its broadphase too. Where an answer lands on a body's compound it is worked out
// again per collider of that compound, at the collider's own pose, so every answer names the
// collider itself and comes out the same whether or not the collider rides on a body.
#pragma once

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace glowplug {

class CharacterController;
class Rigidbody;
class WheelCollider;
struct BodyState;

// What a Bullet object stands for; its user pointer points here: a collider's own object, a
// body's compound of solid colliders, or (triggers set) the compound of the triggers it carries.
struct ObjectRef {
  struct ColliderState* collider = nullptr;
  BodyState* body = nullptr;
  bool triggers = false;
};

// A collider in the world. It watches its object's pose: a change queues it to be re-posed
// before the next step or query, so colliders that stand still cost nothing.
struct ColliderState final : PoseWatcher {
  BulletWorld* world = nullptr;
  Collider* collider = nullptr;
  bool characterController = false;  // the collider is a character controller (it never changes)
  int order = 0;                     // scene order of the component
  ShapeDesc built;
  bool builtTrigger = false;  // isTrigger as the last full sync saw it
  std::unique_ptr<btCollisionShape> shape;
  // The collider at its own pose, in no world: exact tests (trigger overlaps, a query's answer
  // on a body's collider) run on it, so they see the collider rather than the body's compound.
  btCollisionObject query;
  ObjectRef ref;
  // Its own object in the world: static colliders and character controllers. The colliders of a
  // body have none; they are children of the body's compound, or of its compound of triggers.
  std::unique_ptr<btCollisionObject> object;
  btTransform pose = btTransform::getIdentity();  // current world pose of the shape
  BodyState* body = nullptr;                      // body it belongs to at the last sync
  bool queued = false;                            // waits in the world's list to be re-posed
  // A collider in a body's compound moves with the body every step, and most steps nothing asks
  // where it is: its pose is worked out when something asks (currentPose) rather than every time.
  bool poseValid = true;
  bool boundsValid = false;  // boundsMin and boundsMax hold its box at the current pose
  btVector3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
  void poseChanged() override;
  bool solid() const { return !collider->isTrigger || characterController; }
  // Whether it rides on one of a body's compounds rather than having an object of its own (as
  // the last full sync built it), and whether that is the body's compound of triggers.
  bool inCompound() const { return body != nullptr; }
  bool inTriggerCompound() const { return body && builtTrigger && !characterController; }
  // The pose, with the query object placed there; and the box around it.
  const btTransform& currentPose();
  void updateBounds();
};

struct BodyState {
  Rigidbody* rb = nullptr;
  int order = 0;
  ObjectRef ref;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // the shape of a body without solid colliders
  std::unique_ptr<btRigidBody> body;
  // The compound's children as built: collider, its shape, its pose in the body's object frame.
  struct Child {
    ColliderState* collider;
    btCollisionShape* shape;
    btTransform local;
  };
  std::vector<Child> children;
  std::vector<ColliderState*> members;  // colliders it carries, solid or not, in scene order
  // The triggers it carries, as one object that makes no contacts and sits where the body's
  // object is: however many zones a car carries, moving it moves one box in the broadphase.
  // Each trigger still pairs on its own (findTriggers works them out one by one).
  ObjectRef triggerRef;
  std::unique_ptr<btCompoundShape> triggerCompound;
  std::unique_ptr<btCollisionObject> triggerObject;
  std::vector<Child> triggers;  // its children, poses in the body's object frame
  bool built = false;
  btVector3 com{0, 0, 0};  // centre of mass in the object's frame
  float appliedMass = -1;
  bool appliedKinematic = false;
  Vec3 writtenPosition;  // object pose as written after the last step
  Quat writtenRotation;
  bool written = false;
  int groundedWheels = 0;
  // One of its colliders moved against the body since the compound was last brought in line.
  bool collidersMoved = false;
  // Its object or a collider moved since the world's broadphase last saw the compound's box: a
  // query tests its colliders whether or not the broadphase finds it.
  bool displaced = false;
};

struct WheelState {
  WheelCollider* wheel = nullptr;
  int order = 0;
  BodyState* body = nullptr;
  float omega = 0;  // rad/s
  // Where a held tyre stuck to the road (world, at the height the slip is measured); kept along
  // the tyre's heading only, so that a sideways slide does not pull it back along the road.
  btVector3 holdAnchor{0, 0, 0};
  bool stuck = false;  // the tyre is held and holdAnchor is set
  float prevCompression = 0;
  bool hadContact = false;
  RaycastHit hit;
};

// Notes a body found by a query's broadphase walk, to be answered for collider by collider;
// whether the object was a body.
// A body's compound of triggers is noted only where triggers count.
bool noteBody(const ObjectRef& ref, std::vector<BodyState*>& bodies, const BodyState* ignore,
              bool includeTriggers = true);

// The Bullet shape for a collider's description, and where a collider's shape sits in the world
// (a character controller's capsule stays upright whatever its object's rotation).
std::unique_ptr<btCollisionShape> buildShape(const ShapeDesc& d);
btTransform colliderPose(const Collider& c);
// The same, without asking the collider what it is every time.
btTransform colliderPose(const ColliderState& cs);

class BulletWorld final : public PhysicsWorld {
 public:
  explicit BulletWorld(Scene& scene);
  ~BulletWorld() override;

  // The scene's world, made on first use.
  static BulletWorld& of(Scene& scene);

  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);
  void addWheel(WheelCollider& w);
  void removeWheel(WheelCollider& w);
  void markDirty() { dirty_ = true; }
  void hierarchyChanged() override {
    dirty_ = true;
    wheelBodiesStale_ = true;
  }
  // Queues a collider to be re-posed before the next step or query.
  void colliderMoved(ColliderState& cs);

  void step(float dt) override;

  // Queries (queries.h).
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, RaycastHit& hit,
               bool includeTriggers);
  std::vector<Collider*> overlapSphere(Vec3 position, float radius, LayerMask mask,
                                       bool includeTriggers, bool firstOnly);
  void moveCharacter(CharacterController& cc, Vec3 motion);

  // Body access for Rigidbody.
  void applyBodySettings(BodyState& b);
  btRigidBody* rigidBody(const Rigidbody& rb) const;

 private:
  struct SweepHit {
    bool hit = false;
    float fraction = 1;
    btVector3 normal{0, 1, 0};
  };
  struct Pair {
    Collider* trigger;
    Collider* other;
    int triggerOrder;
    int otherOrder;
    bool operator<(const Pair& p) const {
      return triggerOrder != p.triggerOrder ? triggerOrder < p.triggerOrder
                                            : otherOrder < p.otherOrder;
    }
    bool operator==(const Pair& p) const { return trigger == p.trigger && other == p.other; }
  };
  enum class EventKind { Enter, Stay, Exit };
  struct TriggerEvent {
    Pair pair;
    EventKind kind;
  };

  int sceneOrder(const Component& c) const;
  ColliderState* stateOf(const Collider* c) const;
  BodyState* bodyStateOf(const Rigidbody* rb) const;

  // Step phases.
  void syncShapes();
  void syncCollider(ColliderState& cs, std::vector<std::unique_ptr<btCollisionShape>>& replaced);
  void syncMembership();
  void syncColliderPoses();
  void syncForQuery();
  void addWorldObject(ColliderState& cs);
  void removeWorldObject(ColliderState& cs);
  void syncBodiesIn();
  void rebuildBody(BodyState& b);
  void wantedChildren(BodyState& b, bool triggers, std::vector<BodyState::Child>& wanted) const;
  btVector3 centreOfMass(const BodyState& b, const std::vector<BodyState::Child>& wanted) const;
  bool sameChildren(const BodyState& b, const std::vector<BodyState::Child>& wanted,
                    const btVector3& com) const;
  void moveChildren(BodyState& b, const std::vector<BodyState::Child>& wanted);
  void replaceCompound(BodyState& b, const std::vector<BodyState::Child>& wanted,
                       const btVector3& com);
  void placeBody(BodyState& b, btCollisionShape* shape);
  void rebuildTriggerCompound(BodyState& b);
  void placeTriggerCompound(BodyState& b);
  void updateWorldObject(ColliderState& cs);
  void writeBodiesBack();
  void refreshBodyBoxes();
  void updateWheels(float dt);
  void applyAirDrag();
  void updateWheel(WheelState& w, float dt);
  void applyTyre(WheelState& w, float load, bool held, float brake, float radius, float dt);
  void findTriggers(std::vector<Pair>& pairs);
  void considerBothWays(ColliderState& a, ColliderState& b, std::vector<Pair>& pairs);
  void considerBody(ColliderState& trigger, BodyState& body, std::vector<Pair>& pairs);
  void considerCarried(BodyState& carrier, const btBroadphaseProxy& other,
                       std::vector<Pair>& pairs);
  bool pairEligible(const ColliderState& trigger, const ColliderState& other) const;
  void deliverTriggers(const std::vector<Pair>& now);
  void deliver(const TriggerEvent& e);

  // Queries. A body found by the broadphase (or displaced since it last saw it) is answered for
  // by its solid colliders, each whose box meets the query's.
  bool overlaps(ColliderState& a, ColliderState& b);
  bool touching(ColliderState& trigger, ColliderState& other);
  static bool boundsOverlap(ColliderState& cs, const btVector3& lo, const btVector3& hi);
  void addDisplacedBodies(std::vector<BodyState*>& found) const;
  bool castRay(btVector3 from, btVector3 to, LayerMask mask, bool includeTriggers,
               const BodyState* ignoreBody, RaycastHit& hit);
  SweepHit sweep(ColliderState& cs, const btVector3& from, const btVector3& to);
  btVector3 depenetrate(ColliderState& cs, btVector3 position);
  btVector3 slide(ColliderState& cs, btVector3 position, btVector3 motion, float slopeCos);

  Scene& scene_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btOverlapFilterCallback> pairFilter_;  // outlives the broadphase that asks it
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

  // Kept in scene order, so every loop over them is deterministic.
  std::vector<std::unique_ptr<ColliderState>> colliders_;
  std::vector<std::unique_ptr<BodyState>> bodies_;
  std::vector<std::unique_ptr<WheelState>> wheels_;
  std::vector<Pair> pairs_;  // trigger pairs overlapping after the last step
  // Colliders whose object's pose changed since they were last posed.
  std::vector<ColliderState*> moved_;
  // Bodies whose compound's box in the broadphase may not cover their colliders.
  std::vector<BodyState*> displaced_;
  // Bodies are writing their poses to their objects: their colliders move with them, not
  // against them.
  bool writingBack_ = false;
  // Shapes, body membership or bodies may have changed (a collider or body came or went, a
  // parent changed, a centre of mass was set): the next sync rebuilds them all.
  bool dirty_ = true;
  bool wheelBodiesStale_ = true;          // a wheel may drive another body than it did
  std::uint64_t seenScaleWrites_ = 0;     // the scene's scale writes at the last shape sync
  std::vector<BodyState::Child> wanted_;  // rebuildBody's scratch list
  std::vector<BodyState*> bodyScratch_;   // a query's bodies to answer for collider by collider
  std::vector<int> nearScratch_;          // findTriggers' carried triggers near a candidate
};

}  // namespace glowplug
