#include "ui/manager/UIBase.h"

#include "engine/device/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Object.h"
#include "ui/manager/UIManager.h"

bool UIBase::Visible() const { return created && root && root->ActiveSelf(); }

void UIBase::ReadFields(const engine::FieldReader& fields) {
  // "type" names the component in a template, so the panel's UI id is "uiType".
  type = fields.GetInt("uiType", type);
  sub_type = fields.GetString("sub_type", sub_type);
}

void UIBase::BindToLuaTable(engine::Ref<engine::SceneObject> rootObject) {
  root = rootObject;
  Init();
}

void UIBase::Init() {
  created = true;
  is_active = true;
  csv_ui = UIManager::FindRow(type);
  if (!csv_ui) {
    engine::Debug::LogError("UI csv 缺失");
    return;
  }
  DoBaseStart();
  OnEventListen();
}

void UIBase::_DoUpdate(int ms) {
  if (root && Visible()) DoBaseUpdate(ms);
}

void UIBase::_DoLateUpdate() {
  if (root && Visible()) DoBaseLateUpdate();
}

void UIBase::Close() {
  created = false;
  is_active = false;
  if (!root) return;
  DoBaseClose();
  for (auto& remove : listenHandlers)
    if (remove) remove();
  if (UIManager* ui = UIManager::Find()) ui->Remove(this);
  // Pop windows shrink away before they go; without the tween library the
  // panel goes at once, which is where the close motion ends anyway.
  DoDestroy();
}

void UIBase::ForceClose() {
  Close();
  DoDestroy();
}

void UIBase::SetActive(bool value) {
  is_active = value;
  if (root) root->SetActive(value);
}

void UIBase::DoDestroy() {
  if (destroyed_once) return;
  destroyed_once = true;
  SetActive(false);
  if (root) engine::Destroy(*root);
}

void UIBase::ListenMessage(int eventId, std::function<void(const ZVK::EventArgs&)> action) {
  auto& bus = ZVK::EventManager::Instance();
  const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(this) ^ (static_cast<std::uintptr_t>(listenHandlers.size()) << 1);
  auto d = ZVK::EventManager::EventDelegate::Keyed(this, key, std::move(action));
  bus.AddEventListener(eventId, d);
  listenHandlers.push_back([eventId, d] { ZVK::EventManager::Instance().RemoveEventListener(eventId, d); });
}

std::map<int, UIScreenHooks>& UIWidgetBinds::Screens() {
  static std::map<int, UIScreenHooks> screens;
  return screens;
}

void UIWidgetBinds::RegisterScreen(int uiId, UIScreenHooks hooks) { Screens()[uiId] = std::move(hooks); }
void UIWidgetBinds::UnregisterScreen(int uiId) { Screens().erase(uiId); }

const UIScreenHooks* UIWidgetBinds::Hooks() const {
  auto it = Screens().find(type);
  return it == Screens().end() ? nullptr : &it->second;
}

void UIWidgetBinds::ReadFields(const engine::FieldReader& fields) {
  UIBase::ReadFields(fields);
  for (const engine::FieldReader& w : fields.Children("widgets"))
    AddWidget(w.GetString("name"), w.GetInt("bindType"), w.GetNode("bindObject"));
}

void UIWidgetBinds::AddWidget(std::string name, int bindType, engine::SceneObject* obj) {
  widgets.push_back({std::move(name), bindType, engine::Ref<engine::SceneObject>(obj)});
  widgets_dic.clear();
}

const UIWidgetBinds::WidgetBindParam* UIWidgetBinds::Find(const std::string& name) {
  if (widgets_dic.empty()) {
    for (std::size_t i = 0; i < widgets.size(); ++i) {
      if (!widgets_dic.emplace(widgets[i].name, i).second) {
        engine::Debug::LogError("UIWidgetBinds: widget name \"" + widgets[i].name + "\" appears twice");
        widgets_dic.clear();
        return nullptr;
      }
    }
  }
  auto it = widgets_dic.find(name);
  return it == widgets_dic.end() ? nullptr : &widgets[it->second];
}

void UIWidgetBinds::DoBaseStart() {
  if (auto* h = Hooks(); h && h->DoStart) h->DoStart(this);
}
void UIWidgetBinds::OnEventListen() {
  if (auto* h = Hooks(); h && h->OnEventListen) h->OnEventListen();
}
void UIWidgetBinds::InitDone() {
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
  if (auto* h = Hooks(); h && h->DoClose) h->DoClose();
}
