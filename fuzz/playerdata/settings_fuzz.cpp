// The settings file "GameSetting.json" sits in the persistent folder for
// anyone to edit or break: any bytes give a settings record (a broken file is
// kept aside and replaced by the defaults), an old password moves out of the
// file, and what the game writes back reads back the same.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "playerdata/store/UserData.h"
#include "fuzz/ScratchDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path& dir = fuzzing::ScratchDir();
  static const auto credentials = std::make_shared<MemoryCredentialStore>();
  static const bool once = [] {
    engine::Application::SetPaths(dir, dir / "packaged", dir / "resources");
    UserData::SetCredentialStore(credentials);
    return true;
  }();
  (void)once;
  engine::LogCapture quiet;
  const auto file = dir / "GameSetting.json";
  credentials->Remove();
  UserData::Data.reset();
  utils_test::WriteBytes(file, std::string(reinterpret_cast<const char*>(data), size));

  UserData& store = UserData::Instance();
  store.LoadSettingData();
  if (!UserData::Data) __builtin_trap();
  // Whatever was read, the file left behind is a whole record without the password.
  const nlohmann::json left = nlohmann::json::parse(utils_test::ReadBytes(file), nullptr, false);
  if (!left.is_object() || left.contains("Password")) __builtin_trap();

  if (!store.SaveSettingData()) __builtin_trap();
  const std::string written = utils_test::ReadBytes(file);
  UserData::Data.reset();
  if (!store.LoadSettingData() || !store.SaveSettingData() || utils_test::ReadBytes(file) != written) __builtin_trap();
  return 0;
}
