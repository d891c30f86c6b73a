// The reward popup's panel: its layout carries the widgets the popup binds,
// icons sit four a row with the top row set by the count, and closing takes
// the icons away.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "platform/audio/WAudioManager.h"
#include "quests/reward/UIReward.h"
#include "tests/ui/UiFixture.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/LayoutValidator.h"

namespace {

std::string Read(const std::string& rel) {
  std::ifstream in(std::string(GAME_CONTENT_DIR) + "/" + rel);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(RewardPopupGrid, FourARowFromATopSetByTheCount) {
  struct Case {
    int k, n;
    float x, y;
  } cases[] = {
      {0, 3, -300, -175}, {1, 3, -100, -175}, {2, 3, 100, -175},  // one row
      {3, 4, 300, -175},                                           // a full row
      {0, 6, -300, -100}, {4, 6, -300, -285}, {5, 6, -100, -285},  // the fifth starts row two
      {0, 9, -300, 10},   {8, 9, -300, -360},                      // three rows
  };
  for (const Case& c : cases) {
    const engine::Vector3 p = UIReward::GridPosition(c.k, c.n);
    EXPECT_FLOAT_EQ(p.x, c.x) << c.k << " of " << c.n;
    EXPECT_FLOAT_EQ(p.y, c.y) << c.k << " of " << c.n;
  }
}

class RewardPopupPanel : public uitest::UiTest {};

TEST_F(RewardPopupPanel, LayoutBindsAndShowsTheRewardsOnTheGrid) {
  const std::string layout = Read("templates/ui/panels/UIReward.prefab");
  EXPECT_TRUE(ValidateLayout(layout, UIReward::Widgets(), "UIReward.prefab").empty());
  const engine::HookToken panel = UIReward::RegisterPanel();
  Panel(EUIType::UIReward, layout);
  layouts[UIReward::kRewardIconAsset] = Read("templates/ui/UIRewardIcon.prefab");
  ui()->OpenUI(EUIType::UIReward);
  Frames(2);
  IntDict rewards;
  for (int id : {103, 1001, 4001, 4002, 4003, 4004}) rewards.insert(id, 3);
  UIReward::Instance().Init(1, rewards, "商人给你的礼物");
  ASSERT_EQ(UIReward::Instance().IconCount(), 6u);
  Frames(60);
  auto* binds = dynamic_cast<UIWidgetBinds*>(ui()->GetUIByType(EUIType::UIReward));
  ASSERT_NE(binds, nullptr);
  engine::Transform* root = binds->Widget<engine::Transform>("ReawrdRoot");
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->ChildCount(), 6);
  const engine::Vector3 fifth = root->GetChild(4)->localPosition();
  EXPECT_FLOAT_EQ(fifth.x, -300);
  EXPECT_FLOAT_EQ(fifth.y, -285);
  EXPECT_NEAR(root->GetChild(0)->localScale().x, 1, 1e-3f);
  EXPECT_EQ(binds->Widget<engine::Text>("Title")->text(), "商人给你的礼物");
  ui()->CloseUI(EUIType::UIReward);
  Frames(2);
  EXPECT_EQ(UIReward::Instance().IconCount(), 0u);
}

// A level-up while a gift page still shows (a board's bonus, then the level
// its experience makes) turns the popup back to its first page: 继续 is not
// under the gift page's exit button, and the level's rewards follow it.
TEST_F(RewardPopupPanel, ALevelUpOverAGiftPageStartsFromItsFirstPage) {
  const engine::HookToken panel = UIReward::RegisterPanel();
  Panel(EUIType::UIReward, Read("templates/ui/panels/UIReward.prefab"));
  layouts[UIReward::kRewardIconAsset] = Read("templates/ui/UIRewardIcon.prefab");
  ui()->OpenUI(EUIType::UIReward);
  Frames(2);
  IntDict gifts;
  for (int id : {102, 101, 4001}) gifts.insert(id, 5);
  UIReward::Instance().Init(1, gifts, "商人给你的礼物");
  Frames(60);
  auto* binds = dynamic_cast<UIWidgetBinds*>(ui()->GetUIByType(EUIType::UIReward));
  ASSERT_NE(binds, nullptr);
  auto scale = [&](const char* name) { return binds->Widget<engine::Transform>(name)->localScale().x; };
  auto exitScale = [&] { return binds->Widget<engine::Button>("ExitBtn")->GetTransform().localScale().x; };
  ASSERT_NEAR(exitScale(), 1, 1e-3f) << "the gift page is done";
  EXPECT_EQ(ui()->OpenUI(EUIType::UIReward), nullptr) << "the level-up finds the popup open";
  IntDict level;
  level.insert(103, 2);
  UIReward::Instance().Init(0, level, "升级奖励");
  Frames(2);
  EXPECT_TRUE(UIReward::Instance().GetView().firstPage);
  EXPECT_TRUE(binds->Widget<engine::Button>("ContinueBtn")->GetSceneObject().ActiveInHierarchy());
  EXPECT_EQ(exitScale(), 0) << "no exit button over 继续";
  EXPECT_EQ(scale("SecondPage"), 0);
  EXPECT_EQ(scale("TitleLayout"), 0);
  EXPECT_EQ(UIReward::Instance().IconCount(), 0u) << "the gift's icons went with its page";
  UIReward::Instance().ShowReward();
  Frames(60);
  EXPECT_EQ(UIReward::Instance().IconCount(), 1u);
  EXPECT_NEAR(exitScale(), 1, 1e-3f);
  ui()->CloseUI(EUIType::UIReward);
  Frames(2);
}

// Each icon chimes as it pops, the banner grows in, and the top bar is told
// to show what was credited once the last icon is in; a popup closed early
// stops the rest.
TEST_F(RewardPopupPanel, IconsChimeTheBannerGrowsAndTheTopBarRefreshesAtTheEnd) {
  static std::vector<int> asked;
  asked.clear();
  WAudioManager::SetSoundTable([](int id) -> std::optional<WAudioManager::SoundRow> {
    asked.push_back(id);
    return std::nullopt;
  });
  engine::Ref<engine::SceneObject> uiSound = engine::SceneObject::Create("UIObj");
  WAudioManager::Instance().SetUIObj(uiSound);
  int refreshed = 0;
  ZVK::EventManager::Instance().AddEventListener(
      EventDefine::MenuRefreshInfo, ZVK::EventManager::EventDelegate::Keyed(this, 1, [&](const ZVK::EventArgs& a) {
        if (a.size() == 1 && std::any_cast<int>(a[0]) == 0) ++refreshed;
      }));
  const engine::HookToken panel = UIReward::RegisterPanel();
  Panel(EUIType::UIReward, Read("templates/ui/panels/UIReward.prefab"));
  layouts[UIReward::kRewardIconAsset] = Read("templates/ui/UIRewardIcon.prefab");
  auto chimes = [] { return std::count(asked.begin(), asked.end(), 100028); };
  struct Case {
    int rewards;
    int closeAfterFrames;  // -1: left open
    long chimes;
    int refreshes;
  };
  for (const Case& c : {Case{3, -1, 3, 1}, Case{0, -1, 0, 1}, Case{6, 14, 1, 0}}) {
    asked.clear();
    refreshed = 0;
    ui()->OpenUI(EUIType::UIReward);
    Frames(2);
    IntDict rewards;
    for (int i = 0; i < c.rewards; ++i) rewards.insert(4001 + i, 2);
    UIReward::Instance().Init(1, rewards, "萨满给你的礼物");
    auto* binds = dynamic_cast<UIWidgetBinds*>(ui()->GetUIByType(EUIType::UIReward));
    ASSERT_NE(binds, nullptr);
    Frames(6);  // 0.1 s: the banner is half grown
    const float banner = binds->Widget<engine::Transform>("TitleLayout")->localScale().x;
    EXPECT_GT(banner, 0.2f) << c.rewards;
    EXPECT_LT(banner, 0.9f) << c.rewards;
    if (c.closeAfterFrames >= 0) {
      Frames(c.closeAfterFrames);
      ui()->CloseUI(EUIType::UIReward);
    }
    Frames(90);
    EXPECT_EQ(chimes(), c.chimes) << c.rewards << " rewards";
    EXPECT_EQ(refreshed, c.refreshes) << c.rewards << " rewards";
    if (c.closeAfterFrames < 0) {
      EXPECT_NEAR(binds->Widget<engine::Button>("ExitBtn")->GetTransform().localScale().x, 1, 1e-3f);
      ui()->CloseUI(EUIType::UIReward);
      Frames(2);
    }
  }
  ZVK::EventManager::Instance().RemoveAllEventListener(EventDefine::MenuRefreshInfo);
  WAudioManager::SetSoundTable(nullptr);
  WAudioManager::Instance().Clear();
}

}  // namespace
