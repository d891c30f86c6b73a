#pragma once
// Destroying, keeping across loads and finding scene objects and components.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// At the end of the frame (OnDisable, OnDestroy, then gone). Children go with
// their parent. Repeated calls are harmless.
void Destroy(SceneObject& obj);
void Destroy(Component& component);
void Destroy(SceneObject* obj);
void Destroy(Component* component);
// After `seconds` of scaled time, then at that frame's end.
void Destroy(SceneObject& obj, float seconds);
void Destroy(Component& component, float seconds);
// At once. Not from inside the object's own Awake/OnEnable chain of a parent
// being built; everywhere else safe, including from its own hooks.
void DestroyImmediate(SceneObject& obj);
void DestroyImmediate(Component& component);
void DestroyImmediate(SceneObject* obj);
void DestroyImmediate(Component* component);
// Keeps a root object (and its children) when scenes are replaced. Warns and
// does nothing for an object that has a parent.
void KeepAcrossScenes(SceneObject& obj);

namespace detail {
// Roots of every loaded scene, the kept-across-loads scene last.
void LoadedRoots(std::vector<SceneObject*>& out);
}  // namespace detail

// First component of type T in the loaded scenes (objects active in the
// hierarchy and, unless includeInactive, enabled components only).
template <class T>
T* FindInScenes(bool includeInactive = false) {
  std::vector<SceneObject*> roots;
  detail::LoadedRoots(roots);
  std::vector<T*> found;
  for (SceneObject* root : roots) {
    root->LocateAllInTree<T>(found, includeInactive);
    for (T* t : found) {
      if (includeInactive) return t;
      if (auto* c = dynamic_cast<Component*>(t); !c || c->Enabled()) return t;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> FindAllInScenes(bool includeInactive = false) {
  std::vector<SceneObject*> roots;
  detail::LoadedRoots(roots);
  std::vector<T*> all, found;
  for (SceneObject* root : roots) {
    root->LocateAllInTree<T>(found, includeInactive);
    for (T* t : found) {
      if (auto* c = dynamic_cast<Component*>(t); includeInactive || !c || c->Enabled()) all.push_back(t);
    }
  }
  return all;
}

// First root-to-leaf match by object name, active objects only.
SceneObject* FindObjectNamed(std::string_view name);

}  // namespace engine
