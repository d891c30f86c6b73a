/*
 * Keeps one process-wide on/off flag and an optional folder override; reading the setting file
 * only returns an answer, so a caller must pass it to Set before the gate changes.
 */
#include "engine/device/DeveloperGate.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/device/Application.h"
#include "engine/device/Log.h"

namespace engine {

namespace {
bool g_on = false;
std::filesystem::path g_folder;
}

bool DeveloperGate::IsOn() { return g_on; }

void DeveloperGate::Set(bool on) { g_on = on; }

std::filesystem::path DeveloperGate::Folder() {
  if (!g_folder.empty()) return g_folder;
  return Application::persistentFolder() / "developer";
}

void DeveloperGate::SetFolder(std::filesystem::path folder) { g_folder = std::move(folder); }

bool DeveloperGate::ReadSetting(const std::filesystem::path& folder) {
  const auto file = folder / "developer.json";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  std::ifstream in(file);
  // With exceptions turned off, bad text gives a discarded value, which the next check turns into
  // off.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log(LogLevel::Warning, "developer.json is not a JSON object; developer tools stay off");
    return false;
  }
  const auto it = j.find("developer");
  // Only a JSON true counts; the number 1 or a quoted "true" reads as off.
  return it != j.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace engine
