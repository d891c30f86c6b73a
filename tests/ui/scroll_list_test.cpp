/*
 * Drives the scrolling list over a real ScrollRect under the headless backend and checks which
 * rows hold cells as the content moves. Rows carry ints, and the allocator counts and pools their
 * cells. The content's y is the distance from its top to the window's top, so a larger y shows
 * later rows. The list is brought up to date by its change handler, which the tests call
 * themselves after moving the content.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Widgets.h"
#include "ui/panels/ScrollViewDataSource.h"

namespace {

class Cell : public ScrollViewDataItem {};

// Makes cells under the content and counts them; released cells are parked for reuse.
class CellAllocator : public ScrollViewItemAllocator<int, Cell> {
 public:
  using ScrollViewItemAllocator::ScrollViewItemAllocator;
  // Serves a parked cell before building one. created counts each request, reused cells included,
  // while live rises here and falls in Release, so it equals the cells now in use.
  Cell* Create(const int& data) override {
    ++created;
    engine::Ref<engine::SceneObject> go;
    if (!pool.empty()) {
      go = pool.back();
      pool.pop_back();
    } else {
      go = engine::SceneObject::CreateRect("Cell", &content->GetTransform());
      go->AddComponent<Cell>();
      auto* rt = go->GetRectTransform();
      // Stretched along the content's top edge with the pivot on top, so a cell's anchored y is
      // minus its distance from the content's top.
      rt->SetAnchorMin({0, 1});
      rt->SetAnchorMax({1, 1});
      rt->SetPivot({0.5f, 1});
    }
    ++live;
    return go->Locate<Cell>();
  }
  void Release(Cell* cell) override {
    --live;
    cell->Hide();
    // The Ref keeps the hidden object in the pool until Create hands it out again.
    pool.push_back(engine::Ref<engine::SceneObject>(&cell->GetSceneObject()));
  }
  void SetViewData(ScrollDataItem<int, Cell>& row) override { row.View->GetSceneObject().SetName("Cell" + std::to_string(row.Data)); }
  float CalcHeight(const int&) override { return 100; }
  int created = 0, live = 0;
  std::vector<engine::Ref<engine::SceneObject>> pool;
};

class ScrollListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::ResetForTests();
    backend.Init();
    engine::RegisterWidgetTypes();
    root = engine::Instantiate(engine::ObjectTemplate::FromJsonText(R"({"name":"Canvas",
      "rect":{"anchorMin":[0,0],"anchorMax":[0,0],"sizeDelta":[1920,1080]},"components":[{"type":"Canvas"}],
      "children":[{"name":"SV","rect":{"sizeDelta":[400,300]},"components":[{"type":"ScrollRect","content":"SV/Content",
        "horizontal":false,"movementType":"Unrestricted","inertia":true}],
        "children":[{"name":"Content","rect":{"anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1],"sizeDelta":[0,0]}}]}]})"));
    sv = root->Find("SV")->Locate<engine::ScrollRect>();
    alloc = std::make_shared<CellAllocator>(sv);
    list = std::make_unique<ScrollViewDataSource<int, Cell>>(sv, alloc);
  }
  void TearDown() override {
    // The list goes before the backend shuts down, while the scroll view it was built on still
    // stands.
    list.reset();
    backend.Shutdown();
  }
  void Scroll(float y) {
    sv->contentRect()->SetAnchoredPosition({0, y});
    list->OnValueChanged();
  }
  std::pair<int, int> Range() const { return {list->Begin(), list->End()}; }

  engine::HeadlessBackend backend;
  engine::Ref<engine::SceneObject> root;
  engine::ScrollRect* sv = nullptr;
  std::shared_ptr<CellAllocator> alloc;
  std::unique_ptr<ScrollViewDataSource<int, Cell>> list;
};

TEST_F(ScrollListTest, OnlyRowsMeetingTheWindowHaveCells) {
  for (int i = 0; i < 50; ++i) list->Add(i);
  // A window of 300 over rows of 100: rows 0..3 (row 3 touches the edge at 300).
  EXPECT_EQ(Range(), (std::pair{0, 3}));
  EXPECT_EQ(alloc->live, 4);
  EXPECT_NEAR(list->Height(), 5000, 0.01f);
  EXPECT_NEAR(sv->contentRect()->rect().height, 5000, 0.01f);
  // Half the smallest row height: 100 / 2.
  EXPECT_NEAR(list->Limit().y, 50, 0.01f);
  struct Case {
    float y;
    std::pair<int, int> range;
  };
  // A row that just touches an edge counts. At 49 the window spans 49 to 349, rows 0 to 3; at 1000
  // row 9 ends on the top edge and row 13 starts on the bottom one at 1300, which makes five
  // cells. The last case checks the way back from the end.
  for (Case c : {Case{49, {0, 3}}, Case{250, {2, 5}}, Case{1000, {9, 13}}, Case{4700, {46, 49}}, Case{0, {0, 3}}}) {
    Scroll(c.y);
    EXPECT_EQ(Range(), c.range) << c.y;
    EXPECT_EQ(alloc->live, c.range.second - c.range.first + 1) << c.y;
  }
  EXPECT_TRUE(list->IsShowBegin());
  EXPECT_EQ(list->Item(50), nullptr);
}

TEST_F(ScrollListTest, InsertAndRemoveAboveTheWindowKeepTheRowsInPlace) {
  for (int i = 0; i < 20; ++i) list->Add(i);
  Scroll(1000);  // row 9 touches the window's top edge
  ASSERT_EQ(Range(), (std::pair{9, 13}));
  // The new row is 60 high and lies above the window, so the content moves by 60 and each visible
  // row's index by one, leaving the same data in sight.
  list->Insert(2, 99, 60);
  EXPECT_EQ(Range(), (std::pair{10, 14}));
  EXPECT_NEAR(sv->contentRect()->anchoredPosition().y, 1060, 0.01f);
  EXPECT_EQ(list->Item(11)->Data, 10);
  // Ten rows of 100 and the one of 60 lie above it: 1060.
  EXPECT_NEAR(list->Item(11)->View->AnchoredPos().y, -1060, 0.01f);
  EXPECT_NEAR(list->Limit().y, 30, 0.01f);
  list->Remove(2);
  EXPECT_EQ(Range(), (std::pair{9, 13}));
  EXPECT_NEAR(sv->contentRect()->anchoredPosition().y, 1000, 0.01f);
  EXPECT_NEAR(list->Limit().y, 30, 0.01f);  // the smallest height ever added
  for (int i = 0; i < list->Count(); ++i) EXPECT_EQ(list->Item(i)->Index, i);
}

TEST_F(ScrollListTest, RemovesAtTheEdgesAndClear) {
  list->Remove(0);  // empty: nothing
  list->Add(7);
  list->Remove(5);  // past the end: the last row
  EXPECT_EQ(list->Count(), 0);
  // An empty list reports -1 at both ends, not 0, which would name a row.
  EXPECT_EQ(Range(), (std::pair{-1, -1}));
  EXPECT_EQ(alloc->live, 0);
  for (int i = 0; i < 10; ++i) list->Add(i);
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(alloc->live, 0);
  EXPECT_NEAR(list->Height(), 0, 0.01f);
}

TEST_F(ScrollListTest, JumpsPutTheRowAtTheTopTheBottomOrTheCentre) {
  for (int i = 0; i < 30; ++i) list->Add(i);
  struct Case {
    int index;
    float y;
  };
  // The row's centre goes to the window's centre where the content allows it: row 15 has its
  // centre at 1550, less half the window gives 1400. Row 29 would need 2800 but stops at the last
  // full window, 3000 - 300 = 2700.
  for (Case c : {Case{1, 0}, Case{29, 2700}, Case{15, 1400}}) {
    list->JumpToIndex(c.index);
    list->OnValueChanged();
    EXPECT_NEAR(sv->contentRect()->anchoredPosition().y, c.y, 0.01f) << c.index;
    EXPECT_TRUE(list->Item(c.index)->View != nullptr) << c.index;
  }
}

TEST_F(ScrollListTest, AnimatedScrollStopsNearItsRow) {
  for (int i = 0; i < 30; ++i) list->Add(i);
  sv->onValueChanged.AddListener([](engine::Vector2) {});
  list->ScrollToIndex(10);
  backend.RunUntil([&] { return !list->IsScrolling(); }, 600, 16);
  EXPECT_FALSE(list->IsScrolling());
  // The animation may stop a little off the centre, so up to 21 units pass, about a fifth of a
  // row.
  EXPECT_LE(std::fabs(list->Item(10)->Center() - list->ViewCenter()), 21.0f);
}

TEST_F(ScrollListTest, TheWindowFollowsAResizedViewport) {
  for (int i = 0; i < 30; ++i) list->Add(i);
  sv->GetSceneObject().GetRectTransform()->SetSizeDelta({400, 600});  // a rotation or a resize
  Scroll(0);
  Scroll(200);
  Scroll(0);
  // Row 6 starts at 600, exactly the new bottom edge, so it has a cell too. The radius is half the
  // window's height.
  EXPECT_EQ(Range(), (std::pair{0, 6}));
  EXPECT_NEAR(list->ViewRadius(), 300, 0.01f);
}

}  // namespace
