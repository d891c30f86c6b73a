// Position checks, near-cell searches with fixed draws, wandering goals and
// the area cell lists.
#include <gtest/gtest.h>

#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "tests/city/GroundFixture.h"

using groundtest::MakeItem;
using groundtest::TestGrid;
using Action = GroundGrid::Action;

// Each case asks about one cell of a single row, and six cells cover every answer: free, locked,
// held, held in an excluded layer, not listed and area 0. The calls outside the table ask the
// neighbouring checks about the same cells, so the answers can be compared.
TEST(PositionChecks, WhoMayStandOnACell) {
  TestGrid grid(3);
  // Without this exclusion item 6, which stands in layer 2, would block x 3 and the "held in an
  // excluded layer" case would fail.
  grid.config.excludeLayerNodeCheck = {2};
  grid.unlocked = {1};
  // x: 0 area 1 empty, 1 area 3 (locked), 2 held by 5 in layer 0, 3 held by 6 in excluded layer 2,
  //    4 not listed, 5 area 0
  grid.Show({".3..~0"});
  GroundItem five = MakeItem(5, 2, 0), six = MakeItem(6, 3, 0, 1, 1, 2);
  grid.UpdateBaseItemNodes(five, Action::ADD);
  grid.UpdateBaseItemNodes(six, Action::ADD);
  struct Case {
    const char* name;
    int x, z;
    bool allow;
    double tar, finder;
    bool active;
  };
  const Case cases[] = {
      {"unlocked empty", 0, 0, false, -1, -1, true},
      {"locked area", 1, 0, false, -1, -1, false},
      {"locked area, items allowed", 1, 0, true, -1, -1, false},
      {"held by another item", 2, 0, false, -1, -1, false},
      {"held, items allowed", 2, 0, true, -1, -1, true},
      {"held by the target", 2, 0, false, 5, -1, true},
      {"held by the finder", 2, 0, false, -1, 5, true},
      {"held in an excluded layer", 3, 0, false, -1, -1, true},
      {"not listed", 4, 0, true, -1, -1, false},
      {"area 0", 5, 0, true, -1, -1, false},
      {"left of the grid", -1, 0, true, -1, -1, false},
      {"above the grid", 0, 1, true, -1, -1, false},
  };
  // The layer argument stays -1, which looks at the layers together, and -1 as target or finder
  // names no item. An id given in either place lifts only that item's own hold on the cell.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(grid.CheckPosActive(c.x, c.z, -1, c.allow, c.tar, c.finder), c.active);
  }
  EXPECT_TRUE(grid.CheckNodesExist(3, 0, -1, -1, -1, false)) << "without the exclusion the layer counts";
  EXPECT_FALSE(grid.CheckNodesExist(3, 0, -1, -1, -1, true));
  EXPECT_TRUE(grid.CheckNodesExist(3, 0, 2, -1, -1, true)) << "a named layer ignores the exclusion";
  EXPECT_FALSE(grid.CheckPosWalkable(2, 0));
  EXPECT_TRUE(grid.CheckPosWalkable(0, 0));
  EXPECT_FALSE(grid.CheckPosWalkable(1, 0)) << "locked";
  EXPECT_TRUE(grid.CheckNodeEmpty(2, 0)) << "layer 1 is empty there";
}

// Item 5 covers (1,1) and (2,1), item 6 covers (2,2), and the row at z 0 stays free. Footprints
// start at the given cell and grow towards larger x and z, so a 2 by 2 one from the origin fails
// on (1,1) alone.
TEST(PositionChecks, FootprintTests) {
  TestGrid grid;
  grid.Show({"....", "....", "...."});
  GroundItem a = MakeItem(5, 1, 1, 2, 1);
  GroundItem b = MakeItem(6, 2, 2);
  grid.UpdateBaseItemNodes(a, Action::ADD);
  grid.UpdateBaseItemNodes(b, Action::ADD);
  EXPECT_TRUE(grid.CheckRangePosActive({0, 0, 0}, 0, 3, -1, -1, false)) << "an empty footprint";
  EXPECT_TRUE(grid.CheckRangePosActive({0, 0, 0}, 4, 1, -1, -1, false));
  EXPECT_FALSE(grid.CheckRangePosActive({0, 0, 0}, 2, 2, -1, -1, false));
  EXPECT_TRUE(grid.CheckRangePosActive({1, 0, 1}, 2, 1, -1, 5, false)) << "the item being placed does not block itself";
  EXPECT_FALSE(grid.CheckRangePosActive({3, 0, 2}, 2, 1, -1, -1, true)) << "off the map";

  // The 99 is a leftover that the call has to clear, since the list must hold this call's blockers
  // and nothing older.
  std::vector<int> in_way{99};
  // The 3 by 2 footprint covers x 1..3 and z 1..2, so it meets item 5 on two cells and item 6 on
  // one, yet 5 is reported a single time.
  EXPECT_FALSE(grid.CheckRangePosActive({1, 0, 1}, 3, 2, -1, in_way, -1));
  EXPECT_EQ(in_way, (std::vector<int>{5, 6})) << "each blocking item once";
  EXPECT_TRUE(grid.CheckRangePosActive({0, 0, 0}, 4, 1, -1, in_way, -1));
  EXPECT_TRUE(in_way.empty());
}

// The limits run from minus the margin to the size plus the margin, here -2..6 on x and -2..4 on
// z. So z 9 becomes 4 and x 7.5 becomes 6, while y passes through and a value inside the limits
// keeps its fraction.
TEST(PositionChecks, DragPositionsAreClampedToTheGridAndMargin) {
  TestGrid grid;
  grid.Show({"....", "...."});  // 4 x 2, margin 2
  struct Case {
    engine::Vector3 in, out;
  };
  const Case cases[] = {
      {{-5, 1, 9}, {-2, 1, 4}}, {{7.5f, 0, -2.5f}, {6, 0, -2}}, {{1.5f, 3, 1}, {1.5f, 3, 1}}};
  for (const Case& c : cases) {
    const engine::Vector3 v = grid.CheckNodeOutOfDrag(c.in);
    EXPECT_FLOAT_EQ(v.x, c.out.x);
    EXPECT_FLOAT_EQ(v.y, c.out.y);
    EXPECT_FLOAT_EQ(v.z, c.out.z);
  }
}

TEST(NearSearch, ActiveCellNearAPoint) {
  TestGrid grid;
  // 7 x 7, centre (3, 3) held; a ring of unlisted cells around it at distance 1 on the left.
  grid.Show({".......", ".......", ".......", ".......", ".......", ".......", "......."});
  // Holding the centre forces the search to look at neighbours, because a free starting point is
  // returned at once without a draw.
  GroundItem centre = MakeItem(5, 3, 3);
  grid.UpdateBaseItemNodes(centre, Action::ADD);
  Vec3i out;

  // The point itself when it is free, with its y.
  EXPECT_TRUE(grid.GetActivePosNearPos({1, 7, 1}, out, 1, 1, -1, false, false));
  EXPECT_EQ(out, Vec3i(1, 7, 1));

  // sizeX 1, sizeZ 3: the square is 3 x 3 (half-width sizeX on both axes), 8 free cells.
  grid.draws = {5};
  ASSERT_TRUE(grid.GetActivePosNearPos({3, 9, 3}, out, 1, 3, -1, false, false));
  // drawCounts notes how many candidates each draw could choose from, and draws supplies the index
  // picked. Together they pin down both the candidate list and the choice.
  EXPECT_EQ(grid.drawCounts, std::vector<int>{8});
  // Candidates x outer, z inner: (2,2) (2,3) (2,4) (3,2) (3,4) (4,2) (4,3) (4,4); index 5 is (4,2).
  EXPECT_EQ(out, Vec3i(4, 0, 2));

  // Items allowed: the held centre itself is fine.
  EXPECT_TRUE(grid.GetActivePosNearPos({3, 0, 3}, out, 1, 1, -1, true, false));
  EXPECT_EQ(out, Vec3i(3, 0, 3));
}

// The half-width doubles after each level without a candidate. From x 0 a half-width of 8 reaches
// only x 8, so the cell at x 9 needs the level of 16; empty levels make no draw, which leaves one
// entry in drawCounts.
TEST(NearSearch, WidensUntilItFindsACellOrGivesUp) {
  TestGrid grid;
  // Only (9, 0) usable on a 10 x 1 strip.
  grid.Show({"~~~~~~~~~."});
  Vec3i out{1, 1, 1};
  ASSERT_TRUE(grid.GetActivePosNearPos({0, 0, 0}, out, 1, 1, -1, false, false));
  EXPECT_EQ(out, Vec3i(9, 0, 0));
  EXPECT_EQ(grid.drawCounts, std::vector<int>{1}) << "half-widths 1, 2, 4, 8 found nothing; 16 found one";

  // Nothing usable: gives up once a size reaches 200 (1, 2, ..., 128 tried).
  TestGrid empty;
  empty.Show({"~~~"});
  engine::LogCapture log;
  EXPECT_FALSE(empty.GetActivePosNearPos({1, 0, 0}, out, 1, 1, -1, false, false));
  // out still held (9, 0, 0) from the search before, so a failed search overwrites the result with
  // zeros and callers must go by the return value.
  EXPECT_EQ(out, Vec3i(0, 0, 0));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GetActivePosNearPos：无法找到可用位置"));
  EXPECT_FALSE(empty.GetWalkablePosNearPos({1, 0, 0}, out, 100, 1, false));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GetWalkablePosNearPos：无法找到可用位置"));
}

// Doubling alone keeps 0 at 0 and drives -3 further down, so such a search would never widen.
// Reaching x 4 from x 0 shows that these sizes still grow to a usable width.
TEST(NearSearch, SizesOfZeroStillEnd) {
  TestGrid grid;
  grid.Show({"~~~~."});
  Vec3i out;
  EXPECT_TRUE(grid.GetActivePosNearPos({0, 0, 0}, out, 0, 0, -1, false, false));
  EXPECT_EQ(out, Vec3i(4, 0, 0));
  EXPECT_TRUE(grid.GetWalkablePosNearPos({0, 0, 0}, out, -3, 0, true));
  EXPECT_EQ(out, Vec3i(4, 0, 0));
  TestGrid empty;
  empty.Show({"~"});
  engine::LogCapture quiet;
  EXPECT_FALSE(empty.GetActivePosNearPos({0, 0, 0}, out, 0, 0, -1, true, true));
  EXPECT_FALSE(empty.GetWalkablePosNearPos({0, 0, 0}, out, 0, 0, true));
}

TEST(NearSearch, StartPointTestOnlyOnTheFirstLevel) {
  TestGrid grid;
  grid.start = {0, 0, 0};
  grid.Show({".....", ".....", "....."});
  // A wall of designer-placed resources at x 2 cuts x 3..4 off the start.
  std::vector<GroundItem> wall;
  for (int z = 0; z < 3; ++z) {
    wall.push_back(MakeItem(50 + z, 2, z));
    wall.back().blocksReachStartPoint = true;
  }
  // The items are registered after the last push_back, so none of them changes address once the
  // grid has been given it.
  for (GroundItem& w : wall) grid.UpdateBaseItemNodes(w, Action::ADD);
  // The blocker holds the search point itself; otherwise the search could answer with that cell
  // and never look around it.
  GroundItem blocker = MakeItem(9, 4, 1);
  grid.UpdateBaseItemNodes(blocker, Action::ADD);
  Vec3i out;
  // Half-width 1: five free cells, none reaches the start. The retry at
  // half-width 2 drops the reach test: the same five cells (x 2 is held).
  ASSERT_TRUE(grid.GetActivePosNearPos({4, 0, 1}, out, 1, 1, -1, false, true));
  // Half-width 1 around (4,1) covers x 3..4 and z 0..2 within the grid, six cells less the
  // blocker. A single entry shows that the first level, where no cell passed the reach test, drew
  // nothing.
  EXPECT_EQ(grid.drawCounts, std::vector<int>{5});
  EXPECT_EQ(out, Vec3i(3, 0, 0));
  // Without the wall the first level answers.
  for (GroundItem& w : wall) grid.UpdateBaseItemNodes(w, Action::REMOVE);
  grid.drawCounts.clear();
  ASSERT_TRUE(grid.GetActivePosNearPos({4, 0, 1}, out, 1, 1, -1, false, true));
  EXPECT_EQ(grid.drawCounts, std::vector<int>{5});
}

TEST(Wandering, DrawsFromTheUnlockedCells) {
  TestGrid grid;
  grid.Show({"..~"});
  grid.InitAreaNodes();
  // The unlisted third cell is left out, so index 1 can only mean (1, 0, 0).
  ASSERT_EQ(grid.UnLockAreaNodesList.size(), 2u);
  GroundItem walker = MakeItem(3, 0, 0);
  Vec3i out;
  grid.draws = {1, 1, 1};
  EXPECT_TRUE(grid.GetRandomFreePositionForItem(walker, 1, 1, out));
  EXPECT_EQ(out, Vec3i(1, 0, 0));

  // Two cells: one index may be tried, never the last undrawn one.
  grid.drawCounts.clear();
  grid.draws = {0, 1};
  walker.SetPosition(engine::Vector3(1, 0, 0));
  grid.UpdateBaseItemNodes(walker, Action::ADD);
  GroundItem other = MakeItem(4, 0, 0);
  grid.UpdateBaseItemNodes(other, Action::ADD);
  // The one permitted draw gives index 0, the cell held by the other item. Index 1 is the walker's
  // own cell and is left untried, so the call fails after one draw.
  EXPECT_FALSE(grid.GetRandomFreePositionForItem(walker, 1, 1, out));
  EXPECT_EQ(grid.drawCounts.size(), 1u);

  TestGrid single;
  single.Show({".~"});
  single.InitAreaNodes();
  EXPECT_FALSE(single.GetRandomFreePositionForItem(walker, 1, 1, out));
  EXPECT_TRUE(single.drawCounts.empty()) << "one cell: never drawn";
  single.DestroyAreaNodes();
  grid.DestroyAreaNodes();
}

// The walker stands at (0,0) and the limit is a squared distance of 4. Index 8 is (4,1) at 16 + 1
// = 17 and fails, while index 3 is (1,1) at 1 + 1 = 2 and passes.
TEST(Wandering, TooFarOrUnreachableGoalsFail) {
  TestGrid grid;
  grid.config.wanderDistanceSqr = 4;
  grid.Show({"..#..", "....."});
  grid.InitAreaNodes();
  GroundItem walker = MakeItem(3, 0, 0);
  // The list is carried through all three calls, so an index drawn in one call is known to the
  // next.
  std::vector<int> repeat;
  Vec3i out;
  // List order x outer, z inner: (0,0) (0,1) (1,0) (1,1) (2,0) (3,0) (3,1) (4,0) (4,1); index 8 is too far.
  grid.draws = {8};
  EXPECT_FALSE(grid.GetRandomFreePositionForItemMpl(walker, 1, 1, out, repeat));
  grid.draws = {8};
  EXPECT_FALSE(grid.GetRandomFreePositionForItemMpl(walker, 1, 1, out, repeat)) << "drawn before";
  grid.draws = {3};
  EXPECT_TRUE(grid.GetRandomFreePositionForItemMpl(walker, 1, 1, out, repeat));
  EXPECT_EQ(out, Vec3i(1, 0, 1));
  // Index 8 was drawn twice but is stored once, and the successful index 3 is stored as well.
  EXPECT_EQ(repeat, (std::vector<int>{8, 3}));
  grid.DestroyAreaNodes();
}

TEST(AreaCells, ListsFollowTheUnlockedAreasAndTheUnlockEvent) {
  TestGrid grid;
  grid.unlocked = {1};
  int refreshed = 0;
  auto token = grid.hooks.areaNodesRefreshed.Install([&] { ++refreshed; });
  // The last string is the row at z 0, so the 3 and the 2 lie at z 1. The lists run with x outside
  // and z inside, which is the order the expected vectors rely on.
  grid.Show({"3.2", ".0."});
  grid.InitAreaNodes();
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(grid.UnLockAreaNodesList, (std::vector<Vec3i>{{0, 0, 0}, {1, 0, 1}, {2, 0, 0}}));
  EXPECT_EQ(grid.UnLockAreaNodesDic.at(2), (std::vector<Vec3i>{{2, 0, 1}}));
  EXPECT_EQ(grid.UnLockAreaNodesDic.at(3), (std::vector<Vec3i>{{0, 0, 1}}));
  EXPECT_FALSE(grid.UnLockAreaNodesDic.count(0)) << "unusable cells are in no list";

  grid.unlocked = {1, 2};
  grid.InitAreaNodes();  // registers once only
  EXPECT_EQ(ZVK::EventManager::Instance().ListenerCount(EventDefine::AreaUnLock), 1u);
  // The unlocked set has to change before the event is sent, because the listener rebuilds the
  // lists from it. Three cells of area 1 plus one each of areas 2 and 3 give the five expected
  // below.
  grid.unlocked = {1, 2, 3};
  ZVK::EventManager::Instance().Notify(EventDefine::AreaUnLock, 103);
  EXPECT_EQ(refreshed, 3);
  EXPECT_EQ(grid.UnLockAreaNodesList.size(), 5u);

  grid.DestroyAreaNodes();
  EXPECT_FALSE(grid.isAreaNodesInit);
  EXPECT_EQ(ZVK::EventManager::Instance().ListenerCount(EventDefine::AreaUnLock), 0u);
  EXPECT_TRUE(grid.UnLockAreaNodesList.empty());
}

// The inner block ends without a call to DestroyAreaNodes, so the grid's destruction alone has to
// drop the listener. The last Notify would otherwise call into an object that no longer exists.
TEST(AreaCells, TheListenerGoesWithTheGrid) {
  {
    TestGrid grid;
    grid.Show({"."});
    grid.InitAreaNodes();
    EXPECT_EQ(ZVK::EventManager::Instance().ListenerCount(EventDefine::AreaUnLock), 1u);
  }
  EXPECT_EQ(ZVK::EventManager::Instance().ListenerCount(EventDefine::AreaUnLock), 0u);
  ZVK::EventManager::Instance().Notify(EventDefine::AreaUnLock, 103);
}
