// The dialog screen on the panel manager: the shipped layout binds, lines
// type out with the player's name, the end of a dialog closes the screen and
// lets go of every portrait, the choice panel sizes its buttons.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/core/EventDefine.h"
#include "playerdata/store/UserData.h"
#include "quests/dialog/UIDialog.h"
#include "quests/dialog/UIDialogControl.h"
#include "tests/quests/QuestFixture.h"
#include "engine/widgets/EventSystem.h"
#include "tests/ui/UiFixture.h"
#include "ui/manager/LayoutValidator.h"

namespace {

// The dialog screen runs here on the layout the game ships, read from the content directory, while
// hooks and served tables supply the panel row, the UI root, the roles and the dialog texts.
// StartDialog opens panel 100029, ContinueDialog steps to the next line, the choice or the end,
// and backend.Advance moves the time the typing runs on. A layout file that cannot be opened gives
// an empty text, not an error.
std::string ShippedLayout() {
  std::ifstream in(std::filesystem::path(GAME_CONTENT_DIR) / "templates/ui/panels/UIDialog.prefab");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class DialogScreen : public qtest::Quests {
 protected:
  void SetUp() override {
    Quests::SetUp();
    uitest::RegisterAll();
    layout = ShippedLayout();
    // Panel 100029 is the one id these hooks know; any other gets no row and an empty template.
    tokens.push_back(UIManager::hooks.row.Install([](int id) -> std::optional<UIRow> {
      if (id != 100029) return std::nullopt;
      UIRow r;
      r.id = id;
      r.layer_order = 2;
      r.ignoreStack = 1;
      return r;
    }));
    // The hook reads the layout member when a panel is loaded, so the text has to be in place
    // before a dialog starts.
    tokens.push_back(UIManager::hooks.loadTemplate.Install([this](int id) -> engine::ObjectTemplate {
      if (id != 100029) return {};
      return engine::ObjectTemplate::FromJsonText(layout, "UIDialog.prefab");
    }));
    tokens.push_back(UIManager::hooks.createRoot.Install(
        [] { return engine::Instantiate(engine::ObjectTemplate::FromJsonText(uitest::kRoot, "root")); }));
    tokens.push_back(UIDialog::RegisterScreen());
    for (auto& t : UIDialog::InstallControlHooks()) tokens.push_back(std::move(t));
    tokens.push_back(UIDialog::playerName.Install([] { return std::string("小明"); }));
    Serve("role_info", {"id", "name"}, {{"10001", "player"}, {"10002", "阿福"}, {"10003", "小美"}});
    Serve("tips_info", {"id", "msg"}, {{"1031", "镇长"}});
    // Dialog 2000001 has two lines with different speakers and sides, and 2000002 has one line
    // followed by a choice. The tests below depend on these counts.
    Serve("subDialog_info", {"id", "parentID", "msg", "iconID", "pos"},
          {{"1", "2000001", "欢迎来到松果镇！", "10002", "2"},
           {"2", "2000001", "player来报到！<color=#ff7a00>木材</color>在哪？", "10001", "1"},
           {"3", "2000002", "选吧", "10002", "2"}});
    Serve("dialog_info",
          {"id", "banUI", "choose_invokeType", "button_A", "buttonA_Action", "button_B", "buttonB_Action",
           "choose_typeDes", "differentCharacter", "initCharacterPosID", "subdialogID"},
          {{"2000001", "0", "0", "", "[]", "", "[]", "", "1", "[]", "[1, 2]"},
           {"2000002", "0", "1", "去砍树吧", "[1, 1000003]", "等等", "[1, 1]", "接下来做什么？", "1", "[]", "[3]"}});
    Spy({EventDefine::CloseUIRoleModelRT});
  }
  void TearDown() override {
    // The screen and its control go first, while the hooks are still installed. Only then are the
    // tokens dropped and the base fixture taken down.
    if (UIManager* ui = UIManager::Instance()) ui->CloseUI(100029);
    UIDialogControl::Instance().DestoryInstance();
    tokens.clear();
    Quests::TearDown();
  }
  // The placeholder keeps a missing text widget from being dereferenced and shows up in the failed
  // comparison.
  std::string Shown() { return UIDialog::Instance().Dialog ? UIDialog::Instance().Dialog->text() : "<none>"; }
  bool ContinueHint() { return UIDialog::Instance().ContinueTip && UIDialog::Instance().ContinueTip->ActiveSelf(); }

  std::string layout;
  std::vector<engine::HookToken> tokens;
};

TEST_F(DialogScreen, ShippedLayoutHasEveryWidgetTheScreenBinds) {
  const auto problems = ValidateLayout(ShippedLayout(), UIDialog::Widgets(), "UIDialog.prefab");
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST_F(DialogScreen, LinesTypeOutAndTheEndReleasesTheSpeakersPortrait) {
  ChainAt(1, 2);
  UIDialogControl::Instance().StartDialog(1, 2000001);
  ASSERT_TRUE(UIManager::Instance()->IsHasUI(100029));
  ASSERT_TRUE(UIDialog::Instance().HasView());
  EXPECT_EQ(UIDialog::Instance().PlayerName->text(), "阿福");
  EXPECT_FALSE(UIDialog::Instance().isLeft) << "pos 2 speaks on the right";
  // 40 is too short for the eight characters. The 600 that follow carry the typing past the end,
  // and the continue hint appears only then.
  backend.Advance(40.0f);
  EXPECT_NE(Shown(), "欢迎来到松果镇！") << "still typing";
  EXPECT_FALSE(ContinueHint());
  backend.Advance(600.0f);
  EXPECT_EQ(Shown(), "欢迎来到松果镇！");
  EXPECT_TRUE(ContinueHint());

  UIDialogControl::Instance().ContinueDialog();
  EXPECT_EQ(UIDialog::Instance().PlayerName->text(), "小明") << "a role named player is the player";
  // The second line has pos 1, yet the side stays as the first line set it.
  EXPECT_FALSE(UIDialog::Instance().isLeft) << "only the first line sets the side";
  backend.Advance(1000.0f);
  // The player's name replaces the word inside the line too, and the colour tag comes through
  // whole.
  EXPECT_EQ(Shown(), "小明来报到！<color=#ff7a00>木材</color>在哪？");

  UIDialogControl::Instance().ContinueDialog();
  EXPECT_FALSE(UIManager::Instance()->IsHasUI(100029));
  // Other portraits may be released as well, so the loop looks for the first speaker's id in all
  // the events and not at a fixed place.
  bool released = false;
  for (const auto& e : Events(EventDefine::CloseUIRoleModelRT)) released |= e.Int(0) == 10002;
  EXPECT_TRUE(released) << "the one-character speaker's portrait model is let go";
}

TEST_F(DialogScreen, ADialogThatBansTheUIStillTakesItsOwnContinueTaps) {
  ChainAt(1, 2);
  UIManager* ui = UIManager::Instance();
  ui->StopUIEvent(UIManager::OpenDialog);  // the task list's lock before the start delay
  engine::EventSystem* input = ui->Root()->EventSystem.Get();
  ASSERT_NE(input, nullptr);
  ASSERT_FALSE(input->Enabled());
  UIDialogControl::Instance().StartDialog(1, 2000001);
  ASSERT_TRUE(UIManager::Instance()->IsHasUI(100029));
  // The input is on although a lock reason is still listed, so the list of reasons alone does not
  // tell whether taps arrive.
  EXPECT_TRUE(input->Enabled()) << "the continue button can be tapped";
  const auto& reasons = ui->LockReasons();
  EXPECT_NE(std::find(reasons.begin(), reasons.end(), UIManager::OpenDialog), reasons.end())
      << "the lock reason stays for the dialog's run";
}

TEST_F(DialogScreen, ChoicePanelShowsItsCaptionsOnButtonsSizedToThem) {
  ChainAt(1, 2);
  UIDialogControl::Instance().StartDialog(1, 2000002);
  // The dialog has a single line, so this step leads to the choice and does not close the screen.
  UIDialogControl::Instance().ContinueDialog();
  UIDialog& v = UIDialog::Instance();
  ASSERT_TRUE(v.ChooseType);
  EXPECT_EQ(v.ChooseType->GetTransform().localScale().x, 1.0f);
  EXPECT_EQ(v.ChooseTitle->text(), "接下来做什么？");
  EXPECT_EQ(v.ChooseOneBtnDes->text(), "去砍树吧");
  EXPECT_FALSE(v.ContinueBtn->GetSceneObject().ActiveSelf());
  const auto* rect = v.ChooseOneBtn->GetSceneObject().GetTransform().AsRect();
  ASSERT_NE(rect, nullptr);
  // The longer caption has four characters: 4 * 60 = 240, which is below the minimum of 330.
  EXPECT_EQ(rect->sizeDelta().x, 330.0f) << "four characters fit the narrowest button";
}

TEST(DialogScreenButtons, WidthFollowsTheLongerCaption) {
  // 60 units per UTF-16 unit, at least 330.
  struct Case {
    const char* a;
    const char* b;
    float width;
  } cases[] = {{"好的", "不", 330}, {"一二三四五", "一二三四五六七", 420}, {"一二三四五", "", 330}};
  // Seven characters give 7 * 60 = 420, while five give 300 and are raised to 330. Counting UTF-8
  // bytes would give 21 units for the seven characters and a far wider button.
  for (const auto& c : cases) EXPECT_EQ(UIDialog::ChoiceButtonWidth(c.a, c.b), c.width) << c.a;
}

}  // namespace
