#pragma once
// The concrete tween components: widget alpha, colour, canvas group, fill,
// layout sizes and padding, positions, rotations, scales, size, slider,
// number and time texts, Bezier and Catmull-Rom paths, and flip-books.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/widgets/Layout.h"
#include "ui/tween/Tweener.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Image;
class Slider;
class Text;
class Transform;
class LayoutElement;
class LayoutGroup;
}  // namespace engine

namespace AnimationOrTween {
enum EIgnoreXYZ : std::int32_t { None = 0, X = 1, Y = 2, Z = 4 };
enum EIgnoreLRTB : std::int32_t { LRTB_None = 0, Left = 1, Right = 2, Top = 4, Bottom = 8 };
enum class EnableCondition : std::int32_t { DoNothing = 0, EnableThenPlay = 1, IgnoreDisabledState = 2 };
enum class DisableCondition : std::int32_t { DisableAfterReverse = -1, DoNotDisable = 0, DisableAfterForward = 1 };
}  // namespace AnimationOrTween

namespace TweenAni {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

class TweenUIAlpha final : public Tween<float> {
 public:
  static constexpr const char* kTypeName = "TweenUIAlpha";
  bool includeChildren = false;
  float value() override { return value_; }
  void SetValue(float v) override;
  static TweenUIAlpha* Begin(engine::SceneObject& obj, float from, float to, float duration, float delay);
  void ReadFields(const engine::FieldReader& f) override;

 protected:
  void OnUpdate(float f, bool) override { SetValue(from + (to - from) * f); }

 private:
  engine::CanvasGroup* group_ = nullptr;
  std::optional<std::vector<engine::Ref<engine::Graphic>>> graphics_;
};

class TweenUIColor final : public Tween<Color> {
 public:
  static constexpr const char* kTypeName = "TweenUIColor";
  bool includeChildren = false;
  Color mColor = Color::white();
  Color value() override { return mColor; }
  void SetValue(Color c) override;
  void Start() override;
  static TweenUIColor* Begin(engine::SceneObject& obj, Color from, Color to, float duration, float delay);

 protected:
  void OnUpdate(float f, bool) override;

 private:
  bool collected_ = false;
  std::vector<engine::Ref<engine::Graphic>> graphics_;
};

class TweenUICanvasGroup final : public Tweener {
 public:
  static constexpr const char* kTypeName = "TweenUICanvasGroup";
  float from = 0, to = 0;
  void Awake() override;

 protected:
  void OnUpdate(float f, bool) override;

 private:
  engine::Ref<engine::CanvasGroup> canvasGroup_;
};

class TweenUIImageFillAmount final : public Tween<float> {
 public:
  static constexpr const char* kTypeName = "TweenUIImageFillAmount";
  void SetValue(float v) override;
  static TweenUIImageFillAmount* Begin(engine::SceneObject& obj, float from, float to, float duration, float delay);

 protected:
  void OnUpdate(float f, bool) override { SetValue(from + (to - from) * f); }
};

class TweenUILayoutElement final : public Tween<float> {
 public:
  static constexpr const char* kTypeName = "TweenUILayoutElement";
  enum class Element : std::int32_t { MinWidth, MinHeight, PreferredWidth, PreferredHeight, FlexibleWidth, FlexibleHeight };
  Element tweenType = Element::PreferredHeight;
  void SetValue(float v) override;
  static TweenUILayoutElement* Begin(engine::SceneObject& obj, float from, float to, float duration, float delay);

 protected:
  void OnUpdate(float f, bool) override { SetValue(from + (to - from) * f); }
};

// Widget rectangles move their anchored position, 3D objects their local position.
class TweenPositionBase : public Tween<Vector3> {
 public:
  bool is3D();
  void SetIs3D(bool v) { looked_ = true; is3D_ = v; }
  Vector3 value() override;
  void SetValue(Vector3 v) override;

 protected:
  void OnUpdate(float f, bool) override { SetValue(from + (to - from) * f); }
  int ignore_ = AnimationOrTween::None;

 private:
  bool looked_ = false;
  bool is3D_ = true;
};

class TweenUIPosition final : public TweenPositionBase {
 public:
  static constexpr const char* kTypeName = "TweenUIPosition";
  int& ignore() { return ignore_; }
  static TweenUIPosition* Begin(engine::SceneObject& obj, Vector3 from, Vector3 to, int ignore, float duration, float delay);
};

class TweenPosition final : public TweenPositionBase {
 public:
  static constexpr const char* kTypeName = "TweenPosition";
  static TweenPosition* Begin(engine::SceneObject& obj, Vector3 from, Vector3 to, float duration, float delay);
};

class TweenUIRotation final : public Tween<Vector3> {
 public:
  static constexpr const char* kTypeName = "TweenUIRotation";
  int ignore = AnimationOrTween::None;
  void SetValue(Vector3 v) override;
  static TweenUIRotation* Begin(engine::SceneObject& obj, Vector3 from, Vector3 to, int ignore, float duration, float delay);

 protected:
  void OnUpdate(float f, bool) override { SetValue(from + (to - from) * f); }
};

class TweenRotation final : public Tween<Vector3> {
 public:
  static constexpr const char* kTypeName = "TweenRotation";
  void SetValue(Vector3 v) override;
  static TweenRotation* Begin(engine::SceneObject& obj, Vector3 from, Vector3 to, float duration, float delay);

 protected:
  void OnUpdate(float f, bool) override;
};

class TweenUIScale final : public Tween<Vector3> {
 public:
  static constexpr const char* kTypeName = "TweenUIScale";
  int ignore = AnimationOrTween::None;
  Vector3 value() override;
  void SetValue(Vector3 v) override;
  static TweenUIScale* Begin(engine::SceneObject& obj, Vector3 from, Vector3 to, int ignore, float duration, float delay);

 protected:
  void OnUpdate(float f, bool) override { SetValue(from + (to - from) * f); }
};

class TweenScale final : public Tween<Vector3> {
 public:
  static constexpr const char* kTypeName = "TweenScale";
  Vector3 value() override;
  void SetValue(Vector3 v) override;
  static TweenScale* Begin(engine::SceneObject& obj, Vector3 from, Vector3 to, float duration, float delay);

 protected:
  void OnUpdate(float f, bool) override { SetValue(from + (to - from) * f); }
};

class TweenUISizeDelta final : public Tween<Vector2> {
 public:
  static constexpr const char* kTypeName = "TweenUISizeDelta";
  void SetValue(Vector2 v) override;
  static TweenUISizeDelta* Begin(engine::SceneObject& obj, Vector2 from, Vector2 to, float duration, float delay);

 protected:
  void OnUpdate(float f, bool) override { SetValue(from + (to - from) * f); }
};

class TweenUISlider final : public Tween<float> {
 public:
  static constexpr const char* kTypeName = "TweenUISlider";
  bool NeedCarry = true;
  void SetValue(float v) override;
  static float Carry(float v, bool needCarry);
  static TweenUISlider* Begin(engine::SceneObject& obj, float from, float to, float duration, float delay);

 protected:
  void OnUpdate(float f, bool) override { SetValue(from + (to - from) * f); }
};

class TweenUIText final : public Tween<float> {
 public:
  static constexpr const char* kTypeName = "TweenUIText";
  std::string format;  // "{0}" stands for the number or time
  int digits = 0;      // 0..15; outside, the tween writes nothing
  bool isTime = false;
  void SetValue(float v) override;
  std::string GetTime() const { return TimeText(value_); }
  static std::string TimeText(float v);
  // Rounded to digits places, halves to even, no trailing zeros; nullopt when digits is outside 0..15.
  static std::optional<std::string> NumberText(float v, int digits);
  static std::string Compose(const std::string& format, const std::string& arg);
  static TweenUIText* Begin(engine::SceneObject& obj, float from, float to, float duration, float delay);
  void ReadFields(const engine::FieldReader& f) override;

 protected:
  void OnUpdate(float f, bool) override { SetValue(from + (to - from) * f); }
};

class TweenBezierPosition final : public Tweener {
 public:
  static constexpr const char* kTypeName = "TweenBezierPosition";
  engine::Ref<engine::SceneObject> target;
  std::vector<Vector3> path;
  bool isWorld = false;
  Vector3 mValue;
  static Vector3 GetBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3);
  // Refuses (nullopt) a path of fewer than four points.
  std::optional<Vector3> GetBezierPoint(float t) const;
  void Start() override;

 protected:
  void OnUpdate(float f, bool) override;
};

class TweenUIBezierPosition final : public Tweener {
 public:
  static constexpr const char* kTypeName = "TweenUIBezierPosition";
  int ignore = AnimationOrTween::None;
  std::vector<Vector3> path;
  Vector3 mValue;

 protected:
  void OnUpdate(float f, bool) override;
};

class TweenPathPosition final : public Tweener {
 public:
  static constexpr const char* kTypeName = "TweenPathPosition";
  engine::Ref<engine::SceneObject> target;
  std::vector<Vector3> path;
  bool isWorld = false;
  float from = 0, to = 1;
  std::vector<Vector3> pathPoints;
  Vector3 mValue;
  // The list with its two guide points; empty for fewer than two points.
  static void BuildCRSplinePath(const std::vector<Vector3>& points, std::vector<Vector3>& list);
  static Vector3 CRSpline(const std::vector<Vector3>& list, float t);
  std::optional<Vector3> GetCRSPoint(float t) const;
  void Start() override;

 protected:
  void OnUpdate(float f, bool) override;
};

// Frame of a flip-book: X columns by Y rows, frames left to right, rows bottom to top.
class TweenTexture final : public Tweener {
 public:
  static constexpr const char* kTypeName = "TweenTexture";
  int X() const { return x_; }
  int Y() const { return y_; }
  int PieceCount() const { return pieces_; }
  void SetX(int v);
  void SetY(int v);
  void SetPieceCount(int v);
  int CurrentPiece() const { return mCurrentPieceCount; }
  int Column() const { return column_; }
  int Row() const { return row_; }
  // The uv offset and scale of the current frame.
  Vector4 FrameRect() const;

 protected:
  void OnUpdate(float f, bool) override;

 private:
  int x_ = 1, y_ = 1, pieces_ = 1;
  int mCurrentPieceCount = -1;
  int column_ = 0, row_ = 0;
};

class TweenUILayoutGroupPadding final : public Tween<engine::RectOffset> {
 public:
  static constexpr const char* kTypeName = "TweenUILayoutGroupPadding";
  int ignore = AnimationOrTween::LRTB_None;
  engine::RectOffset value() override;
  void SetValue(engine::RectOffset v) override;
  static TweenUILayoutGroupPadding* Begin(engine::SceneObject& obj, engine::RectOffset from, engine::RectOffset to,
                                          float duration, float delay);

 protected:
  void OnUpdate(float f, bool) override;
};

// Registers the tween components' type names for templates.
void RegisterTweenComponents();

}  // namespace TweenAni
