#pragma once
// Screen adaptation: the safe-area inset for screens with a notch (shared
// state, answered later by the native tool library through SetHasNotch and
// SetNotchScale), the counter-inset for children that must reach the true
// edges, the background scaler that covers the screen, and the sorting
// follower of effects and sub-canvases.
#include <functional>
#include <string>

#include "engine/core/Hook.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Canvas;
}

struct UIRetract {
  float left = 0, right = 1, bottom = 0, top = 1;
};

class UIScreenAdaptive : public engine::Component {
 public:
  static inline bool isNotch = false;
  static inline float notchRate = 0.05f;
  static inline bool newRateChange = false;
  static inline bool oldRateChange = false;
  static inline float test = 0.03f;

  // The player data store's landscape flag; unset, landscape.
  static inline engine::Hook<bool()> isHorizontal{engine::Need::required, "UIScreenAdaptive::isHorizontal"};

  // Start-up: asks the native side whether the screen has a notch.
  static void Init();
  static void HasNotch();
  static void SetHasNotch(bool has);
  static void GetNotchRate();
  static void SetNotchScale(float scale);
  static void onGetNotchScaleCallback(float scale) { SetNotchScale(scale); }
  static void onHasNotchCallback(bool has) { isNotch = has; }
  static bool IsIPhoneX(const std::string& model);
  static UIRetract GetUIRetract();
  static UIRetract GetUIAgainstRetract();

  // The native tool bridge: a static method call by class and method name.
  // Without a bridge no answer comes and the screen counts as notch-free.
  static inline engine::Hook<void(const std::string& cls, const std::string& method)> nativeCall{
      engine::Need::required, "UIScreenAdaptive::nativeCall"};

  // The component on a panel's safe-area container.
  void SafeAreaUpdate();
  void ReactScreenRotate() { SafeAreaUpdate(); }
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  engine::Vector2 anchorMin, anchorMax;
  bool curType = false;

 private:
  std::function<void()> rotateUndo;
};

// A child of an inset container that must reach the true screen edges.
class UIScreenAdaptiveExcept : public engine::Component {
 public:
  void Except();
  void Start() override;
  engine::Vector2 anchorMin, anchorMax;
};

// Covers the screen with a background, cropping the other axis.
class UIBgAdaptive : public engine::Component {
 public:
  float width = 0, height = 0;  // the reference size, replaced by the canvas scaler's size when found
  void ScaleBg();
  void Start() override { ScaleBg(); }
  void ReadFields(const engine::FieldReader& fields) override;
};

// Keeps a sub-canvas in step with the canvas of its panel.
class UICanvasSorder : public engine::Component {
 public:
  enum sortingLayerNmae { FollowParent = 0, Default = 1, VFX = 2, StopPanel = 3 };
  engine::Ref<engine::SceneObject> canvasTransform;
  engine::Ref<engine::Canvas> follwerCanvas;
  int addSorder = 0;
  sortingLayerNmae layer = FollowParent;
  void ChangeBtn();
  void Start() override { ChangeBtn(); }
  void ReadFields(const engine::FieldReader& fields) override;
};

// Gives its graphic its own material with a render queue.
class UIChangeRenderQueue : public engine::Component {
 public:
  int renderQueue = 3001;
  void Start() override;
  void ReadFields(const engine::FieldReader& fields) override;
};
