// The task list controller: routing, completion, the presentation queue,
// actions held during a completion, delayed actions, the chain to run.
#include "framework/core/Tips.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "framework/core/Tips.h"
#include "playerdata/models/ModelItem.h"
#include "quests/tasklist/UITaskControl.h"
#include "tables/CSVTask_info.h"
#include "tests/quests/QuestFixture.h"

namespace {

// Runs the controller against small served tables. A test places chains with ChainAt, calls
// control->Init, sends actions with Act and moves time with Run, then reads the chain's PIndex,
// the diamonds and the tip. A chain's state moves as soon as an action fulfils it, while its
// display and the list refresh follow on the clock, so many tests check once before Run and once
// after.
class TaskList : public qtest::Quests {
 protected:
  void SetUp() override {
    // Chains 7 and 8 share the first sub-tasks of 1 and 4, so one action
    // fulfils two chains at once.
    chainRows.push_back({"7", "1", "[1]", "99", "[1000001]", "1"});
    chainRows.push_back({"8", "1", "[1]", "99", "[1000010]", "1"});
    // Chain 9 begins with the hidden task 1000020 and chain 10 with the wood task 1000001; both go
    // on to dialog 2000001.
    chainRows.push_back({"9", "1", "[1]", "99", "[1000020, 2000001]", "2"});
    chainRows.push_back({"10", "1", "[1]", "99", "[1000001, 2000001]", "2"});
    // The chain rows are complete before the base SetUp runs; the tables served below come after
    // it.
    Quests::SetUp();
    // Task 1000001 wants five of item 1001 through action 3, and 1000010 one trade of 5019 through
    // action 8. Their rewards, 103_5 and 103_7, add 5 and 7 diamonds, so a sum shows which tasks
    // have paid. 1000020 has task_type 2, a hidden task.
    Serve("task_info",
          {"task_id", "action_type", "task_type", "autoStart", "delay", "task_targets", "task_finishedCndition",
           "task_result", "task_resultTarget", "task_resultValue", "task_targetPos", "callBack_Action", "task_reward",
           "task_tutorialBanTypes"},
          {
              {"1000001", "3", "0", "0", "0", "[1001]", "[5]", "[]", "[]", "[]", "0", "[]", "103_5", "[]"},
              {"1000002", "2", "0", "0", "0", "[5001]", "[20]", "[]", "[]", "[]", "0", "[]", "", "[]"},
              {"1000010", "8", "0", "0", "0", "[5019]", "[1]", "[]", "[]", "[]", "0", "[]", "103_7", "[]"},
              {"1000005", "8", "0", "0", "0", "[5019]", "[2]", "[]", "[]", "[]", "0", "[]", "", "[]"},
              {"1000020", "18", "2", "0", "0", "[100]", "[3]", "[]", "[]", "[]", "0", "[]", "", "[]"},
          });
    Serve("dialog_info", {"id", "subdialogID", "delay"}, {{"2000001", "[1]", "0"}});
    // Gives the current map and map 30001 the same ranges, wide enough for the task and dialog ids
    // used here.
    Serve("map_taskInfo", {"map_id", "task_start", "task_end", "dia_start", "dia_end"},
          {{std::to_string(store->CurMapId), "1000001", "1999999", "2000001", "2999999"},
           {"30001", "1000001", "1999999", "2000001", "2999999"}});
    // Drops the chain records left by the base SetUp, so a test sees only the chains it places
    // itself.
    store->ProcessData.clear();
    // Dialogs are recorded as chain and dialog id instead of being opened, so a test can check
    // which one the controller chose.
    hooks.push_back(UITaskControl::startDialog.Install(
        [this](int chain, int dialog) { dialogs.push_back({chain, dialog}); }));
    // Init is not called here, which leaves a test free to place its chains before the controller
    // first looks at them.
    control = &Singleton<UITaskControl>::EmptyInstance();
  }
  // The controller goes first, while the hooks and the player data it works on are still in place.
  void TearDown() override {
    control->DestroyInstance();
    hooks.clear();
    Quests::TearDown();
  }
  // Sends one player action. The number of arguments matters as much as their values, as
  // EventsAreRoutedByArgumentCount shows.
  void Act(ZVK::EventArgs args) { ZVK::EventManager::Instance().NotifyEvent(EventDefine::CheckTask, args); }
  // Runs the clock and the controller's per-frame watch together.
  void Run(float ms) {
    // Moves in steps of 50 ms, rounded up, so Run(120) runs 150 ms. Advance takes milliseconds and
    // UpdateInstance seconds, so 50 and 0.05 must change together.
    for (float t = 0; t < ms; t += 50.0f) {
      backend.Advance(50.0f);
      control->UpdateInstance(0.05f);
    }
  }
  // Action 3 carries three arguments: the type, the item and how many were collected. A trade
  // below carries only the type and the item.
  static ZVK::EventArgs Wood(int n) { return {3, 1001, n}; }
  static ZVK::EventArgs Trade() { return {8, 5019}; }

  UITaskControl* control = nullptr;
  std::vector<engine::HookToken> hooks;
  std::vector<std::pair<int, int>> dialogs;
};

// Seven collected against five required completes the sub-task, and the reward stays at 5. The
// second diamond check, after the display has closed, catches a reward paid again by the refresh.
TEST_F(TaskList, CollectingAtLeastTheRequiredCountCompletesAndPaysOnce) {
  auto chain = ChainAt(1, 0);
  const int diamonds = store->Diam();
  control->Init();
  ASSERT_NE(control->GetMenuTaskItem(1), nullptr);
  EXPECT_EQ(control->GetMenuTaskItem(1)->progress, "0/5");
  Act(Wood(7));
  EXPECT_TRUE(control->hasTaskFinished);
  EXPECT_EQ(chain->json.PIndex, 1);
  EXPECT_EQ(store->Diam(), diamonds + 5);
  EXPECT_TRUE(control->TaskTipOpen()) << "the completion display";
  EXPECT_EQ(control->GetMenuTaskItem(1)->successShown, 1);
  Run(2600.0f);
  EXPECT_FALSE(control->hasTaskFinished) << "the tip closed and the list refreshed";
  EXPECT_EQ(store->Diam(), diamonds + 5);
}

// While a completion is shown, a new action waits in a queue. The trade leaves chain 4 at index 0
// with one action pending, and the refresh at the end of the display plays it back.
TEST_F(TaskList, ActionsDuringACompletionAreCountedAfterTheRefresh) {
  ChainAt(1, 0);
  auto trade = ChainAt(4, 0);
  control->Init();
  Act(Wood(5));
  ASSERT_TRUE(control->hasTaskFinished);
  Act(Trade());
  EXPECT_EQ(trade->json.PIndex, 0) << "held, not counted yet";
  EXPECT_EQ(control->PendingActionCount(), 1u);
  Run(2600.0f);
  EXPECT_EQ(control->PendingActionCount(), 0u);
  EXPECT_EQ(trade->json.PIndex, 1) << "the held trade completed chain 4's first sub-task";
}

// Chains 1 and 7 share the wood task, so one action fulfils both. Their state moves together, but
// tips and rewards take turns: 5 diamonds at once, 10 after the second display starts. Chain 7 has
// a single sub-task, so its index becomes -2, the value of a finished chain.
TEST_F(TaskList, SecondChainOfTheSameActionShowsItsTipAndRewardTwoSecondsLater) {
  auto first = ChainAt(1, 0);
  auto second = ChainAt(7, 0);
  const int diamonds = store->Diam();
  control->Init();
  Act(Wood(5));
  EXPECT_EQ(first->json.PIndex, 1);
  EXPECT_EQ(second->json.PIndex, -2) << "advanced (and finished) at once";
  EXPECT_EQ(store->Diam(), diamonds + 5);
  EXPECT_EQ(control->TaskTipChain(), 1);
  Run(2400.0f);
  EXPECT_EQ(store->Diam(), diamonds + 10);
  EXPECT_EQ(control->TaskTipChain(), 7);
  Run(2600.0f);
  EXPECT_FALSE(control->hasTaskFinished);
}

// Wood fulfils chains 1 and 7, and the trade sent during their presentation fulfils 4 and 8. The
// first chain of each action pays promptly, 5 + 7, while 7 and 8 wait their turn in one queue and
// bring the total to 24.
TEST_F(TaskList, ChainsFulfilledWhileAPresentationRunsJoinItsQueue) {
  ChainAt(1, 0);
  ChainAt(7, 0);
  ChainAt(4, 0);
  ChainAt(8, 0);
  const int diamonds = store->Diam();
  control->Init();
  Act(Wood(5));
  // A live routine here means the presentation is still running, without which the trade would not
  // be joining a queue.
  ASSERT_TRUE(control->DelayRefreshTaskListRoutine);
  // The reward popup of a level-up closes meanwhile and lets actions through.
  ZVK::EventManager::Instance().Notify(EventDefine::PreLevelUp, false);
  Act(Trade());
  Run(300.0f);
  EXPECT_EQ(store->Diam(), diamonds + 5 + 7);
  Run(4300.0f);
  EXPECT_EQ(store->Diam(), diamonds + 5 + 7 + 5 + 7) << "both second chains paid, in turn";
}

// Chain 10 is already at its dialog when the completion display opens, so the display must use the
// row that was fulfilled, not the chain's present sub-task. The dialog waits until that display
// has closed.
TEST_F(TaskList, ATaskFollowedByADialogShowsItsCompletionThenRunsTheDialog) {
  auto chain = ChainAt(10, 0);
  const int diamonds = store->Diam();
  control->Init();
  Run(300.0f);
  // Forgets dialogs recorded while the list started up, so that the last one found below comes
  // from this completion.
  dialogs.clear();
  Act(Wood(5));
  EXPECT_EQ(chain->subTaskType, 1);
  Run(300.0f);  // the detail tip that was open swaps to the completion display
  EXPECT_TRUE(control->TaskTipOpen()) << "the fulfilled row is shown though the chain is at a dialog now";
  EXPECT_EQ(store->Diam(), diamonds + 5);
  Run(2600.0f);
  EXPECT_FALSE(control->hasTaskFinished) << "the list refreshed when the display closed";
  ASSERT_FALSE(dialogs.empty());
  EXPECT_EQ(dialogs.back(), (std::pair<int, int>{10, 2000001}));
}

// One chain takes all the cases in order: too few arguments, too many, a wrong target, a wrong
// action type, then the match. The match has to stay last, because it moves the chain on and later
// cases would meet another sub-task.
TEST_F(TaskList, EventsAreRoutedByArgumentCount) {
  auto trade = ChainAt(4, 0);
  control->Init();
  struct Case {
    ZVK::EventArgs args;
    int index;
  } cases[] = {
      {{8}, 0}, {{8, 5019, 1}, 0}, {{8, 9999}, 0}, {{3, 5019}, 0}, {{8, 5019}, 1},
  };
  for (const auto& c : cases) {
    Act(c.args);
    EXPECT_EQ(trade->json.PIndex, c.index) << c.args.size();
  }
}

// While TaskStop is on, even an action that meets the whole requirement moves nothing. Once it is
// off, the same action sent again completes the sub-task.
TEST_F(TaskList, PausedChecksIgnoreFulfilledConditions) {
  auto chain = ChainAt(1, 0);
  control->Init();
  ZVK::EventManager::Instance().Notify(EventDefine::TaskStop, true);
  Act(Wood(5));
  EXPECT_EQ(chain->json.PIndex, 0);
  ZVK::EventManager::Instance().Notify(EventDefine::TaskStop, false);
  Act(Wood(5));
  EXPECT_EQ(chain->json.PIndex, 1);
}

// A slot holds one delayed action, and a new one cancels the one before. The first was due after 1
// second and the second after 2, so 3 seconds of clock would have run both had the first survived.
TEST_F(TaskList, AReplacedDelayedActionNeverRuns) {
  control->Init();
  engine::RoutineHandle slot;
  std::vector<int> ran;
  control->DelayAction(slot, 1.0f, [&] { ran.push_back(1); });
  control->DelayAction(slot, 2.0f, [&] { ran.push_back(2); });
  Run(3000.0f);
  EXPECT_EQ(ran, std::vector<int>{2});
  control->DelayAction(slot, 0.0f, [&] { ran.push_back(3); });
  Run(200.0f);
  EXPECT_EQ(ran, (std::vector<int>{2, 3})) << "0 seconds waits 0.1";
}

TEST_F(TaskList, AHiddenTaskGivesWayToADialogChainEvenWithAStaleHiddenTaskRow) {
  auto hidden = ChainAt(9, 0);
  auto dialog = ChainAt(1, 2);
  // The dialog chain still holds the row of a hidden task it passed.
  dialog->taskInfo = CSVTask_info::GetTask_info(1000020);
  ASSERT_EQ(dialog->subTaskType, 1);
  control->Init();
  dialogs.clear();
  // Asks for chain 9, whose task is hidden and has nothing to show, so the controller picks chain
  // 1. It must judge chain 1 by its subTaskType, 1 for a dialog; by the old row in taskInfo, chain
  // 1 would look hidden too.
  control->RefreshTaskList(9, true, false);
  Run(300.0f);
  ASSERT_FALSE(dialogs.empty());
  EXPECT_EQ(dialogs.back(), (std::pair<int, int>{1, 2000001}));
  EXPECT_TRUE(control->GetMenuTaskItem(9)->hidden);
}

// No stored progress reads as 0, and -2 marks a fulfilled target, which is shown as the full
// count, 5/5. Index 2 of chain 1 is a dialog, which has no count and so gives an empty text.
TEST_F(TaskList, EntryProgressText) {
  struct Case {
    int chain, index;
    std::vector<int> progress;
    std::string text;
  } cases[] = {
      {1, 0, {}, "0/5"}, {1, 0, {3}, "3/5"}, {1, 0, {-2}, "5/5"}, {1, 2, {}, ""},
  };
  for (const auto& c : cases) {
    auto pi = ChainAt(c.chain, c.index);
    pi->json.PSubTaskProcess = std::make_shared<std::vector<int>>(c.progress);
    EXPECT_EQ(MenuTaskItem::ProgressText(*pi), c.text) << c.text;
  }
}

// The same call is made twice. The first finds the chain at its dialog and moves it from index 2
// to 3; the second finds a task there and must leave it, so a repeated end of dialog cannot skip a
// sub-task.
TEST_F(TaskList, DialogEndAdvancesTheChainAndRunsTheNextStep) {
  auto chain = ChainAt(1, 2);
  control->Init();
  control->RefreshProcessDialog(1, false, 0, 0, {});
  EXPECT_EQ(chain->json.PIndex, 3);
  EXPECT_NE(control->GetMenuTaskItem(1), nullptr);
  control->RefreshProcessDialog(1, false, 0, 0, {});
  EXPECT_EQ(chain->json.PIndex, 3) << "no longer a dialog: nothing moves";
}

}  // namespace

namespace {

// Checks the lines inside a tip and the camera moves they ask for. Some tests fill a single
// TaskInfoItem from a row made in code, with no chain needed; others go through the controller and
// its tip.
class TipLines : public TaskList {
 protected:
  // Builds a task row that is in no served table. Fields not set here keep their defaults, and a
  // targetPos of 0 means the task names no instance on the map.
  static std::shared_ptr<CSVTask_info> Row(int action, std::vector<int> targets, std::vector<int> required,
                                           int targetPos = 0, int findWay = 0) {
    auto r = std::make_shared<CSVTask_info>();
    r->task_id = 1000099;
    r->action_type = action;
    r->task_targets = std::move(targets);
    r->task_finishedCndition = std::move(required);
    r->task_targetPos = targetPos;
    r->task_targetFindWay = findWay;
    return r;
  }
};

// A line shows the success mark when its count reaches the requirement, when its state is -2, or
// when it is part of a completion display, even at 1 of 5. For actions 8 and 11 the text comes
// from the chain's entry instead; for sowing the required value 4001 is an id, not a count.
TEST_F(TipLines, LinesShowProgressOrTheSuccessMark) {
  Serve("global", {"id", "value"}, {{"103", "FF3B3B"}, {"107", "5019"}, {"108", "5020"}});
  struct Case {
    int action, state, required;
    bool effect;
    const char* text;
    bool success;
  } cases[] = {
      {3, 2, 5, false, "<color=#FF3B3B>2</color>/5", false},
      {3, 5, 5, false, "", true},
      {3, 7, 5, false, "", true},  // at least the required count
      {3, -2, 5, false, "", true},
      {3, 1, 5, true, "", true},  // a completion display
      {8, 1, 2, false, "1/1", false},  // the entry's count, not the line's own
      {11, 0, 4001, false, "1/1", false},  // sowing wheat: never "0/4001"
  };
  // Answers for chain 1 only, the chain given to InitInfo below. The action 3 cases run with this
  // hook too and still show their own counts.
  hooks.push_back(TaskInfoItem::entryIconAndText.Install(
      [](int process) -> std::optional<std::pair<std::string, std::string>> {
        if (process != 1) return std::nullopt;
        return std::make_pair(std::string("Icon/Task/wheat"), std::string("1/1"));
      }));
  for (const auto& c : cases) {
    TaskInfoItem line;
    line.InitInfo(c.state, Row(c.action, {4203}, {c.required}), 4203, c.required, 1, false, c.effect);
    EXPECT_EQ(line.text, c.text) << c.action << " " << c.state;
    EXPECT_EQ(line.success, c.success) << c.action << " " << c.state;
  }
}

TEST_F(TipLines, UpgradeLinesShowTheBuildingsDescriptionOrTip1021) {
  Serve("data_info", {"id", "data_name", "path"}, {{"5001", "木屋", "Icon/Build/5001"}});
  Serve("tips_info", {"id", "msg"}, {{"1021", "先建造#build#吧"}});
  std::vector<std::pair<int, std::string>> tips;
  hooks.push_back(ZVK::Tips::show.Install([&](int id, const std::string& text) { tips.push_back({id, text}); }));
  std::optional<std::string> description = std::string("升级后产量提高");
  std::vector<std::pair<int, int>> asked;
  // Captures description by reference, so the reset further down makes the same hook answer that
  // there is none. The first argument is the row's target position and the second the line's
  // target.
  hooks.push_back(TaskInfoItem::upgradeDescription.Install([&](int instance, int item) {
    asked.push_back({instance, item});
    return description;
  }));
  TaskInfoItem line;
  line.InitInfo(0, Row(2, {5001}, {2}, 100003), 5001, 2, 1, false, false);
  EXPECT_EQ(line.text, "升级后产量提高");
  EXPECT_EQ(line.icon, "Icon/Build/5001");
  EXPECT_TRUE(tips.empty());
  EXPECT_EQ(asked.back(), (std::pair<int, int>{100003, 5001}));
  description.reset();
  // Without a description the line stays empty and tip 1021 is raised, with #build# replaced by
  // the name that data_info gives for 5001.
  line.InitInfo(0, Row(2, {5001}, {2}), 5001, 2, 1, false, false);
  EXPECT_EQ(line.text, "");
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0], (std::pair<int, std::string>{1021, "先建造木屋吧"}));
}

TEST_F(TipLines, JumpsMoveTheCameraByTheirTable) {
  Spy({EventDefine::MoveToTargetItem});
  // Only item 5201 stands on the map, as instance 100005; 0 means there is none.
  hooks.push_back(TaskInfoItem::firstInstance.Install([](int id) { return id == 5201 ? 100005 : 0; }));
  struct Case {
    std::shared_ptr<CSVTask_info> row;
    int target;
    std::vector<int> move;  // [by item id, id, find way]; empty: none
    bool staysOpen;
  } cases[] = {
      {Row(3, {4203}, {1}, 100006, 0), 4203, {0, 100006, 0}, false},
      {Row(3, {4203}, {1}, 0, 1), 4203, {1, 4203, 1}, false},
      {Row(2, {5001}, {20}, 100003), 5001, {0, 100003, 1}, true},
      {Row(8, {5019}, {1}), 5019, {}, true},  // no such item on the map
      {Row(11, {5201}, {4001}), 5201, {0, 100005, 1}, false},
      {Row(7, {1}, {1}), 1, {}, false},
  };
  // A row with a target position moves to that instance; without one, action 3 moves by item id.
  // Upgrades and sowing move with find way 1 although their rows hold 0. A trade whose item is not
  // on the map moves nothing and keeps the tip open, while action 7 moves nothing and lets it
  // close.
  for (const auto& c : cases) {
    events.clear();
    TaskInfoItem line;
    line.InitInfo(0, c.row, c.target, c.row->task_finishedCndition[0], 1, false, false);
    EXPECT_EQ(line.SkipTransform(), c.staysOpen) << c.row->action_type;
    auto moves = Events(EventDefine::MoveToTargetItem);
    if (c.move.empty()) {
      EXPECT_TRUE(moves.empty()) << c.row->action_type;
      continue;
    }
    ASSERT_EQ(moves.size(), 1u) << c.row->action_type;
    EXPECT_EQ(ZVK::EventArgOr<bool>(moves[0].args, 0, false), c.move[0] == 1);
    EXPECT_EQ(moves[0].Int(1), c.move[1]);
    EXPECT_EQ(moves[0].Int(2), c.move[2]);
  }
}

// With a tapped tip open, an action of two arguments moves the camera to the first target not yet
// done. Progress {2, 0} against {2, 3} skips 1001, because 2 has reached its requirement, and goes
// to 1200. The action need not belong to the task: type 5 triggers it as well.
TEST_F(TipLines, ATwoArgumentActionJumpsToTheNextUnfinishedTargetOfTheTappedTip) {
  // Chain 1's first task, widened to two resource targets the player opened.
  Serve("task_info",
        {"task_id", "action_type", "task_type", "autoStart", "delay", "task_targets", "task_finishedCndition",
         "task_result", "task_resultTarget", "task_resultValue", "task_targetPos", "task_targetFindWay",
         "callBack_Action", "task_reward", "task_tutorialBanTypes"},
        {{"1000001", "3", "0", "1", "0", "[1001, 1200]", "[2, 3]", "[]", "[]", "[]", "0", "1", "[]", "", "[]"}});
  Spy({EventDefine::MoveToTargetItem});
  struct Case {
    std::vector<int> progress;
    ZVK::EventArgs action;
    bool tapped, levelUp;
    int jumpTo;  // 0: no jump
  } cases[] = {
      {{0, 0}, {5, 5501}, true, false, 1001},  // any action type with two arguments
      {{-2, 1}, {5, 5501}, true, false, 1200},
      {{2, 0}, {9, 101}, true, false, 1200},    // reached counts as done
      {{0, 0}, {3, 1001, 1}, true, false, 0},   // three arguments
      {{0, 0}, {5, 5501}, true, true, 0},       // a level-up presentation runs
      {{0, 0}, {5, 5501}, false, false, 0},     // the system opened the tip
  };
  for (const auto& c : cases) {
    // Each case starts with no chains and a newly initialised controller, so progress or a tip
    // from the case before cannot leak in.
    control->DestroyInstance();
    store->ProcessData.clear();
    auto chain = ChainAt(1, 0);
    chain->json.PSubTaskProcess = std::make_shared<std::vector<int>>(c.progress);
    control->Init();
    Run(200.0f);
    // Closes whatever tip opened by itself during startup. LastClickShowTaskID is then set before
    // the tip is opened again, because it decides whether that tip counts as tapped (1) or opened
    // by the system (-1).
    control->ShopTaskTip(false, 0, false);
    control->LastClickShowTaskID = c.tapped ? 1 : -1;
    ASSERT_TRUE(control->ShopTaskTip(true, 1, false));
    control->isPlayingUpgradeAni = c.levelUp;
    // Opening a tip can move the camera too, so those events are dropped and only a move caused by
    // the action is counted.
    events.clear();
    Act(c.action);
    EXPECT_TRUE(Events(EventDefine::MoveToTargetItem).empty()) << "not before 0.1 s";
    // Three steps of 50 ms, just past the 0.1 s delay of the jump.
    Run(150.0f);
    auto moves = Events(EventDefine::MoveToTargetItem);
    if (c.jumpTo == 0) {
      EXPECT_TRUE(moves.empty()) << c.progress[0] << "," << c.progress[1];
      continue;
    }
    ASSERT_EQ(moves.size(), 1u) << c.progress[0] << "," << c.progress[1];
    EXPECT_EQ(moves[0].Int(1), c.jumpTo);
    EXPECT_EQ(moves[0].Int(2), 1) << "the task's find way";
  }
}

// A tip the system opens moves the camera to the target only for a task that
// bans everything else or points a ring at its target: the ring must be seen.
TEST_F(TipLines, ASystemOpenedTipFramesTheTargetOfABanningOrPointingTask) {
  Spy({EventDefine::MoveToTargetItem});
  struct Case {
    const char* name;
    const char* banOperate;
    const char* tutorial;
    bool moves;
  } cases[] = {
      {"neither", "0", "0", false},
      {"it bans everything else", "1", "0", true},
      {"it points a ring", "0", "300101", true},
      {"a main-screen tutorial, no ring", "0", "100000", false},
  };
  for (const Case& c : cases) {
    // The table is served again for each case, before ChainAt and Init, so the chain is placed on
    // a row that holds this case's task_BanOperate and task_tutorialID.
    Serve("task_info",
          {"task_id", "action_type", "task_type", "autoStart", "delay", "task_targets", "task_finishedCndition",
           "task_result", "task_resultTarget", "task_resultValue", "task_targetPos", "task_targetFindWay",
           "callBack_Action", "task_reward", "task_tutorialBanTypes", "task_BanOperate", "task_tutorialID"},
          {{"1000001", "3", "0", "1", "0", "[1001]", "[2]", "[]", "[]", "[]", "0", "1", "[]", "", "[]", c.banOperate,
            c.tutorial}});
    control->DestroyInstance();
    store->ProcessData.clear();
    ChainAt(1, 0);
    control->Init();
    Run(200.0f);
    control->ShopTaskTip(false, 0, false);
    // Marks the tip as opened by the system; a tapped tip is a different case with its own rules.
    control->LastClickShowTaskID = -1;
    events.clear();
    ASSERT_TRUE(control->ShopTaskTip(true, 1, false)) << c.name;
    // Read straight after ShopTaskTip with no Run between, so the move has to be sent within that
    // call. Tutorial 300101 points a ring and moves the camera; 100000 does not.
    EXPECT_EQ(!Events(EventDefine::MoveToTargetItem).empty(), c.moves) << c.name;
  }
}

}  // namespace
