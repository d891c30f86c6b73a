// The dialog flow: end types, choices, results once per run, the hand-back.
#include "playerdata/records/BuildRecords.h"
#include "quests/dialog/UIDialogControl.h"
#include "tests/quests/QuestFixture.h"

namespace {

// Runs the dialog control against served rows, with its screen and world calls replaced by hooks
// that only count or record. The tests drive it with Continue and the two button actions, then
// read the counters and the chain's PIndex.
class Dialogs : public qtest::Quests {
 protected:
  void SetUp() override {
    Quests::SetUp();
    // choose_invokeType selects what happens after the last line: 0 closes, 1 follows the chosen
    // button's sub-task, 2 looks for a producer, 6 pays the chosen button. subdialogID lists the
    // lines, so only 2000001 needs two Continues to reach its end. Result 6 on target 10003 shows
    // up as one createRole call, which is how the tests count applied results.
    Serve("dialog_info",
          {"id", "banUI", "choose_invokeType", "task_result", "task_resultTarget", "task_resultValue",
           "button_A", "buttonA_Action", "button_B", "buttonB_Action", "differentCharacter", "initCharacterPosID",
           "subdialogID"},
          {
              {"2000001", "1", "0", "[6]", "[10003]", "[0]", "", "[]", "", "[]", "1", "[]", "[1, 2]"},
              {"2000002", "0", "3", "[6]", "[10003]", "[0]", "", "[]", "", "[]", "2", "[10001, 10003]", "[1]"},
              {"2000003", "0", "6", "[6]", "[10003]", "[0]", "", "[103, 3]", "", "[102, 10]", "1", "[]", "[1]"},
              {"2000004", "0", "1", "[]", "[]", "[]", "", "[1, 1000003]", "", "[1, 1]", "1", "[]", "[1]"},
              {"2000005", "0", "2", "[6]", "[10003]", "[0]", "", "[0, 1000004]", "", "[]", "1", "[]", "[1]"},
              {"2000006", "0", "6", "[]", "[2]", "[103, 7]", "", "[103, 3]", "", "[102, 10]", "1", "[]", "[1]"},
          });
    Spy({EventDefine::MenuHideTopUI, EventDefine::ChangeBlurLayer});
    hooks.push_back(UIDialogControl::openScreen.Install([this] {
      opened++;
      return true;
    }));
    hooks.push_back(UIDialogControl::closeScreen.Install([this] { closed++; }));
    hooks.push_back(UIDialogControl::stopDialogInput.Install([this] { inputStops++; }));
    hooks.push_back(UIDialogControl::showLine.Install(
        [this](int, int, int id, bool start, bool) { lines.push_back(start ? -id : id); }));
    hooks.push_back(UIDialogControl::showChoice.Install(
        [this](const std::string&, const std::string&, const std::string&) { choices++; }));
    hooks.push_back(TaskWorld::createRole.Install([this](int) {
      roles++;
      return true;
    }));
    control = &Singleton<UIDialogControl>::EmptyInstance();
  }
  void TearDown() override {
    // The control goes while the hooks are still installed, so a screen call made on its way out
    // would reach the counters. The hooks capture this fixture and must be dropped before it ends.
    control->DestoryInstance();
    hooks.clear();
    Quests::TearDown();
  }

  // Chain 1 standing at its dialog step (2000001), with the dialog row `dialog` run.
  std::shared_ptr<ProcessInfo> Run(int dialog) {
    // The chain stands at PIndex 2 whichever row is run, so a step forward reads as 3. The shared
    // pointer lets a test watch the chain after the dialog has closed.
    auto chain = ChainAt(1, 2);
    control->StartDialog(1, dialog);
    return chain;
  }

  UIDialogControl* control = nullptr;
  std::vector<engine::HookToken> hooks;
  int opened = 0, closed = 0, inputStops = 0, choices = 0, roles = 0;
  std::vector<int> lines;
};

TEST_F(Dialogs, ClosingEndAppliesResultsOnceAndAdvancesASecondLater) {
  auto chain = Run(2000001);
  EXPECT_EQ(lines, std::vector<int>{-1});
  control->ContinueDialog();
  EXPECT_EQ(lines, (std::vector<int>{-1, 2}));
  EXPECT_EQ(closed, 0);
  control->ContinueDialog();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(inputStops, 1) << "banUI keeps input off until the next step";
  EXPECT_EQ(roles, 1);
  EXPECT_EQ(chain->json.PIndex, 2);
  // 1100 ms is just past the one-second delay. The role count is checked again afterwards because
  // the advance must not apply the results a second time.
  backend.Advance(1100.0f);
  EXPECT_EQ(chain->json.PIndex, 3);
  EXPECT_EQ(roles, 1);
}

// Row 2000002 is of type 3 and has a single line, so one Continue is enough to reach its end.
TEST_F(Dialogs, EndTypesThreeToFiveApplyResultsOnce) {
  auto chain = Run(2000002);
  control->ContinueDialog();
  backend.Advance(1100.0f);
  EXPECT_EQ(roles, 1);
  EXPECT_EQ(chain->json.PIndex, 3);
}

// In these rows 103 pays diamonds and 102 pays energy. Row 2000006 adds a reward of 103_7 tied to
// button 2 by its result target: button 2 yields 7 diamonds plus its own 10 energy, while button 1
// yields just its own 3 diamonds.
TEST_F(Dialogs, ChoiceEnds) {
  struct Case {
    const char* name;
    int dialog;
    int button;
    // The PIndex expected after the button; -2 marks a finished chain.
    int index;
    int diamonds;
    int energy;
  } cases[] = {
      {"type 6, first button grants its own", 2000003, 1, 3, 3, 0},
      {"type 6, second button grants its own", 2000003, 2, 3, 0, 10},
      {"type 1 jumps to the button's sub-task", 2000004, 1, 3, 0, 0},
      {"type 1 finishes the chain", 2000004, 2, -2, 0, 0},
      {"choice reward pays the named button", 2000006, 2, 3, 7 + 0, 10},
      {"choice reward skips the other button", 2000006, 1, 3, 3, 0},
  };
  for (const Case& c : cases) {
    // Balances carry over from case to case, so each one is measured as a difference from here.
    const int diam = UserData::Diam(), power = UserData::Power();
    choices = 0;
    auto chain = Run(c.dialog);
    control->ContinueDialog();
    EXPECT_EQ(choices, 1) << c.name;
    if (c.button == 1)
      control->AButtonAction();
    else
      control->BButtonAction();
    // No time is advanced before this check: a choice moves the chain on at once, unlike the
    // closing end.
    EXPECT_EQ(chain->json.PIndex, c.index) << c.name;
    EXPECT_EQ(UserData::Diam() - diam, c.diamonds) << c.name;
    EXPECT_EQ(UserData::Power() - power, c.energy) << c.name;
  }
}

// With no producer the end step cannot complete, so it runs again on each Continue. Three tries
// must still create one role.
TEST_F(Dialogs, IdleProducerEndClosesAndResultsDoNotRepeat) {
  auto chain = Run(2000005);
  engine::LogCapture quiet;
  control->ContinueDialog();  // no producer placed: tip, the screen stays
  control->ContinueDialog();
  control->ContinueDialog();
  EXPECT_EQ(roles, 1) << "each Continue repeats the end step, not the results";
  EXPECT_EQ(closed, 0);
  // From here a producer is found. Instance 555 has no busy record in the store, so the next
  // Continue closes the screen without offering a choice.
  auto token = TaskWorld::findProductor.Install(
      [](int) { return std::optional<TaskMapItem>(TaskMapItem{5103, 555, 10, TaskItemKind::Productor, {}}); });
  control->ContinueDialog();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(chain->json.PIndex, 3);
}

TEST_F(Dialogs, ProducingProducerSecondButtonFinishesForFree) {
  auto token = TaskWorld::findProductor.Install(
      [](int) { return std::optional<TaskMapItem>(TaskMapItem{5103, 555, 10, TaskItemKind::Productor, {}}); });
  ProductorJson busy;
  busy.is_p = 1;
  // The key must equal the instance in the hook's TaskMapItem, 555. This record is what turns the
  // type 2 end into a choice panel.
  store->ProductorJsonDic[555] = busy;
  int finished = 0;
  // Counts only a finish of instance 555; a call for another instance would leave the count at 0.
  auto finish = TaskWorld::quickFinishFree.Install([&](int instance) { finished += instance == 555 ? 1 : 0; });
  Serve("task_info", {"task_id", "action_type", "task_targets", "task_finishedCndition"},
        {{"1000003", "0", "[]", "[]"}, {"1000004", "5", "[5103]", "[1]"}});
  auto chain = Run(2000005);
  const int diam = UserData::Diam();
  control->ContinueDialog();
  EXPECT_EQ(choices, 1) << "producing: the choice panel";
  control->BButtonAction();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(UserData::Diam(), diam);
  EXPECT_EQ(chain->json.PIndex, 3);
  EXPECT_EQ(roles, 1);
}

// Row 2000999 is not served. The lookup has to fail before an event is raised or the screen
// opened, or the top UI could be left hidden with no dialog to bring it back.
TEST_F(Dialogs, AMissingRowRaisesNothing) {
  engine::LogCapture log;
  control->StartDialog(1, 2000999);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, " dialogInfo == null "));
}

TEST_F(Dialogs, AForcedCloseNeitherPaysNorAdvances) {
  auto chain = Run(2000001);
  ZVK::EventManager::Instance().Notify(EventDefine::EnforceCloseDialog);
  EXPECT_EQ(closed, 1);
  // Waiting past the one-second delay proves that the forced close left no advance pending.
  backend.Advance(1100.0f);
  EXPECT_EQ(roles, 0);
  EXPECT_EQ(chain->json.PIndex, 2);
  ASSERT_EQ(Events(EventDefine::MenuHideTopUI).size(), 2u);
}

// A Continue during the stop adds no line; the same call after the stop is lifted shows the second
// one.
TEST_F(Dialogs, TaskStopPausesContinue) {
  Run(2000001);
  ZVK::EventManager::Instance().Notify(EventDefine::TaskStop, true);
  control->ContinueDialog();
  EXPECT_EQ(lines.size(), 1u);
  ZVK::EventManager::Instance().Notify(EventDefine::TaskStop, false);
  control->ContinueDialog();
  EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
