/*
 * Keeps preferences as text in one process-wide map and writes that whole map to a .dat file in
 * the Save folder. PrefsStandalone owns the map and the file format. PrefsWrapper runs Init before
 * it forwards a call there, and its setters then save the file if m_bSaveEveryChangeEnabled is
 * set. Numbers become text when set and are parsed again on each get.
 */
#include "playerdata/store/LocalPrefs.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/device/Log.h"
#include "framework/utils/AtomicFile.h"
#include "framework/utils/JsonUtil.h"
#include "framework/utils/NumberText.h"
#include "framework/utils/Utf.h"
#include "playerdata/store/UserData.h"

namespace fs = std::filesystem;

// ---------------------------------------------------------------- PrefsStandalone

std::map<std::string, std::string>& PrefsStandalone::Repository() {
  // Built on first use, so the map is ready however early a caller comes. The reference returned
  // is the live map: the setters write straight into it.
  static std::map<std::string, std::string> repository;
  EnsureInit();
  return repository;
}

void PrefsStandalone::EnsureInit() {
  static bool done = false;
  if (done) return;
  // Set before the work, so the folder is tried once per process even if creating it fails.
  done = true;
  std::error_code ec;
  fs::create_directories(GetDirectoryPath(), ec);
}

// Worked out on each call, so it follows the current working directory. If that cannot be read,
// the result is the relative path Save.
std::string PrefsStandalone::GetDirectoryPath() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  return (cwd / "Save").string();
}

std::string PrefsStandalone::GetFilePath(const std::string& name) { return GetDirectoryPath() + "/" + name + ".dat"; }

// All types share one set of keys and the last write wins: after SetInt("a", 5), GetString("a",
// "") gives "5".
void PrefsStandalone::SetInt(const std::string& key, int value) { Repository()[key] = std::to_string(value); }
void PrefsStandalone::SetFloat(const std::string& key, float value) { Repository()[key] = playerdata::FloatText(value); }
void PrefsStandalone::SetString(const std::string& key, const std::string& value) { Repository()[key] = value; }

int PrefsStandalone::GetInt(const std::string& key, int defaultValue) {
  auto& repo = Repository();
  auto it = repo.find(key);
  // An empty text counts as missing and gives the default. Text that does not parse throws
  // instead, so callers must expect PrefsFormatError for a key that holds something else.
  if (it == repo.end() || it->second.empty()) return defaultValue;
  auto v = ZVK::NumberText::ParseInteger<int>(it->second);
  if (!v) throw PrefsFormatError("\"" + it->second + "\" is not an integer");
  return *v;
}

float PrefsStandalone::GetFloat(const std::string& key, float defaultValue) {
  auto& repo = Repository();
  auto it = repo.find(key);
  if (it == repo.end() || it->second.empty()) return defaultValue;
  auto v = ZVK::NumberText::ParseFloat(it->second);
  if (!v) throw PrefsFormatError("\"" + it->second + "\" is not a number");
  return *v;
}

// A key stored with an empty text returns the default here, while HasKey still reports it as
// present.
std::string PrefsStandalone::GetString(const std::string& key, const std::string& defaultValue) {
  auto& repo = Repository();
  auto it = repo.find(key);
  if (it == repo.end() || it->second.empty()) return defaultValue;
  return it->second;
}

bool PrefsStandalone::HasKey(const std::string& key) { return Repository().count(key) != 0; }
void PrefsStandalone::DeleteKey(const std::string& key) { Repository().erase(key); }
void PrefsStandalone::DeleteAll() { Repository().clear(); }

void PrefsStandalone::SaveRepository(const std::string& name) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : Repository()) j[k] = v;
  // The file is UTF-16, low byte first: the letter A, 0x0041, becomes the bytes 41 00. The loop
  // adds no byte-order mark, and a character outside the basic plane takes two units, hence four
  // bytes.
  const std::u16string text = ZVK::Utf::ToUtf16(ZVK::JsonUtil::ToJson(j, true, true, "\n"));
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
  }
  std::string error;
  // A failed write is only logged; the map keeps its values and the caller is not told.
  if (!ZVK::AtomicFile::Write(GetFilePath(name), bytes, error))
    engine::Debug::LogError("Error -> SaveRepository = " + error);
}

// Deletes the file but not the map, so a later save under the same name writes the values out
// again. A file that does not exist is not an error.
void PrefsStandalone::DeleteRepository(const std::string& name) {
  std::error_code ec;
  fs::remove(GetFilePath(name), ec);
  if (ec) engine::Debug::LogError("Error -> DeleteRepository = " + ec.message());
}

// ---------------------------------------------------------------- PrefsWrapper

int PrefsWrapper::GetInt(const std::string& key, int defaultValue) {
  Init();
  return PrefsStandalone::GetInt(key, defaultValue);
}
float PrefsWrapper::GetFloat(const std::string& key, float defaultValue) {
  Init();
  return PrefsStandalone::GetFloat(key, defaultValue);
}
std::string PrefsWrapper::GetString(const std::string& key, const std::string& defaultValue) {
  Init();
  return PrefsStandalone::GetString(key, defaultValue);
}
bool PrefsWrapper::HasKey(const std::string& key) {
  Init();
  return PrefsStandalone::HasKey(key);
}
// Changes only the map; the file still holds the key until the next save.
void PrefsWrapper::DeleteKey(const std::string& key) {
  Init();
  PrefsStandalone::DeleteKey(key);
}
void PrefsWrapper::DeleteRepository(const std::string& name) {
  Init();
  PrefsStandalone::DeleteRepository(name);
}
void PrefsWrapper::SetInt(const std::string& key, int value) {
  Init();
  PrefsStandalone::SetInt(key, value);
  SaveEveryChange();
}
void PrefsWrapper::SetFloat(const std::string& key, float value) {
  Init();
  PrefsStandalone::SetFloat(key, value);
  SaveEveryChange();
}
void PrefsWrapper::SetString(const std::string& key, const std::string& value) {
  Init();
  PrefsStandalone::SetString(key, value);
  SaveEveryChange();
}
// Booleans are stored as 0 or 1, and any other integer reads as true. Text that is no integer
// throws, as in GetInt.
bool PrefsWrapper::GetBoolean(const std::string& key) { return GetInt(key, 0) != 0; }
void PrefsWrapper::SetBoolean(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }
// A vector is three float keys: "pos" uses pos_X, pos_Y and pos_Z. A missing component reads as 0
// on its own.
engine::Vector3 PrefsWrapper::GetVector(const std::string& name) {
  return {GetFloat(name + "_X", 0), GetFloat(name + "_Y", 0), GetFloat(name + "_Z", 0)};
}
// Each component goes through SetFloat, so with saving on every change the file is written three
// times.
void PrefsWrapper::SetVector(const std::string& name, engine::Vector3 value) {
  SetFloat(name + "_X", value.x);
  SetFloat(name + "_Y", value.y);
  SetFloat(name + "_Z", value.z);
}
// Works on the given text alone, without Init or the map. Unlike GetInt, it answers bad text with
// the default instead of throwing.
int PrefsWrapper::ParseInt(const std::string& text, int defaultValue) {
  return ZVK::NumberText::ParseInteger<int>(text).value_or(defaultValue);
}
float PrefsWrapper::ParseFloat(const std::string& text, float defaultValue) {
  return ZVK::NumberText::ParseFloat(text).value_or(defaultValue);
}
void PrefsWrapper::DeleteAll() {
  Init();
  PrefsStandalone::DeleteAll();
  // Saves whatever m_bSaveEveryChangeEnabled says, so the emptied map also replaces the contents
  // of the default file.
  PrefsStandalone::SaveRepository(SAVE_GAME_FILE_NAME);
}
void PrefsWrapper::SaveRepository(const std::string& name) {
  Init();
  PrefsStandalone::SaveRepository(name);
}
void PrefsWrapper::LoadRepository(const std::string&) {
  Init();
  PrefsStandalone::Repository();
}
void PrefsWrapper::SaveEveryChange() {
  if (m_bSaveEveryChangeEnabled) PrefsStandalone::SaveRepository(SAVE_GAME_FILE_NAME);
}
