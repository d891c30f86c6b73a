#pragma once
// The manufactory screen (UI 100020): the products a building makes on the
// right, its making queue on the left, the header with its picture, level
// and upgrade button, and the quick-make tip with the accelerate options.
// The production model (ProducterData) owns the queue; the screen reads it,
// asks it to act and redraws on event 2001.
//
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/Singleton.h"
#include "playerdata/models/ProducterData.h"
#include "screens/ScreenDecls.h"
#include "screens/ScreenView.h"
#include "screens/buildings/BuildingScreenBase.h"
#include "ui/manager/UIWidgetTable.h"

class CSVProduct_info;
class ProductItem;
class ProductMakingItem;

class UIManufactoryControl;

class UIManufactory : public ScreenView<UIManufactory, UIManufactoryControl> {
 public:
  static constexpr int kUIType = 100020;

  engine::Ref<engine::Button> ExitBtn, TipCancelBtn, TipConfirmBtn, UpGradeBtn;
  engine::Ref<engine::SceneObject> BG, BG2, ScrollViewLeft, ScrollViewRight, SVLeftBG, SVRightBG, Tip,
      AccelateTipRoot, BlackMask, UpdateBtnEffect;
  engine::Ref<engine::ScrollRect> SVLeft, SVRight, AccelateTipSV;
  engine::Ref<engine::Image> TipIcon, BuildingIcon;
  engine::Ref<engine::Text> TipTitle, TipTimer, TipDes, TipConfirmText, BuildingName, BuildingLevel, UpGradeTip;
  engine::Ref<engine::Slider> TipTimerSlider;
  std::string CantBuildMat;

  static const UIScreenWidgets& Widgets();
  void Bind(UIWidgetBinds* view);
  void OnEventListen();
  void ReactScreenRotate(bool isHorizontal);
};

class UIManufactoryControl : public Singleton<UIManufactoryControl>, public ShownModelScreen<UIManufactoryControl, true> {
 public:
  static constexpr int kMakeSlotTip = 1010, kLockedTip = 1017, kNoMaterialTip = 1007, kBuyTip = 1028,
                       kSpeedUpTip = 1027, kCancelRefusedTip = 1005, kStorageFullTip = 1504;

  UIManufactoryControl() : ShownModelScreen(UIManufactory::kUIType, TaskScreen::Manufactory) {}

  UIManufactory* ui = nullptr;
  ProducterData* curProducterData = nullptr;
  ProducterData* ShownModel() const { return curProducterData; }
  std::vector<engine::Ref<ProductMakingItem>> curProductList;
  std::vector<engine::Ref<ProductItem>> curProductItemList;
  std::vector<engine::Ref<engine::SceneObject>> productTipList;
  bool isShowQuickMakeTip = false;
  engine::SequenceRef QuickMakeProductSE, CloseQuickMakeProductTipSE;
  int curProducingItemDiam = 0;

  void Init(UIManufactory& view);
  void DestoryInstance();
  void OnProducterUpdate(const ZVK::EventArgs& args);
  void RefreshLeft();
  void RefreshRight();
  void InitAccelateTipItem();
  bool ClickMakeProduct(const CSVProduct_info& row);
  // Makes a product through its action, buying the missing materials when asked.
  bool Make(int product, bool buyMissing);
  void CancelProductMaking(ProductMakingItem& slot);
  void ClickFinishProduct(ProductMakingItem& slot);
  bool OpenFinishedProductCallBack(int index, const CSVProduct_info* row, engine::Vector3 position);
  bool CheckCanProduce() const;
  void QuickMakeProduct(ProductMakingItem& slot);
  // An accelerator's minutes off the timer, paid `price` diamonds through its action.
  bool AccelateProduce(int minutes, int price);
  void ConfimrQuickMakeProduct(bool isConsiderCost);
  void CloseQuickMakeProductTip();
  void RefreshQuickMakeTipSlider(float progress, const std::string& time);
  void ClickUpgrade();
  ProductItem* GetProductItem(int id) const;
  // What the buy-missing confirm does for an entry: checks first, then pays,
  // then makes; nothing is taken when the make cannot happen.
  bool BuyAndMake(ProductItem& entry);

  // "manufactory" state dump: the shown producer, its queue as the slots show it, storage counts.
  std::string DumpShown() const;

 protected:
  void RecoveryScrollView() override;

 private:
  void Header();
  void CloseIfTutorialMovesOn();
  bool listening_ = false;
};
