/*
 * Serves the sequencer's SendMessage step: FindActiveWithTag picks a target by tag and
 * SendFxMessage delivers to it.
 */
#include "mapitems/effects/FxMessage.h"

#include <vector>

#include "engine/scene/Object.h"

int SendFxMessage(engine::SceneObject& target, const FxMessage& message) {
  // Receivers first gathered: one may add or remove components while it answers.
  std::vector<engine::Ref<engine::Component>> receivers;
  for (auto& c : target.Components())
    if (!c->IsDestroyed() && dynamic_cast<FxMessageReceiver*>(c.get())) receivers.push_back(c->SelfRef());
  int heard = 0;
  // A receiver destroyed by an earlier one no longer resolves and is not counted; one added
  // meanwhile is not in the list and hears nothing.
  for (auto& r : receivers)
    if (engine::Component* c = r.Get()) {
      dynamic_cast<FxMessageReceiver*>(c)->OnFxMessage(message);
      ++heard;
    }
  return heard;
}

namespace {
// Searches depth first, a parent before its children; an inactive object hides its whole subtree.
engine::SceneObject* FindIn(engine::SceneObject& o, std::string_view tag) {
  if (!o.ActiveInHierarchy()) return nullptr;
  if (o.HasTag(tag)) return &o;
  for (engine::Transform* child : o.GetTransform().Children())
    if (engine::SceneObject* found = FindIn(child->GetSceneObject(), tag)) return found;
  return nullptr;
}
}  // namespace

engine::SceneObject* FindActiveWithTag(std::string_view tag) {
  std::vector<engine::SceneObject*> roots;
  engine::detail::LoadedRoots(roots);
  for (engine::SceneObject* root : roots)
    if (engine::SceneObject* found = FindIn(*root, tag)) return found;
  return nullptr;
}
