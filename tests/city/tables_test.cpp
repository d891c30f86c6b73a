// The grid on configuration tables: its numbers, the camera rectangle and
// background of a map, the start cell, free cells per area, and the sample
// terrains loaded from the packaged resources.
#include <gtest/gtest.h>

#include "tables/reader/CSVHelper.h"
#include "tables/CSVManager.h"
#include "map/ground/GroundManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/scene/SceneObject.h"
#include "tests/city/GroundFixture.h"
#include "tests/playerdata/PlayerDataFixture.h"

using groundtest::MakeItem;
using Action = GroundGrid::Action;

namespace {

// Each test runs a headless engine on the packaged resources, while the table bytes come from the
// in-memory map below. The order in SetUp matters: tables left in the CSVManager singleton go
// first, then the loader hook is installed, then rows are served.
class GroundTables : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::HeadlessConfig cfg;
    cfg.resourcesPath = std::string(GAME_PACKAGED_DIR) + "/Resources";
    backend.Init(cfg);
    CSVManager::Instance().UnLoadALLTable();
    // Answers table loads from the fixture's map, so a table no test served gives nullopt instead
    // of bytes from disk. The lambda holds `this`, which is why TearDown resets the token while
    // the fixture is still alive.
    tableLoader = CSVHelper::loadBytes.Install([this](const std::string& path) -> std::optional<TableBytes> {
      auto it = tables.find(path);
      if (it == tables.end()) return std::nullopt;
      return it->second;
    });
    Serve("editor", {"index", "GroundLayerMax", "GetRandomFreePositionForItemLoopTime"}, {{"0", "4", "7"}});
    Serve("ex_global", {"index", "excludeLayerNodeCheck"}, {{"0", "[3]"}});
    // These three rows reach GroundConfig as dragMargin 3, wanderDistanceSqr 400 and
    // outerCellsRangeLimit 10.
    Serve("global", {"id", "value"}, {{"66", "3"}, {"78", "400"}, {"115", "10"}});
    // Map 30002 has an empty path on purpose: RefreshBg must leave the background alone for it. In
    // the columns, pairs in brackets and pairs joined by `~` are both two-number values, so
    // "1.5~-2" is x 1.5, y -2.
    Serve("exmap_info", {"id", "path", "tutorial_point", "cam_xy", "cam_wh", "bg_xy", "bg_wh"},
          {{"30001", "Map/Home/bg", "[16, 14]", "[0, 14]", "[57, 29]", "1.5~-2", "3~4"},
           {"30002", "", "[12, 6]", "[0, 8]", "[34, 17]", "0~0", "1~1"}});
    // Areas 101 and 201 share area_type 1 and differ only in their map, which FreeCellsOfAnArea
    // relies on.
    Serve("area_info", {"map_id", "area_type", "area_id", "active_always"},
          {{"30001", "1", "101", "1"}, {"30001", "2", "102", "1"}, {"30002", "1", "201", "1"}});
  }
  void TearDown() override {
    CSVManager::Instance().UnLoadALLTable();
    tableLoader.Reset();
    backend.Shutdown();
  }
  // Compiles the rows under the path the loader is asked for, replacing what was served before.
  // The unload afterwards matters when a table was already read: without it the old rows could go
  // on being used.
  void Serve(const std::string& table, const std::vector<std::string>& columns,
             const std::vector<std::vector<std::string>>& rows) {
    tables["Data/Table/" + table] = pdtest::CompileTable(table, columns, rows);
    CSVManager::Instance().UnLoadData(table);
  }

  engine::HeadlessBackend backend;
  std::map<std::string, TableBytes> tables;
  engine::HookToken tableLoader;
};

}  // namespace

TEST_F(GroundTables, ConfigurationComesFromTheTables) {
  GroundConfig c = GroundConfig::FromTables();
  EXPECT_EQ(c.GroundLayerMax, 4);
  EXPECT_EQ(c.GetRandomFreePositionForItemLoopTime, 7);
  EXPECT_EQ(c.excludeLayerNodeCheck, std::vector<int>{3});
  EXPECT_EQ(c.dragMargin, 3);
  EXPECT_EQ(c.wanderDistanceSqr, 400);
  EXPECT_EQ(c.outerCellsRangeLimit, 10);
}

TEST_F(GroundTables, TheSampleTerrainsLoadFromThePackagedResources) {
  auto go = engine::SceneObject::Create("ground");
  GroundManager* ground = go->AddComponent<GroundManager>();
  engine::LogCapture log;
  ground->DoInit(30001);
  // The grids are built from the terrain DoInit selected, so this call has to follow it before
  // areaNodes or the path finder are looked at.
  ground->UpdateAllNodes();
  EXPECT_TRUE(log.Contains("=========================== 地形加载成功 =========================="));
  EXPECT_EQ(ground->nodeWidth(), 40);
  EXPECT_EQ(ground->groundLayers.size(), 4u);
  EXPECT_EQ(ground->areaNodes[16][14], 1);
  EXPECT_EQ(ground->GetMapStartPointInt(), Vec3i(16, 0, 14)) << "tutorial_point of the map";
  ASSERT_TRUE(ground->_CheckPathFinder);
  EXPECT_EQ(ground->_CheckPathFinder->width, 40);
  ground->DoInit(30002);
  ground->UpdateAllNodes();
  EXPECT_EQ(ground->nodeWidth(), 24);
  EXPECT_EQ(ground->TerrainDatas.size(), 2u) << "both maps stay cached";
  // Disabling drops the terrain cache and the layers but keeps CurNodeData, so code running
  // afterwards can still read which map was current.
  ground->DoDisable();
  EXPECT_TRUE(ground->TerrainDatas.empty());
  EXPECT_TRUE(ground->groundLayers.empty());
  EXPECT_EQ(ground->CurNodeData.map, 30002) << "the current terrain stays";
  engine::DestroyImmediate(*go);
}

TEST_F(GroundTables, CameraRectangleAndBackground) {
  auto go = engine::SceneObject::Create("ground");
  GroundManager* ground = go->AddComponent<GroundManager>();
  engine::Ref<engine::SceneObject> bg;
  int made = 0;
  std::vector<std::string> shown;
  // The hooks replace the scene work: this one counts creations and keeps a reference, so the
  // transform given to the background can be read below.
  auto t1 = ground->sceneHooks.instantiateBackground.Install([&] {
    ++made;
    bg = engine::SceneObject::Create("bg");
    return bg;
  });
  auto t2 = ground->sceneHooks.initBackground.Install(
      [&](engine::SceneObject&, const std::string& path) { shown.push_back(path); });
  // A fixed view direction of nearly unit length (0.25 + 0.75 = 1), so the background's forward
  // can be compared with it directly, without normalizing.
  auto t3 = ground->sceneHooks.cameraForward.Install(
      []() -> std::optional<engine::Vector3> { return engine::Vector3(0, -0.5f, 0.866f); });
  ground->DoInit(30001);
  const std::array<float, 4> rect = ground->RefreshData();
  EXPECT_EQ(rect, (std::array<float, 4>{0, 14, 57, 29}));
  ASSERT_TRUE(bg);
  EXPECT_EQ(shown, std::vector<std::string>{"Map/Home/bg"});
  const engine::Transform& t = bg->GetTransform();
  EXPECT_FLOAT_EQ(t.localPosition().x, 1.5f);
  EXPECT_FLOAT_EQ(t.localPosition().y, -2);
  EXPECT_FLOAT_EQ(t.localScale().x, 3);
  EXPECT_FLOAT_EQ(t.localScale().y, 4);
  EXPECT_FLOAT_EQ(t.localScale().z, 0);
  EXPECT_NEAR(t.forward().y, -0.5f, 1e-3);
  EXPECT_NEAR(t.forward().z, 0.866f, 1e-3);
  ground->RefreshBg(30001);
  EXPECT_EQ(made, 1) << "made once and reused";
  // `shown` holds one path from RefreshData and one from RefreshBg(30001). The empty path of 30002
  // must not add a third.
  ground->RefreshBg(30002);
  EXPECT_EQ(shown.size(), 2u) << "an empty path changes nothing";

  ground->DoInit(30009);  // no terrain, no row
  engine::LogCapture quiet;
  EXPECT_EQ(ground->RefreshData(), (std::array<float, 4>{0, 0, 0, 0}));
  engine::DestroyImmediate(*go);
}

TEST_F(GroundTables, FreeCellsOfAnArea) {
  groundtest::TestGrid grid(4);
  grid.config.excludeLayerNodeCheck = {3};
  grid.unlocked = {1};
  grid.Show({"..2", "..2"}, 30001);
  grid.InitAreaNodes();
  // The house stands at (0, 0) and the flag at (1, 1) on layer 3, which the config excludes.
  GroundItem house = MakeItem(5, 0, 0), flag = MakeItem(6, 1, 1, 1, 1, 3);
  grid.UpdateBaseItemNodes(house, Action::ADD);
  grid.UpdateBaseItemNodes(flag, Action::ADD);
  grid.RefreshAreaFreeNodes(101);
  // Area 1 covers four cells, x and z from 0 to 1. The house takes (0, 0) and the flag takes
  // nothing, which leaves three, ordered by x and then z.
  EXPECT_EQ(grid.AreaFreeNodeDic.at(101), (std::vector<Vec3i>{{0, 0, 1}, {1, 0, 0}, {1, 0, 1}}))
      << "held cells left out, excluded layers not counted";
  grid.RefreshAreaFreeNodes(102);
  EXPECT_EQ(grid.AreaFreeNodeDic.at(102).size(), 2u) << "locked areas have their cells too";
  // Area 201 belongs to map 30002, yet its type 1 is matched against the grid now shown, so it
  // lists the same cells as 101.
  grid.RefreshAreaFreeNodes(201);
  EXPECT_EQ(grid.AreaFreeNodeDic.at(201), grid.AreaFreeNodeDic.at(101)) << "the area's row is found on any map";
  // An id without a row gets no entry at all, not an empty list.
  grid.RefreshAreaFreeNodes(999);
  EXPECT_FALSE(grid.AreaFreeNodeDic.count(999));
  grid.DestroyAreaNodes();
}
