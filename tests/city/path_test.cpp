// The path finder's walks (its own choice rule, not a textbook A*), the
// four-direction flood, and the ground manager's grid choice per operation.
// Expected walks come from working the rule by hand on each small grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "map/ground/PathFinder.h"
#include "tests/city/GroundFixture.h"

using groundtest::CellOf;
using groundtest::MakeItem;
using groundtest::PassableFromRows;
using groundtest::TestGrid;
using Action = GroundGrid::Action;

namespace {

// Checks the walks of PathFinder, its reachability flood, and the grid queries built on both. Text
// rows become a BoolGrid, Set hands the finder that map with a start and a goal, and then FindPath
// or CheckPath runs; tests that use the finder directly call Set again before the next search.
// Small maps have walks worked out by hand, while random ones are compared with PlainSearch, a
// slower search that follows the same rule. The grid tests add which cells a query treats as open,
// how it chooses among goals, and what a reused path holds.
struct Walk {
  std::vector<Vec2i> cells;
  int cost;
};

Walk Search(const std::vector<std::string>& rows) {
  // The first string is the highest row: in {"#E", "S#"} the start is (0, 0) and the goal (1, 1).
  const BoolGrid map = PassableFromRows(rows);
  const Vec3i s = CellOf(rows, 'S'), e = CellOf(rows, 'E');
  PathFinder finder(map.Width(), map.Height());
  finder.Set(SearchParameters({static_cast<float>(s.x), static_cast<float>(s.z)},
                              {static_cast<float>(e.x), static_cast<float>(e.z)}, &map));
  Walk w{finder.FindPath(false), 0};
  // The goal's G is the cost of the walk once the search has run. Without a walk it is no cost,
  // which is why the test compares it for non-empty walks alone.
  w.cost = finder.NodeAt(e.x, e.z).G;
  return w;
}

}  // namespace

TEST(PathFinder, WalksChosenByItsOwnRule) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Vec2i> cells;
    int cost;
  };
  // A straight step costs 10 and a diagonal one 14, and the lists leave out the start. The 52
  // below is 14 + 10 + 14 + 14, while staying on the start's row until the last step would cost 10
  // + 10 + 10 + 14 = 44.
  const std::vector<Case> cases = {
      {"open ground", {".....", ".....", "..S.E", ".....", "....."}, {{3, 2}, {4, 2}}, 20},
      // A lower H wins over a lower F: the walk dips to the goal's row early
      // and costs 52 where the cheapest way costs 44.
      {"longer than the shortest", {"......", "#....S", ".E#...", "......"},
       {{4, 1}, {3, 1}, {2, 0}, {1, 1}}, 52},
      // Ties round a wall go over the top: the upper cells come first in the
      // neighbour order and win every equal choice.
      {"tie around a wall", {".....", "..#..", "S.#.E", "..#..", "....."}, {{1, 3}, {2, 4}, {3, 3}, {4, 2}}, 56},
      {"a wall in the way", {".....", ".....", "S.#.E", ".....", "....."}, {{1, 2}, {2, 3}, {3, 2}, {4, 2}}, 48},
      // The diagonal step is taken although both cells beside it are blocked.
      {"through a corner", {"#E", "S#"}, {{1, 1}}, 14},
      {"walled off", {"S#.", "##.", "..E"}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Walk w = Search(c.rows);
    EXPECT_EQ(w.cells, c.cells);
    if (!c.cells.empty()) EXPECT_EQ(w.cost, c.cost);
  }
}

TEST(PathFinder, TraversalCost) {
  // One diagonal step covers the shorter distance and straight steps the rest: 1 x 14 + 2 x 10 =
  // 34.
  EXPECT_EQ(Node::GetTraversalCost({0, 0}, {3, 1}), 34);
  EXPECT_EQ(Node::GetTraversalCost(3, 1), 34);
  EXPECT_EQ(Node::GetTraversalCost({0, 0}, {0.5f, 0}), 5);
  // The shorter part, 0.05, counts 14 times and the remaining 0.2 counts 10 times: 0.7 + 2 = 2.7.
  EXPECT_EQ(Node::GetTraversalCost({0, 0}, {0.25f, 0.05f}), 3) << "ceiling of 2.7";
}

TEST(PathFinder, FloodGoesInFourDirectionsOnly) {
  // The goal's four neighbours are blocked; only its diagonal is open.
  const std::vector<std::string> rows{"..#.", ".#E#", "S.#.", "...."};
  BoolGrid map = PassableFromRows(rows);
  PathFinder finder(4, 4);
  finder.Set(SearchParameters({0, 1}, {2, 2}, &map));
  EXPECT_FALSE(finder.CheckPath());
  finder.Set(SearchParameters({0, 1}, {2, 2}, &map));
  // The last step, (1, 1) to (2, 2), is diagonal. A walk can thus exist where the flood says no,
  // and the two calls can't stand in for each other.
  EXPECT_EQ(finder.FindPath(false), (std::vector<Vec2i>{{1, 1}, {2, 2}}));
  finder.Set(SearchParameters({0, 1}, {3, 0}, &map));
  EXPECT_TRUE(finder.CheckPath());
}

TEST(PathFinder, StartOrGoalOutsideTheFinderFindsNothing) {
  BoolGrid map(3, 3, 1);
  PathFinder finder(3, 3);
  // In each pair one end lies off the 3 x 3 map, by x or by the second coordinate, below zero or
  // past the edge.
  const std::pair<engine::Vector2, engine::Vector2> cases[] = {
      {{-1, 0}, {2, 2}}, {{0, 0}, {3, 2}}, {{0, 5}, {1, 1}}, {{0, 0}, {1, -4}}};
  for (const auto& [start, end] : cases) {
    finder.Set(SearchParameters(start, end, &map));
    EXPECT_TRUE(finder.FindPath(false).empty());
    finder.Set(SearchParameters(start, end, &map));
    EXPECT_FALSE(finder.CheckPath());
  }
  engine::LogCapture log;
  BoolGrid bigger(4, 3, 1);
  // Both ends lie inside both sizes, so the mismatch of 4 x 3 against 3 x 3 is the sole reason to
  // refuse.
  finder.Set(SearchParameters({0, 0}, {1, 1}, &bigger));
  EXPECT_TRUE(finder.FindPath(false).empty()) << "a grid of another size";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "does not match"));
}

TEST(PathFinder, FloodCoversALargeOpenMapWithoutRecursion) {
  // A million open cells: a flood that called itself once per cell could run out of stack here.
  BoolGrid map(1000, 1000, 1);
  PathFinder finder(1000, 1000);
  finder.Set(SearchParameters({0, 0}, {999, 999}, &map));
  EXPECT_TRUE(finder.CheckPath());
  // Closing the whole column x 500 splits the map, so the flood has to exhaust its half before it
  // can answer no.
  for (int z = 0; z < 1000; ++z) map[500][z] = 0;
  finder.Set(SearchParameters({0, 0}, {999, 999}, &map));
  EXPECT_FALSE(finder.CheckPath());
}

TEST(PathFinder, SearchesOneAfterAnotherDoNotCarryOver) {
  const std::vector<std::string> rows{"......", "#....S", ".E#...", "......"};
  BoolGrid map = PassableFromRows(rows);
  PathFinder finder(6, 4);
  // Searching both ways on one finder would expose costs, parents or states left over from the
  // search before.
  for (int round = 0; round < 3; ++round) {
    finder.Set(SearchParameters({5, 2}, {1, 1}, &map));
    EXPECT_EQ(finder.FindPath(false).size(), 4u);
    finder.Set(SearchParameters({1, 1}, {5, 2}, &map));
    EXPECT_FALSE(finder.FindPath(false).empty());
  }
}

class Paths : public ::testing::Test {
 protected:
  void SetUp() override { grid.Show({"......", "......", "......", "......"}); }
  TestGrid grid;
  // Must match the 6 x 4 rows shown in SetUp, because a finder refuses a map of another size.
  PathFinder finder{6, 4};
  SearchParameters parameters;
};

TEST_F(Paths, TwoPointWalks) {
  auto path = grid.GetPath(finder, parameters, {2, 0, 2}, {4, 0, 2}, true);
  EXPECT_EQ(path.nodes, (std::vector<Vec3i>{{3, 0, 2}, {4, 0, 2}}));
  EXPECT_TRUE(grid.GetPath(finder, parameters, {2, 0, 2}, {2, 0, 2}, true).nodes.empty()) << "start is goal";
  BoolGrid any(6, 4, 1);
  // Given an explicit map, the query returns the start cell when the start is the goal, whereas
  // the overload taking a bool returns no nodes.
  EXPECT_EQ(grid.GetPath(finder, parameters, {2, 0, 2}, {2, 0, 2}, any).nodes, (std::vector<Vec3i>{{2, 0, 2}}));
  // The cell counts as reachable although the walk above was empty, so an empty path doesn't by
  // itself mean that the goal is cut off.
  EXPECT_TRUE(grid.CheckPath({2, 0, 2}, {2, 0, 2}, true, false));
  EXPECT_TRUE(grid.GetPath(finder, parameters, {2, 0, 2}, {9, 0, 2}, true).nodes.empty()) << "goal off the grid";
  EXPECT_FALSE(grid.CheckPath({-1, 0, 2}, {2, 0, 2}, true, false));
}

TEST_F(Paths, TheGoalIsForcedOpen) {
  GroundItem house = MakeItem(7, 4, 1, 2, 2);
  grid.UpdateBaseItemNodes(house, Action::ADD);
  auto path = grid.GetPath(finder, parameters, {0, 0, 1}, {4, 0, 1}, true);
  ASSERT_FALSE(path.nodes.empty());
  EXPECT_EQ(path.nodes.back(), Vec3i(4, 0, 1));
  // Opening the goal doesn't open the rest of the house: (5, 2) is reached from (5, 3), its one
  // free neighbour in the four directions.
  EXPECT_TRUE(grid.CheckPath({0, 0, 1}, {5, 0, 2}, true, false));
  EXPECT_FALSE(grid.walkableNodes[4][1]) << "the merged grid is not written";
}

TEST_F(Paths, EachOperationSearchesItsGrid) {
  // Column x 2 blocked by a solid movable item, column x 4 by a walkable fixed one.
  GroundItem solid = MakeItem(7, 2, 0, 1, 4);
  GroundItem path = MakeItem(8, 4, 0, 1, 4);
  path.walkable = true;
  path.blocksReachStartPoint = true;
  grid.UpdateBaseItemNodes(solid, Action::ADD);
  grid.UpdateBaseItemNodes(path, Action::ADD);
  struct Case {
    const char* name;
    Vec3i from, to;
    bool avoid, dragable, reach;
  };
  // The first two flags select the grid: avoid off searches the usable cells, avoid on the
  // walkable cells, and both on the cells that are empty or hold a movable item. Both blocked
  // columns span all four rows, so there is no way round them.
  const Case cases[] = {
      {"usable cells ignore items", {0, 0, 0}, {5, 0, 3}, false, false, true},
      {"walkers stop at the solid item", {0, 0, 0}, {3, 0, 3}, true, false, false},
      {"walkers cross the walkable one", {3, 0, 0}, {5, 0, 3}, true, false, true},
      {"movable items do not block the dragable test", {0, 0, 0}, {3, 0, 0}, true, true, true},
      {"fixed items block the dragable test", {3, 0, 0}, {5, 0, 3}, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(grid.CheckPath(c.from, c.to, c.avoid, c.dragable), c.reach);
  }
  // Five nodes, x 1 to 5, as the start is left out. The same walk with items respected fails at x
  // 2.
  EXPECT_TRUE(grid.GetPath(finder, parameters, {0, 0, 0}, {5, 0, 0}, false).nodes.size() == 5u);
  EXPECT_TRUE(grid.GetPath(finder, parameters, {0, 0, 0}, {5, 0, 0}, true).nodes.empty());
}

TEST(PathsFromItems, ReachingTheStartFromAnItem) {
  TestGrid grid;
  grid.Show({"......", "......", "......", "......", "......"});
  // A 2 x 2 solid item at (2, 1) walled in by fixed resources except on its right.
  GroundItem item = MakeItem(9, 2, 1, 2, 2);
  grid.UpdateBaseItemNodes(item, Action::ADD);
  std::vector<GroundItem> wall;
  for (Vec3i c : {Vec3i{1, 0, 1}, Vec3i{1, 0, 2}, Vec3i{2, 0, 0}, Vec3i{3, 0, 0},
                       Vec3i{2, 0, 3}, Vec3i{3, 0, 3}}) {
    // The ids count up from 100 as the list grows, so the pieces stay distinct from each other,
    // from the item's 9 and from the cap's 200.
    wall.push_back(MakeItem(100 + static_cast<int>(wall.size()), c.x, c.z));
    wall.back().blocksReachStartPoint = true;
  }
  for (GroundItem& w : wall) grid.UpdateBaseItemNodes(w, Action::ADD);
  grid.start = {0, 0, 0};
  EXPECT_TRUE(item.CheckReachMapStartPoint(grid, true)) << "out at x 4, over the top row and down";
  GroundItem cap = MakeItem(200, 4, 1, 1, 2);
  cap.blocksReachStartPoint = true;
  grid.UpdateBaseItemNodes(cap, Action::ADD);
  // The cap fills (4, 1) and (4, 2). The open cells (4, 0) and (4, 3) touch the item diagonally,
  // and the flood doesn't step that way, so the item is shut in.
  EXPECT_FALSE(item.CheckReachMapStartPoint(grid, true));
  EXPECT_TRUE(grid.CheckPath({2, 0, 1}, {0, 0, 0}, false, false)) << "usable cells alone";
}

TEST_F(Paths, MultiGoalPicksTheShortestThenTheEarliest) {
  std::vector<Vec3i> none;
  auto path = grid.GetPath(finder, parameters, {2, 0, 1}, std::vector<Vec3i>{{0, 0, 1}, {4, 0, 1}}, none);
  ASSERT_TRUE(path);
  EXPECT_EQ(path->nodes.back(), Vec3i(0, 0, 1)) << "equal node counts: the first goal";
  // The goal listed first is three nodes away and the second two, so the list order matters just
  // for ties.
  path = grid.GetPath(finder, parameters, {2, 0, 1}, std::vector<Vec3i>{{5, 0, 1}, {0, 0, 1}}, none);
  ASSERT_TRUE(path);
  EXPECT_EQ(path->nodes.back(), Vec3i(0, 0, 1)) << "fewer nodes win";
  // A start that is itself a goal gives a path of one node, which beats the three nodes to the
  // goal listed before it.
  path = grid.GetPath(finder, parameters, {2, 0, 1}, std::vector<Vec3i>{{5, 0, 1}, {2, 0, 1}}, none);
  ASSERT_TRUE(path);
  EXPECT_EQ(path->nodes, (std::vector<Vec3i>{{2, 0, 1}})) << "standing on a goal";
  // With no goals the result is empty in the optional sense, unlike a path that holds no nodes.
  EXPECT_FALSE(grid.GetPath(finder, parameters, {2, 0, 1}, std::vector<Vec3i>{}, none));

  // Goals inside a solid ring: opened for the search.
  GroundItem ring = MakeItem(5, 4, 0, 2, 4);
  grid.UpdateBaseItemNodes(ring, Action::ADD);
  path = grid.GetPath(finder, parameters, {0, 0, 0}, std::vector<Vec3i>{{5, 0, 3}}, none);
  EXPECT_FALSE(path) << "(5, 3) is open but every way to it is held";
  // (4, 3) borders the open column x 3, so opening that one cell is enough. (5, 3) lies a column
  // deeper, and its neighbours stay held.
  path = grid.GetPath(finder, parameters, {0, 0, 0}, std::vector<Vec3i>{{4, 0, 3}}, none);
  ASSERT_TRUE(path);
}

TEST_F(Paths, AnyGoalAroundATargetWithItsCellsClosed) {
  GroundItem target = MakeItem(5, 2, 1, 2, 2);
  const std::vector<Vec3i> cells = target.GetPointsInt();
  // Goals on the far side only reachable across the target itself.
  GroundItem below = MakeItem(60, 2, 0, 2, 1), above = MakeItem(61, 2, 3, 2, 1);
  grid.UpdateBaseItemNodes(below, Action::ADD);
  grid.UpdateBaseItemNodes(above, Action::ADD);
  // The two blocks fill z 0 and z 3 of columns 2 and 3, and the closed target cells fill z 1 and
  // 2. Together they cut the grid from top to bottom.
  EXPECT_FALSE(grid.CheckPath({0, 0, 1}, std::vector<Vec3i>{{4, 0, 1}}, cells, false));
  // One reachable goal is enough: (1, 1) is on the near side, so the unreachable (4, 1) before it
  // doesn't matter.
  EXPECT_TRUE(grid.CheckPath({0, 0, 1}, std::vector<Vec3i>{{4, 0, 1}, {1, 0, 1}}, cells, false));
  EXPECT_FALSE(grid.CheckPath({0, 0, 1}, std::vector<Vec3i>{}, cells, false));
  EXPECT_TRUE(grid.CheckPath({0, 0, 1}, {4, 0, 1}, std::vector<Vec3i>{}, false)) << "the target is not on the grid";
}

TEST(PathDistance, SumOfSteps) {
  GroundGrid::Path path;
  EXPECT_FLOAT_EQ(path.GetDistanceAlongPath(), 0);
  // Lengths are straight-line distances, not step costs: (0, 0) to (3, 4) is 5, and the next node
  // adds 1.
  path.nodes = {{0, 0, 0}, {3, 0, 4}, {3, 0, 5}};
  EXPECT_FLOAT_EQ(path.GetDistanceAlongPath(), 6);
}

namespace {

// The search as plainly as it can be written: one node array set up afresh,
// an open list scanned whole and erased from at every choice. The finder
// keeps its choices in step with this on any grid.
std::vector<Vec2i> PlainSearch(const BoolGrid& map, Vec2i s, Vec2i e) {
  const int w = map.Width(), h = map.Height();
  struct N {
    int parent = -1, G = 0, H = 0;
    NodeState state = NodeState::Closed;
    bool walkable = false;
  };
  std::vector<N> n(static_cast<std::size_t>(w * h));
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      // Cells are stored column by column, so x * h + y is undone further down by k / h and k % h.
      // The factor has to be the height, or maps that aren't square would mix up their cells.
      N& c = n[static_cast<std::size_t>(x * h + y)];
      c.walkable = map[x][y] != 0;
      // Walls begin as Closed, the one state that the neighbour loop refuses.
      c.state = c.walkable ? NodeState::Untested : NodeState::Closed;
      c.H = Node::GetTraversalCost(x - e.x, y - e.y);
    }
  const int start = s.x * h + s.y, goal = e.x * h + e.y;
  n[static_cast<std::size_t>(start)].state = NodeState::Open;
  std::vector<int> open{start};
  // The order is part of the rule. Neighbours join the open list in this order, and of two equal
  // cells the one listed earlier is chosen, so another order would give other walks through ties.
  static constexpr int kEight[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
  while (!open.empty()) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < open.size(); ++i) {
      const N& a = n[static_cast<std::size_t>(open[i])];
      const N& c = n[static_cast<std::size_t>(open[at])];
      // A cell replaces the pick when its F is no higher and its H is strictly lower. A lower F
      // alone is not enough: F 40 with H 30 doesn't displace F 44 with H 30. The outcome therefore
      // depends on the order of the scan, not just on the values.
      if (a.G + a.H <= c.G + c.H && a.H < c.H) at = i;
    }
    const int cur = open[at];
    // Erasing keeps the remaining cells in order. Moving the last one into the gap would be
    // quicker but would change which cell wins a tie.
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(at));
    // The goal counts when it is picked, not when it is first reached, so its parent can still
    // change while it waits in the list.
    if (cur == goal) {
      std::vector<Vec2i> path;
      // Follows the parents back from the goal and stops before the start, which is therefore left
      // out. If both are the same cell, the walk is empty.
      for (int k = goal; k != start; k = n[static_cast<std::size_t>(k)].parent) path.push_back({k / h, k % h});
      return {path.rbegin(), path.rend()};
    }
    for (const auto& o : kEight) {
      const int x = cur / h + o[0], y = cur % h + o[1];
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      N& m = n[static_cast<std::size_t>(x * h + y)];
      if (!m.walkable || m.state == NodeState::Closed) continue;
      // The cells beside a diagonal step are not looked at, so the walk may pass between two
      // blocked corners.
      const int g = n[static_cast<std::size_t>(cur)].G + ((o[0] && o[1]) ? 14 : 10);
      // An equal cost keeps the earlier parent. A strict improvement is needed to go on, which
      // also stops cells from being listed again forever.
      if (m.state == NodeState::Open && m.G <= g) continue;
      m.state = NodeState::Open;
      m.G = g;
      m.parent = cur;
      // A cell taken off the list keeps the state Open, so a cheaper way found later puts it back
      // at the end. One that is still listed keeps its place and just gets the new cost.
      if (std::find(open.begin(), open.end(), x * h + y) == open.end()) open.push_back(x * h + y);
    }
  }
  return {};
}

// A w x h map walled at random (up to maxWalls percent), with open start and goal.
struct RandomCase {
  BoolGrid map;
  Vec2i s, e;
};
RandomCase MakeRandomCase(std::mt19937& rng, int w, int h, int maxWalls) {
  // Gives 0 to maxWalls - 1 percent, so 45 means at most 44. A maxWalls of 0 would divide by zero.
  const int walls = static_cast<int>(rng() % static_cast<unsigned>(maxWalls));
  RandomCase c{BoolGrid(w, h, 1), {}, {}};
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y)
      if (static_cast<int>(rng() % 100) < walls) c.map[x][y] = 0;
  // Values in braces are evaluated from left to right, so x is drawn before y and a seed repeats
  // the same cases.
  c.s = {static_cast<int>(rng() % w), static_cast<int>(rng() % h)};
  c.e = {static_cast<int>(rng() % w), static_cast<int>(rng() % h)};
  // Comes after the walls, since one may have landed on either end. The two ends may also be the
  // same cell, which makes the expected walk empty.
  c.map[c.s.x][c.s.y] = c.map[c.e.x][c.e.y] = 1;
  return c;
}

const std::vector<Vec2i>& FindOn(PathFinder& finder, const RandomCase& c) {
  // The finder gets the address of the case's map, so the case has to stay alive during the
  // search.
  finder.Set(SearchParameters({static_cast<float>(c.s.x), static_cast<float>(c.s.y)},
                              {static_cast<float>(c.e.x), static_cast<float>(c.e.y)}, &c.map));
  return finder.FindPath(false);
}

}  // namespace

TEST(PathFinder, KeepsToThePlainSearchOnRandomGrids) {
  // The fixed seed gives the same 400 maps on every run, so a reported round number is enough to
  // reproduce a mismatch.
  std::mt19937 rng(7);
  int found = 0;
  for (int round = 0; round < 400; ++round) {
    const int w = 4 + static_cast<int>(rng() % 40), h = 4 + static_cast<int>(rng() % 40);
    const RandomCase c = MakeRandomCase(rng, w, h, 45);
    PathFinder finder(w, h);
    const std::vector<Vec2i> ours = FindOn(finder, c);
    ASSERT_EQ(ours, PlainSearch(c.map, c.s, c.e)) << "round " << round << " " << w << "x" << h;
    found += !ours.empty();
  }
  // Two empty walks also compare equal, so without this count the test could pass on maps that are
  // nearly all blocked.
  EXPECT_GT(found, 200);
}

// One finder and one path kept across searches of every length, found or not,
// on maps that change between them: each answer is the fresh search's.
TEST(PathFinder, AReusedFinderKeepsToThePlainSearch) {
  std::mt19937 rng(11);
  constexpr int w = 30, h = 24;
  PathFinder finder(w, h);
  std::vector<Vec2i> kept;  // a caller's path, written over by each search
  int found = 0, shorter = 0;
  std::size_t last = 0;
  for (int round = 0; round < 300; ++round) {
    const RandomCase c = MakeRandomCase(rng, w, h, 50);
    const std::vector<Vec2i>& ours = FindOn(finder, c);
    // Copies into the same vector each round, so a shorter walk has to replace the whole of a
    // longer one and not just its beginning.
    kept.assign(ours.begin(), ours.end());
    ASSERT_EQ(kept, PlainSearch(c.map, c.s, c.e)) << "round " << round;
    found += !kept.empty();
    // Compared before last is updated below. A round without a walk sets last to 0, so the round
    // after it can't count as shorter.
    shorter += !kept.empty() && kept.size() < last;
    last = kept.size();
  }
  EXPECT_GT(found, 100);
  EXPECT_GT(shorter, 30) << "the rounds should hold short walks after longer ones";
}

TEST_F(Paths, AKeptPathHoldsOnlyTheLatestWalk) {
  struct Case {
    const char* name;
    Vec3i firstFrom, firstTo, from, to;
  };
  // In the second and third cases the later query finds no walk, so the nodes of the long first
  // one must be cleared and not left standing.
  const Case cases[] = {
      {"a short walk after a long one", {0, 0, 0}, {5, 0, 3}, {2, 0, 2}, {3, 0, 2}},
      {"no walk after a long one", {0, 0, 0}, {5, 0, 3}, {2, 0, 2}, {2, 0, 2}},
      {"a goal off the grid after a long one", {0, 0, 3}, {5, 0, 0}, {1, 0, 1}, {9, 0, 1}},
      {"a long walk after a short one", {2, 0, 2}, {3, 0, 2}, {5, 0, 0}, {0, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GroundGrid::Path kept;
    grid.GetPath(finder, parameters, c.firstFrom, c.firstTo, true, kept);
    grid.GetPath(finder, parameters, c.from, c.to, true, kept);
    // The expected walk comes from a new finder and new parameters, so nothing from the first
    // search can reach both sides of the comparison.
    PathFinder fresh(6, 4);
    SearchParameters freshParameters;
    EXPECT_EQ(kept.nodes, grid.GetPath(fresh, freshParameters, c.from, c.to, true).nodes);
  }
}
