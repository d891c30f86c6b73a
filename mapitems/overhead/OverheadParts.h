#pragma once
// What the widgets over a map item share: finding their parts by name,
// facing the tilted camera at the item's height with the camera's sprite
// scale, their icons, the tutorial bans of their buttons and the timed
// fade-out of the bubbles that hide themselves. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Ref.h"
#include "framework/core/EventManager.h"

class BaseItemScript;
class BaseItemSpriteButton;

namespace overhead {

// The first object named `name` at or below `root` (inactive ones too, depth first) carrying a T.
template <class T>
T* FindPart(engine::SceneObject* root, std::string_view name) {
  if (!root) return nullptr;
  if (root->Name() == name)
    if (T* t = root->Locate<T>()) return t;
  for (engine::Transform* child : root->GetTransform().Children())
    if (T* t = FindPart<T>(&child->GetSceneObject(), name)) return t;
  return nullptr;
}
// The first object named `name` at or below `root`, inactive ones too.
engine::SceneObject* FindNamed(engine::SceneObject* root, std::string_view name);
// A path of child names below `root` ("bg/power/icon").
engine::SceneObject* FindPath(engine::SceneObject* root, std::string_view path);

// The view angles of the scene camera (editor row 0) as a rotation.
engine::Quaternion ViewRotation();
// Units above the item for its widgets: its first quad's height, 1 without one.
float ItemHeight(const BaseItemScript* item);
// The camera's sprite scale factor (1 without a camera).
float SpriteScale();
// Turns `container` to the view (world or local rotation), puts it at (x, h + lift, 0) and scales it.
void Place(engine::SceneObject* container, const BaseItemScript* item, bool worldRotation, float x = 0, float lift = 0);
void Rescale(engine::SceneObject* container);

// The picture at a resources path (".png" is the file's suffix); none when missing.
std::shared_ptr<engine::Sprite> LoadIcon(const std::string& path);
// The data_info row's picture of an item id; none without a row or picture.
std::shared_ptr<engine::Sprite> ItemIcon(int itemId);

// Argument `i` of an event as a whole number: an int, or a text holding one; else `fallback`.
int IntArg(const ZVK::EventArgs& args, std::size_t i, int fallback);

// Shows or hides an object when it is not already so.
void SetShown(engine::SceneObject* go, bool shown);

// The bans of a widget's buttons under the tutorial (event 4002): the action
// ban while a block starts on another item, else the block's task ban types
// (9 action; 2 confirm and 1 cancel when `withConfirmCancel`).
struct Bans {
  bool confirm = false, cancel = false, action = false;
};
Bans BansFor(const BaseItemScript* item, bool blockStarting, bool withConfirmCancel);
void ApplyBans(const std::vector<BaseItemSpriteButton*>& buttons, Bans bans);

// The fade-out of a bubble that hides itself: `HideTime` seconds shown, then
// the colour alpha of every collected part runs to 0 over `HideDuaration`.
class TimedFade {
 public:
  bool isAutoHide = false;
  float timer = 0, HideTime = 0, HideDuaration = 0, alpha = 1;

  // Every sprite part and text label below `root`, inactive ones included (kept once collected).
  void Collect(engine::SceneObject* root);
  // Only the parts active in the hierarchy now (the collect bubble's fade).
  void CollectActive(engine::SceneObject* root);
  bool Collected() const { return collected_; }
  void ClearCollected();
  // alpha 1 on every collected part; stops a running fade.
  void Reset();
  void Stop();
  // One frame; runs `onEnd` when the fade completes. True while a fade runs.
  void Tick(float dt, const std::function<void()>& onEnd);
  bool Fading() const { return fading_; }
  void SetAlpha(float a);

 private:
  std::vector<engine::Ref<engine::SpriteRenderer>> sprites_;
  std::vector<engine::Ref<engine::TextRenderer>> texts_;
  bool collected_ = false;
  // The fade runs on the frame clock with the tween library's default ease.
  bool fading_ = false;
  float fadeFrom_ = 1, fadeElapsed_ = 0;
};

}  // namespace overhead
