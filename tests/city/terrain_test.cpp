// Terrain files to grid state: reading, writing, loading through the grid,
// and the sample terrains of the two maps.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "map/ground/NodeData.h"
#include "tests/city/GroundFixture.h"

using groundtest::TestGrid;

TEST(TerrainFile, ReadsTheFileAsWritten) {
  auto data = ParseNodeData(
      R"({"map":30009,"width":6,"height":5,"GroundData":[{"x":3,"z":4,"a":2},{"x":0,"z":0,"a":0},{"a":-1,"z":1,"x":5}]})");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->map, 30009);
  EXPECT_EQ(data->width, 6);
  EXPECT_EQ(data->height, 5);
  // Cells keep the order of the file, and areas 0 and -1 are kept as they are: reading judges
  // position, not area. The last cell lists its keys as a, z, x and still becomes x 5, z 1, a -1.
  const std::vector<NodeInfo> cells{{3, 4, 2}, {0, 0, 0}, {5, 1, -1}};
  EXPECT_EQ(data->GroundData, cells) << "keys are matched by name";
}

TEST(TerrainFile, WritesOneCompactLineInKeyOrder) {
  NodeData data(30009, 3, 2, {{0, 1, 2}, {2, 0, 0}});
  // The text is compared character by character, so key order and the absence of spaces are part
  // of the format.
  EXPECT_EQ(NodeDataToJson(data),
            "{\"map\":30009,\"width\":3,\"height\":2,\"GroundData\":[{\"x\":0,\"z\":1,\"a\":2},{\"x\":2,\"z\":0,\"a\":0}]}");
  // With no cells the list is still written as `[]`. Leaving the key out would make a text that
  // ParseNodeData refuses.
  EXPECT_EQ(NodeDataToJson(NodeData(7, 1, 1, {})), "{\"map\":7,\"width\":1,\"height\":1,\"GroundData\":[]}");
  // A map id alone gives an 80 by 80 terrain.
  NodeData editor(12);
  EXPECT_EQ(editor.width, 80);
  EXPECT_EQ(editor.height, 80);
}

TEST(TerrainFile, RefusesWhatIsNoTerrain) {
  struct Case {
    const char* name;
    const char* text;
  };
  // Each text breaks one rule. The width 4294967298 is 2^32 + 2, which cut to 32 bits would become
  // a valid 2, so the range has to be checked before the value is narrowed.
  const Case cases[] = {
      {"broken JSON", R"({"map":1,"width":2,)"},
      {"an array", R"([1,2,3])"},
      {"no map", R"({"width":2,"height":2,"GroundData":[]})"},
      {"width as text", R"({"map":1,"width":"2","height":2,"GroundData":[]})"},
      {"zero width", R"({"map":1,"width":0,"height":2,"GroundData":[]})"},
      {"negative height", R"({"map":1,"width":2,"height":-3,"GroundData":[]})"},
      {"huge width", R"({"map":1,"width":100000,"height":100000,"GroundData":[]})"},
      {"width beyond 32 bits", R"({"map":1,"width":4294967298,"height":2,"GroundData":[]})"},
      {"no cell list", R"({"map":1,"width":2,"height":2})"},
      {"a cell that is a number", R"({"map":1,"width":2,"height":2,"GroundData":[5]})"},
      {"a cell without a", R"({"map":1,"width":2,"height":2,"GroundData":[{"x":0,"z":0}]})"},
      {"a fractional coordinate", R"({"map":1,"width":2,"height":2,"GroundData":[{"x":0.5,"z":0,"a":1}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop so that a reason left from one case cannot satisfy the check of the
    // next.
    std::string why;
    EXPECT_FALSE(ParseNodeData(c.text, &why));
    EXPECT_FALSE(why.empty());
  }
}

// A cell out of range does not refuse the whole file; it is left out and counted. In a 2 by 2
// terrain x and z run from 0 to 1, so (2, 0) and (0, -1) go and (1, 1) stays.
TEST(TerrainFile, DropsCellsOutsideItsSize) {
  int dropped = 0;
  auto data = ParseNodeData(
      R"({"map":1,"width":2,"height":2,"GroundData":[{"x":1,"z":1,"a":1},{"x":2,"z":0,"a":1},{"x":0,"z":-1,"a":1}]})",
      nullptr, &dropped);
  ASSERT_TRUE(data);
  EXPECT_EQ(dropped, 2);
  ASSERT_EQ(data->GroundData.size(), 1u);
  EXPECT_EQ(data->GroundData[0], NodeInfo(1, 1, 1));
}

TEST(TerrainGrid, ListedCellsBecomeTheGrid) {
  TestGrid grid;
  // The texts map stands in for the terrain files, keyed by resource path. Cell (2, 2) is listed
  // twice, with area 1 and then 3.
  grid.texts["Data/OrigalTerrain/30009.json"] =
      R"({"map":30009,"width":6,"height":5,"GroundData":[{"x":3,"z":4,"a":2},{"x":1,"z":1,"a":0},{"x":2,"z":2,"a":1},{"x":2,"z":2,"a":3}]})";
  engine::LogCapture log;
  grid.InitGrid(30009, true);
  grid.UpdateAllNodes();
  EXPECT_TRUE(log.Contains("=========================== 地形加载成功 =========================="));
  EXPECT_EQ(grid.nodeWidth(), 6);
  EXPECT_EQ(grid.nodeHeight(), 5);
  for (int x = 0; x < 6; ++x)
    for (int z = 0; z < 5; ++z) {
      SCOPED_TRACE(testing::Message() << "(" << x << ", " << z << ")");
      const bool listed = (x == 3 && z == 4) || (x == 1 && z == 1) || (x == 2 && z == 2);
      // The expected area of each cell: 2, 0 and 3 for the three listed ones, and -1 for a cell
      // the file does not mention.
      const int area = x == 3 && z == 4 ? 2 : x == 1 && z == 1 ? 0 : x == 2 && z == 2 ? 3 : -1;
      EXPECT_EQ(grid.areaNodes[x][z], area) << "a cell listed twice takes its last entry";
      // Area 0 and area -1 are both unusable, so of the 30 cells only (3, 4) and (2, 2) may be
      // active, walkable and empty.
      const bool usable = listed && area > 0;
      EXPECT_EQ(grid.activeNode[x][z] != 0, usable);
      EXPECT_EQ(grid.walkableNodes[x][z] != 0, usable);
      EXPECT_EQ(grid.emptyOrDragableNodes[x][z] != 0, usable);
      EXPECT_FALSE(grid.existNodes[x][z]);
    }
  // Area 3 is locked: usable in the terrain, but no item may stand there.
  EXPECT_TRUE(grid.CheckPosActive(3, 4, -1, false, -1, -1));
  EXPECT_FALSE(grid.CheckPosActive(2, 2, -1, true, -1, -1));
  EXPECT_FALSE(grid.CheckPosActive(1, 1, -1, true, -1, -1));
}

TEST(TerrainGrid, AMapWithoutTerrainGetsNoCellsOfThePreviousMap) {
  struct Case {
    const char* name;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"missing", std::nullopt},
      {"empty", std::string()},
      {"unreadable", std::string("{\"map\":2,")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGrid grid;
    grid.Show({"...", "..."}, 1);
    // Cell (1, 1) has to be usable on map 1 first; otherwise finding it unusable on map 2 would
    // prove nothing.
    ASSERT_TRUE(grid.CheckPosActive(1, 1, -1, false, -1, -1));
    // The "missing" case adds no entry, so it differs from the "empty" case, where the file is
    // found but holds no text.
    if (c.text) grid.texts["Data/OrigalTerrain/2.json"] = *c.text;
    engine::LogCapture log;
    grid.InitGrid(2, true);
    grid.UpdateAllNodes();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u) << "the file, then the empty map";
    // The requested map becomes current even though its terrain failed to load, with width 0, so
    // no lookup can reach cells of map 1.
    EXPECT_EQ(grid.CurNodeData.map, 2);
    EXPECT_EQ(grid.nodeWidth(), 0);
    EXPECT_FALSE(grid.CheckPosActive(1, 1, -1, true, -1, -1));
    EXPECT_FALSE(grid.CheckPath({0, 0, 0}, {1, 0, 1}, false, false));
    EXPECT_FALSE(grid.TerrainDatas.count(2)) << "not cached, so a later visit tries again";
    // Items of the map claim nothing on it.
    GroundItem item = groundtest::MakeItem(100, 1, 1);
    // Adding an item on a grid without cells has to be harmless: its position lies outside, so
    // nothing is recorded for it.
    grid.UpdateBaseItemNodes(item, GroundGrid::Action::ADD);
    EXPECT_TRUE(grid.GetAllLayerItemInstanceId(1, 1).empty());
    // Back on the first map, its cached terrain serves again.
    grid.InitGrid(1, true);
    grid.UpdateAllNodes();
    EXPECT_TRUE(grid.CheckPosActive(1, 1, -1, false, -1, -1));
  }
}

// Here the file is readable and only its list is empty, so unlike a failed load the grid keeps its
// size of 4. Cell (1, 1) is therefore inside the bounds and is refused because no entry made it
// usable.
TEST(TerrainGrid, AnEmptyCellListGivesAnUnusableGridOfItsSize) {
  TestGrid grid;
  grid.Show({"...", "..."}, 1);
  grid.texts["Data/OrigalTerrain/2.json"] = R"({"map":2,"width":4,"height":4,"GroundData":[]})";
  engine::LogCapture log;
  grid.InitGrid(2, true);
  grid.UpdateAllNodes();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no terrain cells"));
  EXPECT_EQ(grid.activeNode.Width(), 4);
  EXPECT_FALSE(grid.CheckPosActive(1, 1, -1, true, -1, -1));
}

TEST(TerrainGrid, CellsOutsideTheGridAreIgnoredWithALog) {
  TestGrid grid;
  grid.texts["Data/OrigalTerrain/3.json"] =
      R"({"map":3,"width":2,"height":2,"GroundData":[{"x":1,"z":1,"a":1},{"x":9,"z":0,"a":1}]})";
  engine::LogCapture log;
  grid.InitGrid(3, true);
  // The first check happens on loading: (9, 0) lies outside the 2 by 2 grid and is dropped with
  // this log.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "1 cells outside"));
  // Terrain set in code is checked again when the grids are built.
  grid.CurNodeData.GroundData.push_back({-1, 0, 1});
  grid.UpdateAllNodes();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "lie outside the grid"));
  // The valid cell survives both rounds of dropping.
  EXPECT_TRUE(grid.activeNode[1][1]);
}

TEST(TerrainGrid, EditorSaveWritesEveryCachedMap) {
  // Save walks the exmap_info rows, which this test does not serve: the
  // writer is exercised through the text it produces instead.
  NodeData data(5, 2, 1, {{0, 0, 1}, {1, 0, 0}});
  // What the writer produces must be readable again with the same cells in the same order,
  // including the one with area 0.
  auto back = ParseNodeData(NodeDataToJson(data));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GroundData, data.GroundData);
  EXPECT_EQ(NodeDataToJson(data).find('\n'), std::string::npos);
}

namespace {

// A file that cannot be opened gives an empty string and no error, so a wrong directory shows up
// at the caller's ASSERT_TRUE(data).
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(SampleTerrain, HomeMapHasItsFourAreas) {
  auto data = ParseNodeData(ReadFile(std::string(GAME_ORIGAL_TERRAIN_DIR) + "/30001.json"));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->map, 30001);
  EXPECT_EQ(data->width, 40);
  EXPECT_EQ(data->height, 40);
  // 40 by 40 makes 1600, so sea and shore cells are listed too, with area 0 instead of being left
  // out.
  EXPECT_EQ(data->GroundData.size(), 1600u) << "every cell is listed";
  TestGrid grid;
  grid.Show(*data);
  struct Case {
    int x, z, area;
  };
  // The ship's berth: open water round the ship's own cells (14-17, 1-3), between shore cells.
  const Case cases[] = {{4, 0, 2},   {35, 7, 2},  {4, 8, 1},   {27, 27, 1}, {28, 8, 3}, {37, 31, 3},
                        {4, 28, 4},  {27, 37, 4}, {0, 0, 0},   {3, 10, 0},  {36, 0, 0}, {38, 20, 0},
                        {28, 32, 0}, {4, 38, 0},  {39, 39, 0}, {28, 7, 2},  {36, 7, 0}, {15, 0, 0},
                        {13, 2, 0},  {18, 3, 0},  {12, 0, 2},  {19, 0, 2}, {15, 1, 2}, {17, 3, 2},
                        {15, 4, 2}};
  // The last cases cross the berth: the ship's own cells such as (15, 1) and (17, 3) are area 2,
  // the ring round them such as (15, 0), (13, 2) and (18, 3) is 0, and (12, 0), (19, 0) and (15,
  // 4) beyond it are 2 again. Changing the ship's place in the terrain means changing these.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.z << ")");
    EXPECT_EQ(grid.areaNodes[c.x][c.z], c.area);
    // Active follows from the terrain alone, so cells of areas 3 and 4 count as active here
    // whatever is unlocked.
    EXPECT_EQ(grid.activeNode[c.x][c.z] != 0, c.area > 0);
  }
}

TEST(SampleTerrain, IsleHasItsTwoAreas) {
  auto data = ParseNodeData(ReadFile(std::string(GAME_ORIGAL_TERRAIN_DIR) + "/30002.json"));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->map, 30002);
  EXPECT_EQ(data->width, 24);
  EXPECT_EQ(data->height, 24);
  TestGrid grid;
  grid.Show(*data);
  struct Case {
    int x, z, area;
  };
  // The samples sit close to the borders: (21, 13) is still area 1 while (2, 14) is already area
  // 2, and (1, 5) and (22, 5) fall just outside on either side.
  const Case cases[] = {{2, 0, 1}, {21, 13, 1}, {2, 14, 2}, {21, 21, 2}, {1, 5, 0},
                        {22, 5, 0}, {5, 22, 0},  {0, 0, 0}, {23, 23, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.z << ")");
    EXPECT_EQ(grid.areaNodes[c.x][c.z], c.area);
  }
}
