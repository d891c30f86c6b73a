// The chain store: records in and out of the player data store, the start
// conditions, the first start after login and the refresh that starts chains
// whose conditions have come to hold, and the results of finished sub-tasks.
#include <algorithm>
#include <stdexcept>

#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "framework/utils/NumberText.h"
#include "playerdata/store/UserData.h"
#include "tasks/chains/ProcessInfo.h"
#include "tables/CSVArea_info.h"
#include "tables/CSVEditor.h"
#include "tables/CSVTask_process.h"

namespace {

// Marks a condition value that cannot be read. CheckProcessInvoke catches it together with other
// standard exceptions.
struct BadValue : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws instead of giving a default, so a broken table value cannot pass as a real 0.
int Number(const std::string& text) {
  auto v = ZVK::NumberText::ParseInteger<int>(text);
  if (!v) throw BadValue("\"" + text + "\" is not a number");
  return *v;
}

// Keeps empty parts: "12_7" gives "12" and "7", "12_" gives "12" and an empty part, and "12" gives
// one part. Callers check for exactly two.
std::vector<std::string> SplitUnderscore(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find('_', start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// Start takes the first sub-task without a test, so the list must not be empty; the count column
// must also agree with it.
bool Startable(const CSVTask_process& row) {
  return !row.taskProcess_subTasks.empty() &&
         static_cast<int>(row.taskProcess_subTasks.size()) == row.taskProcess_subTasksCount;
}

// The one way a chain starts: index 0 at its first sub-task, fresh progress.
void Start(ProcessJson& rec, const CSVTask_process& row) {
  // The null list makes Set build the first sub-task's starting progress.
  rec.Set(row.taskProcess_id, 0, row.taskProcess_subTasks.front(), nullptr);
}

}  // namespace

// A missing editor row gives a cap of 0, and every player level above 0 then fails the level
// condition.
int TaskChains::LevelCap() {
  auto editor = CSVEditor::GetEditor(0);
  return editor ? editor->lockLv : 0;
}

// Looks up the live chain, null when there is none; GetTaskProcessJson reads the stored record
// instead.
std::shared_ptr<ProcessInfo> TaskChains::Find(int processID) {
  auto& data = UserData::Instance().ProcessData;
  auto it = data.find(processID);
  return it == data.end() ? nullptr : it->second;
}

void TaskChains::SaveTaskProcessData(int processID, const ProcessJson& _json, bool send_msg) {
  // The text is made first, so a record that cannot be written leaves both the dictionary and the
  // store as they were.
  auto text = _json.ToJson();
  if (!text) {
    engine::Debug::LogError("task-data save of chain " + std::to_string(processID) + ": record cannot be written");
    return;
  }
  UserData& store = UserData::Instance();
  // The stored copy is a new record, but it shares the progress list with the one passed in.
  store.TaskProcessJsonDic[processID] = std::make_shared<ProcessJson>(_json);
  store.SetTaskProcessJson(processID, *text, send_msg);
}

std::optional<ProcessJson> TaskChains::GetTaskProcessJson(int processID) {
  auto& dic = UserData::Instance().TaskProcessJsonDic;
  auto it = dic.find(processID);
  if (it == dic.end() || !it->second) return std::nullopt;
  // Copies the record but not its list: changing a slot through the result also changes the stored
  // one.
  return *it->second;
}

bool TaskChains::CheckTaskFinished(int processid, int subTaskId) {
  auto chain = Find(processid);
  if (!chain) return false;
  const int index = chain->json.PIndex;
  // The finished mark is tested on its own because -2 lies below every position and would fail the
  // comparison at the end.
  if (index == -2) return true;
  if (index == -1) return false;
  const RecordList<int>* subs = chain->processInfo ? &chain->processInfo->taskProcess_subTasks : nullptr;
  int at = -1;
  if (subs) {
    auto it = std::find(subs->begin(), subs->end(), subTaskId);
    if (it != subs->end()) at = static_cast<int>(it - subs->begin());
  }
  // Sub-tasks before the current index are finished. At index 2, positions 0 and 1 are done, and 2
  // itself is not.
  return at < index;
}

// Counts how many of the row's start conditions hold, then asks for all or for at least one.
// Arguments of 0 or -1 mean the call reports no such event, which leaves the conditions to be
// judged from the player's state.
bool TaskChains::CheckProcessInvoke(const CSVTask_process& process, int resID, int resInsID, int /*dialogID*/,
                                    int /*dialogChoose*/, int finishedProcessID, int finishedTaskID, int productID,
                                    int buildingID) {
  const auto& kinds = process.taskProcess_InvokeType;
  auto values = CSVManager::GetListSimpleString(process.taskProcess_InvokeValue);
  // Kinds and values are paired by position, so unequal lists, or none, never start a chain.
  if (!values || values->size() != kinds.size() || kinds.empty()) return false;
  UserData& store = UserData::Instance();
  std::size_t met = 0;
  // Declared outside the try so that the catch can log the value that failed.
  std::size_t i = 0;
  try {
    for (; i < kinds.size(); ++i) {
      const std::string& value = (*values)[i];
      switch (kinds[i]) {
        case 1:
          if (UserData::Level() >= Number(value)) ++met;
          // A level above the cap (set by other means than a level-up) starts nothing.
          if (UserData::Level() > LevelCap()) met = 0;
          break;
        case 2: {
          // A chain with no live object counts as not finished.
          auto chain = Find(Number(value));
          if (chain && chain->json.PIndex == -2) ++met;
          break;
        }
        case 3: {
          // Holds only during a call that reports a resource, so it cannot be met while records
          // are loaded.
          if (resID == 0 || resInsID == 0) break;
          auto parts = SplitUnderscore(value);
          if (parts.size() != 2) break;
          const int item = Number(parts[0]);
          const int instance = Number(parts[1]);
          // Instance 0 in the table accepts any instance: "40_0" holds for each item 40, "40_7"
          // only for instance 7 of it.
          if (item == resID && (instance == 0 || instance == resInsID)) ++met;
          break;
        }
        case 4: {
          auto pairs = CSVManager::GetDictionary(value, 1);
          if (!pairs) throw BadValue("\"" + value + "\" is not a building list");
          for (const auto& [itemId, level] : *pairs) {
            auto item = TaskWorld::GetTarItemById(itemId);
            // A building that is not on the map, or has no level, adds nothing and the next pair
            // is tried.
            if (!item) continue;
            auto lv = TaskWorld::RecordLevel(*item, true);
            if (!lv) continue;
            // Alone, the level must be the very one asked; combined, reached.
            if (kinds.size() < 2 ? *lv == level : *lv >= level) ++met;
          }
          break;
        }
        case 5: {
          auto parts = SplitUnderscore(value);
          if (parts.size() != 2) break;
          const int chainId = Number(parts[0]);
          const int subId = Number(parts[1]);
          // The pair reported by the call counts directly; otherwise the state of the live chain
          // is asked.
          if (chainId == finishedProcessID && subId == finishedTaskID) {
            ++met;
          } else if (auto chain = Find(chainId)) {
            if (chain->json.PIndex == -2) {
              ++met;
            } else if (chain->json.PIndex != -1 && CheckTaskFinished(chainId, subId)) {
              ++met;
            }
          }
          break;
        }
        case 6: {
          const int item = Number(value);
          // When no building is reported, owning one is enough. A call that does report one has to
          // name this very item.
          if (buildingID < 1 && store.GetValue(item) > 0) {
            ++met;
            engine::Debug::LogWarning("build building invoke    ->   " + value + "   >= 1");
          }
          if (buildingID == item) {
            ++met;
            engine::Debug::LogWarning("build building invoke    ->   " + value + "   >= 1");
          }
          break;
        }
        case 7:
          // Looks at the reported product only, never at the store, so products made earlier do
          // not count.
          if (productID > 0 && productID == Number(value)) {
            ++met;
            engine::Debug::LogWarning("produce invoke    ->   " + value + "   >= 1");
          }
          break;
        default: break;
      }
    }
  } catch (const std::exception& e) {
    // One broken row must not stop the other chains from starting.
    engine::Debug::LogError(e.what());
    engine::Debug::LogError(std::to_string(process.taskProcess_id) + "   " + (*values)[i]);
    // Conditions met before the broken one are dropped, even where a single one would do.
    return false;
  }
  // Type 2 starts on any met condition; every other type needs the count to equal the number of
  // conditions.
  if (process.taskProcess_multiplyInvokeType == 2) return met > 0;
  return met == kinds.size();
}

// Returns false only for empty or unreadable text. A record that is loaded already still gives
// true.
bool TaskChains::LoadTaskProcessJson(int processID, const std::string& json) {
  if (json.empty()) return false;
  std::string why;
  auto rec = ProcessJson::FromJson(json, &why);
  if (!rec) {
    engine::Debug::LogError("task record of chain " + std::to_string(processID) + " cannot be read: " + why);
    return false;
  }
  UserData& store = UserData::Instance();
  // The record in memory wins, so loading again does not overwrite progress made since.
  if (store.TaskProcessJsonDic.count(processID)) return true;
  store.TaskProcessJsonDic[processID] = std::make_shared<ProcessJson>(*rec);
  // A waiting record gets its first chance here, with no event reported, so only conditions on the
  // player's state can start it.
  if (rec->PIndex == -1) {
    auto row = CSVTask_process::GetTask_process(processID);
    if (row && Startable(*row) && CheckProcessInvoke(*row, 0, 0, -1, -1, -1, -1, -1, -1)) {
      Start(*rec, *row);
      engine::Debug::LogError("激活流 " + std::to_string(processID));
      // Replaces the waiting record stored a few lines above with the started one.
      SaveTaskProcessData(processID, *rec, true);
    }
  }
  // Built after the start check, because the live chain copies the record and would otherwise stay
  // waiting.
  store.ProcessData[rec->PID] = std::make_shared<ProcessInfo>(*rec);
  return true;
}

void TaskChains::InitTaskProcessJson(bool /*isFirst*/) {
  UserData& store = UserData::Instance();
  const auto downloaded = store.TaskData;  // loading saves into TaskData
  for (const auto& [id, text] : downloaded) LoadTaskProcessJson(id, text);

  // Rebuilt from the table under each row's own id. RefreshTaskProcess walks this dictionary, so
  // chains missing from it are never started there.
  store.pExcelDict.clear();
  if (auto all = CSVTask_process::GetAllDic(true))
    for (const auto& [key, row] : *all)
      if (row) store.pExcelDict.Set(row->taskProcess_id, row);

  for (const auto& [id, row] : store.pExcelDict) {
    // Any record, whether waiting, running or finished, keeps the chain from being started a
    // second time.
    if (store.TaskProcessJsonDic.count(id)) continue;
    if (!CheckProcessInvoke(*row, 0, 0, -1, -1, -1, -1, -1, -1)) continue;
    // Start reads the first sub-task, so an empty list has to be skipped before it.
    if (row->taskProcess_subTasks.empty()) {
      engine::Debug::LogError("chain " + std::to_string(id) + " has no sub-tasks");
      continue;
    }
    ProcessJson rec;
    rec.Reset(id);
    Start(rec, *row);
    SaveTaskProcessData(id, rec, true);
    store.ProcessData[id] = std::make_shared<ProcessInfo>(rec);
  }
}

// Starts the chains whose conditions hold after one event. Running and finished chains are passed
// over; those without a live object and those waiting at -1 are tried.
void TaskChains::RefreshTaskProcess(int resID, int resInsID, int dialogID, int dialogChoose, int finishedProcessID,
                                    int finishedTaskID, int productID, int buildingID,
                                    const std::function<void()>& fun) {
  UserData& store = UserData::Instance();
  bool anyHeld = false;
  std::vector<std::shared_ptr<const CSVTask_process>> rows;
  // The row pointers are copied first, so the loop does not depend on the dictionary staying
  // unchanged while chains start.
  for (const auto& [id, row] : store.pExcelDict) rows.push_back(row);
  for (const auto& row : rows) {
    const int id = row->taskProcess_id;
    auto live = Find(id);
    // A downloaded record still waiting (-1) gets its chance here too.
    const bool waiting = live && live->json.PIndex == -1;
    if (live && !waiting) continue;
    if (!CheckProcessInvoke(*row, resID, resInsID, dialogID, dialogChoose, finishedProcessID, finishedTaskID,
                            productID, buildingID))
      continue;
    // Set before the startable test, so the callback also runs when a condition held but its row
    // could not start.
    anyHeld = true;
    if (!Startable(*row)) continue;
    if (waiting) {
      ProcessJson rec = live->json;
      Start(rec, *row);
      // The live object is updated in place, so code already holding it sees the start. Refresh is
      // enough, since Set would only read the two building ids again.
      live->Refresh(rec);
      SaveTaskProcessData(id, live->json, true);
      continue;
    }
    ProcessJson rec;
    rec.Reset(id);
    Start(rec, *row);
    SaveTaskProcessData(id, rec, true);
    store.ProcessData[id] = std::make_shared<ProcessInfo>(rec);
  }
  // Runs once after the whole pass, however many chains held.
  if (fun && anyHeld) fun();
}

// ---------------------------------------------------------------- results

void TaskChains::ApplyResults(const std::vector<int>& codes, const std::vector<int>& targets,
                              const std::vector<int>& values, int processID, bool fromDialog) {
  // Codes and targets are paired by position, so lists of unequal length apply nothing at all.
  if (codes.empty() || codes.size() != targets.size()) return;
  // Values are optional: for a list of another length they read as 0, and the codes that need one
  // are skipped below.
  const bool haveValues = values.size() == targets.size();
  ZVK::EventManager& bus = ZVK::EventManager::Instance();
  for (std::size_t k = 0; k < codes.size(); ++k) {
    const int code = codes[k];
    const int target = targets[k];
    if ((code == 2 || code == 3 || code == 5) && !haveValues) {
      engine::Debug::LogError("result " + std::to_string(code) + " of chain " + std::to_string(processID) +
                              " has no value list of the targets' length; skipped");
      // Skips this entry only; later ones in the list are still applied.
      continue;
    }
    const int value = haveValues ? values[k] : 0;
    switch (code) {
      case 1:
        // Target 0 names no item, so there is nothing to move to.
        if (target == 0) break;
        if (auto item = TaskWorld::GetTarItemById(target))
          bus.Notify(EventDefine::MoveToTargetItem, false, item->instanceId, 1);
        break;
      case 2: {
        IntDict reward;
        // The target is the item and the value its amount, handed over as a one-entry dictionary.
        reward.insert(target, value);
        TaskWorld::FlyReward(processID, reward);
        if (fromDialog) engine::Debug::LogWarning("fly rewards");
        break;
      }
      case 3:
        // The value is a repeat count: 3 makes three calls for the same target, 0 or less makes
        // none.
        for (int n = 0; n < value; ++n) TaskWorld::GenerateAnimal(target);
        engine::Debug::LogWarning(fromDialog ? "add animals  " + std::to_string(values.size()) : "add animals");
        break;
      case 5:
        // Each entry names its own map and area type.
        if (auto area = CSVArea_info::GetArea_info(target, value)) {
          UserData::Instance().AddCurMapArea(area->area_id);
          engine::Debug::LogWarning("unlock  :" + std::to_string(target) + "  area  :" + std::to_string(area->area_id));
        }
        break;
      case 6: TaskWorld::CreateRole(target); break;
      case 7: bus.Notify(EventDefine::AltarShow); break;
      case 8: bus.Notify(EventDefine::TradeShow); break;
      case 9:
        // A missing item or one of another kind is passed over without a log entry.
        if (auto item = TaskWorld::GetTarItemById(target); item && item->kind == TaskItemKind::Productor)
          TaskWorld::FinishAllProduction(*item);
        break;
      default: break;
    }
  }
}

// Wraps one entry into lists of length one, so the length checks in ApplyResults pass. Only the
// codes listed here are let through; 1, 2 and 9 do nothing on this path.
void TaskChains::SubProcessFinishEffect(int result, int target, int value, int processID) {
  switch (result) {
    case 3:
    case 5:
    case 7:
    case 8:
      ApplyResults({result}, {target}, {value}, processID, false);
      break;
    case 6:
      engine::Debug::LogWarning("CreateRole");
      ApplyResults({result}, {target}, {value}, processID, false);
      break;
    default: break;
  }
}
