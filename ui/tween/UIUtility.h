#pragma once
// Small helpers for panels: the layout's reference size and aspect test, a
// named-child search, null-safe show and hide, colours from hex text, and the
// overshooting scale pop built on the framework tweeners.
#include <functional>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/math/Color.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class UIUtility {
 public:
  static constexpr int m_width_4x3 = 1280, m_height_4x3 = 960, m_width_16x9 = 1280, m_height_16x9 = 720;
  static constexpr float m_ratio_4x3 = 4.0f / 3.0f, m_ratio_16x9 = 16.0f / 9.0f;
  static constexpr const char* m_suffix_4x3 = "_1280x960";
  static constexpr const char* m_suffix_16x9 = "_1280x720";

  static int WidthGameUse() { return 1280; }
  static int HeightGameUse() { return 720; }
  // The screen is nearer 4:3 than 16:9 (a tie is not).
  static bool Check4x3();
  static bool Check4x3(float width, float height);
  // The root or a descendant (inactive ones too), depth first, named exactly so.
  static engine::Transform* FindByName(engine::Transform* root, const std::string& name);
  static void DoAction(const std::function<void()>& action) {
    if (action) action();
  }
  static void SetObjActive(engine::SceneObject* obj, bool flag);
  // "RRGGBBAA"; false (and the colour left alone) for shorter or non-hex text.
  static bool HexToColor(const std::string& hex, engine::Color& out);
  // From `from` past `to` by a tenth in `duration`, back to `to` in half that.
  static void TweenScale(engine::Transform* transform, engine::Vector3 from, engine::Vector3 to, float duration,
                         float delay, std::function<void()> callback, bool ignoreTimeScale);
};
