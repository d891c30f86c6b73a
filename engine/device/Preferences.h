#pragma once
// Key-value preferences kept in "<persistent folder>/Preferences.json".
// Loaded on first use (and again when the persistent folder changes); written
// by Save() and, when changed, at the application's quit, atomically (a
// temporary file, then a rename). A broken file is logged, kept beside as
// "Preferences.json.broken" and read as empty.
#include <string>
#include <string_view>

namespace engine {

class Preferences {
 public:
  // A key holds one type; reading it as another gives the fallback.
  static int GetInt(std::string_view key, int fallback = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float fallback = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view fallback = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // False (logged) when the file could not be written; the old file is kept.
  static bool Save();
  // Saves only when something changed since the last load or save.
  static bool SaveIfChanged();

  static constexpr const char* kFileName = "Preferences.json";
  // Forgets what is in memory (unsaved changes too); the next call reads the file again.
  static void Reload();
};

}  // namespace engine
