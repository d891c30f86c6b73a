/*
 * Runs a panel's life from binding to destruction and passes each stage on to the screen
 * registered for its id. BindToLuaTable stores the root and calls Init, which reads the ui row,
 * builds the mask, starts the screen and covers other panels if the row says full screen. Close
 * reverses this and ends in DoDestroy, at once or after a closing motion. UIWidgetBinds supplies
 * the stage methods by looking up hooks in a shared map keyed by id, and resolves named widgets
 * through a lazily built index.
 */
#include "ui/manager/UIBase.h"

#include "engine/core/Hook.h"
#include "engine/device/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "ui/manager/UIManager.h"

namespace {
constexpr int kMaskAssetId = 102;

// A missing row counts as every flag being off, so callers need no separate check.
bool Flag(const std::optional<UIRow>& row, int UIRow::*field) { return row && (*row).*field >= 1; }
}  // namespace

bool UIBase::Visible() const { return created && root && root->ActiveSelf(); }

engine::Canvas* UIBase::canvas() const { return Locate<engine::Canvas>(); }

void UIBase::ReadFields(const engine::FieldReader& fields) {
  // "type" names the component in a layout, so the panel's UI id is "uiType".
  type = fields.GetInt("uiType", type);
  sub_type = fields.GetString("sub_type", sub_type);
  mask_color = fields.GetColor("mask_color", mask_color);
}

void UIBase::BindToLuaTable(engine::Ref<engine::SceneObject> rootObject) {
  root = rootObject;
  Init();
}

void UIBase::Init() {
  // Set before the row lookup, so a panel without a row can still be closed and destroyed.
  created = true;
  is_active = true;
  csv_ui = UIManager::FindRow(type);
  if (!csv_ui) {
    engine::Debug::LogError("UI csv 缺失");
    return;
  }
  // The mask comes before the start hook because SetMaskEffect does nothing until lib_mask is set.
  InitMaskEffect();
  DoBaseStart();
  OnEventListen();
  InitFullScreenProcess();
}

void UIBase::InitMaskEffect() {
  if (!Flag(csv_ui, &UIRow::needMask) || !root) return;
  engine::ObjectTemplate tmpl = UIManager::hooks.loadTemplate.IsSet() ? UIManager::hooks.loadTemplate(kMaskAssetId)
                                                                     : engine::ObjectTemplate{};
  if (!tmpl) return;
  engine::Ref<engine::SceneObject> mask = engine::Instantiate(tmpl, &root->GetTransform());
  if (!mask) return;
  lib_mask = mask;
  // As first sibling the mask lies beneath the panel's other children, so it doesn't cover their
  // buttons.
  mask->GetTransform().SetAsFirstSibling();
  if (auto* rt = mask->GetRectTransform()) rt->SetSizeDelta({0, 0});
  mask->GetTransform().SetLocalPosition({0, 0, -2});
  mask->GetTransform().SetLocalScale({2, 2, 2});
  SetMaskEffect(false);
  if (Flag(csv_ui, &UIRow::needMaskClose))
    if (auto* button = mask->Locate<engine::Button>()) {
      // The click handler holds a Ref, not this, and tests it in case the panel is already gone.
      engine::Ref<UIBase> self = SelfRef<UIBase>();
      ListenWidgetEvent(button->onClick, [self] {
        if (self) self->Close();
      });
    }
}

void UIBase::SetMaskEffect(bool mask) {
  engine::SceneObject* m = lib_mask.Get();
  if (!m) return;
  m->SetActive(mask);
  if (mask)
    if (auto* img = m->Locate<engine::Image>()) img->color = mask_color;
}

void UIBase::InitFullScreenProcess() {
  // Every panel draws and is hit-tested as its own canvas.
  if (!Locate<engine::Canvas>()) AddComponent<engine::Canvas>();
  if (!Locate<engine::GraphicRaycaster>()) AddComponent<engine::GraphicRaycaster>();
  if (!Flag(csv_ui, &UIRow::fullFillScreen)) return;
  UIManager* ui = UIManager::Find();
  if (!ui) return;
  // Covered panels lose only their canvas. Their roots stay active, so Visible() remains true and
  // their updates go on.
  for (UIBase* other : ui->OpenPanels()) {
    if (!other || other == this || other->HoldsScreen()) continue;
    const int id = other->Type();
    // Tips, TwiceConfirm and MessageBox stay drawn over a full-screen panel.
    if (id >= 100001 && id <= 100003) continue;
    if (engine::Canvas* c = other->canvas(); c && c->Enabled()) c->SetEnabled(false);
  }
}

void UIBase::HoldScreen(bool hold) {
  engine::Canvas* c = canvas();
  // Sorting is saved or restored only when the state changes. With order 5, holding twice saves 5
  // once; saving again would store kHoldOrder and the release could not bring 5 back.
  if (hold != holds_screen && c) {
    if (hold)
      held_sorting = {c->overrideSorting, c->sortingLayerName(), c->sortingOrder};
    else {
      c->overrideSorting = held_sorting.overrideSorting;
      c->SetSortingLayerName(held_sorting.layer);
      c->sortingOrder = held_sorting.order;
    }
  }
  holds_screen = hold;
  if (!hold || !c) return;
  // Whatever switched the panel off since (a full-screen panel opened before
  // the hold, a hide-other panel) is undone.
  if (!c->Enabled()) c->SetEnabled(true);
  if (auto* rc = Locate<engine::GraphicRaycaster>(); rc && !rc->Enabled()) rc->SetEnabled(true);
  if (root && !root->ActiveSelf()) SetActive(true);
  c->overrideSorting = true;
  if (c->sortingLayerName() != kHoldLayer) c->SetSortingLayerName(kHoldLayer);
  c->sortingOrder = kHoldOrder;
}

void UIBase::InitDone() {
  engine::Canvas* c = canvas();
  // An empty layer name in the row keeps the layer the canvas already has.
  if (c && csv_ui && c->sortingLayerName() != csv_ui->sortingLayerName && !csv_ui->sortingLayerName.empty())
    c->SetSortingLayerName(csv_ui->sortingLayerName);
}

void UIBase::_DoUpdate(int ms) {
  if (root && Visible()) DoBaseUpdate(ms);
}

void UIBase::_DoLateUpdate() {
  if (root && Visible()) DoBaseLateUpdate();
}

void UIBase::Close() {
  const bool wasCreated = created;
  // Cleared before any hook runs, so a Close called from within DoBaseClose returns early. It also
  // makes Visible() false, which stops updates while a closing motion plays.
  created = false;
  is_active = false;
  if (!root || !wasCreated) return;
  DoBaseClose();
  for (auto& remove : listenHandlers)
    if (remove) remove();
  UIManager* ui = UIManager::Find();
  // Has to precede the walk below: if this full-screen panel were still listed, the walk would
  // stop at it.
  if (ui) ui->Remove(this);
  if (Flag(csv_ui, &UIRow::fullFillScreen) && ui) {
    const auto& open = ui->OpenPanels();
    // Goes back from the end of the list and stops after the first full-screen panel, which covers
    // what lies before it. With A (full), B, C (full), D left open, D and C are switched on while
    // A and B stay off.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
      UIBase* p = *it;
      if (!p) continue;
      if (engine::Canvas* c = p->canvas(); c && !c->Enabled()) c->SetEnabled(true);
      if (auto* rc = p->Locate<engine::GraphicRaycaster>(); rc && !rc->Enabled()) rc->SetEnabled(true);
      if (Flag(p->csv(), &UIRow::fullFillScreen)) break;
    }
  }
  if (engine::SceneObject* m = lib_mask.Get()) m->SetActive(false);
  if (!Flag(csv_ui, &UIRow::isPopWindow) || !ui) {
    DoDestroy();
  } else {
    engine::Ref<UIBase> self = SelfRef<UIBase>();
    // Reading csv_ui is sound here because the isPopWindow flag can be set only when a row exists.
    ui->UIEffectMotion(false, root, csv_ui->OpenEffect, [self] {
      if (self) self->DoDestroy();
    });
  }
  if (Flag(csv_ui, &UIRow::isClearSpriteCache) && UIManager::hooks.clearAssetCache.IsSet())
    UIManager::hooks.clearAssetCache();
}

void UIBase::ForceClose() {
  Close();
  // Doesn't wait for a pop window's motion; when that motion ends later, its DoDestroy finds
  // destroyed_once set. A panel already closed but still in its motion is destroyed here as well.
  DoDestroy();
}

void UIBase::SetActive(bool value) {
  // The mask follows the panel both ways, so showing a panel again also shows its mask, even if
  // SetMaskEffect had turned it off. The colour is not reapplied here.
  if (engine::SceneObject* m = lib_mask.Get()) m->SetActive(value);
  is_active = value;
  if (root) root->SetActive(value);
}

void UIBase::DoDestroy() {
  // A closing panel is destroyed once, whichever of its motion, a forced close
  // or a later close's kill gets here first.
  if (destroyed_once) return;
  destroyed_once = true;
  SetActive(false);
  if (root) engine::Destroy(*root);
  if (Flag(csv_ui, &UIRow::clearAsset) && UIManager::hooks.releaseUIResource.IsSet())
    UIManager::hooks.releaseUIResource(type);
}

// ---- UIWidgetBinds ----

namespace {
std::map<int, engine::Hook<const UIScreenHooks*()>>& Screens() {
  // Built on first use, so screens may register during static initialisation in any order.
  static std::map<int, engine::Hook<const UIScreenHooks*()>> screens;
  return screens;
}
}  // namespace

engine::HookToken UIWidgetBinds::RegisterScreen(int uiId, UIScreenHooks hooks) {
  auto held = std::make_shared<const UIScreenHooks>(std::move(hooks));
  // The lambda shares ownership of the hooks, so the pointer it returns stays valid as long as the
  // lambda is installed.
  return Screens()[uiId].Install([held] { return held.get(); });
}

std::vector<std::pair<int, const UIScreenWidgets*>> UIWidgetBinds::RegisteredScreens() {
  std::vector<std::pair<int, const UIScreenWidgets*>> out;
  // An id can be in the map with its hook unset, so IsSet decides, not presence. The result is in
  // ascending id order.
  for (const auto& [id, hook] : Screens())
    if (hook.IsSet()) out.emplace_back(id, hook()->widgets);
  return out;
}

bool UIWidgetBinds::HasScreen(int uiId) {
  // Uses find because operator[] would add an empty entry for each id asked about.
  auto it = Screens().find(uiId);
  return it != Screens().end() && it->second.IsSet();
}

// Looked up afresh at each stage and not cached, so a screen installed or removed while the panel
// is open takes effect at the next call.
const UIScreenHooks* UIWidgetBinds::Hooks() const {
  auto it = Screens().find(type);
  if (it == Screens().end() || !it->second.IsSet()) return nullptr;
  return it->second();
}

void UIWidgetBinds::ReadFields(const engine::FieldReader& fields) {
  UIBase::ReadFields(fields);
  for (const engine::FieldReader& w : fields.Children("widgets")) {
    const std::string name = w.GetString("name");
    std::optional<WidgetBindType> kind;
    if (w.Has("kind")) {
      kind = WidgetBindTypeFromName(w.GetString("kind"));
      if (!kind) engine::Debug::LogError("UIWidgetBinds: widget \"" + name + "\" has an unknown kind \"" + w.GetString("kind") + "\"");
    } else {
      kind = static_cast<WidgetBindType>(w.GetInt("bindType", 0));
    }
    engine::SceneObject* node = w.GetNode(w.Has("path") ? "path" : "bindObject");
    // Entries with an unknown kind or no node are dropped, so Check never sees them;
    // ValidateLayout reports them from the JSON.
    if (kind && node) AddWidget(name, *kind, node);
  }
}

void UIWidgetBinds::AddWidget(std::string name, WidgetBindType kind, engine::SceneObject* node) {
  WidgetBindParam p;
  p.name = std::move(name);
  p.bindType = kind;
  p.node = engine::Ref<engine::SceneObject>(node);
  // If the node lacks the component, the widget is still added with a null bindObject, which Check
  // reports.
  if (node && !BindsObject(kind)) p.bindObject = engine::Ref<engine::Component>(WidgetComponentOf(*node, kind));
  widgets.push_back(std::move(p));
  // Emptying the index makes the next Find rebuild it with the new widget included.
  widgets_dic.clear();
}

// The index stores positions, which survive growth of the vector. The returned pointer does not: a
// later AddWidget may move the widgets, so don't keep it across one.
const UIWidgetBinds::WidgetBindParam* UIWidgetBinds::Find(const std::string& name) {
  if (widgets_dic.empty()) {
    for (std::size_t i = 0; i < widgets.size(); ++i) {
      // A name given twice keeps its first entry.
      if (!widgets_dic.emplace(widgets[i].name, i).second)
        engine::Debug::LogError("UIWidgetBinds: widget name \"" + widgets[i].name + "\" appears twice in panel " +
                                std::to_string(type) + "; the first one is used");
    }
  }
  auto it = widgets_dic.find(name);
  return it == widgets_dic.end() ? nullptr : &widgets[it->second];
}

// Stops at the first bad widget, so one call logs at most one name.
bool UIWidgetBinds::Check() const {
  for (const auto& w : widgets) {
    if (!w.node || (!BindsObject(w.bindType) && !w.bindObject)) {
      engine::Debug::LogError(w.name + " is null");
      return false;
    }
  }
  return true;
}

void UIWidgetBinds::DoBaseStart() {
  // DoStart alone is handed the panel. The other hooks get no pointer, so a screen must remember
  // it from here.
  if (auto* h = Hooks(); h && h->DoStart) h->DoStart(this);
}
void UIWidgetBinds::OnEventListen() {
  if (auto* h = Hooks(); h && h->OnEventListen) h->OnEventListen();
}
void UIWidgetBinds::InitDone() {
  // The base sets the sorting layer first, so the screen's hook sees the canvas on its final
  // layer.
  UIBase::InitDone();
  if (auto* h = Hooks(); h && h->InitDone) h->InitDone();
}
void UIWidgetBinds::DoBaseUpdate(int ms) {
  if (auto* h = Hooks(); h && h->DoUpdate) h->DoUpdate(ms);
}
void UIWidgetBinds::DoBaseLateUpdate() {
  if (auto* h = Hooks(); h && h->DoLateUpdate) h->DoLateUpdate();
}
void UIWidgetBinds::DoBaseClose() {
  // Close calls this before it destroys the root, so the hook can still reach the panel's widgets.
  if (auto* h = Hooks(); h && h->DoClose) h->DoClose();
}
