/*
 * Shows, refreshes and hides the widgets over one map item, and measures where they appear on
 * screen. A show call takes a pooled template through Create, stores its weak handle and then runs
 * the widget's Init; HandBack empties the handle and recycles the object. The notification and
 * product bubbles go straight back when their Init fails, as does the auto-production bubble.
 * DoDestory hides whatever is still up and also runs when the component is disabled. ScreenBoxes
 * is a separate path that projects corners through a camera into JSON.
 */
#include "mapitems/overhead/UIScript.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/device/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/overhead/BaseItemAutoProducterUIScript.h"
#include "mapitems/overhead/BaseItemCollectNotificationUIScript.h"
#include "mapitems/overhead/BaseItemProductUIScript.h"
#include "mapitems/overhead/BaseItemTimerScript.h"
#include "mapitems/overhead/OverheadMarks.h"
#include "mapitems/render/BaseItemModelScript.h"
#include "mapitems/render/BaseItemRendererScript.h"
#include "mapitems/render/MapItemPool.h"
#include "mapitems/selection/BaseItemSelectionUIScript.h"

UIScript* UIScript::Of(BaseItemScript& item) {
  if (UIScript* ui = Find(item)) return ui;
  engine::SceneObject* root = item.UIRoot.Get();
  if (!root) {
    engine::Debug::LogError("UIScript: the map item has no UIRoot");
    return nullptr;
  }
  UIScript* ui = root->AddComponent<UIScript>();
  if (ui) ui->SetData(&item);
  return ui;
}

UIScript* UIScript::Find(const BaseItemScript& item) {
  engine::SceneObject* root = item.UIRoot.Get();
  UIScript* ui = root ? root->Locate<UIScript>() : nullptr;
  // The item is bound again on every lookup. The cast is needed because the holder keeps a mutable
  // pointer while measuring code passes a const item.
  if (ui) ui->SetData(const_cast<BaseItemScript*>(&item));
  return ui;
}

template <class W>
W* UIScript::Create(int assetId) {
  engine::SceneObject* root = _baseItem ? _baseItem->UIRoot.Get() : nullptr;
  if (!root) return nullptr;
  engine::Ref<engine::SceneObject> go = MapItemPool::Spawn(assetId, &root->GetTransform());
  if (!go) return nullptr;
  engine::Transform& t = go->GetTransform();
  // Position and scale are set on each spawn, so the widget does not depend on what the pooled
  // object had before.
  t.SetLocalPosition(engine::Vector3::zero());
  t.SetLocalScale(engine::Vector3::one());
  W* widget = go->Locate<W>();
  if (!widget) {
    engine::Debug::LogError("UIScript: template " + std::to_string(assetId) + " has no widget component");
    // The object was already taken from the pool, so it has to go back before the null widget is
    // returned.
    MapItemPool::Recycle(go);
  }
  return widget;
}

template <class W>
void UIScript::HandBack(engine::Ref<W>& widget) {
  W* w = widget.Get();
  // Emptied before recycling, so code that runs while the object goes back already finds no widget
  // here. A second call does nothing.
  widget = nullptr;
  if (w) MapItemPool::Recycle(w->GetSceneObject().Self());
}

void UIScript::ShowSelectionUI(bool isTrue) {
  if (!_baseItem) return;
  // The tip goes only when no selection widget exists yet; showing an existing one again leaves
  // the tip alone.
  if (isTrue && !BaseItemSelectionUIScript::Of(*_baseItem)) ShowPointTipUI(false);
  BaseItemSelectionUIScript::Show(*_baseItem, isTrue, true);
}

// The result tells whether this call did what was asked: false when hiding with nothing shown,
// when one is already shown, or when creation or Init fails. In the already-shown case the new
// callback is dropped.
bool UIScript::ShowNotificationUI(bool isTrue, std::function<void()> callback) {
  if (!isTrue) {
    if (!collectNotificationUIInstance) return false;
    if (_baseItem && _baseItem->renderer) _baseItem->renderer->ShowFlash(false);
    HandBack(collectNotificationUIInstance);
    return true;
  }
  if (collectNotificationUIInstance) return false;
  if (_baseItem && _baseItem->renderer) _baseItem->renderer->ShowFlash(true);
  ShowPointTipUI(false);
  BaseItemCollectNotificationUIScript* w = Create<BaseItemCollectNotificationUIScript>(kNotificationAsset);
  if (!w) {
    // The flash was switched on before the widget existed, so this exit has to switch it off
    // itself.
    if (_baseItem && _baseItem->renderer) _baseItem->renderer->ShowFlash(false);
    return false;
  }
  // Stored before Init because the failure path below hides through this handle; with an empty
  // handle it would return early, leaving the flash on and the widget out of the pool.
  collectNotificationUIInstance = w;
  if (w->Init(_baseItem, std::move(callback))) return true;
  ShowNotificationUI(false, {});
  return false;
}

void UIScript::ShowProductUI(bool isTrue) {
  if (!isTrue) return HandBack(productUIInstance);
  // A bubble already shown stays as it is, without a second Init.
  if (productUIInstance) return;
  ShowPointTipUI(false);
  BaseItemProductUIScript* w = Create<BaseItemProductUIScript>(kProductAsset);
  if (!w) return;
  productUIInstance = w;
  if (!w->Init(_baseItem)) HandBack(productUIInstance);
}

void UIScript::ShowBuildingTimerUI(bool isTrue, int money, const std::string& time) {
  if (!isTrue) return HandBack(timerUIInstance);
  // A second show call only updates the time and money of the existing timer.
  if (BaseItemTimerScript* shown = timerUIInstance.Get()) return shown->RefreshTimer(time, money);
  BaseItemTimerScript* w = Create<BaseItemTimerScript>(kTimerAsset);
  if (!w) return;
  timerUIInstance = w;
  w->Init(time, money);
}

void UIScript::ShowAutoProductUI(bool isTrue, int type, int curProduct, int maxProduct, const std::string& leastTime,
                                 int itemId) {
  if (!isTrue) return HideAutoProductUI();
  // A bubble already shown takes the new counts and time but not `itemId`, which is used only by
  // Init. Hide it first to change the item.
  if (autoProductUIInstance) return RefreshAutoProductUI(type, curProduct, maxProduct, leastTime, itemId);
  BaseItemAutoProducterUIScript* w = Create<BaseItemAutoProducterUIScript>(kAutoProductAsset);
  if (!w) return;
  autoProductUIInstance = w;
  if (!w->Init(_baseItem, itemId, type, curProduct, maxProduct, leastTime)) HideAutoProductUI();
}

void UIScript::RefreshAutoProductUI(int type, int curProduct, int maxProduct, const std::string& leastTime, int) {
  if (BaseItemAutoProducterUIScript* w = autoProductUIInstance.Get())
    w->RefreshAutoProducter(type, curProduct, maxProduct, leastTime);
}

void UIScript::HideAutoProductUI() {
  BaseItemAutoProducterUIScript* w = autoProductUIInstance.Get();
  if (!w) return;
  // The widget's own Hide has to run while it still belongs to this item, before the pool takes
  // it.
  w->Hide();
  HandBack(autoProductUIInstance);
}

void UIScript::ShowPointTipUI(bool isTrue) {
  // Only a tip that is still this holder's own is handed back.
  if (BaseItemPointTipsUI* shown = pointTipUIInstance.Get()) {
    if (shown->holder.Get() == this) {
      // Cleared before recycling, so the tip no longer names this holder once it is back in the
      // pool.
      shown->holder = nullptr;
      HandBack(pointTipUIInstance);
    }
  }
  // A tip that now belongs to another holder is only forgotten here, not recycled, which would
  // take it away from that holder.
  pointTipUIInstance = nullptr;
  if (!isTrue) return;
  BaseItemPointTipsUI* w = Create<BaseItemPointTipsUI>(kPointTipAsset);
  if (!w) return;
  pointTipUIInstance = w;
  // Set before Init, so the ownership test above holds from the tip's first moment.
  w->holder = this;
  w->Init(_baseItem);
}

void UIScript::OnPointTipRecycled(const BaseItemPointTipsUI& tip) {
  // Compares identity, so a message from an older tip cannot clear the handle of a newer one.
  if (pointTipUIInstance.Get() == &tip) pointTipUIInstance = nullptr;
}

// A null result means the callback will never run, so the caller must then finish the drop itself
// if it needs to.
BaseItemOverUI* UIScript::ShowOverUI(int id, engine::Vector3 oriPos, engine::Vector3 tarPos,
                                     std::function<void()> callback) {
  if (!_baseItem) return nullptr;
  // Spawned without a parent, so the box does not sit below "UIRoot", and DoDestory does not touch
  // it.
  engine::Ref<engine::SceneObject> go = MapItemPool::Spawn(kOverBoxAsset, nullptr);
  if (!go) return nullptr;
  go->GetTransform().SetPosition(_baseItem->GetTransform().position());
  go->GetTransform().SetLocalScale(engine::Vector3::one());
  BaseItemOverUI* box = go->Locate<BaseItemOverUI>();
  if (!box) {
    engine::Debug::LogError("UIScript: template 200010 has no over box");
    MapItemPool::Recycle(go);
    return nullptr;
  }
  box->Init(_baseItem, id, oriPos, tarPos, std::move(callback));
  return box;
}

// Hiding a widget that is not shown does nothing, so this may run more than once, for instance
// directly and again from OnDisable.
void UIScript::DoDestory() {
  ShowNotificationUI(false, {});
  if (_baseItem && BaseItemSelectionUIScript::Of(*_baseItem)) ShowSelectionUI(false);
  ShowProductUI(false);
  ShowBuildingTimerUI(false, 0, {});
  ShowPointTipUI(false);
  HideAutoProductUI();
}

void UIScript::OnDisable() { DoDestory(); }

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();

// A box on screen grown point by point.
struct ScreenRect {
  // Starts inside out, so the first point sets all four sides, and x0 > x1 still marks a box
  // without points. Points (10, 20) and (30, 5) give x 10, y 5, w 20, h 15.
  float x0 = kInf, y0 = kInf, x1 = -kInf, y1 = -kInf;
  void Add(engine::Vector3 s) { x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y); }
  nlohmann::json Json() const {
    if (x0 > x1) return nullptr;
    return {{"x", x0}, {"y", y0}, {"w", x1 - x0}, {"h", y1 - y0}};
  }
};

// The four corners of a sprite's picture where it is drawn: its flat quad,
// not the world box around a turned one, which is taller on screen.
void AddCorners(const engine::SpriteRenderer& r, ScreenRect& out, const std::function<engine::Vector3(engine::Vector3)>& see) {
  if (!r.sprite) return;
  const engine::Sprite& s = *r.sprite;
  const bool simple = r.drawMode == engine::SpriteDrawMode::Simple;
  // A simple sprite takes its size from its pixels: 200 pixels at 100 per unit are 2 units. Other
  // modes use the renderer's size, whose sign is dropped.
  const float w = simple ? s.rect().width / s.pixelsPerUnit() : std::fabs(r.size.x);
  const float h = simple ? s.rect().height / s.pixelsPerUnit() : std::fabs(r.size.y);
  // The quad's centre relative to the pivot. With pivot y 0 and height 2, cy is 1, and the corners
  // lie at y 0 and 2.
  const float cx = (0.5f - s.pivot()[0]) * w, cy = (0.5f - s.pivot()[1]) * h;
  for (int k = 0; k < 4; ++k)
    out.Add(see(r.GetTransform().TransformPoint({cx + (k & 1 ? 0.5f : -0.5f) * w, cy + (k & 2 ? 0.5f : -0.5f) * h, 0})));
}

bool Shown(const engine::Renderer& r) { return r.engine::Component::Enabled() && r.GetSceneObject().ActiveInHierarchy(); }
}  // namespace

nlohmann::json UIScript::ScreenBoxOf(const engine::SceneObject* root, const engine::Camera& cam) {
  if (!root || !root->ActiveInHierarchy()) return nullptr;
  ScreenRect box;
  for (const engine::Renderer* r : root->LocateAllInTree<engine::Renderer>(false)) {
    if (!Shown(*r)) continue;
    const engine::Bounds b = r->bounds();
    const engine::Vector3 lo = b.min(), hi = b.max();
    // The bits of k choose low or high for x, y and z. All eight corners are projected because,
    // with a turned camera, any of them can be the outermost on screen.
    for (int k = 0; k < 8; ++k)
      box.Add(cam.WorldToScreenPoint({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z}));
  }
  return box.Json();
}

namespace {
// The pictures of a widget (its labels lie on them).
nlohmann::json PicturesBox(const engine::SceneObject* root, const engine::Camera& cam) {
  if (!root || !root->ActiveInHierarchy()) return nullptr;
  ScreenRect box;
  const auto see = [&cam](engine::Vector3 world) { return cam.WorldToScreenPoint(world); };
  for (const engine::SpriteRenderer* r : root->LocateAllInTree<engine::SpriteRenderer>(false))
    if (Shown(*r)) AddCorners(*r, box, see);
  return box.Json();
}
}  // namespace

namespace {
// A character's or animal's frame as its model quad shows it: the frame's
// corners seen by the model's own camera, laid onto the quad, seen by `cam`.
nlohmann::json ModelBox(const BaseItemScript& item, const engine::Camera& cam) {
  engine::SceneObject* stage = item.ModelContainer.Get();
  engine::SceneObject* quad = item.renderer ? item.renderer->_renderMeshObject.Get() : nullptr;
  auto* model = stage ? stage->LocateInTree<BaseItemModelScript>() : nullptr;
  auto* frames = model ? model->Locate<ModelFrameScript>() : nullptr;
  // Null when any link of the chain is absent; ScreenBoxes then leaves out the "model" key.
  if (!quad || !model || !model->RenderCamera || !frames || !frames->body || !frames->body->sprite) return nullptr;
  ScreenRect box;
  const engine::Camera& filming = *model->RenderCamera;
  const engine::Transform& onQuad = quad->GetTransform();
  AddCorners(*frames->body, box, [&](engine::Vector3 world) {
    // The viewport runs from 0 to 1 and the quad from -0.5 to 0.5 around its centre, so a viewport
    // point (0.75, 0.5) lands at (0.25, 0) on the quad.
    const engine::Vector3 v = filming.WorldToViewportPoint(world);
    return cam.WorldToScreenPoint(onQuad.TransformPoint({v.x - 0.5f, v.y - 0.5f, 0}));
  });
  return box.Json();
}
}  // namespace

// "item" is present in every result but may be null. A widget's key appears only while its handle
// holds one, and its value is null when no picture of it is shown.
nlohmann::json UIScript::ScreenBoxes(const BaseItemScript& item, const engine::Camera& cam) {
  nlohmann::json out{{"item", ScreenBoxOf(item.RendererContainer.Get(), cam)}};
  if (nlohmann::json model = ModelBox(item, cam); !model.is_null()) out["model"] = std::move(model);
  // Uses Find rather than Of, so measuring does not add a holder to the item.
  const UIScript* ui = Find(item);
  if (!ui) return out;
  auto add = [&out, &cam](const char* kind, const engine::Component* widget) {
    // Their pictures: the labels lie on them.
    if (widget) out[kind] = PicturesBox(&widget->GetSceneObject(), cam);
  };
  add("notification", ui->collectNotificationUIInstance.Get());
  add("product", ui->productUIInstance.Get());
  add("auto", ui->autoProductUIInstance.Get());
  add("timer", ui->timerUIInstance.Get());
  add("pointTip", ui->pointTipUIInstance.Get());
  return out;
}
