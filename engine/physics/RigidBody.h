#pragma once
// Rigid bodies and character joints on Bullet, under our scene objects. A
// body follows its object while kinematic and moves it while dynamic; the
// world steps in the fixed update. Shapes are boxes and capsules (centred on
// the object). Impulses and velocities act at once, so a test reads them
// without stepping. Bullet stays inside this library's sources.
// Main thread only.
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

enum class ForceMode { Force, Impulse, VelocityChange };

class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  float mass = 1;
  // A box of this size, or (capsuleRadius > 0) a capsule along y of this total height.
  Vector3 boxSize{0.2f, 0.2f, 0.2f};
  float capsuleRadius = 0, capsuleHeight = 0;

  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  bool useGravity() const { return gravity_; }
  void SetUseGravity(bool gravity);
  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 angularVelocity() const;
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  // The body is made when the component is added; after changing mass or
  // shape, this makes it again in place (velocities are lost).
  void Reshape();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  struct Impl;
  Impl* impl() const { return impl_.get(); }

  // Bodies in the world (tests).
  static int Count();
  // Steps the world by dt (the fixed update does this every fixed step).
  static void Step(float dt);

 private:
  friend class CharacterJoint;
  void Build();
  std::unique_ptr<Impl> impl_;
  bool kinematic_ = false;
  bool gravity_ = true;
};

// A cone-twist joint between this object's body and connectedBody, anchored
// at this object's position.
class CharacterJoint : public Component {
 public:
  CharacterJoint();
  ~CharacterJoint() override;
  Ref<RigidBody> connectedBody;
  float swingLimit = 45, twistLimit = 30;  // degrees
  bool enablePreprocessing = true;

  void Start() override;
  void OnDestroy() override;

  struct Impl;

 private:
  void Connect();
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
