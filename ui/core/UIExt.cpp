/*
 * Moves an object tree to another layer, and passes string-keyed events on to handlers. The
 * SetLayer forms check for null and share one recursive walk. The dispatcher is one static
 * instance: AddEventListener files a handler under a key and returns an id, and
 * RemoveEventListener needs that id together with the same key.
 */
#include "ui/core/UIExt.h"

#include "engine/core/ProjectSettings.h"
#include "engine/scene/SceneObject.h"

namespace {
void Apply(engine::SceneObject& o, int layer, int layerParticles, bool skipSci) {
  if (skipSci && o.HasTag("SCI")) return;
  // No particle systems exist in the engine yet: every object takes the plain layer.
  (void)layerParticles;
  o.SetLayer(layer);
  for (engine::Transform* c : o.GetTransform().Children()) Apply(c->GetSceneObject(), layer, layerParticles, skipSci);
}
}  // namespace

void UIExt::SetLayer(engine::SceneObject* obj, int layer, bool skipSci) {
  if (obj) Apply(*obj, layer, layer, skipSci);
}

void UIExt::SetLayer(engine::SceneObject* obj, const std::string& layerName, bool skipSci) {
  const int layer = engine::LayerMask::NameToLayer(layerName);
  // A negative layer number from the lookup leaves the tree as it is.
  if (obj && layer >= 0) Apply(*obj, layer, layer, skipSci);
}

void UIExt::SetLayer(engine::SceneObject* obj, int layer, int layerParticles, bool skipSci) {
  if (obj) Apply(*obj, layer, layerParticles, skipSci);
}

UIDispatcher& UIDispatcher::Instance() {
  static UIDispatcher d;
  return d;
}

int UIDispatcher::AddEventListener(const std::string& key, OnActionHandler handler) {
  // Ids start at 1 and count on across keys.
  dic[key].emplace_back(++next, std::move(handler));
  return next;
}

void UIDispatcher::RemoveEventListener(const std::string& key, int id) {
  auto it = dic.find(key);
  if (it == dic.end()) return;
  std::erase_if(it->second, [id](const auto& p) { return p.first == id; });
  if (it->second.empty()) dic.erase(it);
}

void UIDispatcher::Dispatch(const std::string& key, const std::vector<std::string>& args) {
  auto it = dic.find(key);
  if (it == dic.end()) return;
  // Runs on a copy, since a handler may add or remove listeners; one removed during the pass still
  // gets this event.
  auto handlers = it->second;
  for (auto& [id, h] : handlers)
    if (h) h(&args);
}

void UIDispatcher::Dispatch(const std::string& key) {
  auto it = dic.find(key);
  if (it == dic.end()) return;
  auto handlers = it->second;
  for (auto& [id, h] : handlers)
    if (h) h(nullptr);
}
