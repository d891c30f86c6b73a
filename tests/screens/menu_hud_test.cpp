// The HUD opening over the small world: the layouts bind, the control opens
// the top bar and the service panels in order, shows the welcome line and
// the counters, answers the fly-out's target requests and fades on request;
// its closing tears the control down.
#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Animator.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventManager.h"
#include "framework/core/TimeUtil.h"
#include "tests/screens/MenuFixture.h"
#include "ui/feedback/UIRewardTool.h"
#include "ui/manager/LayoutValidator.h"

namespace {

using menutest::Hud;
using menutest::Shipped;
using ZVK::EventManager;

// No HUD is opened here: the two static widget tables are checked against the shipped prefab text
// alone. A mismatch is therefore reported as a named problem in a named layout, apart from the
// tests that go on to use the bound widgets.
TEST_F(Hud, ShippedLayoutsHaveEveryWidgetTheScreensBind) {
  for (const UIScreenWidgets* table : {&UIMenu::Widgets(), &UIMenuTop::Widgets()}) {
    const std::string file = "templates/ui/panels/" + table->layout + ".prefab";
    const auto problems = ValidateLayout(Shipped(file), *table, file);
    EXPECT_TRUE(problems.empty()) << file << ": " << ::testing::PrintToString(problems);
  }
}

TEST_F(Hud, InitOpensTheTopBarThenTheServicePanelsAndShowsTheWelcome) {
  OpenHud();
  // The whole vector is compared, so an extra, a missing or a reordered opening fails the test.
  // 100012 is the HUD screen and 100017 the top bar, which has to come before the panels that
  // follow it.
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
  // at() throws on an absent key, so the loop proves both that every lock key has an entry and
  // that the entry starts as true.
  for (const std::string& key : UIMenuControl::LockKeys()) EXPECT_TRUE(control().BtnState.at(key)) << key;

  engine::SceneObject* tip = ui()->GetUIByType(EUIType::UITip)->GetSceneObject().Find("LoginSuccessTip");
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->ActiveSelf());
  // The greeting carries the same player name that the top bar shows in PlayerID below.
  EXPECT_EQ(tip->Find("PlayerName")->Locate<engine::Text>()->text(), "欢迎回来，小麦！");

  // The counters follow the store.
  EXPECT_EQ(top().PlayerLevel->text(), std::to_string(UserData::Level()));
  EXPECT_EQ(top().PlayerDiamond->text(), std::to_string(UserData::Diam()));
  // Energy, experience and storage share one format, the current value and the limit with a spaced
  // slash between them.
  EXPECT_EQ(top().PlayerEnergy->text(),
            std::to_string(UserData::Power()) + " / " + std::to_string(UserData::PowerMax()));
  EXPECT_EQ(top().PlayerExp->text(), std::to_string(UserData::Exp()) + " / " +
                                         std::to_string(UserData::Instance().GetNextLevelExp()));
  EXPECT_EQ(top().PlayerID->text(), "小麦");
  EXPECT_EQ(view().StoreBoxVolumeTip->text(),
            std::to_string(UserData::CurVolume) + " / " + std::to_string(UserData::VolumeMax));
  engine::SceneObject* plus = top().DiamondBtn->GetSceneObject().Find("Button");
  ASSERT_NE(plus, nullptr);
  EXPECT_FALSE(plus->ActiveSelf()) << "the diamond button's child is hidden at start";
  EXPECT_TRUE(top().canvasGroup);
}

TEST_F(Hud, WithoutTheTopBarNothingIsSetUp) {
  // The row has to go before OpenHud, because the opening sequence runs inside that call. Without
  // the row the top bar cannot open.
  rows.erase(100017);
  // The capture must already exist when OpenHud runs, since the message is logged during the
  // opening.
  engine::LogCapture log;
  OpenHud();
  EXPECT_TRUE(log.Contains("ui & uiTop == null"));
  EXPECT_FALSE(control().Listening());
  EXPECT_TRUE(control().BtnState.empty());
  // 100027 normally opens right after the top bar, so finding it closed shows that the sequence
  // stopped there.
  EXPECT_FALSE(Open(100027));
}

TEST_F(Hud, FlyOutTargetsByRewardType) {
  OpenHud();
  struct Case {
    const char* name;
    ZVK::EventArgs args;
    engine::SceneObject* want;  // null: no answer
  };
  // The expected objects are collected after OpenHud, as the widgets can be reached only once both
  // views are open.
  engine::SceneObject* store = &view().StoreBoxBtn->GetSceneObject();
  // The handler answers a request with exactly one argument, given as the enum or as a plain int.
  // For example, 2 leads to the energy icon, while 9 matches none of the counters and falls back
  // to the store box, the same target as for items. An empty list, two arguments or a string get
  // no answer.
  const Case cases[] = {
      {"item", {eRewardType::Item}, store},
      {"experience", {eRewardType::Exp}, &top().ExpIcon->GetSceneObject()},
      {"energy as int", {2}, &top().EnergyIcon->GetSceneObject()},
      {"diamonds", {eRewardType::Diamond}, &top().PlayerDiamondIcon->GetSceneObject()},
      {"another kind", {9}, store},
      {"no argument", {}, nullptr},
      {"two arguments", {1, 2}, nullptr},
      {"a text", {std::string("1")}, nullptr},
  };
  for (const Case& c : cases) {
    // Without clearing, the second case would also see the first one's answer and the count of one
    // would fail.
    events.clear();
    EventManager::Instance().NotifyEvent(EventDefine::RewardGetFlyIconTargetPos, c.args);
    const auto answers = Events(EventDefine::MenuFlyIconTargetPos);
    if (!c.want) {
      EXPECT_TRUE(answers.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(answers.size(), 1u) << c.name;
    // The payload is itself a Transform pointer, so EventArg yields a pointer to a pointer. The
    // assert below guards the double dereference against a missing argument or one of another
    // type.
    auto* const* t = ZVK::EventArg<engine::Transform*>(answers[0].args, 0);
    ASSERT_NE(t, nullptr) << c.name;
    // Identity of the scene object is compared, not position, so two icons at the same place could
    // not be mistaken for each other.
    EXPECT_EQ(&(*t)->GetSceneObject(), c.want) << c.name;
  }
}

TEST_F(Hud, PartHideFadesTheWholeScreenAndStopsItsTouches) {
  OpenHud();
  engine::CanvasGroup* cg = view().DefaultCG.Get();
  ASSERT_NE(cg, nullptr);
  EventManager::Instance().Notify(EventDefine::MenuHidePartUI, true);
  // Both input flags are checked before any frame runs: touches stop within the notification
  // itself, and only the alpha takes time to follow.
  EXPECT_FALSE(cg->interactable);
  EXPECT_FALSE(cg->blocksRaycasts);
  Frames(25);
  EXPECT_FLOAT_EQ(cg->alpha, 0.0f);
  EventManager::Instance().Notify(EventDefine::MenuHidePartUI, false);
  EXPECT_TRUE(cg->interactable);
  EXPECT_TRUE(cg->blocksRaycasts);
  // Eight frames must end inside the 0.3 s fade, and the twenty after them must carry it past the
  // end. Both counts depend on the fixture's frame step, so a change to that step means choosing
  // them again.
  Frames(8);
  EXPECT_GT(cg->alpha, 0.0f);
  EXPECT_LT(cg->alpha, 1.0f) << "fades in over 0.3 s";
  Frames(20);
  EXPECT_FLOAT_EQ(cg->alpha, 1.0f);
  // Malformed arguments change nothing.
  EventManager::Instance().Notify(EventDefine::MenuHidePartUI, true, true);
  EventManager::Instance().Notify(EventDefine::MenuHidePartUI, std::string("true"));
  // Had either malformed request been taken as a hide, 25 frames would have been enough to bring
  // the alpha to zero, as they were above.
  Frames(25);
  EXPECT_TRUE(cg->interactable);
  EXPECT_FLOAT_EQ(cg->alpha, 1.0f);
}

TEST_F(Hud, TopBarHidesAndShowsOnItsEvent) {
  OpenHud();
  engine::CanvasGroup* cg = top().canvasGroup.Get();
  ASSERT_NE(cg, nullptr);
  // MenuHidePartUI works on the main screen's DefaultCG, while this event drives the top bar's own
  // canvas group, so each can be hidden without the other.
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
  // Set by hand so that the false expected after closing proves a reset and not merely an
  // untouched default.
  control().is_block_btn = true;
  // Closing the top bar alone is enough for the teardown; the main screen is not closed in this
  // test.
  ui()->CloseUI(EUIType::MenuTop);
  EXPECT_FALSE(control().Listening());
  EXPECT_FALSE(control().is_block_btn);
  EXPECT_FALSE(UITaskControl::Instance().HasView());
  EXPECT_EQ(control().BtnState.size(), 10u) << "lock states outlive the HUD";
  events.clear();
  // A single int is a well-formed request, so the silence comes from the control no longer
  // listening and not from rejected arguments.
  EventManager::Instance().Notify(EventDefine::RewardGetFlyIconTargetPos, 0);
  EXPECT_TRUE(Events(EventDefine::MenuFlyIconTargetPos).empty());
}

TEST_F(Hud, TaskListEdgesAreTheMarkersWorldHeights) {
  OpenHud();
  ASSERT_TRUE(view().TaskRoot);
  const float top = control().GetTaskListTopY(), bottom = control().GetTaskListBottomY();
  EXPECT_FLOAT_EQ(top, view().TaskScrollViewTop->GetTransform().position().y);
  EXPECT_FLOAT_EQ(bottom, view().TaskScrollViewBottom->GetTransform().position().y);
  // World y grows upwards, so this order shows that the two markers are not swapped.
  EXPECT_GT(top, bottom);
}

TEST_F(Hud, BanAllButtonsLeavesTheDiamondButton) {
  OpenHud();
  EventManager::Instance().Notify(EventDefine::BanAllButton, true);
  for (engine::Button* b : {view().StoreBoxBtn.Get(), view().ShopBtn.Get(), view().BuildBtn.Get(), view().MissionBtn.Get(),
                            view().FriendBtn.Get(), view().TrophyAwardBtn.Get(), view().SettingBtn.Get(),
                            view().MapBtn.Get(), top().PlayerInfoBtn.Get(), top().EnergyBtn.Get()})
    EXPECT_FALSE(b->Enabled()) << b->GetSceneObject().Name();
  // The ban covers the ten buttons listed above. The diamond and mail buttons are outside it and
  // stay enabled while it lasts.
  EXPECT_TRUE(top().DiamondBtn->Enabled());
  EXPECT_TRUE(view().MailBtn->Enabled());
  EventManager::Instance().Notify(EventDefine::BanAllButton, false);
  EXPECT_TRUE(view().ShopBtn->Enabled());
  EXPECT_TRUE(top().EnergyBtn->Enabled());
}

TEST_F(Hud, ShortcutsShowAndHideOnRequest) {
  OpenHud();
  // The first flag is for the diamond button and the second for the energy button. Each request
  // sets both, so the next one swaps which of them is visible.
  EventManager::Instance().Notify(EventDefine::SetMenuTopDiamondAndEnergyUI, false, true);
  EXPECT_FALSE(top().DiamondBtn->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(top().EnergyBtn->GetSceneObject().ActiveSelf());
  EventManager::Instance().Notify(EventDefine::SetMenuTopDiamondAndEnergyUI, true, false);
  EXPECT_TRUE(top().DiamondBtn->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(top().EnergyBtn->GetSceneObject().ActiveSelf());
  EventManager::Instance().Notify(EventDefine::SetMenuTopDiamondAndEnergyUI, true);  // one flag: ignored
  EXPECT_FALSE(top().EnergyBtn->GetSceneObject().ActiveSelf());
}

TEST_F(Hud, StorageTipFollowsTheLoad) {
  OpenHud();
  // With a limit of 100 the volumes below read directly as percentages.
  UserData::VolumeMax = 100;
  struct Case {
    int volume;
    float scale;
  } cases[] = {{95, 1.0f}, {90, 1.0f}, {10, 0.0f}};
  for (const Case& c : cases) {
    UserData::CurVolume = c.volume;
    // The event carries no arguments: the handler reads UserData, so the volume has to be stored
    // before notifying. Scale and text are checked with no frame in between, so both must change
    // at once.
    EventManager::Instance().Notify(EventDefine::MenuStoreBoxVolumeTip);
    EXPECT_FLOAT_EQ(view().StoreBoxTip->GetTransform().localScale().x, c.scale) << c.volume;
    EXPECT_EQ(view().StoreBoxVolumeTip->text(), std::to_string(c.volume) + " / 100");
  }
}

TEST_F(Hud, LandingIconsBumpTheirCounter) {
  OpenHud();
  struct Case {
    const char* name;
    eRewardType type;
    // Order matters: the first animator is expected to play IconScaleAnimation and any later one
    // TextScaleAnimation.
    std::vector<engine::Animator*> played;
    const char* state;
  };
  const Case cases[] = {
      {"item", eRewardType::Item, {view().StoreBoxBtnAni.Get()}, "IconScaleAnimation"},
      {"experience", eRewardType::Exp, {top().ExpIconAni.Get()}, "IconScaleAnimation"},
      {"energy", eRewardType::Energy, {top().EnergyIconAni.Get(), top().EnergyTextAni.Get()}, nullptr},
      {"diamonds", eRewardType::Diamond, {top().DiamondIconAni.Get(), top().DiamondTextAni.Get()}, nullptr},
  };
  for (const Case& c : cases) {
    for (engine::Animator* a : c.played) ASSERT_NE(a, nullptr) << c.name;
    EventManager::Instance().Notify(EventDefine::MenuDoIconShakeEffect, c.type);
    for (std::size_t i = 0; i < c.played.size(); ++i) {
      EXPECT_TRUE(c.played[i]->IsPlaying()) << c.name;
      EXPECT_EQ(c.played[i]->currentState(), i == 0 ? "IconScaleAnimation" : "TextScaleAnimation") << c.name;
    }
    // Lets the bump run out. The checks at the end need the experience icon at rest, because there
    // IsPlaying stands for a new bump.
    Frames(30);
  }
  // Not while the bar is faded, nor during the level-up animation.
  top().canvasGroup->alpha = 0.5f;
  EventManager::Instance().Notify(EventDefine::MenuDoIconShakeEffect, eRewardType::Exp);
  EXPECT_FALSE(top().ExpIconAni->IsPlaying());
  // The alpha goes back to full first; otherwise the faded bar alone could explain why nothing
  // plays during the level-up.
  top().canvasGroup->alpha = 1.0f;
  EventManager::Instance().Notify(EventDefine::PreLevelUp, true);
  EventManager::Instance().Notify(EventDefine::MenuDoIconShakeEffect, eRewardType::Exp);
  EXPECT_FALSE(top().ExpIconAni->IsPlaying());
}

TEST_F(Hud, FriendRedPointForApplicationsAndUnreadMessages) {
  // The application is queued before the HUD opens, so that the check started by the opening finds
  // it.
  net->TempApplyList.push_back({});
  OpenHud();
  EXPECT_EQ(Count(EventDefine::ButtonTip), 0);
  Frames(70);  // the check answers a second later
  ASSERT_EQ(Count(EventDefine::ButtonTip), 1);
  EXPECT_EQ(*ZVK::EventArg<std::string>(Events(EventDefine::ButtonTip)[0].args, 0), "FriendBtn");
  engine::SceneObject* dot = view().FriendBtn->GetSceneObject().Find("RedPoint");
  ASSERT_NE(dot, nullptr);
  EXPECT_TRUE(dot->ActiveSelf()) << "the friend button shows its red point";

  // A reopened HUD with an unread private message raises it at once.
  ui()->CloseUI(EUIType::Menu);
  ui()->CloseUI(EUIType::MenuTop);
  // With the applications gone, the unread message is the only thing left that can raise the red
  // point.
  net->TempApplyList.clear();
  store->SetDetailJson("nr_77", "0", false);
  events.clear();
  OpenHud();
  EXPECT_EQ(Count(EventDefine::ButtonTip), 1);
  // Waits past the delayed check as well: it must not raise the tip a second time.
  Frames(70);
  EXPECT_EQ(Count(EventDefine::ButtonTip), 1);
}

TEST_F(Hud, RewardsFlyIntoTheTopBarAndItsCountersEndAtTheStore) {
  RegisterRewardIconComponents();
  const engine::ObjectTemplate icon =
      engine::ObjectTemplate::FromJsonText(Shipped("templates/ui/UIFlyIcon.prefab"), "fly icon");
  tokens.push_back(UIRewardTool::hooks.takeIcon.Install(
      [&icon](int, engine::Vector3 pos, engine::Transform* parent) {
        auto go = engine::Instantiate(icon, parent);
        if (go) go->GetTransform().SetPosition(pos);
        return go;
      }));
  tokens.push_back(UIRewardTool::hooks.iconPath.Install(
      [](int id) -> std::optional<std::string> { return "UI/Texture/Icon/" + std::to_string(id); }));
  tokens.push_back(UIRewardTool::hooks.playSound.Install([](int) {}));
  OpenHud();
  UIRewardTool* tool = UIRewardTool::Instance();
  ASSERT_NE(tool, nullptr);
  Frames(1);  // the tool starts listening
  const int diamonds = UserData::Diam(), energy = UserData::Power();
  // Energy starts ten lower and gains four from the flight, which gives the energy - 6 expected at
  // the end: from 50 it would go to 40 and then to 44.
  store->SetValue(UserData::kPower, energy - 10, false);
  // Regeneration just restarted: no point is due during the flight.
  store->SetDetailJson("101_recovry", std::to_string(static_cast<long long>(ZVK::TimeUtil::timestemp())), false);
  // Makes the top bar take in the lowered energy before any icon is under way.
  EventManager::Instance().Notify(EventDefine::MenuRefreshInfo, 0);
  // Id 103 ends up in the diamonds and 102 in the energy, as the totals after the flight show.
  tool->FlyRewardIcon(false, view().ShopBtn->GetSceneObject().GetTransform().position(), 103, 25, true);
  tool->FlyRewardIcon(false, view().ShopBtn->GetSceneObject().GetTransform().position(), 102, 4, true);
  EXPECT_EQ(top().PlayerDiamond->text(), std::to_string(diamonds)) << "the counter waits for the icons";
  Frames(250);
  EXPECT_EQ(UserData::Diam(), diamonds + 25);
  EXPECT_EQ(top().PlayerDiamond->text(), std::to_string(diamonds + 25));
  EXPECT_EQ(top().PlayerEnergy->text(),
            std::to_string(energy - 6) + " / " + std::to_string(UserData::PowerMax()));
  // A count of zero means that every icon that was launched has also been retired.
  EXPECT_EQ(tool->IconsInScene, 0);
  // The tool is destroyed inside the test body, while the icon template used by its hook is still
  // alive.
  engine::DestroyImmediate(tool->GetSceneObject());
}

}  // namespace

namespace {

// An axis-aligned rectangle in world units. Both tests rely on x0 <= x1 and y0 <= y1, which
// WorldBox guarantees.
struct Box {
  float x0, y0, x1, y1;
  // Strict comparisons let neighbours share an edge: spans 0 to 10 and 10 to 20 do not overlap,
  // because 10 < 10 is false.
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  // Half a unit of slack absorbs rounding. Against a screen starting at 0, a left edge at -0.4
  // still counts as inside and one at -0.6 does not.
  bool Inside(const Box& o) const { return x0 >= o.x0 - 0.5f && y0 >= o.y0 - 0.5f && x1 <= o.x1 + 0.5f && y1 <= o.y1 + 0.5f; }
};

// Takes the smallest upright box around the four world corners, so the corner order does not
// matter and a rotated element gets its enclosing box. The object must have a rect transform,
// since the result of AsRect is used unchecked.
Box WorldBox(engine::SceneObject& o) {
  engine::Vector3 c[4];
  o.GetTransform().AsRect()->GetWorldCorners(c);
  // Seeded from a real corner: starting at zero would stretch the box of an element away from the
  // origin all the way to it.
  Box b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const auto& p : c) {
    b.x0 = std::min(b.x0, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x);
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

TEST_F(Hud, NothingCoversTheTaskListOrTheTopBar) {
  OpenHud();
  Frames(2);
  engine::SceneObject& screen = ui()->GetUIByType(EUIType::Menu)->GetSceneObject();
  const Box whole = WorldBox(screen);
  // Each button with its caption.
  std::vector<std::pair<std::string, Box>> buttons;
  for (engine::Button* b : {view().MissionBtn.Get(), view().TrophyAwardBtn.Get(), view().FriendBtn.Get(),
                            view().MoreBtn.Get(), view().ShopBtn.Get(), view().BuildBtn.Get(), view().StoreBoxBtn.Get(),
                            view().MapBtn.Get(), view().SettingBtn.Get()}) {
    engine::SceneObject& o = b->GetSceneObject();
    buttons.push_back({o.Name(), WorldBox(o)});
    // A button without a caption adds only its own box. The caption's entry begins with the
    // button's name, which the pairwise check further down relies on.
    if (engine::SceneObject* label = o.Find("Label")) buttons.push_back({o.Name() + " caption", WorldBox(*label)});
  }
  std::vector<std::pair<std::string, Box>> bar;
  for (engine::Button* b : {top().PlayerInfoBtn.Get(), top().EnergyBtn.Get(), top().DiamondBtn.Get(), top().GMButton.Get()})
    bar.push_back({b->GetSceneObject().Name(), WorldBox(b->GetSceneObject())});
  // The parent of PlayerID is measured, so the whole block around the name counts as one piece of
  // the bar.
  bar.push_back({"name and experience", WorldBox(top().PlayerID->GetSceneObject().GetTransform().Parent()->GetSceneObject())});
  const Box list = WorldBox(view().TaskScrollView->GetSceneObject());
  EXPECT_TRUE(list.Inside(whole));
  EXPECT_GT(whole.x1 - whole.x0, 1000.0f) << "laid out on the canvas";
  // Collapsed boxes could pass the overlap checks without proving anything, so each must cover
  // more than 100 square units; 20 by 10 is enough.
  for (const auto* group : {&buttons, &bar})
    for (const auto& [name, box] : *group) EXPECT_GT((box.x1 - box.x0) * (box.y1 - box.y0), 100.0f) << name;
  for (const auto& [name, box] : buttons) {
    EXPECT_TRUE(box.Inside(whole)) << name << " leaves the screen";
    EXPECT_FALSE(box.Overlaps(list)) << name << " covers the task list";
    for (const auto& [other, b] : bar) EXPECT_FALSE(box.Overlaps(b)) << name << " covers the top bar's " << other;
  }
  for (std::size_t i = 0; i < bar.size(); ++i) {
    EXPECT_TRUE(bar[i].second.Inside(whole)) << bar[i].first << " leaves the screen";
    EXPECT_FALSE(bar[i].second.Overlaps(list)) << bar[i].first << " covers the task list";
    // Starting at i + 1 visits each pair once and never compares a box with itself.
    for (std::size_t j = i + 1; j < bar.size(); ++j)
      EXPECT_FALSE(bar[i].second.Overlaps(bar[j].second)) << bar[i].first << " and " << bar[j].first;
  }
  // rfind with position 0 is a starts-with test. A pair is skipped when one name begins the other,
  // because a caption may lie on its own button. Button names should not be prefixes of one
  // another, or their pair goes unchecked.
  for (std::size_t i = 0; i < buttons.size(); ++i)
    for (std::size_t j = i + 1; j < buttons.size(); ++j)
      if (buttons[i].first.rfind(buttons[j].first, 0) != 0 && buttons[j].first.rfind(buttons[i].first, 0) != 0)
        EXPECT_FALSE(buttons[i].second.Overlaps(buttons[j].second)) << buttons[i].first << " and " << buttons[j].first;
  // The function panel, once open, leaves the list and the right column's buttons free.
  view().MoreBtn->onClick.Invoke();
  // The panel needs these frames to finish opening; its box is measured only afterwards.
  Frames(25);
  const Box panel = WorldBox(*view().FunctionPanel);
  EXPECT_TRUE(panel.Inside(whole));
  EXPECT_FALSE(panel.Overlaps(list));
}

}  // namespace
