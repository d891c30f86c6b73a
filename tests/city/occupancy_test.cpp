// Occupancy arithmetic: claims and releases in layers, the merged grids, the
// free test of a layer and the side cells of large movable items.
#include <gtest/gtest.h>

#include "tests/city/GroundFixture.h"

using groundtest::MakeItem;
using groundtest::TestGrid;
using Action = GroundGrid::Action;

// Checks who may hold a cell and what the grid reports about it. A GroundLayer stores one item id
// per cell with its walkable and dragable flags, and the grid merges its layers into existNodes,
// walkableNodes and emptyOrDragableNodes. AddNodes claims a single cell, while UpdateBaseItemNodes
// claims or releases an item's footprint and can trigger a bounce. The first holder keeps a cell
// and a release must name that holder, so the order of claims, moves and releases decides the
// outcome.
TEST(GroundLayer, FreeTestForAskers) {
  GroundLayer layer(0, 3, 1);
  ASSERT_TRUE(layer.AddNodes(1, 0, 7, false, false));
  ASSERT_TRUE(layer.AddNodes(2, 0, 0, false, false));
  struct Case {
    const char* name;
    int x;
    double tar, finder;
    bool free;
  };
  // The asker may be the target or the finder, and -1 stands for neither. A cell outside the layer
  // reads as free, so this test can't replace a bounds check.
  const Case cases[] = {
      {"empty cell", 0, -1, -1, true},
      {"held, no asker", 1, -1, -1, false},
      {"held by the target", 1, 7, -1, true},
      {"held by the finder", 1, -1, 7, true},
      {"held by another target", 1, 8, -1, false},
      {"target and finder both other", 1, 8, 9, false},
      {"an id of 0 never matches", 2, 0, 0, false},
      {"an id of 0 as target with a finder", 2, 0, 5, false},
      {"outside the layer", 3, -1, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(layer.CheckPosActive(c.x, 0, c.tar, c.finder), c.free);
  }
}

TEST(GroundLayer, ClaimsAndReleases) {
  GroundLayer layer(3, 2, 2);
  EXPECT_EQ(layer.layer, 3);
  EXPECT_EQ(layer.instanceNodes[1][1], -1);
  EXPECT_TRUE(layer.AddNodes(1, 1, 5, true, false));
  EXPECT_FALSE(layer.AddNodes(1, 1, 5, true, true)) << "the same item again is refused too";
  EXPECT_FALSE(layer.AddNodes(1, 1, 6, true, true));
  EXPECT_TRUE(layer.CheckWalkable(1, 1));
  // Both refused claims asked for a dragable cell; the flags are still those of the claim that was
  // accepted.
  EXPECT_FALSE(layer.CheckDragable(1, 1));
  EXPECT_FALSE(layer.RemoveNodes(1, 1, 6.0));
  EXPECT_TRUE(layer.RemoveNodes(1, 1, 5.0));
  EXPECT_EQ(layer.instanceNodes[1][1], -1);
  // A release drops the flags with the id, so an empty cell in a layer reads as not walkable.
  EXPECT_FALSE(layer.CheckWalkable(1, 1));
  EXPECT_FALSE(layer.AddNodes(2, 0, 5, true, true)) << "no cell there to hold the claim";
  // The id passed equals the empty mark of -1, yet a column outside the layer still releases
  // nothing.
  EXPECT_FALSE(layer.RemoveNodes(-1, 0, -1.0));
}

TEST(Occupancy, TwoLayersShareACell) {
  struct Case {
    const char* name;
    bool walk0, drag0, walk1, drag1;
    bool walkable, emptyOrDragable;
  };
  // Each merged flag is the AND of the two holders: one solid holder makes the cell unwalkable,
  // and one fixed holder makes emptyOrDragable false. The two flags don't affect each other.
  const Case cases[] = {
      {"both solid and fixed", false, false, false, false, false, false},
      {"both walkable and movable", true, true, true, true, true, true},
      {"one walkable", true, true, false, true, false, true},
      {"one fixed", true, true, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGrid grid;
    grid.Show({"...."});
    ASSERT_TRUE(grid.AddNodes(1, 0, 0, 10, c.walk0, c.drag0));
    GroundItem second = MakeItem(11, 1, 0, 1, 1, 1);
    second.walkable = c.walk1;
    // The claim stores the opposite of this flag as dragable, hence the negation.
    second.blocksReachStartPoint = !c.drag1;
    grid.UpdateBaseItemNodes(second, Action::ADD);
    EXPECT_TRUE(grid.existNodes[1][0]);
    EXPECT_EQ(grid.walkableNodes[1][0] != 0, c.walkable);
    EXPECT_EQ(grid.emptyOrDragableNodes[1][0] != 0, c.emptyOrDragable);
    EXPECT_EQ(grid.GetAllLayerItemInstanceId(1, 0), (std::vector<int>{10, 11}));
    grid.UpdateBaseItemNodes(second, Action::REMOVE);
    EXPECT_TRUE(grid.existNodes[1][0]) << "layer 0 still holds it";
    // With layer 1 released, the merged flag falls back to what layer 0 alone says.
    EXPECT_EQ(grid.walkableNodes[1][0] != 0, c.walk0);
  }
}

TEST(Occupancy, FootprintClaimsSkipHeldCellsAndBounceOnce) {
  TestGrid grid;
  grid.Show({"....", "....", "...."});
  GroundItem a = MakeItem(1, 1, 1);
  grid.UpdateBaseItemNodes(a, Action::ADD, true, true);
  ASSERT_EQ(grid.bounces.size(), 1u);
  EXPECT_TRUE(grid.bounces[0].second) << "soft flag passed on";

  // 2 x 2 over (0..1, 0..1): (1, 1) belongs to a and stays with it.
  GroundItem b = MakeItem(2, 0, 0, 2, 2);
  grid.bounces.clear();
  grid.UpdateBaseItemNodes(b, Action::ADD, true, false);
  EXPECT_EQ(grid.bounces.size(), 1u) << "one bounce however many cells";
  EXPECT_EQ(grid.groundLayers[0].instanceNodes[1][1], 1);
  EXPECT_EQ(grid.groundLayers[0].instanceNodes[0][0], 2);
  EXPECT_EQ(grid.groundLayers[0].instanceNodes[1][0], 2);
  EXPECT_EQ(grid.groundLayers[0].instanceNodes[0][1], 2);

  grid.bounces.clear();
  // The cells b could claim are already its own, and a repeated claim counts as refused, so there
  // is nothing to bounce for.
  grid.UpdateBaseItemNodes(b, Action::ADD, true, false);
  EXPECT_TRUE(grid.bounces.empty()) << "nothing claimed the second time";

  // Moved without releasing first: only the cells it still holds at the new place go.
  b.SetPosition(engine::Vector3(1, 0, 0));
  // The footprint is now x 1 to 2, z 0 to 1, where b holds just (1, 0). Its claims at x 0 stay
  // behind under its id, so an item has to be released before it is moved.
  grid.UpdateBaseItemNodes(b, Action::REMOVE);
  EXPECT_EQ(grid.groundLayers[0].instanceNodes[1][0], -1);
  EXPECT_EQ(grid.groundLayers[0].instanceNodes[0][0], 2);
  EXPECT_EQ(grid.groundLayers[0].instanceNodes[1][1], 1);
  EXPECT_FALSE(grid.existNodes[1][0]);
}

TEST(Occupancy, EndPositionClaimStopsAtTheFirstHeldCell) {
  TestGrid grid;
  grid.Show({"....", "...."});
  GroundItem blocker = MakeItem(1, 1, 0);
  grid.UpdateBaseItemNodes(blocker, Action::ADD);
  GroundItem walker = MakeItem(2, 3, 0, 2, 2);
  // This overload claims the footprint as if the item stood at the given cell, although the walker
  // itself is at (3, 0). Unlike the other one, it gives up at a held cell instead of skipping it.
  grid.UpdateBaseItemNodes(walker, Vec3i(0, 0, 0), Action::ADD, true);
  // Visit order (0,0) (0,1) (1,0) (1,1): stops at (1,0), leaving (1,1) unvisited.
  EXPECT_EQ(grid.groundLayers[0].instanceNodes[0][0], 2);
  EXPECT_EQ(grid.groundLayers[0].instanceNodes[0][1], 2);
  EXPECT_EQ(grid.groundLayers[0].instanceNodes[1][0], 1);
  EXPECT_EQ(grid.groundLayers[0].instanceNodes[1][1], -1);
  EXPECT_EQ(grid.bounces.size(), 2u) << "a bounce after every accepted cell";
}

TEST(Occupancy, AReleasedCellReadsFreeEvenOnUnusableTerrain) {
  TestGrid grid;
  grid.Show({"0."});
  // A direct claim succeeds even on unusable terrain; the terrain is tracked apart, in activeNode.
  ASSERT_TRUE(grid.AddNodes(0, 0, 0, 4, false, false));
  GroundItem item = MakeItem(4, 0, 0);
  grid.UpdateBaseItemNodes(item, Action::REMOVE);
  EXPECT_TRUE(grid.walkableNodes[0][0]) << "the terrain is not read again";
  EXPECT_TRUE(grid.emptyOrDragableNodes[0][0]);
  EXPECT_FALSE(grid.activeNode[0][0]);
  // After the release, activeNode is what still closes this cell. Code that reads walkableNodes
  // alone would take it for open ground.
  EXPECT_FALSE(grid.CheckPosWalkable(0, 0));
}

TEST(Occupancy, ClaimsOutsideTheGridAreRefusedAndLoggedOnce) {
  TestGrid grid;
  grid.Show({"...", "..."});
  engine::LogCapture log;
  EXPECT_FALSE(grid.AddNodes(3, 0, 0, 9, false, false));
  EXPECT_FALSE(grid.AddNodes(0, -1, 0, 9, false, false));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  log.Clear();
  // A 3 x 3 footprint at (1, 0) reaches out on five cells: one line for the call.
  GroundItem big = MakeItem(9, 1, 0, 3, 3);
  grid.UpdateBaseItemNodes(big, Action::ADD);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  // The footprint spans x 1 to 3 and z 0 to 2. The four cells inside the 3 x 2 grid are claimed in
  // spite of the five outside.
  EXPECT_EQ(grid.groundLayers[0].instanceNodes[1][0], 9);
  EXPECT_EQ(grid.groundLayers[0].instanceNodes[2][1], 9);
  EXPECT_FALSE(grid.AddNodes(0, 0, 5, 9, false, false)) << "no layer 5";
}

TEST(Occupancy, ItemsThatTakeNoCellsAreIgnored) {
  TestGrid grid;
  grid.Show({"..."});
  // Three cells wide, so (1, 0) would be held if either overload below claimed anything.
  GroundItem perform = MakeItem(3, 0, 0, 3, 1);
  perform.onlyPerform = true;
  grid.UpdateBaseItemNodes(perform, Action::ADD, true);
  grid.UpdateBaseItemNodes(perform, Vec3i(0, 0, 0), Action::ADD, true);
  EXPECT_TRUE(grid.GetAllLayerItemInstanceId(1, 0).empty());
  EXPECT_TRUE(grid.bounces.empty());
}

TEST(Occupancy, RebuildAddsTheSceneItemsInOrder) {
  TestGrid grid;
  GroundItem first = MakeItem(1, 0, 0, 2, 1), second = MakeItem(2, 1, 0, 2, 1);
  // Listed before Show, because Show builds the grid and claims these items on the way.
  grid.items = {&first, &second};
  grid.Show({"...."});
  EXPECT_EQ(grid.groundLayers[0].instanceNodes[1][0], 1) << "the first in the list wins the shared cell";
  EXPECT_EQ(grid.groundLayers[0].instanceNodes[2][0], 2);
  // The second item lost (1, 0) but still got (2, 0), and one accepted cell is enough for its
  // bounce.
  EXPECT_EQ(grid.bounces.size(), 2u);
  EXPECT_EQ(grid.groundLayers.size(), 2u);
}

TEST(Occupancy, GetNodesInfoOfOneLayer) {
  TestGrid grid;
  grid.Show({".."});
  ASSERT_TRUE(grid.AddNodes(0, 0, 1, 8, true, false));
  bool exist, walkable, dragable;
  grid.GetNodesInfo(exist, walkable, dragable, 0, 0, 1, -1, -1);
  EXPECT_TRUE(exist);
  EXPECT_TRUE(walkable);
  EXPECT_FALSE(dragable);
  grid.GetNodesInfo(exist, walkable, dragable, 0, 0, 1, 8, -1);
  EXPECT_FALSE(exist) << "the target itself does not block";
  grid.GetNodesInfo(exist, walkable, dragable, 0, 0, 0, -1, -1);
  EXPECT_FALSE(exist);
  // An empty cell in a single layer reports walkable as false, so exist has to be looked at before
  // the flags.
  EXPECT_FALSE(walkable) << "an empty layer's flags";
  // Layer -1 reverses that default: with the finder as its sole holder, the cell reads as empty
  // and both flags are true.
  grid.GetNodesInfo(exist, walkable, dragable, 0, 0, -1, -1, 8);
  EXPECT_FALSE(exist);
  EXPECT_TRUE(walkable);
  EXPECT_TRUE(dragable);
}

TEST(SideCells, ALargeMovableItemLetsWalkersThroughItsLeftColumnAndBottomRow) {
  TestGrid grid;
  grid.Show({"....", "....", "...."});
  GroundItem item = MakeItem(6, 1, 1);
  item.dragable = true;
  item.walkableSideGridLimit = 3;
  // SetSize builds the side cells from dragable and the limit, so both have to be set before it.
  item.SetSize(3, 2);
  // These are offsets from the item's cell. At (1, 1) with size 3 x 2 they open the column x 1 and
  // the row z 1, which leaves (2, 2) and (3, 2) solid.
  EXPECT_EQ(item.sideNodes, (std::vector<Vec2i>{{0, 0}, {0, 1}, {1, 0}, {2, 0}}));
  grid.UpdateBaseItemNodes(item, Action::ADD);
  struct Case {
    int x, z;
    bool walkable;
  };
  const Case cases[] = {{1, 1, true}, {1, 2, true}, {2, 1, true}, {3, 1, true}, {2, 2, false}, {3, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.z << ")");
    EXPECT_EQ(grid.walkableNodes[c.x][c.z] != 0, c.walkable);
  }

  GroundItem small = MakeItem(7, 0, 0);
  small.dragable = true;
  small.walkableSideGridLimit = 3;
  // The limit applies to a side length, not to a number of cells: 2 x 2 covers four cells but has
  // no side of 3.
  small.SetSize(2, 2);
  EXPECT_TRUE(small.sideNodes.empty()) << "below the limit";
  EXPECT_FALSE(small.CheckSideNodes(0, 0));
  GroundItem fixed = MakeItem(8, 0, 0);
  fixed.walkableSideGridLimit = 3;
  fixed.SetSize(4, 4);
  EXPECT_TRUE(fixed.sideNodes.empty()) << "not movable";
}
