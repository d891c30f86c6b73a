/*
 * Dresses the scene for one map: it fetches the map's table row, places and scales the background
 * picture from it, and returns the row's camera rectangle. Scene work goes through sceneHooks, so
 * those must be installed before the calls that use them. RefreshData takes the map id from
 * CurNodeData, which therefore has to be filled first. From Awake to OnDestroy the component also
 * answers the store's question about a cell's area type.
 */
#include "map/ground/GroundManager.h"

#include "assets/core/AssetManager.h"
#include "engine/device/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVExmap_info.h"

namespace {

constexpr int kBackgroundAssetId = 200001;

// "x~y" as two floats; false when it does not read so.
bool SplitPair(const std::string& text, float& a, float& b) {
  const auto at = text.find('~');
  if (at == std::string::npos) return false;
  // stof throws when there is no number or it does not fit a float. By then a may already be
  // overwritten, so callers use the pair only on true.
  try {
    a = std::stof(text.substr(0, at));
    b = std::stof(text.substr(at + 1));
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

void GroundManager::DoInit(int curMapId) {
  if (!bgContainer && sceneHooks.findBgContainer.IsSet()) bgContainer = sceneHooks.findBgContainer(GetSceneObject());
  InitGrid(curMapId);
}

std::array<float, 4> GroundManager::RefreshData() {
  auto row = CSVExmap_info::GetExmap_info(CurNodeData.map);
  if (!row) return {0, 0, 0, 0};
  RefreshBg(row->id);
  // A list that is too short reads as 0 in the missing places: cam_xy of {5} gives x 5 and y 0.
  auto at = [](const std::vector<int>& v, std::size_t i) { return i < v.size() ? static_cast<float>(v[i]) : 0.0f; };
  return {at(row->cam_xy, 0), at(row->cam_xy, 1), at(row->cam_wh, 0), at(row->cam_wh, 1)};
}

void GroundManager::RefreshBg(int map_id) {
  auto row = CSVExmap_info::GetExmap_info(map_id);
  if (!row || row->path.empty()) return;
  // One background object serves map after map; it is created only while the reference is empty,
  // and otherwise just gets the new picture and placement.
  if (!bg) {
    if (sceneHooks.instantiateBackground.IsSet()) {
      bg = sceneHooks.instantiateBackground();
    } else if (ZVK::AssetManager::Instance().IsRegistered()) {
      bg = ZVK::AssetManager::Instance().LoadAssetAndInstantiate(kBackgroundAssetId, engine::Vector3::zero(),
                                                                 engine::Quaternion::identity(), true);
    }
  }
  engine::SceneObject* object = bg.Get();
  if (!object) return;
  sceneHooks.initBackground(*object, row->path);
  engine::Transform& t = object->GetTransform();
  float x = 0, y = 0;
  if (!row->bg_xy.empty()) {
    if (SplitPair(row->bg_xy, x, y))
      t.SetLocalPosition(engine::Vector3(x, y, 0));
    else
      engine::Debug::LogError("GroundManager: bg_xy \"" + row->bg_xy + "\" of map " + std::to_string(map_id) +
                              " is not x~y");
  }
  // Stays empty both when the hook is unset and when the hook has no direction to give; either way
  // the world's forward is used.
  std::optional<engine::Vector3> forward;
  if (sceneHooks.cameraForward.IsSet()) forward = sceneHooks.cameraForward();
  t.SetRotation(engine::Quaternion::LookRotation(forward.value_or(engine::Vector3::forward())));
  if (!row->bg_wh.empty()) {
    if (SplitPair(row->bg_wh, x, y))
      t.SetLocalScale(engine::Vector3(x, y, 0));
    else
      engine::Debug::LogError("GroundManager: bg_wh \"" + row->bg_wh + "\" of map " + std::to_string(map_id) +
                              " is not w~h");
  }
}

void GroundManager::DoUpdate() { sceneHooks.cameraUpdate(); }

void GroundManager::DoLateUpdate() { sceneHooks.cameraLateUpdate(); }

void GroundManager::DoDisable() { DisableGrid(); }

void GroundManager::ResetAreaNodes(int width, int height) { areaNodes.Assign(width, height, -1); }

std::optional<int> GroundManager::AreaTypeAt(int x, int z) const {
  if (!areaNodes.Inside(x, z)) return std::nullopt;
  return areaNodes[x][z];
}

void GroundManager::Awake() {
  // The hook captures a Ref and resolves it at each call, not a bare this, so a call that finds
  // the component gone gets nullopt.
  engine::Ref<GroundManager> self = SelfRef<GroundManager>();
  areaHook = UserData::cellAreaType.Install([self](int x, int z) -> std::optional<int> {
    if (GroundManager* grid = self.Get()) return grid->AreaTypeAt(x, z);
    return std::nullopt;
  });
}

// A grid going away takes back only its own answer.
void GroundManager::OnDestroy() { areaHook.Reset(); }
