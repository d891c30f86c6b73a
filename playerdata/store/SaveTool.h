#pragma once
// Local save files. The player's progress lives on the server, so nothing
// writes a local save in play: Save and the pause and quit hooks do nothing on
// purpose. The developer reset deletes the local files and the preferences.
#include <string>
#include <vector>

#include "framework/Singleton.h"
#include "framework/core/InsertionMap.h"

// A snapshot of the player data store keyed by text, as the local user-data
// file would hold it.
struct Save {
  InsertionMap<std::string, std::string> BaseData;
  InsertionMap<std::string, std::string> DetailData;
  InsertionMap<std::string, std::string> ItemData;
  InsertionMap<std::string, std::string> TaskData;
  std::vector<int> DelectData;

  Save() = default;
  // From the single store instance.
  static Save FromStore();

  std::string ToJson() const;
  // Throws std::runtime_error when the text is no such record.
  static Save FromJson(const std::string& text);
};

class SaveTool : public Singleton<SaveTool> {
 public:
  static inline const std::string saveFileOneName = "data.json";
  static inline const std::string saveFolder = "File";
  std::string saveFileTwoName = "data.json";
  std::string _versions;

  std::string fileFolderPath;
  std::string fileOnePath;

  // Sets the local save paths; reads nothing.
  void Load();
  void Save() {}
  void DoOnApplicationPause(bool paused) {}
  void DoOnApplicationQuit() {}

  // Deletes "File/data.json", the scene files "File/map_<id>.json" of ids
  // 30000 to 40000 and every preference. The server's copy is untouched.
  static void ResetFile();
  // ResetFile, then quit.
  void ResetData();

  // The local writers and readers; nothing in the game starts them.
  void SaveUserData(const std::string& path);
  void SaveSceneData();
  void SaveMql(const std::string& folder, const std::string& path, const std::string& json);
  // Throws when the file cannot be read or parsed.
  void LoadUserData();
  // Ignores an empty text and any failure.
  void LoadUserData(const std::string& json);
  void LoadSceneData();
};
