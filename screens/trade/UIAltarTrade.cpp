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
  static const UIScreenWidgets table{kUIType,
                                     "UIAltarTrade",
                                     "UIAltarTrade",
                                     {{"ExitBtn", K::Button},
                                      {"BG", K::RectTransform},
                                      {"Timer", K::Text},
                                      {"TradeCardSV", K::ScrollRect},
                                      {"OrderContent", K::RectTransform},
                                      {"ProcessContent", K::RectTransform},
                                      {"ProcessBG", K::RectTransform},
                                      {"TreasureTip", K::RectTransform},
                                      {"TreasureTipRoot", K::RectTransform},
                                      {"TreasureTipTitle", K::Text},
                                      {"QuickGuideBtn", K::Button},
                                      {"CloseQuickGuideBtn", K::Button},
                                      {"QuickGuideBtnTip", K::Text},
                                      {"RefreshAllBtn", K::Button},
                                      {"TreasureList", K::RectTransform, true}}};
  return table;
}

void UIAltarTrade::DoStart(UIWidgetBinds* view) {
  mono = engine::Ref<UIWidgetBinds>(view);
  if (!view) return;
  auto button = [view](const char* n) { return engine::Ref<engine::Button>(view->Widget<engine::Button>(n)); };
  auto text = [view](const char* n) { return engine::Ref<engine::Text>(view->Widget<engine::Text>(n)); };
  auto node = [view](const char* n) {
    auto* t = view->Widget<engine::Transform>(n);
    return engine::Ref<engine::SceneObject>(t ? &t->GetSceneObject() : nullptr);
  };
  ExitBtn = button("ExitBtn");
  QuickGuideBtn = button("QuickGuideBtn");
  CloseQuickGuideBtn = button("CloseQuickGuideBtn");
  RefreshAllBtn = button("RefreshAllBtn");
  Timer = text("Timer");
  TreasureTipTitle = text("TreasureTipTitle");
  QuickGuideBtnTip = text("QuickGuideBtnTip");
  BG = node("BG");
  auto* sv = view->Widget<engine::ScrollRect>("TradeCardSV");
  TradeCardSV = engine::Ref<engine::SceneObject>(sv ? &sv->GetSceneObject() : nullptr);
  OrderContent = node("OrderContent");
  ProcessContent = node("ProcessContent");
  ProcessBG = node("ProcessBG");
  TreasureTip = node("TreasureTip");
  TreasureTipRoot = node("TreasureTipRoot");
  TreasureList = node("TreasureList");
}

void UIAltarTrade::OnEventListen() {
  if (!mono) return;
  UIAltarTradeControl& c = UIAltarTradeControl::Instance();
  if (ExitBtn) mono->ListenWidgetEvent(ExitBtn->onClick, [&c] { c.ExitUI(); });
  if (QuickGuideBtn) mono->ListenWidgetEvent(QuickGuideBtn->onClick, [&c] { c.ConfirmQuickSkip(); });
  if (CloseQuickGuideBtn) mono->ListenWidgetEvent(CloseQuickGuideBtn->onClick, [&c] { c.CancelQuickSkip(); });
  if (RefreshAllBtn) mono->ListenWidgetEvent(RefreshAllBtn->onClick, [&c] { c.RefreshAllOrder(); });
}

void UIAltarTrade::InitDone() {
  UIAltarTradeControl::Instance().Init(this);
  ReactScreenRotate(UserData::isHorizontal);
}

void UIAltarTrade::DoClose() {
  UIAltarTradeControl::Instance().DestoryInstance();
  mono = {};
}

void UIAltarTrade::ReactScreenRotate(bool) {
  if (BG)
    if (engine::RectTransform* bg = BG->GetRectTransform()) bg->SetAnchoredPosition({0, bg->rect().height * 0.5f - 150.0f});
}
