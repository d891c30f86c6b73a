// The trophy and achievement screen on the panel manager: row looks, the
// highest trophy on top, a claim pays once, the list opens at the lowest
// claimable trophy, the achievement tab lists the records.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/tween/Tween.h"
#include "engine/widgets/Graphic.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "playerdata/store/UserData.h"
#include "quests/awards/UIAwardSystem.h"
#include "tables/CSVTrophy_info.h"
#include "tests/quests/QuestFixture.h"
#include "tests/ui/UiFixture.h"
#include "ui/manager/LayoutValidator.h"

namespace {

// Opens the real award panel over served trophy and achievement rows and checks its rows, claims,
// scrolling and tabs. Shipped() reads a layout from the content folder, and gives empty text if
// the file cannot be opened. The fixture's hooks feed those layouts to UIManager, so
// OpenUI(100099) builds the screen from them. Score() and the TA_ records in DetailData decide
// which trophies show as reached or claimed, so a test sets them before it opens the panel.
std::string Shipped(const std::string& rel) {
  std::ifstream in(std::filesystem::path(GAME_CONTENT_DIR) / rel);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Adds the screen's hooks and tables to the quest world; the tokens keep the hooks installed for
// the length of a test.
class Awards : public qtest::Quests {
 protected:
  void SetUp() override {
    Quests::SetUp();
    uitest::RegisterAll();
    // Only the award panel has a row here; another id gets none.
    tokens.push_back(UIManager::hooks.row.Install([](int id) -> std::optional<UIRow> {
      if (id != 100099) return std::nullopt;
      UIRow r;
      r.id = id;
      r.layer_order = 2;
      r.ignoreStack = 1;
      return r;
    }));
    // Supplies the panel and its two kinds of list row; an id outside these three gets an empty
    // template.
    tokens.push_back(UIManager::hooks.loadTemplate.Install([](int id) -> engine::ObjectTemplate {
      const char* rel = id == 100099   ? "templates/ui/panels/UIAwardSystem.prefab"
                        : id == 300030 ? "templates/ui/TrophyRow.prefab"
                        : id == 300051 ? "templates/ui/AchieveRow.prefab"
                                       : nullptr;
      if (!rel) return {};
      return engine::ObjectTemplate::FromJsonText(Shipped(rel), rel);
    }));
    tokens.push_back(UIManager::hooks.createRoot.Install(
        [] { return engine::Instantiate(engine::ObjectTemplate::FromJsonText(uitest::kRoot, "root")); }));
    tokens.push_back(UIAwardSystem::RegisterScreen());
    // The bands join up: 0 to 20, 20 to 40, 40 to 100. Trophy 2 therefore fills between 20 and 40,
    // and the awards for 103 (3, 4, 9) differ so that a payment shows which trophy it came from.
    Serve("trophy_info", {"exp", "id", "exp_start", "award"},
          {{"20", "1", "0", R"(["0#103#3", "0#102#10"])"},
           {"40", "2", "20", R"(["0#103#4"])"},
           {"100", "3", "40", R"(["0#103#9"])"}});
    Serve("achieve_info", {"id", "value", "name", "des", "award"},
          {{"1001", "5", "伐木工", "砍树5次", R"(["103_2"])"}, {"1002", "3", "厨师", "做饭3次", R"(["103_1"])"}});
  }
  void TearDown() override {
    // The panel closes while its hooks are still installed; after that the tokens go, and the base
    // fixture last.
    if (UIManager* ui = UIManager::Instance()) ui->CloseUI(100099);
    tokens.clear();
    Quests::TearDown();
  }
  // Stores both values with the upload flag off, so setting a score queues nothing.
  void Score(int level, int exp) {
    store->SetValue(UserData::kLevel, level, false);
    store->SetValue(UserData::kExp, exp, false);
  }
  // Counts from the top of the list, where the highest trophy stands: with three trophies, Row(2)
  // is trophy 1. The panel has to be open.
  engine::SceneObject* Row(int i) {
    return &UIAwardSystem::Instance().TrophyContent->GetTransform().GetChild(i)->GetSceneObject();
  }
  std::string Text(engine::SceneObject* row, const char* path) {
    engine::SceneObject* o = row->Find(path);
    return o ? o->Locate<engine::Text>()->text() : "<none>";
  }
  std::vector<engine::HookToken> tokens;
};

TEST_F(Awards, ShippedLayoutsHaveEveryWidgetTheScreenBinds) {
  const auto problems =
      ValidateLayout(Shipped("templates/ui/panels/UIAwardSystem.prefab"), UIAwardSystem::Widgets(), "UIAwardSystem.prefab");
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST_F(Awards, RowLooks) {
  auto row = std::make_shared<CSVTrophy_info>();
  row->exp = 40;
  row->id = 2;
  row->exp_start = 20;
  // The slider value is (score - 20) / (40 - 20): hidden at 10, 0 at 20, 0.5 at 30, 1 at 40, and
  // held at 1 for 90. The line's colour follows the level instead, and its leading space is there
  // just while level 2 is not reached.
  struct Case {
    int score, level;
    bool claimed;
    const char* name;
    bool slider;
    float value;
    bool claimable;
    const char* line;
  } cases[] = {
      {10, 1, false, "未达成", false, 0, false, " 等级到达<color=#FF3B3B>2</color>级"},
      {20, 1, false, "未达成", true, 0, false, " 等级到达<color=#FF3B3B>2</color>级"},
      {30, 2, false, "未达成", true, 0.5f, false, "等级到达<color=#B6E452>2</color>级"},
      {40, 2, false, "领取", false, 1, true, "等级到达<color=#B6E452>2</color>级"},
      {90, 3, true, "已领取", false, 1, false, "等级到达<color=#B6E452>2</color>级"},
  };
  for (const auto& c : cases) {
    const TrophyRowLook look = TrophyRowLook::Of(*row, c.score, c.level, c.claimed);
    EXPECT_EQ(look.itemName, c.name) << c.score;
    EXPECT_EQ(look.sliderShown, c.slider) << c.score;
    EXPECT_FLOAT_EQ(look.sliderValue, c.value) << c.score;
    EXPECT_EQ(look.claimable, c.claimable) << c.score;
    EXPECT_EQ(look.rewardText, c.line) << c.score;
  }
}

TEST_F(Awards, HighestTrophyOnTopAndAClaimPaysOnce) {
  Score(2, 25);  // score 20 + 25 = 45: trophies 1 and 2 reached
  UIManager::Instance()->OpenUI(100099);
  UIAwardSystem& v = UIAwardSystem::Instance();
  ASSERT_TRUE(v.TrophyContent);
  ASSERT_EQ(v.TrophyContent->GetTransform().ChildCount(), 3);
  EXPECT_EQ(Text(Row(0), "AwardTrophy"), "100");
  EXPECT_EQ(Text(Row(2), "AwardTrophy"), "20");
  EXPECT_EQ(Text(Row(2), "ClickBtn/ItemName"), "领取");
  EXPECT_EQ(Text(Row(0), "ClickBtn/ItemName"), "未达成");
  EXPECT_EQ(v.initIndex, 1) << "the lowest claimable trophy";
  // The target is (id - 1) / 3, so trophy 1 means the very bottom.
  EXPECT_FLOAT_EQ(v.scrollTarget, 0.0f);
  // "0" marks a trophy granted but not yet claimed; the claim turns it into "1".
  EXPECT_EQ(*store->DetailData.find("TA_2"), "0") << "shown as reached: granted";

  // Taken as a baseline because the login has already given some diamonds.
  const int diamonds = UserData::Diam();
  // The same pointer serves both clicks, so refreshing the row must leave its button alive.
  auto* claim = Row(2)->Find("ClickBtn")->Locate<engine::Button>();
  claim->onClick.Invoke();
  EXPECT_EQ(UserData::Diam(), diamonds + 3);
  EXPECT_EQ(*store->DetailData.find("TA_1"), "1");
  EXPECT_EQ(Text(Row(2), "ClickBtn/ItemName"), "已领取");
  claim->onClick.Invoke();
  EXPECT_EQ(UserData::Diam(), diamonds + 3) << "a claimed trophy pays nothing more";
}

TEST_F(Awards, ListGlidesFromTheBottomToTheTrophyToClaim) {
  // Trophy 1 claimed, 2 reached: the list aims at 2, a third of the way up
  // (ids run to 3), starting from its bottom.
  store->DetailData["TA_1"] = "1";
  // The same 45 points as in the test above, but with trophy 1 already claimed the lowest one to
  // claim is 2.
  Score(2, 25);
  UIManager::Instance()->OpenUI(100099);
  UIAwardSystem& v = UIAwardSystem::Instance();
  ASSERT_TRUE(v.ScrollView);
  EXPECT_EQ(v.initIndex, 2);
  EXPECT_FLOAT_EQ(v.scrollTarget, 1.0f / 3.0f);
  EXPECT_NEAR(v.ScrollView->verticalNormalizedPosition(), 0.0f, 1e-4f) << "opens at the bottom";
  // Headless, nothing lays the rows out: give the list a scrollable height.
  auto* content = v.ScrollView->contentRect();
  ASSERT_TRUE(content);
  content->SetSizeDelta({content->sizeDelta().x, 5000});
  // Changing the height can shift the normalized position, so the list is put back at its bottom
  // before the steps.
  v.ScrollView->SetVerticalNormalizedPosition(0);
  // The glide is linear and lasts 0.3: half way after 0.15, at 1/3 after another 0.15, and the
  // further 0.5 must not carry it past the target.
  struct Step {
    float dt, expected;
  } steps[] = {{0.0f, 0.0f}, {0.15f, 1.0f / 6.0f}, {0.15f, 1.0f / 3.0f}, {0.5f, 1.0f / 3.0f}};
  for (const auto& s : steps) {
    // Moves the tweens on by hand, so the timing does not depend on a running frame loop.
    engine::Tweens::Step(s.dt, s.dt);
    EXPECT_NEAR(v.ScrollView->verticalNormalizedPosition(), s.expected, 0.02f) << "after +" << s.dt;
  }
}

TEST_F(Awards, AchievementTabListsTheRecords) {
  UIManager::Instance()->OpenUI(100099);
  UIAwardSystem& v = UIAwardSystem::Instance();
  v.InitList(1);
  EXPECT_FALSE(v.TrophyPanel->ActiveSelf());
  ASSERT_TRUE(v.AchieveContent);
  ASSERT_EQ(v.AchieveContent->GetTransform().ChildCount(), 2);
  // Achievements keep the order of the table, 1001 first, unlike the trophies, which are listed
  // from the highest down.
  engine::SceneObject* first = &v.AchieveContent->GetTransform().GetChild(0)->GetSceneObject();
  EXPECT_EQ(Text(first, "Name"), "伐木工");
  // Nothing is recorded for 1001 yet, so its progress is 0 of the table's 5.
  EXPECT_EQ(Text(first, "Progress"), "0/5");
  EXPECT_EQ(v.BuildingDes->text(), "完成各种成就，即可获得丰厚奖励");
  // The achievement tab is already selected, so this click must leave curType at 1; the trophy tab
  // then sets it back to 0.
  v.AchieveBtn->onClick.Invoke();
  EXPECT_EQ(v.curType, 1) << "the selected tab does nothing";
  v.TrophyBtn->onClick.Invoke();
  EXPECT_EQ(v.curType, 0);
}

}  // namespace
