/*
 * Turns the factor a Tweener passes to OnUpdate into a value and applies it to a widget, a
 * transform or a mesh. In the simpler tweens OnUpdate blends from and to in a straight line and
 * passes the result to the virtual SetValue, so the blend knows nothing of its target. The
 * position and padding tweens that take value sources first refresh from and to in their
 * before-play and before-reset hooks, so the blend starts from current layout sizes. Path,
 * flip-book and mesh tweens derive from Tweener directly and keep their own points, frames or
 * vertex data.
 */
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
class MeshFilter;
class Mesh;
}  // namespace engine

namespace AnimationOrTween {
// The values are single bits, so axes combine by OR: X | Z is 5. Such a sum is no enumerator,
// which is why the ignore fields below are plain int.
enum EIgnoreXYZ : std::int32_t { None = 0, X = 1, Y = 2, Z = 4 };
// These are bits too, but 1 means Left here and X above, so a mask for one kind of tween must not
// be given to the other. Both enums are unscoped in one namespace, so a second plain None would
// clash; hence the prefix.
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
  // Reports the number held by the base and does not ask the widget, so an alpha changed from
  // elsewhere does not show up here.
  float value() override { return value_; }
  void SetValue(float v) override;
  static TweenUIAlpha* Begin(engine::SceneObject& obj, float from, float to, float duration, float delay);
  void ReadFields(const engine::FieldReader& f) override;

 protected:
  // The factor is not clamped here: from 0.2 to 1 gives 0.6 at f 0.5, and 1.08 at f 1.1, so a
  // curve that overshoots carries on past to.
  void OnUpdate(float f, bool) override { SetValue(from + (to - from) * f); }

 private:
  engine::CanvasGroup* group_ = nullptr;
  // An unset optional differs from an empty list, so graphics not yet gathered can be told from a
  // search that found none.
  std::optional<std::vector<engine::Ref<engine::Graphic>>> graphics_;
};

class TweenUIColor final : public Tween<Color> {
 public:
  static constexpr const char* kTypeName = "TweenUIColor";
  void ReadFields(const engine::FieldReader& f) override;
  bool includeChildren = false;
  // Starts white, so value() answers white until another colour is stored.
  Color mColor = Color::white();
  Color value() override { return mColor; }
  void SetValue(Color c) override;
  void Start() override;
  static TweenUIColor* Begin(engine::SceneObject& obj, Color from, Color to, float duration, float delay);

 protected:
  void OnUpdate(float f, bool) override;

 private:
  // The list alone cannot say whether it was gathered, since a widget without graphics also leaves
  // it empty; this flag keeps the two cases apart.
  bool collected_ = false;
  std::vector<engine::Ref<engine::Graphic>> graphics_;
};

class TweenUICanvasGroup final : public Tweener {
 public:
  static constexpr const char* kTypeName = "TweenUICanvasGroup";
  void ReadFields(const engine::FieldReader& f) override;
  // The base here is Tweener and not Tween<float>, so the end points are declared in the class and
  // there is no value() or SetValue pair to call. Left unset, both ends are 0.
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
  void ReadFields(const engine::FieldReader& f) override;
  void SetValue(float v) override;
  static TweenUIImageFillAmount* Begin(engine::SceneObject& obj, float from, float to, float duration, float delay);

 protected:
  void OnUpdate(float f, bool) override { SetValue(from + (to - from) * f); }
};

class TweenUILayoutElement final : public Tween<float> {
 public:
  static constexpr const char* kTypeName = "TweenUILayoutElement";
  void ReadFields(const engine::FieldReader& f) override;
  // Unnumbered entries count from 0, so PreferredHeight is 3. Inserting one in the middle shifts
  // every number after it, which matters wherever the choice is kept as an integer.
  enum class Element : std::int32_t { MinWidth, MinHeight, PreferredWidth, PreferredHeight, FlexibleWidth, FlexibleHeight };
  Element tweenType = Element::PreferredHeight;
  void SetValue(float v) override;
  static TweenUILayoutElement* Begin(engine::SceneObject& obj, float from, float to, float duration, float delay);

 protected:
  void OnUpdate(float f, bool) override { SetValue(from + (to - from) * f); }
};

// Feeds a layout size of another widget to the position and padding tweens,
// read again at every play and reset.
class TweenValueSourceLayoutElement final : public engine::Component {
 public:
  static constexpr const char* kTypeName = "TweenValueSourceLayoutElement";
  // Same names in the same order as TweenUILayoutElement::Element, but a separate scoped type, so
  // converting between them takes an explicit cast and both lists must be kept in step for that to
  // work.
  enum class ValueType : std::int32_t { MinWidth, MinHeight, PreferredWidth, PreferredHeight, FlexibleWidth, FlexibleHeight };
  enum class ValueOp : std::int32_t { None = 0, Negation = 1 };
  engine::Ref<engine::SceneObject> source;  // a widget rectangle, may be none
  ValueType value_type = ValueType::PreferredHeight;
  ValueOp value_op = ValueOp::None;
  float default_value = 0;

  float GetValue() const;
  bool IsValid() const;
  // Turns a size into a movement the other way: with Negation a height of 120 becomes -120, which
  // can serve directly as a position component.
  float Internal_GetValue(float v) const { return value_op == ValueOp::Negation ? -v : v; }
  void ReadFields(const engine::FieldReader& f) override;
};

// Widget rectangles move their anchored position, 3D objects their local position.
class TweenPositionBase : public Tween<Vector3> {
 public:
  bool is3D();
  // Sets looked_ along with the answer, because is3D_ already starts as true and would not by
  // itself show that somebody had chosen it.
  void SetIs3D(bool v) { looked_ = true; is3D_ = v; }
  Vector3 value() override;
  void SetValue(Vector3 v) override;

 protected:
  // Blends all three components without consulting ignore_, so leaving an axis alone is a matter
  // for whoever writes the position, not for this step.
  void OnUpdate(float f, bool) override { SetValue(from + (to - from) * f); }
  // Kept in the shared base as an EIgnoreXYZ mask. TweenUIPosition opens it through ignore() and
  // takes it in Begin; TweenPosition offers neither.
  int ignore_ = AnimationOrTween::None;

 private:
  bool looked_ = false;
  bool is3D_ = true;
};

class TweenUIPosition final : public TweenPositionBase {
 public:
  static constexpr const char* kTypeName = "TweenUIPosition";
  // Returns a reference, so callers can assign through it: ignore() = 5 sets the X and Z bits.
  int& ignore() { return ignore_; }
  // One source for each component, so a tween can take its x from a layout size and keep the
  // authored y and z.
  engine::Ref<TweenValueSourceLayoutElement> value_source_from_x, value_source_from_y, value_source_from_z;
  engine::Ref<TweenValueSourceLayoutElement> value_source_to_x, value_source_to_y, value_source_to_z;
  // The set sources replace their components of from and to.
  void InitFromAndToValue();
  static TweenUIPosition* Begin(engine::SceneObject& obj, Vector3 from, Vector3 to, int ignore, float duration, float delay);
  void ReadFields(const engine::FieldReader& f) override;

 protected:
  // The sources write into from and to themselves, so authored numbers in those components do not
  // survive a play. OnUpdate reads both ends at each step, so calling InitFromAndToValue in
  // mid-run would make the widget jump.
  void OnBeforePlay() override { InitFromAndToValue(); }
  void OnBeforeResetToBegin() override { InitFromAndToValue(); }
};

class TweenPosition final : public TweenPositionBase {
 public:
  static constexpr const char* kTypeName = "TweenPosition";
  static TweenPosition* Begin(engine::SceneObject& obj, Vector3 from, Vector3 to, float duration, float delay);
  void ReadFields(const engine::FieldReader& f) override;
};

class TweenUIRotation final : public Tween<Vector3> {
 public:
  static constexpr const char* kTypeName = "TweenUIRotation";
  void ReadFields(const engine::FieldReader& f) override;
  int ignore = AnimationOrTween::None;
  void SetValue(Vector3 v) override;
  static TweenUIRotation* Begin(engine::SceneObject& obj, Vector3 from, Vector3 to, int ignore, float duration, float delay);

 protected:
  // The components are blended as plain numbers and do not wrap: from 350 to 10 passes 180 half
  // way. To turn onward through 360, give 370 as the end.
  void OnUpdate(float f, bool) override { SetValue(from + (to - from) * f); }
};

class TweenRotation final : public Tween<Vector3> {
 public:
  static constexpr const char* kTypeName = "TweenRotation";
  void ReadFields(const engine::FieldReader& f) override;
  void SetValue(Vector3 v) override;
  static TweenRotation* Begin(engine::SceneObject& obj, Vector3 from, Vector3 to, float duration, float delay);

 protected:
  void OnUpdate(float f, bool) override;
};

class TweenUIScale final : public Tween<Vector3> {
 public:
  static constexpr const char* kTypeName = "TweenUIScale";
  void ReadFields(const engine::FieldReader& f) override;
  int ignore = AnimationOrTween::None;
  // Overridden along with SetValue, so reading and writing the scale must stay a matching pair
  // when either is changed.
  Vector3 value() override;
  void SetValue(Vector3 v) override;
  static TweenUIScale* Begin(engine::SceneObject& obj, Vector3 from, Vector3 to, int ignore, float duration, float delay);

 protected:
  void OnUpdate(float f, bool) override { SetValue(from + (to - from) * f); }
};

class TweenScale final : public Tween<Vector3> {
 public:
  static constexpr const char* kTypeName = "TweenScale";
  void ReadFields(const engine::FieldReader& f) override;
  Vector3 value() override;
  void SetValue(Vector3 v) override;
  static TweenScale* Begin(engine::SceneObject& obj, Vector3 from, Vector3 to, float duration, float delay);

 protected:
  void OnUpdate(float f, bool) override { SetValue(from + (to - from) * f); }
};

class TweenUISizeDelta final : public Tween<Vector2> {
 public:
  static constexpr const char* kTypeName = "TweenUISizeDelta";
  void ReadFields(const engine::FieldReader& f) override;
  void SetValue(Vector2 v) override;
  static TweenUISizeDelta* Begin(engine::SceneObject& obj, Vector2 from, Vector2 to, float duration, float delay);

 protected:
  void OnUpdate(float f, bool) override { SetValue(from + (to - from) * f); }
};

class TweenUISlider final : public Tween<float> {
 public:
  static constexpr const char* kTypeName = "TweenUISlider";
  void ReadFields(const engine::FieldReader& f) override;
  bool NeedCarry = true;
  void SetValue(float v) override;
  // Being static, it sees only the number and the switch passed in; a caller that wants this
  // component's NeedCarry has to hand it over.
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
  // Formats the number last stored, not the text on the widget, so it answers in time form even
  // when isTime is off.
  std::string GetTime() const { return TimeText(value_); }
  static std::string TimeText(float v);
  // Rounded to digits places, halves to even, no trailing zeros; nullopt when digits is outside 0..15.
  static std::optional<std::string> NumberText(float v, int digits);
  static std::string Compose(const std::string& format, const std::string& arg);
  static TweenUIText* Begin(engine::SceneObject& obj, float from, float to, float duration, float delay);
  void ReadFields(const engine::FieldReader& f) override;

 protected:
  // The number stays a float up to this point: counting from 0 to 10 hands 3.7 to SetValue at f
  // 0.37. Any rounding belongs to making the text, not to the blend.
  void OnUpdate(float f, bool) override { SetValue(from + (to - from) * f); }
};

class TweenBezierPosition final : public Tweener {
 public:
  static constexpr const char* kTypeName = "TweenBezierPosition";
  void ReadFields(const engine::FieldReader& f) override;
  engine::Ref<engine::SceneObject> target;
  std::vector<Vector3> path;
  bool isWorld = false;
  Vector3 mValue;
  // This overload works only on the four points it is given, while the one below takes t alone and
  // depends on path being long enough.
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
  void ReadFields(const engine::FieldReader& f) override;
  int ignore = AnimationOrTween::None;
  std::vector<Vector3> path;
  // Held apart from path, so storing a position here leaves the control points as they were.
  Vector3 mValue;

 protected:
  void OnUpdate(float f, bool) override;
};

class TweenPathPosition final : public Tweener {
 public:
  static constexpr const char* kTypeName = "TweenPathPosition";
  void ReadFields(const engine::FieldReader& f) override;
  engine::Ref<engine::SceneObject> target;
  std::vector<Vector3> path;
  bool isWorld = false;
  float from = 0, to = 1;
  // Holds two entries more than the points it is built from, so five points make seven. It is a
  // list of its own: changing path does not reach it until it is built again.
  std::vector<Vector3> pathPoints;
  Vector3 mValue;
  // The list with its two guide points; empty for fewer than two points.
  static void BuildCRSplinePath(const std::vector<Vector3>& points, std::vector<Vector3>& list);
  // A Catmull-Rom segment runs between the middle two of four neighbouring points, so the list
  // must already carry its guide points. With a bare path the curve would skip the first and last
  // stretch.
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
  // The grid is private and changed through setters, as columns, rows and piece count together
  // decide which cell a frame falls in.
  void SetX(int v);
  void SetY(int v);
  void SetPieceCount(int v);
  int CurrentPiece() const { return mCurrentPieceCount; }
  int Column() const { return column_; }
  int Row() const { return row_; }
  // The uv offset and scale of the current frame.
  Vector4 FrameRect() const;
  // The mesh's coordinates as first read (empty without a mesh).
  const std::vector<Vector2>& OriginalUV();
  void ReadFields(const engine::FieldReader& f) override;

 protected:
  void OnUpdate(float f, bool) override;

 private:
  // A holder without a mesh yields an empty list, so emptiness cannot mean "not read yet"; this
  // flag does.
  bool uvRead_ = false;
  // The coordinates as read stay apart from those of the frame. Scaling the previous frame's
  // result again would shrink it each time: a quarter of a quarter is a sixteenth.
  std::vector<Vector2> originalUV_, frameUV_;
  engine::Ref<engine::MeshFilter> filter_;
  int x_ = 1, y_ = 1, pieces_ = 1;
  // No frame has index -1, so even frame 0 counts as a change from this starting state.
  int mCurrentPieceCount = -1;
  // With 4 columns and 2 rows, frame 5 lies in column 1, row 1: its offset is 0.25, 0.5 and its
  // scale 0.25, 0.5.
  int column_ = 0, row_ = 0;
};

class TweenUILayoutGroupPadding final : public Tween<engine::RectOffset> {
 public:
  static constexpr const char* kTypeName = "TweenUILayoutGroupPadding";
  // A mask of EIgnoreLRTB bits: 5 stands for Left and Top.
  int ignore = AnimationOrTween::LRTB_None;
  engine::Ref<TweenValueSourceLayoutElement> value_source_from_left, value_source_from_right, value_source_from_top,
      value_source_from_bottom;
  engine::Ref<TweenValueSourceLayoutElement> value_source_to_left, value_source_to_right, value_source_to_top,
      value_source_to_bottom;
  // The set sources replace their sides of from and to, rounded halves to even.
  void InitFromAndToValue();
  void ReadFields(const engine::FieldReader& f) override;
  engine::RectOffset value() override;
  void SetValue(engine::RectOffset v) override;
  static TweenUILayoutGroupPadding* Begin(engine::SceneObject& obj, engine::RectOffset from, engine::RectOffset to,
                                          float duration, float delay);

 protected:
  void OnUpdate(float f, bool) override;
  // Refreshing before both play and reset keeps the two consistent, so a reset shows the same
  // start that the next play uses while the layout is unchanged.
  void OnBeforePlay() override { InitFromAndToValue(); }
  void OnBeforeResetToBegin() override { InitFromAndToValue(); }
};

// Offsets and scales a mesh's texture coordinates: x, y offset, z, w scale.
class TweenUV final : public Tweener {
 public:
  static constexpr const char* kTypeName = "TweenUV";
  // A scale of 1 keeps the coordinates' size, and an offset of 1 shifts them by one whole texture,
  // which looks the same on a repeating texture.
  Vector4 from{1, 1, 1, 1}, to{1, 1, 1, 1};
  // Two lists, so that an offset and scale can be worked out from the untouched coordinates and do
  // not pile up from step to step.
  std::vector<Vector2> defaultUVs, currentUVs;
  void Awake() override;
  void ReadFields(const engine::FieldReader& f) override;

 protected:
  void OnUpdate(float f, bool) override;

 private:
  bool looked_ = false;
  bool haveCurrent_ = false;
  engine::Ref<engine::MeshFilter> filter_;
};

// Colours every vertex of a mesh.
class TweenColor final : public Tweener {
 public:
  static constexpr const char* kTypeName = "TweenColor";
  Color from = Color::white(), to = Color::white();
  // A member, so its storage lasts between updates and need not be allocated for each one.
  std::vector<Color> currentColor;
  void Awake() override;
  void ReadFields(const engine::FieldReader& f) override;

 protected:
  void OnUpdate(float f, bool) override;

 private:
  engine::Ref<engine::MeshFilter> filter_;
};

// The mesh of a holder that no other holder shares (copied on first write).
engine::Mesh* OwnMesh(engine::MeshFilter& filter);

// Registers the tween components' type names for templates.
void RegisterTweenComponents();

}  // namespace TweenAni
