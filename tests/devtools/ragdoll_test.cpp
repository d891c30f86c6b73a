// The ragdoll tooling on the engine's rigid bodies: the switch between
// animation and physics, deaths at a part, a second death, the full-body
// push, the automatic release, and the spring integrator's steps.
#include <gtest/gtest.h>

#include "devtools/ragdoll/RK4.h"
#include "devtools/ragdoll/Ragdoll.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using engine::Vector3;

// The figure is a chain of hips, spine and head, with part ids 1, 2 and 3 and a mass of 2 each.
// The head alone carries part data, with a die force of 10; the others fall back on a force of 1.
// Automatic release is off, so a figure that has died stays a ragdoll until a test releases it or
// turns the release on.
class Ragdoll : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.Init({});
    backend.Frame();
    figure = engine::SceneObject::Create("Figure");
    // Positions are local to the parent, so the parts stand at heights 1, 1.4 and 1.8.
    hips = Part("Hips", 1, &figure->GetTransform(), nullptr, {0, 1, 0});
    spine = Part("Spine", 2, &hips->GetTransform(), hips->Locate<engine::RigidBody>(), {0, 0.4f, 0});
    head = Part("Head", 3, &spine->GetTransform(), spine->Locate<engine::RigidBody>(), {0, 0.4f, 0});
    auto data = std::make_shared<RagdollPartData>();
    data->partDieForce = 10;
    head->Locate<NonPhysicalPosition>()->processData = data;
    tools = figure->AddComponent<RagdollTools>();
    tools->isAutoReset = false;
  }
  // The figure is destroyed while the backend that its bodies were made under is still up.
  void TearDown() override {
    engine::DestroyImmediate(figure.Get());
    backend.Shutdown();
  }
  // A null joinTo gives a part without a joint. The hips are made that way and are the part the
  // tools are expected to take as the root.
  engine::Ref<engine::SceneObject> Part(const char* name, int id, engine::Transform* parent, engine::RigidBody* joinTo,
                                        Vector3 local) {
    engine::Ref<engine::SceneObject> o = engine::SceneObject::Create(name, parent);
    o->GetTransform().SetLocalPosition(local);
    o->AddComponent<engine::RigidBody>()->mass = 2;
    if (joinTo) o->AddComponent<engine::CharacterJoint>()->connectedBody = engine::Ref<engine::RigidBody>(joinTo);
    o->AddComponent<NonPhysicalPosition>()->bodyPartID = id;
    return o;
  }
  static engine::RigidBody& Body(const engine::Ref<engine::SceneObject>& o) { return *o->Locate<engine::RigidBody>(); }

  engine::HeadlessBackend backend;
  engine::Ref<engine::SceneObject> figure, hips, spine, head;
  // A plain pointer to a component of the figure, valid until TearDown destroys the figure.
  RagdollTools* tools = nullptr;
};

TEST_F(Ragdoll, TheSwitchTurnsBodiesDynamicAndBackToTheirPose) {
  ASSERT_EQ(tools->rigbodys.size(), 3u);
  EXPECT_EQ(tools->rootPartTransform.Get(), hips.Get());
  for (auto* o : {&hips, &spine, &head}) {
    EXPECT_TRUE(Body(*o).isKinematic());
    EXPECT_FALSE(Body(*o).useGravity());
  }
  EXPECT_TRUE(hips->Locate<NonPhysicalPosition>()->isRoot);
  EXPECT_FALSE(spine->Locate<NonPhysicalPosition>()->isRoot);

  tools->EnableRagdoll();
  EXPECT_TRUE(tools->IsDie());
  for (auto* o : {&hips, &spine, &head}) {
    EXPECT_FALSE(Body(*o).isKinematic());
    EXPECT_TRUE(Body(*o).useGravity());
  }
  backend.RunFrames(30, 16);
  EXPECT_LT(hips->GetTransform().position().y, 1.0f) << "the figure falls";

  int done = 0;
  // With a time of 0 the release is done before the call returns: the action has run and the
  // bodies are kinematic again with no frame in between.
  tools->DisableRagdoll(0, [&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(tools->IsDie());
  EXPECT_TRUE(Body(spine).isKinematic());
  // The pose is compared in local space, so the check does not depend on where the parent stands
  // after the fall.
  EXPECT_NEAR(spine->GetTransform().localPosition().y, 0.4f, 1e-4) << "snapped back to its recorded pose";
}

// A part id that no part has does not swallow the action: it still runs once, so a caller waiting
// for it goes on, while the figure stays kinematic.
TEST_F(Ragdoll, ADeathAtAMissingPartLogsAndStaysAnimated) {
  engine::LogCapture log;
  int done = 0;
  tools->Die(99, {1, 0, 0}, [&] { ++done; });
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SwitchDiePart Error ragdollId = 99"));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(tools->IsDie());
  EXPECT_TRUE(Body(spine).isKinematic());
}

// No frame runs in this test, so the velocities are the bare impulses, before a physics step could
// pass them on through the joints. The cases share one dead figure and build on each other: the
// spine keeps its 1 from the first death, the hips take nothing, and the head then gets 1 x 10 / 2
// = 5.
TEST_F(Ragdoll, ADeathPushesTheHitPartAndASecondOnlyAPartThatTakesMoreHits) {
  int done = 0;
  tools->Die(2, {2, 0, 0}, [&] { ++done; });
  EXPECT_TRUE(tools->IsDie());
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(Body(spine).velocity().x, 1.0f, 1e-4) << "impulse 2 x part force 1 on mass 2";
  EXPECT_NEAR(Body(hips).velocity().x, 0.0f, 1e-4);

  struct Case {
    const char* name;
    int part;
    Vector3 expectHips, expectSpine, expectHead;
  } const cases[] = {
      // The hips carry no data: no further hits.
      {"a part without data", 1, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}},
      // The head's data allows them, with its die force 10.
      {"a part whose data allows it", 3, {0, 0, 0}, {1, 0, 0}, {0, 0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tools->Die(c.part, {0, 0, 1});
    EXPECT_NEAR(Body(hips).velocity().z, c.expectHips.z, 1e-4);
    EXPECT_NEAR(Body(spine).velocity().x, c.expectSpine.x, 1e-4);
    EXPECT_NEAR(Body(head).velocity().z, c.expectHead.z, 1e-4);
  }
}

// The hit part's force counts for the whole body: hips and spine have no data of their own and
// still get 2 x 10 / 2 = 10. The head receives that push and its own hit on top, which makes 20.
TEST_F(Ragdoll, AFullBodyDeathPushesEveryPartAndTheHitOneTwice) {
  tools->Die(3, {0, 2, 0}, true);
  EXPECT_NEAR(Body(hips).velocity().y, 10.0f, 1e-3) << "2 x 10 on mass 2";
  EXPECT_NEAR(Body(spine).velocity().y, 10.0f, 1e-3);
  EXPECT_NEAR(Body(head).velocity().y, 20.0f, 1e-3);
}

TEST_F(Ragdoll, AnAutomaticReleaseComesAfterTheResetTime) {
  tools->isAutoReset = true;
  tools->dieResetTime = 0.5f;
  int done = 0;
  tools->Die(2, {1, 0, 0}, [&] { ++done; });
  EXPECT_TRUE(tools->IsDie());
  EXPECT_EQ(done, 0) << "the action waits for the release";
  // 20 frames of 16 ms are 0.32 s, short of the 0.5 s reset time; the 30 frames after them bring
  // it to 0.8 s, past it.
  backend.RunFrames(20, 16);
  EXPECT_TRUE(tools->IsDie());
  backend.RunFrames(30, 16);
  EXPECT_FALSE(tools->IsDie());
  EXPECT_EQ(done, 1);
  // The timer component has removed itself, so repeated deaths do not pile up timers on the
  // figure.
  EXPECT_EQ(figure->Locate<DelayAction>(), nullptr);
}

TEST_F(Ragdoll, ADeathObjectSwitchesDeathsOff) {
  tools->ragdollObject = figure;
  tools->Die(2, {1, 0, 0});
  EXPECT_FALSE(tools->IsDie());
}

TEST_F(Ragdoll, ABodyLandsOnAKinematicFloorAwayFromTheOrigin) {
  // A kinematic body stands where its object stands, not at the world's origin.
  auto floor = engine::SceneObject::Create("Floor");
  // The floor is 0.5 thick around -0.25, so its top lies at 0, and the 0.4 box comes to rest with
  // its centre at 0.2. The floor reaches 10 to each side; if its body stood at the origin, the box
  // at (100, 100) would miss it and keep falling.
  floor->GetTransform().SetPosition({100, -0.25f, 100});
  auto* ground = floor->AddComponent<engine::RigidBody>();
  ground->boxSize = {20, 0.5f, 20};
  ground->SetKinematic(true);
  ground->Reshape();
  auto box = engine::SceneObject::Create("Box");
  box->GetTransform().SetPosition({100, 1, 100});
  auto* body = box->AddComponent<engine::RigidBody>();
  body->boxSize = {0.4f, 0.4f, 0.4f};
  body->Reshape();
  backend.RunFrames(150, 16);
  EXPECT_NEAR(box->GetTransform().position().y, 0.2f, 0.05f) << "it rests on the floor";
  EXPECT_NEAR(floor->GetTransform().position().y, -0.25f, 1e-5);
  // These two objects are not under the figure, so TearDown would not remove them.
  engine::DestroyImmediate(box.Get());
  engine::DestroyImmediate(floor.Get());
}

// 0.02 is longer than a sixtieth (about 0.0167) and still goes as one step, so splitting begins
// somewhere above it. 0.04 gives two sixtieths and a rest of about 0.0067.
TEST(Spring, AdvanceSplitsLongTimesIntoSixtiethsWithTheRemainderLast) {
  struct Case {
    float time;
    std::vector<float> steps;
  } const cases[] = {
      {0.05f, {1.0f / 60, 1.0f / 60, 0.05f - 2.0f / 60}},
      {0.02f, {0.02f}},
      {0.01f, {0.01f}},
      {0.04f, {1.0f / 60, 1.0f / 60, 0.04f - 2.0f / 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    RK4 spring;
    spring.Advance(c.time);
    // The count is asserted first, because the loop below indexes lastSteps by the expected
    // length.
    ASSERT_EQ(spring.lastSteps.size(), c.steps.size());
    for (std::size_t i = 0; i < c.steps.size(); ++i) EXPECT_NEAR(spring.lastSteps[i], c.steps[i], 1e-6);
  }
}

TEST(Spring, OneStepMatchesTheHandWorkedRungeKutta) {
  // x 1, v 0, target 0, k 46, b 3, dt 0.02, worked by hand:
  // k1 = (0, -46); k2 = (-0.46, -44.62); k3 = (-0.4462, -44.4498); k4 = (-0.888996, -42.922508)
  RK4 spring;
  // Reset sets just x and v. Target, k and b are the defaults of a fresh RK4, so changing those
  // defaults breaks the numbers here.
  spring.Reset(1, 0);
  spring.FixedAdvance();
  // Each k is a pair of velocity and acceleration, with acceleration = -46 x - 3 v; k2 and k3 are
  // taken at the half step of 0.01. The weighted sums give dx of about -0.0090 and dv of about
  // -0.8902.
  const double dx = (0 + 2 * (-0.46 - 0.4462) - 0.888996) / 6 * 0.02;
  const double dv = (-46 + 2 * (-44.62 - 44.4498) - 42.922508) / 6 * 0.02;
  EXPECT_NEAR(spring.getValue(), 1 + dx, 1e-5);
  EXPECT_NEAR(spring.state.v, dv, 1e-4);
  // It settles on its target.
  spring.setTarget(3);
  // 2000 steps of 0.02 are 40 s. With b = 3 the swing shrinks as e^(-1.5 t), so nothing measurable
  // is left of it by then.
  for (int i = 0; i < 2000; ++i) spring.FixedAdvance();
  EXPECT_NEAR(spring.getValue(), 3, 1e-3);
}

}  // namespace
