#pragma once
// The altar board's view (UI 100030): binds the board's widgets by name and
// wires the exit, quick-guide and end-the-set buttons to the control.
//
// Main thread only.
#include "engine/core/Hook.h"
#include "engine/scene/Ref.h"
#include "framework/Singleton.h"
#include "screens/ScreenDecls.h"
#include "screens/ScreenView.h"
#include "screens/trade/BoardShared.h"
#include "ui/manager/UIWidgetTable.h"

class UIAltarTradeControl;

class UIAltarTrade : public ScreenView<UIAltarTrade, UIAltarTradeControl>, public boards::BoardViewWidgets {
 public:
  static constexpr int kUIType = 100030;

  engine::Ref<engine::Button> RefreshAllBtn;

  static const UIScreenWidgets& Widgets();

  void Bind(UIWidgetBinds* view);
  void OnEventListen();
  void ReactScreenRotate(bool isHorizontal);
};
