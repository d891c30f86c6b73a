#pragma once
// The loading panel (100006) and the map-transition panel (100031): a bar that
// runs towards the target progress of event 100 at twice the remaining gap per
// second (at least 50), and closes its panel on the first frame at 100. While
// the loading panel is open it also pumps the network client.
#include <string>

#include "engine/core/Hook.h"
#include "engine/scene/Ref.h"
#include "framework/Singleton.h"
#include "ui/manager/UIWidgetTable.h"

class UIWidgetBinds;
namespace engine {
class Image;
class Text;
}  // namespace engine

class UIProgressPanel {
 public:
  int targetProgress;
  float speed;
  float curProgress = 0;

  void DoStart(UIWidgetBinds* view);
  void SetProssTips(const std::string& str);
  // One frame of ms milliseconds; true when the panel closed itself.
  bool Step(int ms, bool closeStops);
  bool HasView() const { return mono != nullptr; }

 protected:
  UIProgressPanel(int target, float initialSpeed, int uiId)
      : targetProgress(target), speed(initialSpeed), uiId_(uiId), startTarget_(target) {}
  void Show();

  UIWidgetBinds* mono = nullptr;
  engine::Ref<engine::Image> BG, Slider;
  engine::Ref<engine::Text> Percentage, Tips, ProssTips;
  int uiId_;
  int startTarget_;  // every opening runs towards this until event 100 says more
};

class UILoading : public Singleton<UILoading>, public UIProgressPanel {
 public:
  struct Hooks {
    // The network client's per-frame message pump.
    engine::Hook<void()> pumpNetwork{engine::Need::required, "UILoading::Hooks::pumpNetwork"};
    // The player data store's landscape flag.
    engine::Hook<bool()> isHorizontal{engine::Need::required, "UILoading::Hooks::isHorizontal"};
  };
  static Hooks hooks;  // defined after the class, once the slots' initialisers are parsed

  UILoading() : UIProgressPanel(80, 80, 100006) {}
  void DoStart(UIWidgetBinds* view);
  void OnEventListen();
  void InitDone();
  void DoUpdate(int ms);
  void DoClose();
  void LoadBG(bool isHorizontal);
  [[nodiscard]] static engine::HookToken RegisterScreen();
  static const UIScreenWidgets& Widgets();

 private:
  std::function<void()> rotateUndo;
};
inline UILoading::Hooks UILoading::hooks;

class UITransition : public Singleton<UITransition>, public UIProgressPanel {
 public:
  UITransition() : UIProgressPanel(50, 200, 100031) {}
  void OnEventListen();
  void DoUpdate(int ms);
  [[nodiscard]] static engine::HookToken RegisterScreen();
  static const UIScreenWidgets& Widgets();
};

// The logo panel (100008): it only keeps its view.
class UILogo : public Singleton<UILogo> {
 public:
  static const UIScreenWidgets& Widgets();
  [[nodiscard]] static engine::HookToken RegisterScreen();
  bool HasView() const { return mono != nullptr; }

 private:
  UIWidgetBinds* mono = nullptr;
};
