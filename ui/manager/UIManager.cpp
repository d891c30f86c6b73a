#include "ui/manager/UIManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/EventManager.h"

namespace {
constexpr int kUIDepthMainFront = 10;

void SetLayerRecursively(engine::SceneObject& obj, int layer) {
  obj.SetLayer(layer);
  for (engine::Transform* child : obj.GetTransform().Children()) SetLayerRecursively(child->GetGameObject(), layer);
}

bool Flag(const std::optional<UIRow>& row, int UIRow::*field) { return row && (*row).*field >= 1; }
}  // namespace

void UIRoot::ReadFields(const engine::FieldReader& fields) {
  ui_canvas_main_front = engine::Ref<engine::SceneObject>(fields.GetNode("ui_canvas_main_front"));
}

void UIRoot::Awake() {
  engine::SceneObject& self = GetGameObject();
  if (!self.GetTransform().Parent()) engine::DontDestroyOnLoad(self);
}

UIManager::Services& UIManager::GetServices() {
  static Services services;
  return services;
}

std::optional<UIRow> UIManager::FindRow(int id) {
  auto& s = GetServices();
  return s.row ? s.row(id) : std::nullopt;
}

UIManager* UIManager::Find() { return engine::FindObjectOfType<UIManager>(true); }

void UIManager::Awake() { HookSceneUnloaded(); }

void UIManager::HookSceneUnloaded() {
  if (sceneUnloadedHook) return;
  engine::Ref<UIManager> self = SelfRef<UIManager>();
  sceneUnloadedHook = engine::SceneManager::sceneUnloaded.Connect([self](const std::string&) {
    if (self) self->OnSceneUnloaded();
  });
}

void UIManager::OnDestroy() {
  if (sceneUnloadedHook) engine::SceneManager::sceneUnloaded.Disconnect(sceneUnloadedHook);
  sceneUnloadedHook = 0;
  if (rootGo) engine::DestroyImmediate(*rootGo);
}

UIRoot* UIManager::Root() {
  if (root) return root.Get();
  auto& s = GetServices();
  if (!s.createRoot) return nullptr;
  engine::Ref<engine::SceneObject> go = s.createRoot();
  if (!go) return nullptr;
  go->GetTransform().SetPosition({0, 10000, 0});
  rootGo = go;
  if (UIRoot* r = go->GetComponent<UIRoot>()) root = engine::Ref<UIRoot>(r);
  return root.Get();
}

UIWidgetBinds* UIManager::OpenUI(int type) {
  if (IsHasUI(type)) return nullptr;
  return InitUI(type);
}

engine::ObjectTemplate UIManager::GetUITemplate(int type) {
  if (!FindRow(type)) {
    engine::Debug::LogError("生成UI失败,无效UI");
    return {};
  }
  engine::ObjectTemplate tmpl;
  const float now = engine::Time::time();
  for (auto& c : ui_cache_list) {
    if (c.id == type) {
      c.time = now;
      tmpl = c.tmpl;
      break;
    }
  }
  if (!tmpl) {
    auto& s = GetServices();
    if (s.loadTemplate) tmpl = s.loadTemplate(type);
    if (!tmpl) {
      engine::Debug::LogError("通过id加载失败，新增UI请配置好EUIType作为资源id，请检查：id=" + std::to_string(type));
      return {};
    }
  }
  if (!Flag(FindRow(type), &UIRow::noNeedCache)) {
    ui_cache_list.push_back({tmpl, type, now});
    CheckCacheUI();
  }
  return tmpl;
}

void UIManager::CheckCacheUI() {
  if (ui_cache_list.size() <= CACHE_UI_COUNT) return;
  auto oldest = std::min_element(ui_cache_list.begin(), ui_cache_list.end(),
                                 [](const CacheInfo& a, const CacheInfo& b) { return a.time < b.time; });
  ui_cache_list.erase(oldest);
}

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
  UIWidgetBinds* panel = go->GetComponent<UIWidgetBinds>();
  if (!panel) {
    engine::DestroyImmediate(*go);
    engine::Debug::LogError("UIWidgetBinds ui call failed");
    return nullptr;
  }
  SetLayerRecursively(*go, kUIDepthMainFront);
  canvas->SetActive(true);
  go->GetTransform().SetLocalPosition({0, 0, 0});
  go->GetTransform().SetLocalScale({1, 1, 1});
  if (auto* rect = go->GetRectTransform()) rect->SetSizeDelta({1, 1});

  // A template that names no UI id is the panel of the id it was opened by.
  if (panel->type <= 0) panel->type = type;
  engine::Ref<UIWidgetBinds> alive(panel);
  panel->BindToLuaTable(go);
  if (!alive) return nullptr;
  panel->SetActive(true);
  if (Flag(panel->csv(), &UIRow::isPopWindow)) ZVK::EventManager::Instance().Notify(EventDefine::BlurHide, false);
  Insert(panel);
  panel->OnOpen();
  panel->InitDone();
  return alive.Get();
}

void UIManager::Insert(UIBase* panel) {
  ui_list.emplace_back(panel);
  int layer = panel->csv() ? panel->csv()->layer_order : 0;
  ui_layer_list_dic[layer].emplace_back(panel);
  HideOtherUI(panel);
}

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
    if (!other || other == panel) continue;
    if (std::find(ex_stack_ui_list.begin(), ex_stack_ui_list.end(), *it) != ex_stack_ui_list.end()) continue;
    if (!other->IsActive()) continue;
    other->SetActive(false);
    stack_ui_list.push_back(*it);
  }
}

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

void UIManager::Remove(UIBase* panel) {
  auto drop = [panel](std::vector<engine::Ref<UIBase>>& list) {
    std::erase_if(list, [panel](const engine::Ref<UIBase>& r) { return !r || r.Get() == panel; });
  };
  drop(ui_list);
  for (auto& [layer, list] : ui_layer_list_dic) drop(list);
  drop(stack_ui_list);
  drop(ex_stack_ui_list);
  if (Flag(panel->csv(), &UIRow::hideOther)) ResumeAllUI();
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

void UIManager::CloseTopUI() {
  if (UIBase* p = GetTopUI()) p->Close();
}

void UIManager::CloseUI(int type) {
  UIBase* panel = GetUIByType(type);
  if (!panel) return;
  if (Flag(panel->csv(), &UIRow::isPopWindow)) {
    int pops = 0;
    for (const auto& r : ui_list)
      if (UIBase* p = r.Get(); p && Flag(p->csv(), &UIRow::isPopWindow)) ++pops;
    if (pops == 1) {
      auto& bus = ZVK::EventManager::Instance();
      bus.Notify(EventDefine::BlurHide, true);
      bus.Notify(EventDefine::SetMenuTopDiamondAndEnergyUI, true, true);
    }
  }
  panel->Close();
}

void UIManager::CloseAllUI(UICloseType type, const std::vector<int>* ex_list) {
  std::vector<engine::Ref<UIBase>> snapshot = ui_list;
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    UIBase* p = it->Get();
    if (!p) continue;
    const auto& row = p->csv();
    bool matches = false;
    switch (type) {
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

void UIManager::Update() {
  if (IsPause) return;
  const int delta = static_cast<int>(engine::Time::deltaTime() * 1000.0f);
  for (std::size_t i = 0; i < ui_list.size(); ++i)
    if (UIBase* p = ui_list[i].Get()) p->_DoUpdate(delta);
}

void UIManager::LateUpdate() {
  for (std::size_t i = 0; i < ui_list.size(); ++i)
    if (UIBase* p = ui_list[i].Get()) p->_DoLateUpdate();
}
