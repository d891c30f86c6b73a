/*
 * Edits the player's records through the UserData singleton and writes map layouts and store
 * tables out as JSON files. The record edits change the in-memory dictionaries and then pass each
 * record on as text to a store setter or to TaskChains. The dumps build parallel key and value
 * lists, and their file writes go through WriteFile, which turns a failure into a log line and
 * false. The scene dump first rebuilds the scene records from the placed items, while the other
 * table dumps take the store as it stands.
 */
#include "devtools/gm/UserDataEditor.h"

#include <exception>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "assets/core/AssetManager.h"
#include "city/scene/CitySceneManager.h"
#include "engine/device/DeveloperGate.h"
#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "framework/utils/AtomicFile.h"
#include "mapitems/item/BaseItemScript.h"
#include "playerdata/records/BuildRecords.h"
#include "playerdata/store/UserData.h"
#include "tasks/chains/ProcessInfo.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVDialog_info.h"
#include "tables/CSVEditor.h"
#include "tables/CSVEx_global.h"
#include "tables/CSVExmap_info.h"
#include "tables/CSVTask_info.h"
#include "tables/CSVTask_process.h"

namespace {

const char* const kSavedLine = "===========================   Item保存成功 ==========================";

// A whole file written under a temporary name; a failure is logged and false.
bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::string error;
  if (ZVK::AtomicFile::Write(path, text, error)) return true;
  engine::Debug::LogError("developer tools: cannot write " + path.generic_string() + ": " + error);
  return false;
}

// Thrown by ChooseLevel when an instance key has no item id. FinishPass catches it; any other
// caller of ChooseLevel has to expect it too.
struct MissingInstance : std::exception {};

// One pass of FinishedAllBuilding over one kind of record.
template <class Json>
void FinishPass(const char* kind, std::map<int, Json>& dic, bool (UserData::*setter)(int, const std::string&, bool)) {
  UserData& store = UserData::Instance();
  // New records are collected here first, so an exception halfway leaves dic untouched: either the
  // whole pass is applied or none of it.
  std::map<int, Json> done;
  try {
    for (const auto& [key, record] : dic) {
      Json copy = record;
      copy.lv = UserDataEditor::ChooseLevel(key, record.lv);
      copy.uplv = 0;
      done[key] = copy;
    }
  } catch (const MissingInstance&) {
    engine::Debug::LogError(std::string("error ") + kind + ": an instance id has no item id; the pass stops");
    // Emptying the collection turns the loop below into a no-op for this kind; the passes for the
    // other kinds still run.
    done.clear();
  }
  // The setters run in a loop over the separate collection, so no iteration over dic is open while
  // they work on the store. A record that yields no text is still replaced in dic, but its setter
  // is not called.
  for (const auto& [key, record] : done) {
    dic[key] = record;
    if (auto text = record.ToJson()) (store.*setter)(key, *text, true);
  }
}

}  // namespace

bool UserDataEditor::SetValueEditor(int id, int num) {
  UserData& store = UserData::Instance();
  store.SetValue(id, num, true);
  // The value must be set first: the volume is recomputed from the changed store, and the
  // notification goes last so that listeners read final numbers.
  store.RefreshCurVolume();
  ZVK::EventManager::Instance().Notify(EventDefine::MenuRefreshInfo, 0);
  return false;
}

// Returns the level of the first row of the item that meets one of three rules, so the table's
// iteration order matters. Example with lockLv 5, a record at level 1 and unlock_level 0 there: if
// rows come as levels 1, 2, 3 and only level 3 has nextlevel 0, the result is 3; if level 2 has
// unlock_level 6, the loop stops there and returns 2.
int UserDataEditor::ChooseLevel(int key, int level) {
  UserData& store = UserData::Instance();
  auto global = CSVEx_global::GetEx_global(0);
  const int minInstance = global ? global->MinInstanceId : 0;
  auto editor = CSVEditor::GetEditor(0);
  const int lockLv = editor ? editor->lockLv : 0;
  int itemId = key;
  // Keys below MinInstanceId are item ids already. Higher keys are instance ids and are
  // translated, unless the dictionary is empty, in which case the key itself is used.
  if (key >= minInstance && !store.ItemDataIdDic.empty()) {
    const int* found = store.ItemDataIdDic.find(key);
    if (!found) throw MissingInstance{};
    itemId = *found;
  }
  auto current = CSVBuild_info::GetBuild_info(itemId, level);
  if (!current) return level;
  const int unlock = current->unlock_level;
  auto rows = CSVBuild_info::GetAllDic(true);
  if (!rows) return level;
  for (const auto& [k, row] : *rows) {
    if (!row || row->id != itemId) continue;
    // This rule does not compare levels: when the current row has an unlock_level above 0, the
    // first row with unlock_level 0 decides.
    if (unlock > 0 && row->unlock_level == 0) return row->level;
    if (row->level >= level && row->nextlevel == 0) return row->level;
    if (row->level >= level && row->unlock_level > lockLv) return row->level;
  }
  return level;
}

void UserDataEditor::FinishedAllBuilding() {
  UserData& store = UserData::Instance();
  FinishPass("buildings", store.BuildJsonDic, &UserData::SetBuildJson);
  FinishPass("canteens", store.CanteenJsonDic, &UserData::SetCanteenJson);
  FinishPass("altars", store.AltarJsonDic, &UserData::SetAltarJson);
  FinishPass("producers", store.ProductorJsonDic, &UserData::SetProductorJson);
}

// Works in three stages: rebuild the chain dictionary, save each chain's record and apply its
// sub-tasks' results, then update the live ProcessData entries and save them again.
void UserDataEditor::FinishedAllTask() {
  UserData& store = UserData::Instance();
  // Filled completely before the first result is applied. Without a chain table it stays empty,
  // and only the ProcessData loop and the notification below still run.
  store.pExcelDict.clear();
  auto chains = CSVTask_process::GetAllDic(true);
  if (chains)
    for (const auto& [k, row] : *chains)
      if (row) store.pExcelDict.Set(row->taskProcess_id, row);
  if (chains) {
    for (const auto& [k, row] : *chains) {
      if (!row) continue;
      const int P = row->taskProcess_id;
      if (row->taskProcess_subTasks.empty()) {
        // A chain without sub-tasks has nothing to finish at.
        engine::Debug::LogError("FinishedAllTask: chain " + std::to_string(P) + " has no sub-task; skipped");
        continue;
      }
      auto it = store.TaskProcessJsonDic.find(P);
      if (it == store.TaskProcessJsonDic.end() || !it->second) {
        ProcessJson fresh;
        fresh.Reset(P);
        fresh.Set(P, -2, row->taskProcess_subTasks[0], nullptr);
        TaskChains::SaveTaskProcessData(P, fresh, true);
        // A chain with no record yet also gets a live entry, so the ProcessData loop below covers
        // it as well.
        store.ProcessData[P] = std::make_shared<ProcessInfo>(fresh);
      } else {
        // Works on a copy and keeps the chain's current sub-task id; the live entry is updated in
        // the last loop.
        ProcessJson rec = *it->second;
        rec.Set(rec.PID, -2, rec.PSubTaskID, nullptr);
        TaskChains::SaveTaskProcessData(P, rec, true);
      }
      for (const int S : row->taskProcess_subTasks) {
        // The id picks the table: 1000001 to 2000000 inclusive are task rows, anything else, such
        // as 1000000, is looked up as a dialog.
        if (S >= 1000001 && S <= 2000000) {
          auto task = CSVTask_info::GetTask_info(S);
          // Results and targets are read with the same index, so lists of different length are
          // skipped whole. The value list may be shorter.
          if (!task || task->task_result.empty() || task->task_result.size() != task->task_resultTarget.size())
            continue;
          for (std::size_t i = 0; i < task->task_result.size(); ++i) {
            const int value = i < task->task_resultValue.size() ? task->task_resultValue[i] : 0;
            // The catch sits inside the loop, so one failing result is logged with its sub-task id
            // and the next ones are still applied.
            try {
              TaskChains::SubProcessFinishEffect(task->task_result[i], task->task_resultTarget[i], value, P);
            } catch (const std::exception&) {
              engine::Debug::LogError("error  " + std::to_string(S));
            }
          }
        } else {
          auto dialog = CSVDialog_info::GetDialog_info(S);
          if (!dialog || dialog->task_result.empty() || dialog->task_result.size() != dialog->task_resultTarget.size())
            continue;
          for (std::size_t i = 0; i < dialog->task_result.size(); ++i) {
            // A short value list reads as 0 rather than past its end.
            const int value = i < dialog->task_resultValue.size() ? dialog->task_resultValue[i] : 0;
            TaskChains::SubProcessFinishEffect(dialog->task_result[i], dialog->task_resultTarget[i], value, P);
          }
        }
      }
    }
  }
  // Also reaches live entries whose id is not in the chain table.
  for (auto& [id, info] : store.ProcessData) {
    if (!info) continue;
    info->json.Set(info->json.PID, -2, info->json.PSubTaskID, nullptr);
    TaskChains::SaveTaskProcessData(id, info->json, true);
  }
  ZVK::EventManager::Instance().NotifyEvent(EventDefine::RerfreshTask);
}

std::string UserDataEditor::OriginMapPath(int mapId) {
  return ZVK::AssetManager::EditorSavePath() + "Terrain/" + std::to_string(mapId) + ".json";
}

std::string UserDataEditor::DumpFolder() { return (engine::DeveloperGate::Folder() / "original").generic_string() + "/"; }

bool UserDataEditor::SaveOriginMapEditor() {
  UserData& store = UserData::Instance();
  if (store.CurMapId < 0) return false;
  SceneData record(store.CurMapId);
  if (CitySceneManager* city = CitySceneManager::Instance) {
    for (BaseItemScript* item : city->GetAllItems()) {
      if (!item) continue;
      const Vec3i cell = item->GetPositionInt();
      const ItemDataPtr& d = item->itemData;
      // An item without itemData is written with 1 and 10 in place of n and p.
      ItemData one(item->GetInstanceId(), item->id(), d ? d->n : 1, item->GetLayer(), cell.x, cell.z, d ? d->p : 10);
      auto text = one.ToJson();
      if (!text) continue;
      // Both lists grow together, after the text is known to exist, so index i names the same item
      // in each.
      record.ind.push_back(one.ind);
      record.value.push_back(*text);
    }
  }
  auto text = record.ToJson();
  if (!text) {
    engine::Debug::LogError("SaveOriginMapEditor: the layout of map " + std::to_string(store.CurMapId) + " cannot be written");
    return false;
  }
  if (!WriteFile(OriginMapPath(store.CurMapId), *text)) return false;
  engine::Debug::Log("===========================   OrigialTerrain保存成功 ==========================");
  return true;
}

bool UserDataEditor::ClearOriginMapEditor() {
  UserData& store = UserData::Instance();
  if (store.CurMapId < 0) return false;
  std::error_code ec;
  // With an error code, removing a file that does not exist is no error, so clearing twice also
  // returns true.
  std::filesystem::remove(OriginMapPath(store.CurMapId), ec);
  if (ec) {
    engine::Debug::LogError("ClearOriginMapEditor: " + ec.message());
    return false;
  }
  return true;
}

bool UserDataEditor::SaveAllSceneDataEditor() {
  UserData& store = UserData::Instance();
  for (const auto& [mapId, items] : store.SceneDataDic) {
    if (mapId < 0 || !CSVExmap_info::GetExmap_info(mapId)) continue;
    // Maps handled before this one keep their rebuilt records; the later ones are not touched.
    if (items.empty()) return false;
    SceneData record(mapId);
    for (const auto& [ind, item] : items) {
      if (!item) {
        engine::Debug::LogError("ItemData == null");
        continue;
      }
      // Items that may not be saved at the player's current level are left out of the record.
      if (!item->CheckCanSave(UserData::Level())) continue;
      auto text = item->ToJson();
      if (!text) continue;
      record.ind.push_back(item->ind);
      record.value.push_back(*text);
    }
    store.SceneData.Set(mapId, std::move(record));
  }
  return true;
}

namespace {

// Splits a map into two arrays matched by index: entries 1→5 and 2→7 under "id" give
// {"id":[1,2],"value":[5,7]}. The ordered type keeps the key list ahead of "value" in the text.
template <class Map>
nlohmann::ordered_json Pair(const char* keyName, const Map& map) {
  nlohmann::ordered_json keys = nlohmann::ordered_json::array(), values = nlohmann::ordered_json::array();
  for (const auto& [k, v] : map) {
    keys.push_back(k);
    values.push_back(v);
  }
  nlohmann::ordered_json j;
  j[keyName] = std::move(keys);
  j["value"] = std::move(values);
  return j;
}

bool Dump(const char* file, const nlohmann::ordered_json& j) {
  if (!WriteFile(std::filesystem::path(UserDataEditor::DumpFolder()) / file, j.dump())) return false;
  engine::Debug::Log(kSavedLine);
  return true;
}

}  // namespace

bool UserDataEditor::SaveBaseDataEditor() { return Dump("BaseData.json", Pair("id", UserData::Instance().BaseData)); }
bool UserDataEditor::SaveDetailDataEditor() {
  return Dump("DetailData.json", Pair("name", UserData::Instance().DetailData));
}
bool UserDataEditor::SaveItemDataEditor() { return Dump("ItemData.json", Pair("ind", UserData::Instance().ItemData)); }
bool UserDataEditor::SaveTaskDataEditor() {
  return Dump("TaskData.json", Pair("process_id", UserData::Instance().TaskData));
}

bool UserDataEditor::SaveSceneDataEditor() {
  UserData& store = UserData::Instance();
  // The result is not used: a map without items ends the rebuild early, and the dump goes on with
  // the records the store has.
  SaveAllSceneDataEditor();
  auto maps = CSVExmap_info::GetAllDic(true);
  if (!maps) return true;
  bool ok = true;
  for (const auto& [k, row] : *maps) {
    if (!row) continue;
    store.SaveSceneData(row->id);
    const ::SceneData* record = store.SceneData.find(row->id);
    if (!record) break;
    nlohmann::ordered_json j;
    j["map_id"] = row->id;
    j["ind"] = record->ind;
    j["value"] = record->value;
    // The write stands left of &&, so it runs even after an earlier map failed, and one failure
    // keeps ok false.
    ok = WriteFile(std::filesystem::path(DumpFolder()) / (std::to_string(row->id) + ".json"), j.dump()) && ok;
  }
  return ok;
}

bool UserDataEditor::SaveOriDataEditor() {
  bool ok = SaveBaseDataEditor();
  // Each dump is called before ok is tested, so a failed one does not keep the others from being
  // written.
  ok = SaveDetailDataEditor() && ok;
  ok = SaveItemDataEditor() && ok;
  ok = SaveTaskDataEditor() && ok;
  ok = SaveSceneDataEditor() && ok;
  return ok;
}
