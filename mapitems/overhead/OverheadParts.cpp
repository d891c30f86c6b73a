/*
 * Supplies the shared steps the item widgets build on, from reading event arguments and finding
 * parts to placing containers, loading icons, banning buttons and fading out. The free functions
 * keep no state: they read a singleton or table row and fall back to a neutral value when it is
 * absent. BansFor works out the flags and ApplyBans pushes them to the buttons. TimedFade does
 * hold state: parts must be collected before SetAlpha can reach them, and Tick then counts the
 * shown time, runs the fade and calls back.
 */
#include "mapitems/overhead/OverheadParts.h"

#include <algorithm>

#include "assets/core/AssetManager.h"
#include "map/camera/CameraManager.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/render/BaseItemRendererScript.h"
#include "mapitems/selection/BaseItemSpriteButton.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVData_info.h"
#include "tables/CSVEditor.h"
#include "tables/CSVTask_info.h"

namespace overhead {

// Text goes through std::stoi, which reads a leading number, so "12abc" gives 12. Text without a
// number, or one out of int range, throws and ends in the fallback.
int IntArg(const ZVK::EventArgs& args, std::size_t i, int fallback) {
  if (const int* v = ZVK::EventArg<int>(args, i)) return *v;
  if (const std::string* s = ZVK::EventArg<std::string>(args, i)) {
    try {
      return std::stoi(*s);
    } catch (...) {
    }
  }
  return fallback;
}

// A parent wins over its descendants, and an earlier child's whole subtree is searched before the
// next sibling.
engine::SceneObject* FindNamed(engine::SceneObject* root, std::string_view name) {
  if (!root) return nullptr;
  if (root->Name() == name) return root;
  for (engine::Transform* child : root->GetTransform().Children())
    if (engine::SceneObject* hit = FindNamed(&child->GetSceneObject(), name)) return hit;
  return nullptr;
}

engine::SceneObject* FindPath(engine::SceneObject* root, std::string_view path) {
  return root ? root->Find(path) : nullptr;
}

engine::Quaternion ViewRotation() {
  auto editor = CSVEditor::GetEditor(0);
  if (!editor) return engine::Quaternion::identity();
  return engine::Quaternion::Euler({editor->global_view_angle_x, editor->global_view_angle_y, 0});
}

float ItemHeight(const BaseItemScript* item) {
  return item && item->renderer ? item->renderer->GetHeight() : 1.0f;
}

float SpriteScale() {
  return CameraManager::instance ? CameraManager::instance->GetSpriteScaleFactorBySize() : 1.0f;
}

// With a world rotation the parent's turn is ignored; with a local one it is added on top. For an
// item without a renderer and a lift of 0.5, y becomes 1 + 0.5 = 1.5.
void Place(engine::SceneObject* container, const BaseItemScript* item, bool worldRotation, float x, float lift) {
  if (!container) return;
  engine::Transform& t = container->GetTransform();
  if (worldRotation) t.SetRotation(ViewRotation());
  else t.SetLocalRotation(ViewRotation());
  t.SetLocalPosition({x, ItemHeight(item) + lift, 0});
  Rescale(container);
}

void Rescale(engine::SceneObject* container) {
  if (!container) return;
  const float f = SpriteScale();
  container->GetTransform().SetLocalScale({f, f, f});
}

std::shared_ptr<engine::Sprite> LoadIcon(const std::string& path) {
  if (path.empty()) return nullptr;
  ZVK::AssetManager& assets = ZVK::AssetManager::Instance();
  if (assets.IsRegistered()) return assets.LoadSprite(path, "", ".png");
  return engine::Resources::Load<engine::Sprite>(path);
}

std::shared_ptr<engine::Sprite> ItemIcon(int itemId) {
  auto row = CSVData_info::GetData_info(itemId);
  return row ? LoadIcon(row->path) : nullptr;
}

// Compares the object's own flag, not its state in the hierarchy, so a part below a hidden parent
// still gets the wanted flag.
void SetShown(engine::SceneObject* go, bool shown) {
  if (go && go->ActiveSelf() != shown) go->SetActive(shown);
}

// The two sources are tried in order, and a block that is starting returns before the task is
// read. For ban types {9, 2} the result is action and confirm, or action alone without
// `withConfirmCancel`.
Bans BansFor(const BaseItemScript* item, bool blockStarting, bool withConfirmCancel) {
  Bans bans;
  if (blockStarting && item && !item->CheckBlock()) {
    bans.action = true;
    return bans;
  }
  int taskId = 0;
  if (!UserData::Instance().CheckBlock(&taskId)) return bans;
  auto task = CSVTask_info::GetTask_info(taskId);
  if (!task) return bans;
  const auto& types = task->task_tutorialBanTypes;
  auto has = [&types](int t) { return std::find(types.begin(), types.end(), t) != types.end(); };
  bans.action = has(9);
  if (withConfirmCancel) {
    bans.confirm = has(2);
    bans.cancel = has(1);
  }
  return bans;
}

void ApplyBans(const std::vector<BaseItemSpriteButton*>& buttons, Bans bans) {
  for (BaseItemSpriteButton* b : buttons)
    if (b) b->SetBlockBroadcast(bans.confirm, bans.cancel, bans.action);
}

// ---- TimedFade ----

void TimedFade::Collect(engine::SceneObject* root) {
  // Collect and CollectActive share this flag, so whichever runs first decides the set until
  // ClearCollected; without it a second call would add the parts twice.
  if (collected_ || !root) return;
  for (auto* s : root->LocateAllInTree<engine::SpriteRenderer>(true)) sprites_.emplace_back(s);
  for (auto* t : root->LocateAllInTree<engine::TextRenderer>(true)) texts_.emplace_back(t);
  collected_ = true;
}

void TimedFade::CollectActive(engine::SceneObject* root) {
  if (collected_ || !root) return;
  for (auto* s : root->LocateAllInTree<engine::SpriteRenderer>(false)) sprites_.emplace_back(s);
  for (auto* t : root->LocateAllInTree<engine::TextRenderer>(false)) texts_.emplace_back(t);
  collected_ = true;
}

void TimedFade::ClearCollected() {
  sprites_.clear();
  texts_.clear();
  collected_ = false;
}

void TimedFade::SetAlpha(float a) {
  // Remembered so that the next fade starts from the alpha now on screen.
  alpha = a;
  for (auto& s : sprites_)
    if (engine::SpriteRenderer* r = s.Get()) r->color.a = a;
  for (auto& t : texts_)
    if (engine::TextRenderer* r = t.Get()) r->color.a = a;
}

void TimedFade::Reset() {
  Stop();
  SetAlpha(1);
}

void TimedFade::Stop() { fading_ = false; }

// With HideTime 2, HideDuaration 1 and dt 0.5, the fourth call starts the fade, the fifth reaches
// t = 0.5 and the sixth reaches 1 and runs `onEnd`.
void TimedFade::Tick(float dt, const std::function<void()>& onEnd) {
  if (isAutoHide) {
    timer += dt;
    if (timer >= HideTime) {
      fading_ = true;
      fadeFrom_ = alpha;
      fadeElapsed_ = 0;
      timer = 0;
      // Disarmed here, so each arming gives one fade.
      isAutoHide = false;
      // The fade starts on this frame and steps from the next one.
      return;
    }
  }
  if (!fading_) return;
  fadeElapsed_ += dt;
  // A duration of zero or less finishes on the first fade step instead of dividing by it; the min
  // stops a long frame from overshooting.
  const float t = HideDuaration > 0 ? std::min(1.0f, fadeElapsed_ / HideDuaration) : 1.0f;
  SetAlpha(fadeFrom_ + (0 - fadeFrom_) * engine::Evaluate(engine::kDefaultEase, t));
  if (t >= 1) {
    // Cleared before the callback, which may therefore reset or rearm this fade without having its
    // change overwritten.
    fading_ = false;
    if (onEnd) onEnd();
  }
}

}  // namespace overhead
