/*
 * Holds the application's settings and flags in one process-wide state with plain getters and
 * setters. Only SetPaths reaches outside it, by creating the persistent folder on disk.
 */
#include "engine/device/Application.h"

#include <system_error>

#include "engine/device/Log.h"

namespace engine {
namespace {
struct AppState {
  int targetFrameRate = -1;
  bool runInBackground = false;
  bool quitRequested = false;
  bool focused = true;
  std::filesystem::path persistent, streaming, resources;
  std::string version = "1.0";
};
AppState& S() {
  static AppState s;
  return s;
}
}  // namespace

int Application::targetFrameRate() { return S().targetFrameRate; }
// Zero and negative rates are stored as -1, so a reader has one value to test for no target.
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps <= 0 ? -1 : fps; }
bool Application::runInBackground() { return S().runInBackground; }
void Application::SetRunInBackground(bool run) { S().runInBackground = run; }

const std::filesystem::path& Application::persistentFolder() { return S().persistent; }
const std::filesystem::path& Application::packagedFolder() { return S().streaming; }
const std::filesystem::path& Application::resourcesPath() { return S().resources; }

void Application::SetPaths(std::filesystem::path persistent, std::filesystem::path streamingAssets,
                           std::filesystem::path resources) {
  auto& s = S();
  s.persistent = std::move(persistent);
  s.streaming = std::move(streamingAssets);
  s.resources = std::move(resources);
  // An empty path is stored but creates nothing.
  if (!s.persistent.empty()) {
    std::error_code ec;
    // The error_code form reports failure without throwing a filesystem error. ec is tested
    // instead of the return value, which is also false when the folder already exists. The path
    // stays set even if creation fails.
    std::filesystem::create_directories(s.persistent, ec);
    if (ec) Log(LogLevel::Error, "Cannot create the persistent folder " + s.persistent.string() + ": " + ec.message());
  }
}

// Only raises a flag; it stays up until ClearQuitRequest or ResetForTests lowers it.
void Application::Quit() { S().quitRequested = true; }
bool Application::IsQuitRequested() { return S().quitRequested; }
void Application::ClearQuitRequest() { S().quitRequested = false; }

RuntimePlatform Application::platform() { return RuntimePlatform::Desktop; }
bool Application::isFocused() { return S().focused; }
void Application::SetFocused(bool focused) { S().focused = focused; }
const std::string& Application::version() { return S().version; }
void Application::SetVersion(std::string v) { S().version = std::move(v); }

// The three folder paths survive this reset, so a test that needs other folders must call SetPaths
// itself.
void Application::ResetForTests() {
  auto& s = S();
  s.targetFrameRate = -1;
  s.runInBackground = false;
  s.quitRequested = false;
  s.focused = true;
  s.version = "1.0";
}

}  // namespace engine
