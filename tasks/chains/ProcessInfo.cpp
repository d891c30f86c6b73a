// The live chain: its rows, the task checks after game actions, and the move
// to the next sub-task.
#include "tasks/chains/ProcessInfo.h"

#include <algorithm>
#include <exception>

#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "framework/utils/NumberText.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVDialog_info.h"
#include "tables/CSVGlobal.h"
#include "tables/CSVProduct_info.h"
#include "tables/CSVResource_info.h"
#include "tables/CSVTask_info.h"
#include "tables/CSVTask_process.h"

namespace {

// A missing row or text that is not a number gives 0, so callers cannot tell "not set" from a
// stored 0.
int GlobalInt(int row) {
  auto g = CSVGlobal::GetGlobal(row);
  return g ? ZVK::NumberText::ParseInteger<int>(g->value).value_or(0) : 0;
}

// Gives the first position of the id, or -1 when the list lacks it; for {5, 9, 9} the id 9 gives
// 1.
int PositionOf(const std::vector<int>& list, int id) {
  auto it = std::find(list.begin(), list.end(), id);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Reading past the end gives 0, so a target without its own condition entry is compared with 0.
int At(const std::vector<int>& list, std::size_t i) { return i < list.size() ? list[i] : 0; }

}  // namespace

void ProcessInfo::Set(const ProcessJson& _json) {
  Refresh(_json);
  tardeBuildingId = GlobalInt(107);
  altarBuildingId = GlobalInt(108);
}

// The copied record shares its progress list with the one passed in. An id that is neither a task
// nor a dialog leaves subTaskType and both rows as they were.
void ProcessInfo::Refresh(const ProcessJson& _json) {
  json = _json;
  processInfo = CSVTask_process::GetTask_process(json.PID);
  // The flag is inverted: a stored 0 means the chain is still new, 1 that it is not.
  isNewProcess = json.isNewProcess == 0;
  if (quests::IsTaskId(json.PSubTaskID)) {
    taskInfo = CSVTask_info::GetTask_info(json.PSubTaskID);
    subTaskType = 0;
  } else if (quests::IsDialogId(json.PSubTaskID)) {
    dialogInfo = CSVDialog_info::GetDialog_info(json.PSubTaskID);
    subTaskType = 1;
  }
}

// Clears the flag in the record and in the live field together. Later calls return early, so the
// change is saved once.
void ProcessInfo::ChangeProcessNewState() {
  if (!isNewProcess) return;
  json.isNewProcess = 1;
  isNewProcess = false;
  Save();
}

void ProcessInfo::Save() { TaskChains::SaveTaskProcessData(json.PID, json, true); }

bool ProcessInfo::IsFulfilled(int metConditions) const {
  // At least, not exactly: two matching products queued, or both screens of
  // an altar open, still fulfil a one-condition task.
  if (subTaskType != 0 || !taskInfo) return false;
  // With an empty condition list even 0 met conditions fulfil the task.
  return metConditions >= static_cast<int>(taskInfo->task_finishedCndition.size());
}

// ---------------------------------------------------------------- advance

// Waiting chains are told what was passed. Nothing from them may stop this
// chain's own save: memory and the server must not part.
void ProcessInfo::Wake(int passedSubTask) {
  try {
    // Only the passed pair is filled in. The 0 and -1 arguments tell CheckProcessInvoke that no
    // resource, product or building is involved.
    TaskChains::RefreshTaskProcess(0, 0, -1, -1, json.PID, passedSubTask, -1, -1);
  } catch (const std::exception& e) {
    engine::Debug::LogError("chain " + std::to_string(json.PID) + ": waking waiting chains failed: " + e.what());
  }
}

// Works in a fixed order: results of the old task, new index, new id, fresh progress, save. Every
// refusal comes before the first result is applied, so false means nothing has changed.
bool ProcessInfo::UpdateNextProcessSubTask(const std::vector<int>& callBack) {
  if (!processInfo) return false;
  const auto& subs = processInfo->taskProcess_subTasks;
  const int count = static_cast<int>(subs.size());
  if (count != processInfo->taskProcess_subTasksCount) return false;

  ZVK::EventManager& bus = ZVK::EventManager::Instance();
  // The results must run while taskInfo still names the finished task. subTaskType is tested too,
  // because the row of an earlier task stays set during a dialog.
  if (subTaskType == 0 && taskInfo) {
    const CSVTask_info& t = *taskInfo;
    if (!t.task_result.empty() && t.task_result.size() == t.task_resultTarget.size())
      TaskChains::ApplyResults(t.task_result, t.task_resultTarget, t.task_resultValue, json.PID, false);
    // A task of action type 8 closes the screen of the building it named; the first target decides
    // which of the two events goes out.
    if (t.action_type == 8 && !t.task_targets.empty()) {
      if (t.task_targets[0] == tardeBuildingId)
        bus.Notify(EventDefine::HideTrade);
      else if (t.task_targets[0] == altarBuildingId)
        bus.Notify(EventDefine::HideAltar);
    }
  }

  if (callBack.size() == 2 && callBack[0] == json.PID) {
    // The chain's own id in both places ends the chain: the index becomes the list length, fails
    // the range test below and takes the finishing branch.
    if (callBack[0] == callBack[1]) {
      json.PIndex = count;
      engine::Debug::LogWarning("callBack[0]== callBack[1]");
    } else if (const int at = PositionOf(subs, callBack[1]); at >= 0) {
      json.PIndex = at;
      engine::Debug::LogWarning("指定刷新  " + std::to_string(json.PID) + "    " + std::to_string(at));
    } else {
      // A jump to a sub-task outside the chain would leave no current step.
      engine::Debug::LogError("chain " + std::to_string(json.PID) + ": jump to " + std::to_string(callBack[1]) +
                              " is not in the chain; moving on to the next sub-task");
      json.PIndex += 1;
    }
  } else if (callBack.size() != 2) {
    // Any list that is not a pair, such as an empty one, is a plain step forward. With three
    // sub-tasks, index 1 becomes 2 and continues, while index 2 becomes 3 and finishes.
    json.PIndex += 1;
  }
  // A two-entry jump naming another chain starts the current sub-task over.

  if (json.PIndex >= 0 && json.PIndex < count) {
    // The id has to change before RefreshTaskProcessInfo runs, since the fresh progress is built
    // from it.
    json.PSubTaskID = subs[static_cast<std::size_t>(json.PIndex)];
    // This is the entry before the new index in the list, which after a jump need not be the
    // sub-task just left. At index 0 there is none, so -1 is passed.
    const int before = json.PIndex >= 1 ? subs[static_cast<std::size_t>(json.PIndex - 1)] : -1;
    Wake(before);
    json.RefreshTaskProcessInfo();
    if (quests::IsTaskId(json.PSubTaskID)) {
      taskInfo = CSVTask_info::GetTask_info(json.PSubTaskID);
      subTaskType = 0;
    } else if (quests::IsDialogId(json.PSubTaskID)) {
      dialogInfo = CSVDialog_info::GetDialog_info(json.PSubTaskID);
      subTaskType = 1;
    }
    // Saved last, so the stored record holds the new index, id and progress together.
    Save();
  } else {
    // The finished mark must be set before Wake, because chains waiting for this one to end test
    // its live index for -2.
    json.PIndex = -2;
    Save();
    // Passes the last sub-task of the list, so a start condition naming it holds directly; -1
    // stands for an empty list.
    Wake(subs.empty() ? -1 : subs.back());
  }
  return true;
}

// Moves straight to the chosen sub-task with fresh progress. Unlike UpdateNextProcessSubTask it
// applies no task results and wakes no waiting chains.
void ProcessInfo::RefreshTaskProcessChooseType(int processID, int subTaskID) {
  try {
    if (!processInfo) return;
    const auto& subs = processInfo->taskProcess_subTasks;
    // Equal ids mean "end the chain", so the index stays at -2 and no list lookup is made.
    int index = -2;
    if (processID != subTaskID) {
      index = PositionOf(subs, subTaskID);
      // An id outside the chain leaves the record untouched.
      if (index < 0) return;
    }
    if (static_cast<int>(subs.size()) != processInfo->taskProcess_subTasksCount) return;
    json.Set(processID, index, subTaskID, nullptr);
    // The record is already in place; this call looks up the table rows and sets subTaskType to
    // match it.
    Refresh(json);
    Save();
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("RefreshTaskProcessJsonChooseType  : ") + e.what());
  }
}

// ---------------------------------------------------------------- checks

int ProcessInfo::OwnedTargets() const {
  // taskInfo is used without a test here, so callers must check it first, as both do.
  const CSVTask_info& t = *taskInfo;
  const TaskProgress* p = json.PSubTaskProcess.get();
  int met = 0;
  for (std::size_t i = 0; i < t.task_targets.size(); ++i) {
    // A slot at -2 counts even when the store no longer holds enough. A null or short progress
    // list simply gives no done slots.
    const bool done = p && i < p->size() && (*p)[i] == -2;
    if (done || UserData::Instance().GetValue(t.task_targets[i]) >= At(t.task_finishedCndition, i)) ++met;
  }
  return met;
}

// Counts one removed map item against each open target and returns how many targets are met. It
// needs taskInfo and a progress list, both ensured by CheckSubTaskFinished.
int ProcessInfo::CollectWithItem(const TaskMapItem& removed) {
  const CSVTask_info& t = *taskInfo;
  TaskProgress& p = *json.PSubTaskProcess;
  int met = 0;
  for (std::size_t i = 0; i < t.task_targets.size() && i < p.size(); ++i) {
    const int target = t.task_targets[i];
    const int cond = At(t.task_finishedCndition, i);
    if (p[i] == -2) {
      ++met;
      continue;
    }
    // Below 1 the task accepts items by id; otherwise it is tied to the single instance with that
    // number.
    if (t.task_targetPos < 1) {
      const bool isResource = CSVResource_info::GetResource_info(target) != nullptr;
      if (!isResource) {
        if (removed.id == target) {
          // With condition 3 the slot goes 1, 2, 3 over three removals; at 3 it is replaced by -2
          // and stays met from then on.
          p[i] += 1;
          Save();
        }
        if (p[i] >= cond) {
          p[i] = -2;
          ++met;
        }
      } else if (cond > 1000) {
        // A condition above 1000 is used as an item id, not as a count: removing that item, or one
        // whose products include it, completes the target at once.
        const bool yields = std::find(removed.products.begin(), removed.products.end(), cond) != removed.products.end();
        if (removed.id == cond || yields) {
          p[i] = -2;
          Save();
          ++met;
        }
      } else {
        if (removed.id == target) p[i] += 1;
        Save();
        if (p[i] >= cond) {
          p[i] = -2;
          ++met;
        }
      }
    } else if (!TaskWorld::GetTarItemByInstanceId(t.task_targetPos) || removed.instanceId == t.task_targetPos) {
      // Done when the instance is already gone from the map, or is the very one being removed now.
      p[i] = -2;
      Save();
      ++met;
    }
  }
  // Needed although the branches save too: the counting branches set -2 after their own save.
  Save();
  return met;
}

// Adds an amount to the slot of the matching target, where CollectWithItem adds one per removed
// item. With condition 5 and a slot at 3, a change of 2 gives 5 and meets it.
int ProcessInfo::CollectByValue(int itemID, int change) {
  const CSVTask_info& t = *taskInfo;
  TaskProgress& p = *json.PSubTaskProcess;
  int met = 0;
  for (std::size_t i = 0; i < t.task_targets.size() && i < p.size(); ++i) {
    const int target = t.task_targets[i];
    const int cond = At(t.task_finishedCndition, i);
    if (p[i] == -2) {
      ++met;
      continue;
    }
    if (t.task_targetPos < 1) {
      // Item 0 and a change of -1 are never added to a slot.
      if (itemID != 0 && change != -1 && target == itemID) {
        p[i] += change;
        Save();
        if (p[i] >= cond) ++met;
      } else if (CSVProduct_info::GetProduct_info(target) &&
                 UserData::Instance().GetValue(target) - p[i] >= cond) {
        ++met;
      }
    } else if (!TaskWorld::GetTarItemByInstanceId(t.task_targetPos)) {
      // The task is tied to one instance, and its absence from the map completes the target
      // whatever item was reported.
      p[i] = -2;
      ++met;
      Save();
    }
  }
  Save();
  return met;
}

// Returns the number of met conditions, which IsFulfilled compares with the task's own. What
// itemID and farmOP mean depends on the action type: farmOP is an amount for 3 and a selector for
// 11 and 12.
int ProcessInfo::CheckSubTaskFinished(int actionType, int itemID, const TaskMapItem* resBsi, int farmOP) {
  // An action of another type returns before any slot is changed or the list entry refreshed.
  if (!taskInfo || taskInfo->action_type != actionType) return 0;
  const CSVTask_info& t = *taskInfo;
  const std::string id = std::to_string(json.PID);
  if (!json.PSubTaskProcess) {
    engine::Debug::LogError(id + " PSubTaskProcess == null");
    // An empty list keeps the reference taken below valid; the loops then run zero times and the
    // cases that count in p[0] test for empty first.
    json.PSubTaskProcess = std::make_shared<TaskProgress>();
  } else if (json.PSubTaskProcess->empty() || json.PSubTaskProcess->size() != t.task_targets.size()) {
    engine::Debug::LogError(id + " json.PSubTaskProcess.Count != taskInfo.task_targets.Count");
  }
  const int T0 = At(t.task_targets, 0);
  const int C0 = At(t.task_finishedCndition, 0);
  TaskProgress& p = *json.PSubTaskProcess;
  UserData& store = UserData::Instance();
  int result = 0;

  switch (actionType) {
    case 1: result = TaskWorld::GetTarItemById(T0) ? 1 : 0; break;
    case 2: {
      // A set position picks that one instance, otherwise the item is looked up by id.
      auto item = t.task_targetPos != 0 ? TaskWorld::GetTarItemByInstanceId(t.task_targetPos)
                                        : TaskWorld::GetTarItemById(T0);
      if (!item) {
        engine::Debug::LogError("bsi 2 == null");
        break;
      }
      auto lv = TaskWorld::RecordLevel(*item, true);
      result = lv && *lv >= C0 ? 1 : 0;
      break;
    }
    case 3:
      // A reported map item is counted by removal; without one, farmOP is the amount to add.
      result = resBsi ? CollectWithItem(*resBsi) : CollectByValue(itemID, farmOP);
      break;
    case 4: {
      auto producer = TaskWorld::GetTargetProductor(T0);
      if (!producer) break;
      auto queue = TaskWorld::ProductionQueue(*producer);
      result = static_cast<int>(std::count(queue.begin(), queue.end(), C0));
      break;
    }
    case 5:
    case 19:
      // Type 5 also asks that the store holds at least one of the item, type 19 does not. With
      // condition 2 the first action returns 0 and the second 1.
      if (itemID == T0 && !p.empty() && (actionType == 19 || store.GetValue(T0) >= 1)) {
        p[0] += 1;
        Save();
        result = p[0] >= C0 ? 1 : 0;
      }
      break;
    case 6:
      // Zero is refused first, because a missing condition also reads as 0 and would match.
      if (itemID == 0) {
        engine::Debug::LogError(" eatItemId  ==  0 ");
        break;
      }
      result = itemID == C0 ? 1 : 0;
      break;
    case 8:
      if ((itemID == tardeBuildingId || itemID == altarBuildingId) && !p.empty()) {
        p[0] += 1;
        result = p[0] >= C0 ? 1 : 0;
      }
      // Saved on both paths, also when the item was neither building and nothing was counted.
      Save();
      break;
    case 9:
    case 14:
    case 17: result = itemID == T0 ? 1 : 0; break;
    // Types 11 and 12 differ in farmOP and in what the item is compared with: 0 and the first
    // condition here, 1 and the first target below.
    case 11: result = itemID != 0 && farmOP == 0 && itemID == C0 ? 1 : 0; break;
    case 12: result = farmOP == 1 && itemID == T0 ? 1 : 0; break;
    case 13: {
      auto item = TaskWorld::GetTarItemById(T0);
      if (!item) break;
      auto open = [&](TaskScreen s) { return TaskWorld::ScreenOpenOn(s, T0); };
      switch (item->kind) {
        // The altar adds up its two screens and can return 2; the other kinds return at most 1.
        case TaskItemKind::Altar: result = (open(TaskScreen::Building) ? 1 : 0) + (open(TaskScreen::Altar) ? 1 : 0); break;
        case TaskItemKind::Trade: result = open(TaskScreen::ShipTrade) ? 1 : 0; break;
        case TaskItemKind::Building: result = open(TaskScreen::Building) ? 1 : 0; break;
        case TaskItemKind::Productor:
          result = open(TaskScreen::Building) || open(TaskScreen::Manufactory) ? 1 : 0;
          break;
        case TaskItemKind::Canteen: result = open(TaskScreen::Building) || open(TaskScreen::Canteen) ? 1 : 0; break;
        case TaskItemKind::Farmland: result = open(TaskScreen::Farm) ? 1 : 0; break;
        default: break;
      }
      break;
    }
    case 15: result = OwnedTargets(); break;
    case 18: result = UserData::Level() >= C0 ? 1 : 0; break;
    default: break;
  }
  // The cases leave with break instead of return so that the list entry is refreshed whatever the
  // result.
  refreshTaskEntry(json.PID);
  return result;
}

// Tells whether the current task already holds without a new action, from the map, the store and
// the saved progress. For type 3 it also updates and saves that progress.
bool ProcessInfo::CheckIsAlredayFinished() {
  // During a dialog taskInfo may still be the row of an earlier task, so the type is tested as
  // well.
  if (subTaskType == 1 || !taskInfo) return false;
  const CSVTask_info& t = *taskInfo;
  const int T0 = At(t.task_targets, 0);
  const int C0 = At(t.task_finishedCndition, 0);
  switch (t.action_type) {
    case 1: {
      auto item = TaskWorld::GetTarItemById(T0);
      return item && item->progress == 10;
    }
    case 2: {
      auto row = CSVBuild_info::GetBuild_info(T0, C0);
      // A level with no build row, or one unlocked at the cap or above, counts as done, so the
      // chain does not wait for it. With a cap of 30, unlock level 30 passes here and 29 goes on
      // to the real check.
      if (!row || row->unlock_level >= TaskChains::LevelCap()) return true;
      auto item = t.task_targetPos != 0 ? TaskWorld::GetTarItemByInstanceId(t.task_targetPos)
                                        : TaskWorld::GetTarItemById(T0);
      if (!item) return false;
      // The altar too: repaired before its task came (or before a login), it
      // must not hold the story back.
      auto lv = TaskWorld::RecordLevel(*item, true);
      return lv && *lv >= C0;
    }
    case 3: {
      const std::string id = std::to_string(t.task_id);
      if (!json.PSubTaskProcess) {
        engine::Debug::LogError(id + " PSubTaskProcess == null");
        engine::Debug::LogError(id + "  / " + std::to_string(t.task_targets.size()) + "  / 0");
        // No list is created here, unlike in CheckSubTaskFinished; the task just counts as not
        // finished.
        return false;
      }
      TaskProgress& p = *json.PSubTaskProcess;
      if (p.size() != t.task_targets.size())
        engine::Debug::LogError(id + " json.PSubTaskProcess.Count != taskInfo.task_targets.Count");
      int met = 0;
      for (std::size_t i = 0; i < t.task_targets.size() && i < p.size(); ++i) {
        const int target = t.task_targets[i];
        const int cond = At(t.task_finishedCndition, i);
        if (p[i] == -2) {
          Save();
          ++met;
        } else if (t.task_targetPos < 1) {
          // Only resource targets are judged here. Others count solely through a slot already at
          // -2.
          if (!CSVResource_info::GetResource_info(target)) continue;
          if (p[i] >= cond) {
            p[i] = -2;
            ++met;
          } else if (t.specialResource != 0) {
            const int cleared = TaskWorld::ResourceOffset(target);
            // The slot is only ever raised to the cleared number. A slot at 2 with 5 cleared and
            // condition 4 becomes 5 and counts; the next check turns it into -2.
            if (cleared > 0 && p[i] < cleared) {
              p[i] = cleared;
              Save();
              if (p[i] >= cond) ++met;
            }
          }
        } else if (!TaskWorld::GetTarItemByInstanceId(t.task_targetPos)) {
          p[i] = -2;
          Save();
          ++met;
        }
      }
      // Every slot has to be met, so one open target keeps the task unfinished.
      return met == static_cast<int>(p.size());
    }
    case 15: {
      const std::size_t n = json.PSubTaskProcess ? json.PSubTaskProcess->size() : 0;
      return OwnedTargets() == static_cast<int>(n);
    }
    // Compares the current map itself, where CheckSubTaskFinished compares the id it was passed.
    case 17: return UserData::Instance().CurMapId == T0;
    case 18: return UserData::Level() >= C0;
    // The remaining types can be met only through a reported action.
    default: return false;
  }
}
