#pragma once
// The panel component on a panel template's root, and its widget registry.
// Hooks are forwarded by UI id to the screen class that does the work.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/EventManager.h"
#include "ui/manager/UIRow.h"

class UIBase : public engine::Component {
 public:
  int Type() const { return type; }
  const std::optional<UIRow>& csv() const { return csv_ui; }
  engine::SceneObject* Root() const { return root.Get(); }
  bool IsActive() const { return is_active; }
  bool Created() const { return created; }
  // Created and its root object active.
  bool Visible() const;

  // Panel manager side of opening.
  void BindToLuaTable(engine::Ref<engine::SceneObject> rootObject);
  void Init();
  void OnOpen() {}
  virtual void InitDone() {}
  void _DoUpdate(int ms);
  void _DoLateUpdate();

  virtual void Close();
  virtual void ForceClose();
  virtual void SetActive(bool value);
  void DoDestroy();

  // Subscriptions made through the panel end when it closes.
  void ListenMessage(int eventId, std::function<void(const ZVK::EventArgs&)> action);
  void AddListenHandler(std::function<void()> remove) { listenHandlers.push_back(std::move(remove)); }

  void ReadFields(const engine::FieldReader& fields) override;

  int type = 0;
  std::string sub_type;

 protected:
  virtual void DoBaseStart() {}
  virtual void OnEventListen() {}
  virtual void DoBaseUpdate(int ms) {}
  virtual void DoBaseLateUpdate() {}
  virtual void DoBaseClose() {}

  bool created = false;
  std::optional<UIRow> csv_ui;
  engine::Ref<engine::SceneObject> root;
  bool is_active = true;
  bool destroyed_once = false;
  std::vector<std::function<void()>> listenHandlers;
};

// Hooks of a screen class, by UI id. A screen leaves out hooks it has none for.
struct UIScreenHooks {
  std::function<void(class UIWidgetBinds*)> DoStart;
  std::function<void()> OnEventListen;
  std::function<void()> InitDone;
  std::function<void(int)> DoUpdate;
  std::function<void()> DoLateUpdate;
  std::function<void()> DoClose;
};

class UIWidgetBinds : public UIBase {
 public:
  struct WidgetBindParam {
    std::string name;
    int bindType = 0;
    engine::Ref<engine::SceneObject> bindObject;
  };

  // The widget of that name: the bound object itself for T = SceneObject,
  // else the bound object's component of type T; null when absent or of
  // another kind.
  template <class T>
  T* Widget(const std::string& name) {
    const WidgetBindParam* p = Find(name);
    if (!p || !p->bindObject) return nullptr;
    if constexpr (std::is_same_v<T, engine::SceneObject>)
      return p->bindObject.Get();
    else
      return p->bindObject->GetComponent<T>();
  }

  void AddWidget(std::string name, int bindType, engine::SceneObject* obj);
  void ReadFields(const engine::FieldReader& fields) override;
  void InitDone() override;

  static void RegisterScreen(int uiId, UIScreenHooks hooks);
  static void UnregisterScreen(int uiId);

  std::vector<WidgetBindParam> widgets;

 protected:
  void DoBaseStart() override;
  void OnEventListen() override;
  void DoBaseUpdate(int ms) override;
  void DoBaseLateUpdate() override;
  void DoBaseClose() override;

 private:
  const WidgetBindParam* Find(const std::string& name);
  static std::map<int, UIScreenHooks>& Screens();
  const UIScreenHooks* Hooks() const;
  std::map<std::string, std::size_t> widgets_dic;
};
