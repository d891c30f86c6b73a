#pragma once
// Small helpers for panels: the layout's reference size and aspect test, UI
// template paths, a named-child search, null-safe show and hide, sprites and
// colours, the overshooting slide and scale entrances built on the framework
// tweeners, and the release of assets no panel uses any more.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Hook.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {
class Component;
class Graphic;
class Image;
class Sprite;
}  // namespace engine

class UIUtility {
 public:
  static constexpr int m_width_4x3 = 1280, m_height_4x3 = 960, m_width_16x9 = 1280, m_height_16x9 = 720;
  static constexpr float m_ratio_4x3 = 4.0f / 3.0f, m_ratio_16x9 = 16.0f / 9.0f;
  static constexpr const char* m_suffix_4x3 = "_1280x960";
  static constexpr const char* m_suffix_16x9 = "_1280x720";
  // The folder of the panel templates in the asset table.
  static constexpr const char* m_url_prefix = "Prefab_UI_Panel/";

  struct Hooks {
    // A sprite of an asset's sprite collection (an empty name: the asset's own); none when missing.
    engine::Hook<std::shared_ptr<engine::Sprite>(int assetId, const std::string& name)> loadSprite;
  };
  static inline Hooks hooks;

  static int WidthGameUse() { return 1280; }
  static int HeightGameUse() { return 720; }
  // The screen is nearer 4:3 than 16:9 (a tie is not).
  static bool Check4x3();
  static bool Check4x3(float width, float height);
  static std::string GetAssetName(const std::string& name) { return name; }
  static std::string GetUIUrl(const std::string& name) { return std::string(m_url_prefix) + name; }
  // Unloads every asset nothing references any more; the panel is not looked at.
  static void ReleaseUIResource(const void* ui);
  // The root or a descendant (inactive ones too), depth first, named exactly so.
  static engine::Transform* FindByName(engine::Transform* root, const std::string& name);
  template <class T>
  static T* Find(engine::Transform* transform, const std::string& name) {
    engine::Transform* hit = FindByName(transform, name);
    return hit ? hit->GetSceneObject().Locate<T>() : nullptr;
  }
  static void DoAction(const std::function<void()>& action) {
    if (action) action();
  }
  // Switches the object's own active state when it differs.
  static void SetObjActive(engine::SceneObject* obj, bool flag);
  static void SetObjActive(engine::Transform* tr, bool flag);
  static void SetObjActive(engine::Component* c, bool flag);
  // A graphic switches itself, not its object.
  static void SetObjActive(engine::Graphic* g, bool flag);
  static void SetObjActive(std::nullptr_t, bool) {}
  // The sprite `name` of asset assetID on the image; a missing one is logged and the image left alone.
  static void SetSpriteName(engine::Image* image, int assetID, const std::string& name);
  static engine::Vector2 GetSpritePivotNormalize(const engine::Sprite* sprite);
  // "RRGGBBAA"; false (and the colour left alone) for shorter or non-hex text.
  static bool HexToColor(const std::string& hex, engine::Color& out);
  // Slides the rectangle into its place from `movement` away, a tenth past it
  // in `duration` and back in half that, on real time; with the fade its
  // canvas group goes from 0 to 1 on the way.
  static void TweenMovement(engine::Transform* rect, engine::Vector2 movement, float duration, float delay,
                            bool needFadeIn, std::function<void()> callback);
  // From `from` past `to` by a tenth in `duration`, back to `to` in half that.
  static void TweenScale(engine::Transform* transform, engine::Vector3 from, engine::Vector3 to, float duration,
                         float delay, std::function<void()> callback, bool ignoreTimeScale);
};
