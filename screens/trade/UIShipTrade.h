#pragma once
// The ship board's view (UI 100025): binds the board's widgets by name, wires
// the exit and quick-guide buttons to the control and lays the board out for
// the orientation.
//
// Main thread only.
#include "engine/core/Hook.h"
#include "engine/scene/Ref.h"
#include "framework/Singleton.h"
#include "screens/ScreenDecls.h"
#include "screens/ScreenView.h"
#include "screens/trade/BoardShared.h"
#include "ui/manager/UIWidgetTable.h"

class UIShipTradeControl;

class UIShipTrade : public ScreenView<UIShipTrade, UIShipTradeControl>, public boards::BoardViewWidgets {
 public:
  static constexpr int kUIType = 100025;

  engine::Ref<engine::Text> LastOrder, BuildingName, TreasureProcessText;
  engine::Ref<engine::SceneObject> LastOrderContent, BottomLayout, TreasureProcess, TimerIcon;
  engine::Ref<engine::Image> CurTreasureIcon, TreasureProcessValue, TreasureListValue;

  static const UIScreenWidgets& Widgets();

  void Bind(UIWidgetBinds* view);
  void OnEventListen();
  // The bottom bar beside the list in landscape, under it in portrait.
  void ReactScreenRotate(bool isHorizontal);
};
