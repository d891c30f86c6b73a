#pragma once
// The building upgrade screen (UI 100019): the current and the next level
// side by side with their property lines, one card per material the next
// level needs (owned / needed, hand in from storage or buy what is missing
// with diamonds), the quick build of every missing material, the origin
// bubble of a material, and the upgrade start once every card is handed in.
//
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/Singleton.h"
#include "playerdata/models/BuildData.h"
#include "screens/ScreenDecls.h"
#include "screens/ScreenView.h"
#include "screens/buildings/BuildingScreenBase.h"
#include "ui/manager/UIWidgetTable.h"

class CSVBuild_info;
class CSVData_info;

// One material card.
class BuildingItem : public engine::Component {
 public:
  static constexpr int kAsset = 300002;
  int propID = 0;
  int OwnedPropCount = 0;
  int NeedPropCount = 0;
  int QuickBuyDiamond = 0;
  bool isCollectOver = false;
  // A shortfall without a diamond price: it cannot be bought.
  bool cannotBuy = false;
  std::shared_ptr<const CSVData_info> info;

  void Init(std::shared_ptr<const CSVData_info> row, const BuildData& data, int curOwnedCount, int needCount,
            int quickBuyDiamond, bool isDone, bool canUpdate);
  // Hand in from storage; true when handed in.
  bool UseProp();
  // Buy the missing part; true when handed in.
  bool UseDiamondBuyProp();
  void ShowUseDiamondBuyPropTip();
  void QuickGuide();
  void FinishCallBack();
  bool Done() const { return done_; }

 private:
  void Wire();
  bool wired_ = false;
  bool done_ = false;
};

class UIBuildingControl;

class UIBuilding : public ScreenView<UIBuilding, UIBuildingControl> {
 public:
  static constexpr int kUIType = 100019;

  engine::Ref<engine::Button> ExitBtn, ExitBtnBG, UpdateBtn, CantUpdateBtn, TipConfirmBtn, TipCancelBtn,
      QuickGuideBtn, CloseQuickGuideBtn, ChangeBuildingLBtn, ChangeBuildingRBtn;
  engine::Ref<engine::Text> BuildingNameCurLv, BuildingNameNextLv, BuildingDes, Title, QuickGuideText,
      CantUpdateBtnMoney, TipConfirmText;
  engine::Ref<engine::Image> BuildingIconCurLv, BuildingIconNextLv;
  engine::Ref<engine::SceneObject> BuildingItemRoot, Tip, VerticalArrow;
  std::vector<std::string> buildNameLv;
  std::string GrayMat;

  static const UIScreenWidgets& Widgets();
  void Bind(UIWidgetBinds* view);
  void OnEventListen();

  void UIBuildingInfoRefresh(const BuildData& data, int curBuildingLv, int totalCostDiamond, bool isCollectOver);
  // The property lines of `buildInfo` appended to `des`.
  std::string ShowProperty(const CSVBuild_info& buildInfo, std::string des, bool isNextLv);
  void RefreshCantUpdatnBtnMoney(int totalCostDiamond);
  // The two level texts as they were last written.
  std::string curText, nextText;
};

class UIBuildingControl : public Singleton<UIBuildingControl>, public ShownModelScreen<UIBuildingControl, false> {
 public:
  UIBuildingControl() : ShownModelScreen(UIBuilding::kUIType, TaskScreen::Building) {}

  // The action a screen that sent the player here wants run when the player
  // leaves (the storage box reopens on its tab); taken once at each opening.
  static inline engine::Hook<std::function<void()>()> takeReturnAction{
      engine::Need::required, "UIBuildingControl::takeReturnAction"};

  UIBuilding* ui = nullptr;
  BuildData* curBuildData = nullptr;
  BuildData* ShownModel() const { return curBuildData; }
  engine::Ref<BuildingItem> curUseDiamBuildingItem;
  engine::Ref<BuildingItem> curTipsSelectItem;
  int totalCostDiamond = 0;
  std::function<void()> ExitFun;
  std::vector<engine::Ref<BuildingItem>> SubItems;

  void Init(UIBuilding& view);
  void DestoryInstance();
  void OnBuildUpdate(const ZVK::EventArgs& args);
  void Refresh(BuildData* bd);
  void ExitUI(bool isforce) override;
  using BuildingScreenBase::ExitUI;
  void SetExitFunction(std::function<void()> fun) { ExitFun = std::move(fun); }
  void OpenBuildTip(BuildingItem* item, int dia);
  void OpenAllBuildTip();
  void TipInfo(int dia);
  void ConfirmQuickBuild();
  void CancelQuickBuild();
  void UpdateBuilding();
  // Hands in one card's material, bought when `buy`, through its action.
  bool HandIn(BuildingItem& card, bool buy);
  // Every open material at once, the missing ones bought when `buy`.
  bool HandInAll(bool buy);
  void JudgeBuildingCanUpdate(BuildData* bd);
  void ShowQuickGuideTip(engine::Vector3 position, BuildingItem* item);
  void CloseQuickGuide();
  void QuickGuide();

  // "upgrade" state dump: the shown building, its level and timer, and each card.
  std::string DumpShown() const;

 private:
  bool Ready() const;
  bool listening_ = false;
};
