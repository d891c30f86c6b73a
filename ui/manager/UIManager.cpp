/*
 * Opens, orders, hides and closes panels under one lazily created UI root. An open runs from
 * OpenUI through GetUITemplate and InitUI to Insert, which files the panel in ui_list and in its
 * layer's list; Remove undoes this when the panel closes. Both end in a mask pass, so the mask
 * follows the current stacking. Lists hold Refs that read as null once a panel is destroyed, which
 * is why loops test them before use. Panels displaced by a hide-other panel wait in stack_ui_list,
 * and hide-other panels themselves are tracked in ex_stack_ui_list.
 */
#include "ui/manager/UIManager.h"

#include <algorithm>

#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/device/Screen.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "framework/core/EventManager.h"
#include "ui/core/UIExt.h"
#include "ui/core/UIRendererOrder.h"

namespace {
// Row switches are ints where 1 or more means on. A panel without a row has every switch off, so
// callers need no separate check.
bool Flag(const std::optional<UIRow>& row, int UIRow::*field) { return row && (*row).*field >= 1; }

// A missing panel or root gives -1, which sorts it before anything that has a real index.
int SiblingIndex(const UIBase* p) {
  const engine::SceneObject* r = p ? p->Root() : nullptr;
  return r ? r->GetTransform().GetSiblingIndex() : -1;
}
}  // namespace

// ---- UIRoot ----

void UIRoot::ReadFields(const engine::FieldReader& fields) {
  // The main canvas node is read unconditionally, while the nodes below are optional and keep an
  // empty Ref when the layout lacks them.
  ui_canvas_main_front = engine::Ref<engine::SceneObject>(fields.GetNode("ui_canvas_main_front"));
  if (fields.Has("camera_canvas_main_front"))
    camera_canvas_main_front = engine::Ref<engine::SceneObject>(fields.GetNode("camera_canvas_main_front"));
  if (fields.Has("EventSystem"))
    EventSystem = engine::Ref<engine::EventSystem>(fields.Locate<engine::EventSystem>("EventSystem"));
  if (fields.Has("go_directional_light"))
    go_directional_light = engine::Ref<engine::SceneObject>(fields.GetNode("go_directional_light"));
  // The canvas component is looked up on the node read above, so this has to come after that read.
  if (engine::SceneObject* c = ui_canvas_main_front.Get())
    canvas_main_front = engine::Ref<engine::Canvas>(c->Locate<engine::Canvas>());
}

void UIRoot::Awake() {
  engine::SceneObject& self = GetSceneObject();
  // Only a parentless root is marked to outlive scene loads; one placed under a parent is left to
  // its parent's lifetime.
  if (!self.GetTransform().Parent()) engine::KeepAcrossScenes(self);
}

void UIRoot::Start() {
  engine::SceneObject* c = ui_canvas_main_front.Get();
  engine::CanvasScaler* scaler = c ? c->Locate<engine::CanvasScaler>() : nullptr;
  if (!scaler) {
    engine::Debug::LogError("canvascaler == null");
    return;
  }
  canvascaler = engine::Ref<engine::CanvasScaler>(scaler);
  // The short side of the screen always spans 1080 canvas units.
  scaler->SetScaleFactor(engine::CanvasScaler::ShortSideFactor(engine::Screen::width(), engine::Screen::height()));
  scaler->Refresh();
}

// ---- UIManager ----

std::optional<UIRow> UIManager::FindRow(int id) { return hooks.row.IsSet() ? hooks.row(id) : std::nullopt; }

// Looks at the singleton slot first and then searches the scenes, so a caller that merely wants to
// know whether a manager exists does not bring one into being.
UIManager* UIManager::Find() {
  if (HasInstance()) return ZVK::detail::SingletonSlot<UIManager>().Get();
  return engine::FindInScenes<UIManager>(true);
}

void UIManager::Awake() { HookSceneUnloaded(); }

void UIManager::Start() {
  KillMotions();
  HookSceneUnloaded();
  // Enabling input goes through Root(), so this is normally the point where the UI root gets
  // created; hooks.createRoot has to be installed before then.
  DoInitUIEvent();
}

void UIManager::HookSceneUnloaded() {
  // Awake and Start both call this. The non-zero token keeps the handler connected once, as a
  // second connection would close the panels twice per unload.
  if (sceneUnloadedHook) return;
  // The handler captures a Ref rather than this, so a signal that arrives after the manager is
  // gone does nothing.
  engine::Ref<UIManager> self = SelfRef<UIManager>();
  sceneUnloadedHook = engine::SceneManager::sceneUnloaded.Connect([self](const std::string&) {
    if (self) self->OnSceneUnloaded();
  });
}

void UIManager::KillMotions() {
  if (uieffectSequence) uieffectSequence->Kill(false);
  if (uieffectSequence2) uieffectSequence2->Kill(false);
  uieffectSequence.reset();
  uieffectSequence2.reset();
}

void UIManager::OnDestroy() {
  if (sceneUnloadedHook) engine::SceneManager::sceneUnloaded.Disconnect(sceneUnloadedHook);
  sceneUnloadedHook = 0;
  if (rootGo) engine::DestroyImmediate(*rootGo);
  KillMotions();
}

// Builds the root on first use and again if the earlier one was destroyed, because the Ref then
// reads as null. Callers must accept null: the hook may be unset or may return nothing.
UIRoot* UIManager::Root() {
  if (root) return root.Get();
  if (!hooks.createRoot.IsSet()) return nullptr;
  engine::Ref<engine::SceneObject> go = hooks.createRoot();
  if (!go) return nullptr;
  go->GetTransform().SetPosition({0, 10000, 0});
  rootGo = go;
  if (UIRoot* r = go->Locate<UIRoot>()) root = engine::Ref<UIRoot>(r);
  return root.Get();
}

UIWidgetBinds* UIManager::OpenUI(int type) {
  // At most one panel per id is opened this way. InitUI does not repeat the check, so calling it
  // directly skips this rule.
  if (IsHasUI(type)) return nullptr;
  return InitUI(type);
}

// Needs a ui row for the id, then tries the cache and falls back to the load hook. An empty
// template means failure, and InitUI stops on it.
engine::ObjectTemplate UIManager::GetUITemplate(int type) {
  const std::optional<UIRow> row = FindRow(type);
  if (!row) {
    engine::Debug::LogError("生成UI失败,无效UI");
    return {};
  }
  engine::ObjectTemplate tmpl;
  const float now = engine::Time::time();
  for (auto& c : ui_cache_list) {
    if (c.id == type) {
      // A hit refreshes the time, which keeps a template in regular use from being the one
      // CheckCacheUI evicts.
      c.time = now;
      tmpl = c.tmpl;
      break;
    }
  }
  if (!tmpl) {
    if (hooks.loadTemplate.IsSet()) tmpl = hooks.loadTemplate(type);
    if (!tmpl) {
      // Raised to the caller in the original; here the open is refused and nothing is registered.
      engine::Debug::LogError("通过id加载失败，新增UI请配置好EUIType作为资源id，请检查：id=" + std::to_string(type));
      return {};
    }
    // Sits inside the load branch, so the hook runs when a template is freshly loaded and not on a
    // cache hit.
    if (row->dontDestroy >= 1 && hooks.keepTemplateLoaded.IsSet()) hooks.keepTemplateLoaded(type);
  }
  if (row->noNeedCache < 1) {
    ui_cache_list.push_back({tmpl, type, now});
    CheckCacheUI();
  }
  return tmpl;
}

void UIManager::CheckCacheUI() {
  // Runs after each insertion, so removing one entry is enough to hold the limit: a sixth entry
  // brings the list to 6 and the erase returns it to 5.
  if (ui_cache_list.size() <= CACHE_UI_COUNT) return;
  // Least recently used; on a tie the earliest in the list.
  auto oldest = std::min_element(ui_cache_list.begin(), ui_cache_list.end(),
                                 [](const CacheInfo& a, const CacheInfo& b) { return a.time < b.time; });
  ui_cache_list.erase(oldest);
}

std::vector<int> UIManager::CachedIds() const {
  std::vector<int> ids;
  for (auto& c : ui_cache_list) ids.push_back(c.id);
  return ids;
}

// Each failure before the panel is inserted destroys whatever was instantiated and returns null,
// so no list ever refers to a half-built panel.
UIWidgetBinds* UIManager::InitUI(int type) {
  engine::ObjectTemplate tmpl = GetUITemplate(type);
  if (!tmpl) {
    engine::Debug::LogError("create ui template failed: id=" + std::to_string(type));
    return nullptr;
  }
  UIRoot* r = Root();
  engine::SceneObject* canvas = r ? r->GetCanvas() : nullptr;
  if (!canvas) {
    engine::Debug::LogError("geSt ui canvas failed");
    return nullptr;
  }
  engine::Ref<engine::SceneObject> go = engine::Instantiate(tmpl, &canvas->GetTransform());
  if (!go) {
    engine::Debug::LogError("Instantiate ui failed");
    return nullptr;
  }
  UIWidgetBinds* panel = go->Locate<UIWidgetBinds>();
  if (!panel) {
    engine::DestroyImmediate(*go);
    engine::Debug::LogError("UIWidgetBinds ui call failed");
    return nullptr;
  }
  // A layout that names no UI id is the panel of the id it was opened by; one
  // that names another id would be registered, dispatched and found under the
  // wrong id, so it is refused.
  if (panel->type <= 0) panel->type = type;
  if (panel->type != type) {
    // The message reads panel->type, so it must be logged before the object is destroyed.
    engine::Debug::LogError("UI layout of id " + std::to_string(type) + " names id " + std::to_string(panel->type) +
                            "; not opened");
    engine::DestroyImmediate(*go);
    return nullptr;
  }
  UIExt::SetLayer(go.Get(), engine::Layers::UI_Depth_MainFront);
  canvas->SetActive(true);
  go->GetTransform().SetLocalPosition({0, 0, 0});
  go->GetTransform().SetLocalScale({1, 1, 1});
  if (auto* rect = go->GetRectTransform()) rect->SetSizeDelta({1, 1});

  // Binding and the later InitDone run screen code that may close this very panel. The Ref turns
  // null in that case, whereas the raw pointer would dangle.
  engine::Ref<UIWidgetBinds> alive(panel);
  panel->BindToLuaTable(go);
  if (!alive || !alive->csv()) {
    // No ui row: the panel never started; leave nothing half registered.
    if (go) engine::DestroyImmediate(*go);
    return nullptr;
  }
  // Must come before Insert, because HideOtherUI may switch the new panel off again to wait behind
  // a hide-other panel; activating it afterwards would undo that.
  panel->SetActive(true);
  if (Flag(panel->csv(), &UIRow::isPopWindow)) ZVK::EventManager::Instance().Notify(EventDefine::BlurHide, false);
  Insert(panel);
  panel->OnOpen();
  panel->InitDone();
  if (!alive) return nullptr;
  // The row is known to exist here, since a panel without one was rejected right after binding.
  const int effect = panel->csv()->OpenEffect;
  if (effect != 0) UIEffectMotion(true, go, effect, nullptr);
  return alive.Get();
}

// Order matters: the panel must be in its layer's list before the sorting orders are dealt out,
// and hiding comes before the mask pass because the mask goes to a visible panel. A panel without
// a row counts as layer 0.
void UIManager::Insert(UIBase* panel) {
  ui_list.emplace_back(panel);
  const int layer = panel->csv() ? panel->csv()->layer_order : 0;
  auto& list = ui_layer_list_dic[layer];
  list.emplace_back(panel);
  ResetCanvasOrder(list, layer);
  HideOtherUI(panel);
  AdjustAllUI(true);
}

// Gives each live panel in the list its own band of a hundred sorting orders, in list order and
// starting at base. Panels without isUseAutoResetLayer keep their canvas orders but still use up a
// band.
void UIManager::ResetCanvasOrder(const std::vector<engine::Ref<UIBase>>& list, int base) {
  for (const auto& ref : list) {
    UIBase* p = ref.Get();
    if (!p || !p->Created() || !p->Root()) continue;
    if (Flag(p->csv(), &UIRow::isUseAutoResetLayer)) {
      p->Root()->LocateAllInTree<engine::Canvas>(canvasScratch_, true);
      for (engine::Canvas* c : canvasScratch_) {
        // Orders above 20000 are left alone, which also protects a panel held at kHoldOrder
        // (32000) from being pulled back into its layer.
        if (c->sortingOrder > kAutoResetLimit) continue;
        c->overrideSorting = true;
        // The last two digits are the canvas's place inside its panel and survive repeated passes:
        // with base 300, an order of 215 becomes 315, and a later pass at base 400 makes it 415.
        c->sortingOrder = base + c->sortingOrder % 100;  // the remainder keeps the order's sign
      }
    }
    if (engine::Canvas* own = p->canvas())
      for (UIRendererOrder* r : p->Root()->LocateAllInTree<UIRendererOrder>(true)) r->UpdateOrderInLayer(own->sortingOrder);
    // Moves to the next full hundred: 200 becomes 300, and a layer starting at 250 also continues
    // at 300.
    base = base + 100 - base % 100;
  }
}

// Two separate steps: the new panel may itself have to wait, and it may push others aside. While
// anything is already hidden, a panel without ignoreStack is switched off and queued, even if it
// is a hide-other panel.
void UIManager::HideOtherUI(UIBase* panel) {
  const auto& row = panel->csv();
  if (!stack_ui_list.empty() && !Flag(row, &UIRow::ignoreStack)) {
    panel->SetActive(false);
    stack_ui_list.emplace_back(panel);
  }
  if (!Flag(row, &UIRow::hideOther)) return;
  engine::Ref<UIBase> self(panel);
  if (std::find(ex_stack_ui_list.begin(), ex_stack_ui_list.end(), self) == ex_stack_ui_list.end())
    ex_stack_ui_list.push_back(self);
  for (auto it = ui_list.rbegin(); it != ui_list.rend(); ++it) {
    UIBase* other = it->Get();
    if (!other || other == panel || other->HoldsScreen()) continue;
    // Hide-other panels are not put aside by one another; they take turns through ex_stack_ui_list
    // instead.
    if (std::find(ex_stack_ui_list.begin(), ex_stack_ui_list.end(), *it) != ex_stack_ui_list.end()) continue;
    // Panels that are already inactive are not recorded, so ResumeAllUI does not switch on
    // something that this pass did not hide.
    if (!other->IsActive()) continue;
    other->SetActive(false);
    stack_ui_list.push_back(*it);
  }
}

// Called after a hide-other panel was dropped from the lists. If another such panel is waiting,
// the newest is shown and the ordinary ones stay hidden; with A closed and B, C waiting, C
// appears, then B once C closes, and the rest after B. The ordinary panels return in reverse of
// the order they were hidden.
void UIManager::ResumeAllUI() {
  if (ex_stack_ui_list.empty()) {
    for (auto it = stack_ui_list.rbegin(); it != stack_ui_list.rend(); ++it)
      if (UIBase* p = it->Get(); p && p->Created() && !p->IsActive()) p->SetActive(true);
    stack_ui_list.clear();
    return;
  }
  if (UIBase* p = ex_stack_ui_list.back().Get(); p && p->Created() && !p->IsActive()) p->SetActive(true);
  ex_stack_ui_list.pop_back();
}

void UIManager::RemoveUIFromLayer(UIBase* panel) {
  const int layer = panel->csv() ? panel->csv()->layer_order : 0;
  auto it = ui_layer_list_dic.find(layer);
  if (it == ui_layer_list_dic.end()) return;
  std::erase_if(it->second, [panel](const engine::Ref<UIBase>& r) { return !r || r.Get() == panel; });
  // Closes the gap left in the layer, so the remaining panels move down to consecutive bands.
  ResetCanvasOrder(it->second, layer);
}

void UIManager::Remove(UIBase* panel) {
  auto drop = [panel](std::vector<engine::Ref<UIBase>>& list) {
    std::erase_if(list, [panel](const engine::Ref<UIBase>& r) { return !r || r.Get() == panel; });
  };
  // Taken before the list is pruned. A panel that was never inserted, or is removed a second time,
  // therefore sends no blur or top bar events.
  const bool wasListed = std::any_of(ui_list.begin(), ui_list.end(), [panel](const engine::Ref<UIBase>& r) { return r.Get() == panel; });
  drop(ui_list);
  RemoveUIFromLayer(panel);
  drop(stack_ui_list);
  drop(ex_stack_ui_list);
  // The closing panel has to be out of both stacks by now, otherwise it could be picked as the one
  // to show again.
  if (Flag(panel->csv(), &UIRow::hideOther)) ResumeAllUI();
  // The last pop window to close (by its button, a tap on its mask or a
  // forced close alike) gives back the blur and the top bar's counters.
  if (wasListed && Flag(panel->csv(), &UIRow::isPopWindow)) {
    const bool anotherPop = std::any_of(ui_list.begin(), ui_list.end(), [](const engine::Ref<UIBase>& r) {
      return r && Flag(r->csv(), &UIRow::isPopWindow);
    });
    if (!anotherPop) {
      auto& bus = ZVK::EventManager::Instance();
      bus.Notify(EventDefine::BlurHide, true);
      bus.Notify(EventDefine::SetMenuTopDiamondAndEnergyUI, true, true);
    }
  }
  AdjustAllUI(true);
}

void UIManager::AdjustAllUI(bool is_add_remove_ui) {
  MaskUI();
  // Insert and Remove have already renumbered the layer they touched, so they need just the mask.
  // Passing false re-sorts and renumbers all layers, for use after sibling order has changed.
  if (is_add_remove_ui || ui_layer_list_dic.empty()) return;
  for (auto& [layer, list] : ui_layer_list_dic) AdjustUIByCanvasOrder(layer);  // keys ascend
}

void UIManager::AdjustUIByCanvasOrder(int layer) {
  auto it = ui_layer_list_dic.find(layer);
  if (it == ui_layer_list_dic.end()) return;
  // Sibling order decides who is drawn above whom, and the stable sort keeps the existing order
  // for equal indexes.
  std::stable_sort(it->second.begin(), it->second.end(), [](const engine::Ref<UIBase>& a, const engine::Ref<UIBase>& b) {
    return SiblingIndex(a.Get()) < SiblingIndex(b.Get());
  });
  ResetCanvasOrder(it->second, layer);
}

void UIManager::MaskUI() {
  // Dead entries go first because the loop below uses p without a null check.
  std::erase_if(ui_list, [](const engine::Ref<UIBase>& r) { return !r; });
  std::stable_sort(ui_list.begin(), ui_list.end(), [](const engine::Ref<UIBase>& a, const engine::Ref<UIBase>& b) {
    return SiblingIndex(a.Get()) < SiblingIndex(b.Get());
  });
  bool shown = false;
  // Walks from the top-most panel down. The first visible one that wants a mask gets it and all
  // others have theirs turned off, so at most one mask shows.
  for (auto it = ui_list.rbegin(); it != ui_list.rend(); ++it) {
    UIBase* p = it->Get();
    if (!shown && p->Visible() && Flag(p->csv(), &UIRow::needMask)) {
      p->SetMaskEffect(true);
      shown = true;
    } else {
      p->SetMaskEffect(false);
    }
  }
}

bool UIManager::IsHasUI(int type) const { return GetUIByType(type) != nullptr; }

UIBase* UIManager::GetUIByType(int type) const {
  for (const auto& r : ui_list)
    if (UIBase* p = r.Get(); p && p->Type() == type) return p;
  return nullptr;
}

UIBase* UIManager::GetTopUI() const {
  for (auto it = ui_list.rbegin(); it != ui_list.rend(); ++it)
    if (UIBase* p = it->Get()) return p;
  return nullptr;
}

UIBase* UIManager::GetTopUIActived() const {
  for (auto it = ui_list.rbegin(); it != ui_list.rend(); ++it)
    if (UIBase* p = it->Get(); p && p->IsActiveAndEnabled()) return p;
  return nullptr;
}

void UIManager::CloseTopUI() {
  if (UIBase* p = GetTopUI()) p->Close();
}

// Returns a reference to a shared buffer that the next call refills. Copy it before doing anything
// that may call this again.
const std::vector<UIBase*>& UIManager::OpenPanels() const {
  openScratch_.clear();
  for (const auto& r : ui_list)
    if (UIBase* p = r.Get()) openScratch_.push_back(p);
  return openScratch_;
}

std::vector<UIBase*> UIManager::GetLayerUIList(int layer) const {
  std::vector<UIBase*> out;
  auto it = ui_layer_list_dic.find(layer);
  if (it != ui_layer_list_dic.end())
    for (auto& r : it->second)
      if (UIBase* p = r.Get()) out.push_back(p);
  return out;
}

void UIManager::CloseUI(int type) {
  // The last pop window's blur and top bar come back in Remove, whichever way it closes.
  if (UIBase* panel = GetUIByType(type)) panel->Close();
}

// Sends the blur event alone; the top bar event belongs to Remove.
void UIManager::CheckCloseBlur() {
  for (const auto& r : ui_list)
    if (UIBase* p = r.Get(); p && Flag(p->csv(), &UIRow::isPopWindow)) return;
  ZVK::EventManager::Instance().Notify(EventDefine::BlurHide, true);
}

void UIManager::CloseAllUI(UICloseType type, const std::vector<int>* ex_list) {
  // Closing a panel can change ui_list, so the loop walks a copy. Its Refs also reveal panels that
  // went away as a side effect of an earlier close.
  std::vector<engine::Ref<UIBase>> snapshot = ui_list;
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    UIBase* p = it->Get();
    if (!p) continue;
    const auto& row = p->csv();
    bool matches = false;
    switch (type) {
      // Normal spares main and dontDestroy panels, and StateTransform spares only dontDestroy
      // ones. A panel without a row matches in all three modes.
      case Normal: matches = !Flag(row, &UIRow::isMain) && !Flag(row, &UIRow::dontDestroy); break;
      case StateTransform: matches = !Flag(row, &UIRow::dontDestroy); break;
      case ForceClose: matches = true; break;
    }
    if (!matches) continue;
    if (ex_list && std::find(ex_list->begin(), ex_list->end(), p->Type()) != ex_list->end()) continue;
    p->ForceClose();
  }
  // Panels whose objects went with the old scene are gone from the lists too.
  std::erase_if(ui_list, [](const engine::Ref<UIBase>& r) { return !r; });
}

void UIManager::OnSceneUnloaded() {
  CloseAllUI(StateTransform);
  CloseCacheUI();
}

// Reasons are a set, not a count: stopping twice for OpenScene is lifted by one PlayUIEvent for
// it. None switches input off without recording a reason.
void UIManager::StopUIEvent(EventSystemType type) {
  UIRoot* r = Root();
  engine::EventSystem* es = r ? r->EventSystem.Get() : nullptr;
  if (!es) return;
  if (type != None && std::find(eventSystems.begin(), eventSystems.end(), type) == eventSystems.end())
    eventSystems.push_back(type);
  es->SetEnabled(false);
}

void UIManager::PlayUIEvent(bool isForce, EventSystemType type) {
  UIRoot* r = Root();
  engine::EventSystem* es = r ? r->EventSystem.Get() : nullptr;
  if (!es) return;
  if (type != None)
    if (auto it = std::find(eventSystems.begin(), eventSystems.end(), type); it != eventSystems.end())
      eventSystems.erase(it);
  // Input returns when no reason is left. With OpenScene and OpenDialog both held, releasing
  // OpenScene keeps it off until OpenDialog is released too. Forcing enables it at once but leaves
  // other reasons listed.
  es->SetEnabled(isForce || eventSystems.empty());
}

void UIManager::DoInitUIEvent() {
  eventSystems.clear();
  PlayUIEvent(true, None);
}

void UIManager::ChangeLayerAndParent(engine::SceneObject* ui_go) {
  UIRoot* r = Root();
  engine::SceneObject* canvas = r ? r->GetCanvas() : nullptr;
  if (!ui_go || !canvas) return;
  if (ui_go->GetTransform().Parent() != &canvas->GetTransform()) {
    ui_go->GetTransform().SetParent(&canvas->GetTransform(), false);
    SetLayer(ui_go);
  }
}

void UIManager::SetLayer(engine::SceneObject* obj) { UIExt::SetLayer(obj, engine::Layers::UI_Depth_MainFront); }

void UIManager::CloseDirectionalLight() {
  --directional_light_ref;
  if (directional_light_ref <= 0) {
    if (UIRoot* r = root.Get())
      if (engine::SceneObject* light = r->go_directional_light.Get()) light->SetActive(false);
    directional_light_ref = 0;
  }
}

void UIManager::UIEffectMotion(bool isOpen, engine::Ref<engine::SceneObject> target, int type,
                               std::function<void()> fun) {
  // Opening and closing have separate slots, so a panel can animate in while another animates out.
  UISequenceRef& slot = isOpen ? uieffectSequence : uieffectSequence2;
  if (slot) {
    // The running motion jumps to its end, completion included, so the panel
    // it was closing is still destroyed.
    UISequenceRef old = std::move(slot);
    slot.reset();
    old->Kill(true);
  }
  const bool known = type == 0 || type == 1 || type == 2;
  if (!known || (isOpen && type == 0) || !target) {
    // No motion: a close completes at once, so nothing waits for a motion that never plays.
    if (!isOpen && fun) fun();
    return;
  }
  UISequenceRef seq = UISequence::Create();
  slot = seq;
  // The sequence stores finish as a callback, so a strong reference inside finish would make the
  // sequence own itself and never be freed.
  std::weak_ptr<UISequence> weak = seq;
  engine::Ref<UIManager> self = SelfRef<UIManager>();
  auto finish = [weak, self, isOpen, fun, type] {
    // fun may destroy the panel or even the manager, which is why self is tested after it and not
    // before.
    if (fun) fun();
    if (isOpen && type == 1) ZVK::EventManager::Instance().Notify(EventDefine::ScrollViewRecovery);
    if (auto s = weak.lock()) {
      if (self) {
        UISequenceRef& mine = isOpen ? self->uieffectSequence : self->uieffectSequence2;
        // The slot is cleared only if it still holds this sequence, so a motion started in the
        // meantime is not dropped.
        if (mine == s) mine.reset();
      }
      s->Kill(false);
    }
  };
  const float screenH = static_cast<float>(engine::Screen::height());
  engine::Transform& tr = target->GetTransform();
  if (isOpen) {
    if (type == 2) {
      // Starts one screen height below, overshoots to 10 and settles at 0 after 0.2 seconds.
      tr.SetLocalPosition({0, -screenH, 0});
      seq->Insert(0, 0.1f, UISequence::LocalMoveY(target, 10));
      seq->Insert(0.1f, 0.1f, UISequence::LocalMoveY(target, 0));
      seq->InsertCallback(0.2f, finish);
    } else {
      tr.SetLocalScale({0, 0, 0});
      seq->Insert(0, 0.1f, UISequence::ScaleTo(target, {1.03f, 1.03f, 1.03f}));
      seq->Insert(0.1f, 0.05f, UISequence::ScaleTo(target, {0.99f, 0.99f, 0.99f}));
      seq->Insert(0.15f, 0.05f, UISequence::ScaleTo(target, {1, 1, 1}));
      seq->InsertCallback(0.2f, finish);
    }
    return;
  }
  if (type == 2) {
    seq->Insert(0, 0.2f, UISequence::LocalMoveY(target, -screenH));
    seq->InsertCallback(0.2f, finish);
  } else if (type == 1) {
    seq->Insert(0, 0.1f, UISequence::ScaleTo(target, {0, 0, 0}));
    seq->InsertCallback(0.1f, finish);
  } else {
    engine::CanvasGroup* group = target->Locate<engine::CanvasGroup>();
    if (!group) group = target->AddComponent<engine::CanvasGroup>();
    if (!group) {
      // Without a CanvasGroup there is nothing to fade, so the slot is released and fun runs
      // directly; the close would otherwise never complete.
      slot.reset();
      seq->Kill(false);
      if (fun) fun();
      return;
    }
    engine::Ref<engine::CanvasGroup> g(group);
    // The starting alpha is taken at the first step and shared between copies of the callback.
    // From 0.8, the value at t = 0.5 is 0.4, so a half-transparent panel does not jump to full
    // opacity first.
    auto from = std::make_shared<std::optional<float>>();
    seq->Insert(0, 0.1f, [g, from](float t) {
      if (!g) return;
      if (!*from) *from = g->alpha;
      g->alpha = **from * (1 - t);
    });
    seq->InsertCallback(0.1f, finish);
  }
}

void UIManager::Update() {
  if (IsPause) return;
  // Whole milliseconds, truncated.
  const int delta = static_cast<int>(engine::Time::deltaTime() * 1000.0f);
  // Indexes rather than iterators, because a panel's update may open or close panels and
  // reallocate ui_list. The size is read again on each turn for the same reason.
  for (std::size_t i = 0; i < ui_list.size(); ++i)
    if (UIBase* p = ui_list[i].Get()) p->_DoUpdate(delta);
}

// Does not look at IsPause, so late updates go on while Update is paused.
void UIManager::LateUpdate() {
  for (std::size_t i = 0; i < ui_list.size(); ++i)
    if (UIBase* p = ui_list[i].Get()) p->_DoLateUpdate();
}
