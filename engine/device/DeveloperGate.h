#pragma once
// The one switch in front of every developer tool: the GM panel, cheats and
// dumps, developer keys, the terrain painter, the ragdoll demo. Off in a
// player's run; the app turns it on for `--developer` or the setting file
// "developer.json" ({"developer": true}) in the persistent folder.
// Developer files (map layouts, terrain, dumps) go only under Folder().
#include <filesystem>

namespace engine {

class DeveloperGate {
 public:
  static bool IsOn();
  static void Set(bool on);
  // Reads "developer.json" from the folder; a missing or broken file leaves the gate off.
  static bool ReadSetting(const std::filesystem::path& persistentFolder);

  // The developer folder: set by `--dev-folder`, else "<persistent>/developer".
  static std::filesystem::path Folder();
  // Empty: back to the default.
  static void SetFolder(std::filesystem::path folder);
};

}  // namespace engine
