#pragma once
// The effect layer (100015): a screen-wide panel whose "Root" holds short-lived
// screen effects such as flying reward icons.
#include "engine/core/Hook.h"
#include "engine/scene/Ref.h"
#include "framework/Singleton.h"
#include "ui/manager/UIWidgetTable.h"

class UIWidgetBinds;
namespace engine {
class Transform;
class SceneObject;
}  // namespace engine

class UIEffectSystem : public Singleton<UIEffectSystem> {
 public:
  void DoStart(UIWidgetBinds* view);
  void DoClose();
  // The root while its panel's objects live, else null.
  engine::Transform* GetRoot() const;

  [[nodiscard]] static engine::HookToken RegisterScreen();
  static const UIScreenWidgets& Widgets();

 private:
  engine::Ref<engine::SceneObject> OBJRoot;
  engine::Ref<UIWidgetBinds> mono;
};
