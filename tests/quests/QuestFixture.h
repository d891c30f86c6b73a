#pragma once
// The player data fixture's small world after a first login, plus the rows
// of a few chains and sub-tasks the quest tests share.
#include "engine/device/Log.h"
#include "tasks/chains/ProcessInfo.h"
#include "tables/CSVTask_info.h"
#include "tables/CSVTask_process.h"
#include "tests/playerdata/PlayerDataFixture.h"

namespace qtest {

class Quests : public pdtest::PlayerData {
 protected:
  void SetUp() override {
    PlayerData::SetUp();
    Serve("global", {"id", "value"}, {{"80", "200000"}, {"107", "5019"}, {"108", "5020"}});
    Serve("task_info",
          {"task_id", "action_type", "task_targets", "task_finishedCndition", "task_result", "task_resultTarget",
           "task_resultValue", "task_targetPos", "callBack_Action", "task_tutorialBanTypes"},
          {
              {"1000001", "3", "[1001]", "[5]", "[]", "[]", "[]", "0", "[]", "[]"},       // collect 5 wood
              {"1000002", "2", "[5001]", "[20]", "[]", "[]", "[]", "0", "[]", "[]"},      // storehouse to 20
              {"1000003", "15", "[1001, 1200]", "[3, 2]", "[]", "[]", "[]", "0", "[]", "[]"},
              {"1000004", "4", "[5103]", "[5501]", "[]", "[]", "[]", "0", "[]", "[]"},    // make bread
              {"1000005", "8", "[5019]", "[2]", "[]", "[]", "[]", "0", "[]", "[]"},       // two deliveries
              {"1000006", "9", "[101]", "[1]", "[1, 6]", "[5001, 10003]", "[0, 0]", "0", "[]", "[12]"},
              {"1000007", "9", "[101]", "[1]", "[1, 6, 2]", "[5001, 10003]", "[0, 0]", "0", "[]", "[]"},
              {"1000008", "9", "[101]", "[1]", "[6, 5]", "[10003, 30001]", "[0, 3]", "0", "[]", "[]"},
              {"1000009", "3", "[4203]", "[1]", "[]", "[]", "[]", "100006", "[]", "[]"},  // that very tree
              {"1000010", "8", "[5019]", "[1]", "[]", "[]", "[]", "0", "[]", "[]"},
              {"1000011", "18", "[100]", "[3]", "[]", "[]", "[]", "0", "[]", "[]"},
              {"1000012", "5", "[5501]", "[2]", "[]", "[]", "[]", "0", "[]", "[]"},
          });
    Serve("dialog_info", {"id", "subdialogID"}, {{"2000001", "[1]"}});
    Serve("task_process",
          {"taskProcess_id", "taskProcess_multiplyInvokeType", "taskProcess_InvokeType", "taskProcess_InvokeValue",
           "taskProcess_subTasks", "taskProcess_subTasksCount"},
          chainRows);
    FirstLogin();
  }

  // Chains: 1 starts at level 1 and walks four sub-tasks; 2 waits on chain 1
  // passing 1000002; 3 has a broken value and sits before 4, which starts at
  // level 1; 5 waits for the player to own item 1200.
  std::vector<std::vector<std::string>> chainRows{
      {"1", "1", "[1]", "1", "[1000001, 1000002, 2000001, 1000003]", "4"},
      {"2", "1", "[5]", "1_1000002", "[1000011]", "1"},
      {"3", "1", "[1]", "x", "[1000001]", "1"},
      {"4", "1", "[1]", "1", "[1000010, 1000005]", "2"},
      {"5", "1", "[6]", "1200", "[1000003]", "1"},
      {"6", "1", "[1]", "99", "[1000006, 1000007, 1000008, 1000009]", "4"},
  };

  static std::shared_ptr<CSVTask_process> Row(std::vector<int> kinds, std::string values, int multiply = 1) {
    auto row = std::make_shared<CSVTask_process>();
    row->taskProcess_id = 77;
    row->taskProcess_multiplyInvokeType = multiply;
    row->taskProcess_InvokeType = std::move(kinds);
    row->taskProcess_InvokeValue = std::move(values);
    row->taskProcess_subTasks = {1000001};
    row->taskProcess_subTasksCount = 1;
    return row;
  }

  // A live chain standing at `subTask` of chain `chain`'s row.
  std::shared_ptr<ProcessInfo> ChainAt(int chain, int index) {
    auto row = CSVTask_process::GetTask_process(chain);
    ProcessJson rec;
    rec.Reset(chain);
    rec.Set(chain, index, row->taskProcess_subTasks[static_cast<std::size_t>(index)], nullptr);
    auto live = std::make_shared<ProcessInfo>(rec);
    store->ProcessData[chain] = live;
    return live;
  }
};

}  // namespace qtest
