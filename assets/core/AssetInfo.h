#pragma once
// Asset ids: each `assets` row gives an id a folder, a name and a file suffix;
// the registry turns them into the resources path (built-in resources, no
// suffix) and the asset path (the bundle table's key). Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Hook.h"

namespace ZVK {

class AssetInfo;
using AssetInfoPtr = std::shared_ptr<const AssetInfo>;

class AssetInfo {
 public:
  // The suffix that marks scene rows (scenes are filed by name as well).
  static inline const std::string SCENE_SUFFIX = ".scene";

  AssetInfo(int id, std::string folderName, std::string assetName, std::string suffix);

  int id() const { return m_Id; }
  const std::string& assetName() const { return m_AssetName; }
  const std::string& suffix() const { return m_Suffix; }
  const std::string& folderName() const { return m_FolderName; }
  const std::string& folderPath() const;     // folder with '_' turned into '/'
  const std::string& resourcesPath() const;  // folder path, or folder path + "/" + name
  const std::string& assetPath() const;      // "Assets/Res/" + resources path + suffix
  std::string ToString() const;              // "id=<id>, assetPath=<path>"

  // Registry.
  static void Load(bool force);
  static void Clear();
  static AssetInfoPtr GetAssetInfo(int assetId);
  // Empty when the id is not registered.
  static std::string GetAssetPath(int assetId);
  static AssetInfoPtr GetSceneInfo(std::string_view sceneName);  // ignoring case
  struct CaseInsensitiveLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  static const std::map<std::string, AssetInfoPtr, CaseInsensitiveLess>& GetBundledScenes();
  static const std::map<int, AssetInfoPtr>& GetEnumerator();
  static bool IsInitialized();

  // Installed by AssetManagerSetup: every `assets` row in table order.
  static inline engine::Hook<std::vector<AssetInfoPtr>()> getAssetTable{
      engine::Need::required, "AssetInfo::getAssetTable"};

 private:
  int m_Id;
  std::string m_FolderName;
  std::string m_AssetName;
  std::string m_Suffix;
  mutable std::string m_FolderPath, m_ResourcesPath, m_AssetPath;
  mutable bool m_FolderPathDone = false, m_ResourcesPathDone = false, m_AssetPathDone = false;
};

}  // namespace ZVK
