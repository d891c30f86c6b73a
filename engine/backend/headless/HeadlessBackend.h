#pragma once
// Runs the engine without a window: tests drive it frame by frame on a
// simulated clock. Each frame advances Time and (unless a test installed its
// own WallClock source) the wall clock by the frame's milliseconds.
#include <cstdint>
#include <filesystem>
#include <functional>

namespace engine {

struct HeadlessConfig {
  std::filesystem::path persistentFolder;  // empty: a fresh temporary folder
  std::filesystem::path packagedFolder;
  std::filesystem::path resourcesPath;
  std::filesystem::path sceneFolder;
  int screenWidth = 1920;
  int screenHeight = 1080;
  // Local wall-clock start in ms since 1970; 0 = the system clock's now.
  std::int64_t wallClockStartMs = 0;
  bool resetEngine = true;  // Runtime::Reset() at Init and Shutdown
};

class HeadlessBackend {
 public:
  HeadlessBackend() = default;
  ~HeadlessBackend();
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  void Init(const HeadlessConfig& config = {});
  // Sends the application quit once: the game saves and sends what it must,
  // so call it while the connection is still open.
  void SendQuit();
  // Sends the quit unless SendQuit did, restores the wall clock, resets the engine.
  void Shutdown();

  // One frame of ms simulated milliseconds.
  void Frame(float ms = 16.0f);
  void RunFrames(int n, float ms = 16.0f);
  // Frames until pred() is true (checked before each frame); true when it was.
  bool RunUntil(const std::function<bool()>& pred, int maxFrames = 1000, float ms = 16.0f);
  // Frames of ms until totalMs have passed (the last frame may be shorter).
  void Advance(float totalMs, float ms = 16.0f);

  // Simulated milliseconds since Init.
  double ElapsedMs() const { return elapsedMs_; }
  std::int64_t WallClockMs() const;
  // Moves the simulated wall clock to localMs (later frames go on from there);
  // false when the clock is not the backend's own.
  bool SetClock(std::int64_t localMs);
  bool QuitRequested() const;

 private:
  bool initialized_ = false;
  bool quitSent_ = false;
  bool ownsClock_ = false;
  bool ownsTempDir_ = false;
  bool resetEngine_ = true;
  double elapsedMs_ = 0;
  std::int64_t wallStartMs_ = 0;
  std::filesystem::path tempDir_;
};

}  // namespace engine
