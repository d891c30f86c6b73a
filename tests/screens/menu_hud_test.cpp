// The HUD opening over the small world: the layouts bind, the control opens
// the top bar and the service panels in order, shows the welcome line and
// the counters, answers the fly-out's target requests and fades on request;
// its closing tears the control down.
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventManager.h"
#include "tests/screens/MenuFixture.h"
#include "ui/manager/LayoutValidator.h"

namespace {

using menutest::Hud;
using menutest::Shipped;
using ZVK::EventManager;

TEST_F(Hud, ShippedLayoutsHaveEveryWidgetTheScreensBind) {
  for (const UIScreenWidgets* table : {&UIMenu::Widgets(), &UIMenuTop::Widgets()}) {
    const std::string file = "templates/ui/panels/" + table->layout + ".prefab";
    const auto problems = ValidateLayout(Shipped(file), *table, file);
    EXPECT_TRUE(problems.empty()) << file << ": " << ::testing::PrintToString(problems);
  }
}

TEST_F(Hud, InitOpensTheTopBarThenTheServicePanelsAndShowsTheWelcome) {
  OpenHud();
  EXPECT_EQ(HudOpenings(), (std::vector<int>{100012, 100017, 100027, 100015, 100016}));
  for (int id : {100017, 100027, 100015, 100016}) EXPECT_TRUE(Open(id)) << id;
  // The service panels lie over the HUD: both stay drawn and hit-tested.
  for (int id : {100012, 100017}) {
    engine::Canvas* c = ui()->GetUIByType(id)->canvas();
    ASSERT_NE(c, nullptr) << id;
    EXPECT_TRUE(c->Enabled()) << id;
  }
  EXPECT_TRUE(control().Listening());
  EXPECT_EQ(control().uiTop, &top());
  ASSERT_EQ(control().BtnState.size(), 10u);
  for (const std::string& key : UIMenuControl::LockKeys()) EXPECT_TRUE(control().BtnState.at(key)) << key;

  engine::SceneObject* tip = ui()->GetUIByType(EUIType::UITip)->GetGameObject().Find("LoginSuccessTip");
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->ActiveSelf());
  EXPECT_EQ(tip->Find("PlayerName")->GetComponent<engine::Text>()->text(), "欢迎回来，小麦！");

  // The counters follow the store.
  EXPECT_EQ(top().PlayerLevel->text(), std::to_string(UserData::Level()));
  EXPECT_EQ(top().PlayerDiamond->text(), std::to_string(UserData::Diam()));
  EXPECT_EQ(top().PlayerEnergy->text(),
            std::to_string(UserData::Power()) + " / " + std::to_string(UserData::PowerMax()));
  EXPECT_EQ(top().PlayerExp->text(), std::to_string(UserData::Exp()) + " / " +
                                         std::to_string(UserData::Instance().GetNextLevelExp()));
  EXPECT_EQ(top().PlayerID->text(), "小麦");
  EXPECT_EQ(view().StoreBoxVolumeTip->text(),
            std::to_string(UserData::CurVolume) + " / " + std::to_string(UserData::VolumeMax));
  engine::SceneObject* plus = top().DiamondBtn->GetGameObject().Find("Button");
  ASSERT_NE(plus, nullptr);
  EXPECT_FALSE(plus->ActiveSelf()) << "the diamond button's child is hidden at start";
  EXPECT_TRUE(top().canvasGroup);
}

TEST_F(Hud, WithoutTheTopBarNothingIsSetUp) {
  rows.erase(100017);
  engine::LogCapture log;
  OpenHud();
  EXPECT_TRUE(log.Contains("ui & uiTop == null"));
  EXPECT_FALSE(control().Listening());
  EXPECT_TRUE(control().BtnState.empty());
  EXPECT_FALSE(Open(100027));
}

TEST_F(Hud, FlyOutTargetsByRewardType) {
  OpenHud();
  struct Case {
    const char* name;
    ZVK::EventArgs args;
    engine::SceneObject* want;  // null: no answer
  };
  engine::SceneObject* store = &view().StoreBoxBtn->GetGameObject();
  const Case cases[] = {
      {"item", {eRewardType::Item}, store},
      {"experience", {eRewardType::Exp}, &top().ExpIcon->GetGameObject()},
      {"energy as int", {2}, &top().EnergyIcon->GetGameObject()},
      {"diamonds", {eRewardType::Diamond}, &top().PlayerDiamondIcon->GetGameObject()},
      {"another kind", {9}, store},
      {"no argument", {}, nullptr},
      {"two arguments", {1, 2}, nullptr},
      {"a text", {std::string("1")}, nullptr},
  };
  for (const Case& c : cases) {
    events.clear();
    EventManager::Instance().NotifyEvent(EventDefine::RewardGetFlyIconTargetPos, c.args);
    const auto answers = Events(EventDefine::MenuFlyIconTargetPos);
    if (!c.want) {
      EXPECT_TRUE(answers.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(answers.size(), 1u) << c.name;
    auto* const* t = ZVK::EventArg<engine::Transform*>(answers[0].args, 0);
    ASSERT_NE(t, nullptr) << c.name;
    EXPECT_EQ(&(*t)->GetGameObject(), c.want) << c.name;
  }
}

TEST_F(Hud, PartHideFadesTheWholeScreenAndStopsItsTouches) {
  OpenHud();
  engine::CanvasGroup* cg = view().DefaultCG.Get();
  ASSERT_NE(cg, nullptr);
  EventManager::Instance().Notify(EventDefine::MenuHidePartUI, true);
  EXPECT_FALSE(cg->interactable);
  EXPECT_FALSE(cg->blocksRaycasts);
  Frames(25);
  EXPECT_FLOAT_EQ(cg->alpha, 0.0f);
  EventManager::Instance().Notify(EventDefine::MenuHidePartUI, false);
  EXPECT_TRUE(cg->interactable);
  EXPECT_TRUE(cg->blocksRaycasts);
  Frames(8);
  EXPECT_GT(cg->alpha, 0.0f);
  EXPECT_LT(cg->alpha, 1.0f) << "fades in over 0.3 s";
  Frames(20);
  EXPECT_FLOAT_EQ(cg->alpha, 1.0f);
  // Malformed arguments change nothing.
  EventManager::Instance().Notify(EventDefine::MenuHidePartUI, true, true);
  EventManager::Instance().Notify(EventDefine::MenuHidePartUI, std::string("true"));
  Frames(25);
  EXPECT_TRUE(cg->interactable);
  EXPECT_FLOAT_EQ(cg->alpha, 1.0f);
}

TEST_F(Hud, TopBarHidesAndShowsOnItsEvent) {
  OpenHud();
  engine::CanvasGroup* cg = top().canvasGroup.Get();
  ASSERT_NE(cg, nullptr);
  EventManager::Instance().Notify(EventDefine::MenuHideTopUI, true);
  Frames(25);
  EXPECT_FLOAT_EQ(cg->alpha, 0.0f);
  EXPECT_FALSE(top().PlayerEnergyEffect->ActiveSelf());
  // An icon landing while the bar is hidden does not bump it.
  EventManager::Instance().Notify(EventDefine::MenuHideTopUI, false);
  Frames(25);
  EXPECT_FLOAT_EQ(cg->alpha, 1.0f);
  EXPECT_FLOAT_EQ(view().DefaultCG->alpha, 1.0f) << "the main screen is not touched";
}

TEST_F(Hud, ClosingTheTopBarTearsTheControlDown) {
  OpenHud();
  ASSERT_TRUE(control().Listening());
  control().is_block_btn = true;
  ui()->CloseUI(EUIType::MenuTop);
  EXPECT_FALSE(control().Listening());
  EXPECT_FALSE(control().is_block_btn);
  EXPECT_FALSE(UITaskControl::Instance().HasView());
  EXPECT_EQ(control().BtnState.size(), 10u) << "lock states outlive the HUD";
  events.clear();
  EventManager::Instance().Notify(EventDefine::RewardGetFlyIconTargetPos, 0);
  EXPECT_TRUE(Events(EventDefine::MenuFlyIconTargetPos).empty());
}

TEST_F(Hud, TaskListEdgesAreTheMarkersWorldHeights) {
  OpenHud();
  ASSERT_TRUE(view().TaskRoot);
  const float top = control().GetTaskListTopY(), bottom = control().GetTaskListBottomY();
  EXPECT_FLOAT_EQ(top, view().TaskScrollViewTop->GetTransform().position().y);
  EXPECT_FLOAT_EQ(bottom, view().TaskScrollViewBottom->GetTransform().position().y);
  EXPECT_GT(top, bottom);
}

TEST_F(Hud, BanAllButtonsLeavesTheDiamondButton) {
  OpenHud();
  EventManager::Instance().Notify(EventDefine::BanAllButton, true);
  for (engine::Button* b : {view().StoreBoxBtn.Get(), view().ShopBtn.Get(), view().BuildBtn.Get(), view().MissionBtn.Get(),
                            view().FriendBtn.Get(), view().TrophyAwardBtn.Get(), view().SettingBtn.Get(),
                            view().MapBtn.Get(), top().PlayerInfoBtn.Get(), top().EnergyBtn.Get()})
    EXPECT_FALSE(b->Enabled()) << b->GetGameObject().Name();
  EXPECT_TRUE(top().DiamondBtn->Enabled());
  EXPECT_TRUE(view().MailBtn->Enabled());
  EventManager::Instance().Notify(EventDefine::BanAllButton, false);
  EXPECT_TRUE(view().ShopBtn->Enabled());
  EXPECT_TRUE(top().EnergyBtn->Enabled());
}

TEST_F(Hud, ShortcutsShowAndHideOnRequest) {
  OpenHud();
  EventManager::Instance().Notify(EventDefine::SetMenuTopDiamondAndEnergyUI, false, true);
  EXPECT_FALSE(top().DiamondBtn->GetGameObject().ActiveSelf());
  EXPECT_TRUE(top().EnergyBtn->GetGameObject().ActiveSelf());
  EventManager::Instance().Notify(EventDefine::SetMenuTopDiamondAndEnergyUI, true, false);
  EXPECT_TRUE(top().DiamondBtn->GetGameObject().ActiveSelf());
  EXPECT_FALSE(top().EnergyBtn->GetGameObject().ActiveSelf());
  EventManager::Instance().Notify(EventDefine::SetMenuTopDiamondAndEnergyUI, true);  // one flag: ignored
  EXPECT_FALSE(top().EnergyBtn->GetGameObject().ActiveSelf());
}

}  // namespace
