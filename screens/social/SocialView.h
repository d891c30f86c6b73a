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
#include "ui/manager/UIBase.h"

namespace social {

inline engine::Ref<engine::SceneObject> ObjectOf(engine::Transform* t) {
  return engine::Ref<engine::SceneObject>(t ? &t->GetSceneObject() : nullptr);
}

class Binder {
 public:
  explicit Binder(UIWidgetBinds& view) : v_(view) {}
  engine::Ref<engine::Button> Button(const char* n) { return engine::Ref<engine::Button>(v_.Widget<engine::Button>(n)); }
  engine::Ref<engine::Text> Text(const char* n) { return engine::Ref<engine::Text>(v_.Widget<engine::Text>(n)); }
  engine::Ref<engine::Image> Image(const char* n) { return engine::Ref<engine::Image>(v_.Widget<engine::Image>(n)); }
  engine::Ref<engine::InputField> Input(const char* n) {
    return engine::Ref<engine::InputField>(v_.Widget<engine::InputField>(n));
  }
  engine::Ref<engine::Toggle> Toggle(const char* n) { return engine::Ref<engine::Toggle>(v_.Widget<engine::Toggle>(n)); }
  engine::Ref<engine::ScrollRect> Scroll(const char* n) {
    return engine::Ref<engine::ScrollRect>(v_.Widget<engine::ScrollRect>(n));
  }
  engine::Ref<engine::SceneObject> Node(const char* n) { return ObjectOf(v_.Widget<engine::Transform>(n)); }
  engine::Ref<engine::SceneObject> Object(const char* n) {
    return engine::Ref<engine::SceneObject>(v_.Widget<engine::SceneObject>(n));
  }

 private:
  UIWidgetBinds& v_;
};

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

// Text that did not come from our own tables, for a rich-text widget.
inline std::string Outside(const std::string& text) { return engine::EscapeRichText(text); }

}  // namespace social
