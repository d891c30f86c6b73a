/*
 * Binds the altar board's widgets and forwards their clicks to the control's singleton, which does
 * the work. Bind has to fill the references before OnEventListen, which passes over a button that
 * is not there. A rotation only shifts the background.
 */
#include "screens/trade/UIAltarTrade.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "playerdata/store/UserData.h"
#include "screens/trade/UIAltarTradeControl.h"
#include "ui/manager/UIBase.h"

const UIScreenWidgets& UIAltarTrade::Widgets() {
  using K = WidgetBindType;
  static const UIScreenWidgets table{kUIType, "UIAltarTrade", "UIAltarTrade", Needs({{"RefreshAllBtn", K::Button}})};
  return table;
}

void UIAltarTrade::Bind(UIWidgetBinds* view) {
  BindBoard(view);
  RefreshAllBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("RefreshAllBtn"));
}

void UIAltarTrade::OnEventListen() {
  if (!mono) return;
  UIAltarTradeControl& c = UIAltarTradeControl::Instance();
  if (ExitBtn) mono->ListenWidgetEvent(ExitBtn->onClick, [&c] { c.ExitUI(); });
  if (QuickGuideBtn) mono->ListenWidgetEvent(QuickGuideBtn->onClick, [&c] { c.ConfirmQuickSkip(); });
  if (CloseQuickGuideBtn) mono->ListenWidgetEvent(CloseQuickGuideBtn->onClick, [&c] { c.CancelQuickSkip(); });
  if (RefreshAllBtn) mono->ListenWidgetEvent(RefreshAllBtn->onClick, [&c] { c.RefreshAllOrder(); });
}

void UIAltarTrade::ReactScreenRotate(bool) {
  // The offset is half the background's height less 150, so one 1000 high sits at y = 350. The
  // orientation is ignored: only the height matters.
  if (BG)
    if (engine::RectTransform* bg = BG->GetRectTransform()) bg->SetAnchoredPosition({0, bg->rect().height * 0.5f - 150.0f});
}
