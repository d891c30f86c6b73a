#include "ui/tween/UIUtility.h"

#include <cctype>
#include <cmath>

#include "engine/device/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "ui/tween/FrameworkTween.h"

bool UIUtility::Check4x3(float width, float height) {
  if (height <= 0) return false;
  const float r = width / height;
  return std::fabs(r - m_ratio_4x3) < std::fabs(r - m_ratio_16x9);
}

bool UIUtility::Check4x3() {
  return Check4x3(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
}

engine::Transform* UIUtility::FindByName(engine::Transform* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->GetGameObject().Name() == name) return root;
  for (int i = 0; i < root->ChildCount(); ++i)
    if (engine::Transform* hit = FindByName(root->GetChild(i), name)) return hit;
  return nullptr;
}

void UIUtility::SetObjActive(engine::SceneObject* obj, bool flag) {
  if (obj && obj->ActiveSelf() != flag) obj->SetActive(flag);
}

bool UIUtility::HexToColor(const std::string& hex, engine::Color& out) {
  if (hex.size() < 8) return false;
  for (int i = 0; i < 8; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) return false;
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
    ZVK::ValueTweener* back = ZVK::TweenManager::ChangeScale(transform, transform->localScale(), to, duration * 0.5f, 0, 0);
    if (!back) return;
    back->SetIgnoreTimeScale(ignoreTimeScale)->SetCallBack(callback);
    back->Open();
  });
  first->Open();
}
