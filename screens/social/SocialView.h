#pragma once
// Small view helpers the social screens share: binding widgets by name,
// pop-in scales, pictures by resources path, and markup-safe text.
#include <string>

#include "engine/render/Text.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventManager.h"
#include "screens/ScreenView.h"
#include "ui/manager/UIBase.h"

namespace social {

inline engine::Ref<engine::SceneObject> ObjectOf(engine::Transform* t) {
  return engine::Ref<engine::SceneObject>(t ? &t->GetSceneObject() : nullptr);
}

using Binder = WidgetBinder;

// Scales to `to` over `seconds`; with endTweens, the object's tweens are then
// ended at their end values.
inline void ScaleTo(const engine::Ref<engine::SceneObject>& obj, float to, float seconds, bool endTweens) {
  if (!obj) return;
  engine::Tweens::Kill(obj.Get(), true);
  engine::TweenRef t = engine::Tweens::Scale(obj, to, seconds);
  if (endTweens && t) {
    engine::Ref<engine::SceneObject> o = obj;
    t->OnComplete([o] {
      if (o) engine::Tweens::Kill(o.Get(), true);
    });
  }
}

inline void SetScale(engine::SceneObject* obj, float s) {
  if (obj) obj->GetTransform().SetLocalScale({s, s, s});
}

// The picture at a resources path (without suffix).
inline void ShowPicture(engine::Image* img, const std::string& path) {
  if (!img) return;
  img->sprite = path + ".png";
  img->spriteAsset = nullptr;
}

// A panel shown smaller in landscape. A turn of the screen (800001
// [landscape]) rescales it half a second later; a newer turn replaces a
// pending one.
class LandscapeScale {
 public:
  explicit LandscapeScale(float landscapeScale) : scale_(landscapeScale) {}
  void Apply(engine::SceneObject* panel, bool landscape) const { SetScale(panel, landscape ? scale_ : 1.0f); }
  void Rotated(const ZVK::EventArgs& args, engine::Ref<engine::SceneObject> panel) {
    const bool* landscape = args.size() == 1 ? ZVK::EventArg<bool>(args, 0) : nullptr;
    if (!landscape) return;
    Stop();
    pending_ = engine::Tweens::DelayedCall(0.5f, [this, value = *landscape, panel] {
      pending_ = nullptr;
      Apply(panel.Get(), value);
    });
  }
  void Stop() {
    if (pending_) pending_->Kill();
    pending_ = nullptr;
  }

 private:
  float scale_;
  engine::TweenRef pending_;
};

// Text that did not come from our own tables, for a rich-text widget.
inline std::string Outside(const std::string& text) { return engine::EscapeRichText(text); }

}  // namespace social
