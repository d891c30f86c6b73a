// The recycling card row and the tab bans: cells only within two widths of
// the viewport, named by position and reused from the pool; the scroll-to
// offsets and thresholds; tabs limited by the tutorial's ban codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/ScrollRect.h"
#include "screens/catalogue/CatalogueScreens.h"
#include "screens/catalogue/HorizontalCellList.h"
#include "screens/catalogue/InfiniteScrollView.h"
#include "screens/menu/UIMenuControl.h"
#include "tests/screens/CatalogueFixture.h"
#include "tests/ui/UiFixture.h"
#include "ui/manager/UIManager.h"

namespace {

using cattest::Catalogue;

// A scroll view built by hand: list, viewport and content nested as in a layout, with a
// HorizontalCellList bound to them. It needs no screen or table, so the tests drive the recycling
// directly. The fill callback holds this object's address, so a Row must stay where it was built.
struct Row {
  engine::Ref<engine::SceneObject> scroll, viewport, content;
  HorizontalCellList list;
  std::vector<int> filled;

  explicit Row(float viewportWidth) {
    scroll = engine::SceneObject::CreateRect("List");
    viewport = engine::SceneObject::CreateRect("Viewport", &scroll->GetTransform());
    viewport->GetRectTransform()->SetSizeDelta({viewportWidth, 420});
    content = engine::SceneObject::CreateRect("Content", &viewport->GetTransform());
    auto* r = content->GetRectTransform();
    // Anchors and pivot sit at the left edge, halfway up. Position x = 0 therefore puts the
    // content's start at the viewport's left edge, and scrolling on makes x negative.
    r->SetAnchorMin({0, 0.5f});
    r->SetAnchorMax({0, 0.5f});
    r->SetPivot({0, 0.5f});
    auto* sr = scroll->AddComponent<engine::ScrollRect>();
    sr->content = content;
    sr->viewport = viewport;
    list.Bind(sr, content.Get(), [](engine::Transform* parent) { return engine::SceneObject::CreateRect("cell", parent); });
  }
  // The callback records each index the list asks to fill, so filled counts refills as well as
  // first fills.
  void Show(int n) {
    list.Show(n, [this](engine::SceneObject&, int index) { filled.push_back(index); });
  }
  // Moves the content and updates the list by hand, as no frames run in these tests.
  void ScrollTo(float x) {
    content->GetRectTransform()->SetAnchoredPosition({x, 0});
    list.Update();
  }
  // Returns the live indices in ascending order, whatever order the list visits them in, and
  // checks on the way that each cell is named after its position.
  std::vector<int> Live() const {
    std::vector<int> out;
    list.ForEachLive([&](engine::SceneObject& o, int i) {
      EXPECT_EQ(o.Name(), std::to_string(i));
      out.push_back(i);
    });
    std::sort(out.begin(), out.end());
    return out;
  }
};

// The expected ranges fit left edges at index * 380 lying within 720 of the viewport. At x = -1900
// the viewport covers 1900 to 3040, so the limits are 1180 and 3760: cell 3 at 1140 is out, 4 at
// 1520 and 9 at 3420 are in, 10 at 3800 is out.
TEST(CardRow, CellsLiveOnlyWithinTwoCellWidthsOfTheViewport) {
  struct Case {
    const char* name;
    float x;
    int first, last;
  } cases[] = {
      // A 1140-unit viewport shows three cells; two widths of 360 either side.
      {"at the start", 0, 0, 4},
      {"five cells on", -1900, 4, 9},
      {"near the end", -18620, 48, 49},
  };
  for (const Case& c : cases) {
    Row row(1140);
    row.Show(50);
    row.ScrollTo(c.x);
    std::vector<int> want;
    for (int i = c.first; i <= c.last; ++i) want.push_back(i);
    EXPECT_EQ(row.Live(), want) << c.name;
  }
}

TEST(CardRow, LeavingCellsAreReusedAndRefillsAndShowsAreCounted) {
  Row row(1140);
  row.Show(500);
  const int made = row.list.Made();
  // Cells 0 to 4, the same five as in the "at the start" case above.
  EXPECT_EQ(made, 5);
  // Steps of 97 are well below the 380 spacing, so cells enter and leave one at a time. The loop
  // ends at x = -149962, around cell 394, short of the row's 500.
  for (float x = 0; x > -150000; x -= 97) row.ScrollTo(x);
  // The live range is 1140 + 2 * 720 = 2580 units wide and holds six or seven left edges at a
  // spacing of 380, so two cells beyond the first five are enough.
  EXPECT_LE(row.list.Made(), made + 2) << "scrolling the whole row reuses the pool";
  // Forgets the fills from showing and scrolling, so that the count below comes from RefillLive
  // alone.
  row.filled.clear();
  row.list.RefillLive();
  EXPECT_EQ(static_cast<int>(row.filled.size()), row.list.LiveCount());
  // Shrinks the row while it is scrolled far past the third cell; without the return to the start,
  // none of the three would be in range.
  row.Show(3);
  EXPECT_EQ(row.content->GetRectTransform()->anchoredPosition().x, 0) << "a new count returns to the start";
  EXPECT_EQ(row.Live(), (std::vector<int>{0, 1, 2}));
  EXPECT_GE(row.content->GetRectTransform()->sizeDelta().x, 1140) << "at least the viewport long";
}

// The offset is -380 * index, so index 5 gives -1900 and index -1 gives +380, with no clamping.
// The row moves from index 4 on in portrait; in landscape 5 stays and 7 moves.
TEST(CardRow, ScrollToCardOffsetsAndThresholds) {
  struct Case {
    int index;
    bool landscape;
    bool moves;
    float offset;
  } cases[] = {{5, false, true, -1900}, {5, true, false, -1900}, {3, false, false, -1140},
               {4, false, true, -1520}, {7, true, true, -2660}, {-1, false, false, 380}};
  for (const Case& c : cases) {
    EXPECT_EQ(InfiniteScrollView::RowMoves(c.index, c.landscape), c.moves) << c.index << " " << c.landscape;
    EXPECT_EQ(InfiniteScrollView::OffsetOf(c.index), c.offset) << c.index;
  }
}

// Code 8 leaves the tabs named in the task's targets usable and bans the others; code 3 bans the
// exit. A task without targets bans both, whatever its codes, as tasks 3 and 5 show.
TEST_F(Catalogue, TutorialBanCodesLimitTheCatalogueTabsAndItsExit) {
  Serve("task_info", {"task_id", "task_targets", "task_tutorialID", "task_tutorialBanTypes"},
        {{"1", "[2006]", "100000", "[8]"},
         {"2", "[2006]", "100000", "[8, 3]"},
         {"3", "[]", "100000", "[5]"},
         {"4", "[5107]", "100000", "[7, 3]"},
         {"5", "[]", "100000", "[]"}});
  struct Case {
    const char* name;
    int task;  // 0: no block
    std::vector<int> banned;
    bool banExit;
  } cases[] = {
      {"no block", 0, {}, false},
      {"ban 8 keeps the targets", 1, {2001, 2007}, false},
      {"ban 8 and 3", 2, {2001, 2007}, true},
      {"no targets bans every tab and the exit", 3, {2001, 2006, 2007}, true},
      {"targets without 8 keep every tab", 4, {}, true},
      {"an empty ban list is a list: no targets still bans all", 5, {2001, 2006, 2007}, true},
  };
  UIShop& view = UIShop::Instance();
  // Holds the tab objects for the length of the test; the view is given references to their
  // components.
  std::vector<engine::Ref<engine::SceneObject>> keep;
  for (int id : {2001, 2006, 2007}) {
    keep.push_back(engine::SceneObject::Create("tab"));
    auto* tab = keep.back()->AddComponent<ScrollViewTypeBtn>();
    tab->id = id;
    view.tabs.ScrollViewTypeBtns[id] = engine::Ref<ScrollViewTypeBtn>(tab);
  }
  UIShopControl& control = UIShopControl::Instance();
  // Joins control and view by hand, since no screen is opened here. Both are shared instances, so
  // the end of the test undoes this and empties the tab table.
  control.ui = &view;
  for (const Case& c : cases) {
    if (c.task)
      store->curBlock = UserData::CurBlock{1, c.task};
    else
      store->curBlock.reset();
    // Clears what the previous case banned, so that the flags read below come from this broadcast.
    control.ban_exit = false;
    for (auto& [id, t] : view.tabs.ScrollViewTypeBtns) t->ban_function = false;
    control.BlockBroadcast({false});
    std::vector<int> banned;
    for (auto& [id, t] : view.tabs.ScrollViewTypeBtns)
      if (t->ban_function) banned.push_back(id);
    // The comparison includes the order, so the wanted ids are listed as the tab table is walked.
    EXPECT_EQ(banned, c.banned) << c.name;
    EXPECT_EQ(control.ban_exit, c.banExit) << c.name;
  }
  // A banned tab answers with the click and tip 1510, and stays unselected.
  view.tabs.ScrollViewTypeBtns[2001]->ban_function = true;
  tips.clear();
  sounds.clear();
  view.tabs.ScrollViewTypeBtns[2001]->OnClickInShop();
  EXPECT_EQ(tips, (std::vector<std::string>{"请先完成引导"}));
  EXPECT_EQ(sounds, (std::vector<int>{catalogue::kClickSound}));
  control.ui = nullptr;
  view.tabs.ScrollViewTypeBtns.clear();
}

// The shop opened in shop mode shows its mode's first tab, as the tab bar
// highlights it, with the list the opening built: one card per picture.
TEST_F(Catalogue, TheShopOpensOnItsModesFirstTabWithOneCardPerPicture) {
  Serve("data_info", {"id", "item_id", "data_name", "path", "data_type", "data_unlock_level", "shop_price"},
        {{"9002", "9000", "体力饮料", "I/9002", "[36]", "2", "[103, 5]"},
         {"9003", "9000", "小体力饮料", "I/9002", "[36]", "1", "[103, 3]"},  // the same picture, lower level
         {"9101", "9101", "炸药桶", "I/9101", "[18]", "1", "[103, 3]"}});
  uitest::RegisterAll();
  auto shipped = [](const std::string& rel) {
    std::ifstream in(std::filesystem::path(GAME_CONTENT_DIR) / "templates/ui" / rel);
    std::stringstream ss;
    ss << in.rdbuf();
    return engine::ObjectTemplate::FromJsonText(ss.str(), rel);
  };
  // Gives any screen id a row on layer 2, so the manager needs no UI table.
  tokens.push_back(UIManager::hooks.row.Install([](int id) -> std::optional<UIRow> {
    UIRow r;
    r.id = id;
    r.layer_order = 2;
    return r;
  }));
  tokens.push_back(UIManager::hooks.loadTemplate.Install([shipped](int id) -> engine::ObjectTemplate {
    if (id == 102) return engine::ObjectTemplate::FromJsonText(uitest::kMask, "mask");
    if (id == catalogue::kShopUI) return shipped("panels/UIShop.prefab");
    if (id == catalogue::kTabAsset) return shipped("CardTab.prefab");
    if (id == catalogue::kCardAsset) return shipped("CardItem.prefab");
    return {};
  }));
  tokens.push_back(UIManager::hooks.createRoot.Install(
      [] { return engine::Instantiate(engine::ObjectTemplate::FromJsonText(uitest::kRoot, "root")); }));
  // Moves the tokens into the fixture's list, so that they outlast this loop and stay held while
  // the shop is open.
  for (auto& t : catalogue::RegisterCatalogueScreens()) tokens.push_back(std::move(t));
  // Set before the opening, which picks the first tab by this mode: 1 leads to tab 2006.
  UIMenuControl::shopType = 1;
  ASSERT_TRUE(UIManager::Instance()->OpenUI(catalogue::kShopUI));
  backend.RunFrames(2, 16);
  UIShopModel& m = UIShopModel::Instance();
  ASSERT_TRUE(m.CurScrollViewBtn);
  EXPECT_EQ(m.CurScrollViewBtn->id, 2006);
  EXPECT_EQ(m.CurId, 2006) << "the cards follow the highlighted tab";
  EXPECT_EQ(Ids(m.PropDict[2006]), (std::vector<int>{9003, 9101})) << "9002 shares 9003's picture";
  UIManager::Instance()->CloseUI(catalogue::kShopUI);
  backend.RunFrames(2, 16);
  // The mode is static and would carry over into later tests.
  UIMenuControl::shopType = 0;
}

}  // namespace
