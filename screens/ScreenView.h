#pragma once
// The view half of a screen whose control does the work, and the binder
// views name their widgets with. The view singleton `View` holds the panel it is bound to from DoStart to DoClose, and the
// registration (RegisterScreenOf) finds DoStart, InitDone and DoClose here.
// The view names its widgets in Bind(panel) (never given a null panel) and
// wires its buttons in OnEventListen. When the panel is ready its control
// starts on it (Control::Init(view)), and a view that has a ReactScreenRotate
// lays itself out for the orientation then; closing ends the control
// (Control::DestoryInstance) and lets the panel go.
//
// Main thread only.
#include "engine/render/Text.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "framework/Singleton.h"
#include "playerdata/store/UserData.h"
#include "ui/manager/UIBase.h"

// Widgets of a panel by name, as the refs the views keep.
class WidgetBinder {
 public:
  explicit WidgetBinder(UIWidgetBinds& view) : v_(view) {}
  engine::Ref<engine::Button> Button(const char* n) { return engine::Ref<engine::Button>(v_.Widget<engine::Button>(n)); }
  engine::Ref<engine::Text> Text(const char* n) { return engine::Ref<engine::Text>(v_.Widget<engine::Text>(n)); }
  engine::Ref<engine::Image> Image(const char* n) { return engine::Ref<engine::Image>(v_.Widget<engine::Image>(n)); }
  engine::Ref<engine::InputField> Input(const char* n) {
    return engine::Ref<engine::InputField>(v_.Widget<engine::InputField>(n));
  }
  engine::Ref<engine::Toggle> Toggle(const char* n) { return engine::Ref<engine::Toggle>(v_.Widget<engine::Toggle>(n)); }
  engine::Ref<engine::ScrollRect> Scroll(const char* n) {
    return engine::Ref<engine::ScrollRect>(v_.Widget<engine::ScrollRect>(n));
  }
  // The object a bound transform sits on.
  engine::Ref<engine::SceneObject> Node(const char* n) {
    auto* t = v_.Widget<engine::Transform>(n);
    return engine::Ref<engine::SceneObject>(t ? &t->GetSceneObject() : nullptr);
  }
  engine::Ref<engine::SceneObject> Object(const char* n) {
    return engine::Ref<engine::SceneObject>(v_.Widget<engine::SceneObject>(n));
  }
  // The object of the part bound as a `Part` (a scroll rect, a layout group);
  // a layout without that part still names the object by its transform.
  template <class Part>
  engine::Ref<engine::SceneObject> ObjectWith(const char* n) {
    if (auto* p = v_.Widget<Part>(n)) return engine::Ref<engine::SceneObject>(&p->GetSceneObject());
    return Node(n);
  }

 private:
  UIWidgetBinds& v_;
};

template <class View, class Control>
class ScreenView : public Singleton<View> {
 public:
  void DoStart(UIWidgetBinds* panel) {
    mono = engine::Ref<UIWidgetBinds>(panel);
    if (panel) Self().Bind(panel);
  }
  void InitDone() {
    Control::Instance().Init(Self());
    if constexpr (requires(View& v) { v.ReactScreenRotate(true); }) Self().ReactScreenRotate(UserData::isHorizontal);
  }
  void DoClose() {
    Control::Instance().DestoryInstance();
    mono = {};
  }
  UIWidgetBinds* Panel() const { return mono.Get(); }
  bool HasView() const { return static_cast<bool>(mono); }

 protected:
  engine::Ref<UIWidgetBinds> mono;

 private:
  View& Self() { return static_cast<View&>(*this); }
};
