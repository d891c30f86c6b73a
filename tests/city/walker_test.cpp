// The walker on a headless engine: arrival frame by frame, turning, the
// footprint hand-over (released at the start, goal reserved, registered at
// the end), cancelling, and walks that cannot start.
#include <gtest/gtest.h>

#include "map/ground/WalkerScript.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/scene/SceneObject.h"
#include "tests/city/GroundFixture.h"

using groundtest::TestGrid;
using Action = GroundGrid::Action;

namespace {

// Each position is passed on to the scene object, so a test can compare the logical position with
// the transform. Animation requests are only recorded, in call order, and nothing is played.
class TestRole : public WalkerItem {
 public:
  engine::Ref<engine::SceneObject> object, container;
  std::vector<std::string> anims;

  void SetPosition(engine::Vector3 p) override {
    WalkerItem::SetPosition(p);
    // The guard is for an item that has no scene object yet, such as the prop in
    // InertWithoutAModel.
    if (object) object->GetTransform().SetLocalPosition(p);
  }
  // The turning test reads its direction from this child, not from the role's own object, so the
  // role's transform carries the position and the container the facing.
  engine::Transform* GetModelContainer() override { return container ? &container->GetTransform() : nullptr; }
  void PlayMoveAnimation(bool run) override { anims.push_back(run ? "run" : "walk"); }
  void PlayIdleAnimation() override { anims.push_back("idle"); }
};

// The arguments of one saveItemRecord call, without the item.
struct SavedRecord {
  int x, z;
  bool upload;
};

// A 1x1 role with instance id 5 stands at (0, 0) of an open grid whose x runs 0..5 and z 0..2.
// Tests start walks on it and step the engine by hand, so distances follow from the frame count.
class Walker : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.Init();
    grid.Show({"......", "......", "......"});
    role.object = engine::SceneObject::Create("role");
    role.container = engine::SceneObject::Create("Container", &role.object->GetTransform());
    role.instanceId = 5;
    role.itemId = 10001;
    role.layer = 1;
    role.role = true;
    role.modelTemplateId = 1;
    // At 2 units a second a 50 ms frame covers 0.1 units; the frame counts below rest on this.
    role.speed = 2;
    role.walkableSideGridLimit = 100;
    role.SetSize(1, 1);
    role.SetPosition(engine::Vector3(0, 0, 0));
    // Registers the role after its size and position are set, so (0, 0) is held by 5 before the
    // first walk.
    grid.UpdateBaseItemNodes(role, Action::ADD);
    walker = role.object->AddComponent<WalkerScript>();
    walker->SetData(&role, &grid);
    // Over a 50 ms frame this gives the turn factor 8 * 0.05 = 0.4.
    walker->rotate_speed = 8;
    walker->runFactor = 3;
    walker->saveChance = 0.6f;
    token = WalkerScript::GetHooks().saveItemRecord.Install(
        [this](WalkerItem&, int x, int z, bool upload) { saved.push_back({x, z, upload}); });
  }
  void TearDown() override {
    // The hook captures this fixture, so it is removed before the fixture goes away.
    token.Reset();
    backend.Shutdown();
  }
  // The instance id on layer 1, the role's layer, or -1 for a free cell.
  int Holder(int x, int z) const { return grid.groundLayers[1].instanceNodes[x][z]; }
  // Frames of 50 ms until the walk ends; the number run.
  int WalkOut(int limit = 200) {
    int frames = 0;
    // The limit keeps a walk that never ends from hanging the test; 200 frames are 10 seconds, or
    // 20 units at speed 2.
    while (walker->isWalking && frames < limit) {
      backend.Frame(50);
      ++frames;
    }
    return frames;
  }

  // Declared first and so destroyed last, after role has dropped its references to scene objects.
  engine::HeadlessBackend backend;
  TestGrid grid;
  TestRole role;
  WalkerScript* walker = nullptr;
  engine::HookToken token;
  std::vector<SavedRecord> saved;
};

}  // namespace

TEST_F(Walker, WalksToTheGoalAndHandsTheFootprintOver) {
  GroundGrid::Path path = walker->GetPath(Vec3i(3, 0, 0));
  // The path leaves out the cell the role stands on and ends with the goal.
  ASSERT_EQ(path.nodes, (std::vector<Vec3i>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
  int finished = 0;
  ASSERT_TRUE(walker->WalkThePath(path, [&] { ++finished; }, false));
  EXPECT_EQ(Holder(0, 0), -1) << "released at the start";
  EXPECT_EQ(Holder(3, 0), 5) << "goal reserved for the whole walk";
  EXPECT_EQ(role.anims, std::vector<std::string>{"walk"});

  backend.Frame(50);
  EXPECT_NEAR(role.GetPosition().x, 0.1f, 1e-4) << "2 units a second";
  EXPECT_NEAR(role.object->GetTransform().localPosition().x, 0.1f, 1e-4);
  // 3 units at 0.1 a frame; a node reached in a frame starts the next one.
  const int frames = WalkOut();
  // 30 frames for 3 units, less the one already run; the tolerance of 1 absorbs float rounding.
  EXPECT_NEAR(frames, 29, 1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(role.GetPosition().x, 3.0f) << "placed exactly on the goal";
  EXPECT_EQ(role.GetPositionInt(), Vec3i(3, 0, 0));
  EXPECT_EQ(Holder(3, 0), 5) << "registered where it stops";
  EXPECT_EQ(Holder(0, 0), -1);
  EXPECT_EQ(role.anims.back(), "idle");
  EXPECT_FALSE(walker->OnCloseEndPointOccpuy);
}

TEST_F(Walker, TurnsTowardsEachStep) {
  GroundGrid::Path path;
  // Written by hand to force a corner: one step along +x, then one along +z.
  path.nodes = {{1, 0, 0}, {1, 0, 1}};
  ASSERT_TRUE(walker->WalkThePath(path, nullptr, false));
  backend.Frame(50);
  // The walk starts already facing its first step.
  engine::Vector3 f = role.container->GetTransform().forward();
  EXPECT_NEAR(f.x, 1, 1e-4);
  EXPECT_NEAR(f.z, 0, 1e-4);
  while (walker->_currentNodeIndex == 0) backend.Frame(50);
  // The frame that reached (1, 0) turned by a factor of 0.4 towards +z.
  f = role.container->GetTransform().forward();
  // Moving (1, 0) by 0.4 towards (0, 1) gives (0.6, 0.4), whose length is sqrt(0.36 + 0.16) =
  // sqrt(0.52); normalised, that is about (0.832, 0.555).
  EXPECT_NEAR(f.x, 0.6f / std::sqrt(0.52f), 1e-3);
  EXPECT_NEAR(f.z, 0.4f / std::sqrt(0.52f), 1e-3);
  WalkOut();
  EXPECT_EQ(role.GetPositionInt(), Vec3i(1, 0, 1));
}

TEST_F(Walker, AOneNodePathToItsOwnCell) {
  GroundGrid::Path path;
  path.nodes = {{0, 0, 0}};
  int finished = 0;
  ASSERT_TRUE(walker->WalkThePath(path, [&] { ++finished; }, false));
  // Start and goal are the same cell, so the order matters: reserving first and releasing second
  // would leave it free.
  EXPECT_EQ(Holder(0, 0), 5) << "released, then reserved as the goal";
  backend.Frame(50);
  EXPECT_FALSE(walker->isWalking) << "reached in the first frame";
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Holder(0, 0), 5);
}

TEST_F(Walker, ASecondWalkKeepsTheFirstOnesPaceAndFreesItsGoal) {
  ASSERT_TRUE(walker->WalkThePath(walker->GetPath(Vec3i(5, 0, 0)), nullptr, true));
  // Speed 2 times runFactor 3.
  EXPECT_FLOAT_EQ(walker->_speed, 6);
  backend.Frame(50);
  ASSERT_TRUE(walker->WalkThePath(walker->GetPath(Vec3i(0, 0, 2)), nullptr, false));
  // The second call asks for a walk, but one is already under way, so its pace and its run
  // animation carry on.
  EXPECT_FLOAT_EQ(walker->_speed, 6);
  EXPECT_TRUE(walker->_useRun);
  EXPECT_EQ(role.anims.back(), "run");
  EXPECT_EQ(Holder(5, 0), -1) << "the first goal is no longer held";
  EXPECT_EQ(Holder(0, 2), 5);
  WalkOut();
  EXPECT_EQ(role.GetPositionInt(), Vec3i(0, 0, 2));
}

TEST_F(Walker, CancelStopsBetweenCells) {
  int finished = 0;
  ASSERT_TRUE(walker->WalkThePath(walker->GetPath(Vec3i(3, 0, 0)), [&] { ++finished; }, false));
  backend.RunFrames(13, 50);  // 1.3 units
  walker->CancelWalk(false);
  EXPECT_NEAR(role.GetPosition().x, 1.3f, 1e-3) << "left where it stands";
  // 1.3 rounds up to 2, the cell being entered, not down to the one just left.
  EXPECT_EQ(role.GetPositionInt(), Vec3i(2, 0, 0));
  EXPECT_EQ(Holder(2, 0), 5) << "registered at the rounded-up cell";
  EXPECT_EQ(Holder(3, 0), -1) << "reservation released";
  // A cancelled walk does not run its finish callback.
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(walker->isWalking);
  EXPECT_EQ(role.anims.back(), "walk") << "no idle without stop_anim";
  backend.Frame(50);
  EXPECT_NEAR(role.GetPosition().x, 1.3f, 1e-3);
}

TEST_F(Walker, WalksThatCannotStart) {
  int finished = 0;
  EXPECT_FALSE(walker->WalkThePath(GroundGrid::Path{}, [&] { ++finished; }, false));
  EXPECT_EQ(finished, 1) << "the callback runs before the answer";
  // The refusal leaves the role's own footprint registered.
  EXPECT_EQ(Holder(0, 0), 5);

  // Walled off: (5, *) behind a solid column at x 4.
  GroundItem wall = groundtest::MakeItem(9, 4, 0, 1, 3);
  // The item covers z 0..2 at x 4, the full depth of the grid, so there is no way round it.
  grid.UpdateBaseItemNodes(wall, Action::ADD);
  // Cleared so that the comparison sees only what the next refused walk plays.
  role.anims.clear();
  EXPECT_FALSE(walker->WalkToPosition({5, 0, 1}, false));
  EXPECT_EQ(role.anims, std::vector<std::string>{"idle"});
  EXPECT_TRUE(saved.empty()) << "the record is not touched";
  EXPECT_FALSE(walker->WalkToPosition({4, 0, 1}, false)) << "held: no standing room";

  ASSERT_TRUE(walker->WalkToPosition({2, 0, 2}, false));
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].x, 0) << "recorded where the walk starts";
  EXPECT_EQ(saved[0].z, 0);
  EXPECT_TRUE(saved[0].upload) << "draw 0.5 within the chance 0.6";
}

TEST_F(Walker, AWalkerWithoutSpeedFinishesAtOnce) {
  // The path itself is still found; it is the speed that ends the walk.
  role.speed = 0;
  int finished = 0;
  engine::LogCapture log;
  EXPECT_FALSE(walker->WalkThePath(walker->GetPath(Vec3i(3, 0, 0)), [&] { ++finished; }, false));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no walking speed"));
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(walker->isWalking);
  EXPECT_EQ(Holder(0, 0), 5) << "still registered where it stands";
  EXPECT_EQ(Holder(3, 0), -1);
}

TEST_F(Walker, OnlyRolesAndAnimalsMove) {
  role.role = false;
  // The walk is accepted although the item is neither role nor animal; it just makes no progress.
  // Ten frames would otherwise have covered 1 unit.
  ASSERT_TRUE(walker->WalkThePath(walker->GetPath(Vec3i(3, 0, 0)), nullptr, false));
  backend.RunFrames(10, 50);
  EXPECT_EQ(role.GetPosition().x, 0.0f);
  EXPECT_TRUE(walker->isWalking);
  // The flag is looked at during the walk, so setting it midway gets the item moving without a new
  // call.
  role.animal = true;
  backend.Frame(50);
  EXPECT_GT(role.GetPosition().x, 0.0f);
}

TEST_F(Walker, AGoalPartlyHeldIsReservedUpToTheHeldCell) {
  GroundItem other = groundtest::MakeItem(8, 3, 1, 1, 1, 1);
  grid.UpdateBaseItemNodes(other, Action::ADD);
  role.SetSize(2, 2);
  // Registers the role again at its new size, now over (0..1, 0..1).
  grid.UpdateBaseItemNodes(role, Action::ADD);
  GroundGrid::Path path;
  path.nodes = {{1, 0, 0}, {2, 0, 0}};
  ASSERT_TRUE(walker->WalkThePath(path, nullptr, false));
  // Goal footprint (2..3, 0..1), visited (2,0) (2,1) (3,0) (3,1): the last is held.
  EXPECT_EQ(Holder(2, 0), 5);
  EXPECT_EQ(Holder(2, 1), 5);
  EXPECT_EQ(Holder(3, 0), 5);
  EXPECT_EQ(Holder(3, 1), 8);
  WalkOut();
  EXPECT_EQ(Holder(3, 1), 8) << "the other item keeps its cell";
}

TEST_F(Walker, AFinishCallbackMayStartTheNextWalk) {
  bool chained = false;
  ASSERT_TRUE(walker->WalkThePath(walker->GetPath(Vec3i(1, 0, 0)),
                                  [&] { chained = walker->WalkThePath(walker->GetPath(Vec3i(1, 0, 2)), nullptr, false); },
                                  false));
  // This loop checks isWalking only between frames, so the walk started inside the callback must
  // still be marked as running when the frame of the first one returns.
  WalkOut();
  EXPECT_TRUE(chained);
  EXPECT_EQ(role.GetPositionInt(), Vec3i(1, 0, 2));
  EXPECT_EQ(Holder(1, 2), 5);
  // The second walk released the cell where the first one had registered the role.
  EXPECT_EQ(Holder(1, 0), -1);
}

TEST_F(Walker, InertWithoutAModel) {
  TestRole prop;
  prop.modelTemplateId = 0;
  auto object = engine::SceneObject::Create("prop");
  WalkerScript* inert = object->AddComponent<WalkerScript>();
  inert->SetData(&prop, &grid);
  EXPECT_FALSE(inert->pathFinder);
  EXPECT_TRUE(inert->GetPath(Vec3i(2, 0, 0)).nodes.empty());
  // This one never gets SetData, so both calls below have to cope with having no item and no grid.
  WalkerScript* unbound = object->AddComponent<WalkerScript>();
  EXPECT_FALSE(unbound->WalkToPosition({1, 0, 0}, false));
  unbound->CancelWalk(true);
}

TEST_F(Walker, PathToStandNextToAnotherItem) {
  // Two cells wide, covering (3, 1) and (4, 1). Only cells sharing an edge with it count as
  // standing cells, so a corner such as (2, 0) does not.
  GroundItem well = groundtest::MakeItem(7, 3, 1, 2, 1);
  grid.UpdateBaseItemNodes(well, Action::ADD);
  auto path = walker->GetPath(well);
  ASSERT_TRUE(path);
  // Standing cells in ring order (2,1) (3,0) (3,2) (4,0) (4,2) (5,1); the nearest, (2,1), is also the first.
  EXPECT_EQ(path->nodes.back(), Vec3i(2, 0, 1));
}
