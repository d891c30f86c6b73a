// Footprint geometry: cells, rounding conventions, the ring search and its
// random pick.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "tests/city/GroundFixture.h"

using groundtest::MakeItem;
using groundtest::TestGrid;
using Action = GroundGrid::Action;

// Checks how an item's position and size turn into grid cells, and how the cells around it are
// listed, filtered and drawn from at random. The ring tests show text rows in a TestGrid, the
// first string being the highest z, claim cells where occupancy matters, and then ask the item for
// its surroundings. The list from GetOuterCellsBase lives in the item and is reused, so a result
// is compared before the next search overwrites it. The last test feeds out-of-range and
// non-finite coordinates and expects clamped cells and an unmoved item.
TEST(Footprint, CellsOfAnItem) {
  GroundItem item = MakeItem(1, 5, 7, 2, 3);
  EXPECT_EQ(item.GetPointsInt(), (std::vector<Vec3i>{{5, 0, 7}, {5, 0, 8}, {5, 0, 9}, {6, 0, 7}, {6, 0, 8}, {6, 0, 9}}));
  // The 0 goes into the depth, z, while y holds a thin height of 0.25. Three columns of zero rows
  // make no cells, so a caller can't count on an item having a first cell.
  item.SetSize(3, 0);  // a grid text of "3"
  EXPECT_FLOAT_EQ(item.size.y, 0.25f);
  EXPECT_TRUE(item.GetPointsInt().empty());
}

TEST(Footprint, RoundingConventions) {
  struct Case {
    float x, z;
    Vec3i ceil, trunc, floor;
  };
  // It takes both signs to tell the three roundings apart: 4.2 gives 5, 4, 4, where truncation
  // agrees with floor, and -1.5 gives -1, -1, -2, where it agrees with ceiling. Whole numbers come
  // out the same in all three.
  const Case cases[] = {
      {4.2f, 6.0f, {5, 0, 6}, {4, 0, 6}, {4, 0, 6}},
      {-0.5f, -1.5f, {0, 0, -1}, {0, 0, -1}, {-1, 0, -2}},
      {3.0f, -2.0f, {3, 0, -2}, {3, 0, -2}, {3, 0, -2}},
      {0.99f, 7.01f, {1, 0, 8}, {0, 0, 7}, {0, 0, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
    EXPECT_EQ(CeilCell(c.x, c.z), c.ceil);
    EXPECT_EQ(TruncateCell(c.x, c.z), c.trunc);
    EXPECT_EQ(FloorCell(c.x, c.z), c.floor);
  }
  GroundItem item;
  item.SetPosition(engine::Vector3(4.2f, 0, 6.0f));
  EXPECT_EQ(item.GetPositionInt(), Vec3i(5, 0, 6)) << "an item's cell rounds up";
  // The negative depth matters here: floor would turn -1.5 into -2, while truncation gives -1.
  item.size = engine::Vector3(2.9f, 0.25f, -1.5f);
  EXPECT_EQ(item.GetSizeInt(), Vec3i(2, 0, -1)) << "sizes truncate toward zero";
  EXPECT_EQ(item.GetSizeIntV2(), Vec2i(2, -1));
}

TEST(RingSearch, OrderWithAndWithoutDiagonals) {
  TestGrid grid;
  grid.Show({".....", ".....", ".....", ".....", "....."});
  GroundItem item = MakeItem(1, 2, 2);
  // Turns cells into offsets from the item's own cell (2, 2), so the expected lists read as
  // directions.
  auto rel = [&](const std::vector<Vec3i>& cells) {
    std::vector<Vec2i> out;
    for (Vec3i c : cells) out.push_back({c.x - 2, c.z - 2});
    return out;
  };
  // The result is ordered by x and then by z, so the left neighbour comes first and the right one
  // last. The random pick indexes such a list, which makes the order part of the behaviour.
  auto& plain = item.GetOuterCellsBase(grid, {1, 1}, false, false, false, false, false, false, -1, false, false);
  EXPECT_EQ(rel(plain), (std::vector<Vec2i>{{-1, 0}, {0, -1}, {0, 1}, {1, 0}}));
  auto& diagonal = item.GetOuterCellsBase(grid, {1, 1}, true, false, false, false, false, false, -1, false, false);
  EXPECT_EQ(rel(diagonal),
            (std::vector<Vec2i>{{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}));
  // A range of (0, 0) has no ring, so the item's own cell appears because the self flag is set.
  auto& self = item.GetOuterCellsBase(grid, {0, 0}, false, false, false, true, false, false, -1, false, false);
  EXPECT_EQ(rel(self), (std::vector<Vec2i>{{0, 0}}));
  // Since plain is the item's member list, it now holds the self result and no longer the four
  // neighbours. A caller that needs an earlier result has to copy it first.
  EXPECT_EQ(&plain, &item.OuterCellResult) << "one list, reused";

  // A 2 x 1 item, range (1, 0): only the cells left and right of it.
  GroundItem wide = MakeItem(2, 1, 1, 2, 1);
  // The item covers x 1 and 2 at z 1. A range of 1 in x reaches 0 and 3, and 0 in z stays on the
  // row, so the diagonal flag adds nothing.
  auto& sides = wide.GetOuterCellsBase(grid, {1, 0}, true, false, false, false, false, false, -1, false, false);
  EXPECT_EQ(sides, (std::vector<Vec3i>{{0, 0, 1}, {3, 0, 1}}));
}

TEST(RingSearch, FiltersInOrder) {
  TestGrid grid;
  // With 1 as the sole unlocked entry, the middle cell shown as 3 is the locked one.
  grid.unlocked = {1};
  grid.Show({"...", ".3.", "..."});
  GroundItem item = MakeItem(1, 1, 2);      // top middle
  GroundItem other = MakeItem(2, 0, 2);     // top left, solid
  grid.UpdateBaseItemNodes(item, Action::ADD);
  grid.UpdateBaseItemNodes(other, Action::ADD);
  // Ring (1, 1) with diagonals around (1, 2): (0,1) (0,2)other (1,1)locked (2,1) (2,2); z 3 is off the grid.
  auto& active = item.GetOuterCellsBase(grid, {1, 1}, true, false, true, false, false, false, -1, false, false);
  EXPECT_EQ(active, (std::vector<Vec3i>{{0, 0, 1}, {2, 0, 1}, {2, 0, 2}}));
  // Allowing items brings back (0, 2), held by the other item, but not the locked (1, 1): three
  // cells become four.
  auto& allowing = item.GetOuterCellsBase(grid, {1, 1}, true, false, true, false, true, false, -1, false, false);
  EXPECT_EQ(allowing.size(), 4u) << "the held cell counts when items are allowed";
  auto& walkable = item.GetOuterCellsBase(grid, {1, 1}, true, true, false, false, false, false, -1, false, false);
  EXPECT_EQ(walkable, (std::vector<Vec3i>{{0, 0, 1}, {2, 0, 1}, {2, 0, 2}}));
  // Range 1 x 1 blocks starting at each cell: (2, 2) is fine, (0, 1) fine.
  auto& ranged = item.GetOuterCellsBase(grid, {1, 1}, true, false, true, false, false, false, -1, false, true);
  EXPECT_EQ(ranged, (std::vector<Vec3i>{{0, 0, 1}, {2, 0, 1}, {2, 0, 2}}));
  // Self with the item's own id as target: its cell counts as free.
  auto& self = item.GetOuterCellsBase(grid, {0, 0}, false, false, true, true, false, true, -1, false, false);
  EXPECT_EQ(self, (std::vector<Vec3i>{{1, 0, 2}}));
  // This overload answers null where the base search gives an empty list, so the pointer has to be
  // tested before it is read.
  EXPECT_EQ(item.GetOuterCells(grid, {0, 0}, false, true, false, -1), nullptr) << "empty: none";
}

TEST(RingSearch, RandomCellWidensUntilTheLimit) {
  TestGrid grid;
  grid.config.outerCellsRangeLimit = 8;
  grid.Show({"~~~~~~~.", "~~~~~~~~", "~~~~~~~~"});
  GroundItem item = MakeItem(1, 0, 0);
  Vec3i cell;
  // Ranges 1, 2, 4 find nothing; range 8 reaches the limit.
  EXPECT_FALSE(item.GetOuterCells(grid, {1, 1}, cell, false, true, true, false, false, -1, false));
  // The limit itself is excluded: 8 stops the search before range 8, while 9 lets it run. The one
  // usable cell is 7 columns away, so range 4 falls short and 8 is the first to reach it.
  grid.config.outerCellsRangeLimit = 9;
  ASSERT_TRUE(item.GetOuterCells(grid, {1, 1}, cell, false, true, true, false, false, -1, false));
  EXPECT_EQ(cell, Vec3i(7, 0, 2));
  EXPECT_FALSE(item.GetOuterCells(grid, {9, 1}, cell, false, true, true, false, false, -1, false));
  // A failed search writes zeros over the (7, 0, 2) of the last success. As (0, 0, 0) is also a
  // real cell, the return value alone tells whether the cell means anything.
  EXPECT_EQ(cell, Vec3i(0, 0, 0));
}

TEST(RingSearch, ARangeOfZeroStillEnds) {
  TestGrid grid;
  grid.Show({"...", "..."});
  GroundItem item = MakeItem(1, 0, 0);
  grid.UpdateBaseItemNodes(item, Action::ADD);
  Vec3i cell;
  grid.draws = {2};
  // Range (0, 0) holds no ring cells; it widens from 1 instead of doubling 0.
  ASSERT_TRUE(item.GetOuterCells(grid, {0, 0}, cell, false, true, true, false, false, -1, false));
  // From the corner (0, 0) a range of 1 finds (0, 1), (1, 0) and (1, 1). The draw is therefore
  // made among three, and the scripted 2 picks the last.
  EXPECT_EQ(grid.drawCounts, std::vector<int>{3});
  EXPECT_EQ(cell, Vec3i(1, 0, 1));
  TestGrid none;
  none.Show({"~~", "~~"});
  // With no usable cell, the search ends because the range grows to the limit; a 0 that was
  // doubled would stay 0 for good.
  EXPECT_FALSE(item.GetOuterCells(none, {0, 0}, cell, false, true, true, false, false, -1, false));
}

TEST(RingSearch, ReachTestKeepsCellsThatReachTheStart) {
  TestGrid grid;
  grid.start = {0, 0, 0};
  grid.Show({"....", "....", "...."});
  // A fixed wall at x 2 on rows 0 and 1 only.
  std::vector<GroundItem> wall{MakeItem(10, 2, 0), MakeItem(11, 2, 1), MakeItem(12, 2, 2)};
  // Set before the claim below, which writes the flag into the grid's cells.
  for (GroundItem& w : wall) w.blocksReachStartPoint = true;
  for (GroundItem& w : wall) grid.UpdateBaseItemNodes(w, Action::ADD);
  GroundItem item = MakeItem(1, 3, 1);
  grid.UpdateBaseItemNodes(item, Action::ADD);
  auto& cells = item.GetOuterCellsBase(grid, {1, 1}, false, false, true, false, false, false, -1, true, false);
  EXPECT_TRUE(cells.empty()) << "the wall cuts x 3 off";
  // Freeing (2, 2) opens the way for both cells. (3, 0) gets there through the item's own cell (3,
  // 1), which doesn't block because the item lacks the blocking flag.
  grid.UpdateBaseItemNodes(wall[2], Action::REMOVE);
  auto& open = item.GetOuterCellsBase(grid, {1, 1}, false, false, true, false, false, false, -1, true, false);
  EXPECT_EQ(open, (std::vector<Vec3i>{{3, 0, 0}, {3, 0, 2}}));
}

// Coordinates from a saved scene or an authored layout can be anything; cells
// stay defined for every float, and an item refuses a position off the map's
// range before its cell is computed.
TEST(Footprint, CoordinatesOutsideTheMapsRangeAreRefused) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float x, z;
    bool accepted;
    Vec3i ceil;  // what CeilCell gives either way
  };
  // As a float, 2147483647 rounds up to 2147483648, one more than an int holds, so converting it
  // without a clamp would be undefined. Not-a-number has no nearest bound and becomes 0.
  const Case cases[] = {
      {"int max", 2147483647.0f, 3.0f, false, {kMaxCellCoordinate, 0, 3}},
      {"int min", 3.0f, -2147483648.0f, false, {3, 0, -kMaxCellCoordinate}},
      {"1e30", 1e30f, 1e30f, false, {kMaxCellCoordinate, 0, kMaxCellCoordinate}},
      {"infinite", -inf, 0.0f, false, {-kMaxCellCoordinate, 0, 0}},
      {"not a number", std::nanf(""), 1.0f, false, {0, 0, 1}},
      {"just past the bound", kMaxCellCoordinate + 1.0f, 0.0f, false, {kMaxCellCoordinate, 0, 0}},
      {"at the bound", static_cast<float>(kMaxCellCoordinate), 0.0f, true, {kMaxCellCoordinate, 0, 0}},
      {"far side of a big map", 1023.5f, -12.0f, true, {1024, 0, -12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CeilCell(c.x, c.z), c.ceil);
    const Vec3i t = TruncateCell(c.x, c.z), f = FloorCell(c.x, c.z);
    // The clamp also keeps std::abs defined, since the lowest int has no positive counterpart.
    EXPECT_LE(std::abs(t.x), kMaxCellCoordinate);
    EXPECT_LE(std::abs(f.z), kMaxCellCoordinate);

    GroundItem item = MakeItem(1, 5, 7, 2, 3);
    // A new capture for each case, so an error logged by an earlier case can't satisfy or spoil
    // this one.
    engine::LogCapture log;
    item.SetPosition(engine::Vector3(c.x, 0, c.z));
    if (c.accepted) {
      EXPECT_EQ(item.GetPositionInt(), c.ceil);
      EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "outside the map's range"));
    } else {
      EXPECT_EQ(item.GetPositionInt(), Vec3i(5, 0, 7)) << "the item stays where it was";
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "outside the map's range"));
      // Its cells and rings are still sums of small numbers.
      EXPECT_EQ(item.GetPointsInt().front(), Vec3i(5, 0, 7));
    }
  }
}
