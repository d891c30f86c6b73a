/*
 * Turns the player data store into JSON files under the persistent folder and reads them back.
 * Save is the middle step: FromStore copies the store into text-keyed maps, ToJson writes them
 * out, and FromJson checks and rebuilds them for UserData::LoadUser. Scene data travels in its own
 * record, one file per map. Load has to run before the methods that use fileFolderPath or
 * fileOnePath, while the static ResetFile works out the folder itself. Write failures are logged,
 * not passed to the caller.
 */
#include "playerdata/store/SaveTool.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/device/Preferences.h"
#include "framework/utils/AtomicFile.h"
#include "framework/utils/FileUtil.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVExmap_info.h"

namespace fs = std::filesystem;

namespace {

nlohmann::ordered_json MapJson(const InsertionMap<std::string, std::string>& m) {
  nlohmann::ordered_json o = nlohmann::ordered_json::object();
  for (const auto& [k, v] : m) o[k] = v;
  return o;
}

// A missing or null member leaves the output untouched; any other non-object, or a value that is
// not text, throws. The plain json type iterates its keys in text order, so "10" comes before "9"
// whatever the order in the file.
void ReadMap(const nlohmann::json& j, const char* name, InsertionMap<std::string, std::string>& out) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return;
  if (!it->is_object()) throw std::runtime_error(std::string(name) + " is not an object");
  for (auto e = it->begin(); e != it->end(); ++e) {
    if (!e->is_string()) throw std::runtime_error(std::string(name) + " holds a non-text value");
    out.Set(e.key(), e->get<std::string>());
  }
}

}  // namespace

Save Save::FromStore() {
  Save save;
  try {
    const UserData& store = UserData::Instance();
    if (!store.DelectData.empty()) save.DelectData = store.DelectData;
    for (const auto& [id, v] : store.BaseData) save.BaseData.Set(std::to_string(id), std::to_string(v));
    for (const auto& [key, text] : store.ItemData) save.ItemData.Set(std::to_string(key), text);
    save.DetailData = store.DetailData;
    for (const auto& [id, text] : store.TaskData) save.TaskData.Set(std::to_string(id), text);
  } catch (const std::exception& e) {
    // What was copied before the failure is still returned.
    engine::Debug::LogError(std::string("Save 构建失败") + e.what());
  }
  return save;
}

std::string Save::ToJson() const {
  nlohmann::ordered_json j;
  j["BaseData"] = MapJson(BaseData);
  j["DetailData"] = MapJson(DetailData);
  j["ItemData"] = MapJson(ItemData);
  j["TaskData"] = MapJson(TaskData);
  j["DelectData"] = DelectData;
  // The indent of -1 puts the record on one line, which LoadUserData relies on when it reads only
  // the first line. The replace handler substitutes U+FFFD for invalid UTF-8, where the default
  // handler would throw.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Save Save::FromJson(const std::string& text) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw std::runtime_error("not a save record");
  Save save;
  ReadMap(j, "BaseData", save.BaseData);
  ReadMap(j, "DetailData", save.DetailData);
  ReadMap(j, "ItemData", save.ItemData);
  ReadMap(j, "TaskData", save.TaskData);
  if (auto it = j.find("DelectData"); it != j.end() && !it->is_null()) {
    if (!it->is_array()) throw std::runtime_error("DelectData is not a list");
    for (const auto& e : *it) {
      if (!e.is_number_integer()) throw std::runtime_error("DelectData holds a non-integer");
      save.DelectData.push_back(e.get<int>());
    }
  }
  return save;
}

void SaveTool::Load() {
  fs::path folder = fs::path(engine::Application::persistentFolder()) / "File";
  fileFolderPath = folder.string();
  fileOnePath = (folder / "data.json").string();
}

void SaveTool::ResetFile() {
  const fs::path folder = fs::path(engine::Application::persistentFolder()) / "File";
  std::error_code ec;
  fs::remove(folder / "data.json", ec);
  // Both ends are included, so 10001 names are tried. The error_code form does not throw, and a
  // missing file is no error.
  for (int id = 30000; id <= 40000; ++id) fs::remove(folder / ("map_" + std::to_string(id) + ".json"), ec);
  engine::Preferences::DeleteAll();
  engine::Preferences::Save();
}

void SaveTool::ResetData() {
  ResetFile();
  engine::Application::Quit();
}

// The leading :: is needed because the member function Save hides the struct of that name.
void SaveTool::SaveUserData(const std::string& path) { SaveMql(fileFolderPath, path, ::Save::FromStore().ToJson()); }

void SaveTool::SaveSceneData() {
  const UserData& store = UserData::Instance();
  if (store.SceneData.empty()) return;
  const ::SceneData* record = store.SceneData.find(store.CurMapId);
  if (!record) return;
  auto text = record->ToJson();
  if (!text) return;
  SaveMql(fileFolderPath, (fs::path(fileFolderPath) / ("map_" + std::to_string(store.CurMapId) + ".json")).string(),
          *text);
}

void SaveTool::SaveMql(const std::string& folder, const std::string& path, const std::string& json) {
  // Refusing an empty text keeps an existing file from being replaced by nothing.
  if (json.empty() || path.empty()) return;
  std::error_code ec;
  if (!folder.empty()) fs::create_directories(folder, ec);
  std::string error;
  if (!ZVK::AtomicFile::Write(path, json, error)) engine::Debug::LogError("SaveMql: " + error);
}

void SaveTool::LoadUserData() {
  auto text = ZVK::FileUtil::ReadAllText(fileOnePath);
  if (!text) throw std::runtime_error("cannot read " + fileOnePath);
  const std::string line = text->substr(0, text->find('\n'));
  UserData::Instance().LoadUser(::Save::FromJson(line));
}

void SaveTool::LoadUserData(const std::string& json) {
  if (json.empty()) return;
  try {
    // The text is decoded before LoadUser is entered, so one that does not parse leaves the store
    // as it was.
    UserData::Instance().LoadUser(::Save::FromJson(json));
  } catch (const std::exception&) {
  }
}

void SaveTool::LoadSceneData() {
  auto all = CSVExmap_info::GetAllDic(true);
  if (!all) return;
  // The table decides which files are looked for. A map whose file is missing, unreadable or
  // yields no record is skipped without stopping the rest.
  for (const auto& [key, row] : *all) {
    if (!row) continue;
    const fs::path file = fs::path(fileFolderPath) / ("map_" + std::to_string(row->id) + ".json");
    std::error_code ec;
    if (!fs::exists(file, ec)) continue;
    auto text = ZVK::FileUtil::ReadAllText(file.string());
    if (!text) continue;
    if (auto record = ::SceneData::FromJson(*text)) UserData::Instance().LoadScene(*record);
  }
}
