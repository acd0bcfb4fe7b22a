// The scene's physics world on Bullet. Private to engine/physics: nothing outside this folder
// includes it, so Bullet's headers stay out of game code.
//
// Two Bullet worlds live side by side:
//  - the dynamics world simulates bodies (one compound shape per body from its solid colliders),
//    static solid colliders and character controllers (as kinematic objects that push bodies);
//  - the query world holds one object per collider, trigger or solid, placed at the collider's
//    current pose. Ray casts, sphere checks, trigger overlaps, wheel rays and character sweeps run
//    on it, so every answer names the collider itself rather than the body's compound.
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

// What a Bullet object stands for; its user pointer points here.
struct ObjectRef {
  struct ColliderState* collider = nullptr;
  BodyState* body = nullptr;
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
  btCollisionObject query;
  ObjectRef ref;
  // Static solid collider or character controller in the dynamics world.
  std::unique_ptr<btCollisionObject> fixed;
  btTransform pose = btTransform::getIdentity();  // current world pose of the shape
  BodyState* body = nullptr;                      // body it belongs to at the last sync
  bool queued = false;                            // waits in the world's list to be re-posed
  void poseChanged() override;
  bool solid() const { return !collider->isTrigger || characterController; }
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
  bool built = false;
  btVector3 com{0, 0, 0};  // centre of mass in the object's frame
  float appliedMass = -1;
  bool appliedKinematic = false;
  Vec3 writtenPosition;  // object pose as written after the last step
  Quat writtenRotation;
  bool written = false;
  int groundedWheels = 0;
  // One of its colliders (or its own object) moved since the compound was last brought in line.
  bool collidersMoved = false;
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

// The Bullet shape for a collider's description, and where a collider's shape sits in the world
// (a character controller's capsule stays upright whatever its object's rotation).
std::unique_ptr<btCollisionShape> buildShape(const ShapeDesc& d);
btTransform colliderPose(const Collider& c);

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
  void syncColliderPoses();
  void syncForQuery();
  void addQueryObject(ColliderState& cs);
  void syncBodiesIn();
  void rebuildBody(BodyState& b);
  void updateFixedObject(ColliderState& cs);
  void writeBodiesBack();
  void updateWheels(float dt);
  void applyAirDrag();
  void updateWheel(WheelState& w, float dt);
  void applyTyre(WheelState& w, float load, bool held, float brake, float radius, float dt);
  void findTriggers(std::vector<Pair>& pairs);
  bool pairEligible(const ColliderState& trigger, const ColliderState& other) const;
  void deliverTriggers(const std::vector<Pair>& now);
  void deliver(const TriggerEvent& e);

  // Queries on the query world.
  bool overlaps(ColliderState& a, ColliderState& b);
  bool castRay(btVector3 from, btVector3 to, LayerMask mask, bool includeTriggers,
               const BodyState* ignoreBody, RaycastHit& hit);
  SweepHit sweep(ColliderState& cs, const btVector3& from, const btVector3& to);
  btVector3 depenetrate(ColliderState& cs, btVector3 position);
  btVector3 slide(ColliderState& cs, btVector3 position, btVector3 motion, float slopeCos);

  Scene& scene_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  std::unique_ptr<btCollisionDispatcher> queryDispatcher_;
  std::unique_ptr<btOverlappingPairCache> queryPairs_;
  std::unique_ptr<btBroadphaseInterface> queryBroadphase_;
  std::unique_ptr<btCollisionWorld> query_;

  // Kept in scene order, so every loop over them is deterministic.
  std::vector<std::unique_ptr<ColliderState>> colliders_;
  std::vector<std::unique_ptr<BodyState>> bodies_;
  std::vector<std::unique_ptr<WheelState>> wheels_;
  std::vector<Pair> pairs_;  // trigger pairs overlapping after the last step
  // Colliders whose object's pose changed since they were last posed.
  std::vector<ColliderState*> moved_;
  // Shapes, body membership or bodies may have changed (a collider or body came or went, a
  // parent changed, a centre of mass was set): the next sync rebuilds them all.
  bool dirty_ = true;
  bool wheelBodiesStale_ = true;          // a wheel may drive another body than it did
  std::vector<BodyState::Child> wanted_;  // rebuildBody's scratch list
};

}  // namespace glowplug
