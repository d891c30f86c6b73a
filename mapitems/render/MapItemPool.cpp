/*
 * Supplies and takes back scene objects through the asset manager, unless a hook is set, which
 * then does the whole job.
 */
#include "mapitems/render/MapItemPool.h"

#include "assets/core/AssetManager.h"

engine::Ref<engine::SceneObject> MapItemPool::Spawn(int assetId, engine::Transform* parent) {
  if (spawnHook.IsSet()) return spawnHook(assetId, parent);
  ZVK::AssetManager& assets = ZVK::AssetManager::Instance();
  // Callers must expect an empty reference.
  if (!assets.IsRegistered()) return {};
  auto go = assets.LoadAssetAndInstantiate(assetId, engine::Vector3::zero(), engine::Quaternion::identity(), true,
                                           parent);
  if (go) {
    // Clears what an earlier use may have left; positions are relative to the parent.
    go->SetActive(true);
    go->GetTransform().SetLocalPosition(engine::Vector3::zero());
    go->GetTransform().SetLocalRotation(engine::Quaternion::identity());
    go->GetTransform().SetLocalScale(engine::Vector3::one());
  }
  return go;
}

void MapItemPool::Recycle(const engine::Ref<engine::SceneObject>& go) {
  if (!go) return;
  if (recycleHook.IsSet()) return recycleHook(go);
  ZVK::AssetManager::Instance().RecycleSceneObject(go);
}

