// Task chains: the saved record, start conditions, the first start and the
// refresh, task checks and the advance with its results and jumps.
#include "tests/quests/QuestFixture.h"

#include <set>

#include "playerdata/records/BuildRecords.h"

namespace {

using qtest::Quests;

// Task chains are driven through their saved record: ProcessJson holds the position and the
// progress, ProcessInfo works on one record, and TaskChains finds, starts and refreshes chains by
// id. A typical test prepares store values or table rows, takes a chain at a position, reports an
// action or advances it, and reads the outcome from chain->json and from the store's
// TaskProcessJsonDic. CheckSubTaskFinished returns how many conditions are met, and IsFulfilled
// decides whether that number is enough. Position -1 means not started and -2 means finished.
TEST(ProcessJsonText, MembersInTheirOrderAndReadInAnyOrder) {
  ProcessJson rec;
  rec.PID = 3;
  rec.PIndex = -1;
  rec.PSubTaskID = 1000001;
  rec.PSubTaskProcess = std::make_shared<TaskProgress>(TaskProgress{0, -2});
  rec.isNewProcess = 1;
  EXPECT_EQ(rec.ToJson().value(),
            R"({"PID":3,"PIndex":-1,"PSubTaskID":1000001,"PSubTaskProcess":[0,-2],"isNewProcess":1})");
  // A missing list is written as null and the member stays in the text, so the record has the same
  // five members either way.
  rec.PSubTaskProcess.reset();
  EXPECT_EQ(rec.ToJson().value(), R"({"PID":3,"PIndex":-1,"PSubTaskID":1000001,"PSubTaskProcess":null,"isNewProcess":1})");

  // The members stand in exactly the reverse of the written order, so reading has to go by name.
  auto back = ProcessJson::FromJson(R"({"isNewProcess":1,"PSubTaskProcess":[4],"PSubTaskID":2000001,"PIndex":2,"PID":9})");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->PID, 9);
  EXPECT_EQ(back->PIndex, 2);
  EXPECT_EQ(back->PSubTaskID, 2000001);
  EXPECT_EQ(*back->PSubTaskProcess, TaskProgress{4});
  // Each text breaks one rule: nothing to parse, an array at the top, a string for a number, an
  // object for the list, a fraction for an int. FromJson then returns no record rather than a
  // partly filled one.
  for (const char* bad : {"", "[]", R"({"PID":"3"})", R"({"PSubTaskProcess":{}})", R"({"PIndex":1.5})"})
    EXPECT_FALSE(ProcessJson::FromJson(bad)) << bad;
}

TEST_F(Quests, StartConditionsAloneAndCombined) {
  // The store now owns item 1001, which the "owned item at load" row relies on. Item 1500 is not
  // owned and can only count through the building argument.
  store->SetValue(1001, 2, false);
  // kinds and values run in parallel: "~" separates one part per kind and "_" separates the
  // arguments inside a part. With multiply 1 all conditions must hold, with 2 one is enough. For
  // {1, 7} and "1~5501" without a product, the level holds and the product does not, so multiply 1
  // gives false and 2 gives true. In the event columns, 0 for the item and -1 for the others mean
  // that nothing of that sort happened.
  struct Case {
    const char* name;
    std::vector<int> kinds;
    std::string values;
    int multiply;
    int resID, resInsID, finishedProcess, finishedTask, product, building;
    bool holds;
  } cases[] = {
      {"level reached", {1}, "1", 1, 0, 0, -1, -1, -1, -1, true},
      {"level not reached", {1}, "5", 1, 0, 0, -1, -1, -1, -1, false},
      {"building at that very level", {4}, "5001_10", 1, 0, 0, -1, -1, -1, -1, true},
      {"building alone above the level", {4}, "5001_5", 1, 0, 0, -1, -1, -1, -1, false},
      {"building combined above the level", {1, 4}, "1~5001_5", 1, 0, 0, -1, -1, -1, -1, true},
      {"building without level means 1", {1, 4}, "1~5001", 1, 0, 0, -1, -1, -1, -1, true},
      {"any item collected", {3}, "4203_0", 1, 4203, 57, -1, -1, -1, -1, true},
      {"that instance collected", {3}, "4203_57", 1, 4203, 57, -1, -1, -1, -1, true},
      {"another instance collected", {3}, "4203_57", 1, 4203, 58, -1, -1, -1, -1, false},
      {"nothing collected", {3}, "4203_0", 1, 0, 0, -1, -1, -1, -1, false},
      {"sub-task just finished", {5}, "8_1000002", 1, 0, 0, 8, 1000002, -1, -1, true},
      {"owned item at load", {6}, "1001", 1, 0, 0, -1, -1, -1, -1, true},
      {"building just placed", {6}, "1500", 1, 0, 0, -1, -1, -1, 1500, true},
      {"not owned, not placed", {6}, "1500", 1, 0, 0, -1, -1, -1, -1, false},
      {"product made", {7}, "5501", 1, 0, 0, -1, -1, 5501, -1, true},
      {"all must hold", {1, 7}, "1~5501", 1, 0, 0, -1, -1, -1, -1, false},
      {"any holds", {1, 7}, "1~5501", 2, 0, 0, -1, -1, -1, -1, true},
      {"value list of another length", {1, 7}, "1", 1, 0, 0, -1, -1, -1, -1, false},
      {"not a number", {1}, "x", 1, 0, 0, -1, -1, -1, -1, false},
  };
  engine::LogCapture quiet;
  for (const Case& c : cases) {
    auto row = Row(c.kinds, c.values, c.multiply);
    // The fourth and fifth arguments are -1 for every row, so this table says nothing about them.
    EXPECT_EQ(TaskChains::CheckProcessInvoke(*row, c.resID, c.resInsID, -1, -1, c.finishedProcess, c.finishedTask,
                                             c.product, c.building),
              c.holds)
        << c.name;
  }
}

TEST_F(Quests, ALevelAboveTheCapResetsTheCount) {
  store->SetValue(UserData::kLevel, 31, false);
  EXPECT_FALSE(TaskChains::CheckProcessInvoke(*Row({1}, "1"), 0, 0, -1, -1, -1, -1, -1, -1));
  // The order of the kinds matters. The level comes first and clears the count, then product 5501
  // adds one, and one is enough for multiply 2.
  EXPECT_TRUE(TaskChains::CheckProcessInvoke(*Row({1, 7}, "1~5501", 2), 0, 0, -1, -1, -1, -1, 5501, -1))
      << "the reset only clears what was counted before it";
}

TEST_F(Quests, FirstStartSkipsABrokenRowAndStartsTheRest) {
  engine::LogCapture log;
  TaskChains::InitTaskProcessJson(true);
  ASSERT_TRUE(TaskChains::Find(1));
  EXPECT_EQ(TaskChains::Find(1)->json.PSubTaskID, 1000001);
  EXPECT_FALSE(TaskChains::Find(3)) << "broken value";
  ASSERT_TRUE(TaskChains::Find(4)) << "a later chain still starts";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "3   x"));
  // Chain 2 waits for chain 1 to pass 1000002, and chain 1 has only just started.
  EXPECT_FALSE(TaskChains::Find(2));
  // The stored text must agree with the chain in memory: position 0, the first sub-task, and a
  // progress list that starts with one zero.
  EXPECT_EQ(*store->tempTaskData.find(4),
            R"({"PID":4,"PIndex":0,"PSubTaskID":1000010,"PSubTaskProcess":[0],"isNewProcess":0})");
}

TEST_F(Quests, GetTaskProcessJsonIsAPureLookup) {
  EXPECT_FALSE(TaskChains::GetTaskProcessJson(42));
  // A lookup through operator[] would leave an empty entry behind under 42, so both containers are
  // checked for the key.
  EXPECT_FALSE(store->TaskProcessJsonDic.count(42));
  EXPECT_FALSE(store->tempTaskData.contains(42));
}

TEST_F(Quests, AWaitingDownloadedRecordStartsInALaterRefresh) {
  // This record is known but has not started: position -1, no sub-task and no progress list.
  // Loading it with false keeps it that way until a refresh finds its start condition met.
  store->TaskData.Set(5, R"({"PID":5,"PIndex":-1,"PSubTaskID":0,"PSubTaskProcess":null,"isNewProcess":0})");
  TaskChains::InitTaskProcessJson(false);
  ASSERT_TRUE(TaskChains::Find(5));
  EXPECT_EQ(TaskChains::Find(5)->json.PIndex, -1);
  store->SetValue(1200, 1, false);
  bool ran = false;
  // The arguments name no item, sub-task, product or building, so the start has to come from what
  // the store holds. The callback has already run when the call returns.
  TaskChains::RefreshTaskProcess(0, 0, -1, -1, -1, -1, -1, -1, [&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_EQ(TaskChains::Find(5)->json.PIndex, 0);
  EXPECT_EQ(TaskChains::Find(5)->json.PSubTaskID, 1000003);
  // Sub-task 1000003 asks for two items, so its progress has one entry for each.
  EXPECT_EQ(TaskChains::Find(5)->json.PSubTaskProcess->size(), 2u);
}

TEST_F(Quests, AdvancingWakesChainsWaitingOnThePassedSubTask) {
  TaskChains::InitTaskProcessJson(true);
  auto one = TaskChains::Find(1);
  // Chain 1 runs 1000001, 1000002, the dialog 2000001, 1000003. This advance passes only the
  // first, so chain 2 stays asleep; the next one passes 1000002, lands on the dialog at position 2
  // and wakes chain 2.
  ASSERT_TRUE(one->UpdateNextProcessSubTask({}));
  EXPECT_FALSE(TaskChains::Find(2));
  ASSERT_TRUE(one->UpdateNextProcessSubTask({}));
  EXPECT_EQ(one->json.PSubTaskID, 2000001);
  EXPECT_EQ(one->subTaskType, 1);
  EXPECT_EQ(one->taskInfo->task_id, 1000002) << "the task row stays after a switch to a dialog";
  ASSERT_TRUE(TaskChains::Find(2)) << "chain 1 just passed 1000002";
  EXPECT_TRUE(TaskChains::CheckTaskFinished(1, 1000001));
  EXPECT_FALSE(TaskChains::CheckTaskFinished(1, 2000001));
  EXPECT_TRUE(TaskChains::CheckTaskFinished(1, 4242)) << "not in the chain: position -1";
  ASSERT_TRUE(one->UpdateNextProcessSubTask({}));
  ASSERT_TRUE(one->UpdateNextProcessSubTask({}));
  // The fourth advance runs past the end of the chain. The position becomes -2, while PSubTaskID
  // keeps the last sub-task.
  EXPECT_EQ(one->json.PIndex, -2);
  EXPECT_EQ(one->json.PSubTaskID, 1000003);
  // Comparing positions would not give this answer, since -1 is not below -2. A finished chain has
  // to be recognised by its own mark.
  EXPECT_TRUE(TaskChains::CheckTaskFinished(1, 4242));
  EXPECT_EQ(store->TaskProcessJsonDic[1]->PIndex, -2);
}

TEST_F(Quests, InitialProgressByAction) {
  store->SetValue(1001, 4, false);
  struct Case {
    int task;
    TaskProgress progress;
  } cases[] = {
      {1000002, {10}},    // upgrade: the level the storehouse stands at
      {1000001, {0}},     // collect: always from 0
      {1000003, {4, 0}},  // amounts: what the player owns
      {1000005, {0}},     // deliver
      {1000011, {1}},     // level: value 100
  };
  for (const Case& c : cases) {
    ProcessJson rec;
    rec.Reset(1);
    // With no progress passed in, Set derives the starting list from the task's action. Sub-task
    // 1000003 wants 3 of item 1001 and 2 of item 1200; the player owns 4 and none, so it starts at
    // {4, 0}, not capped at the 3 it needs.
    rec.Set(1, 0, c.task, nullptr);
    EXPECT_EQ(*rec.PSubTaskProcess, c.progress) << c.task;
  }
  ProcessJson dialog;
  dialog.Set(1, 0, 2000001, nullptr);
  // A dialog gets an empty list, not a null one, so the pointer can be followed here.
  EXPECT_TRUE(dialog.PSubTaskProcess->empty());
}

TEST_F(Quests, CollectByMapItemAndByValueChange) {
  TaskChains::InitTaskProcessJson(true);
  auto one = TaskChains::Find(1);  // collect 5 of item 1001
  TaskMapItem wood{1001, 9, 10, TaskItemKind::Box, {}};
  int met = 0;
  // Each report of the map item counts one. Four leave the task at 4 of 5 and unmet, and the fifth
  // meets it.
  for (int i = 0; i < 4; ++i) met = one->CheckSubTaskFinished(3, 0, &wood, 0);
  EXPECT_EQ(met, 0);
  EXPECT_EQ(one->CheckSubTaskFinished(3, 0, &wood, 0), 1);
  // On this path the entry turns into -2 as a done mark instead of showing 5, and that is why a
  // further report still returns 1.
  EXPECT_EQ((*one->json.PSubTaskProcess)[0], -2);
  EXPECT_EQ(one->CheckSubTaskFinished(3, 0, &wood, 0), 1) << "done stays done";

  // Value changes are added to the entry and leave no done mark: 3 + 2 gives 5 and meets the
  // condition. The change of -1 reports 0 with the entry still at 5, and -4 then counts from 5
  // down to 1.
  auto fresh = ChainAt(1, 0);
  struct Step {
    int change;
    int progress;
    int met;
  } steps[] = {{3, 3, 0}, {2, 5, 1}, {-1, 5, 0}, {-4, 1, 0}};
  for (const Step& s : steps) {
    EXPECT_EQ(fresh->CheckSubTaskFinished(3, 1001, nullptr, s.change), s.met) << s.change;
    EXPECT_EQ((*fresh->json.PSubTaskProcess)[0], s.progress) << s.change;
  }
  EXPECT_EQ(fresh->CheckSubTaskFinished(2, 1001, nullptr, 5), 0) << "another action type";
  // No advance happened since the last step, yet the store's record already shows the 1: the chain
  // and the record share one progress list.
  EXPECT_EQ(*store->TaskProcessJsonDic[1]->PSubTaskProcess, TaskProgress{1}) << "one list, saved";
}

TEST_F(Quests, ASpecificMapItemIsDoneOnceItIsGone) {
  auto chain = ChainAt(6, 3);  // 1000009: the tree of instance 100006
  // Same item id as the wanted tree but instance 5, so only the instance can tell the two apart.
  TaskMapItem other{4203, 5, 10, TaskItemKind::Resource, {}};
  EXPECT_EQ(chain->CheckSubTaskFinished(3, 0, &other, 0), 0);
  TaskMapItem it{4203, 100006, 10, TaskItemKind::Resource, {}};
  EXPECT_EQ(chain->CheckSubTaskFinished(3, 0, &it, 0), 1);
}

TEST_F(Quests, CountsPerActionAndFulfilledAtLeast) {
  // A producer with two breads queued: two conditions met of one.
  auto token = TaskWorld::findProductor.Install(
      [](int) { return std::optional<TaskMapItem>(TaskMapItem{5103, 555, 10, TaskItemKind::Productor, {}}); });
  ProductorJson queue;
  queue.is_p = 1;
  queue.pd = {"5501|1", "5502|0", "5501|0"};
  // The hook reports the producer as instance 555, and the queue is stored under that same key.
  // The two must match for the task to find its queue.
  store->ProductorJsonDic[555] = queue;
  auto make = ChainAt(4, 0);
  // Chain 4 begins with 1000010, so the make task's row is swapped in by hand. The record still
  // names 1000010; the check works from taskInfo.
  make->taskInfo = CSVTask_info::GetTask_info(1000004);
  EXPECT_EQ(make->CheckSubTaskFinished(4, 0, nullptr, 0), 2);
  EXPECT_TRUE(make->IsFulfilled(2));

  auto deliver = ChainAt(4, 1);  // 1000005: two deliveries, ship or altar
  // Deliveries add up across calls: 5019 is the first of two and meets nothing yet, 4242 is no
  // target and adds nothing, and 5020 completes the pair.
  EXPECT_EQ(deliver->CheckSubTaskFinished(8, 5019, nullptr, 0), 0);
  EXPECT_EQ(deliver->CheckSubTaskFinished(8, 4242, nullptr, 0), 0);
  EXPECT_EQ(deliver->CheckSubTaskFinished(8, 5020, nullptr, 0), 1);

  auto amounts = ChainAt(5, 0);  // 1000003: 3 of 1001 and 2 of 1200
  store->SetValue(1001, 3, false);
  // Each amount is its own condition and is read from the store: 3 of item 1001 meets the first,
  // and the second follows once 2 of item 1200 are owned.
  EXPECT_EQ(amounts->CheckSubTaskFinished(15, 0, nullptr, 0), 1);
  store->SetValue(1200, 2, false);
  EXPECT_EQ(amounts->CheckSubTaskFinished(15, 0, nullptr, 0), 2);

  auto upgrade = ChainAt(1, 1);  // 1000002: storehouse to level 20
  EXPECT_EQ(upgrade->CheckSubTaskFinished(2, 0, nullptr, 0), 0);
  // The level goes straight into the building's record, and the next check sees it without any
  // progress being reported.
  store->BuildJsonDic[100003].lv = 20;
  EXPECT_EQ(upgrade->CheckSubTaskFinished(2, 0, nullptr, 0), 1);

  auto level = ChainAt(2, 0);  // 1000011: level 3, found only by the already-finished check
  EXPECT_FALSE(level->CheckIsAlredayFinished());
  store->SetValue(UserData::kLevel, 3, false);
  EXPECT_TRUE(level->CheckIsAlredayFinished());
}

TEST_F(Quests, AMakeTaskReadsTheQueueAsTheProducerWritesIt) {
  auto token = TaskWorld::findProductor.Install(
      [](int) { return std::optional<TaskMapItem>(TaskMapItem{5103, 555, 10, TaskItemKind::Productor, {}}); });
  // An entry is the product id, "|" and a done flag of 0 or 1. An entry counts whether its bread
  // is made or still in the making. In the last row an empty text, a missing id, ids that are not
  // plain numbers, a flag of 2, a negative id and a JSON object all drop out, which leaves
  // "5501|1" and a count of 1.
  struct Case {
    const char* name;
    std::vector<std::string> entries;
    int breads;  // entries of product 5501 counted
  } cases[] = {
      {"one made, one making", {"5501|1", "5501|0"}, 2},
      {"other products are not counted", {"5502|0", "5501|0", "5503|1"}, 1},
      {"an entry without its done flag", {"5501"}, 1},
      {"empty queue", {}, 0},
      {"broken entries are skipped", {"", "|1", "abc|0", "5501x|0", "5501|2", "-5501|0", R"({"id":5501})", "5501|1"}, 1},
  };
  auto make = ChainAt(4, 0);
  make->taskInfo = CSVTask_info::GetTask_info(1000004);  // make 5501 at 5103
  for (const Case& c : cases) {
    ProductorJson queue;
    queue.is_p = 1;
    queue.pd = c.entries;
    store->ProductorJsonDic[555] = queue;
    EXPECT_EQ(make->CheckSubTaskFinished(4, 0, nullptr, 0), c.breads) << c.name;
  }
}

TEST_F(Quests, CountsForEachSimpleActionAndItsArguments) {
  // The hook holds this set by reference, so the pairs filled in further down are the ones it
  // answers with.
  std::set<std::pair<int, int>> open;  // (screen, building) pairs reported open
  auto screens = TaskWorld::screenOpen.Install(
      [&](TaskScreen s, int id) { return open.count({static_cast<int>(s), id}) != 0; });
  auto placed = TaskWorld::findById.Install([](int id) -> std::optional<TaskMapItem> {
    if (id == 5020) return TaskMapItem{5020, 40, 10, TaskItemKind::Altar, {}};
    if (id == 5201) return TaskMapItem{5201, 41, 10, TaskItemKind::Farmland, {}};
    return std::nullopt;
  });
  struct Case {
    const char* name;
    int action;
    int target;
    int condition;
    int itemID;
    // Passed as the last argument of CheckSubTaskFinished, which means something else for each
    // action: here 0 is sowing and 1 is harvesting, while for collecting it carries the change in
    // value.
    int farmOP;
    int met;
  } cases[] = {
      {"eat the asked food", 6, 5120, 5501, 5501, 0, 1},
      {"eat another food", 6, 5120, 5501, 5502, 0, 0},
      {"eat without a food id", 6, 5120, 5501, 0, 0, 0},
      {"set off the asked prop", 9, 9101, 1, 9101, 0, 1},
      {"set off another prop", 9, 9101, 1, 9102, 0, 0},
      {"sow the asked seed", 11, 5201, 4001, 4001, 0, 1},
      {"sow with the wrong operation", 11, 5201, 4001, 4001, 1, 0},
      {"harvest the asked plant", 12, 4001, 1, 4001, 1, 1},
      {"harvest reported as sowing", 12, 4001, 1, 4001, 0, 0},
      {"collect from the asked animal", 14, 4500, 1, 4500, 0, 1},
      {"enter the asked map", 17, 30002, 1, 30002, 0, 1},
      {"enter another map", 17, 30002, 1, 30001, 0, 0},
      {"close a farm screen that is not open", 13, 5201, 1, 0, 0, 0},
      {"close the altar, both screens open", 13, 5020, 1, 0, 0, 2},
  };
  // The altar is asked about both of its screens, and each open one counts, so closing it gives 2
  // for a single condition. The farmland 5201 has no pair here and gives 0.
  open = {{static_cast<int>(TaskScreen::Building), 5020}, {static_cast<int>(TaskScreen::Altar), 5020}};
  for (const Case& c : cases) {
    auto chain = ChainAt(1, 0);
    auto task = std::make_shared<CSVTask_info>();
    task->task_id = 1000999;
    task->action_type = c.action;
    task->task_targets = {c.target};
    task->task_finishedCndition = {c.condition};
    chain->taskInfo = task;
    // The row built above has a single condition, so the progress left by ChainAt is replaced with
    // a list of matching length.
    chain->json.PSubTaskProcess = std::make_shared<TaskProgress>(TaskProgress{0});
    const int met = chain->CheckSubTaskFinished(c.action, c.itemID, nullptr, c.farmOP);
    EXPECT_EQ(met, c.met) << c.name;
    if (c.met == 2) EXPECT_TRUE(chain->IsFulfilled(met)) << "at least the conditions: fulfilled";
  }
}

TEST_F(Quests, AlreadyFinishedWithoutAnAction) {
  // The storehouse stands at 10. Level 20 unlocks at 5 and can still be reached, so that upgrade
  // stays open. Level 30 unlocks beyond the cap and level 40 has no row; both are reported
  // finished, so an upgrade out of reach does not hold up the chain.
  Serve("build_info", {"id", "level", "unlock_level"}, {{"5001", "10", "1"}, {"5001", "20", "5"}, {"5001", "30", "30"}});
  struct Case {
    const char* name;
    int action;
    int target;
    int condition;
    bool finished;
  } cases[] = {
      {"placed and standing", 1, 5001, 1, true},
      {"not on the map", 1, 5107, 1, false},
      {"upgrade not reached", 2, 5001, 20, false},
      {"upgrade beyond the level cap", 2, 5001, 30, true},
      {"upgrade without a level row", 2, 5001, 40, true},
      {"on that map", 17, 30001, 1, true},
      {"on another map", 17, 30002, 1, false},
      {"amount not owned", 15, 1001, 2, false},
  };
  store->CurMapId = 30001;
  for (const Case& c : cases) {
    auto chain = ChainAt(1, 0);
    auto task = std::make_shared<CSVTask_info>();
    task->action_type = c.action;
    task->task_targets = {c.target};
    task->task_finishedCndition = {c.condition};
    chain->taskInfo = task;
    chain->json.PSubTaskProcess = std::make_shared<TaskProgress>(TaskProgress{0});
    EXPECT_EQ(chain->CheckIsAlredayFinished(), c.finished) << c.name;
  }
  auto dialog = ChainAt(1, 2);
  EXPECT_FALSE(dialog->CheckIsAlredayFinished()) << "a dialog step never is";
}

TEST_F(Quests, ShownOnceMarksTheChainSeen) {
  auto chain = ChainAt(1, 0);
  EXPECT_TRUE(chain->isNewProcess);
  chain->ChangeProcessNewState();
  EXPECT_FALSE(chain->isNewProcess);
  // The two members of this name have opposite senses: the chain's bool is true while it is still
  // new, and the record's number turns from 0 to 1 once it has been shown.
  EXPECT_EQ(store->TaskProcessJsonDic[1]->isNewProcess, 1);
  ASSERT_TRUE(chain->UpdateNextProcessSubTask({}));
  EXPECT_EQ(chain->json.isNewProcess, 1) << "an advance does not reset it";
}

TEST_F(Quests, ResultsInOrderAndOnlyWithMatchingLists) {
  Spy({EventDefine::MoveToTargetItem, EventDefine::HideTrade});
  std::vector<std::string> calls;
  auto role = TaskWorld::createRole.Install([&](int id) {
    calls.push_back("role " + std::to_string(id));
    return true;
  });
  auto camera = ChainAt(6, 0);  // [1, 6]: camera to the storehouse, then the character
  ASSERT_TRUE(camera->UpdateNextProcessSubTask({}));
  ASSERT_EQ(Events(EventDefine::MoveToTargetItem).size(), 1u);
  EXPECT_EQ(Events(EventDefine::MoveToTargetItem)[0].Int(1), 100003);
  EXPECT_EQ(calls, std::vector<std::string>{"role 10003"});

  calls.clear();
  ASSERT_TRUE(camera->UpdateNextProcessSubTask({}));  // three codes, two targets: nothing
  EXPECT_TRUE(calls.empty());
  // The results are skipped, but the advance itself still goes through and is saved in the record.
  EXPECT_EQ(camera->json.PSubTaskID, 1000008);

  EXPECT_FALSE(store->CheckCurAreaId(103));
  // A result reads the target at its own place in the list, so the code for the area, second in
  // [6, 5], takes the second entry.
  ASSERT_TRUE(camera->UpdateNextProcessSubTask({}));  // [6, 5]: the area of its own entry
  EXPECT_TRUE(store->CheckCurAreaId(103));

  auto ship = ChainAt(4, 0);
  ASSERT_TRUE(ship->UpdateNextProcessSubTask({}));
  EXPECT_EQ(Events(EventDefine::HideTrade).size(), 1u);
}

TEST_F(Quests, Jumps) {
  engine::LogCapture log;
  struct Case {
    const char* name;
    // A jump is a pair: the chain, then the sub-task to go to, where 1 in place of a sub-task
    // finishes the chain. A list of any other length is treated as no jump, so {1, 1000003, 5}
    // moves from position 1 to the next one, 2.
    std::vector<int> callBack;
    int index;
    int subTask;
  } cases[] = {
      {"no jump", {}, 2, 2000001},
      {"finish at once", {1, 1}, -2, 1000002},
      {"to a later sub-task", {1, 1000003}, 3, 1000003},
      {"outside the chain: refused, next", {1, 4242}, 2, 2000001},
      {"to the first sub-task", {1, 1000001}, 0, 1000001},
      {"another chain: start over", {2, 1000011}, 1, 1000002},
      {"not two entries", {1, 1000003, 5}, 2, 2000001},
  };
  for (const Case& c : cases) {
    // A new chain at position 1 for each row keeps one jump from shifting the start of the next.
    auto chain = ChainAt(1, 1);
    // The call also returns true for a refused jump: it falls back to the next sub-task and logs
    // an error.
    ASSERT_TRUE(chain->UpdateNextProcessSubTask(c.callBack)) << c.name;
    EXPECT_EQ(chain->json.PIndex, c.index) << c.name;
    EXPECT_EQ(chain->json.PSubTaskID, c.subTask) << c.name;
    EXPECT_EQ(store->TaskProcessJsonDic[1]->PIndex, c.index) << c.name << ": saved";
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "4242 is not in the chain"));
}

TEST_F(Quests, AChainWithTheWrongCountNeverMoves) {
  Serve("task_process",
        {"taskProcess_id", "taskProcess_InvokeType", "taskProcess_InvokeValue", "taskProcess_subTasks",
         "taskProcess_subTasksCount"},
        {{"1", "[1]", "1", "[1000001, 1000002]", "3"}});
  ProcessJson rec;
  rec.Set(1, 0, 1000001, nullptr);
  ProcessInfo chain(rec);
  // The list names two sub-tasks but the count says 3. The advance refuses such a row even though
  // a next sub-task exists, and the position stays at 0.
  EXPECT_FALSE(chain.UpdateNextProcessSubTask({}));
  EXPECT_EQ(chain.json.PIndex, 0);
}

TEST_F(Quests, DialogChoiceSetsTheChainToTheChosenSubTask) {
  auto chain = ChainAt(1, 2);
  // The choice goes straight to position 3, and the type changes from dialog back to task. No
  // advance is made in between.
  chain->RefreshTaskProcessChooseType(1, 1000003);
  EXPECT_EQ(chain->json.PIndex, 3);
  EXPECT_EQ(chain->subTaskType, 0);
  chain->RefreshTaskProcessChooseType(1, 4242);
  EXPECT_EQ(chain->json.PIndex, 3) << "not in the chain: nothing";
  // As in a jump, 1 is not a sub-task id but the request to finish the chain.
  chain->RefreshTaskProcessChooseType(1, 1);
  EXPECT_EQ(chain->json.PIndex, -2);
}

}  // namespace
