/*
 * Answers which canvas governs an object's sorting and scale, converts points between screen
 * pixels and canvas units, and loads the serialized fields of the canvas widgets. The hierarchy
 * questions all go through one upward search for the nearest enabled canvas, so disabling a canvas
 * changes the answers for those below it. The scaler owns the factor that the conversions divide
 * and multiply by, and its Refresh sizes the rect whose corner they offset by.
 */
#include "engine/widgets/Canvas.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/ProjectSettings.h"
#include "engine/device/Screen.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/WidgetSystem.h"

namespace engine {

RectTransform* UIBehaviour::rectTransform() const { return GetSceneObject().GetRectTransform(); }

// The dynamic_cast runs once per concrete type. The base sits at the same offset in every object
// of that type, so later calls only look the type up and add the offset.
UIBehaviour* AsUIBehaviour(Component* c) {
  if (!c) return nullptr;
  // Concrete type -> byte offset of its UIBehaviour base (-1: not a widget).
  static std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
  const std::type_info* type = &typeid(*c);
  auto it = offsets.find(type);
  if (it == offsets.end()) {
    auto* ui = dynamic_cast<UIBehaviour*>(c);
    const std::ptrdiff_t off = ui ? reinterpret_cast<char*>(ui) - reinterpret_cast<char*>(c) : -1;
    it = offsets.emplace(type, off).first;
  }
  return it->second < 0 ? nullptr : reinterpret_cast<UIBehaviour*>(reinterpret_cast<char*>(c) + it->second);
}

namespace {
// The search starts at the parent, so a canvas on obj itself is not found. Disabled and destroyed
// canvases are passed over, not treated as the end of the climb.
Canvas* ParentCanvas(const SceneObject& obj) {
  for (Transform* t = obj.GetTransform().Parent(); t; t = t->Parent())
    for (auto& c : t->GetSceneObject().Components())
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && !canvas->IsDestroyed() && canvas->Enabled())
        return canvas;
  return nullptr;
}
}  // namespace

// The index is looked up before the name is moved away. An unknown name is kept as given but sorts
// with index 0.
void Canvas::SetSortingLayerName(std::string name) {
  const int index = SortingLayers::IndexOf(name);
  sortingLayerName_ = std::move(name);
  sortingLayerIndex_ = index < 0 ? 0 : index;
}

bool Canvas::isRootCanvas() const { return ParentCanvas(GetSceneObject()) == nullptr; }

Canvas* Canvas::rootCanvas() {
  Canvas* c = this;
  while (Canvas* p = ParentCanvas(c->GetSceneObject())) c = p;
  return c;
}

// With root A, overriding B under it and plain C under B, C yields B while A and B yield
// themselves.
const Canvas* Canvas::SortingSource() const {
  const Canvas* c = this;
  while (!c->overrideSorting) {
    const Canvas* p = ParentCanvas(c->GetSceneObject());
    if (!p) break;
    c = p;
  }
  return c;
}

float Canvas::scaleFactor() const {
  if (auto* s = Locate<CanvasScaler>(); s && s->Enabled()) return s->scaleFactor();
  return 1.0f;
}

// r.x and r.y are the rect's lower corner relative to the pivot. On a 960 pixel wide screen at
// factor 0.5 the rect is 1920 units wide; with a centred pivot r.x is -960, so pixel 480 gives 480
// / 0.5 - 960 = 0.
Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
  const float f = scaleFactor();
  RectTransform* rt = rectTransform();
  if (!rt) return screen / f;
  const Rect r = rt->rect();
  return {screen.x / f + r.x, screen.y / f + r.y};
}

Vector2 Canvas::CanvasToScreen(Vector2 local) const {
  const float f = scaleFactor();
  RectTransform* rt = rectTransform();
  if (!rt) return local * f;
  const Rect r = rt->rect();
  return {(local.x - r.x) * f, (local.y - r.y) * f};
}

void Canvas::ReadFields(const FieldReader& fields) {
  SetSortingLayerName(fields.GetString("sortingLayerName", sortingLayerName_));
  sortingOrder = fields.GetInt("sortingOrder", sortingOrder);
  overrideSorting = fields.GetBool("overrideSorting", overrideSorting);
}

void Canvas::OnEnable() {
  WidgetSystem::Install();
  WidgetSystem::CanvasEnabled(this);
}
void Canvas::OnDisable() { WidgetSystem::CanvasDisabled(this); }

// Taking the shorter side gives portrait and landscape the same factor: 720x1280 and 1280x720
// against 1080 both give about 0.667. The floor of 0.01 keeps a zero-sized screen from producing a
// zero divisor.
float CanvasScaler::ShortSideFactor(int w, int h, float reference) {
  if (reference <= 0) return 1.0f;
  return std::max(0.01f, static_cast<float>(std::min(w, h)) / reference);
}

void CanvasScaler::Refresh() {
  if (uiScaleMode == ScaleMode::ShortSide) scaleFactor_ = ShortSideFactor(Screen::width(), Screen::height(), referenceShortSide);
  RectTransform* rt = rectTransform();
  if (!rt || scaleFactor_ <= 0) return;
  const Vector2 size{Screen::width() / scaleFactor_, Screen::height() / scaleFactor_};
  // The rect is written only when it differs. The anchors must coincide because between spread
  // anchors sizeDelta is relative to the parent's size, not the size itself.
  if (rt->sizeDelta() != size || rt->anchorMin() != rt->anchorMax()) {
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetSizeDelta(size);
  }
}

void CanvasScaler::ReadFields(const FieldReader& fields) {
  // Any text but "ShortSide", or none, selects ConstantPixelSize; the current mode is not kept as
  // the other fields are.
  const std::string mode = fields.GetString("uiScaleMode", "ConstantPixelSize");
  uiScaleMode = mode == "ShortSide" ? ScaleMode::ShortSide : ScaleMode::ConstantPixelSize;
  referenceShortSide = fields.GetFloat("referenceShortSide", referenceShortSide);
  scaleFactor_ = fields.GetFloat("scaleFactor", scaleFactor_);
}

void CanvasGroup::ReadFields(const FieldReader& fields) {
  alpha = fields.GetFloat("alpha", alpha);
  interactable = fields.GetBool("interactable", interactable);
  blocksRaycasts = fields.GetBool("blocksRaycasts", blocksRaycasts);
  ignoreParentGroups = fields.GetBool("ignoreParentGroups", ignoreParentGroups);
}

void Mask::ReadFields(const FieldReader& fields) { showMaskGraphic = fields.GetBool("showMaskGraphic", showMaskGraphic); }

}  // namespace engine
