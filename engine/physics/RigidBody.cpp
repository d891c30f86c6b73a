/*
 * Connects scene objects to a single Bullet world that is created on first use and stepped from
 * the fixed update hook. A body is built once from its size and mass fields, enters the world on
 * enable and leaves it on disable. Each step copies the poses of kinematic objects into Bullet,
 * simulates, then writes the poses of dynamic bodies back to their objects. Joints tie two built
 * bodies together with a cone-twist constraint in the same world.
 */
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
// The casts are needed because Bullet's scalar can be built as double.
Vector3 Ours(const btVector3& v) { return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion Ours(const btQuaternion& q) {
  return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()), static_cast<float>(q.w())};
}

// Member order matters: the dispatcher needs config, and the world points at everything declared
// above it. Construction follows this order and destruction reverses it.
struct World {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<RigidBody*> bodies;
  World() { world.setGravity(btVector3(0, -9.81f, 0)); }
};

// Separate from Get so that Count, Step and joint teardown can check for a world without creating
// one.
World*& TheWorld() {
  static World* w = nullptr;
  return w;
}

World& Get() {
  World*& w = TheWorld();
  if (!w) {
    w = new World();
    // Registered together with the world's creation, so the hooks are added once.
    Runtime::AddPhaseHook(FramePhase::FixedUpdate, [] { RigidBody::Step(Time::fixedDeltaTime()); }, 100);
    // A test's reset leaves no body behind; the world itself is reused.
    Runtime::AddResetHook([] { TheWorld()->bodies.clear(); });
  }
  return *w;
}

}  // namespace

// Bullet's body only points at its shape and motion state and owns neither, so both must live as
// long as the body uses them.
struct RigidBody::Impl {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> body;
  btDefaultMotionState motion;
  bool inWorld = false;
};

struct CharacterJoint::Impl {
  std::unique_ptr<btConeTwistConstraint> constraint;
  Ref<RigidBody> a, b;
};

RigidBody::RigidBody() : impl_(std::make_unique<Impl>()) {}
RigidBody::~RigidBody() = default;

void RigidBody::Build() {
  // Makes repeated calls cheap no-ops, so Awake, OnEnable and the joints can each call Build
  // without relying on order.
  if (impl_->body) return;
  // A positive radius selects the capsule. Bullet's capsule height excludes the caps: height 2
  // with radius 0.5 leaves a middle part of 1, and a height below the diameter gives a sphere. The
  // box shape takes half extents, hence the 0.5.
  if (capsuleRadius > 0)
    impl_->shape = std::make_unique<btCapsuleShape>(capsuleRadius, std::max(0.0f, capsuleHeight - 2 * capsuleRadius));
  else
    impl_->shape = std::make_unique<btBoxShape>(Bt(boxSize * 0.5f));
  btVector3 inertia(0, 0, 0);
  // Bullet treats mass 0 as immovable, so a small minimum keeps the body dynamic.
  const float m = std::max(mass, 0.001f);
  impl_->shape->calculateLocalInertia(m, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(m, &impl_->motion, impl_->shape.get(), inertia);
  impl_->body = std::make_unique<btRigidBody>(info);
  impl_->body->setUserPointer(this);
  // Stops Bullet from putting the body to sleep, where a directly set velocity would have no
  // effect until something woke it.
  impl_->body->setActivationState(DISABLE_DEACTIVATION);
  Transform& t = GetTransform();
  impl_->motion.setWorldTransform(btTransform(Bt(t.rotation()), Bt(t.position())));
  impl_->body->setWorldTransform(btTransform(Bt(t.rotation()), Bt(t.position())));
  // Applies the kinematic state that was stored while there was no body to receive it.
  SetKinematic(kinematic_);
  SetUseGravity(gravity_);
}

void RigidBody::Awake() { Build(); }

void RigidBody::Reshape() {
  // Read before OnDisable, which clears the flag. A body that was not in the world is rebuilt but
  // not added.
  const bool inWorld = impl_->inWorld;
  if (inWorld) OnDisable();
  // The body goes before the shape it points at. Its velocity is lost, as the rebuilt one starts
  // at rest.
  impl_->body.reset();
  impl_->shape.reset();
  Build();
  if (inWorld) OnEnable();
}

void RigidBody::OnEnable() {
  Build();
  World& w = Get();
  if (!impl_->inWorld) {
    Transform& t = GetTransform();
    // The object may have moved since the body was built or last disabled.
    impl_->body->setWorldTransform(btTransform(Bt(t.rotation()), Bt(t.position())));
    w.world.addRigidBody(impl_->body.get());
    w.bodies.push_back(this);
    impl_->inWorld = true;
  }
}

void RigidBody::OnDisable() {
  if (!impl_->inWorld) return;
  World& w = Get();
  w.world.removeRigidBody(impl_->body.get());
  // Both the world and the list must forget the body, since Step visits every entry in the list.
  std::erase(w.bodies, this);
  impl_->inWorld = false;
}

void RigidBody::OnDestroy() { OnDisable(); }

void RigidBody::SetKinematic(bool kinematic) {
  kinematic_ = kinematic;
  if (!impl_->body) return;
  btRigidBody& b = *impl_->body;
  if (kinematic) {
    b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    // Zero mass makes collisions unable to push the body; its motion then comes from the object's
    // transform.
    b.setMassProps(0, btVector3(0, 0, 0));
  } else {
    b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    const float m = std::max(mass, 0.001f);
    // Switching to kinematic zeroed the mass and inertia, so both are derived again from the shape
    // and the mass field.
    impl_->shape->calculateLocalInertia(m, inertia);
    b.setMassProps(m, inertia);
    // A body that leaves the animation starts where the object stands.
    Transform& t = GetTransform();
    impl_->motion.setWorldTransform(btTransform(Bt(t.rotation()), Bt(t.position())));
    b.setWorldTransform(btTransform(Bt(t.rotation()), Bt(t.position())));
  }
  // Refreshes the world-space inertia after the mass change. Gravity follows, because Bullet turns
  // the acceleration into a force using the current mass.
  b.updateInertiaTensor();
  SetUseGravity(gravity_);
}

void RigidBody::SetUseGravity(bool gravity) {
  gravity_ = gravity;
  if (!impl_->body) return;
  impl_->body->setGravity(gravity && !kinematic_ ? btVector3(0, -9.81f, 0) : btVector3(0, 0, 0));
}

Vector3 RigidBody::velocity() const { return impl_->body ? Ours(impl_->body->getLinearVelocity()) : Vector3{}; }
Vector3 RigidBody::angularVelocity() const { return impl_->body ? Ours(impl_->body->getAngularVelocity()) : Vector3{}; }

void RigidBody::SetVelocity(Vector3 v) {
  // Silently ignored for kinematic bodies, whose pose is driven by the object.
  if (impl_->body && !kinematic_) impl_->body->setLinearVelocity(Bt(v));
}

void RigidBody::AddForce(Vector3 force, ForceMode mode) {
  if (!impl_->body || kinematic_) return;
  btRigidBody& b = *impl_->body;
  // Force acts over the coming step, while the other two change velocity at once. With mass 2, an
  // Impulse of 10 adds 5 to the velocity and a VelocityChange of 10 adds 10, whatever the mass.
  switch (mode) {
    case ForceMode::Force: b.applyCentralForce(Bt(force)); break;
    case ForceMode::Impulse: b.applyCentralImpulse(Bt(force)); break;
    case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + Bt(force)); break;
  }
}

int RigidBody::Count() { return TheWorld() ? static_cast<int>(TheWorld()->bodies.size()) : 0; }

void RigidBody::Step(float dt) {
  World* w = TheWorld();
  if (!w || w->bodies.empty() || dt <= 0) return;
  // Kinematic bodies follow their objects; dynamic ones move them after the step.
  for (RigidBody* r : w->bodies) {
    if (!r->kinematic_) continue;
    Transform& t = r->GetTransform();
    // The world reads a kinematic body's pose from its motion state each step.
    const btTransform pose(Bt(t.rotation()), Bt(t.position()));
    r->impl_->motion.setWorldTransform(pose);
    r->impl_->body->setWorldTransform(pose);
  }
  // One substep whose length equals dt, so each call advances the simulation by a single step.
  w->world.stepSimulation(dt, 1, dt);
  for (RigidBody* r : w->bodies) {
    // A kinematic object is the source of its pose, so nothing is written back to it.
    if (r->kinematic_) continue;
    const btTransform& x = r->impl_->body->getWorldTransform();
    r->GetTransform().SetPositionAndRotation(Ours(x.getOrigin()), Ours(x.getRotation()));
  }
}

CharacterJoint::CharacterJoint() : impl_(std::make_unique<Impl>()) {}
CharacterJoint::~CharacterJoint() = default;

void CharacterJoint::Start() { Connect(); }

void CharacterJoint::Connect() {
  RigidBody* self = GetSceneObject().Locate<RigidBody>();
  RigidBody* other = connectedBody.Get();
  // Without both bodies no joint is made, and an existing constraint turns a second call into a
  // no-op.
  if (!self || !other || impl_->constraint) return;
  self->Build();
  // The other part may not have woken yet, so its body is built here if needed.
  other->Build();
  // The joint sits at this part's origin, in both bodies' frames.
  const btTransform worldA = self->impl_->body->getWorldTransform();
  const btTransform worldB = other->impl_->body->getWorldTransform();
  btTransform frameA;
  frameA.setIdentity();
  // Expresses this body's pose in the other's frame, so the joint starts without strain. Unrotated
  // bodies at (0, 2, 0) and (0, 1, 0) give an offset of (0, 1, 0).
  const btTransform frameB = worldB.inverse() * worldA;
  impl_->constraint = std::make_unique<btConeTwistConstraint>(*self->impl_->body, *other->impl_->body, frameA, frameB);
  const float rad = 3.14159265f / 180.0f;
  // Bullet expects radians, and both swing axes share one limit.
  impl_->constraint->setLimit(swingLimit * rad, swingLimit * rad, twistLimit * rad);
  // The true argument turns off collisions between the two linked bodies.
  Get().world.addConstraint(impl_->constraint.get(), true);
  impl_->a = Ref<RigidBody>(self);
  impl_->b = connectedBody;
}

void CharacterJoint::OnDestroy() {
  // The world keeps a raw pointer to the constraint, so it must be removed there before it is
  // freed.
  if (impl_->constraint && TheWorld()) TheWorld()->world.removeConstraint(impl_->constraint.get());
  impl_->constraint.reset();
}

}  // namespace engine
