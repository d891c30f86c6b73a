#pragma once
// The application's settings, folders and quit request.
#include <filesystem>
#include <string>

namespace engine {

enum class RuntimePlatform { Android, IOS, Desktop };

class Application {
 public:
  static int targetFrameRate();  // -1: as fast as the backend goes
  static void SetTargetFrameRate(int fps);
  static bool runInBackground();
  static void SetRunInBackground(bool run);

  // Writable per-application folder (preferences, downloads, saves).
  static const std::filesystem::path& persistentFolder();
  // The packaged data folder shipped with the application (read-only).
  static const std::filesystem::path& packagedFolder();
  // The built-in resources folder.
  static const std::filesystem::path& resourcesPath();
  // The backend (or a test) sets the folders; the persistent one is created.
  static void SetPaths(std::filesystem::path persistent, std::filesystem::path streamingAssets,
                       std::filesystem::path resources);

  // Asks the backend to stop after the current frame.
  static void Quit();
  static bool IsQuitRequested();
  static void ClearQuitRequest();

  static RuntimePlatform platform();  // Desktop here
  static bool isMobilePlatform() { return platform() != RuntimePlatform::Desktop; }
  static bool isPlaying() { return true; }
  static bool isEditor() { return false; }
  static bool isFocused();
  static void SetFocused(bool focused);  // backend
  static const std::string& version();
  static void SetVersion(std::string v);

  // Tests: back to the defaults (paths kept unless cleared by SetPaths).
  static void ResetForTests();
};

}  // namespace engine
