// Characters: collect timelines near and far, meals, rescue and move-out,
// ground-tap moves, as far as the model goes without the map.
#include <string>
#include <vector>

#include "playerdata/models/AnimalData.h"
#include "playerdata/models/RoleData.h"
#include "tests/playerdata/ModelFixture.h"

namespace {

using pdtest::FakeItem;
using pdtest::Models;

// Public fields set the answers the model gets, and the vectors record its calls. Nothing moves by
// itself: a walk ends when the test calls onArrive.
class FakeRole : public IRoleItem {
 public:
  FakeRole() : data(100001, 10001, 1, 3, 5, 5, 10) {}
  const ::ItemData& Data() const override { return data; }
  float SqrDistance(const IModelItem& other) const override { return distance; }
  float SqrDistance(SpawnCell) const override { return distance; }
  bool CheckPathable(const IModelItem&) const override { return pathable; }
  Path GetPath(const IModelItem&) const override { return path; }
  Path GetPath(SpawnCell) const override { return path; }
  void Walk(const Path& p, std::function<void()> arrive, bool run) override {
    walks.push_back({p, run});
    onArrive = std::move(arrive);
  }
  bool WalkToPosition(SpawnCell, bool run) override {
    runs.push_back(run);
    return true;
  }
  void CancelWalk(bool stop) override { cancels.push_back(stop); }
  bool CheckReachMapStartPoint() const override { return reachesStart; }
  bool CheckFarCell(SpawnCell) const override { return true; }
  std::optional<SpawnCell> RandomOuterCell(const IModelItem*) const override { return freeCell; }
  void PlaceAt(SpawnCell c) override { placed.push_back(c); }
  void Fade(float alpha, float seconds) override { fades.push_back({alpha, seconds}); }
  void StartRandomWalk() override { ++walkStarts; }
  void StopRandomWalk() override { ++walkStops; }
  void PlayEffectAt(const IModelItem&, int asset) override { effects.push_back(asset); }

  ::ItemData data;
  float distance = 1;
  bool pathable = true, reachesStart = true;
  // The last cell stands for the target's own; a character that teleports to its target lands on
  // the one before it, (7,5).
  Path path{{6, 5}, {7, 5}, {8, 5}};
  std::optional<SpawnCell> freeCell = SpawnCell{2, 2};
  struct WalkCall {
    Path path;
    bool run;
  };
  std::vector<WalkCall> walks;
  std::function<void()> onArrive;
  std::vector<bool> runs, cancels;
  std::vector<SpawnCell> placed;
  std::vector<std::pair<float, float>> fades;
  std::vector<int> effects;
  int walkStarts = 0, walkStops = 0;
};

class Roles : public Models {
 protected:
  void SetUp() override {
    Models::SetUp();
    // The rows differ only in own_init: 10003, with a 1, serves as the character the player has
    // not acquired.
    Serve("role_info", {"id", "own_init", "eat_lock", "task_lock", "walk_lock"},
          {{"10001", "0", "0", "0", "0"}, {"10003", "1", "0", "0", "0"}});
    Serve("global", {"id", "value"},
          {{"7", "25"}, {"60", "0.5"}, {"70", "0"}, {"71", "3"}, {"77", "16"}, {"99", "0.5"}, {"100", "1.0"}});
    role.DoInit(10001, &item);
  }
  // Steps of 1/64 s add up exactly, so a mark is reached when the test says.
  void Run(float seconds) {
    // Rounds to whole steps: 0.45 s is 28.8 steps and gives 29 (0.453 s), 0.1 s is 6.4 and gives
    // 6. Run one after the other they reach 35 steps, 0.547 s and not 0.55 s, so leave some room
    // around a mark.
    const int steps = static_cast<int>(seconds * 64 + 0.5f);
    for (int i = 0; i < steps; ++i) role.Advance(1.f / 64);
  }
  // Declared before role, which is bound to its address, so it is destroyed after role.
  FakeRole item;
  RoleData role;
  FakeItem tree{100006, 4203};
};

TEST_F(Roles, ANearTaskWalksThenCollectsAtTheHitTime) {
  ASSERT_TRUE(role.StartTask(&tree));
  ASSERT_EQ(item.walks.size(), 1u);
  EXPECT_FALSE(item.walks[0].run);  // global 70 is 0: never runs
  EXPECT_TRUE(role.isBusy);
  item.onArrive();
  Run(0.45f);
  EXPECT_TRUE(tree.collects.empty());
  Run(0.1f);
  EXPECT_EQ(tree.collects, (std::vector<bool>{false}));
  EXPECT_EQ(item.effects, (std::vector<int>{400016, 400003}));
  EXPECT_FALSE(role.isBusy);
  // The busy flag is down by now, so the missing target alone causes this refusal.
  EXPECT_FALSE(role.StartTask(nullptr));
}

// A box being collected loses its glow when the collect starts; the target
// bounces 0.3 s later, as the blow lands, before the hit pays at global 60.
TEST_F(Roles, TheCollectTakesTheGlowAtOnceAndBouncesTheTargetAThirdOfASecondLater) {
  struct StruckBox : FakeItem {
    using FakeItem::FakeItem;
    void RemoveGlowEffect() override { log.push_back("glow off"); }
    void PlayTapUpBounce() override { log.push_back("bounce"); }
    std::vector<std::string> log;
  } box{100007, 9901};
  ASSERT_TRUE(role.StartTask(&box));
  item.onArrive();
  Run(1.f / 64);
  EXPECT_EQ(box.log, (std::vector<std::string>{"glow off"}));
  // This makes 17 steps in all, 0.266 s; the 3 steps of the next run reach 0.3125 s and pass the
  // bounce mark, and 13 more reach 0.516 s, past the hit.
  Run(0.25f);
  EXPECT_EQ(box.log, (std::vector<std::string>{"glow off"})) << "no bounce before 0.3 s";
  Run(0.05f);
  EXPECT_EQ(box.log, (std::vector<std::string>{"glow off", "bounce"}));
  EXPECT_TRUE(box.collects.empty());
  Run(0.2f);
  EXPECT_EQ(box.collects, (std::vector<bool>{false}));
  EXPECT_EQ(box.log.size(), 2u) << "one bounce per collect";
}

TEST_F(Roles, AFarTaskVanishesAndReappearsNextToTheTarget) {
  item.distance = 25;  // exactly global 7: the far way
  ASSERT_TRUE(role.StartTask(&tree));
  // The sequence exists at once and no arrival is reported in this test, so the collect has to
  // follow from the sequence itself.
  ASSERT_TRUE(role.teleport_seq);
  Run(1.0f);
  ASSERT_EQ(item.placed.size(), 1u);
  EXPECT_EQ(item.placed[0], (SpawnCell{7, 5}));  // one cell short of the target
  Run(0.25f);
  EXPECT_FALSE(role.teleport_seq);
  Run(0.5f);
  EXPECT_EQ(tree.collects.size(), 1u);
}

TEST_F(Roles, TasksAreRefusedWithTheirTips) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    int tip;  // 0: refused without tip
  };
  const Case cases[] = {
      {"target unreachable", [&] { item.pathable = false; }, 1525},
      {"no path", [&] { item.path.clear(); }, 1501},
      {"busy", [&] { role.isBusy = true; }, 1509},
      {"eating", [&] { role.isEating = true; }, 1509},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigning keeps the item's address and undoes what the previous case changed, such as an
    // emptied path. The case's setup runs after the binding, so the binding cannot overwrite a
    // flag it raises.
    item = FakeRole();
    role.DoInit(10001, &item);
    tips.clear();
    c.setup();
    EXPECT_FALSE(role.StartTask(&tree));
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], c.tip);
  }
}

TEST_F(Roles, AStuckCharacterIsRescuedOnceAndRefusesTasksMeanwhile) {
  item.reachesStart = false;
  EXPECT_TRUE(role.CheckBlockAndRescue());
  // The second call answers true as well but must not start anew: one placement is expected below.
  EXPECT_TRUE(role.CheckBlockAndRescue());  // the same rescue
  EXPECT_FALSE(role.StartTask(&tree));
  EXPECT_EQ(tips.back(), 1509);
  Run(1.0f);
  ASSERT_EQ(item.placed.size(), 1u);
  EXPECT_EQ(item.placed[0], (SpawnCell{2, 2}));
  // The item does not work this out from the cell it was placed on, so the test has to say that
  // the start can be reached again.
  item.reachesStart = true;
  Run(0.3f);
  EXPECT_FALSE(role.rescue_seq);
  EXPECT_TRUE(Played(100037));
  EXPECT_TRUE(role.StartTask(&tree));

  // A character the player has not acquired is never rescued.
  RoleData stranger;
  FakeRole other;
  other.reachesStart = false;
  stranger.DoInit(10003, &other);
  EXPECT_FALSE(stranger.CheckBlockAndRescue());
}

TEST_F(Roles, TheMoveOutJumpsAtT1AndFadesInFromT2) {
  role.CheckOutOfRange(tree);
  Run(0.45f);
  EXPECT_TRUE(item.placed.empty());
  Run(0.1f);
  EXPECT_EQ(item.placed.size(), 1u);
  // Counted after the jump, so that the fade checked below is a later one.
  const auto fadesBefore = item.fades.size();
  Run(0.5f);
  ASSERT_GT(item.fades.size(), fadesBefore);
  EXPECT_EQ(item.fades.back(), (std::pair<float, float>{1.f, 1.f}));
  // The sequence ends once the fade is ordered; it does not wait out the fade's one second.
  EXPECT_FALSE(role.outof_seq);
}

TEST_F(Roles, TwoGroundTapsWithinASecondRun) {
  item.distance = 4;
  // The taps fall at about 0, 0.5 and 1.7 s: the second comes 0.5 s after the first and runs, the
  // third 1.2 s after the second and walks.
  EXPECT_TRUE(role.Move({9, 9}));
  Run(0.5f);
  EXPECT_TRUE(role.Move({9, 8}));
  Run(1.2f);
  EXPECT_TRUE(role.Move({9, 7}));
  EXPECT_EQ(item.runs, (std::vector<bool>{false, true, false}));
}

TEST_F(Roles, TheMealCallbackRunsOnceAfterTheFlagIsDown) {
  int calls = 0;
  // Starts true, so the check below also fails if the callback is never called.
  bool flagAtCall = true;
  ASSERT_TRUE(role.StartEat(&tree, [&] {
    ++calls;
    flagAtCall = role.isEating;
  }));
  item.onArrive();
  Run(3.05f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(flagAtCall);
  role.DoDestory();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(role.StartEat(nullptr, [] {}));
}

TEST_F(Roles, TheShowPlaysOnlyFromTheSettledIdle) {
  // Spying starts before the first tap, so the single event expected below also proves that the
  // two refused taps sent none.
  Spy({EventDefine::CheckAchieve});
  role.PlayWalk();
  role.OnTapUp();
  EXPECT_EQ(role.animator_state, 0);
  role.PlayIdle();
  role.OnTapUp();  // same frame: not settled yet
  EXPECT_NE(role.animator_state, 3);
  role.Advance(0.016f);
  EXPECT_EQ(role.animator_state, 1);
  role.OnTapUp();
  EXPECT_EQ(role.animator_state, 3);
  EXPECT_EQ(Events(EventDefine::CheckAchieve).size(), 1u);
  Run(2.05f);
  EXPECT_EQ(role.animator_state, 1);
}

}  // namespace

namespace {

class FakeAnimal : public FakeRole {
 public:
  // The recording of FakeRole is reused; only the data changes, to carry the ids passed to DoInit
  // below.
  FakeAnimal() { data = ::ItemData(9001, 4500, 1, 3, 5, 5, 10); }
};

TEST_F(Roles, AStuckAnimalIsRescuedAndOneDraggedOverMovesOut) {
  Serve("animal_info", {"id", "feed", "t_sec"}, {{"4500", "1400", "100"}});
  FakeAnimal cow;
  AnimalData a;
  a.DoInit(4500, 9001, &cow);
  cow.reachesStart = false;
  EXPECT_TRUE(a.CheckBlockAndRescue());
  EXPECT_TRUE(a.CheckBlockAndRescue());
  // Run advances the fixture's role, so the animal needs its own loop.
  for (int i = 0; i < 80; ++i) a.Advance(1.f / 64);  // 1.25 s
  ASSERT_EQ(cow.placed.size(), 1u);
  EXPECT_FALSE(a.rescue_seq);
  cow.reachesStart = true;
  EXPECT_FALSE(a.CheckBlockAndRescue());

  a.CheckOutOfRange(tree);
  for (int i = 0; i < 64; ++i) a.Advance(1.f / 64);  // 1.0 s: jumped at 0.5, fading in
  // The count includes the rescue's placement, so the move-out adds exactly one.
  EXPECT_EQ(cow.placed.size(), 2u);
  EXPECT_FALSE(a.outof_seq);
  EXPECT_EQ(cow.fades.back(), (std::pair<float, float>{1.f, 1.f}));
}

}  // namespace
