/*
 * Turns a figure's parts from animated poses into falling rigid bodies and back. A press finds a
 * part by ray, its id leads to a NonPhysicalPosition and a body, DoDie puts the parts back and
 * frees them, and a callback then applies the impulses and plans the reset. isRagdoll decides
 * which path a call takes: a further death adds at most an impulse, and DisableRagdoll restores
 * poses only while it is set. InitParts has to run first, because the id lookup and the switching
 * both work from the lists it fills.
 */
#include "devtools/ragdoll/Ragdoll.h"

#include <random>

#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Animator.h"
#include "framework/core/RoutineRunner.h"

namespace {
// The constant seed makes the sequence of picks repeat from run to run. Random parts and random
// forces draw from this one generator, so an extra call to either shifts the later picks of both.
std::mt19937& Rng() {
  static std::mt19937 rng{20261228};
  return rng;
}
// The distribution includes both ends, hence count - 1: for 7 the result is 0 to 6. count must be
// at least 1, which the callers ensure by returning early on an empty list.
int Uniform(int count) { return std::uniform_int_distribution<int>(0, count - 1)(Rng()); }
}  // namespace

// ---------------------------------------------------------------- parts

void NonPhysicalPosition::Awake() {
  // A part without a CharacterJoint hangs on nothing and counts as the root, so the joint must be
  // on the object before this runs. EnableRagdoll does not record a root again, which leaves it
  // the pose taken here.
  Record();
  isRoot = GetSceneObject().Locate<engine::CharacterJoint>() == nullptr;
}

void NonPhysicalPosition::Record() {
  position = GetTransform().localPosition();
  rotation = GetTransform().localRotation();
}

// Stops a running LerpReset first, as its next frame would otherwise overwrite the pose set here.
// The action runs before this returns; DisableRagdoll relies on that.
void NonPhysicalPosition::ImmediateFinish(engine::Transform& t, const RagdollAction& action) {
  if (cr_reset) StopRoutine(cr_reset);
  cr_reset = {};
  t.SetLocalPosition(position);
  t.SetLocalRotation(rotation);
  if (action) action();
}

// Blends from the pose at the time of the call to the recorded one, a frame at a time, replacing
// an earlier blend. The elapsed time sits behind a shared pointer so that it lasts between frames.
// If the target object goes away, the routine ends without running the action.
void NonPhysicalPosition::LerpReset(engine::Transform& t, float seconds, RagdollAction action) {
  if (cr_reset) StopRoutine(cr_reset);
  const engine::Vector3 fromPos = t.localPosition();
  const engine::Quaternion fromRot = t.localRotation();
  engine::Ref<engine::SceneObject> target(&t.GetSceneObject());
  auto elapsed = std::make_shared<float>(0.0f);
  cr_reset = ZVK::BehaviourExtensions::Frame(this, [this, target, seconds, fromPos, fromRot, elapsed, action]() -> bool {
    if (!target) return true;
    engine::Transform& tt = target->GetTransform();
    *elapsed += engine::Time::deltaTime();
    // With 0.5 s and 0.1 s elapsed p is 0.2, a fifth of the way. Zero or negative seconds give 1
    // and finish on the first frame instead of dividing by zero.
    const float p = seconds > 0 ? *elapsed / seconds : 1.0f;
    // The end writes the recorded pose itself, so a long last frame cannot overshoot it.
    if (p >= 1) {
      tt.SetLocalPosition(position);
      tt.SetLocalRotation(rotation);
      if (action) action();
      return true;
    }
    tt.SetLocalPosition(fromPos + (position - fromPos) * p);
    tt.SetLocalRotation(engine::Quaternion::Lerp(fromRot, rotation, p));
    return false;
  });
}

// Takes the part out from under this object and keeps the distance between the two. As siblings,
// the object can be moved after the part without dragging the part along.
void FollowChildTransform::Follow(engine::Transform& t, RagdollTools& r) {
  target = engine::Ref<engine::SceneObject>(&t.GetSceneObject());
  ragdoll = engine::Ref<RagdollTools>(&r);
  // Read before SetParent, since a local position is relative to the parent and changes its
  // meaning with it.
  keptLocal_ = t.localPosition();
  tempParent = engine::Ref<engine::SceneObject>(t.Parent() ? &t.Parent()->GetSceneObject() : nullptr);
  tempPosition = GetTransform().position();
  rootTempRot = GetTransform().rotation();
  offset = t.position() - GetTransform().position();
  // The root part falls on its own, beside the object rather than under it.
  t.SetParent(GetTransform().Parent(), true);
  following_ = true;
}

// Keeps the object at the part's position less the starting offset: with offset (0, 1, 0), a part
// at (2, 0.5, 0) puts the object at (2, -0.5, 0).
void FollowChildTransform::FixedUpdate() {
  if (following_ && target) GetTransform().SetPosition(target->GetTransform().position() - offset);
}

// Also runs from OnDestroy; following_ makes a second call do nothing. The object goes either to
// where it stood at the start or to its present position plus the offset.
void FollowChildTransform::Reset() {
  if (!following_) return;
  following_ = false;
  if (ragdoll && ragdoll->isResetPos)
    GetTransform().SetPosition(tempPosition);
  else
    GetTransform().SetPosition(GetTransform().position() + offset);
  // The part goes back to its former parent only after the object has moved. Its old local
  // position returns at once when resetTime is not positive; otherwise it stays where the fall
  // left it.
  if (target) {
    target->GetTransform().SetParent(tempParent ? &tempParent->GetTransform() : nullptr, true);
    if (!ragdoll || ragdoll->resetTime <= 0) target->GetTransform().SetLocalPosition(keptLocal_);
  }
}

void Velocity::OnEnable() {
  // checkTime is both the loop's interval and the divisor in v(), so zero is replaced.
  if (checkTime == 0) checkTime = 0.05f;
  oldPos = GetTransform().position();
  // velocity holds the distance moved in one interval, not per second; v() does the division. A
  // move of 0.5 in 0.1 s is stored as 0.5 and read through v() as 5.
  cr_v = ZVK::BehaviourExtensions::Loop(this, checkTime, [this] {
    const engine::Vector3 now = GetTransform().position();
    velocity = now - oldPos;
    oldPos = now;
  });
}

void Velocity::OnDisable() {
  if (cr_v) StopRoutine(cr_v);
  cr_v = {};
}

// ---------------------------------------------------------------- the tools

void RagdollTools::Awake() {
  InitParts();
  Init();
}

// Fills both lists in tree order, one record entry per body. A body without a NonPhysicalPosition
// leaves an empty entry, so the indices stay in step and readers must test each entry. The first
// record present becomes the root part. Clearing first allows repeated calls.
void RagdollTools::InitParts() {
  engine::Transform& root = ragdollRoot ? ragdollRoot->GetTransform() : GetTransform();
  rigbodys.clear();
  posRecordes.clear();
  rootPartTransform = {};
  for (engine::RigidBody* b : root.GetSceneObject().LocateAllInTree<engine::RigidBody>(true)) {
    rigbodys.emplace_back(b);
    posRecordes.emplace_back(b->GetSceneObject().Locate<NonPhysicalPosition>());
  }
  for (const auto& rec : posRecordes)
    if (rec) {
      rootPartTransform = engine::Ref<engine::SceneObject>(&rec->GetSceneObject());
      break;
    }
}

// Leaves out bodies that are gone. Working from the stored list still reaches the root part after
// Follow has moved it out of this object's tree.
std::vector<engine::RigidBody*> RagdollTools::Bodies() const {
  std::vector<engine::RigidBody*> out;
  for (const auto& b : rigbodys)
    if (b) out.push_back(b.Get());
  return out;
}

NonPhysicalPosition* RagdollTools::RecordOf(engine::RigidBody& body) const {
  return body.GetSceneObject().Locate<NonPhysicalPosition>();
}

// Puts the figure in its animated state: kinematic bodies follow their transforms, so the animator
// can move the parts.
void RagdollTools::Init() {
  isRagdoll = false;
  isProcessing = false;
  for (engine::RigidBody* b : Bodies()) {
    b->SetKinematic(true);
    b->SetUseGravity(false);
  }
  if (ani) ani->SetEnabled(true);
  for (engine::CharacterJoint* j : GetSceneObject().LocateAllInTree<engine::CharacterJoint>(true))
    j->enablePreprocessing = false;
}

void RagdollTools::CheckHitDeadTime() {
  if (hitLastTimer > 0) {
    hitLastTimer -= engine::Time::deltaTime();
    if (hitLastTimer <= 0) isCheckHitRunning = false;
  }
}

// Each hit sets the countdown back to a full second, so isCheckHitRunning drops only once a second
// has passed without another hit.
void RagdollTools::Hit(engine::Collider* collider, engine::Vector3 force, engine::Vector3 point) {
  if (hitReaction) hitReaction->Hit(collider, force, point);
  hitLastTimer = 1;
  isCheckHitRunning = true;
}

// When the ragdoll is already on, nothing is recorded or freed again and only the action runs.
void RagdollTools::EnableRagdoll(const RagdollAction& action, bool gravity, const std::vector<engine::RigidBody*>& bodies) {
  if (!isRagdoll) {
    for (engine::RigidBody* b : bodies) {
      // Recorded before the body is freed, so that DisableRagdoll can return the part to the pose
      // it died in.
      if (NonPhysicalPosition* rec = RecordOf(*b); rec && !rec->isRoot) rec->Record();
      b->SetUseGravity(gravity);
      b->SetKinematic(false);
    }
    if (ani) {
      aniUpdateMode = 1;
      ani->SetEnabled(false);
    }
    // Uses at most one follower: a second would take the already detached position as its starting
    // point.
    if (isFollowMove && rootPartTransform && !GetSceneObject().Locate<FollowChildTransform>())
      GetSceneObject().AddComponent<FollowChildTransform>()->Follow(rootPartTransform->GetTransform(), *this);
    isRagdoll = true;
  }
  if (action) action();
}

void RagdollTools::EnableRagdoll(const RagdollAction& action, bool gravity) { EnableRagdoll(action, gravity, Bodies()); }

void RagdollTools::DisableRagdoll(float, const RagdollAction& action, const std::vector<engine::RigidBody*>& bodies) {
  if (!isRagdoll) {
    aniUpdateMode = 0;
    if (ani) ani->SetEnabled(true);
    return;
  }
  // Destroying the follower runs its Reset, which puts the root part back under its parent. This
  // has to come first, as the poses restored below are local ones.
  if (FollowChildTransform* f = GetSceneObject().Locate<FollowChildTransform>()) engine::DestroyImmediate(f);
  // Gathered beforehand so that "last" refers to a body that has a record; a body without one at
  // the end of the list would otherwise keep the closing step from running.
  std::vector<std::pair<engine::RigidBody*, NonPhysicalPosition*>> parts;
  for (engine::RigidBody* b : bodies)
    if (NonPhysicalPosition* rec = RecordOf(*b)) parts.emplace_back(b, rec);
  if (parts.empty()) return;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    auto [b, rec] = parts[i];
    b->SetKinematic(true);
    b->SetUseGravity(false);
    const bool last = i + 1 == parts.size();
    // Of 7 parts, the first 6 callbacks return at once and the seventh switches the state, so the
    // animator starts only when the parts are back in place.
    rec->ImmediateFinish(rec->GetTransform(), [this, last, action] {
      if (!last) return;
      aniUpdateMode = 0;
      if (ani) ani->SetEnabled(true);
      isRagdoll = false;
      isProcessing = false;
      if (action) action();
    });
  }
}

void RagdollTools::DisableRagdoll(float seconds, const RagdollAction& action) { DisableRagdoll(seconds, action, Bodies()); }

// Runs its own action instead of passing it on, because DisableRagdoll returns without calling one
// when the figure is not a ragdoll.
void RagdollTools::Reset(const RagdollAction& action, float seconds) {
  DisableRagdoll(seconds, {});
  if (action) action();
}

// The poses are put back at once, so EnableRagdoll finds isRagdoll cleared and frees the bodies
// anew. The action runs inside it, after the bodies stop being kinematic, which impulses need to
// take effect.
void RagdollTools::DoDie(const RagdollAction& action) {
  if (cr_hit) StopRoutine(cr_hit);
  cr_hit = {};
  DisableRagdoll(0, {});
  isProcessing = true;
  EnableRagdoll(action, true);
  isProcessing = false;
}

void RagdollTools::ApplyVelocity(engine::Vector3 velocity) {
  for (engine::RigidBody* b : GetSceneObject().LocateAllInTree<engine::RigidBody>(true)) b->SetVelocity(velocity);
}

// With duplicate ids the first in tree order wins; an unknown id gives null.
NonPhysicalPosition* RagdollTools::GetPosRecByID(int id) const {
  for (const auto& rec : posRecordes)
    if (rec && rec->bodyPartID == id) return rec.Get();
  return nullptr;
}

int RagdollTools::RandomPartId() const {
  if (posRecordes.empty()) return 0;
  const auto& rec = posRecordes[static_cast<std::size_t>(Uniform(static_cast<int>(posRecordes.size())))];
  return rec ? rec->bodyPartID : 0;
}

void RagdollTools::ForeachPos(const std::function<void(NonPhysicalPosition&)>& action) {
  for (const auto& rec : posRecordes)
    if (rec) action(*rec);
}

engine::SceneObject* RagdollTools::GetHipsRoot() const {
  for (const auto& b : rigbodys)
    if (b) return &b->GetSceneObject();
  return nullptr;
}

void RagdollTools::DieHit(engine::RigidBody& body, engine::Vector3 force, float partForce, const RagdollAction& action) {
  body.AddForce(force * partForce, engine::ForceMode::Impulse);
  if (action) action();
}

void RagdollTools::Die(int partId, engine::Vector3 force, RagdollAction action) { Die(partId, force, false, std::move(action)); }

// While ragdollObject is set the call does nothing, and the action is not run either.
void RagdollTools::Die(int partId, engine::Vector3 force, bool fullBody, RagdollAction action) {
  if (ragdollObject) return;
  SwitchDiePart(partId, force, fullBody, action);
}

void RagdollTools::Die(engine::Vector3 force, bool fullBody, RagdollAction action) {
  Die(RandomPartId(), force, fullBody, std::move(action));
}

// Frees the figure on the first death. If it is already a ragdoll, the part gets at most another
// impulse, only with partDieEnable set, and the action is dropped.
void RagdollTools::SwitchDiePart(int partId, engine::Vector3 force, bool fullBody, const RagdollAction& action) {
  NonPhysicalPosition* rec = GetPosRecByID(partId);
  if (!rec) {
    engine::Debug::LogError("SwitchDiePart Error ragdollId = " + std::to_string(partId));
    if (action) action();
    return;
  }
  engine::RigidBody* body = rec->GetSceneObject().Locate<engine::RigidBody>();
  if (!body) {
    engine::Debug::LogError("SwitchDiePart Error id[" + std::to_string(partId) + "] no ragdoll");
    return;
  }
  // Without part data the force passes unscaled: 5 stays 5, while the default partDieForce of 30
  // makes it 150.
  const float partForce = rec->processData ? rec->processData->partDieForce : 1.0f;
  const bool moreHits = rec->processData && rec->processData->partDieEnable;
  if (isRagdoll) {
    if (moreHits) DieHit(*body, force, partForce, {});
    return;
  }
  if (beforeDieRagdoll) beforeDieRagdoll();
  engine::Ref<engine::RigidBody> hitBody(body);
  DoDie([this, hitBody, force, fullBody, partForce, action] {
    // Velocities are set before the impulses are added; the other way round they would overwrite
    // the impulses.
    if (isDieVelocity && v) {
      if (navAgent) navAgent->SetEnabled(false);
      for (engine::RigidBody* b : GetSceneObject().LocateAllInTree<engine::RigidBody>(true))
        b->SetVelocity(v->velocity * dieVelocityFactor);
    }
    // Starts at the root part, which is still reachable after Follow has detached it. The struck
    // body is among these and gets its own impulse below as well: at force 5 and scale 1 it
    // receives 10, the others 5.
    if (fullBody && rootPartTransform)
      for (engine::RigidBody* b : rootPartTransform->LocateAllInTree<engine::RigidBody>(true))
        b->AddForce(force * partForce, engine::ForceMode::Impulse);
    if (hitBody) hitBody->AddForce(force * partForce, engine::ForceMode::Impulse);
    if (isAutoReset) {
      // The DelayAction component marks a pending reset, so a second is not planned. It is removed
      // when the delay ends, which lets the next death plan its own.
      if (!GetSceneObject().Locate<DelayAction>()) {
        DelayAction* delay = GetSceneObject().AddComponent<DelayAction>();
        engine::Ref<DelayAction> d(delay);
        ZVK::BehaviourExtensions::Delay(delay, dieResetTime, [this, d, action] {
          if (d) engine::Destroy(d.Get());
          Reset(action);
        });
      }
    } else if (action) {
      action();
    }
  });
}

// ---------------------------------------------------------------- the tester

engine::Vector3 RagdollTester::lastRayOrigin, RagdollTester::lastRayDirection;

void RagdollTester::Update() {
  if (engine::Input::MousePressed(0)) RayHit(RagdollType::hit);
  if (engine::Input::MousePressed(1)) RayHit(RagdollType::die);
  if (engine::Input::MousePressed(2)) RayHit(RagdollType::boom);
}

int RagdollTester::RayHit(RagdollType type) {
  engine::Camera* cam = mainCam ? mainCam.Get() : engine::Camera::main();
  if (!cam) return -1;
  return RayHit(type, cam->ScreenPointToRay(engine::Input::mousePosition()));
}

// Returns -1 when the ray meets no part of a standing figure; one that is already a ragdoll is
// ignored until its reset. The ray is stored before the cast, so misses are kept too.
int RagdollTester::RayHit(RagdollType type, const engine::Ray& ray, int layerMask) {
  lastRayOrigin = ray.origin;
  lastRayDirection = ray.direction;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray, hit, engine::Physics::Infinity, layerMask)) return -1;
  NonPhysicalPosition* rec = hit.object->Locate<NonPhysicalPosition>();
  if (!rec)
    if (BodyPartRef* ref = hit.object->Locate<BodyPartRef>()) rec = ref->originPositionObject.Get();
  // The search starts at the record rather than the object struck, so a collider that carries only
  // a BodyPartRef may sit outside the figure's tree.
  RagdollTools* tools = rec ? rec->GetSceneObject().LocateAbove<RagdollTools>() : nullptr;
  if (!rec || !tools || tools->isRagdoll) return -1;
  switch (type) {
    case RagdollType::hit:
      tools->Hit(hit.collider, ray.direction * hitForce, hit.point);
      break;
    case RagdollType::die:
      tools->isAutoReset = true;
      tools->Die(rec->bodyPartID, ray.direction * hitForceDie, false);
      break;
    case RagdollType::boom:
      tools->isAutoReset = true;
      tools->Die(rec->bodyPartID, ray.direction * hitForceFullBody, true);
      break;
  }
  colliderName = hit.object->Name();
  return static_cast<int>(type);
}

std::string RagdollTester::Label() const {
  // std::to_string writes six decimals: 5.000000 is cut to "5." and then "5", and 2.500000 to
  // "2.5". The point stops the trimming, so 100 keeps its zeros.
  auto num = [](float f) {
    std::string s = std::to_string(f);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  return "点击 <color=#ff0000>鼠标左键</color> : <color=#00ffff>受击</color>(<color=#ffff00>" + num(hitForce) +
         "</color>)\n点击 <color=#ff0000>鼠标右键</color> : <color=#00ffff>死亡</color>(<color=#ffff00>" + num(hitForceDie) +
         "</color>)\n点击 <color=#ff0000>鼠标中键</color> : <color=#00ffff>全身受力死亡</color>(<color=#ffff00>" +
         num(hitForceFullBody) + "</color>)\n按住鼠标中(或右键)键移动 : 相机移动\n鼠标滚轮 : 相机距离调整";
}

// Pushes one random body of the tree with ForceMode::Force, not with the Impulse mode the deaths
// use.
void RandomApplyForce::ApplyForce(engine::Vector3 force) {
  const auto bodies = GetSceneObject().LocateAllInTree<engine::RigidBody>(true);
  if (bodies.empty()) return;
  bodies[static_cast<std::size_t>(Uniform(static_cast<int>(bodies.size())))]->AddForce(force, engine::ForceMode::Force);
}

void RegisterRagdollComponents() {
  engine::ComponentRegistry::Register<RagdollTools>("RagdollTools");
  engine::ComponentRegistry::Register<NonPhysicalPosition>("NonPhysicalPosition");
  engine::ComponentRegistry::Register<BodyPartRef>("BodyPartRef");
  engine::ComponentRegistry::Register<FollowChildTransform>("FollowChildTransform");
  engine::ComponentRegistry::Register<Velocity>("Velocity");
  engine::ComponentRegistry::Register<RagdollTester>("RagdollTester");
  engine::ComponentRegistry::Register<RandomApplyForce>("RandomApplyForce");
}
