#pragma once
// The altar board's view (UI 100030): binds the board's widgets by name and
// wires the exit, quick-guide and end-the-set buttons to the control.
//
// Main thread only.
#include "engine/core/Hook.h"
#include "engine/scene/Ref.h"
#include "framework/Singleton.h"
#include "screens/ScreenDecls.h"
#include "ui/manager/UIWidgetTable.h"

class UIAltarTrade : public Singleton<UIAltarTrade> {
 public:
  static constexpr int kUIType = 100030;

  engine::Ref<engine::Button> ExitBtn, QuickGuideBtn, CloseQuickGuideBtn, RefreshAllBtn;
  engine::Ref<engine::Text> Timer, TreasureTipTitle, QuickGuideBtnTip;
  engine::Ref<engine::SceneObject> BG, TradeCardSV, OrderContent, ProcessContent, ProcessBG, TreasureTip,
      TreasureTipRoot, TreasureList;

  static const UIScreenWidgets& Widgets();

  void DoStart(UIWidgetBinds* view);
  void OnEventListen();
  void InitDone();
  void DoClose();
  bool HasView() const { return static_cast<bool>(mono); }
  void ReactScreenRotate(bool isHorizontal);

 private:
  engine::Ref<UIWidgetBinds> mono;
};
