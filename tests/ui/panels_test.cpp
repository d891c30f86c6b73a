/*
 * Runs the loading, transition and simple dialog panels on their shipped layouts through the real
 * panel manager. A test supplies a row and a layout, registers the screen, opens the panel by id,
 * and then drives it with events, direct calls or clicks while frames advance. The panels are
 * singletons, so their fields carry over between openings, while the view belongs to the opened
 * panel. The later tests check how the dialog's mask, draw order and tap handling work with other
 * panels open at the same time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/device/Screen.h"
#include "engine/widgets/Widgets.h"
#include "framework/core/EventManager.h"
#include "tests/ui/UiFixture.h"
#include "ui/panels/UILoading.h"
#include "ui/panels/UITipSimple.h"

namespace {

using uitest::UiTest;

// Gives an empty string when the file cannot be read, so a wrong name fails at the opening of the
// panel.
std::string Layout(const char* name) {
  std::ifstream in(std::filesystem::path(GAME_CONTENT_DIR) / "templates/ui/panels" / name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A row of the shipped ui table: the columns the panel manager sorts by.
UIRow ShippedRow(int id) {
  std::ifstream in(std::filesystem::path(GAME_CONTENT_DIR) / "tables/ui.tsv", std::ios::binary);
  auto cells = [](const std::string& line) {
    std::vector<std::string> out;
    std::stringstream ss(line);
    for (std::string c; std::getline(ss, c, '\t');) out.push_back(c);
    return out;
  };
  std::string line;
  std::getline(in, line);
  // Columns are found by their header names, so the table may be reordered without touching this
  // reader.
  const std::vector<std::string> head = cells(line);
  UIRow row;
  while (std::getline(in, line)) {
    const std::vector<std::string> v = cells(line);
    // Compares the id as text. If no line matches, the row keeps its default values, which is why
    // callers check the id before using it.
    if (v.empty() || v[0] != std::to_string(id)) continue;
    row.id = id;
    // Stops at the shorter of the two, so a line with missing trailing cells is read as far as it
    // goes. A cell in one of the four columns must hold a number, or stoi throws.
    for (std::size_t i = 0; i < head.size() && i < v.size(); ++i) {
      if (head[i] == "layer_order") row.layer_order = std::stoi(v[i]);
      if (head[i] == "isUseAutoResetLayer") row.isUseAutoResetLayer = std::stoi(v[i]);
      if (head[i] == "needMask") row.needMask = std::stoi(v[i]);
      if (head[i] == "fullFillScreen") row.fullFillScreen = std::stoi(v[i]);
    }
  }
  return row;
}

class PanelsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    uitest::RegisterAll();
    ui();
    Frames();
  }
};

TEST_F(PanelsTest, TheLoadingBarRunsToItsTargetAndClosesAtAHundred) {
  Panel(100006, Layout("Loading.prefab"), 5);
  const engine::HookToken screen = UILoading::RegisterScreen();
  int pumps = 0;
  // Counts how often the screen asks for the network to be pumped. The check at the end only needs
  // it to have happened while loading.
  const engine::HookToken pump = UILoading::hooks.pumpNetwork.Install([&] { ++pumps; });
  UILoading& loading = UILoading::Instance();
  UIWidgetBinds* view = ui()->OpenUI(100006);
  ASSERT_NE(view, nullptr);
  auto* percentage = view->Widget<engine::Text>("Percentage");
  auto* bar = view->Widget<engine::Image>("Slider");
  ASSERT_TRUE(percentage && bar);
  // Checked before any frame, so the opening itself must reset the texts.
  EXPECT_EQ(percentage->text(), "0%");
  EXPECT_EQ(view->Widget<engine::Text>("ProssTips")->text(), "加载中...");
  // Sends the target the way the game does, through the event, so the screen's subscription is
  // covered too.
  ZVK::EventManager::Instance().Notify(EventDefine::LoadingProgress, 100);
  // Twice the gap per second until 25 remain: about 0.69 s to 75.
  backend.Advance(680, 10);
  // The gap falls from 100 to 25 at twice itself per second, which takes ln 4 / 2, about 0.693 s.
  // At 680 ms the bar is therefore just short of 75, and 20 ms later just past it.
  EXPECT_LT(loading.curProgress, 75);
  backend.Advance(20, 10);
  EXPECT_GE(loading.curProgress, 75);
  // The label cuts the fraction off instead of rounding, so 75.7 reads as 75%.
  EXPECT_EQ(percentage->text(), std::to_string(static_cast<int>(loading.curProgress)) + "%");
  EXPECT_NEAR(bar->fillAmount(), loading.curProgress / 100, 1e-5f);
  // At 25 left the speed is 50 per second, and holding that covers the rest in 0.5 s. If the speed
  // went on shrinking with the gap, the bar would only approach 100 and the panel would never
  // close.
  backend.Advance(520, 10);
  EXPECT_FALSE(ui()->IsHasUI(100006));  // closed itself on the first frame at 100
  EXPECT_GT(pumps, 0);
}

TEST_F(PanelsTest, TheBarNeverMovesBackAndAFrameCannotOvershoot) {
  UITransition& t = UITransition::Instance();
  // Sets the fields directly and calls Step by hand, so no panel has to be open and no frame
  // timing plays a part.
  t.curProgress = 45;
  t.targetProgress = 30;
  // The target lies 15 below the bar. It must stay at 45 rather than run back to 30.
  t.Step(16, false);
  EXPECT_FLOAT_EQ(t.curProgress, 45);
  t.curProgress = 10;
  t.targetProgress = 90;
  // A single frame of two seconds. Twice the gap of 80 is 160 per second, which would add 320, so
  // the step has to be cut off at the target of 90.
  t.Step(2000, false);
  EXPECT_FLOAT_EQ(t.curProgress, 90);
}

TEST_F(PanelsTest, TheLoadingBackgroundFollowsTheScreen) {
  Panel(100006, Layout("Loading.prefab"), 5);
  const engine::HookToken screen = UILoading::RegisterScreen();
  bool landscape = true;
  // The hook reads the local variable by reference, so each round can change the answer without
  // installing it again.
  const engine::HookToken h = UILoading::hooks.isHorizontal.Install([&] { return landscape; });
  struct Case {
    int w, h;
    bool landscape;
    float scale;
    const char* sprite;
  };
  for (Case c : {Case{1920, 1080, true, 1.1f, "UI/Texture/Loading/loading_h.png"}, Case{1080, 2340, false, 1.3f, "UI/Texture/Loading/loading_v.png"}}) {
    // Screen size and orientation are both set before the opening, because the background is
    // compared right after it with no frame in between.
    engine::Screen::SetSize(c.w, c.h);
    landscape = c.landscape;
    UIWidgetBinds* view = ui()->OpenUI(100006);
    ASSERT_NE(view, nullptr);
    auto* bg = view->Widget<engine::Image>("BG");
    EXPECT_FLOAT_EQ(bg->GetTransform().localScale().x, c.scale);
    EXPECT_EQ(bg->sprite, c.sprite);
    // The panel has to be closed and its frames run, so that the next round is a new opening that
    // picks the background afresh.
    ui()->CloseUI(100006);
    Frames();
  }
}

TEST_F(PanelsTest, TheSimpleDialogPlacesItsButtonsByCaption) {
  Panel(100032, Layout("UITipSimple.prefab"), 6);
  const engine::HookToken screen = UITipSimple::RegisterScreen();
  UIWidgetBinds* view = ui()->OpenUI(100032);
  ASSERT_NE(view, nullptr);
  UITipSimple& tip = UITipSimple::Instance();
  // Looks the button up on each call, so the values are always those left by the latest ShowTip.
  auto x = [&](const char* name) { return view->Widget<engine::Button>(name)->GetTransform().localPosition().x; };
  auto scale = [&](const char* name) { return view->Widget<engine::Button>(name)->GetTransform().localScale().x; };
  struct Case {
    const char* confirm;
    const char* cancel;
    bool canExit;
    float confirmX, cancelX, confirmScale, cancelScale;
    bool cancelActive;
  };
  // A button without a caption is scaled to 0 and the other one moves to the centre, x 0. With
  // both captions they sit at -133 and 133. When leaving is not allowed, the cancel button keeps
  // its place and scale but is inactive.
  for (Case c : {Case{"确定", "取消", true, -133, 133, 1, 1, true}, Case{"确定", "", true, 0, 133, 1, 0, false},
                 Case{"", "取消", true, -133, 0, 0, 1, true}, Case{"确定", "取消", false, -133, 133, 1, 1, false}}) {
    tip.ShowTip(c.canExit, "网络连接失败", c.confirm, c.cancel, true, nullptr, nullptr);
    // Positions are compared only for a button that shows. The 133 beside a cancel scale of 0 and
    // the -133 beside a confirm scale of 0 are therefore never checked.
    if (c.confirmScale > 0) EXPECT_FLOAT_EQ(x("ConfirmBtn"), c.confirmX);
    if (c.cancelScale > 0) EXPECT_FLOAT_EQ(x("CancelBtn"), c.cancelX);
    EXPECT_FLOAT_EQ(scale("ConfirmBtn"), c.confirmScale);
    EXPECT_FLOAT_EQ(scale("CancelBtn"), c.cancelScale);
    EXPECT_EQ(view->Widget<engine::Button>("CancelBtn")->GetSceneObject().ActiveSelf(), c.cancelActive);
    EXPECT_EQ(view->Widget<engine::Text>("TipDes")->text(), "网络连接失败");
  }
  int confirmed = 0;
  tip.ShowTip(false, "重新启动", "确定", "", false, [&] { ++confirmed; }, nullptr);
  // Lets the box grow to full size first, because the button moves and scales with it and the
  // click is aimed at its final place.
  Frames(20);
  EXPECT_FLOAT_EQ(view->Widget<engine::Transform>("Tip")->localScale().x, 1.0f);
  // The box is centred at y 540, and 540 - 150 = 390.
  engine::EventSystem::current()->Click({960, 390});  // the centred confirm button, 150 below the box's centre
  Frames(2);
  engine::EventSystem::current()->Click({960, 390});
  Frames(20);  // the click waits for the press animation
  EXPECT_EQ(confirmed, 1);  // a second press while closing is ignored
  // Scale 0 means that the box has closed. The panel itself may still be open, as the next test
  // relies on.
  EXPECT_FLOAT_EQ(view->Widget<engine::Transform>("Tip")->localScale().x, 0.0f);
}

// The dialog panel lives on after its box is answered (a first login carries
// it into the world): its dark mask must go with the box, so taps reach what
// is under it again, and come back with the next box.
TEST_F(PanelsTest, AnAnsweredSimpleDialogLeavesNoMaskOverTheScreen) {
  Panel(100032, Layout("UITipSimple.prefab"), 6);
  // Asks for the dark mask, which is what this test follows.
  rows[100032].needMask = 1;
  // What lies under the dialog: a panel that takes taps all over.
  Panel(100050, R"({"name":"Under","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
    "components":[{"type":"UIWidgetBinds"},{"type":"Image"}]})", 1);
  const engine::HookToken screen = UITipSimple::RegisterScreen();
  // Opened first, so that it lies below the dialog and is what a tap reaches once the mask is
  // gone.
  UIWidgetBinds* under = ui()->OpenUI(100050);
  UIWidgetBinds* view = ui()->OpenUI(100032);
  ASSERT_NE(under, nullptr);
  ASSERT_NE(view, nullptr);
  UITipSimple& tip = UITipSimple::Instance();
  // Probes a point near the corner, away from the dialog's centre, so the mask and not the box
  // decides the result. Returns an empty string when nothing is hit.
  auto hit = [] {
    engine::RaycastResult r;
    return engine::EventSystem::Raycast({200, 200}, r) ? r.object->Name() : std::string();
  };
  // The steps run in order on one panel, each box followed by its answer, so every showing after
  // the first also proves that the mask comes back.
  struct Step {
    const char* what;
    void (*act)(UITipSimple&);
    bool shown;  // the dialog panel, its mask with it, is on screen
  } steps[] = {
      {"a box up", [](UITipSimple& t) { t.ShowTip(true, "登录成功", "确定", "取消", true, nullptr, nullptr); }, true},
      {"confirmed", [](UITipSimple& t) { t.TipConfirm(); }, false},
      {"the next box", [](UITipSimple& t) { t.ShowTip(true, "密码错误", "确定", "", false, nullptr, nullptr); }, true},
      {"cancelled", [](UITipSimple& t) { t.TipCancel(); }, false},
      {"a notice", [](UITipSimple& t) { t.ShowNoticeTip("用户协议"); }, true},
      {"notice closed", [](UITipSimple& t) { t.ExitNoice(); }, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(tip);
    // Gives the opening or closing animation time to finish, since root and mask are judged in
    // their final state.
    Frames(20);
    EXPECT_TRUE(ui()->IsHasUI(100032)) << "the panel stays open between boxes";
    engine::SceneObject* mask = view->GetMaskObj();
    ASSERT_NE(mask, nullptr);
    // Checks the whole parent chain, so it does not matter whether the mask or something above it
    // was switched off.
    EXPECT_EQ(mask->ActiveInHierarchy(), s.shown);
    EXPECT_EQ(view->Root()->ActiveInHierarchy(), s.shown);
    if (s.shown)
      EXPECT_NE(hit(), "Under") << "the mask catches taps while a box is up";
    else
      EXPECT_EQ(hit(), "Under") << "taps reach the panel under the answered dialog";
  }
}

TEST_F(PanelsTest, TheSimpleDialogDrawsAboveTheMainScreenOpenedAfterIt) {
  // At login the dialog panel is opened long before the main screen, so it sits
  // under it in the hierarchy; its row must still put its box over the HUD.
  rows[100032] = ShippedRow(100032);
  rows[100012] = ShippedRow(100012);
  // Guards against a row missing from the table, which would leave default values and make the
  // order below meaningless.
  ASSERT_EQ(rows[100032].id, 100032);
  ASSERT_EQ(rows[100012].id, 100012);
  layouts[100032] = Layout("UITipSimple.prefab");
  layouts[100012] = R"({"name":"MainScreen","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
    "components":[{"type":"UIWidgetBinds"}],"children":[{"name":"Hud","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
    "components":[{"type":"Image"}]}]})";
  const engine::HookToken screen = UITipSimple::RegisterScreen();
  // The dialog has to be opened first. In the other order it could end up on top just by being the
  // later panel.
  UIWidgetBinds* tipView = ui()->OpenUI(100032);
  UIWidgetBinds* menu = ui()->OpenUI(100012);
  ASSERT_TRUE(tipView && menu);
  UITipSimple::Instance().ShowTip(true, "登录成功", "确定", "取消", true, nullptr, nullptr);
  Frames(20);
  // Brings the draw list up to date after the frames, before it is read.
  engine::WidgetSystem::Refresh();
  const auto& list = engine::WidgetSystem::DrawList();
  engine::SceneObject* box = tipView->Root()->Find("Tip");
  ASSERT_NE(box, nullptr);
  int hud = -1, tip = -1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const engine::SceneObject& o = list[i].graphic->GetSceneObject();
    // The main screen's child is found by its name, while the box is matched by address, so
    // another object called "Tip" cannot be taken for it.
    if (o.Name() == "Hud") hud = static_cast<int>(i);
    if (&o == box) tip = static_cast<int>(i);
  }
  ASSERT_GE(hud, 0);
  ASSERT_GE(tip, 0) << "the box is drawn";
  // The list is in drawing order, so the higher index is painted later and lies on top.
  EXPECT_GT(tip, hud) << "the dialog's box draws over the main screen";
}

TEST_F(PanelsTest, ABoxShowsAndAnswersOverTheFullScreenAccountPanelOpenedAfterIt) {
  // The account screen fills the screen and switches off the canvases of the
  // panels opened before it, the dialog panel among them; a result box shown
  // while it is up ("注册成功", "登录成功") must still be seen and take the tap.
  rows[100032] = ShippedRow(100032);
  rows[100007] = ShippedRow(100007);
  // The case only exists if the account row is marked as filling the screen. If the table changed,
  // the test would pass without testing anything.
  ASSERT_EQ(rows[100007].fullFillScreen, 1);
  layouts[100032] = Layout("UITipSimple.prefab");
  layouts[100007] = R"({"name":"Account","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
    "components":[{"type":"UIWidgetBinds"}],"children":[{"name":"Face","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
    "components":[{"type":"Image"}]}]})";
  const engine::HookToken screen = UITipSimple::RegisterScreen();
  UIWidgetBinds* tipView = ui()->OpenUI(100032);
  UIWidgetBinds* account = ui()->OpenUI(100007);
  ASSERT_TRUE(tipView && account);
  // The box is shown only after the account panel has opened, when the dialog's canvas may already
  // have been switched off, so ShowTip must bring it back.
  UITipSimple::Instance().ShowTip(true, "注册成功", "确定", "", true, nullptr, nullptr);
  Frames(20);
  ASSERT_NE(tipView->canvas(), nullptr);
  // An enabled canvas alone does not prove that the box is visible, so the draw list is searched
  // as well.
  EXPECT_TRUE(tipView->canvas()->Enabled()) << "the box's panel is drawn";
  engine::WidgetSystem::Refresh();
  engine::SceneObject* box = tipView->Root()->Find("Tip");
  ASSERT_NE(box, nullptr);
  bool drawn = false;
  // Being in the list shows that the box is drawn at all. That it lies above the account screen
  // follows from the raycast below.
  for (const auto& d : engine::WidgetSystem::DrawList()) drawn |= &d.graphic->GetSceneObject() == box;
  EXPECT_TRUE(drawn) << "the box is drawn over the account screen";
  engine::RaycastResult r;
  // The box is centred, so the middle of the screen falls on it whatever the current screen size
  // is.
  const engine::Vector2 centre{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
  // Something has to be hit at all, since the name below is read from the result.
  ASSERT_TRUE(engine::EventSystem::Raycast(centre, r));
  EXPECT_NE(r.object->Name(), "Face") << "a tap on the box does not reach the account screen";
}

}  // namespace
