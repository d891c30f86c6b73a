/*
 * Turns a progress factor into writes on scene objects: colours, layout sizes, transforms,
 * sliders, text, paths and mesh data. A tween is set up either by a static Begin, which writes the
 * from value at once, or by ReadFields from a layout. From then on OnUpdate blends the two ends
 * and the result goes to the target, in many types through SetValue. Value sources can replace the
 * stored ends of positions and paddings, and the mesh tweens go through OwnMesh so that a shared
 * mesh is not altered. RegisterTweenComponents ties the types to their names.
 */
#include "ui/tween/UITweens.h"

#include "ui/tween/UIAnimationGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/device/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/Selectable.h"

namespace TweenAni {

namespace {

// Callers use this to hold the blend at its ends: a factor of 1.1 counts as 1 and -0.2 as 0.
float Clamp01(float f) { return f < 0 ? 0 : (f > 1 ? 1 : f); }

// Alpha is blended like the other channels. The factor is not limited here, so callers clamp it
// first.
Color LerpColor(Color a, Color b, float f) {
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

// The starters' shared ending: from, to and delay stored, a zero duration shown at once.
template <class T, class V>
T* FinishStart(T* t, V from, V to, float delay) {
  // The ends are stored first, so that the sample at factor 1 below works with the new to value. A
  // negative duration is handled like zero, and the tween is then disabled as there is nothing
  // left to play.
  t->from = from;
  t->to = to;
  t->delay = delay;
  if (t->duration <= 0) {
    t->Sample(1, true);
    t->SetEnabled(false);
  }
  return t;
}

// The ignore bits can be combined, and a set bit keeps the current value of that axis. With v (5,
// 6, 7), current (1, 2, 3) and X and Z ignored, the result is (1, 6, 3).
Vector3 Masked(Vector3 v, Vector3 current, int ignore) {
  if (ignore & AnimationOrTween::X) v.x = current.x;
  if (ignore & AnimationOrTween::Y) v.y = current.y;
  if (ignore & AnimationOrTween::Z) v.z = current.z;
  return v;
}

// Only a list of exactly four numbers is accepted; a list of any other length leaves the fallback
// in place as a whole, with no side taken from it.
engine::RectOffset ReadPadding(const engine::FieldReader& f, std::string_view key, engine::RectOffset fallback) {
  const std::vector<int> p = f.GetIntList(key);  // left, right, top, bottom
  if (p.size() == 4) return {p[0], p[1], p[2], p[3]};
  return fallback;
}

// [[x, y, z], ...]; entries that are not number lists are skipped with a log line.
std::vector<Vector3> ReadPath(const engine::FieldReader& f, std::string_view key) {
  // A missing key or a value that is not an array gives an empty path, which the callers then
  // reject by its size.
  std::vector<Vector3> out;
  const nlohmann::json& j = f.Json();
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) return out;
  for (const auto& p : *it) {
    // Two numbers are enough for a point: [4, 5] becomes (4, 5, 0). Numbers after the third are
    // ignored.
    if (!p.is_array() || p.size() < 2) {
      engine::Debug::LogError(f.Context() + ": a path point is not [x, y, z]; skipped");
      continue;
    }
    float v[3] = {0, 0, 0};
    bool ok = true;
    for (std::size_t i = 0; i < 3 && i < p.size(); ++i) {
      if (!p[i].is_number()) ok = false;
      else v[i] = p[i].get<float>();
    }
    if (!ok) {
      engine::Debug::LogError(f.Context() + ": a path point is not [x, y, z]; skipped");
      continue;
    }
    out.push_back({v[0], v[1], v[2]});
  }
  return out;
}

// A missing or null key gives an empty reference, which InitFromAndToValue takes as "keep the
// stored number".
template <class T>
engine::Ref<T> ReadComponentRef(const engine::FieldReader& f, std::string_view key) {
  if (!f.Has(key) || f.IsNull(key)) return {};
  return engine::Ref<T>(f.Locate<T>(key));
}

// The list holds references rather than raw pointers, so users can check each entry again before
// writing to it.
void CollectGraphics(engine::SceneObject& obj, bool children, std::vector<engine::Ref<engine::Graphic>>& out) {
  out.clear();
  if (children) {
    for (engine::Graphic* g : obj.LocateAllInTree<engine::Graphic>(true)) out.emplace_back(g);
  } else {
    for (engine::Graphic* g : obj.LocateAll<engine::Graphic>()) out.emplace_back(g);
  }
}

}  // namespace

// ---- alpha and colour ----

void TweenUIAlpha::SetValue(float v) {
  value_ = v;
  // A CanvasGroup takes precedence, and the graphics are then left alone. While none has been
  // found the lookup is repeated on each write, so a group added later takes over.
  if (!group_) group_ = GetSceneObject().Locate<engine::CanvasGroup>();
  if (group_) {
    group_->alpha = v;
    return;
  }
  // The graphics are gathered once, on the first write that finds no CanvasGroup. includeChildren
  // is read only at that moment, so changing it later does not alter the list.
  if (!graphics_) {
    graphics_.emplace();
    CollectGraphics(GetSceneObject(), includeChildren, *graphics_);
  }
  for (auto& g : *graphics_)
    if (engine::Graphic* gr = g.Get()) gr->color.a = v;
}

// The from value is written straight away, so the object already shows it while the delay runs.
// Null is returned when Tweener::Begin gives no tween. The other Begin functions follow the same
// pattern.
TweenUIAlpha* TweenUIAlpha::Begin(engine::SceneObject& obj, float from, float to, float duration, float delay) {
  auto* t = Tweener::Begin<TweenUIAlpha>(obj, duration);
  if (!t) return nullptr;
  t->SetValue(from);
  return FinishStart(t, from, to, delay);
}

// The present value of each field is passed as the fallback, so a key the layout leaves out keeps
// its default. The other ReadFields functions rely on the same rule.
void TweenUIAlpha::ReadFields(const engine::FieldReader& f) {
  Tweener::ReadFields(f);
  includeChildren = f.GetBool("includeChildren", includeChildren);
  from = f.GetFloat("from", from);
  to = f.GetFloat("to", to);
}

// The list and the collected_ flag must be in place before FirstUpdate, because SetValue reaches
// no graphic until the flag is set.
void TweenUIColor::Start() {
  CollectGraphics(GetSceneObject(), includeChildren, graphics_);
  collected_ = true;
  FirstUpdate();
}

void TweenUIColor::SetValue(Color c) {
  mColor = c;
  // Before Start the colour is only remembered in mColor.
  if (!collected_) return;
  for (auto& g : graphics_)
    if (engine::Graphic* gr = g.Get()) gr->color = c;
}

void TweenUIColor::OnUpdate(float f, bool) { SetValue(LerpColor(from, to, Clamp01(f))); }

TweenUIColor* TweenUIColor::Begin(engine::SceneObject& obj, Color from, Color to, float duration, float delay) {
  auto* t = Tweener::Begin<TweenUIColor>(obj, duration);
  if (!t) return nullptr;
  t->SetValue(from);
  return FinishStart(t, from, to, delay);
}

// The group is looked up here and not again, so one added after Awake is not picked up by
// OnUpdate.
void TweenUICanvasGroup::Awake() { canvasGroup_ = engine::Ref<engine::CanvasGroup>(GetSceneObject().Locate<engine::CanvasGroup>()); }

// The factor is not clamped here: from 0 to 1, a factor of 1.2 would give an alpha of 1.2.
void TweenUICanvasGroup::OnUpdate(float f, bool) {
  if (engine::CanvasGroup* g = canvasGroup_.Get()) g->alpha = (1 - f) * from + f * to;
}

// ---- fill, layout ----

void TweenUIImageFillAmount::SetValue(float v) {
  value_ = v;
  // The image is looked up on each write; without one, only value_ changes.
  if (auto* img = GetSceneObject().Locate<engine::Image>()) img->SetFillAmount(v);
}

TweenUIImageFillAmount* TweenUIImageFillAmount::Begin(engine::SceneObject& obj, float from, float to, float duration,
                                                      float delay) {
  auto* t = Tweener::Begin<TweenUIImageFillAmount>(obj, duration);
  if (!t) return nullptr;
  t->SetValue(from);
  return FinishStart(t, from, to, delay);
}

void TweenUILayoutElement::SetValue(float v) {
  value_ = v;
  auto* le = GetSceneObject().Locate<engine::LayoutElement>();
  if (!le) return;
  // There is no default case because ReadFields casts any integer to Element: a number outside the
  // listed ones matches nothing and leaves the layout element unchanged.
  switch (tweenType) {
    case Element::MinWidth: le->minWidth = v; break;
    case Element::MinHeight: le->minHeight = v; break;
    case Element::PreferredWidth: le->preferredWidth = v; break;
    case Element::PreferredHeight: le->preferredHeight = v; break;
    case Element::FlexibleWidth: le->flexibleWidth = v; break;
    case Element::FlexibleHeight: le->flexibleHeight = v; break;
  }
}

TweenUILayoutElement* TweenUILayoutElement::Begin(engine::SceneObject& obj, float from, float to, float duration,
                                                  float delay) {
  auto* t = Tweener::Begin<TweenUILayoutElement>(obj, duration);
  if (!t) return nullptr;
  t->SetValue(from);
  return FinishStart(t, from, to, delay);
}

// With a layout group present its live padding is the answer, and value_ serves only as a stand-by
// for objects without one.
engine::RectOffset TweenUILayoutGroupPadding::value() {
  if (auto* g = GetSceneObject().Locate<engine::LayoutGroup>()) return g->padding;
  return value_;
}

// Ignored sides are not written at all, so whatever else sets them stays in charge. The mask is
// not applied when there is no group and the value is just stored.
void TweenUILayoutGroupPadding::SetValue(engine::RectOffset v) {
  auto* g = GetSceneObject().Locate<engine::LayoutGroup>();
  if (!g) {
    value_ = v;
    return;
  }
  if (!(ignore & AnimationOrTween::Left)) g->padding.left = v.left;
  if (!(ignore & AnimationOrTween::Right)) g->padding.right = v.right;
  if (!(ignore & AnimationOrTween::Top)) g->padding.top = v.top;
  if (!(ignore & AnimationOrTween::Bottom)) g->padding.bottom = v.bottom;
}

void TweenUILayoutGroupPadding::OnUpdate(float f, bool) {
  // Starting from the present padding lets ignored sides pass through unchanged.
  engine::RectOffset r = value();
  // Halves to even, as the layout's own rounding does.
  auto side = [f](int a, int b) { return static_cast<int>(std::nearbyint((b - a) * f + a)); };
  // Each side is blended and rounded by itself, since padding is whole numbers. At factor 0.5, a
  // side going from 0 to 5 gives 2.5 and becomes 2, while one going from 0 to 7 gives 3.5 and
  // becomes 4.
  if (!(ignore & AnimationOrTween::Left)) r.left = side(from.left, to.left);
  if (!(ignore & AnimationOrTween::Right)) r.right = side(from.right, to.right);
  if (!(ignore & AnimationOrTween::Top)) r.top = side(from.top, to.top);
  if (!(ignore & AnimationOrTween::Bottom)) r.bottom = side(from.bottom, to.bottom);
  SetValue(r);
}

TweenUILayoutGroupPadding* TweenUILayoutGroupPadding::Begin(engine::SceneObject& obj, engine::RectOffset from,
                                                            engine::RectOffset to, float duration, float delay) {
  auto* t = Tweener::Begin<TweenUILayoutGroupPadding>(obj, duration);
  if (!t) return nullptr;
  t->SetValue(from);
  return FinishStart(t, from, to, delay);
}

// ---- position, rotation, scale, size ----

bool TweenPositionBase::is3D() {
  // The kind of transform is looked up once and kept. looked_ is a separate flag because false is
  // also a valid answer for is3D_.
  if (!looked_) {
    looked_ = true;
    is3D_ = !GetTransform().IsRect();
  }
  return is3D_;
}

// An anchored position has two parts, so z reads as 0 for a rect transform.
Vector3 TweenPositionBase::value() {
  if (is3D()) return GetTransform().localPosition();
  const Vector2 a = GetTransform().AsRect()->anchoredPosition();
  return {a.x, a.y, 0};
}

// Ignored axes are filled from the live position just before the write, so another mover can own
// them while this tween drives the rest. For a rect transform only x and y reach the object,
// though value_ keeps the z it was given.
void TweenPositionBase::SetValue(Vector3 v) {
  if (ignore_ != AnimationOrTween::None) v = Masked(v, value(), ignore_);
  value_ = v;
  if (is3D() || !GetTransform().AsRect())
    GetTransform().SetLocalPosition(v);
  else
    GetTransform().AsRect()->SetAnchoredPosition({v.x, v.y});
}

TweenUIPosition* TweenUIPosition::Begin(engine::SceneObject& obj, Vector3 from, Vector3 to, int ignore, float duration,
                                        float delay) {
  auto* t = Tweener::Begin<TweenUIPosition>(obj, duration);
  if (!t) return nullptr;
  // This first write uses the mask the component already holds; the new one applies from the next
  // write on. The rotation and scale starters that take a mask keep the same order.
  t->SetValue(from);
  t->ignore_ = ignore;
  return FinishStart(t, from, to, delay);
}

TweenPosition* TweenPosition::Begin(engine::SceneObject& obj, Vector3 from, Vector3 to, float duration, float delay) {
  auto* t = Tweener::Begin<TweenPosition>(obj, duration);
  if (!t) return nullptr;
  t->SetValue(from);
  return FinishStart(t, from, to, delay);
}

// Ignored axes are taken from the transform's current Euler angles, so they follow what the engine
// reports rather than the last value_ stored here.
void TweenUIRotation::SetValue(Vector3 v) {
  if (ignore != AnimationOrTween::None) v = Masked(v, GetTransform().localEulerAngles(), ignore);
  value_ = v;
  GetTransform().SetLocalEulerAngles(v);
}

TweenUIRotation* TweenUIRotation::Begin(engine::SceneObject& obj, Vector3 from, Vector3 to, int ignore, float duration,
                                        float delay) {
  auto* t = Tweener::Begin<TweenUIRotation>(obj, duration);
  if (!t) return nullptr;
  t->SetValue(from);
  t->ignore = ignore;
  return FinishStart(t, from, to, delay);
}

void TweenRotation::SetValue(Vector3 v) {
  value_ = v;
  GetTransform().SetLocalEulerAngles(v);
}

// The angles are blended as plain numbers, not along the shortest turn. Going from 0 to 350 passes
// through 175 at the halfway point instead of turning back by 10 degrees.
void TweenRotation::OnUpdate(float f, bool) { SetValue(from + (to - from) * Clamp01(f)); }

TweenRotation* TweenRotation::Begin(engine::SceneObject& obj, Vector3 from, Vector3 to, float duration, float delay) {
  auto* t = Tweener::Begin<TweenRotation>(obj, duration);
  if (!t) return nullptr;
  t->SetValue(from);
  return FinishStart(t, from, to, delay);
}

Vector3 TweenUIScale::value() { return GetTransform().localScale(); }
void TweenUIScale::SetValue(Vector3 v) {
  // The mask is resolved against the live scale, so an ignored axis keeps a size set elsewhere.
  if (ignore != AnimationOrTween::None) v = Masked(v, GetTransform().localScale(), ignore);
  value_ = v;
  GetTransform().SetLocalScale(v);
}

TweenUIScale* TweenUIScale::Begin(engine::SceneObject& obj, Vector3 from, Vector3 to, int ignore, float duration,
                                  float delay) {
  auto* t = Tweener::Begin<TweenUIScale>(obj, duration);
  if (!t) return nullptr;
  t->SetValue(from);
  t->ignore = ignore;
  return FinishStart(t, from, to, delay);
}

Vector3 TweenScale::value() { return GetTransform().localScale(); }
void TweenScale::SetValue(Vector3 v) {
  value_ = v;
  GetTransform().SetLocalScale(v);
}

TweenScale* TweenScale::Begin(engine::SceneObject& obj, Vector3 from, Vector3 to, float duration, float delay) {
  auto* t = Tweener::Begin<TweenScale>(obj, duration);
  if (!t) return nullptr;
  t->SetValue(from);
  return FinishStart(t, from, to, delay);
}

void TweenUISizeDelta::SetValue(Vector2 v) {
  value_ = v;
  // A transform that is not a rect has no size to set; the value is then only remembered.
  if (engine::RectTransform* r = GetTransform().AsRect()) r->SetSizeDelta(v);
}

TweenUISizeDelta* TweenUISizeDelta::Begin(engine::SceneObject& obj, Vector2 from, Vector2 to, float duration,
                                          float delay) {
  auto* t = Tweener::Begin<TweenUISizeDelta>(obj, duration);
  if (!t) return nullptr;
  t->SetValue(from);
  return FinishStart(t, from, to, delay);
}

// ---- slider and text ----

float TweenUISlider::Carry(float v, bool needCarry) {
  // Whole turns are dropped so that a bar can fill repeatedly: 2.25 shows as 0.25 in both modes.
  // They differ at exactly 1, which stays a full bar without needCarry and becomes 0 with it.
  // Values below 0 pass through unchanged.
  if (needCarry ? v >= 1 : v > 1) return v - std::floor(v);
  return v;
}

void TweenUISlider::SetValue(float v) {
  // value_ keeps the number before carrying, so a tween running from 0 to 3 still reports its real
  // progress while the slider shows only the fraction.
  value_ = v;
  auto* slider = GetSceneObject().Locate<engine::Slider>();
  if (!slider) {
    engine::Debug::LogError("'TweenSlider' can't find 'Slider'");
    return;
  }
  slider->SetValue(Carry(v, NeedCarry));
}

TweenUISlider* TweenUISlider::Begin(engine::SceneObject& obj, float from, float to, float duration, float delay) {
  auto* t = Tweener::Begin<TweenUISlider>(obj, duration);
  if (!t) return nullptr;
  t->SetValue(from);
  return FinishStart(t, from, to, delay);
}

std::string TweenUIText::TimeText(float v) {
  const long long s = static_cast<long long>(v);  // toward zero
  // Hours wrap at a day: 90000 seconds is 25 hours and gives h = 1. For 3725 seconds the parts are
  // 1, 2 and 5, shown as 01:02:05.
  const long long h = (s / 3600) % 24, m = (s / 60) % 60, sec = s % 60;
  auto two = [](long long n) {
    char buf[24];
    std::snprintf(buf, sizeof buf, n < 0 ? "-%02lld" : "%02lld", n < 0 ? -n : n);
    return std::string(buf);
  };
  // The hour part is dropped when it is 0, so 125 seconds reads 02:05. After the wrap this also
  // holds for exactly 24 hours, which reads 00:00.
  if (h < 1) return two(m) + ":" + two(sec);
  return two(h) + ":" + two(m) + ":" + two(sec);
}

std::optional<std::string> TweenUIText::NumberText(float v, int digits) {
  // The limit also keeps the text inside buf: the largest float has 39 digits before the point, so
  // with a sign, the point and 15 decimals it needs 56 characters plus the terminator.
  if (digits < 0 || digits > 15) return std::nullopt;
  const double scale = std::pow(10.0, digits);
  // Rounding is done before printing, so 2.5 with no digits becomes 2 and 3.5 becomes 4.
  const double rounded = std::nearbyint(static_cast<double>(v) * scale) / scale;  // halves to even
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", digits, rounded);
  std::string s = buf;
  // Trailing zeros are cut only behind a decimal point: 1.50 becomes 1.5 and 3.00 becomes 3, but
  // 100 printed without decimals keeps its zeros.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // Small negative numbers can round to minus zero: -0.001 with two digits prints as -0.00, is
  // trimmed to -0 and ends up here.
  if (s == "-0") s = "0";
  return s;
}

// Each {0} in the format is replaced, so "{0}/{0}" with 5 gives 5/5. An empty format shows the
// argument alone. Inserted text is not scanned again, as it goes straight to the output.
std::string TweenUIText::Compose(const std::string& fmt, const std::string& arg) {
  if (fmt.empty()) return arg;
  std::string out;
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt.compare(i, 3, "{0}") == 0) {
      out += arg;
      // Together with the loop's own step this skips the three characters of the placeholder.
      i += 2;
    } else {
      out += fmt[i];
    }
  }
  return out;
}

void TweenUIText::SetValue(float v) {
  value_ = v;
  std::string text;
  if (isTime) {
    text = TimeText(v);
  } else {
    auto n = NumberText(v, digits);
    if (!n) return;  // refused at load; nothing to show
    text = *n;
  }
  // The label is looked up on each write; without one the text is composed and dropped.
  if (auto* label = GetSceneObject().Locate<engine::Text>()) label->SetText(Compose(format, text));
}

TweenUIText* TweenUIText::Begin(engine::SceneObject& obj, float from, float to, float duration, float delay) {
  auto* t = Tweener::Begin<TweenUIText>(obj, duration);
  if (!t) return nullptr;
  t->SetValue(from);
  return FinishStart(t, from, to, delay);
}

void TweenUIText::ReadFields(const engine::FieldReader& f) {
  Tweener::ReadFields(f);
  format = f.GetString("format", format);
  digits = f.GetInt("digits", digits);
  isTime = f.GetBool("isTime", isTime);
  from = f.GetFloat("from", from);
  to = f.GetFloat("to", to);
  // Time text does not use digits, so the range is checked only for plain numbers.
  if (!isTime && (digits < 0 || digits > 15)) {
    engine::Debug::LogError(f.Context() + ": TweenUIText digits must lie in 0..15; the tween stays off");
    SetEnabled(false);
  }
}

// ---- paths ----

Vector3 TweenBezierPosition::GetBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
  // This is the cubic Bezier formula, whose four weights add up to 1. Factor 0 gives p0 and factor
  // 1 gives p3; at 0.5 the weights are 0.125, 0.375, 0.375 and 0.125, so the curve is pulled
  // towards p1 and p2 without having to touch them.
  const float u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

std::optional<Vector3> TweenBezierPosition::GetBezierPoint(float t) const {
  // The curve uses the first four points of the path, and further ones have no effect.
  if (path.size() < 4) return std::nullopt;
  return GetBezierPoint(t, path[0], path[1], path[2], path[3]);
}

void TweenBezierPosition::Start() {
  // A target named by the layout is kept; otherwise the tween moves its own object.
  if (!target) target = engine::Ref<engine::SceneObject>(&GetSceneObject());
}

void TweenBezierPosition::OnUpdate(float f, bool) {
  auto p = GetBezierPoint(Clamp01(f));
  engine::SceneObject* obj = target.Get();
  // With a short path or a target that is gone, nothing moves and mValue keeps its last point.
  if (!p || !obj) return;
  mValue = *p;
  if (isWorld)
    obj->GetTransform().SetPosition(*p);
  else
    obj->GetTransform().SetLocalPosition(*p);
}

void TweenUIBezierPosition::OnUpdate(float f, bool) {
  if (path.size() < 4) return;
  Vector3 p = TweenBezierPosition::GetBezierPoint(Clamp01(f), path[0], path[1], path[2], path[3]);
  engine::Transform& tr = GetTransform();
  if (engine::RectTransform* r = tr.AsRect()) {
    // The live position is read for the mask before it is overwritten. A rect transform has no z
    // here, so an ignored z is recorded as 0 in mValue.
    const Vector2 a = r->anchoredPosition();
    p = Masked(p, {a.x, a.y, 0}, ignore);
    r->SetAnchoredPosition({p.x, p.y});
  } else {
    p = Masked(p, tr.localPosition(), ignore);
    tr.SetLocalPosition(p);
  }
  mValue = p;
}

// A Catmull-Rom section runs between the middle two of four points, so one extra point is added at
// each end to make the curve reach the first and last real ones. The list is cleared before the
// points are read, so both arguments must not be the same vector. Fewer than two points leave it
// empty.
void TweenPathPosition::BuildCRSplinePath(const std::vector<Vector3>& pts, std::vector<Vector3>& list) {
  list.clear();
  const std::size_t n = pts.size();
  if (n < 2) return;
  list.reserve(n + 2);
  // Equal ends mean a closed path. The extra points are then borrowed from the other side of the
  // seam, so the curve passes it smoothly: A, B, C, A becomes C, A, B, C, A, B.
  if (pts.front() == pts.back()) {
    list.push_back(pts[n - 2]);
    list.insert(list.end(), pts.begin(), pts.end());
    list.push_back(pts[1]);
  } else {
    // An open path is extended by mirroring its end steps: 0, 10, 30 becomes -10, 0, 10, 30, 50.
    list.push_back(pts[0] + (pts[0] - pts[1]));
    list.insert(list.end(), pts.begin(), pts.end());
    list.push_back(pts[n - 1] + (pts[n - 1] - pts[n - 2]));
  }
}

// The list must hold at least four points, which GetCRSPoint checks, or the clamp below would get
// an upper bound under its lower one. Sections get equal shares of t whatever their length, so
// widely spaced points are passed faster.
Vector3 TweenPathPosition::CRSpline(const std::vector<Vector3>& L, float t) {
  const int c = static_cast<int>(L.size());
  const int sections = c - 3;
  const float x = static_cast<float>(sections) * t;
  // With five points there are two sections, so t = 0.75 gives x = 1.5, section 1 and u = 0.5. At
  // t = 1 the clamp keeps the last section with u = 1, which lands on the last real point instead
  // of reading past the list.
  const int i = std::clamp(static_cast<int>(std::floor(x)), 0, c - 4);
  const float u = x - static_cast<float>(i);
  const Vector3 a = L[i], b = L[i + 1], cc = L[i + 2], d = L[i + 3];
  return 0.5f * ((-1 * a + 3 * b - 3 * cc + d) * (u * u * u) + (2 * a - 5 * b + 4 * cc - d) * (u * u) +
                 (-1 * a + cc) * u + 2 * b);
}

std::optional<Vector3> TweenPathPosition::GetCRSPoint(float t) const {
  if (pathPoints.size() < 4) return std::nullopt;
  return CRSpline(pathPoints, t);
}

void TweenPathPosition::Start() {
  if (path.size() < 2) engine::Debug::LogError(Name() + ": TweenPathPosition needs at least two points; it moves nothing");
  // The padded list is built once here, so changes to path after Start do not affect the movement.
  // It stays empty for a path that is too short, and GetCRSPoint then returns nothing.
  BuildCRSplinePath(path, pathPoints);
  if (!target) target = engine::Ref<engine::SceneObject>(&GetSceneObject());
}

void TweenPathPosition::OnUpdate(float f, bool) {
  // from and to are places along the path: 0.25 to 0.75 plays its middle half, and 1 to 0 plays it
  // backwards. The clamp is applied after the blend, so ends outside 0..1 wait at the path's ends.
  auto p = GetCRSPoint(Clamp01(from + (to - from) * f));
  engine::SceneObject* obj = target.Get();
  if (!p || !obj) return;
  mValue = *p;
  if (isWorld)
    obj->GetTransform().SetPosition(*p);
  else
    obj->GetTransform().SetLocalPosition(*p);
}

// ---- flip-book ----

void TweenTexture::SetX(int v) {
  if (v == x_) return;
  // Anything below 2 counts as 1, which keeps the divisions by x_ elsewhere valid. A changed grid
  // also resets the piece count to the full grid, so SetPieceCount must be called after SetX and
  // SetY.
  x_ = v < 2 ? 1 : v;
  pieces_ = x_ * y_;
}
void TweenTexture::SetY(int v) {
  if (v == y_) return;
  y_ = v < 2 ? 1 : v;
  pieces_ = x_ * y_;
}
void TweenTexture::SetPieceCount(int v) {
  if (v == pieces_) return;
  // The count is kept between 1 and the number of cells, so a partly filled last row can be left
  // out of the play.
  pieces_ = std::min(v < 1 ? 1 : v, x_ * y_);
}

void TweenTexture::OnUpdate(float f, bool) {
  // The factor is mapped to a frame number from 1 to pieces_. With 8 pieces and f = 0.5 this is
  // 4.5, cut to 4, so k below is 3; in a grid 4 wide that is column 3 of row 0.
  const int n = static_cast<int>(1 - f + static_cast<float>(pieces_) * f);
  // Many updates fall on the same frame, and stopping here spares the mesh a needless rewrite.
  if (n == mCurrentPieceCount) return;
  mCurrentPieceCount = n;
  const int k = std::max(n - 1, 0);
  column_ = k % x_;
  row_ = k / x_;
  // This call must come before filter_ is used, because OriginalUV is what fills it on the first
  // run.
  const std::vector<Vector2>& uv = OriginalUV();
  engine::MeshFilter* mf = filter_.Get();
  engine::Mesh* mesh = mf ? OwnMesh(*mf) : nullptr;
  if (!mesh || uv.empty()) return;
  frameUV_.resize(uv.size());
  const float fx = static_cast<float>(x_), fy = static_cast<float>(y_);
  // Frames are computed from the original coordinates, not from the last result, or the picture
  // would shrink with each frame. In column 3 of 4, u from 0 to 1 becomes 0.75 to 1.
  for (std::size_t i = 0; i < uv.size(); ++i)
    frameUV_[i] = {uv[i].x / fx + static_cast<float>(column_) / fx, uv[i].y / fy + static_cast<float>(row_) / fy};
  mesh->SetUV(frameUV_);
}

Vector4 TweenTexture::FrameRect() const {
  // The first two parts are the cell's offset and the last two its size: column 3, row 0 of a 4 by
  // 2 grid gives (0.75, 0, 0.25, 0.5).
  return {static_cast<float>(column_) / x_, static_cast<float>(row_) / y_, 1.0f / x_, 1.0f / y_};
}

// ---- value sources ----

bool TweenValueSourceLayoutElement::IsValid() const {
  engine::SceneObject* o = source.Get();
  return o && o->Locate<engine::LayoutElement>() != nullptr;
}

float TweenValueSourceLayoutElement::GetValue() const {
  // The early returns give default_value as it is, without passing it through Internal_GetValue.
  if (!IsValid()) return default_value;
  engine::RectTransform* rt = source.Get()->GetTransform().AsRect();
  if (!rt) return default_value;
  const int t = static_cast<int>(value_type);
  // value_type comes from an unchecked integer in ReadFields, so its range is tested here. The
  // remainder by 2 picks the axis and the pair picks the size: 3 means the preferred size on axis
  // 1.
  if (t < 0 || t > 5) return default_value;
  const engine::LayoutSizes sz = engine::LayoutUtility::Sizes(*rt, t % 2);
  const float v = t < 2 ? sz.min : (t < 4 ? sz.preferred : sz.flexible);
  return Internal_GetValue(v);
}

void TweenValueSourceLayoutElement::ReadFields(const engine::FieldReader& f) {
  if (f.Has("source") && !f.IsNull("source")) source = engine::Ref<engine::SceneObject>(f.GetNode("source"));
  value_type = static_cast<ValueType>(f.GetInt("value_type", static_cast<int>(value_type)));
  value_op = static_cast<ValueOp>(f.GetInt("value_op", static_cast<int>(value_op)));
  default_value = f.GetFloat("default_value", default_value);
}

// Ends without a source keep the numbers read from the layout, so fixed and measured values can be
// mixed by axis.
void TweenUIPosition::InitFromAndToValue() {
  auto take = [](const engine::Ref<TweenValueSourceLayoutElement>& src, float& into) {
    if (const TweenValueSourceLayoutElement* s = src.Get()) into = s->GetValue();
  };
  take(value_source_from_x, from.x);
  take(value_source_from_y, from.y);
  take(value_source_from_z, from.z);
  take(value_source_to_x, to.x);
  take(value_source_to_y, to.y);
  take(value_source_to_z, to.z);
}

void TweenUILayoutGroupPadding::InitFromAndToValue() {
  auto take = [](const engine::Ref<TweenValueSourceLayoutElement>& src, int& into) {
    // Layout sizes are fractional and padding is not, so the value is rounded, halves to even,
    // instead of being cut.
    if (const TweenValueSourceLayoutElement* s = src.Get()) into = static_cast<int>(std::nearbyint(s->GetValue()));
  };
  take(value_source_from_left, from.left);
  take(value_source_from_right, from.right);
  take(value_source_from_top, from.top);
  take(value_source_from_bottom, from.bottom);
  take(value_source_to_left, to.left);
  take(value_source_to_right, to.right);
  take(value_source_to_top, to.top);
  take(value_source_to_bottom, to.bottom);
}

// ---- meshes ----

engine::Mesh* OwnMesh(engine::MeshFilter& filter) {
  if (!filter.mesh) return nullptr;
  // A mesh held elsewhere too is copied before it is changed, so the other holders keep their
  // data. After that the filter is the only holder, and later calls return the same copy. The
  // filter keeps ownership of the returned pointer.
  if (filter.mesh.use_count() > 1) filter.mesh = std::make_shared<engine::Mesh>(*filter.mesh);
  return filter.mesh.get();
}

void TweenUV::Awake() {
  if (auto* mf = GetSceneObject().Locate<engine::MeshFilter>())
    if (mf->mesh) defaultUVs = mf->mesh->uv();
}

void TweenUV::OnUpdate(float f, bool) {
  if (!looked_) {
    // The search is made once. If it fails the component is destroyed, so the function must return
    // without touching its members again.
    looked_ = true;
    filter_ = engine::Ref<engine::MeshFilter>(GetSceneObject().Locate<engine::MeshFilter>());
    if (!filter_) {
      engine::Debug::LogError(GetSceneObject().Name() + ": TweenUV found no mesh holder; the component is removed");
      SetEnabled(false);
      engine::Destroy(*this);
      return;
    }
  }
  engine::MeshFilter* mf = filter_.Get();
  engine::Mesh* mesh = mf ? OwnMesh(*mf) : nullptr;
  if (!mesh) return;
  if (!haveCurrent_) {
    haveCurrent_ = true;
    // Starting from the mesh's own list keeps its length, which matters for entries the loop below
    // does not reach.
    currentUVs = mesh->uv();
  }
  const float c = Clamp01(f);
  // The x and y parts are an offset and z and w a scale. With (0.5, 0, 0.5, 1) a coordinate of (0,
  // 0) becomes (0.5, 0) and (1, 1) stays (1, 1).
  const Vector4 w{from.x + (to.x - from.x) * c, from.y + (to.y - from.y) * c, from.z + (to.z - from.z) * c,
                  from.w + (to.w - from.w) * c};
  // The mesh may have been replaced since Awake, so only entries present in both lists are
  // computed.
  const std::size_t n = std::min(currentUVs.size(), defaultUVs.size());
  for (std::size_t i = 0; i < n; ++i)
    currentUVs[i] = {w.x + w.z * defaultUVs[i].x, w.y + w.w * defaultUVs[i].y};
  mesh->SetUV(currentUVs);
}

void TweenUV::ReadFields(const engine::FieldReader& f) {
  Tweener::ReadFields(f);
  from = f.GetVector4("from", from);
  to = f.GetVector4("to", to);
}

void TweenColor::Awake() {
  auto* mf = GetSceneObject().Locate<engine::MeshFilter>();
  // Leaving filter_ empty here makes OnUpdate do nothing for an object without a mesh.
  if (!mf || !mf->mesh) return;
  filter_ = engine::Ref<engine::MeshFilter>(mf);
  currentColor = mf->mesh->colors();
  // A mesh without colours gets one entry per vertex, because OnUpdate only overwrites existing
  // entries and would otherwise send an empty list.
  if (currentColor.empty()) currentColor.assign(mf->mesh->vertices().size(), Color{0, 0, 0, 0});
}

void TweenColor::OnUpdate(float f, bool) {
  engine::MeshFilter* mf = filter_.Get();
  engine::Mesh* mesh = mf ? OwnMesh(*mf) : nullptr;
  if (!mesh) return;
  const Color c = LerpColor(from, to, Clamp01(f));
  for (Color& e : currentColor) e = c;
  mesh->SetColors(currentColor);
}

void TweenColor::ReadFields(const engine::FieldReader& f) {
  Tweener::ReadFields(f);
  from = f.GetColor("from", from);
  to = f.GetColor("to", to);
}

const std::vector<Vector2>& TweenTexture::OriginalUV() {
  if (!uvRead_) {
    // The flag is set before the search, so a missing mesh is not searched for again. The
    // coordinates are stored as a copy, which later SetUV calls do not change.
    uvRead_ = true;
    filter_ = engine::Ref<engine::MeshFilter>(GetSceneObject().Locate<engine::MeshFilter>());
    if (engine::MeshFilter* mf = filter_.Get())
      if (mf->mesh) originalUV_ = mf->mesh->uv();
  }
  return originalUV_;
}

void TweenTexture::ReadFields(const engine::FieldReader& f) {
  Tweener::ReadFields(f);
  // The grid is read before the piece count because changing it resets pieces_. A 4 by 2 layout
  // that leaves out PieceCount therefore plays all 8 cells, and one that gives 6 stops at the
  // sixth.
  SetX(f.GetInt("X", x_));
  SetY(f.GetInt("Y", y_));
  SetPieceCount(f.GetInt("PieceCount", pieces_));
}

// ---- template fields ----

void TweenUIColor::ReadFields(const engine::FieldReader& f) {
  Tweener::ReadFields(f);
  includeChildren = f.GetBool("includeChildren", includeChildren);
  from = f.GetColor("from", from);
  to = f.GetColor("to", to);
}

void TweenUICanvasGroup::ReadFields(const engine::FieldReader& f) {
  Tweener::ReadFields(f);
  from = f.GetFloat("from", from);
  to = f.GetFloat("to", to);
}

void TweenUIImageFillAmount::ReadFields(const engine::FieldReader& f) {
  Tweener::ReadFields(f);
  from = f.GetFloat("from", from);
  to = f.GetFloat("to", to);
}

void TweenUILayoutElement::ReadFields(const engine::FieldReader& f) {
  Tweener::ReadFields(f);
  tweenType = static_cast<Element>(f.GetInt("tweenType", static_cast<int>(tweenType)));
  from = f.GetFloat("from", from);
  to = f.GetFloat("to", to);
}

void TweenUIPosition::ReadFields(const engine::FieldReader& f) {
  Tweener::ReadFields(f);
  ignore_ = f.GetInt("ignore", ignore_);
  from = f.GetVector3("from", from);
  to = f.GetVector3("to", to);
  using Src = TweenValueSourceLayoutElement;
  // Only the references are read here; their values reach from and to when InitFromAndToValue
  // runs.
  value_source_from_x = ReadComponentRef<Src>(f, "value_source_from_x");
  value_source_from_y = ReadComponentRef<Src>(f, "value_source_from_y");
  value_source_from_z = ReadComponentRef<Src>(f, "value_source_from_z");
  value_source_to_x = ReadComponentRef<Src>(f, "value_source_to_x");
  value_source_to_y = ReadComponentRef<Src>(f, "value_source_to_y");
  value_source_to_z = ReadComponentRef<Src>(f, "value_source_to_z");
}

void TweenPosition::ReadFields(const engine::FieldReader& f) {
  Tweener::ReadFields(f);
  from = f.GetVector3("from", from);
  to = f.GetVector3("to", to);
}

void TweenUIRotation::ReadFields(const engine::FieldReader& f) {
  Tweener::ReadFields(f);
  ignore = f.GetInt("ignore", ignore);
  from = f.GetVector3("from", from);
  to = f.GetVector3("to", to);
}

void TweenRotation::ReadFields(const engine::FieldReader& f) {
  Tweener::ReadFields(f);
  from = f.GetVector3("from", from);
  to = f.GetVector3("to", to);
}

void TweenUIScale::ReadFields(const engine::FieldReader& f) {
  Tweener::ReadFields(f);
  ignore = f.GetInt("ignore", ignore);
  from = f.GetVector3("from", from);
  to = f.GetVector3("to", to);
}

void TweenScale::ReadFields(const engine::FieldReader& f) {
  Tweener::ReadFields(f);
  from = f.GetVector3("from", from);
  to = f.GetVector3("to", to);
}

void TweenUISizeDelta::ReadFields(const engine::FieldReader& f) {
  Tweener::ReadFields(f);
  from = f.GetVector2("from", from);
  to = f.GetVector2("to", to);
}

void TweenUISlider::ReadFields(const engine::FieldReader& f) {
  Tweener::ReadFields(f);
  NeedCarry = f.GetBool("NeedCarry", NeedCarry);
  from = f.GetFloat("from", from);
  to = f.GetFloat("to", to);
}

void TweenBezierPosition::ReadFields(const engine::FieldReader& f) {
  Tweener::ReadFields(f);
  // Without this key target stays as it is, and Start fills an empty one with the tween's own
  // object.
  if (f.Has("target") && !f.IsNull("target")) target = engine::Ref<engine::SceneObject>(f.GetNode("target"));
  isWorld = f.GetBool("isWorld", isWorld);
  path = ReadPath(f, "path");
  if (path.size() < 4) {
    engine::Debug::LogError(f.Context() + ": TweenBezierPosition needs four path points; the tween stays off");
    SetEnabled(false);
  }
}

void TweenUIBezierPosition::ReadFields(const engine::FieldReader& f) {
  Tweener::ReadFields(f);
  ignore = f.GetInt("ignore", ignore);
  path = ReadPath(f, "path");
  if (path.size() < 4) {
    engine::Debug::LogError(f.Context() + ": TweenUIBezierPosition needs four path points; the tween stays off");
    SetEnabled(false);
  }
}

void TweenPathPosition::ReadFields(const engine::FieldReader& f) {
  Tweener::ReadFields(f);
  if (f.Has("target") && !f.IsNull("target")) target = engine::Ref<engine::SceneObject>(f.GetNode("target"));
  isWorld = f.GetBool("isWorld", isWorld);
  path = ReadPath(f, "path");
  // Two points are enough here, unlike the four of a Bezier path, because BuildCRSplinePath adds
  // one at each end and so reaches the four a section needs.
  if (path.size() < 2) {
    engine::Debug::LogError(f.Context() + ": TweenPathPosition needs two path points; the tween stays off");
    SetEnabled(false);
  }
}

void TweenUILayoutGroupPadding::ReadFields(const engine::FieldReader& f) {
  Tweener::ReadFields(f);
  ignore = f.GetInt("ignore", ignore);
  // Each end is replaced as a whole or kept as a whole, since ReadPadding does not accept partial
  // lists.
  from = ReadPadding(f, "from", from);
  to = ReadPadding(f, "to", to);
  using Src = TweenValueSourceLayoutElement;
  value_source_from_left = ReadComponentRef<Src>(f, "value_source_from_left");
  value_source_from_right = ReadComponentRef<Src>(f, "value_source_from_right");
  value_source_from_top = ReadComponentRef<Src>(f, "value_source_from_top");
  value_source_from_bottom = ReadComponentRef<Src>(f, "value_source_from_bottom");
  value_source_to_left = ReadComponentRef<Src>(f, "value_source_to_left");
  value_source_to_right = ReadComponentRef<Src>(f, "value_source_to_right");
  value_source_to_top = ReadComponentRef<Src>(f, "value_source_to_top");
  value_source_to_bottom = ReadComponentRef<Src>(f, "value_source_to_bottom");
}

// Each type is registered under its own kTypeName, so a new component here needs a line of its own
// to be found by name. The value source and the animation group are listed too, although they do
// not blend anything themselves.
void RegisterTweenComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<TweenUIAlpha>(TweenUIAlpha::kTypeName);
  ComponentRegistry::Register<TweenUIColor>(TweenUIColor::kTypeName);
  ComponentRegistry::Register<TweenUICanvasGroup>(TweenUICanvasGroup::kTypeName);
  ComponentRegistry::Register<TweenUIImageFillAmount>(TweenUIImageFillAmount::kTypeName);
  ComponentRegistry::Register<TweenUILayoutElement>(TweenUILayoutElement::kTypeName);
  ComponentRegistry::Register<TweenUIPosition>(TweenUIPosition::kTypeName);
  ComponentRegistry::Register<TweenPosition>(TweenPosition::kTypeName);
  ComponentRegistry::Register<TweenUIRotation>(TweenUIRotation::kTypeName);
  ComponentRegistry::Register<TweenRotation>(TweenRotation::kTypeName);
  ComponentRegistry::Register<TweenUIScale>(TweenUIScale::kTypeName);
  ComponentRegistry::Register<TweenScale>(TweenScale::kTypeName);
  ComponentRegistry::Register<TweenUISizeDelta>(TweenUISizeDelta::kTypeName);
  ComponentRegistry::Register<TweenUISlider>(TweenUISlider::kTypeName);
  ComponentRegistry::Register<TweenUIText>(TweenUIText::kTypeName);
  ComponentRegistry::Register<TweenBezierPosition>(TweenBezierPosition::kTypeName);
  ComponentRegistry::Register<TweenUIBezierPosition>(TweenUIBezierPosition::kTypeName);
  ComponentRegistry::Register<TweenPathPosition>(TweenPathPosition::kTypeName);
  ComponentRegistry::Register<TweenTexture>(TweenTexture::kTypeName);
  ComponentRegistry::Register<TweenUILayoutGroupPadding>(TweenUILayoutGroupPadding::kTypeName);
  ComponentRegistry::Register<TweenUV>(TweenUV::kTypeName);
  ComponentRegistry::Register<TweenColor>(TweenColor::kTypeName);
  ComponentRegistry::Register<TweenValueSourceLayoutElement>(TweenValueSourceLayoutElement::kTypeName);
  ComponentRegistry::Register<UIAnimationGroup>(UIAnimationGroup::kTypeName);
}

}  // namespace TweenAni
