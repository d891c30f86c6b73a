#pragma once
// The saved record of one task chain and the live chain object that joins it
// with its table rows. The record's JSON text is what the server keeps for
// the chain id: five members, names and order fixed.
//
// Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CSVTask_process;
class CSVTask_info;
class CSVDialog_info;

namespace quests {
// Sub-task ids: tasks name task_info rows, dialogs dialog_info rows.
inline bool IsTaskId(int id) { return id >= 1000001 && id <= 2000000; }
inline bool IsDialogId(int id) { return id >= 2000001 && id <= 3000000; }
}  // namespace quests

using TaskProgress = std::vector<int>;

struct ProcessJson {
  int PID = 0;
  int PIndex = 0;  // -1 recorded but not started, -2 finished
  int PSubTaskID = 0;
  // One slot per task target, -2 for a done target; null when absent. The
  // list is shared by the live chain and the parsed copy in the store.
  std::shared_ptr<TaskProgress> PSubTaskProcess;
  int isNewProcess = 0;

  void Reset(int _id);
  // A null list builds the initial progress of the new sub-task.
  void Set(int _id, int pIndex, int pSubTaskID, std::shared_ptr<TaskProgress> pSubTaskProcess);
  // Replaces the progress with the initial progress of the current sub-task.
  std::shared_ptr<TaskProgress> RefreshTaskProcessInfo();

  // Compact text, members in field order; null when it cannot be written.
  std::optional<std::string> ToJson() const;
  // Members in any order; null (and why) when the text is no such record.
  static std::optional<ProcessJson> FromJson(const std::string& text, std::string* error = nullptr);
};
