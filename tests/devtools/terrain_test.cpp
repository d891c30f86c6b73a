// The terrain editor's model: painting squares of cells, the rotated
// rebuild, commits, the reset, ReadCSV and the save / load round trip, and
// Clear leaving the preferences alone.
#include <filesystem>
#include <fstream>

#include "devtools/terrain/GroundEditor.h"
#include "devtools/terrain/GroundEditorWindow.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include <nlohmann/json.hpp>
#include "engine/device/Preferences.h"
#include "tests/devtools/DevFixture.h"

namespace {

// The editor keeps two sets of cells, and the tests below tell them apart: CurGroundDataList is
// the working grid that Draw changes, and TerrainDatas holds the record of each map, which a
// stroke reaches through Commit.
class Terrain : public devtest::DevWorld {
 protected:
  void SetUp() override {
    DevWorld::SetUp();
    go = engine::SceneObject::Create("GroundEditor");
    ed = go->AddComponent<GroundEditor>();
  }
  // The editor's object goes before the world it lives in; the check covers a SetUp that ended
  // before making it.
  void TearDown() override {
    if (go) engine::DestroyImmediate(go.Get());
    DevWorld::TearDown();
  }
  // Map 30001 opened at 12 x 12 with no cells, brush Area of type 3.
  void Open() {
    // The record is replaced by an empty one, so a test can call Open again to get a blank map.
    // StartEdit has to come before drawing, since Draw does nothing outside edit mode.
    ed->TerrainDatas[30001] = NodeData(30001, 12, 12, {});
    ed->StartEdit();
    ed->SelectEdit(30001);
    ed->DrawWalkable(3);
  }
  // Reads the working grid, not the record. The order is the grid's own, x first and then z, and
  // the expected lists are written in that order.
  std::vector<std::pair<int, int>> Painted() const {
    std::vector<std::pair<int, int>> out;
    for (const NodeInfo& c : ed->CurGroundDataList)
      if (c.a != 0) out.emplace_back(c.x, c.z);
    return out;
  }
  engine::Ref<engine::SceneObject> go;
  GroundEditor* ed = nullptr;
};

// A cell is painted when its integer coordinates lie within half the range of the point, ends
// included. At 5.3 with range 1 that is 4.8 to 5.8, so x is 5; with range 3 it is 3.8 to 6.8, so x
// is 4, 5 and 6. At 7.5 with range 1 it is 7 to 8, and both ends count.
TEST_F(Terrain, DrawPaintsTheSquareOfIntegerCellsBordersIncluded) {
  using Cells = std::vector<std::pair<int, int>>;
  struct Case {
    const char* name;
    engine::Vector3 at;
    float range;
    Cells expected;
  } const cases[] = {
      {"range 1 takes one cell", {5.3f, 0, 7.9f}, 1, {{5, 8}}},
      {"range 3 takes three by three", {5.3f, 0, 7.9f}, 3, {{4, 7}, {4, 8}, {4, 9}, {5, 7}, {5, 8}, {5, 9}, {6, 7}, {6, 8}, {6, 9}}},
      {"a border point takes both sides", {5, 0, 7.5f}, 1, {{5, 7}, {5, 8}}},
      {"outside the grid paints nothing", {40, 0, 40}, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    ed->Draw(c.at, c.range, eDrawState::Area);
    EXPECT_EQ(Painted(), c.expected);
  }
}

TEST_F(Terrain, DrawDoesNothingOutsideEditModeAndUnwalkableClears) {
  Open();
  ed->CloseEdit();
  ed->Draw({1, 0, 1}, 1, eDrawState::Area);
  EXPECT_TRUE(Painted().empty());
  Open();
  ed->Draw({5, 0, 5}, 3, eDrawState::Area);
  ed->Commit();
  EXPECT_EQ(ed->TerrainDatas[30001].GroundData.size(), 9u);
  ed->Draw({5, 0, 5}, 1, eDrawState::UnWalkable);
  EXPECT_EQ(ed->TerrainDatas[30001].GroundData.size(), 9u) << "nothing reaches the record before the stroke ends";
  ed->Commit();
  // The record lists painted cells alone. A cleared cell is dropped from it rather than kept with
  // type 0, so 9 becomes 8.
  EXPECT_EQ(ed->TerrainDatas[30001].GroundData.size(), 8u);
  for (const NodeInfo& c : ed->TerrainDatas[30001].GroundData) EXPECT_FALSE(c.x == 5 && c.z == 5);
}

TEST_F(Terrain, OppsideEntersEachCellAtItsRotatedDoubledPlace) {
  ed->TerrainDatas[30001] = NodeData(30001, 2, 2, {{1, 0, 4}});
  ed->StartEdit();
  ed->SelectEdit(30001);
  ed->Oppside();
  // (i, j) -> floor(2 (i cos60 + j sin60)), floor(2 (-i sin60 + j cos60)).
  const std::vector<NodeInfo> expected{{0, 0, 0}, {1, 1, 0}, {1, -2, 4}, {2, -1, 0}};
  // For (1, 0) the place is 2 x 0.5 = 1 and floor(-1.73) = -2, and its type 4 goes along. For (1,
  // 1) it is floor(2.73) = 2 and floor(-0.73) = -1, where cutting off the fraction would give 0.
  // The 1 sits right on a floor boundary: a cosine slightly under 0.5 would turn it into 0.
  EXPECT_EQ(ed->CurGroundDataList, expected);
}

TEST_F(Terrain, AMapTheEditorDoesNotHoldIsLoggedAndLeavesTheCells) {
  Open();
  ed->Draw({2, 0, 2}, 1, eDrawState::Area);
  engine::LogCapture log;
  // An unknown map gives back an empty NodeData with width 0, so a caller can tell that the
  // selection failed. The map being edited stays as it was, its uncommitted cell included.
  const NodeData none = ed->SelectEdit(39999);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "地图信息不存在"));
  EXPECT_EQ(none.width, 0);
  EXPECT_EQ(Painted().size(), 1u);
}

TEST_F(Terrain, ResetWalkableFillsTheNewSizeInactive) {
  Open();
  ed->Draw({2, 0, 2}, 3, eDrawState::Area);
  ed->Commit();
  ed->ResetWidthHeight(100, 60, true);
  ed->ResetWalkable();
  // 100 x 60 makes 6000 cells, all present in the working grid though none is painted. The record
  // below has its new width and no cells without a Commit being called.
  EXPECT_EQ(ed->CurGroundDataList.size(), 6000u);
  EXPECT_TRUE(Painted().empty());
  EXPECT_TRUE(ed->TerrainDatas[30001].GroundData.empty());
  EXPECT_EQ(ed->TerrainDatas[30001].width, 100);
  // Each side is clamped by itself: 1 << 30 comes down to kMaxTerrainSide and -4 comes up to 1, so
  // the grid keeps at least one cell.
  ed->ResetWidthHeight(1 << 30, -4, false);
  EXPECT_EQ(ed->curNodeData.width, kMaxTerrainSide) << "a typo cannot allocate gigabytes";
  EXPECT_EQ(ed->curNodeData.height, 1);
}

TEST_F(Terrain, ReadCsvAddsEachMissingMapOnce) {
  ed->TerrainDatas[30001] = NodeData(30001, 5, 5, {{1, 1, 2}});
  // The first call adds the two maps that are not held yet; the second finds all three and must
  // change nothing.
  ed->ReadCSV();
  ed->ReadCSV();
  EXPECT_EQ(ed->TerrainDatas.size(), 3u) << "the three maps of exmap_info";
  EXPECT_EQ(ed->TerrainDatas[30001].width, 5) << "a known map keeps its record";
  EXPECT_EQ(ed->TerrainDatas[30002].width, 80);
  EXPECT_TRUE(ed->TerrainDatas[30002].GroundData.empty());
}

TEST_F(Terrain, SaveAndLoadRoundTripThroughOneLineFiles) {
  Open();
  ed->Draw({3, 0, 4}, 3, eDrawState::Area);
  ed->Commit();
  ASSERT_TRUE(ed->Save(30001));
  const auto file = devFolder / "data" / "OrigalTerrain" / "30001.json";
  std::ifstream in(file);
  std::string line, rest;
  std::getline(in, line);
  EXPECT_FALSE(std::getline(in, rest)) << "one line";
  // rfind with position 0 tests for a prefix. The brush at (3, 4) with range 3 covers x 2 to 4 and
  // z 3 to 5, so the first cell written is (2, 3) with type 3.
  EXPECT_EQ(line.rfind("{\"map\":30001,\"width\":12,\"height\":12,\"GroundData\":[{\"x\":2,\"z\":3,\"a\":3}", 0), 0u) << line;

  // A smaller record rewrites the file whole.
  ed->ResetWalkable();
  // The file now gets shorter. If old text were left behind the new, the leftover cells would make
  // it unreadable for the load below.
  ASSERT_TRUE(ed->Save(30001));
  // A second editor starts with its own records, so what it holds afterwards comes from the table
  // and the files. ReadCSV runs before Load so that 30002, which has no file, already has a record
  // to keep.
  GroundEditor* other = go->AddComponent<GroundEditor>();
  other->ReadCSV();
  other->Load();
  EXPECT_TRUE(other->TerrainDatas[30001].GroundData.empty());
  EXPECT_EQ(other->TerrainDatas[30001].width, 12);
  EXPECT_EQ(other->TerrainDatas[30002].width, 80) << "a map without a file keeps its empty record";

  // The stream is a temporary, closed at the end of this statement, so the broken text is on disk
  // before Load reads it. Width 7 differs from the saved 12, which would expose a record that was
  // partly overwritten.
  std::ofstream(file) << "{broken";
  other->TerrainDatas[30001] = NodeData(30001, 7, 7, {});
  EXPECT_FALSE(other->Load(30001));
  EXPECT_EQ(other->TerrainDatas[30001].width, 7) << "a broken file leaves the record";
}

TEST_F(Terrain, AFailedSaveIsReported) {
  Open();
  // The parent folder is made first because ofstream does not create folders. A plain file named
  // "data" then stands in the way of the folder of that name, and the save fails whatever rights
  // the user has.
  std::filesystem::create_directories(devFolder);
  std::ofstream(devFolder / "data") << "a file where the folder should be";
  engine::LogCapture log;
  EXPECT_FALSE(ed->Save(30001));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot save"));
}

TEST_F(Terrain, ClearDeletesTheTerrainFilesAndKeepsThePreferences) {
  Open();
  ASSERT_TRUE(ed->Save(30001));
  engine::Preferences::SetInt("Music", 1);
  EXPECT_TRUE(ed->Clear());
  EXPECT_FALSE(std::filesystem::exists(devFolder / "data" / "OrigalTerrain" / "30001.json"));
  EXPECT_TRUE(engine::Preferences::HasKey("Music"));
}

TEST_F(Terrain, CellsAreColouredByTheirAreaType) {
  Serve("area_type", {"id", "nameColor"}, {{"1", "#00FF00"}, {"2", ""}});
  // A grid one wide and four high, so the colours come in order of z. The colour carries over from
  // cell to cell: the unknown type 9 takes what type 2 left before it, and the result depends on
  // that order. The last cell has no entry in the record and counts as inactive.
  ed->TerrainDatas[30001] = NodeData(30001, 1, 4, {{0, 0, 1}, {0, 1, 2}, {0, 2, 9}});
  ed->StartEdit();
  ed->SelectEdit(30001);
  const std::vector<engine::Color> c = ed->RefreshGrid();
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0], (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(c[1], (engine::Color{1, 0, 0, 1})) << "an empty colour is red";
  EXPECT_EQ(c[2], c[1]) << "an unknown area type keeps the previous colour";
  EXPECT_EQ(c[3], (engine::Color{1, 0, 0, 1})) << "inactive";
}

}  // namespace

namespace {

class Painter : public devtest::DevWorld {
 protected:
  void TearDown() override {
    if (go) engine::DestroyImmediate(go.Get());
    DevWorld::TearDown();
  }
  // Queues the key without running a frame, unlike Mouse below, so a key is seen in the same frame
  // as the mouse event queued after it.
  void Key(engine::Key k, bool down) {
    engine::Input::Queue({down ? engine::InputEvent::Kind::KeyDown : engine::InputEvent::Kind::KeyUp, {}, static_cast<int>(k), {}});
  }
  void Mouse(engine::InputEvent::Kind kind, float x, float y) {
    engine::Input::Queue({kind, {x, y}, 0, {}});
    backend.Frame();
  }
  engine::Ref<engine::SceneObject> go;
};

TEST_F(Painter, ACtrlDragPaintsARowAndTheStrokeIsCommittedAtItsEnd) {
  engine::Screen::SetSize(1280, 720);
  Panel();  // the GM panel is open beside it, as in the game
  backend.Frame();
  go = engine::SceneObject::Create("GroundEditor");
  GroundEditorWindow* w = go->AddComponent<GroundEditorWindow>();
  w->TerrainDatas[30001] = NodeData(30001, 20, 20, {});
  w->Show();
  ASSERT_TRUE(w->IsShow());
  ASSERT_TRUE(w->Run("区域 2"));
  // The window is drawn before its dump is read, since the grid's place on the screen is taken
  // from there.
  backend.Frame();
  backend.Frame();
  const auto dump = nlohmann::json::parse(w->Dump());
  const float left = dump["grid"][0], top = dump["grid"][1];
  const float cell = GroundEditorWindow::kCell;
  // The dump measures from the top of the screen and the input from the bottom, hence the
  // subtraction from 720. Half a cell is added to aim at the middle of the row.
  auto screenY = [&](int row) { return 720 - (top + cell * row + cell / 2); };
  Key(engine::Key::LeftControl, true);
  Mouse(engine::InputEvent::Kind::MouseDown, left + cell * 2 + 3, screenY(4));
  // The pointer moves one column per frame, so every cell from 3 to 8 is entered in turn; the
  // press has already taken column 2.
  for (int c = 3; c <= 8; ++c) Mouse(engine::InputEvent::Kind::MouseMove, left + cell * c + 3, screenY(4));
  EXPECT_TRUE(w->isDrawing);
  EXPECT_TRUE(w->TerrainDatas[30001].GroundData.empty()) << "nothing committed during the stroke";
  Mouse(engine::InputEvent::Kind::MouseUp, left + cell * 8 + 3, screenY(4));
  Key(engine::Key::LeftControl, false);
  // The key release was just queued, and this frame delivers it; without it Ctrl would still count
  // as held in the drag below.
  backend.Frame();
  EXPECT_FALSE(w->isDrawing);
  std::vector<NodeInfo> expected;
  // Rows on the screen count down from the top while z counts up from the bottom, so row 4 of 20
  // is z = 20 - 1 - 4 = 15. Columns 2 to 8 make seven cells of area 2.
  for (int x = 2; x <= 8; ++x) expected.emplace_back(x, 20 - 1 - 4, 2);
  EXPECT_EQ(w->TerrainDatas[30001].GroundData, expected);

  // Without Ctrl a drag paints nothing.
  Mouse(engine::InputEvent::Kind::MouseDown, left + cell * 2 + 3, screenY(6));
  Mouse(engine::InputEvent::Kind::MouseMove, left + cell * 5 + 3, screenY(6));
  Mouse(engine::InputEvent::Kind::MouseUp, left + cell * 5 + 3, screenY(6));
  EXPECT_EQ(w->TerrainDatas[30001].GroundData.size(), expected.size());
  ASSERT_TRUE(w->Run("保存"));
  EXPECT_TRUE(std::filesystem::exists(devFolder / "data" / "OrigalTerrain" / "30001.json"));
}

}  // namespace
