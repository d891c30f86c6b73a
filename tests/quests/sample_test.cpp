// A first login on the shipped sample town: chain 1 starts, its opening
// dialog 2000001 runs and hands over to the first tutorial task.
#include <set>

#include "tasks/chains/ProcessInfo.h"
#include "quests/dialog/UIDialogControl.h"
#include "tables/CSVDialog_info.h"
#include "tables/CSVSubDialog_info.h"
#include "tables/CSVTask_info.h"
#include "tests/playerdata/PlayerDataFixture.h"

namespace {

class SampleTown : public pdtest::PlayerData {
 protected:
  SampleTown() { resourcesPath = std::filesystem::path(GAME_PACKAGED_DIR) / "Resources"; }
  void SetUp() override {
    PlayerData::SetUp();
    CSVManager::Instance().UnLoadALLTable();
    CSVHelper::SetResourcesRoot(std::filesystem::path(GAME_PACKAGED_DIR) / "Resources");
    tableLoader.Reset();
    textHook.Reset();
  }
  void TearDown() override {
    Singleton<UIDialogControl>::EmptyInstance().DestoryInstance();
    PlayerData::TearDown();
    CSVHelper::SetResourcesRoot({});
  }
};

TEST_F(SampleTown, AFirstLoginStartsChainOneWithItsOpeningDialog) {
  FirstLogin();
  TaskChains::InitTaskProcessJson(true);
  auto one = TaskChains::Find(1);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->json.PIndex, 0);
  EXPECT_EQ(one->json.PSubTaskID, 2000001);
  EXPECT_EQ(one->subTaskType, 1);
  ASSERT_TRUE(store->tempTaskData.contains(1)) << "the new chain goes up with the frame";
  EXPECT_FALSE(TaskChains::Find(2)) << "chain 2 waits for chain 1 and level 5";
  EXPECT_FALSE(TaskChains::Find(3));

  std::vector<int> lines;
  int inputStops = 0;
  auto open = UIDialogControl::openScreen.Install([] { return true; });
  auto close = UIDialogControl::closeScreen.Install([] {});
  auto input = UIDialogControl::stopDialogInput.Install([&] { inputStops++; });
  auto show = UIDialogControl::showLine.Install([&](int, int, int id, bool, bool) { lines.push_back(id); });
  UIDialogControl& dialog = Singleton<UIDialogControl>::EmptyInstance();
  dialog.StartDialog(1, one->json.PSubTaskID);
  ASSERT_TRUE(dialog.isShowingDialog);
  for (int i = 0; i < 3; ++i) dialog.ContinueDialog();
  EXPECT_EQ(lines, (std::vector<int>{20000011, 20000012, 20000013}));
  EXPECT_FALSE(dialog.isShowingDialog);
  EXPECT_EQ(inputStops, 1);
  backend.Advance(1100.0f);

  ASSERT_EQ(one->json.PSubTaskID, 1000001);
  ASSERT_TRUE(one->taskInfo);
  EXPECT_EQ(one->taskInfo->task_tutorialID, 300101);
  ZVK::EventManager::Instance().Notify(EventDefine::Block, true, 1, 1000001);
  EXPECT_FALSE(store->CheckBlock(4203));
  EXPECT_TRUE(store->CheckBlock(4204));
  // The sapling the tutorial points at is felled.
  TaskMapItem sapling{4203, one->taskInfo->task_targetPos, 10, TaskItemKind::Resource, {}};
  EXPECT_TRUE(one->IsFulfilled(one->CheckSubTaskFinished(3, 0, &sapling, 0)));
}

}  // namespace

// A one-portrait dialog keeps its first speaker's face for every line, so a
// dialog in which more than one character speaks must show two portraits,
// and both of its first portraits must be of characters that speak in it.
TEST_F(SampleTown, EveryDialogShowsTheFaceOfWhoeverSpeaks) {
  auto all = CSVDialog_info::GetAllDic(true);
  ASSERT_TRUE(all);
  ASSERT_GE(all->size(), 4u);
  for (const auto& [key, row] : *all) {
    ASSERT_TRUE(row);
    std::set<int> speakers;
    for (int line : row->subdialogID) {
      auto sub = CSVSubDialog_info::GetSubDialog_info(line);
      ASSERT_TRUE(sub) << row->id << " line " << line;
      speakers.insert(sub->iconID);
    }
    if (row->differentCharacter == 1) {
      EXPECT_EQ(speakers.size(), 1u) << row->id << ": one portrait for more than one speaker";
    } else {
      ASSERT_EQ(row->initCharacterPosID.size(), 2u) << row->id;
      for (int face : row->initCharacterPosID) EXPECT_TRUE(speakers.count(face)) << row->id << " shows " << face;
    }
  }
}
