#pragma once
// The ragdoll demo's components: RagdollTools switches a character between
// animation and rigid-body physics and applies the death impulses;
// NonPhysicalPosition, BodyPartRef and RagdollPartData describe the body
// parts; FollowChildTransform keeps the character's object over its falling
// ragdoll; Velocity measures how fast it moved; RagdollTester drives the demo
// with the mouse; RandomApplyForce pushes a random body. The physics is the
// engine's (RigidBody on Bullet).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
struct Ray;
class Animator;
class Collider;
class RigidBody;
class Transform;
class Camera;
}  // namespace engine

using RagdollAction = std::function<void()>;

struct RagdollPartData {
  bool partHitEnable = true;
  float partHitRactionTime = 0.05f;
  float partHitResetTime = 0.1f;
  float partHitForce = 10;
  bool partHitUseGravity = false;
  float partHitDelay = 0;
  bool partDieEnable = true;
  float partDieForce = 30;
  bool partDieHitEnable = true;
  float partDieHitForce = 30;
};

// The receiver of non-lethal hits; does nothing.
class HitReaction {
 public:
  virtual ~HitReaction() = default;
  virtual void Hit(engine::Collider* collider, engine::Vector3 force, engine::Vector3 point) {}
};

// The least navigation agent the ragdoll needs: a switch.
class NavAgent : public engine::Component {};

class NonPhysicalPosition : public engine::Component {
 public:
  engine::Vector3 position;
  engine::Quaternion rotation;
  bool isRoot = false;
  int bodyPartID = 0;
  std::shared_ptr<RagdollPartData> processData;
  engine::RoutineHandle cr_reset;

  void Awake() override;
  // Records the current local pose as the rest pose.
  void Record();
  void ImmediateFinish(engine::Transform& t, const RagdollAction& action);
  void LerpReset(engine::Transform& t, float seconds, RagdollAction action);
};

class BodyPartRef : public engine::Component {
 public:
  engine::Ref<NonPhysicalPosition> originPositionObject;
};

class RagdollTools;

class FollowChildTransform : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> target;  // objects stand for their transforms
  engine::Vector3 offset, tempPosition, rootTempPosition;
  engine::Quaternion rootTempRot;
  engine::Ref<RagdollTools> ragdoll;
  engine::Ref<engine::SceneObject> tempParent;

  void Follow(engine::Transform& t, RagdollTools& r);
  void FixedUpdate() override;
  void OnDestroy() override { Reset(); }
  void Reset();

 private:
  engine::Vector3 keptLocal_;
  bool following_ = false;
};

class Velocity : public engine::Component {
 public:
  engine::Vector3 velocity;
  float checkTime = 0.1f;
  engine::Vector3 oldPos;
  engine::RoutineHandle cr_v;

  void OnEnable() override;
  void OnDisable() override;
  engine::Vector3 v() const { return velocity / checkTime; }
};

class DelayAction : public engine::Component {};

class RagdollTools : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> ragdollRoot;  // objects stand for their transforms
  engine::Ref<engine::Animator> ani;
  engine::Ref<NavAgent> navAgent;
  std::shared_ptr<HitReaction> hitReaction;
  bool isFollowMove = false;
  bool isResetPos = false;
  engine::Ref<engine::SceneObject> rootPartTransform;
  bool isAutoReset = true;
  float dieResetTime = 3.5f;
  float resetTime = 0;
  bool isDieVelocity = false;
  float dieVelocityFactor = 1;
  engine::Ref<Velocity> v;
  engine::Ref<engine::SceneObject> ragdollObject;
  std::function<void()> beforeDieRagdoll;
  std::vector<engine::Ref<engine::RigidBody>> rigbodys;
  std::vector<engine::Ref<NonPhysicalPosition>> posRecordes;
  bool isRagdoll = false;
  bool isProcessing = false;
  engine::RoutineHandle cr_hit;
  int aniUpdateMode = 0;  // 0 normal, 1 physics timing: kept while the ragdoll is on
  bool isDie = false;
  static constexpr float HIT_LAST_TIME = 1.0f;
  float hitLastTimer = 0;
  bool isCheckHitRunning = false;

  bool IsDie() const { return isRagdoll; }
  void Awake() override;
  void Update() override { CheckHitDeadTime(); }
  void InitParts();
  void Init();
  void Hit(engine::Collider* collider, engine::Vector3 force, engine::Vector3 point);
  void Die(int partId, engine::Vector3 force, RagdollAction action = {});
  void Die(int partId, engine::Vector3 force, bool fullBody, RagdollAction action = {});
  void Die(engine::Vector3 force, bool fullBody, RagdollAction action = {});
  void DoDie(const RagdollAction& action);
  void EnableRagdoll(const RagdollAction& action, bool gravity, const std::vector<engine::RigidBody*>& bodies);
  void EnableRagdoll(const RagdollAction& action = {}, bool gravity = true);
  void DisableRagdoll(float seconds, const RagdollAction& action, const std::vector<engine::RigidBody*>& bodies);
  void DisableRagdoll(float seconds = 0, const RagdollAction& action = {});
  void Reset(const RagdollAction& action = {}, float seconds = 0);
  void ApplyVelocity(engine::Vector3 velocity);
  NonPhysicalPosition* GetPosRecByID(int id) const;
  int RandomPartId() const;
  void ForeachPos(const std::function<void(NonPhysicalPosition&)>& action);
  engine::SceneObject* GetHipsRoot() const;
  void DieHit(engine::RigidBody& body, engine::Vector3 force, float partForce, const RagdollAction& action);
  void SwitchDiePart(int partId, engine::Vector3 force, bool fullBody, const RagdollAction& action);
  void CheckHitDeadTime();
  std::vector<engine::RigidBody*> Bodies() const;

 private:
  NonPhysicalPosition* RecordOf(engine::RigidBody& body) const;
};

class RagdollTester : public engine::Component {
 public:
  enum class RagdollType { hit = 0, die = 1, boom = 2 };
  float hitForce = 5, hitForceDie = 5, hitForceFullBody = 5;
  bool limbBreak = false;
  engine::Ref<RagdollTools> defaultTarget;
  std::string colliderName;
  engine::Ref<engine::Camera> mainCam;

  void Update() override;
  // The ray from the camera through the mouse; what it did (for the debug line):
  // the kind applied, or -1 (white) when nothing was.
  int RayHit(RagdollType type);
  // The same along a given ray, against the colliders of the layers in mask.
  int RayHit(RagdollType type, const engine::Ray& ray, int layerMask = -1);
  // The overlay's label.
  std::string Label() const;
  static engine::Vector3 lastRayOrigin, lastRayDirection;
};

class RandomApplyForce : public engine::Component {
 public:
  engine::Vector3 forceVec;
  void ApplyForce(engine::Vector3 force);
};

void RegisterRagdollComponents();
