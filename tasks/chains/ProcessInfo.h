#pragma once
// The live task chain and the chain store's operations on the player data
// store: loading the downloaded records, starting chains whose conditions
// hold, task checks, results and advance.
//
// Main thread only. Every change of a record is saved through the store and
// goes up at the end of the frame.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Hook.h"
#include "tasks/chains/ProcessJson.h"
#include "tasks/chains/TaskWorld.h"

struct ProcessInfo {
  ProcessJson json;
  std::shared_ptr<const CSVTask_process> processInfo;
  std::shared_ptr<const CSVTask_info> taskInfo;      // kept after a switch to a dialog
  std::shared_ptr<const CSVDialog_info> dialogInfo;  // kept after a switch to a task
  int subTaskType = 0;                               // 0 task, 1 dialog
  bool isNewProcess = true;
  int tardeBuildingId = 0;
  int altarBuildingId = 0;

  explicit ProcessInfo(const ProcessJson& _json) { Set(_json); }
  void Set(const ProcessJson& _json);
  void Refresh(const ProcessJson& _json);
  void ChangeProcessNewState();

  // Results of the current task, the move to the next sub-task (or the
  // jump), save, wake of waiting chains. False when the chain cannot move.
  bool UpdateNextProcessSubTask(const std::vector<int>& callBack);
  // A dialog button's [chain id, sub-task id].
  void RefreshTaskProcessChooseType(int processID, int subTaskID);

  // Met conditions of the current task after one game action.
  int CheckSubTaskFinished(int actionType, int itemID, const TaskMapItem* resBsi, int farmOP);
  // Fulfilled with at least as many met conditions as the task has.
  bool IsFulfilled(int metConditions) const;
  bool CheckIsAlredayFinished();

  // The task list entry of this chain, when a task list is shown.
  static inline engine::Hook<void(int processId)> refreshTaskEntry{
      engine::Need::required, "ProcessInfo::refreshTaskEntry"};

 private:
  void Save();
  void Wake(int passedSubTask);
  int CollectWithItem(const TaskMapItem& removed);
  int CollectByValue(int itemID, int change);
  int OwnedTargets() const;
};

// The chain store. State lives in UserData's fields (TaskData,
// TaskProcessJsonDic, ProcessData, pExcelDict).
class TaskChains {
 public:
  static void SaveTaskProcessData(int processID, const ProcessJson& _json, bool send_msg);
  // The stored record, or nothing; never creates one.
  static std::optional<ProcessJson> GetTaskProcessJson(int processID);
  static bool LoadTaskProcessJson(int processID, const std::string& json);
  static void InitTaskProcessJson(bool isFirst);
  static void RefreshTaskProcess(int resID, int resInsID, int dialogID, int dialogChoose, int finishedProcessID,
                                 int finishedTaskID, int productID, int buildingID,
                                 const std::function<void()>& fun = {});
  static bool CheckProcessInvoke(const CSVTask_process& process, int resID, int resInsID, int dialogID,
                                 int dialogChoose, int finishedProcessID, int finishedTaskID, int productID,
                                 int buildingID);
  static bool CheckTaskFinished(int processid, int subTaskId);
  // One result entry, as the developer tools apply it.
  static void SubProcessFinishEffect(int result, int target, int value, int processID);
  // Result lists of a sub-task, in order, each entry with its own target and value.
  static void ApplyResults(const std::vector<int>& codes, const std::vector<int>& targets,
                           const std::vector<int>& values, int processID, bool fromDialog);

  static std::shared_ptr<ProcessInfo> Find(int processID);
  static int LevelCap();
};
