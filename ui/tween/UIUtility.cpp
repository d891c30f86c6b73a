/*
 * Helps panels find, show and dress their widgets and plays their entrances. The searches and
 * switches act at once and tolerate null, while sprites come through the shared loadSprite hook.
 * Both entrances put the widget in its starting pose, then open a framework tweener that runs a
 * tenth past the goal. TweenMovement fits the way out and back into one tweener; TweenScale starts
 * a second from the first one's callback.
 */
#include "ui/tween/UIUtility.h"

#include <cctype>
#include <cmath>

#include "engine/device/Log.h"
#include "engine/device/Screen.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "ui/tween/FrameworkTween.h"

// The choice flips midway between the two ratios, near 1.556: 1024 by 768 is 4:3, while 1280 by
// 800, at 1.6, is not.
bool UIUtility::Check4x3(float width, float height) {
  if (height <= 0) return false;
  const float r = width / height;
  return std::fabs(r - m_ratio_4x3) < std::fabs(r - m_ratio_16x9);
}

bool UIUtility::Check4x3() {
  return Check4x3(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
}

// Searches a whole branch before the next sibling, so with duplicate names a deep match under the
// first child wins over a direct second child.
engine::Transform* UIUtility::FindByName(engine::Transform* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->GetSceneObject().Name() == name) return root;
  for (int i = 0; i < root->ChildCount(); ++i)
    if (engine::Transform* hit = FindByName(root->GetChild(i), name)) return hit;
  return nullptr;
}

void UIUtility::SetObjActive(engine::SceneObject* obj, bool flag) {
  if (obj && obj->ActiveSelf() != flag) obj->SetActive(flag);
}
void UIUtility::SetObjActive(engine::Transform* tr, bool flag) {
  if (tr) SetObjActive(&tr->GetSceneObject(), flag);
}
void UIUtility::SetObjActive(engine::Component* c, bool flag) {
  if (c) SetObjActive(&c->GetSceneObject(), flag);
}
// The overload follows the pointer's declared type: the same graphic held as a Component pointer
// would switch its whole object.
void UIUtility::SetObjActive(engine::Graphic* g, bool flag) {
  if (g && g->Enabled() != flag) g->SetEnabled(flag);
}

void UIUtility::ReleaseUIResource(const void*) { engine::Resources::UnloadUnusedAssets(); }

void UIUtility::SetSpriteName(engine::Image* image, int assetID, const std::string& name) {
  // An unset hook ends like a missing sprite: logged, with the image unchanged.
  std::shared_ptr<engine::Sprite> sprite = hooks.loadSprite.IsSet() ? hooks.loadSprite(assetID, name) : nullptr;
  if (!sprite) {
    engine::Debug::LogError("_sprite is null!");
    return;
  }
  if (!image) return;
  image->spriteAsset = sprite;
  image->sprite = sprite->name();
}

engine::Vector2 UIUtility::GetSpritePivotNormalize(const engine::Sprite* sprite) {
  // Our sprites keep their pivot normalised already.
  if (!sprite) return {};
  return {sprite->pivot()[0], sprite->pivot()[1]};
}

void UIUtility::TweenMovement(engine::Transform* rect, engine::Vector2 movement, float duration, float delay,
                              bool needFadeIn, std::function<void()> callback) {
  engine::RectTransform* rt = rect ? rect->AsRect() : nullptr;
  if (!rt) return;
  // The current position is taken as the destination, so the rectangle must stand in its place
  // when this is called. From T 100 and movement 200, F is -100 and O is 20.
  const engine::Vector2 T = rt->anchoredPosition();
  const engine::Vector2 F = T - movement;
  const engine::Vector2 O = movement * 0.1f;
  rt->SetAnchoredPosition(F);
  engine::CanvasGroup* group = nullptr;
  if (needFadeIn) {
    engine::SceneObject& obj = rt->GetSceneObject();
    group = obj.Locate<engine::CanvasGroup>();
    if (!group) group = obj.AddComponent<engine::CanvasGroup>();
    if (group) group->alpha = 0;
  }
  // An earlier tweener on this rectangle would keep writing positions against the new one.
  ZVK::TweenManager::KillValueTweener(rect);
  const float t1 = duration, t2 = duration * 0.5f;
  engine::Ref<engine::SceneObject> target(&rt->GetSceneObject());
  engine::Ref<engine::CanvasGroup> fade(group);
  ZVK::ValueTweener* tw = ZVK::TweenManager::CreateValueTweener(rect, t1 + t2, [target, fade, T, F, O, t1, t2](float x) {
    engine::SceneObject* o = target.Get();
    engine::RectTransform* r = o ? o->GetTransform().AsRect() : nullptr;
    if (!r) return;
    const float t = (t1 + t2) * x;
    // x spans both legs. With duration 0.4 the slide reaches 120 at 0.4 and settles on 100 at 0.6;
    // alpha follows x, so it is about 0.67 at the far point.
    r->SetAnchoredPosition(t <= t1 ? F + ((T + O) - F) * (t / t1) : (T + O) - O * ((t - t1) / t2));
    if (engine::CanvasGroup* g = fade.Get()) g->alpha = x;
  });
  if (!tw) {
    // No time to move in: the widget is shown in its place at once rather than left off it.
    rt->SetAnchoredPosition(T);
    if (group) group->alpha = 1;
    if (callback) callback();
    return;
  }
  // Moving the callback is possible here because the branch that calls it directly has already
  // returned.
  tw->SetIgnoreTimeScale(true)->SetCallBack(std::move(callback))->SetStartDelay(delay)->SetPlayMode(
      ZVK::EN_TweenerPlayMode::Once);
  tw->Open();
}

bool UIUtility::HexToColor(const std::string& hex, engine::Color& out) {
  if (hex.size() < 8) return false;
  // Checked before converting, since stoi accepts signs and spaces and throws on text without
  // digits. Only eight characters count; longer text is cut there.
  for (int i = 0; i < 8; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) return false;
  // "80" is 128, giving about 0.502.
  auto byte = [&](int at) { return static_cast<float>(std::stoi(hex.substr(at, 2), nullptr, 16)) / 255.0f; };
  out = engine::Color{byte(0), byte(2), byte(4), byte(6)};
  return true;
}

void UIUtility::TweenScale(engine::Transform* transform, engine::Vector3 from, engine::Vector3 to, float duration,
                           float delay, std::function<void()> callback, bool ignoreTimeScale) {
  if (!transform) return;
  const engine::Vector3 over = (to - from) * 0.1f;
  transform->SetLocalScale(from);
  ZVK::ValueTweener* first =
      ZVK::TweenManager::ChangeScale(transform, transform->localScale(), to + over, duration, delay, 0);
  if (!first) return;
  first->SetIgnoreTimeScale(ignoreTimeScale)->SetCallBack([transform, to, duration, ignoreTimeScale, callback] {
    // Starts from the scale reached, without repeating the delay. From 0 to 1, this leg goes from
    // 1.1 to 1.
    ZVK::ValueTweener* back = ZVK::TweenManager::ChangeScale(transform, transform->localScale(), to, duration * 0.5f, 0, 0);
    if (!back) return;
    // The caller's callback sits on the second leg, so it runs once the scale has settled.
    back->SetIgnoreTimeScale(ignoreTimeScale)->SetCallBack(callback);
    back->Open();
  });
  first->Open();
}
