// The bounce of a tapped item's picture, straight through the panel
// manager's tap animation (the item's scene no longer answers it).
#include <cmath>
#include <utility>

#include "framework/core/ApplicationUtils.h"
#include "mapitems/item/BaseItemScript.h"
#include "ui/tween/UITapAnimation.h"

namespace {
// The picture's container carries the item's random size and its mirroring;
// a bounce never touches z, so z tells the rest scale even mid-bounce.
std::optional<UITapAnimation::Target> TapTarget(BaseItemScript& item) {
  engine::SceneObject* c = item.RendererContainer.Get();
  if (!c) return std::nullopt;
  const engine::Vector3 now = c->GetTransform().localScale();
  const float side = std::fabs(now.z);
  return UITapAnimation::Target{&item, item.RendererContainer, engine::Vector3{std::copysign(side, now.x), side, now.z}};
}
}  // namespace

void BaseItemScript::PlayTapUp(bool soft) {
  if (auto target = TapTarget(*this)) UITapAnimation::Instance().PlayTweenTapUp(*target, soft, false);
}

void BaseItemScript::PlayTapUpThen(bool isShowAnimation, std::function<void()> action) {
  auto target = TapTarget(*this);
  // Without a picture or a running game there is no bounce to wait for.
  if (!target || !ZVK::ApplicationUtils::IsPlaying) {
    if (action) action();
    return;
  }
  UITapAnimation::Instance().PlayTweenTapUp(isShowAnimation, *target, std::move(action));
}
