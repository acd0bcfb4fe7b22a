#include "engine/physics/plain_bullet_world.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/component.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace glowplug {

struct PlainBulletWorld::Impl {
  struct Wheel {
    btRigidBody* body;
    btVector3 local;  // mount point in the body's frame
    float reach;      // ray length: travel and radius
  };
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<Wheel> wheels;
  int colliders = 0;
  int bodies = 0;

  ~Impl() {
    for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
      world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }
  }
};

namespace {
btVector3 bt(Vec3 v) {
  return {v.x, v.y, v.z};
}
btTransform rigid(const SceneObject& o) {
  const Quat q = o.rotation();
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), bt(o.position()));
}
}  // namespace

PlainBulletWorld::PlainBulletWorld(Scene& scene) : impl_(std::make_unique<Impl>()) {
  Impl& w = *impl_;
  w.world.setGravity(bt(scene.physicsSettings.gravity));
  std::map<const Rigidbody*, btCompoundShape*> compounds;
  std::map<const Rigidbody*, btRigidBody*> bodies;
  std::vector<Rigidbody*> order;
  for (Component* c : scene.components()) {
    if (auto* rb = dynamic_cast<Rigidbody*>(c); rb && rb->isActiveAndEnabled()) {
      auto compound = std::make_unique<btCompoundShape>();
      compounds[rb] = compound.get();
      w.shapes.push_back(std::move(compound));
      order.push_back(rb);
    }
  }
  for (Component* c : scene.components()) {
    auto* collider = dynamic_cast<Collider*>(c);
    if (!collider || !collider->isActiveAndEnabled()) continue;
    Rigidbody* rb = collider->attachedRigidbody();
    // A trigger riding on a body (a car's seat zones) would sit in plain Bullet as a fixed object
    // inside the body's own compound and be tested against it every step, which our world never
    // does (parts of one body never pair): it is left out.
    if (rb && collider->isTrigger) continue;
    ++w.colliders;
    auto shape = buildShape(collider->shapeDesc());
    const btTransform pose = colliderPose(*collider);
    if (rb && !collider->isTrigger) {
      compounds[rb]->addChildShape(rigid(rb->object()).inverse() * pose, shape.get());
    } else {
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shape.get());
      object->setWorldTransform(pose);
      if (collider->isTrigger && !collider->isCharacterController()) {
        object->setCollisionFlags(object->getCollisionFlags() |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
      }
      if (collider->isCharacterController()) {
        object->setCollisionFlags(object->getCollisionFlags() |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        object->setActivationState(DISABLE_DEACTIVATION);
      }
      w.world.addCollisionObject(object.get());
      w.objects.push_back(std::move(object));
    }
    w.shapes.push_back(std::move(shape));
  }
  for (Rigidbody* rb : order) {
    btCompoundShape* compound = compounds[rb];
    const float mass = rb->isKinematic ? 0.0f : std::max(rb->mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0 && compound->getNumChildShapes() > 0)
      compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound, inertia);
    info.m_startWorldTransform = rigid(rb->object());
    auto body = std::make_unique<btRigidBody>(info);
    body->setActivationState(DISABLE_DEACTIVATION);
    if (rb->isKinematic) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    bodies[rb] = body.get();
    w.world.addRigidBody(body.get());
    // Not real physics: our wheels hold a car up on its springs, and plain Bullet has nothing
    // for that. Without gravity a body stays where it stands, as ours does on its wheels, instead
    // of dropping its shell onto the road and adding resting contacts our step never solves.
    body->setGravity(btVector3(0, 0, 0));
    w.objects.push_back(std::move(body));
    ++w.bodies;
  }
  for (Component* c : scene.components()) {
    auto* wheel = dynamic_cast<WheelCollider*>(c);
    if (!wheel || !wheel->isActiveAndEnabled()) continue;
    for (SceneObject* o = wheel->object().parent(); o; o = o->parent()) {
      auto* rb = o->component<Rigidbody>();
      if (!rb || !bodies.count(rb)) continue;
      const btVector3 local = rigid(*o).inverse() * bt(wheel->object().position());
      w.wheels.push_back({bodies[rb], local, wheel->suspensionDistance + wheel->radius});
      break;
    }
  }
}

PlainBulletWorld::~PlainBulletWorld() = default;

void PlainBulletWorld::step(float dt) {
  Impl& w = *impl_;
  for (const Impl::Wheel& wheel : w.wheels) {
    const btTransform& t = wheel.body->getWorldTransform();
    const btVector3 from = t * wheel.local;
    const btVector3 to = from - t.getBasis().getColumn(1) * wheel.reach;
    btCollisionWorld::ClosestRayResultCallback hit(from, to);
    w.world.rayTest(from, to, hit);
  }
  w.world.stepSimulation(dt, 0);
}

int PlainBulletWorld::bodies() const {
  return impl_->bodies;
}
int PlainBulletWorld::colliders() const {
  return impl_->colliders;
}

}  // namespace glowplug
