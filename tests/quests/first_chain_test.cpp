// End to end on the shipped sample town, headless: a first login starts
// chain 1 through the task list, its opening dialog runs, the tutorial block
// points at the sapling, felling it pays the reward and moves the chain on;
// a second login from the saved records resumes there.
#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "tasks/chains/ProcessInfo.h"
#include "tests/quests/SampleTownFixture.h"

namespace {

class FirstChain : public qtest::SampleTown {
 protected:
  void SetUp() override {
    SampleTown::SetUp();
    hooks.push_back(UIGuide::showTutorialObject.Install([this](int asset, int instance, int) {
      tutorialTips.push_back({asset, instance});
      return true;
    }));
  }

  std::vector<std::pair<int, int>> tutorialTips;
};

TEST_F(FirstChain, FirstLoginLeadsThroughTheOpeningToTheRewardAndASecondLoginResumes) {
  FirstLogin();
  store->CurMapId = 30001;  // the town the city scene opens
  TaskChains::InitTaskProcessJson(true);
  tasks->Init();
  auto one = TaskChains::Find(1);
  ASSERT_TRUE(one);
  ASSERT_EQ(one->json.PSubTaskID, 2000001);
  ASSERT_NE(tasks->GetMenuTaskItem(1), nullptr) << "chain 1 is listed on the town map " << store->CurMapId << " " << one->json.PIndex;

  Run(600.0f);  // the dialog's delay
  ASSERT_TRUE(dialog->isShowingDialog) << "the opening dialog runs by itself";
  for (int i = 0; i < 3; ++i) dialog->ContinueDialog();
  EXPECT_EQ(lines, (std::vector<int>{20000011, 20000012, 20000013}));
  Run(1100.0f);
  ASSERT_EQ(one->json.PSubTaskID, 1000001) << "the dialog handed the chain to the tutorial task";
  EXPECT_EQ(store->GetCurBlockProcessId(), 1) << "the tutorial blocks everything but the sapling";
  ASSERT_FALSE(tutorialTips.empty());
  EXPECT_EQ(tutorialTips.back(), (std::pair<int, int>{300101, one->taskInfo->task_targetPos}));

  Spy({EventDefine::MoveToTargetItem});
  Run(3000.0f);  // the detail tip shows, moves the camera to the sapling and closes by itself
  auto moves = Events(EventDefine::MoveToTargetItem);
  ASSERT_FALSE(moves.empty()) << "a task that bans everything else moves the camera by itself";
  EXPECT_EQ(moves[0].Int(1), one->taskInfo->task_targetPos);
  const int exp = UserData::Exp();
  TaskMapItem sapling{4203, one->taskInfo->task_targetPos, 10, TaskItemKind::Resource, {}};
  ZVK::EventManager::Instance().Notify(EventDefine::CheckTask, 3, sapling);
  EXPECT_EQ(UserData::Exp(), exp + 5) << "task_reward 101_5 credited";
  EXPECT_EQ(one->json.PSubTaskID, 1000002);
  EXPECT_TRUE(tasks->hasTaskFinished);
  Run(2600.0f);
  EXPECT_FALSE(tasks->hasTaskFinished) << "the completion display ended and the list refreshed";
  EXPECT_EQ(UserData::Exp(), exp + 5) << "paid once";

  // Second login: the store is rebuilt from the records the server kept.
  const auto saved = store->TaskData;
  tasks->DestroyInstance();
  dialog->DestoryInstance();
  store->ProcessData.clear();
  store->TaskProcessJsonDic.clear();
  store->TaskData = saved;
  lines.clear();
  TaskChains::InitTaskProcessJson(false);
  tasks->Init();
  auto resumed = TaskChains::Find(1);
  ASSERT_TRUE(resumed);
  EXPECT_EQ(resumed->json.PSubTaskID, 1000002);
  Run(1000.0f);
  EXPECT_TRUE(lines.empty()) << "the opening dialog does not run again";
}

}  // namespace
