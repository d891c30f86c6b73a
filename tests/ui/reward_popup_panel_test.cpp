// The reward popup's panel: its layout carries the widgets the popup binds,
// icons sit four a row with the top row set by the count, and closing takes
// the icons away.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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

}  // namespace
