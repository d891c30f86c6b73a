#include "screens/trade/UIShipTrade.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "playerdata/store/UserData.h"
#include "screens/trade/UIShipTradeControl.h"
#include "ui/manager/UIBase.h"

const UIScreenWidgets& UIShipTrade::Widgets() {
  using K = WidgetBindType;
  static const UIScreenWidgets table{kUIType,
                                     "UIShipTrade",
                                     "UIShipTrade",
                                     {{"ExitBtn", K::Button},
                                      {"BG", K::RectTransform},
                                      {"Timer", K::Text},
                                      {"TradeCardSV", K::ScrollRect},
                                      {"OrderContent", K::RectTransform},
                                      {"ProcessContent", K::RectTransform},
                                      {"ProcessBG", K::RectTransform},
                                      {"LastOrderContent", K::GridLayoutGroup},
                                      {"LastOrder", K::Text},
                                      {"TreasureTip", K::RectTransform},
                                      {"TreasureTipRoot", K::RectTransform},
                                      {"TreasureTipTitle", K::Text},
                                      {"QuickGuideBtn", K::Button},
                                      {"CloseQuickGuideBtn", K::Button},
                                      {"QuickGuideBtnTip", K::Text},
                                      {"BottomLayout", K::RectTransform},
                                      {"BuildingName", K::Text, true},
                                      {"CurTreasureIcon", K::Image, true},
                                      {"TreasureProcess", K::RectTransform, true},
                                      {"TreasureProcessValue", K::Image, true},
                                      {"TreasureProcessText", K::Text, true},
                                      {"TimerIcon", K::RectTransform, true},
                                      {"TreasureList", K::RectTransform, true},
                                      {"TreasureListValue", K::Image, true}}};
  return table;
}

namespace {
engine::SceneObject* Node(UIWidgetBinds* v, const char* name) {
  if (auto* t = v->Widget<engine::Transform>(name)) return &t->GetSceneObject();
  return nullptr;
}
template <class C>
engine::SceneObject* NodeOf(UIWidgetBinds* v, const char* name) {
  if (auto* c = v->Widget<C>(name)) return &c->GetSceneObject();
  return Node(v, name);
}
}  // namespace

void UIShipTrade::DoStart(UIWidgetBinds* view) {
  mono = engine::Ref<UIWidgetBinds>(view);
  if (!view) return;
  auto button = [view](const char* n) { return engine::Ref<engine::Button>(view->Widget<engine::Button>(n)); };
  auto text = [view](const char* n) { return engine::Ref<engine::Text>(view->Widget<engine::Text>(n)); };
  auto image = [view](const char* n) { return engine::Ref<engine::Image>(view->Widget<engine::Image>(n)); };
  auto node = [view](const char* n) { return engine::Ref<engine::SceneObject>(Node(view, n)); };
  ExitBtn = button("ExitBtn");
  QuickGuideBtn = button("QuickGuideBtn");
  CloseQuickGuideBtn = button("CloseQuickGuideBtn");
  Timer = text("Timer");
  LastOrder = text("LastOrder");
  TreasureTipTitle = text("TreasureTipTitle");
  QuickGuideBtnTip = text("QuickGuideBtnTip");
  BuildingName = text("BuildingName");
  TreasureProcessText = text("TreasureProcessText");
  BG = node("BG");
  TradeCardSV = engine::Ref<engine::SceneObject>(NodeOf<engine::ScrollRect>(view, "TradeCardSV"));
  OrderContent = node("OrderContent");
  ProcessContent = node("ProcessContent");
  ProcessBG = node("ProcessBG");
  LastOrderContent = engine::Ref<engine::SceneObject>(NodeOf<engine::GridLayoutGroup>(view, "LastOrderContent"));
  TreasureTip = node("TreasureTip");
  TreasureTipRoot = node("TreasureTipRoot");
  BottomLayout = node("BottomLayout");
  TreasureProcess = node("TreasureProcess");
  TimerIcon = node("TimerIcon");
  TreasureList = node("TreasureList");
  CurTreasureIcon = image("CurTreasureIcon");
  TreasureProcessValue = image("TreasureProcessValue");
  TreasureListValue = image("TreasureListValue");
}

void UIShipTrade::OnEventListen() {
  if (!mono) return;
  UIShipTradeControl& c = UIShipTradeControl::Instance();
  if (ExitBtn) mono->ListenWidgetEvent(ExitBtn->onClick, [&c] { c.ExitUI(); });
  if (QuickGuideBtn) mono->ListenWidgetEvent(QuickGuideBtn->onClick, [&c] { c.ConfirmQuickSkip(); });
  if (CloseQuickGuideBtn) mono->ListenWidgetEvent(CloseQuickGuideBtn->onClick, [&c] { c.CancelQuickSkip(); });
}

void UIShipTrade::InitDone() {
  UIShipTradeControl::Instance().Init(this);
  ReactScreenRotate(UserData::isHorizontal);
}

void UIShipTrade::DoClose() {
  UIShipTradeControl::Instance().DestoryInstance();
  mono = {};
}

void UIShipTrade::ReactScreenRotate(bool isHorizontal) {
  if (BottomLayout) {
    engine::SceneObject& bar = *BottomLayout;
    if (auto* h = bar.Locate<engine::HorizontalLayoutGroup>()) engine::DestroyImmediate(h);
    if (auto* v = bar.Locate<engine::VerticalLayoutGroup>()) engine::DestroyImmediate(v);
    auto* fitter = bar.Locate<engine::ContentSizeFitter>();
    using Fit = engine::ContentSizeFitter::FitMode;
    if (isHorizontal) {
      bar.GetTransform().SetLocalPosition({-748, 121, 0});
      auto* layout = bar.AddComponent<engine::VerticalLayoutGroup>();
      layout->childForceExpandWidth = false;
      if (fitter) {
        fitter->horizontalFit = Fit::MinSize;
        fitter->verticalFit = Fit::PreferredSize;
      }
    } else {
      bar.GetTransform().SetLocalPosition({131, -145, 0});
      auto* layout = bar.AddComponent<engine::HorizontalLayoutGroup>();
      layout->spacing = 10;
      layout->childForceExpandWidth = false;
      if (fitter) {
        fitter->verticalFit = Fit::MinSize;
        fitter->horizontalFit = Fit::PreferredSize;
      }
    }
  }
  if (LastOrderContent)
    if (auto* grid = LastOrderContent->Locate<engine::GridLayoutGroup>()) grid->constraintCount = isHorizontal ? 3 : 10;
  if (BG)
    if (engine::RectTransform* bg = BG->GetRectTransform())
      bg->SetAnchoredPosition({0, bg->rect().height * 0.5f + (isHorizontal ? -150.0f : 30.0f)});
}
