/*
 * Runs the panel manager against rows and layouts held in memory, and reads the result back from
 * the scene, the event bus and the log. A test first sets up a panel's layout and row flags, then
 * opens it by id, since the flags steer what opening does. Changes to the manager's own lists are
 * checked right after a call; destroyed objects, taps and motions are checked after some frames
 * have run. Tests that loop over cases force everything closed at the end of each pass, so that
 * the same ids can open again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/device/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/core/UIRendererOrder.h"
#include "framework/core/EventManager.h"
#include "tests/ui/UiFixture.h"

namespace {

using uitest::UiTest;

// The sorting orders of the panel's nested canvases, in the order the tree walk finds them. The
// root's own canvas is left out by its name, so a nested canvas must not share the root's name or
// it goes missing from the result.
std::vector<int> Orders(UIBase* p) {
  std::vector<int> out;
  for (auto* c : p->Root()->LocateAllInTree<engine::Canvas>(true))
    if (c->GetSceneObject().Name() != p->Root()->Name()) out.push_back(c->sortingOrder);
  return out;
}

TEST_F(UiTest, APanelWithoutItsOwnIdTakesTheIdItWasOpenedBy) {
  Panel(100032, R"({"name":"P","rect":{},"components":[{"type":"UIWidgetBinds",
    "widgets":[{"name":"Title","kind":"SceneObject","path":"Title"}]}],"children":[{"name":"Title","rect":{}}]})");
  engine::LogCapture log;
  UIWidgetBinds* panel = ui()->OpenUI(100032);
  ASSERT_NE(panel, nullptr);
  // The layout gives no uiType, so the id passed to OpenUI is the one the panel reports.
  EXPECT_EQ(panel->Type(), 100032);
  EXPECT_NE(panel->Widget<engine::SceneObject>("Title"), nullptr);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "UI csv 缺失"));
}

TEST_F(UiTest, OpeningAnOpenPanelGivesNullAndChangesNothing) {
  SimplePanel(100012);
  ASSERT_NE(ui()->OpenUI(100012), nullptr);
  // A second open does not return the panel already showing; code that wants that one asks
  // GetUIByType.
  EXPECT_EQ(ui()->OpenUI(100012), nullptr);
  EXPECT_EQ(ui()->OpenCount(), 1u);
  ui()->CloseUI(100012);
  Frames();
  EXPECT_FALSE(ui()->IsHasUI(100012));
  EXPECT_NE(ui()->OpenUI(100012), nullptr);
}

TEST_F(UiTest, LayoutsThatCannotOpenLeaveNothingRegistered) {
  struct Case {
    const char* name;
    int id;
    bool hasRow;
    const char* layout;  // null: the template does not load
    const char* log;
  };
  // Each case fails one stage later than the one before: the row, the template, the panel
  // component, then the id. A layout may leave its id out, but one that names a different id is
  // refused.
  const Case cases[] = {
      {"no ui row", 100013, false, R"({"name":"P","rect":{},"components":[{"type":"UIWidgetBinds"}]})", "生成UI失败,无效UI"},
      {"template does not load", 100014, true, nullptr, "通过id加载失败"},
      {"no panel component", 100015, true, R"({"name":"P","rect":{}})", "UIWidgetBinds ui call failed"},
      {"layout names another id", 100016, true,
       R"({"name":"P","rect":{},"components":[{"type":"UIWidgetBinds","uiType":100012}]})", "names id 100012"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.hasRow) Row(c.id);
    if (c.layout) layouts[c.id] = c.layout;
    engine::LogCapture log;
    EXPECT_EQ(ui()->OpenUI(c.id), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.log));
    EXPECT_FALSE(ui()->IsHasUI(c.id));
    EXPECT_EQ(ui()->OpenCount(), 0u);
    Frames();
    // Each layout here names its root P, so an instance that was made and then given up would be
    // found by that name. The frames before it give a pending destroy time to finish.
    EXPECT_EQ(engine::FindObjectNamed("P"), nullptr);
  }
}

TEST_F(UiTest, CanvasesOfALayerAreReBasedPerPanel) {
  for (int id : {100012, 100013}) {
    // The 5 is an order inside the layer and gets re-based; 20001 is expected back untouched.
    Panel(id, uitest::PanelWithCanvases("P" + std::to_string(id), {5, 20001}), 2000);
    rows[id].isUseAutoResetLayer = 1;
  }
  UIBase* first = ui()->OpenUI(100012);
  UIBase* second = ui()->OpenUI(100013);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(Orders(first), (std::vector<int>{2005, 20001}));
  // The second panel of the layer starts 100 higher: 2000 + 100 + 5.
  EXPECT_EQ(Orders(second), (std::vector<int>{2105, 20001}));
  ui()->CloseUI(100012);
  // With the first panel gone the second moves down into its place, in the same call and with no
  // frame run.
  EXPECT_EQ(Orders(second), (std::vector<int>{2005, 20001}));
}

TEST_F(UiTest, ANegativeOrderInALayerAtAThousandGets995) {
  Panel(100012, uitest::PanelWithCanvases("P", {-5}), 1000);
  rows[100012].isUseAutoResetLayer = 1;
  // The layout's order is added to the layer's base with its sign kept: 1000 - 5. The result may
  // thus lie below the base.
  EXPECT_EQ(Orders(ui()->OpenUI(100012)), std::vector<int>{995});
}

TEST_F(UiTest, RenderersInAPanelFollowItsCanvasOrder) {
  // Both types must be known by name before the layout that uses them is instantiated.
  engine::ComponentRegistry::Register<UIRendererOrder>("UIRendererOrder");
  engine::ComponentRegistry::Register<engine::SpriteRenderer>("SpriteRenderer");
  Panel(100012, R"({"name":"P","rect":{},"components":[{"type":"UIWidgetBinds"},{"type":"Canvas","sortingOrder":0}],
    "children":[{"name":"Fx","components":[{"type":"UIRendererOrder","orderInLayer":105}],
                 "children":[{"name":"S","components":[{"type":"SpriteRenderer"}]}]}]})", 2000);
  rows[100012].isUseAutoResetLayer = 1;
  UIBase* p = ui()->OpenUI(100012);
  EXPECT_EQ(p->canvas()->sortingOrder, 2000);
  // 105 comes out as 5 above the panel's 2000: the hundred in it does not carry over, or this
  // would be 2105.
  EXPECT_EQ(p->Root()->Find("Fx/S")->Locate<engine::SpriteRenderer>()->sortingOrder, 2005);
}

TEST_F(UiTest, HideOtherPanelsStackTheOthersAndBringThemBack) {
  SimplePanel(100012);
  SimplePanel(100013);
  SimplePanel(100014);
  rows[100013].hideOther = 1;
  rows[100014].ignoreStack = 0;
  SimplePanel(100015);
  rows[100015].ignoreStack = 1;
  UIBase* menu = ui()->OpenUI(100012);
  UIBase* hider = ui()->OpenUI(100013);
  // The menu was open before the hider, so it is put away at the moment the hider opens.
  EXPECT_FALSE(menu->IsActive());
  EXPECT_TRUE(hider->IsActive());
  UIBase* stacked = ui()->OpenUI(100014);
  UIBase* shown = ui()->OpenUI(100015);
  // Opening under a hider still succeeds and returns the panel, but it starts inactive unless its
  // row has ignoreStack set.
  EXPECT_FALSE(stacked->IsActive());
  EXPECT_TRUE(shown->IsActive());
  ui()->CloseUI(100013);
  // One close brings back both the panel hidden when the hider opened and the one stacked while it
  // was up.
  EXPECT_TRUE(menu->IsActive());
  EXPECT_TRUE(stacked->IsActive());
}

TEST_F(UiTest, OnlyTheTopMostVisibleMaskedPanelShowsItsMask) {
  SimplePanel(100012);
  SimplePanel(100013);
  rows[100012].needMask = rows[100013].needMask = 1;
  UIBase* lower = ui()->OpenUI(100012);
  UIBase* upper = ui()->OpenUI(100013);
  ASSERT_TRUE(lower->GetMaskObj() && upper->GetMaskObj());
  // Both panels own a mask object; just one is active at a time, so two dark layers never add up.
  EXPECT_FALSE(lower->GetMaskObj()->ActiveSelf());
  EXPECT_TRUE(upper->GetMaskObj()->ActiveSelf());
  // As the first sibling the mask is drawn before the panel's other children and stays behind
  // them.
  EXPECT_EQ(upper->GetMaskObj()->GetTransform().GetSiblingIndex(), 0);
  EXPECT_EQ(upper->GetMaskObj()->Locate<engine::Image>()->color, (engine::Color{0, 0, 0, 0.47f}));
  ui()->CloseUI(100013);
  // The mask passes to the lower panel within CloseUI itself, with no frame in between.
  EXPECT_TRUE(lower->GetMaskObj()->ActiveSelf());
}

TEST_F(UiTest, TappingTheMaskClosesThePanelOnlyWhenAsked) {
  for (bool closes : {true, false}) {
    SCOPED_TRACE(closes);
    SimplePanel(100012);
    rows[100012].needMask = 1;
    rows[100012].needMaskClose = closes ? 1 : 0;
    ASSERT_NE(ui()->OpenUI(100012), nullptr);
    Frames();
    engine::EventSystem::current()->Click({5, 5});  // the mask covers the whole screen
    EXPECT_EQ(ui()->IsHasUI(100012), !closes);
    // In the second pass the tap leaves the panel open, so it is closed by force whichever way the
    // case went.
    ui()->CloseAllUI(UIManager::ForceClose);
    Frames();
  }
}

TEST_F(UiTest, CloseAllSparesByTypeAndList) {
  struct Case {
    UIManager::UICloseType type;
    std::vector<int> except;
    std::vector<int> left;
  };
  // 100013 is a main panel and 100014 is marked dontDestroy. Normal spares both along with the
  // listed ids, StateTransform spares the dontDestroy one but not the main one, and ForceClose
  // spares nothing but the list.
  const Case cases[] = {
      {UIManager::Normal, {100012}, {100012, 100013, 100014}},
      {UIManager::StateTransform, {}, {100014}},
      {UIManager::ForceClose, {100015}, {100015}},
  };
  for (const Case& c : cases) {
    for (int id : {100012, 100013, 100014, 100015}) SimplePanel(id);
    rows[100013].isMain = 1;
    rows[100014].dontDestroy = 1;
    for (int id : {100012, 100013, 100014, 100015}) ui()->OpenUI(id);
    ui()->CloseAllUI(c.type, &c.except);
    std::vector<int> left;
    for (int id : {100012, 100013, 100014, 100015})
      if (ui()->IsHasUI(id)) left.push_back(id);
    EXPECT_EQ(left, c.left);
    // Without a list ForceClose takes the spared panels as well, so the next case opens all four
    // afresh.
    ui()->CloseAllUI(UIManager::ForceClose);
    Frames();
  }
}

TEST_F(UiTest, ClosingTheLastPopWindowRaisesTheBlurEvents) {
  // One log for both events keeps their relative order: 0 or 1 is the flag BlurHide carries, 2 is
  // the top bar event.
  std::vector<int> raised;
  auto& bus = ZVK::EventManager::Instance();
  auto undoA = EventUtil::ListenMessageArgs(EventDefine::BlurHide, [&](const ZVK::EventArgs& a) {
    raised.push_back(ZVK::EventArgOr<bool>(a, 0, false) ? 1 : 0);
  });
  auto undoB = EventUtil::ListenMessageArgs(EventDefine::SetMenuTopDiamondAndEnergyUI,
                                            [&](const ZVK::EventArgs&) { raised.push_back(2); });
  SimplePanel(100012);
  SimplePanel(100013);
  rows[100012].isPopWindow = rows[100013].isPopWindow = 1;
  rows[100012].OpenEffect = rows[100013].OpenEffect = 1;
  ui()->OpenUI(100012);
  ui()->OpenUI(100013);
  // Each opening raises BlurHide with false, even when another pop window is already up.
  EXPECT_EQ(raised, (std::vector<int>{0, 0}));
  raised.clear();
  ui()->CloseUI(100013);
  // One pop window is still open, so the blur has to stay.
  EXPECT_TRUE(raised.empty());
  ui()->CloseUI(100012);
  EXPECT_EQ(raised, (std::vector<int>{1, 2}));
  // The handlers hold references to locals of this test while the bus is shared, so they must be
  // unhooked before those locals go.
  undoA();
  undoB();
  (void)bus;
}

TEST_F(UiTest, APopWindowGivesBackBlurTopBarAndHiddenPanelsHoweverItCloses) {
  struct Case {
    const char* name;
    // The three ways out take different paths into the manager, yet each must raise the same
    // events and bring back the same panel.
    std::function<void()> close;
  } cases[] = {
      {"by the manager", [this] { ui()->CloseUI(100034); }},
      {"by a tap on its mask", [] { engine::EventSystem::current()->Click({5, 5}); }},
      {"by its own exit", [this] { ui()->GetUIByType(100034)->Close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> raised;
    auto undoA = EventUtil::ListenMessageArgs(EventDefine::BlurHide, [&](const ZVK::EventArgs& a) {
      raised.push_back(ZVK::EventArgOr<bool>(a, 0, false) ? 1 : 0);
    });
    auto undoB = EventUtil::ListenMessageArgs(EventDefine::SetMenuTopDiamondAndEnergyUI,
                                              [&](const ZVK::EventArgs&) { raised.push_back(2); });
    SimplePanel(100012);
    SimplePanel(100034);
    // One panel gets every flag at once: the mask flags make the tap case possible, and hideOther
    // puts 100012 away so that its return can be checked.
    rows[100034].isPopWindow = rows[100034].needMask = rows[100034].needMaskClose = 1;
    rows[100034].hideOther = 1;
    ASSERT_NE(ui()->OpenUI(100012), nullptr);
    ASSERT_NE(ui()->OpenUI(100034), nullptr);
    Frames();
    EXPECT_FALSE(ui()->GetUIByType(100012)->IsActive()) << "hidden under the pop window";
    // Drops what opening raised, so the list holds the closing events alone.
    raised.clear();
    c.close();
    Frames();
    EXPECT_FALSE(ui()->IsHasUI(100034));
    EXPECT_EQ(raised, (std::vector<int>{1, 2})) << "the blur goes and the top bar comes back";
    ASSERT_TRUE(ui()->IsHasUI(100012));
    EXPECT_TRUE(ui()->GetUIByType(100012)->IsActive()) << "the hidden panel is back";
    undoA();
    undoB();
    ui()->CloseAllUI(UIManager::ForceClose);
    Frames();
  }
}

TEST_F(UiTest, EveryClosingPopWindowIsDestroyedOnce) {
  struct Case {
    const char* name;
    int effect;
    bool secondClose;  // a second pop window closes while the first one's motion runs
  };
  // An effect number with no motion of its own must still end in the panel being destroyed. In the
  // last case the second close arrives one frame into the first panel's closing motion.
  const Case cases[] = {{"pop", 1, false}, {"slide", 2, false}, {"fade", 0, false},
                        {"unknown effect", 7, false}, {"killed by a later close", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimplePanel(100012);
    SimplePanel(100013);
    for (int id : {100012, 100013}) {
      rows[id].isPopWindow = 1;
      rows[id].OpenEffect = c.effect;
    }
    UIBase* a = ui()->OpenUI(100012);
    UIBase* b = ui()->OpenUI(100013);
    // A Ref turns false once its object is destroyed, so the checks below need not touch the raw
    // panel pointers, which may no longer be valid by then.
    engine::Ref<engine::SceneObject> ra(a->Root()), rb(b->Root());
    // Lets the opening motions finish first, so that the frames after the close belong to the
    // closing motion.
    Frames(20);
    ui()->CloseUI(100012);
    EXPECT_FALSE(ui()->IsHasUI(100012));  // gone from the lists at once, on screen until its motion ends
    if (c.secondClose) {
      Frames(1);
      ui()->CloseUI(100013);
      Frames(1);
      EXPECT_FALSE(ra) << "the first motion was killed with its completion";
    }
    Frames(20);
    EXPECT_FALSE(ra);
    // In the other cases the second panel was never asked to close, so nothing is expected of it.
    if (c.secondClose) EXPECT_FALSE(rb);
    ui()->CloseAllUI(UIManager::ForceClose);
    Frames();
  }
}

TEST_F(UiTest, PopOpenMotionScalesInAndReportsItsEnd) {
  SimplePanel(100012);
  rows[100012].OpenEffect = 1;
  ui();
  Frames();  // the manager kills motions when it starts
  int recovered = 0;
  auto undo = EventUtil::ListenMessageArgs(EventDefine::ScrollViewRecovery, [&](const ZVK::EventArgs&) { ++recovered; });
  UIBase* p = ui()->OpenUI(100012);
  // The scale is zero as soon as OpenUI returns, so the panel does not flash at full size before
  // the motion's first step.
  EXPECT_EQ(p->Root()->GetTransform().localScale().x, 0);
  Frames(6, 16);  // 0.096 s: growing towards 1.03
  EXPECT_GT(p->Root()->GetTransform().localScale().x, 0.9f);
  EXPECT_EQ(recovered, 0);
  Frames(7, 16);  // past 0.2 s
  EXPECT_FLOAT_EQ(p->Root()->GetTransform().localScale().x, 1.0f);
  // The event comes once, at the end of the motion: thirteen frames of 16 ms make 208 ms. At 96 ms
  // it had not been raised.
  EXPECT_EQ(recovered, 1);
  undo();
}

TEST_F(UiTest, SixTemplatesLeaveFiveInTheCacheTheLeastRecentGone) {
  for (int id = 100012; id < 100018; ++id) SimplePanel(id);
  for (int id = 100012; id < 100018; ++id) {
    ui()->OpenUI(id);
    Frames();
  }
  EXPECT_EQ(ui()->CacheCount(), 5u);
  // Listed from the least to the most recently used. Six ids went through, so 100012, opened first
  // and not again, is the one dropped, although its panel was never closed.
  EXPECT_EQ(ui()->CachedIds(), (std::vector<int>{100013, 100014, 100015, 100016, 100017}));
}

TEST_F(UiTest, TheInputLockHoldsUntilNoReasonRemainsOrItIsForced) {
  SimplePanel(100012);
  ui()->OpenUI(100012);
  engine::EventSystem* es = ui()->Root()->EventSystem.Get();
  ASSERT_NE(es, nullptr);
  // Each reason is held separately, and the event system stays off while one of them remains.
  // Releasing OpenScene is therefore not enough here.
  ui()->StopUIEvent(UIManager::OpenScene);
  ui()->StopUIEvent(UIManager::OpenDialog);
  EXPECT_FALSE(es->Enabled());
  ui()->PlayUIEvent(false, UIManager::OpenScene);
  EXPECT_FALSE(es->Enabled());
  ui()->PlayUIEvent(false, UIManager::OpenDialog);
  EXPECT_TRUE(es->Enabled());
  ui()->StopUIEvent(UIManager::OpenDialog);
  ui()->PlayUIEvent(true, UIManager::None);
  EXPECT_TRUE(es->Enabled());
  // Forcing turns input back on but leaves the OpenDialog reason on the list.
  EXPECT_EQ(ui()->LockReasons().size(), 1u);
}

TEST_F(UiTest, PanelsGetWholeMillisecondsEveryFrame) {
  SimplePanel(100012);
  std::vector<int> got;
  UIScreenHooks hooks;
  hooks.DoUpdate = [&](int ms) { got.push_back(ms); };
  const engine::HookToken screen = UIWidgetBinds::RegisterScreen(100012, hooks);
  ui()->OpenUI(100012);
  Frames(1, 16.7f);
  Frames(1, 33.9f);
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[got.size() - 2], 16);
  // The fraction is dropped each frame and not carried over: 16.7 gives 16, and 33.9 gives 33,
  // where a carried 0.7 would have made it 34.
  EXPECT_EQ(got.back(), 33);
}

TEST_F(UiTest, ScreenHooksArriveInTheirOrderAndClosingUndoesSubscriptions) {
  SimplePanel(100012);
  std::vector<std::string> calls;
  int heard = 0;
  UIWidgetBinds* view = nullptr;
  UIScreenHooks hooks;
  // DoStart is the one hook here that is handed the view. OnEventListen uses the stored pointer,
  // so it relies on DoStart having run before it.
  hooks.DoStart = [&](UIWidgetBinds* v) {
    view = v;
    calls.push_back("DoStart");
  };
  hooks.OnEventListen = [&] {
    calls.push_back("OnEventListen");
    // Subscribed through the view, not on the bus directly, which is what lets closing the panel
    // undo it. The test removes nothing itself.
    view->ListenMessage<int>(4242, [&](int) { ++heard; });
  };
  hooks.InitDone = [&] { calls.push_back("InitDone"); };
  hooks.DoClose = [&] { calls.push_back("DoClose"); };
  const engine::HookToken screen = UIWidgetBinds::RegisterScreen(100012, hooks);
  ui()->OpenUI(100012);
  ZVK::EventManager::Instance().Notify(4242, 1);
  ui()->CloseUI(100012);
  ZVK::EventManager::Instance().Notify(4242, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"DoStart", "OnEventListen", "InitDone", "DoClose"}));
  // The second Notify comes after the close and must not be heard.
  EXPECT_EQ(heard, 1);
}

TEST_F(UiTest, AFullScreenPanelSwitchesOffTheCanvasesBelowUntilItCloses) {
  SimplePanel(100012);
  SimplePanel(100013);
  SimplePanel(100014);
  rows[100013].fullFillScreen = rows[100014].fullFillScreen = 1;
  UIBase* menu = ui()->OpenUI(100012);
  UIBase* full = ui()->OpenUI(100013);
  // Covering a panel switches off its canvas.
  EXPECT_FALSE(menu->canvas()->Enabled());
  EXPECT_TRUE(full->canvas()->Enabled());
  UIBase* top = ui()->OpenUI(100014);
  // A full-screen panel is itself covered by a later one.
  EXPECT_FALSE(full->canvas()->Enabled());
  ui()->CloseUI(100014);  // the walk back stops at the full-screen panel below
  EXPECT_TRUE(full->canvas()->Enabled());
  EXPECT_FALSE(menu->canvas()->Enabled());
  ui()->CloseUI(100013);
  EXPECT_TRUE(menu->canvas()->Enabled());
  (void)top;
}

// A panel whose one child is a button over the whole screen.
std::string ButtonPanel(const std::string& name) {
  // The name is pasted into the JSON unescaped, so it must hold no quotes or backslashes. The
  // child has to be called Btn because TapCentre looks it up by that name.
  return R"({"name":")" + name + R"(","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
    "components":[{"type":"UIWidgetBinds"}],
    "children":[{"name":"Btn","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
                 "components":[{"type":"Image"},{"type":"Button"}]}]})";
}

// Taps the centre of the screen; the number of clicks each panel's button took.
std::map<int, int> TapCentre(UIManager* ui, const std::vector<int>& ids) {
  // Ids that are not open are skipped, and a panel that took no click has no entry, so a
  // comparison with a whole map also proves that nobody else was hit.
  std::map<int, int> clicks;
  std::vector<engine::HookToken> undo;
  for (int id : ids)
    if (UIBase* p = ui->GetUIByType(id))
      if (auto* b = p->Root()->Find("Btn")->Locate<engine::Button>()) b->onClick.AddListener([&clicks, id] { ++clicks[id]; });
  engine::EventSystem::current()->Click({engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f});
  // The listeners refer to the local map and must be gone before it is. Panels are looked up again
  // because the tap itself may have closed one.
  for (int id : ids)
    if (UIBase* p = ui->GetUIByType(id))
      if (auto* b = p->Root()->Find("Btn")->Locate<engine::Button>()) b->onClick.RemoveAllListeners();
  return clicks;
}

TEST_F(UiTest, AHiddenPanelNeverTakesATap) {
  // The lower panel's button covers the screen; the upper panel draws nothing
  // where the tap lands, so only the lower one could take it.
  struct Case {
    const char* name;
    std::function<void(UIRow&)> upperRow;
    std::function<void(UIManager*)> hide;
  };
  const Case cases[] = {
      {"a full-screen panel switched its canvas off", [](UIRow& r) { r.fullFillScreen = 1; }, nullptr},
      {"a hide-other panel put it away", [](UIRow& r) { r.hideOther = 1; }, nullptr},
      {"it was set inactive", [](UIRow&) {}, [](UIManager* m) { m->GetUIByType(100012)->SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the flags the previous case put on 100013, which would otherwise hide the lower panel
    // for the wrong reason.
    rows.clear();
    Panel(100012, ButtonPanel("Lower"));
    SimplePanel(100013);
    c.upperRow(rows[100013]);
    ASSERT_NE(ui()->OpenUI(100012), nullptr);
    Frames();
    // Shows that the button can be hit at all; without this the zero below would prove nothing.
    EXPECT_EQ(TapCentre(ui(), {100012})[100012], 1) << "shown, it takes the tap";
    ASSERT_NE(ui()->OpenUI(100013), nullptr);
    // Null where opening the upper panel already does the hiding.
    if (c.hide) c.hide(ui());
    Frames();
    EXPECT_EQ(TapCentre(ui(), {100012})[100012], 0);
    ui()->CloseAllUI(UIManager::ForceClose);
    Frames();
  }
}

TEST_F(UiTest, APanelHoldingTheScreenStaysOnTopOfWhatOpensAfterIt) {
  // The held panel is up against three things: a later full-screen panel, a later hide-other
  // panel, and a layer, 5, above its own 4.
  Panel(100033, ButtonPanel("Held"), 4);
  Panel(100029, ButtonPanel("Full"), 2);
  Panel(100013, ButtonPanel("Hider"), 5);
  rows[100033].fullFillScreen = rows[100029].fullFillScreen = 1;
  rows[100013].hideOther = 1;
  UIBase* held = ui()->OpenUI(100033);
  ASSERT_NE(held, nullptr);
  held->HoldScreen(true);
  ASSERT_NE(ui()->OpenUI(100029), nullptr);
  ASSERT_NE(ui()->OpenUI(100013), nullptr);
  Frames();
  EXPECT_TRUE(held->canvas()->Enabled());
  EXPECT_TRUE(held->IsActive());
  // All three buttons fill the screen, so a single tap tells which panel is on top.
  EXPECT_EQ(TapCentre(ui(), {100033, 100029, 100013}), (std::map<int, int>{{100033, 1}}));
  // Brings the draw list up to date before its last entry is read.
  engine::WidgetSystem::Refresh();
  const auto& draws = engine::WidgetSystem::DrawList();
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(&draws.back().graphic->GetSceneObject(), held->Root()->Find("Btn")) << "drawn last, over everything";

  // Let go, it is a panel like any other: the later ones cover it again.
  held->HoldScreen(false);
  EXPECT_FALSE(held->canvas()->overrideSorting);
  ui()->CloseUI(100013);
  Frames();
  // The tap goes to layer 2 although the released panel sits in layer 4: the full-screen panel
  // opened after it covers it again.
  EXPECT_EQ(TapCentre(ui(), {100033, 100029}), (std::map<int, int>{{100029, 1}}));
}

TEST_F(UiTest, RootScalesTheShortSideTo1080Units) {
  struct Case {
    int w, h;
    float factor;
  };
  // The factor is the shorter side over 1080: 720 / 1080 = 0.667. Extra length changes nothing,
  // and in portrait the width is the short side.
  for (Case c : {Case{1920, 1080, 1.0f}, Case{2340, 1080, 1.0f}, Case{1280, 720, 0.6666667f}, Case{1080, 2340, 1.0f}}) {
    engine::Screen::SetSize(c.w, c.h);
    EXPECT_NEAR(engine::CanvasScaler::ShortSideFactor(c.w, c.h), c.factor, 1e-5f) << c.w << "x" << c.h;
  }
  // The loop left a portrait screen behind, so the size is set again before the panel opens.
  engine::Screen::SetSize(1280, 720);
  SimplePanel(100012);
  ui()->OpenUI(100012);
  Frames();
  auto* scaler = ui()->Root()->GetCanvas()->Locate<engine::CanvasScaler>();
  EXPECT_NEAR(scaler->scaleFactor(), 0.6666667f, 1e-5f);
  // 720 pixels divided by the factor are 1080 canvas units again.
  EXPECT_NEAR(ui()->Root()->GetCanvas()->GetRectTransform()->rect().height, 1080, 0.01f);
}

TEST_F(UiTest, WidgetsAreFoundByNameAndKind) {
  Panel(100012, R"({"name":"P","rect":{},"components":[{"type":"UIWidgetBinds","widgets":[
      {"name":"ExitBtn","kind":"Text","path":"Exit"},
      {"name":"OkBtn","kind":"Button","path":"Ok"},
      {"name":"Ok","kind":"RectTransform","path":"Ok"},
      {"name":"OkBtn","kind":"SceneObject","path":"Exit"}]}],
    "children":[{"name":"Exit","rect":{},"components":[{"type":"Text","text":"x"},{"type":"Button"}]},
                {"name":"Ok","rect":{},"components":[{"type":"Image"},{"type":"Button"}]}]})");
  engine::LogCapture log;
  UIWidgetBinds* p = ui()->OpenUI(100012);
  ASSERT_NE(p, nullptr);
  // The kind in the bind entry decides, not what the object carries: Exit has a Button too, but it
  // was bound as Text.
  EXPECT_EQ(p->Widget<engine::Button>("ExitBtn"), nullptr);  // bound as a text label
  EXPECT_NE(p->Widget<engine::Text>("ExitBtn"), nullptr);
  EXPECT_NE(p->Widget<engine::Button>("OkBtn"), nullptr);   // the first of two entries wins
  // A repeated name is logged as an error, yet the panel still opens and the first entry keeps
  // working.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"OkBtn\" appears twice"));
  EXPECT_NE(p->Widget<engine::RectTransform>("Ok"), nullptr);
  // Bound as a RectTransform, it is not handed out as its scene object either; the kind asked for
  // has to match.
  EXPECT_EQ(p->Widget<engine::SceneObject>("Ok"), nullptr);
  EXPECT_EQ(p->Widget<engine::Image>("Missing"), nullptr);
}

}  // namespace
