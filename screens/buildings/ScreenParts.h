#pragma once
// Small pieces the building screens use on their layouts: entries taken
// under a parent (an inactive entry of the same template is reused before a
// new one is made), widgets of an entry found by path, texts, pictures and
// the grey look of a locked or unaffordable widget.
//
// Main thread only.
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "playerdata/actions/PlayerAction.h"
#include "screens/ScreenDecls.h"

namespace buildings {

// An entry of the template `assetId` under `parent`, active and last among
// its siblings; null (logged) when the template is missing.
engine::SceneObject* TakeEntry(int assetId, engine::Transform* parent);
// Back to its parent's spare entries (inactive); null does nothing.
void GiveBack(engine::SceneObject* entry);
// Every active entry under parent goes back.
void GiveBackAll(engine::Transform* parent);

template <class T>
T* Part(const engine::SceneObject& entry, const std::string& path) {
  engine::SceneObject* node = entry.Find(path);
  return node ? node->Locate<T>() : nullptr;
}
inline engine::SceneObject* Node(const engine::SceneObject& entry, const std::string& path) { return entry.Find(path); }
// The object a bound widget sits on, or none.
template <class T>
engine::Ref<engine::SceneObject> ObjectOf(T* widget) {
  return engine::Ref<engine::SceneObject>(widget ? &widget->GetSceneObject() : nullptr);
}

void SetText(engine::Text* text, const std::string& value);
// An item picture by its resources path (the table's `path`, ".png" added by the loader).
void SetSprite(engine::Image* image, const std::string& path);
// A picture the game already holds (a building's level picture from its renderer).
void SetSprite(engine::Image* image, const std::shared_ptr<engine::Sprite>& sprite);
// Grey: the grey material and a dimmed colour; otherwise no material and `normal`.
void SetGray(engine::Graphic* graphic, bool gray, engine::Color normal = engine::Color::white());
// A button that cannot act now: a flat grey face and a faded caption;
// otherwise `normal` and a white caption.
void SetDisabledLook(engine::Image* button, engine::Text* caption, bool disabled, engine::Color normal);
constexpr engine::Color kDisabledFace{0.62f, 0.62f, 0.62f, 1}, kDisabledCaption{0.9f, 0.9f, 0.9f, 0.75f};
// An action's gains fly out of `from` (the fly-out credits them).
actions::Deliver FlyFrom(engine::Vector3 from);

}  // namespace buildings
