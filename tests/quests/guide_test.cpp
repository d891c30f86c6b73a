// Guide arrows and move-to guides: where the arrow sits, which category and
// control a target item leads to, the close delay, the tutorial block.
#include "framework/core/EventDefine.h"
#include "framework/core/Tips.h"
#include "tasks/chains/TaskWorld.h"
#include "tables/CSVTask_info.h"
#include "tests/playerdata/PlayerDataFixture.h"
#include "ui/guide/UIGuide.h"

namespace {

// Sets up a guide over small shop and storage tables, with hooks standing in for the screen. Tests
// read the guide's own arrow and click state, the recorded shop openings and the Block events.
class Guide : public pdtest::PlayerData {
 protected:
  void SetUp() override {
    PlayerData::SetUp();
    // 1001 (kinds 30, 3): two shop rows of equal priority hold it, the later
    // wins. 5001 (kind 7) is only in storage. 1400 (30, 8) is in category
    // 2010, which no main-screen control stands for.
    Serve("stuffs_shop", {"id", "type", "priority"},
          {{"2001", "[3]", "5"}, {"2004", "[3]", "5"}, {"2007", "[9]", "1"}, {"2010", "[8]", "9"}});
    Serve("stuffs_storage", {"id", "type"}, {{"3001", "[7]"}});
    FirstLogin();
    guide = &Singleton<UIGuide>::EmptyInstance();
    // Every control is given a rectangle 120 wide, the width the arrow test expects when the click
    // area is sized to the button.
    tokens.push_back(UIGuide::control.Install([](GuideControl c) -> std::optional<UIGuide::ControlRect> {
      return UIGuide::ControlRect{{static_cast<float>(c) * 10, 3, 0}, {120, 90}};
    }));
    // openScreen starts at 0; a test sets it to an id to make that one screen count as open.
    tokens.push_back(UIGuide::isOpen.Install([this](int id) { return id == openScreen; }));
    // Keeps the UI type, category and item of each opening; the two flags are dropped.
    tokens.push_back(UIGuide::openShopAt.Install(
        [this](int uiType, int stuff, int item, bool, bool) { opened.push_back({uiType, stuff, item}); }));
    Spy({EventDefine::Block});
  }
  void TearDown() override {
    tokens.clear();
    PlayerData::TearDown();
  }
  // Fills in only what the tests share. Tutorial id, ban, auto-fill and finish condition keep
  // their defaults unless a test sets them.
  static std::shared_ptr<CSVTask_info> Task(int action, std::vector<int> targets) {
    auto t = std::make_shared<CSVTask_info>();
    t->task_id = 1000077;
    t->action_type = action;
    t->task_targets = std::move(targets);
    return t;
  }
  UIGuide* guide = nullptr;
  std::vector<engine::HookToken> tokens;
  int openScreen = 0;
  std::vector<std::vector<int>> opened;
};

// The result packs the position in x and y and the rotation in z. In portrait the arrow sits 1 off
// the target on both axes, in landscape 2: (3, -2) becomes (1, 0) turned 45. A target at x = 0 is
// treated like one on the right, so (0, 5) gives (-1, 4) and 135.
TEST(GuideArrow, SitsOffTheTargetOnThePanelsSideAndPointsAtIt) {
  struct Case {
    engine::Vector3 target;
    bool landscape;
    engine::Vector3 want;
  } cases[] = {
      {{0, 5, 0}, false, {-1, 4, 135}},   // straight above the centre
      {{0, 0, 0}, false, {-1, -1, 135}},  // at the centre
      {{-3, 2, 0}, false, {-2, 1, -135}},
      {{3, -2, 0}, true, {1, 0, 45}},
      {{-3, -2, 0}, true, {-1, 0, -45}},
  };
  for (const auto& c : cases) {
    const engine::Vector3 got = UIGuide::GetTargetDirectionAnage(c.target, {0, 0, 0}, c.landscape);
    EXPECT_EQ(got.x, c.want.x);
    EXPECT_EQ(got.y, c.want.y);
    EXPECT_EQ(got.z, c.want.z) << c.target.x << "," << c.target.y;
  }
}

TEST_F(Guide, ItemsLeadToTheirCategoryAndControl) {
  struct Case {
    int item;
    // Empty when neither table holds the item's kind. Item 1400 differs from that: its category is
    // found, but no control stands for it.
    std::optional<int> stuff;
    GuideControl control;
  } cases[] = {
      {1001, 2004, GuideControl::EnergyBtn},  // equal priority: the later row
      {5001, 3001, GuideControl::StoreBoxBtn},
      {1400, 2010, GuideControl::None},
      {4203, std::nullopt, GuideControl::None},
      {99999, std::nullopt, GuideControl::None},
  };
  for (const auto& c : cases) {
    auto cat = UIGuide::FindCategory(c.item);
    // Has to be an ASSERT: the lines below dereference both optionals, so a mismatch must end the
    // test here.
    ASSERT_EQ(cat.has_value(), c.stuff.has_value()) << c.item;
    if (!cat) continue;
    EXPECT_EQ(cat->stuffID, *c.stuff) << c.item;
    EXPECT_EQ(UIGuide::ControlFor(*cat), c.control) << c.item;
  }
}

// A good guide is prepared and run first, so that anything the failing calls leave behind would
// show.
TEST_F(Guide, UnmappedCategoriesAndEmptyTargetsPrepareNoGuide) {
  ASSERT_TRUE(guide->MoveToShopOrStoreBoxItem(*Task(1, {1001})));
  EXPECT_EQ(guide->callBackTar, GuideControl::EnergyBtn);
  guide->TaskGuideCallBack();
  EXPECT_EQ(opened.size(), 1u);
  // An unmapped category keeps no stale control and leaves no follow-up.
  EXPECT_FALSE(guide->MoveToShopOrStoreBoxItem(*Task(1, {1400})));
  EXPECT_FALSE(guide->TutorialTipCallBack);
  EXPECT_EQ(guide->click.scale, 0.0f);
  EXPECT_FALSE(guide->MoveToShopOrStoreBoxItem(*Task(1, {})));
  // Running the callback after the refusals must open nothing; the count stays at the 1 from the
  // first guide.
  guide->TaskGuideCallBack();
  EXPECT_EQ(opened.size(), 1u);
}

// Item 5001 is held by storage category 3001. As the screen already counts as open, the opening is
// recorded without TaskGuideCallBack being called, and no arrow is shown.
TEST_F(Guide, AGuideWhoseScreenIsOpenRunsAtOnce) {
  openScreen = 100014;
  ASSERT_TRUE(guide->MoveToShopOrStoreBoxItem(*Task(19, {5001})));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], (std::vector<int>{1, 3001, 5001}));
  EXPECT_EQ(guide->arrow.scale, 0.0f);
}

// The second argument keeps the arrow looping; the third sizes the click area to the button, which
// is 150 wide otherwise.
TEST_F(Guide, ArrowClosesAfterFiveSecondsUnlessLooping) {
  guide->ShowArrowTip(GuideControl::BuildBtn, false, true);
  EXPECT_EQ(guide->arrow.scale, 1.0f);
  EXPECT_EQ(guide->click.size.x, 120.0f) << "sized to the button";
  backend.Advance(4900.0f);
  EXPECT_EQ(guide->arrow.scale, 1.0f);
  // Brings the total to 5100 ms, just past the five-second limit that the check at 4900 ms stayed
  // under.
  backend.Advance(200.0f);
  EXPECT_EQ(guide->arrow.scale, 0.0f);
  guide->ShowArrowTip(GuideControl::BuildBtn, true, false);
  EXPECT_EQ(guide->click.size.x, 150.0f);
  backend.Advance(6000.0f);
  EXPECT_EQ(guide->arrow.scale, 1.0f);
}

TEST_F(Guide, TutorialTipsSetTheBlockOnlyWhenTheTaskBansOperations) {
  struct Case {
    int tutorial, ban;
    // One Block event is raised in every case. A second, which sets the block, needs both a
    // tutorial id other than 0 and the ban flag; its checked argument is 1, like the chain passed
    // to ShowTutorialTip.
    std::size_t blocks;
    bool setsBlock;
  } cases[] = {{0, 1, 1, false}, {5, 0, 1, false}, {5, 1, 2, true}, {300101, 1, 2, true}};
  for (const auto& c : cases) {
    // The spy's record grows across cases, so it is emptied before each count.
    events.clear();
    auto t = Task(3, {4203});
    t->task_tutorialID = c.tutorial;
    t->task_BanOperate = c.ban;
    int shown = 0;
    // Declared after the counter it captures by reference, so the token is destroyed first and the
    // hook cannot outlive it.
    auto token = UIGuide::showTutorialObject.Install([&](int asset, int, int item) {
      shown += asset == 300101 && item == 4203;
      return true;
    });
    guide->ShowTutorialTip(1, *t);
    auto blocks = Events(EventDefine::Block);
    ASSERT_EQ(blocks.size(), c.blocks) << c.tutorial;
    EXPECT_EQ(blocks.size() == 2 && blocks[1].Int(1) == 1, c.setsBlock);
    EXPECT_EQ(shown, c.tutorial == 300101 ? 1 : 0);
  }
}

// Making (4) and collecting (5) a product look up its producer; only a
// missing one tells the player, with tip 1503.
TEST_F(Guide, AProductsTutorialTipsWhenNoProducerMakesIt) {
  struct Case {
    const char* name;
    int action;
    bool producerPlaced;
    std::vector<int> tips;
  } cases[] = {
      {"make, a producer stands", 4, true, {}},
      {"make, none", 4, false, {1503}},
      {"collect, a producer stands", 5, true, {}},
      {"collect, none", 5, false, {1503}},
  };
  for (const auto& c : cases) {
    std::vector<int> tips, asked;
    auto tip = ZVK::Tips::show.Install([&](int id, const std::string&) { tips.push_back(id); });
    auto find = TaskWorld::findProductor.Install([&](int id) -> std::optional<TaskMapItem> {
      // Records which id the guide asks for: the product 5501, not the producer 5103, and exactly
      // once per call.
      asked.push_back(id);
      if (!c.producerPlaced) return std::nullopt;
      return TaskMapItem{5103, 100050, 10, TaskItemKind::Productor, {}};
    });
    auto t = Task(c.action, {5501});
    // Target and finish condition both carry 5501, so the lookup gets the same id whichever of the
    // two fields an action reads.
    t->task_finishedCndition = std::vector<int>{5501};
    t->task_tutorialID = 5;
    guide->ShowTutorialTip(1, *t);
    EXPECT_EQ(asked, std::vector<int>{5501}) << c.name;
    EXPECT_EQ(tips, c.tips) << c.name;
  }
}

// The fill raises an item to the cost instead of adding the cost: 4 wood becomes 10, not 14, and
// 25 stays 25. An amount over the cap is refused whole, so 1300 stays at 0 instead of stopping at
// 10. A cost without a count means one, which takes 1200 from 0 to 1.
TEST_F(Guide, UpgradeTutorialTopsUpTheNextLevelsCostWithinTheCaps) {
  // The storehouse 5001 stands at level 10; its upgrade costs 10 wood, 12 of
  // 1300 (capped at 10 in the shop) and one 1200 (no count given).
  Serve("build_info", {"id", "level", "nextlevel", "level_cost"},
        {{"5001", "10", "20", "1001_10~1300_12~1200"}, {"5001", "20", "0", "1001_50"}, {"5002", "10", "20", "1001_10"}});
  struct Case {
    const char* what;
    int item, autoFill;
    std::map<int, int> before, after;
  } cases[] = {
      {"tops up, skips what the cap refuses", 5001, 1, {{1001, 4}, {1300, 0}, {1200, 0}},
       {{1001, 10}, {1300, 0}, {1200, 1}}},
      {"never takes away", 5001, 1, {{1001, 25}, {1300, 3}, {1200, 7}}, {{1001, 25}, {1300, 3}, {1200, 7}}},
      {"no auto-fill", 5001, 0, {{1001, 0}, {1200, 0}}, {{1001, 0}, {1200, 0}}},
      {"not on the map", 5400, 1, {{1001, 0}}, {{1001, 0}}},
  };
  for (const auto& c : cases) {
    // Sets absolute amounts, so what an earlier case left of these items does not matter.
    for (const auto& [id, n] : c.before) store->SetValue(id, n, false);
    auto t = Task(2, {c.item});
    // Level 20 is the nextlevel of the level 10 row, whose level_cost is the one to be filled.
    t->task_finishedCndition = {20};
    t->task_tutorialID = 300101;
    t->task_autoFill = c.autoFill;
    guide->ShowTutorialTip(1, *t);
    for (const auto& [id, n] : c.after) EXPECT_EQ(store->GetValue(id), n) << c.what << ": " << id;
  }
}

// A nextlevel of 0 marks the top level. The row still lists 10 wood, so a fill that looked only at
// level_cost would give it.
TEST_F(Guide, UpgradeTutorialAtTheTopLevelFillsNothing) {
  Serve("build_info", {"id", "level", "nextlevel", "level_cost"}, {{"5001", "10", "0", "1001_10"}});
  // Starting from 0 makes a wrong fill visible, as the store would then hold 10.
  store->SetValue(1001, 0, false);
  auto t = Task(2, {5001});
  t->task_tutorialID = 300101;
  t->task_autoFill = 1;
  guide->ShowTutorialTip(1, *t);
  EXPECT_EQ(store->GetValue(1001), 0);
}

}  // namespace
