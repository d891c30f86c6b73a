#pragma once
// The top bar (UI 100017): level, experience, energy and diamonds with their
// bars, the role name, the energy countdown and the three shortcut buttons.
// Counters count up as reward icons land. It has no control of its own: the
// main screen's control opens it and routes the bus to it, and its closing
// tears that control down.
//
// Main thread only.
#include <string>

#include "engine/core/Hook.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/Singleton.h"
#include "framework/core/EventManager.h"
#include "screens/ScreenDecls.h"
#include "ui/manager/UIWidgetTable.h"

class UIMenuTop : public Singleton<UIMenuTop> {
 public:
  static constexpr int kUIType = 100017;

  engine::Ref<engine::Button> PlayerInfoBtn, EnergyBtn, DiamondBtn, GMButton;
  engine::Ref<engine::Image> PlayerExpSlider, PlayerIcon, ExpIcon, PlayerEnergySlider, EnergyIcon, PlayerDiamondIcon;
  engine::Ref<engine::Slider> PlayerExpSlider2;
  engine::Ref<engine::Text> PlayerID, PlayerExp, PlayerLevel, PlayerEnergy, PlayerDiamond, EnergyCountDown;
  engine::Ref<engine::SceneObject> NewIconTip, PlayerExpEffect, PlayerEnergyEffect;
  engine::Ref<engine::Animator> ExpTextAni, ExpIconAni, EnergyTextAni, EnergyIconAni, DiamondIconAni, DiamondTextAni;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::TweenRef t1, t2;

  static const UIScreenWidgets& Widgets();

  void DoStart(UIWidgetBinds* view);
  void OnEventListen();
  void InitDone();
  void DoClose();
  bool HasView() const;

  // Mode 0 all, 1 diamonds, 2 level, 3 energy, 4 experience; the role name always.
  void InfoRefresh(int mode);
  // [reward type, shown value, final value]
  void DoSliderEffect(const ZVK::EventArgs& args);
  // [reward type]
  void DoIconShakeEffect(const ZVK::EventArgs& args);
  void HideUI(bool hide);
  void SetDiamondAndEnergyBtnState(bool isShowDiamond, bool isShowEnergy);
  void EnergyCountDownRefresh(const std::string& text);
  // Per frame: once no reward icon is on its way and no level-up plays, the
  // counters that do not show the stored values are redrawn, whatever
  // changed them (a meal, a harvest, a grant past the energy maximum).
  void KeepTrue();

 private:
  engine::Ref<UIWidgetBinds> mono;
  // What the counters show now, to compare without building texts.
  struct Shown {
    long long diamond = -1, level = -1, energy = -1, energyMax = -1, exp = -1, expNext = -1;
  } shown_;
  float energyBoxAlpha_ = 1.0f;
};
