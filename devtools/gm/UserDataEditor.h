#pragma once
// The player-data cheats and dumps of the developer tools. They write through
// the store's ordinary setters, so their changes reach the server by the
// usual end-of-frame upload. Files go only under the developer folder
// (engine::DeveloperGate::Folder()); every write is checked and a failed one
// is logged and answered false. Main thread only.
#include <string>
#include <vector>

class UserDataEditor {
 public:
  // Sets a value with server sync, recomputes the storage in use and
  // refreshes the HUD (200005 [0]). Always false, as the panel expects.
  static bool SetValueEditor(int id, int num);
  // Raises every building, canteen, altar and producer record to its chosen
  // level (ChooseLevel) and clears upgrades under way.
  static void FinishedAllBuilding();
  // The level one record of key K at level L is finished at.
  static int ChooseLevel(int key, int level);
  // Marks every quest chain finished and applies the chains' completion results.
  static void FinishedAllTask();

  // The current map's placed items as its original layout file, and its removal.
  static bool SaveOriginMapEditor();
  static bool ClearOriginMapEditor();
  // Rebuilds the scene record of every known map from its placed items;
  // false at the first map without items.
  static bool SaveAllSceneDataEditor();
  // The five dumps; true when every file was written.
  static bool SaveOriDataEditor();
  static bool SaveBaseDataEditor();
  static bool SaveDetailDataEditor();
  static bool SaveItemDataEditor();
  static bool SaveTaskDataEditor();
  static bool SaveSceneDataEditor();

  // "<developer folder>/data/Terrain/<map>.json" and "<developer folder>/original/".
  static std::string OriginMapPath(int mapId);
  static std::string DumpFolder();
};
