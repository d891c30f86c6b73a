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
#include "ui/manager/UIWidgetTable.h"

class UIShipTrade : public Singleton<UIShipTrade> {
 public:
  static constexpr int kUIType = 100025;

  engine::Ref<engine::Button> ExitBtn, QuickGuideBtn, CloseQuickGuideBtn;
  engine::Ref<engine::Text> Timer, LastOrder, TreasureTipTitle, QuickGuideBtnTip, BuildingName, TreasureProcessText;
  engine::Ref<engine::SceneObject> BG, TradeCardSV, OrderContent, ProcessContent, ProcessBG, LastOrderContent,
      TreasureTip, TreasureTipRoot, BottomLayout, TreasureProcess, TimerIcon, TreasureList;
  engine::Ref<engine::Image> CurTreasureIcon, TreasureProcessValue, TreasureListValue;

  static const UIScreenWidgets& Widgets();

  void DoStart(UIWidgetBinds* view);
  void OnEventListen();
  void InitDone();
  void DoClose();
  bool HasView() const { return static_cast<bool>(mono); }
  // The bottom bar beside the list in landscape, under it in portrait.
  void ReactScreenRotate(bool isHorizontal);

 private:
  engine::Ref<UIWidgetBinds> mono;
};
