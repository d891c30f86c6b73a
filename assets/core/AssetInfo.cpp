/*
 * Keeps two process-wide tables of asset rows, one by id and one by scene name, and builds each
 * row's paths on first request. Load fills both tables from the getAssetTable hook; the lookups
 * only read them and answer null or an empty string for a missing key. Rows are shared as const,
 * yet the path getters write mutable caches, which is why they must stay on one thread.
 */
#include "assets/core/AssetInfo.h"

#include <algorithm>

#include "engine/device/Log.h"

namespace ZVK {

namespace {
std::map<int, AssetInfoPtr>& IdRegistry() {
  static std::map<int, AssetInfoPtr> m;
  return m;
}
std::map<std::string, AssetInfoPtr, AssetInfo::CaseInsensitiveLess>& SceneRegistry() {
  static std::map<std::string, AssetInfoPtr, AssetInfo::CaseInsensitiveLess> m;
  return m;
}
// Folds ASCII letters only; the bytes of multi-byte characters compare unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool AssetInfo::CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Lower(x) < Lower(y); });
}

AssetInfo::AssetInfo(int id, std::string folderName, std::string assetName, std::string suffix)
    : m_Id(id), m_FolderName(std::move(folderName)), m_AssetName(std::move(assetName)), m_Suffix(std::move(suffix)) {
  // A row without a name stands for its folder: folder "ui_icon" with suffix ".png" gives
  // "Assets/Res/ui/icon".
  if (m_AssetName.empty()) m_Suffix.clear();
}

const std::string& AssetInfo::folderPath() const {
  if (!m_FolderPathDone) {
    m_FolderPath = m_FolderName;
    std::replace(m_FolderPath.begin(), m_FolderPath.end(), '_', '/');
    m_FolderPathDone = true;
  }
  return m_FolderPath;
}

const std::string& AssetInfo::resourcesPath() const {
  if (!m_ResourcesPathDone) {
    m_ResourcesPath = m_AssetName.empty() ? folderPath() : folderPath() + "/" + m_AssetName;
    m_ResourcesPathDone = true;
  }
  return m_ResourcesPath;
}

const std::string& AssetInfo::assetPath() const {
  if (!m_AssetPathDone) {
    m_AssetPath = "Assets/Res/" + resourcesPath() + m_Suffix;
    m_AssetPathDone = true;
  }
  return m_AssetPath;
}

std::string AssetInfo::ToString() const { return "id=" + std::to_string(m_Id) + ", assetPath=" + assetPath(); }

void AssetInfo::Load(bool force) {
  if (!force && IsInitialized()) return;
  if (!getAssetTable.IsSet()) {
    engine::Debug::LogError("getAssetTable == null, 请先配置获取资源表的方法！");
    return;
  }
  std::vector<AssetInfoPtr> list = getAssetTable();
  // An empty answer keeps the tables of the previous load, because they are cleared only below
  // this point.
  if (list.empty()) return;
  auto& ids = IdRegistry();
  auto& scenes = SceneRegistry();
  ids.clear();
  scenes.clear();
  for (auto& info : list) {
    if (!info) continue;
    if (!ids.emplace(info->id(), info).second) continue;  // the first row of an id wins
    // Reached only by rows whose id was new, so a duplicate id files no scene. Names that differ
    // only in case collide here, and the first one stays.
    if (info->suffix() == SCENE_SUFFIX) scenes.emplace(info->assetName(), info);
  }
}

void AssetInfo::Clear() {
  IdRegistry().clear();
  SceneRegistry().clear();
}

AssetInfoPtr AssetInfo::GetAssetInfo(int assetId) {
  auto& ids = IdRegistry();
  auto it = ids.find(assetId);
  return it == ids.end() ? nullptr : it->second;
}

std::string AssetInfo::GetAssetPath(int assetId) {
  auto info = GetAssetInfo(assetId);
  return info ? info->assetPath() : std::string();
}

AssetInfoPtr AssetInfo::GetSceneInfo(std::string_view sceneName) {
  auto& scenes = SceneRegistry();
  auto it = scenes.find(sceneName);
  return it == scenes.end() ? nullptr : it->second;
}

const std::map<std::string, AssetInfoPtr, AssetInfo::CaseInsensitiveLess>& AssetInfo::GetBundledScenes() {
  return SceneRegistry();
}

const std::map<int, AssetInfoPtr>& AssetInfo::GetEnumerator() { return IdRegistry(); }

// Judged by the id table alone, so a load that yielded no rows lets the next Load(false) try
// again.
bool AssetInfo::IsInitialized() { return !IdRegistry().empty(); }

}  // namespace ZVK
