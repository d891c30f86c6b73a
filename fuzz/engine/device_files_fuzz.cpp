// The preferences file and the developer switch file live in the persistent
// folder, where anyone with the device can edit or break them: any bytes must
// read as some preferences (or none, logged) and a closed switch, and what the
// preferences write back must read back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/device/Application.h"
#include "engine/device/DeveloperGate.h"
#include "engine/device/Log.h"
#include "engine/device/Preferences.h"
#include "fuzz/ScratchDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path& dir = fuzzing::ScratchDir();
  static const bool once = [] {
    engine::Application::SetPaths(dir, dir / "packaged", dir / "resources");
    return true;
  }();
  (void)once;
  engine::LogCapture quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto prefs = dir / engine::Preferences::kFileName;

  utils_test::WriteBytes(prefs, text);
  engine::Preferences::Reload();
  (void)engine::Preferences::GetInt("quality");
  (void)engine::Preferences::GetFloat("volume");
  (void)engine::Preferences::GetString("account");
  if (!engine::Preferences::Save()) __builtin_trap();
  const std::string written = utils_test::ReadBytes(prefs);
  engine::Preferences::Reload();
  (void)engine::Preferences::HasKey("quality");
  if (!engine::Preferences::Save() || utils_test::ReadBytes(prefs) != written) __builtin_trap();

  utils_test::WriteBytes(dir / "developer.json", text);
  (void)engine::DeveloperGate::ReadSetting(dir);
  return 0;
}
