/*
 * Holds the one slot for the hooks component and fills it on first use, marking its scene object
 * to outlive scene changes.
 */
#include "framework/core/BehaviourCallbackHooks.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"

namespace ZVK {

engine::Ref<BehaviourCallbackHooks>& BehaviourCallbackHooks::s_Instance() {
  static engine::Ref<BehaviourCallbackHooks> instance;
  return instance;
}

BehaviourCallbackHooks* BehaviourCallbackHooks::Instance() {
  auto& slot = s_Instance();
  if (!slot) {
    engine::Ref<engine::SceneObject> go = engine::SceneObject::Create("BehaviourCallbackHooks");
    if (go) {
      slot = engine::Ref<BehaviourCallbackHooks>(go->AddComponent<BehaviourCallbackHooks>());
      engine::KeepAcrossScenes(*go);
    }
  }
  // Null when no scene object could be made; the next call tries again.
  return slot.Get();
}

}  // namespace ZVK
