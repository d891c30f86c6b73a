/*
 * Keeps hold of the effect panel's root object so that other code can ask for its transform.
 * RegisterScreen routes the panel's start and close to the singleton, and DoStart looks up the
 * root.
 */
#include "ui/feedback/UIEffectSystem.h"

#include "engine/scene/SceneObject.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIBase.h"

const UIScreenWidgets& UIEffectSystem::Widgets() {
  static const UIScreenWidgets table{EUIType::UIEffectSystem, "UIEffectSystem", "UIEffectSystem",
                                     {{"Root", WidgetBindType::Transform}}};
  return table;
}

engine::HookToken UIEffectSystem::RegisterScreen() {
  UIScreenHooks h;
  h.DoStart = [](UIWidgetBinds* v) { Instance().DoStart(v); };
  h.DoClose = [] { Instance().DoClose(); };
  h.widgets = &Widgets();
  return UIWidgetBinds::RegisterScreen(EUIType::UIEffectSystem, std::move(h));
}

void UIEffectSystem::DoStart(UIWidgetBinds* view) {
  mono = engine::Ref<UIWidgetBinds>(view);
  if (!view) return;
  engine::Transform* root = view->Widget<engine::Transform>("Root");
  // Held as a reference to the object, which reads as empty once it is destroyed.
  OBJRoot = engine::Ref<engine::SceneObject>(root ? &root->GetSceneObject() : nullptr);
}

// The root reference stays, so GetRoot answers for as long as that object lives.
void UIEffectSystem::DoClose() { mono.Reset(); }

engine::Transform* UIEffectSystem::GetRoot() const {
  engine::SceneObject* o = OBJRoot.Get();
  return o ? &o->GetTransform() : nullptr;
}
