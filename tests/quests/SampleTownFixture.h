#pragma once
// The player data fixture on the shipped sample town's tables, with the task
// list and the dialog wired to each other as the app wires them: the dialog's
// screen is stood in for (its lines are recorded), the task list starts its
// dialogs and shows its tutorial tips. Each test decides where tutorial objects
// go (UIGuide::showTutorialObject).
#include <filesystem>
#include <vector>

#include "quests/dialog/UIDialogControl.h"
#include "quests/tasklist/UITaskControl.h"
#include "tables/CSVTask_info.h"
#include "tests/playerdata/PlayerDataFixture.h"
#include "ui/guide/UIGuide.h"

namespace qtest {

class SampleTown : public pdtest::PlayerData {
 protected:
  SampleTown() { resourcesPath = std::filesystem::path(GAME_PACKAGED_DIR) / "Resources"; }
  void SetUp() override {
    PlayerData::SetUp();
    UseShippedTables();
    StartChainControls();
  }
  void TearDown() override {
    StopChainControls();
    hooks.clear();
    PlayerData::TearDown();
    CSVHelper::SetResourcesRoot({});
  }

  // The packaged tables instead of the fixture's served rows.
  void UseShippedTables() {
    CSVManager::Instance().UnLoadALLTable();
    CSVHelper::SetResourcesRoot(std::filesystem::path(GAME_PACKAGED_DIR) / "Resources");
    tableLoader.Reset();
    textHook.Reset();
  }
  void StartChainControls() {
    dialog = &Singleton<UIDialogControl>::EmptyInstance();
    tasks = &Singleton<UITaskControl>::EmptyInstance();
    guide = &Singleton<UIGuide>::EmptyInstance();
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
  }
  void StopChainControls() {
    if (!tasks) return;
    tasks->DestroyInstance();
    dialog->DestoryInstance();
    tasks = nullptr;
    dialog = nullptr;
  }
  // The test clock and the task list's own update, 50 ms at a time.
  void Run(float ms) {
    for (float t = 0; t < ms; t += 50.0f) {
      backend.Advance(50.0f);
      tasks->UpdateInstance(0.05f);
    }
  }

  UIDialogControl* dialog = nullptr;
  UITaskControl* tasks = nullptr;
  UIGuide* guide = nullptr;
  std::vector<engine::HookToken> hooks;
  std::vector<int> lines;  // the dialog lines shown, by id
};

}  // namespace qtest
