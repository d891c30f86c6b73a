#pragma once
// The overlay behind pop-up panels (100016): one canvas group fading in and
// out over 0.2 s on events 300001 to 300004, catching touches and switching
// the map's gestures off while shown. The picture itself is the layout's.
#include "engine/core/Hook.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/Singleton.h"
#include "ui/manager/UIWidgetTable.h"

class UIWidgetBinds;
namespace engine {
class Canvas;
class CanvasGroup;
class SceneObject;
}  // namespace engine

class UIBlur : public Singleton<UIBlur> {
 public:
  static constexpr int kNormalOrderAfterFade = 4050;
  static constexpr int kVfxOrder = 9000;
  static constexpr float kFadeSeconds = 0.2f;

  void DoStart(UIWidgetBinds* view);
  void OnEventListen();
  void InitDone();
  void DoClose();

  void ShowBlur();
  void HideBlur();
  void ShowVFXBlur(bool show);
  void ChangeBlurLayer(int order);

  float Alpha() const;
  bool HasView() const { return static_cast<bool>(mono); }
  int blurLayer = 0;

  [[nodiscard]] static engine::HookToken RegisterScreen();
  static const UIScreenWidgets& Widgets();

 private:
  void StopTweens();
  void TakeInput();
  void SetCatching(bool on);

  engine::Ref<engine::SceneObject> CanvasOBJ;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Canvas> canvas;
  engine::TweenRef t1, t2;
  engine::Ref<UIWidgetBinds> mono;  // reads as absent once the panel is gone
};
