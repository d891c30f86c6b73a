/*
 * Keeps panels clear of a screen notch by moving their anchors. Init asks the native library
 * whether there is a notch; the answer arrives in SetHasNotch, which asks for the scale that
 * SetNotchScale stores. These answers are static state shared by all panels, and Update compares
 * it with what was last applied. The other components here undo the inset for a child, scale a
 * background, or set sorting and material.
 */
#include "ui/adapt/UIScreenAdaptive.h"

#include <algorithm>
#include <array>

#include "engine/render/Renderer.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "framework/core/EventManager.h"
#include "ui/core/EventUtil.h"
#include "ui/manager/UIBase.h"

namespace {
const char* kToolClass = "com.tessaly.tool.BrixToolUtils";
// Landscape is assumed until isHorizontal has been set.
bool Landscape() { return UIScreenAdaptive::isHorizontal.IsSet() ? UIScreenAdaptive::isHorizontal() : true; }
}  // namespace

// Every platform follows the Android rule: the native tool library decides.
void UIScreenAdaptive::Init() { HasNotch(); }

void UIScreenAdaptive::HasNotch() {
  nativeCall(kToolClass, "hasNotch");
}

void UIScreenAdaptive::SetHasNotch(bool has) {
  isNotch = has;
  GetNotchRate();
}

void UIScreenAdaptive::GetNotchRate() {
  nativeCall(kToolClass, "getScale");
}

void UIScreenAdaptive::SetNotchScale(float scale) {
  // The rate has a floor of 0.03: 0.01 becomes 0.03, while 0.05 stays.
  notchRate = scale < 0.03f ? 0.03f : scale;
  // Makes the two flags differ, which Update takes as a change. Deriving it from oldRateChange
  // keeps them different even if two scales arrive before the next Update.
  newRateChange = !oldRateChange;
}

bool UIScreenAdaptive::IsIPhoneX(const std::string& model) {
  static constexpr std::array<const char*, 8> kModels = {"iPhone10,3", "iPhone10,6", "iPhone11,8", "iPhone11,2",
                                                         "iPhone11,6", "iPhone12,1", "iPhone12,3", "iPhone12,5"};
  return std::any_of(kModels.begin(), kModels.end(), [&](const char* m) { return model == m; });
}

// Insets both ends of one axis by 3%, left and right in landscape, bottom and top in portrait.
// Without a notch the default UIRetract is returned.
UIRetract UIScreenAdaptive::GetUIRetract() {
  UIRetract r;
  if (!isNotch) return r;
  if (Landscape()) {
    r.left = 0.03f;
    r.right = 0.97f;
  } else {
    r.bottom = 0.03f;
    r.top = 0.97f;
  }
  return r;
}

UIRetract UIScreenAdaptive::GetUIAgainstRetract() {
  const float rate = notchRate;
  const float denom = 1 - 2 * rate;
  const float k = denom != 0 ? rate / denom : 0;
  return {-k, 1 + k, 0, 1};
}

void UIScreenAdaptive::SafeAreaUpdate() {
  engine::RectTransform* panel = GetSceneObject().GetRectTransform();
  if (!panel) return;
  const UIRetract r = GetUIRetract();
  anchorMin = {r.left, r.bottom};
  anchorMax = {r.right, r.top};
  if (panel->anchorMin() != anchorMin || panel->anchorMax() != anchorMax) {
    panel->SetAnchorMin(anchorMin);
    panel->SetAnchorMax(anchorMax);
  }
}

void UIScreenAdaptive::Start() {
  engine::Ref<UIScreenAdaptive> self = SelfRef<UIScreenAdaptive>();
  // The handler tests self before use, so an event that comes when the reference is empty does
  // nothing.
  rotateUndo = EventUtil::ListenMessageArgs(EventDefine::ScreenRotate, [self](const ZVK::EventArgs&) {
    if (self) self->ReactScreenRotate();
  });
  Init();
  if (isNotch) SafeAreaUpdate();
  // Records which notch state the anchors were set for, so an answer that comes after Start is
  // noticed by Update.
  curType = isNotch;
}

void UIScreenAdaptive::Update() {
  if (isNotch != curType || newRateChange != oldRateChange) {
    SafeAreaUpdate();
    curType = isNotch;
    newRateChange = oldRateChange;
  }
}

void UIScreenAdaptive::OnDestroy() {
  if (rotateUndo) rotateUndo();
  // Cleared so that a second call cannot undo the listener twice.
  rotateUndo = nullptr;
}

void UIScreenAdaptiveExcept::Except() {
  engine::RectTransform* panel = GetSceneObject().GetRectTransform();
  if (!panel) return;
  if (UIScreenAdaptive::isNotch) {
    const UIRetract r = UIScreenAdaptive::GetUIAgainstRetract();
    anchorMin = {r.left, r.bottom};
    anchorMax = {r.right, r.top};
  } else {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
  }
  if (panel->anchorMin() != anchorMin || panel->anchorMax() != anchorMax) {
    panel->SetAnchorMin(anchorMin);
    panel->SetAnchorMax(anchorMax);
  }
}

void UIScreenAdaptiveExcept::Start() {
  // Without a notch the panel keeps its own anchors; Except itself would stretch them to the full
  // parent.
  if (UIScreenAdaptive::isNotch) Except();
}

void UIBgAdaptive::ScaleBg() {
  // The nearest ancestor with a CanvasScaler supplies the target size. If none is found, the width
  // and height from ReadFields stay in use.
  for (engine::Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (auto* scaler = t->GetSceneObject().Locate<engine::CanvasScaler>()) {
      if (engine::RectTransform* rt = t->AsRect()) {
        const engine::Rect r = rt->rect();
        width = r.width;
        height = r.height;
      }
      break;
    }
  if (width == 0 || height == 0) return;
  engine::RectTransform* own = GetSceneObject().GetRectTransform();
  if (!own) return;
  const engine::Rect r = own->rect();
  if (r.width == 0 || r.height == 0) return;
  // The larger ratio makes the background cover the canvas without distortion: a 1920x1080 image
  // on 2400x1080 gets max(1.25, 1) = 1.25 and overflows in height. The zero checks above protect
  // both divisions.
  const float s = std::max(width / r.width, height / r.height);
  GetTransform().SetLocalScale({s, s, 0});
}

void UIBgAdaptive::ReadFields(const engine::FieldReader& f) {
  width = f.GetFloat("width", width);
  height = f.GetFloat("height", height);
}

void UICanvasSorder::ChangeBtn() {
  engine::SceneObject* follow = canvasTransform.Get();
  if (!follow) {
    // Up to the first object that carries a panel component, or the top-most one.
    engine::Transform* t = &GetTransform();
    while (t->Parent()) {
      if (t->GetSceneObject().Locate<UIBase>()) break;
      t = t->Parent();
    }
    follow = &t->GetSceneObject();
  }
  engine::Canvas* followed = follow->Locate<engine::Canvas>();
  // Stored before the null test, so a target without a Canvas also replaces the earlier reference.
  follwerCanvas = engine::Ref<engine::Canvas>(followed);
  if (!followed) return;
  static constexpr const char* kLayers[] = {"", "Default", "VFX", "StopPanel"};
  // The layer value indexes kLayers directly, so the enum and the array must stay in step.
  // ReadFields clamps it to 0..3, the array's bounds.
  const std::string layerName = layer == FollowParent ? followed->sortingLayerName() : kLayers[layer];
  const int order = followed->sortingOrder + addSorder;
  // An own Canvas takes precedence over a Renderer; with neither, nothing changes.
  if (auto* own = Locate<engine::Canvas>()) {
    own->SetSortingLayerName(layerName);
    own->sortingOrder = order;
  } else if (auto* renderer = Locate<engine::Renderer>()) {
    renderer->SetSortingLayerName(layerName);
    renderer->sortingOrder = order;
  }
}

void UICanvasSorder::ReadFields(const engine::FieldReader& f) {
  if (f.Has("canvasTransform")) canvasTransform = engine::Ref<engine::SceneObject>(f.GetNode("canvasTransform"));
  addSorder = f.GetInt("addSorder", addSorder);
  layer = static_cast<sortingLayerNmae>(std::clamp(f.GetInt("layer", layer), 0, 3));
}

void UIChangeRenderQueue::Start() {
  engine::Graphic* g = Locate<engine::Image>();
  if (!g) g = Locate<engine::Text>();
  if (!g) return;
  // The queue number travels in the material name after "#": 3000 gives "UI/Default#3000". An
  // Image is preferred over a Text.
  g->material = "UI/Default#" + std::to_string(renderQueue);
}

void UIChangeRenderQueue::ReadFields(const engine::FieldReader& f) { renderQueue = f.GetInt("renderQueue", renderQueue); }
