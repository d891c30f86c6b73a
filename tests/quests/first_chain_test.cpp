// End to end on the shipped sample town, headless: a first login starts
// chain 1 through the task list, its opening dialog runs, the tutorial block
// points at the sapling, felling it pays the reward and moves the chain on;
// a second login from the saved records resumes there.
#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "quests/chains/ProcessInfo.h"
#include "quests/dialog/UIDialogControl.h"
#include "quests/tasklist/UITaskControl.h"
#include "tables/CSVTask_info.h"
#include "tests/playerdata/PlayerDataFixture.h"
#include "ui/guide/UIGuide.h"

namespace {

class FirstChain : public pdtest::PlayerData {
 protected:
  FirstChain() { resourcesPath = std::filesystem::path(GAME_PACKAGED_DIR) / "Resources"; }
  void SetUp() override {
    PlayerData::SetUp();
    CSVManager::Instance().UnLoadALLTable();
    CSVHelper::SetResourcesRoot(std::filesystem::path(GAME_PACKAGED_DIR) / "Resources");
    tableLoader.Reset();
    textHook.Reset();
    dialog = &Singleton<UIDialogControl>::EmptyInstance();
    tasks = &Singleton<UITaskControl>::EmptyInstance();
    Singleton<UIGuide>::EmptyInstance();
    hooks.push_back(UIDialogControl::openScreen.Install([] { return true; }));
    hooks.push_back(UIDialogControl::closeScreen.Install([] {}));
    hooks.push_back(UIDialogControl::stopDialogInput.Install([] {}));
    hooks.push_back(UIDialogControl::showLine.Install([this](int, int, int id, bool, bool) { lines.push_back(id); }));
    hooks.push_back(UIDialogControl::refreshProcessDialog.Install(
        [this](int p, bool choose, int c, int s, const std::vector<int>& cb) {
          tasks->RefreshProcessDialog(p, choose, c, s, cb);
        }));
    hooks.push_back(UITaskControl::startDialog.Install([this](int p, int d) { dialog->StartDialog(p, d); }));
    hooks.push_back(UITaskControl::showTutorialTips.Install([](int p, int taskId) {
      if (auto row = CSVTask_info::GetTask_info(taskId)) UIGuide::ShowTutorialTips(p, *row);
    }));
    hooks.push_back(UIGuide::showTutorialObject.Install([this](int asset, int instance, int) {
      tutorialTips.push_back({asset, instance});
      return true;
    }));
  }
  void TearDown() override {
    tasks->DestroyInstance();
    dialog->DestoryInstance();
    hooks.clear();
    PlayerData::TearDown();
    CSVHelper::SetResourcesRoot({});
  }
  void Run(float ms) {
    for (float t = 0; t < ms; t += 50.0f) {
      backend.Advance(50.0f);
      tasks->UpdateInstance(0.05f);
    }
  }

  UIDialogControl* dialog = nullptr;
  UITaskControl* tasks = nullptr;
  std::vector<engine::HookToken> hooks;
  std::vector<int> lines;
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
