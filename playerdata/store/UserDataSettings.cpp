// The local settings file "GameSetting.json": sound switches, layout, last
// notice and last account. The password never enters it; it lives in the
// credential store.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <type_traits>
#include <nlohmann/json.hpp>

#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "framework/utils/AtomicFile.h"
#include "framework/utils/FileUtil.h"
#include "playerdata/store/UserData.h"

std::shared_ptr<GameSettingData> UserData::Data;
bool UserData::isHorizontal = false;
std::string UserData::ServiceNotice;

namespace {

std::shared_ptr<ICredentialStore>& CredentialSlot() {
  static std::shared_ptr<ICredentialStore> store;
  return store;
}

// Members in the file's order. Non-ASCII text is written as UTF-8 itself
// (readable Chinese notices); quotes, backslashes and control characters stay
// escaped, so the file is always valid JSON.
std::string ToJsonText(const GameSettingData& d) {
  nlohmann::ordered_json j;
  j["notice"] = d.notice;
  j["music"] = d.music;
  j["musicEffect"] = d.musicEffect;
  j["layout"] = d.layout;
  if (d.UserName)
    j["UserName"] = *d.UserName;
  else
    j["UserName"] = nullptr;
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::string error;
  if (ZVK::AtomicFile::Write(path, text, error)) return true;
  engine::Debug::LogError("GameSetting.json cannot be written: " + error);
  return false;
}

// A whole number that T holds exactly; anything else (1e300, 2.5, 2^40 for an int) is refused.
template <class T>
bool FitsWhole(const nlohmann::json& v) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
  if (v.is_number_integer()) {
    const auto n = v.get<std::int64_t>();
    return n >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
           (n < 0 || static_cast<std::uint64_t>(n) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()));
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    return std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(std::numeric_limits<T>::min()) &&
           d <= static_cast<double>(std::numeric_limits<T>::max());
  }
  return false;
}

template <class T>
void ReadMember(const nlohmann::json& j, const char* name, T& out) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return;
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    if (it->is_number() && !FitsWhole<T>(*it)) {
      engine::Debug::LogWarning(std::string("GameSetting.json: member \"") + name + "\" is out of range; default kept");
      return;
    }
  }
  try {
    out = it->get<T>();
  } catch (const nlohmann::json::exception&) {
    engine::Debug::LogWarning(std::string("GameSetting.json: member \"") + name + "\" has the wrong type; default kept");
  }
}

}  // namespace

void UserData::SetCredentialStore(std::shared_ptr<ICredentialStore> store) { CredentialSlot() = std::move(store); }

ICredentialStore& UserData::Credentials() {
  auto& slot = CredentialSlot();
  if (!slot) slot = std::make_shared<FileCredentialStore>(std::filesystem::path(engine::Application::persistentFolder()));
  return *slot;
}

std::string UserData::SettingDataPath() {
  return (std::filesystem::path(engine::Application::persistentFolder()) / "GameSetting.json").string();
}

void UserData::CreateSettingJson() {
  Data = std::make_shared<GameSettingData>();
  WriteFile(SettingDataPath(), ToJsonText(*Data));
}

bool UserData::LoadSettingData() {
  const std::string path = SettingDataPath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) CreateSettingJson();

  std::optional<std::string> text = ZVK::FileUtil::ReadAllText(path);
  nlohmann::json j;
  if (text) j = nlohmann::json::parse(*text, nullptr, false);
  if (!text || j.is_discarded() || !j.is_object()) {
    // Never half-read: the broken file is kept aside for a look and replaced
    // by the defaults, so the next start reads a good file.
    engine::Debug::LogError("GameSetting.json holds no settings record; it is kept as GameSetting.json.bad and "
                            "replaced by the defaults: " + path);
    if (auto raw = ZVK::FileUtil::ReadAllBytes(path)) {
      std::string error;
      if (!ZVK::AtomicFile::Write(path + ".bad", std::string_view(reinterpret_cast<const char*>(raw->data()), raw->size()),
                                  error))
        engine::Debug::LogError("GameSetting.json.bad cannot be written: " + error);
    }
    auto defaults = std::make_shared<GameSettingData>();
    WriteFile(path, ToJsonText(*defaults));
    if (!Data) {
      defaults->Password = Credentials().Get();
      Data = defaults;
    }
    return false;
  }

  auto record = std::make_shared<GameSettingData>();
  ReadMember(j, "notice", record->notice);
  ReadMember(j, "music", record->music);
  ReadMember(j, "musicEffect", record->musicEffect);
  ReadMember(j, "layout", record->layout);
  auto user = j.find("UserName");
  if (user != j.end() && user->is_string()) record->UserName = user->get<std::string>();

  // An older file may still carry the password: move it into the credential
  // store and rewrite the file without it. A run whose store forgets (a
  // headless one) still moves it into the lasting store, or it would be gone
  // with the run; the file keeps it until it is kept there.
  bool had_password = false;
  bool kept = true;
  auto pw = j.find("Password");
  if (pw != j.end()) {
    had_password = true;
    if (pw->is_string() && !pw->get_ref<const std::string&>().empty()) {
      const std::string& old = pw->get_ref<const std::string&>();
      std::optional<FileCredentialStore> own;
      ICredentialStore& lasting =
          Credentials().Lasting() ? Credentials() : own.emplace(engine::Application::persistentFolder());
      // One already stored is newer than the file's.
      if (!lasting.Get()) kept = lasting.Set(old);
      if (!Credentials().Lasting() && !Credentials().Get()) Credentials().Set(old);
    }
  }

  record->Password = Credentials().Get();
  Data = record;
  if (had_password && kept) WriteFile(path, ToJsonText(*Data));
  if (!kept)
    engine::Debug::LogError("GameSetting.json: its password cannot be moved into the credential store; the file "
                            "keeps it until it can");
  return true;
}

bool UserData::SaveSettingData() {
  if (!Data) {
    engine::Debug::LogWarning("SaveSettingData: no settings record loaded; nothing written");
    return false;
  }
  bool ok = WriteFile(SettingDataPath(), ToJsonText(*Data));
  if (Data->Password && !Data->Password->empty())
    ok = Credentials().Set(*Data->Password) && ok;
  else
    Credentials().Remove();
  return ok;
}

std::shared_ptr<GameSettingData> UserData::ResetSetting() {
  if (!Data) Data = std::make_shared<GameSettingData>();
  Data->music = 1;
  Data->musicEffect = 1;
  Data->layout = 2;
  Data->notice.clear();
  Data->UserName = std::string();
  Data->Password = std::string();
  SaveSettingData();
  engine::Debug::LogError("ResetSetting");
  return Data;
}
