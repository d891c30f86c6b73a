/*
 * Runs the engine without a window, on simulated time. Init sets up paths, screen size and clock,
 * Frame advances the clock and steps the Runtime once, and the other run methods repeat Frame.
 * Shutdown sends the quit, then undoes the clock and the temporary folder. The clock value is a
 * global shared by all instances, so only one backend should be active.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include <atomic>
#include <cmath>
#include <random>
#include <system_error>

#include "engine/core/Runtime.h"
#include "engine/core/WallClock.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/device/Preferences.h"
#include "engine/device/Screen.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {
// The simulated wall clock the backend installs (one backend at a time).
std::atomic<std::int64_t> g_simulatedMs{0};

std::filesystem::path MakeTempDir() {
  std::random_device rd;
  std::error_code ec;
  auto base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  for (int i = 0; i < 100; ++i) {
    auto dir = base / ("engine-headless-" + std::to_string(rd()));
    // True only for a directory made by this call, so a name already taken leads to another try.
    if (std::filesystem::create_directories(dir, ec)) return dir;
  }
  return base / "engine-headless";
}
}  // namespace

HeadlessBackend::~HeadlessBackend() { Shutdown(); }

void HeadlessBackend::Init(const HeadlessConfig& config) {
  // A second Init ends the running session first, including its quit message.
  if (initialized_) Shutdown();
  initialized_ = true;
  quitSent_ = false;
  resetEngine_ = config.resetEngine;
  elapsedMs_ = 0;
  if (resetEngine_) Runtime::Reset();
  Application::ResetForTests();

  auto persistent = config.persistentFolder;
  if (persistent.empty()) {
    tempDir_ = MakeTempDir();
    ownsTempDir_ = true;
    persistent = tempDir_;
  }
  Application::SetPaths(persistent, config.packagedFolder, config.resourcesPath);
  Preferences::Reload();
  if (!config.sceneFolder.empty()) SceneManager::SetSceneFolder(config.sceneFolder);
  Screen::SetSize(config.screenWidth, config.screenHeight);

  // A start of 0 means the current time, read before the simulated source is installed.
  wallStartMs_ = config.wallClockStartMs != 0 ? config.wallClockStartMs : WallClock::NowMilliseconds();
  // A clock source that is already installed is left in charge: Frame then does not move the time
  // and SetClock returns false.
  ownsClock_ = !WallClock::HasSource();
  if (ownsClock_) {
    g_simulatedMs = wallStartMs_;
    WallClock::SetSource([] { return g_simulatedMs.load(); });
  }
}

void HeadlessBackend::SendQuit() {
  if (!initialized_ || quitSent_) return;
  // Set before sending, so a quit handler that calls back here does not send it twice.
  quitSent_ = true;
  Runtime::SendApplicationQuit();
}

void HeadlessBackend::Shutdown() {
  if (!initialized_) return;
  // Has to come while initialized_ is still true, or SendQuit would do nothing, and before the
  // temporary folder is removed.
  SendQuit();
  initialized_ = false;
  if (resetEngine_) Runtime::Reset();
  if (ownsClock_) WallClock::Reset();
  ownsClock_ = false;
  Application::ClearQuitRequest();
  // Only a folder made by Init is deleted; one given in the config stays.
  if (ownsTempDir_) {
    std::error_code ec;
    std::filesystem::remove_all(tempDir_, ec);
    ownsTempDir_ = false;
    Application::SetPaths({}, {}, {});
    Preferences::Reload();
  }
}

void HeadlessBackend::Frame(float ms) {
  // Written this way round so that NaN becomes 0 as well as negative steps.
  if (!(ms >= 0)) ms = 0;
  elapsedMs_ += ms;
  // Rounds the total, not each step: five frames of 0.4 ms add 2 ms, where rounding each would add
  // none. The clock moves before the step, so code run in it sees the new time.
  if (ownsClock_) g_simulatedMs = wallStartMs_ + static_cast<std::int64_t>(std::llround(elapsedMs_));
  Runtime::Step(ms / 1000.0f);
}

bool HeadlessBackend::SetClock(std::int64_t localMs) {
  if (!initialized_ || !ownsClock_) return false;
  // Shifts the start so later frames continue from the new time: with 5000 ms elapsed, setting
  // 100000 stores 95000, and a 16 ms frame then gives 100016.
  wallStartMs_ = localMs - static_cast<std::int64_t>(std::llround(elapsedMs_));
  g_simulatedMs = localMs;
  return true;
}

void HeadlessBackend::RunFrames(int n, float ms) {
  for (int i = 0; i < n; ++i) Frame(ms);
}

// Tests before each frame and once after the last, so a condition that already holds runs no
// frame.
bool HeadlessBackend::RunUntil(const std::function<bool()>& pred, int maxFrames, float ms) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    Frame(ms);
  }
  return pred();
}

void HeadlessBackend::Advance(float totalMs, float ms) {
  if (!(ms > 0)) ms = 16.0f;
  // Advancing 40 ms by 16 runs frames of 16, 16 and 8. The small threshold stops a rounding
  // remainder from causing an extra frame.
  while (totalMs > 1e-4f) {
    float step = totalMs < ms ? totalMs : ms;
    Frame(step);
    totalMs -= step;
  }
}

std::int64_t HeadlessBackend::WallClockMs() const { return WallClock::NowMilliseconds(); }
bool HeadlessBackend::QuitRequested() const { return Application::IsQuitRequested(); }

}  // namespace engine
