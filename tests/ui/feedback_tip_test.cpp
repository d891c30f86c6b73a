// The tip panel on its shipped layout: the buy confirm's actions, notices,
// floating tips, and fronts called while the panel is closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "ui/feedback/UIEffectSystem.h"
#include "ui/feedback/UITipSystem.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/LayoutValidator.h"

namespace {

// A file that cannot be opened gives an empty string, so a wrong path shows up later as a bad
// layout rather than here.
std::string Read(const std::string& rel) {
  std::ifstream in(std::filesystem::path(GAME_CONTENT_DIR) / rel);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class TipTest : public uitest::UiTest {
 protected:
  // Registers the screen and supplies both layouts before any test opens the panel. The floating
  // tip is a separate asset, looked up under its own key when a tip is shown.
  void SetUp() override {
    UiTest::SetUp();
    tokens.push_back(UITipSystem::RegisterScreen());
    Panel(EUIType::UITip, Read("templates/ui/panels/UITip.prefab"));
    layouts[UITipSystem::kFloatingTipAsset] = Read("templates/ui/UIFloatTip.prefab");
  }
  void Open() {
    ASSERT_NE(ui()->OpenUI(EUIType::UITip), nullptr);
    Frames(1);
  }
  // The box's scale doubles as its visibility: 0 is closed and 1 fully open. The panel must be
  // open, since the looked-up view is used without a check.
  float BuyScale() {
    auto* v = static_cast<UIWidgetBinds*>(ui()->GetUIByType(EUIType::UITip));
    return v->Widget<engine::SceneObject>("BuyTip")->GetTransform().localScale().x;
  }
  std::vector<std::string> log;
};

TEST_F(TipTest, LayoutsMatchTheScreen) {
  EXPECT_TRUE(ValidateLayout(Read("templates/ui/panels/UITip.prefab"), UITipSystem::Widgets(), "UITip.prefab").empty());
  EXPECT_TRUE(ValidateLayout(Read("templates/ui/panels/UIEffectSystem.prefab"), UIEffectSystem::Widgets(),
                             "UIEffectSystem.prefab")
                  .empty());
}

TEST_F(TipTest, EffectLayerRootLivesWithItsPanel) {
  const engine::HookToken screen = UIEffectSystem::RegisterScreen();
  Panel(EUIType::UIEffectSystem, Read("templates/ui/panels/UIEffectSystem.prefab"));
  ASSERT_NE(ui()->OpenUI(EUIType::UIEffectSystem), nullptr);
  Frames(1);
  // The root exists only between opening and closing. After the close it must read as null rather
  // than point at a destroyed object.
  ASSERT_NE(UIEffectSystem::Instance().GetRoot(), nullptr);
  ui()->CloseUI(EUIType::UIEffectSystem);
  Frames(2);
  EXPECT_EQ(UIEffectSystem::Instance().GetRoot(), nullptr);
}

TEST_F(TipTest, BuyConfirmActions) {
  Open();
  struct Case {
    const char* name;
    int price;
    bool withConfirm, withCancel;
    bool secondWithoutConfirm;  // a second box before the answer, without a confirm action
    bool confirm;               // confirm (else cancel)
    std::vector<std::string> want;
  } cases[] = {
      {"free runs at once", 0, true, true, false, true, {"confirm"}},
      {"negative price", -3, true, false, false, true, {"confirm"}},
      {"confirm", 10, true, true, false, true, {"confirm"}},
      {"cancel", 10, true, true, false, false, {"cancel"}},
      {"second box replaces the confirm", 10, true, false, true, true, {}},
  };
  // The cases share one open panel, so each must leave the box closed for the next. In the last
  // case the first box stores a confirm action, then a second box at price 5 stores none.
  // Confirming runs nothing, and the log stays empty.
  for (const Case& c : cases) {
    log.clear();
    auto confirm = [this] { log.push_back("confirm"); };
    auto cancel = [this] { log.push_back("cancel"); };
    // Absent actions are passed as null functions, so the cases also cover answering a box that
    // has no cancel action.
    UITipSystem::ShowBuyTips("买这个?", c.price, c.withConfirm ? std::function<void()>(confirm) : nullptr,
                             c.withCancel ? std::function<void()>(cancel) : nullptr);
    if (c.secondWithoutConfirm) UITipSystem::ShowBuyTips("买那个?", 5, nullptr);
    // With a price of 0 or below no box appears and the confirm action has already run inside
    // ShowBuyTips, so there is nothing to answer.
    if (c.price > 0) {
      EXPECT_TRUE(UITipSystem::Instance().BuyTipOpen()) << c.name;
      if (c.confirm)
        UITipSystem::Instance().BuyTipConfirm();
      else
        UITipSystem::Instance().BuyTipCancel();
    }
    EXPECT_EQ(log, c.want) << c.name;
    // The box counts as closed as soon as it is answered, while its scale needs the frames below
    // to shrink to 0.
    EXPECT_FALSE(UITipSystem::Instance().BuyTipOpen()) << c.name;
    Frames(10);
    EXPECT_FLOAT_EQ(BuyScale(), 0) << c.name;
  }
}

TEST_F(TipTest, BoxOpensInAFifthOfASecond) {
  Open();
  UITipSystem::ShowBuyTips("买这个?", 10, [] {});
  // 6 frames of 16 ms make 96 ms, just under half of the 200 ms opening. The scale is already past
  // one half there, so the growth is faster at the start than at the end.
  Frames(6, 16);
  EXPECT_GT(BuyScale(), 0.5f);
  EXPECT_LT(BuyScale(), 1);
  // Another 160 ms brings the total to 256 ms, past the end of the opening.
  Frames(10, 16);
  EXPECT_FLOAT_EQ(BuyScale(), 1);
}

TEST_F(TipTest, NoticeRunsItsActionOnce) {
  Open();
  int runs = 0;
  UITipSystem::ShowNotices("服务器公告", [&] { ++runs; });
  UITipSystem::Instance().ConfirmNotice();
  // The second confirm finds the action already used, so a double press cannot run it twice.
  UITipSystem::Instance().ConfirmNotice();
  EXPECT_EQ(runs, 1);
}

TEST_F(TipTest, FloatingTipsRiseFadeAndGo) {
  Open();
  for (int i = 0; i < 3; ++i) UITipSystem::ShowTips("仓库已满");
  auto* panel = ui()->GetUIByType(EUIType::UITip);
  // Counts by text over the whole panel tree, because the floating tips are added under the panel
  // and carry no other mark the test could use.
  auto count = [&] {
    int n = 0;
    for (auto* t : panel->GetSceneObject().LocateAllInTree<engine::Text>(true))
      if (t->text() == "仓库已满") ++n;
    return n;
  };
  // Three equal tips shown in the same frame stay three separate objects: here there is no merging
  // of twins.
  EXPECT_EQ(count(), 3);
  // 120 frames of 16 ms are 1.92 s, enough for the rise and the fade. After that the objects must
  // be gone from the tree, not just transparent.
  Frames(120, 16);
  EXPECT_EQ(count(), 0);
}

// Open is never called. Even the free purchase, which runs its action at once on an open panel,
// must not run it here.
TEST_F(TipTest, ClosedPanelFrontsDoNothing) {
  int runs = 0;
  engine::LogCapture capture;
  UITipSystem::ShowBuyTips("买这个?", 10, [&] { ++runs; });
  UITipSystem::ShowBuyTips("免费", 0, [&] { ++runs; });
  UITipSystem::ShowTips("仓库已满");
  UITipSystem::ShowNotices("公告", [&] { ++runs; });
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(UITipSystem::Instance().BuyTipOpen());
  // One log record for each of the four calls, so a dropped request leaves a trace.
  EXPECT_EQ(capture.Records().size(), 4u);
}

}  // namespace
