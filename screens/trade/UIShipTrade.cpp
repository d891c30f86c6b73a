/*
 * Binds the ship board's widgets, passes clicks to the control's singleton and rearranges the
 * board when the screen turns. Bind has to run before OnEventListen or a rotation, since both skip
 * a widget that is not there. A rotation replaces the bottom bar's layout group, resets its size
 * fitting, changes how many waiting orders share a line and moves the background.
 */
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
                                     Needs({{"LastOrderContent", K::GridLayoutGroup},
                                            {"LastOrder", K::Text},
                                            {"BottomLayout", K::RectTransform},
                                            {"BuildingName", K::Text, true},
                                            {"CurTreasureIcon", K::Image, true},
                                            {"TreasureProcess", K::RectTransform, true},
                                            {"TreasureProcessValue", K::Image, true},
                                            {"TreasureProcessText", K::Text, true},
                                            {"TimerIcon", K::RectTransform, true},
                                            {"TreasureListValue", K::Image, true}})};
  return table;
}

void UIShipTrade::Bind(UIWidgetBinds* view) {
  // The widgets shared with the altar board come from BindBoard; the ones below are the ship's
  // own.
  BindBoard(view);
  WidgetBinder b(*view);
  LastOrder = b.Text("LastOrder");
  BuildingName = b.Text("BuildingName");
  TreasureProcessText = b.Text("TreasureProcessText");
  LastOrderContent = b.ObjectWith<engine::GridLayoutGroup>("LastOrderContent");
  BottomLayout = b.Node("BottomLayout");
  TreasureProcess = b.Node("TreasureProcess");
  TimerIcon = b.Node("TimerIcon");
  CurTreasureIcon = b.Image("CurTreasureIcon");
  TreasureProcessValue = b.Image("TreasureProcessValue");
  TreasureListValue = b.Image("TreasureListValue");
}

void UIShipTrade::OnEventListen() {
  if (!mono) return;
  UIShipTradeControl& c = UIShipTradeControl::Instance();
  if (ExitBtn) mono->ListenWidgetEvent(ExitBtn->onClick, [&c] { c.ExitUI(); });
  if (QuickGuideBtn) mono->ListenWidgetEvent(QuickGuideBtn->onClick, [&c] { c.ConfirmQuickSkip(); });
  if (CloseQuickGuideBtn) mono->ListenWidgetEvent(CloseQuickGuideBtn->onClick, [&c] { c.CancelQuickSkip(); });
}

void UIShipTrade::ReactScreenRotate(bool isHorizontal) {
  if (BottomLayout) {
    engine::SceneObject& bar = *BottomLayout;
    // Both kinds of group are looked for, so it does not matter which orientation came before, or
    // whether the same one comes twice. They go at once because the new group is added in this
    // same call and must not share the bar with the old one.
    if (auto* h = bar.Locate<engine::HorizontalLayoutGroup>()) engine::DestroyImmediate(h);
    if (auto* v = bar.Locate<engine::VerticalLayoutGroup>()) engine::DestroyImmediate(v);
    auto* fitter = bar.Locate<engine::ContentSizeFitter>();
    using Fit = engine::ContentSizeFitter::FitMode;
    if (isHorizontal) {
      bar.GetTransform().SetLocalPosition({-748, 121, 0});
      auto* layout = bar.AddComponent<engine::VerticalLayoutGroup>();
      layout->childForceExpandWidth = false;
      if (fitter) {
        // The bar grows with its content along the direction it is stacked in, here the height,
        // and keeps to the minimum across it.
        fitter->horizontalFit = Fit::MinSize;
        fitter->verticalFit = Fit::PreferredSize;
      }
    } else {
      bar.GetTransform().SetLocalPosition({131, -145, 0});
      auto* layout = bar.AddComponent<engine::HorizontalLayoutGroup>();
      // Three children 100 wide take 320 with the two gaps between them.
      layout->spacing = 10;
      layout->childForceExpandWidth = false;
      if (fitter) {
        fitter->verticalFit = Fit::MinSize;
        fitter->horizontalFit = Fit::PreferredSize;
      }
    }
  }
  // With 12 waiting orders, 3 to a line gives 4 lines in landscape and 10 to a line gives 2 in
  // portrait.
  if (LastOrderContent)
    if (auto* grid = LastOrderContent->Locate<engine::GridLayoutGroup>()) grid->constraintCount = isHorizontal ? 3 : 10;
  // A background 1000 high is placed at y = 350 in landscape and 530 in portrait.
  if (BG)
    if (engine::RectTransform* bg = BG->GetRectTransform())
      bg->SetAnchoredPosition({0, bg->rect().height * 0.5f + (isHorizontal ? -150.0f : 30.0f)});
}
