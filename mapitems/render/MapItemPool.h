#pragma once
// Where map items, their quads, models and cameras come from and go back to:
// the asset manager's pool by asset id, unless a test or tool installs its own.
#include "engine/core/Hook.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

class MapItemPool {
 public:
  // An object of the template of an asset id, under parent (local pose identity); none when missing.
  static engine::Ref<engine::SceneObject> Spawn(int assetId, engine::Transform* parent);
  static void Recycle(const engine::Ref<engine::SceneObject>& go);

  // Unset: the asset manager's pool (tests that have none install their own).
  static inline engine::Hook<engine::Ref<engine::SceneObject>(int assetId, engine::Transform* parent)> spawnHook{
      engine::Need::optional, "MapItemPool::spawnHook"};
  static inline engine::Hook<void(const engine::Ref<engine::SceneObject>& go)> recycleHook{
      engine::Need::optional, "MapItemPool::recycleHook"};
};
