#pragma once
// The panel component on a panel template's root, and its widget registry.
// Hooks are forwarded by UI id to the screen class that does the work; every
// subscription a screen makes through the panel is undone when it closes.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/WidgetEvent.h"
#include "ui/core/EventUtil.h"
#include "ui/manager/UIRow.h"
#include "ui/manager/UIWidgetTable.h"
#include "ui/manager/WidgetBindType.h"

namespace engine {
class Canvas;
}

class UIBase : public engine::Component {
 public:
  int Type() const { return type; }
  const std::optional<UIRow>& csv() const { return csv_ui; }
  const std::string& SubType() const { return sub_type; }
  engine::SceneObject* Root() const { return root.Get(); }
  bool IsActive() const { return is_active; }
  bool Created() const { return created; }
  // Created and its root object active.
  bool Visible() const;
  // The canvas on the panel's own object.
  engine::Canvas* canvas() const;
  engine::SceneObject* GetMaskObj() const { return lib_mask.Get(); }
  void SetMaskAlpha(float a) { mask_color.a = a; }

  // Panel manager side of opening.
  void BindToLuaTable(engine::Ref<engine::SceneObject> rootObject);
  void Init();
  void OnOpen() {}
  virtual void InitDone();
  void _DoUpdate(int ms);
  void _DoLateUpdate();

  virtual void Close();
  virtual void ForceClose();
  virtual void SetActive(bool value);
  void DoDestroy();
  void SetMaskEffect(bool mask);
  bool Destroyed() const { return destroyed_once; }

  // A panel that holds the screen (a lock-out the player must answer) stays
  // drawn over every other panel and takes the taps there: a full-screen or
  // hide-other panel opened later does not switch it off. Releasing it gives
  // its canvas back the sorting it had.
  static constexpr const char* kHoldLayer = "Tips";
  static constexpr int kHoldOrder = 32000;
  void HoldScreen(bool hold);
  bool HoldsScreen() const { return holds_screen; }

  // Subscriptions made through the panel end when it closes.
  template <class... A>
  void ListenWidgetEvent(engine::WidgetEvent<A...>& event, std::type_identity_t<std::function<void(A...)>> fun) {
    AddListenHandler(EventUtil::ListenWidgetEvent(event, std::move(fun)));
  }
  void ListenWidgetEvent(engine::WidgetEvent<>& event, std::function<void()> fun) {
    AddListenHandler(EventUtil::ListenWidgetEvent(event, std::move(fun)));
  }
  void ListenPointerEvent(engine::SceneObject* obj, int eventType,
                          std::function<void(engine::SceneObject*, engine::PointerEventData&)> action) {
    AddListenHandler(EventUtil::ListenPointerEvent(obj, eventType, std::move(action)));
  }
  template <class... A>
  void ListenMessage(int eventId, std::type_identity_t<std::function<void(A...)>> action) {
    AddListenHandler(EventUtil::ListenMessage<A...>(eventId, std::move(action)));
  }
  void ListenMessageArgs(int eventId, std::function<void(const ZVK::EventArgs&)> action) {
    AddListenHandler(EventUtil::ListenMessageArgs(eventId, std::move(action)));
  }
  void AddListenHandler(UndoAction remove) {
    if (remove) listenHandlers.push_back(std::move(remove));
  }

  void ReadFields(const engine::FieldReader& fields) override;

  int type = 0;
  std::string sub_type;
  engine::Color mask_color{0, 0, 0, 0.47f};
  float light_intensity = 0.2f;

 protected:
  virtual void DoBaseStart() {}
  virtual void OnEventListen() {}
  virtual void DoBasePanelAniOver(bool isOpen) {}
  virtual void DoBaseUpdate(int ms) {}
  virtual void DoBaseLateUpdate() {}
  virtual void DoBaseClose() {}

  void InitMaskEffect();
  void InitFullScreenProcess();

  bool created = false;
  std::optional<UIRow> csv_ui;
  engine::Ref<engine::SceneObject> root;
  bool is_active = true;
  bool destroyed_once = false;
  engine::Ref<engine::SceneObject> lib_mask;
  std::vector<UndoAction> listenHandlers;
  bool holds_screen = false;
  struct Sorting {
    bool overrideSorting = false;
    std::string layer;
    int order = 0;
  } held_sorting;
};

// Hooks of a screen class, by UI id. A screen leaves out hooks it has none for.
struct UIScreenHooks {
  // The widgets the screen reads, so its layout is checked with every other
  // registered screen's (the one layout test over all screens).
  const UIScreenWidgets* widgets = nullptr;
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
    WidgetBindType bindType = WidgetBindType::None;
    engine::Ref<engine::SceneObject> node;        // the bound node
    engine::Ref<engine::Component> bindObject;    // its component of the kind, when the kind is a component
  };

  // The widget of that name when it is bound as a T; null when absent or of
  // another kind. T = SceneObject for "SceneObject" and "Sprite" entries;
  // Transform or RectTransform for the transform kinds.
  template <class T>
  T* Widget(const std::string& name) {
    const WidgetBindParam* p = Find(name);
    if (!p || !p->node) return nullptr;
    if constexpr (std::is_same_v<T, engine::SceneObject>) {
      return p->bindType == WidgetBindType::SceneObject || p->bindType == WidgetBindType::Sprite ? p->node.Get()
                                                                                                   : nullptr;
    } else if constexpr (std::is_same_v<T, engine::Transform>) {
      return p->bindType == WidgetBindType::Transform || p->bindType == WidgetBindType::RectTransform
                 ? &p->node->GetTransform()
                 : nullptr;
    } else if constexpr (std::is_same_v<T, engine::RectTransform>) {
      return p->bindType == WidgetBindType::Transform || p->bindType == WidgetBindType::RectTransform
                 ? p->node->GetRectTransform()
                 : nullptr;
    } else {
      return p->bindObject ? dynamic_cast<T*>(p->bindObject.Get()) : nullptr;
    }
  }

  // Binds node as a widget of the kind (layout loading and tests).
  void AddWidget(std::string name, WidgetBindType kind, engine::SceneObject* node);
  void ReadFields(const engine::FieldReader& fields) override;
  void InitDone() override;
  // All public widget fields set (the screens' own check).
  bool Check() const;

  [[nodiscard]] static engine::HookToken RegisterScreen(int uiId, UIScreenHooks hooks);
  static bool HasScreen(int uiId);
  // The screens registered now, by UI id, each with its widget table (null
  // when it declared none).
  static std::vector<std::pair<int, const UIScreenWidgets*>> RegisteredScreens();

  std::vector<WidgetBindParam> widgets;

 protected:
  void DoBaseStart() override;
  void OnEventListen() override;
  void DoBaseUpdate(int ms) override;
  void DoBaseLateUpdate() override;
  void DoBaseClose() override;

 private:
  const WidgetBindParam* Find(const std::string& name);
  const UIScreenHooks* Hooks() const;
  std::map<std::string, std::size_t> widgets_dic;
};

// One registration for every screen's view singleton `Screen`: its
// `kUIType`, `Widgets()` and `DoStart(view)`, and whichever of
// `OnEventListen`, `InitDone`, `DoUpdate(ms)`, `DoLateUpdate` and `DoClose`
// it has. Dropping the token unregisters it.
template <class Screen>
[[nodiscard]] engine::HookToken RegisterScreenOf() {
  UIScreenHooks h;
  h.widgets = &Screen::Widgets();
  h.DoStart = [](UIWidgetBinds* v) { Screen::Instance().DoStart(v); };
  if constexpr (requires(Screen& s) { s.OnEventListen(); }) h.OnEventListen = [] { Screen::Instance().OnEventListen(); };
  if constexpr (requires(Screen& s) { s.InitDone(); }) h.InitDone = [] { Screen::Instance().InitDone(); };
  if constexpr (requires(Screen& s, int ms) { s.DoUpdate(ms); })
    h.DoUpdate = [](int ms) { Screen::Instance().DoUpdate(ms); };
  if constexpr (requires(Screen& s) { s.DoLateUpdate(); }) h.DoLateUpdate = [] { Screen::Instance().DoLateUpdate(); };
  if constexpr (requires(Screen& s) { s.DoClose(); }) h.DoClose = [] { Screen::Instance().DoClose(); };
  return UIWidgetBinds::RegisterScreen(Screen::kUIType, std::move(h));
}
