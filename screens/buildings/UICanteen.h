#pragma once
// The canteen screen (UI 100024): the foods the canteen serves on the right
// (energy, owned count, put on the table), the table slots on the left, the
// eat panel with the energy total and the advert bonus, and the header with
// the upgrade and kitchen buttons. The canteen model (CanteenData) runs the
// meal; the screen only gathers the foods and starts it.
//
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/Singleton.h"
#include "playerdata/models/CanteenData.h"
#include "screens/ScreenDecls.h"
#include "screens/ScreenView.h"
#include "screens/buildings/BuildingScreenBase.h"
#include "ui/manager/UIWidgetTable.h"

class CSVData_info;

// A food the canteen serves.
class FoodItem : public engine::Component {
 public:
  static constexpr int kAsset = 300009;
  std::shared_ptr<const CSVData_info> info;
  int foodEnergy = 0;
  // Owned minus the portions on the table.
  int shownCount = 0;

  void Init(int foodId, int energy);
  bool Locked() const;
  // The put-on-table button.
  void OnEat();
  // Event 1100001: a portion of this food left the table.
  void OnFoodBack(const ZVK::EventArgs& args);
  void OnDestroy() override;

 private:
  void Caption();
  bool listening_ = false;
};

// One place on the table.
class TableFoodItem : public engine::Component {
 public:
  static constexpr int kAsset = 300013;
  int sortID = 0;
  int foodID = 0;
  int energy = 0;

  bool Empty() const;
  void Place(int key, int food, int foodEnergy, const std::string& sprite);
  void Clear();
  void OnCancel();

 private:
  bool wired_ = false;
};

class UICanteenControl;

class UICanteen : public ScreenView<UICanteen, UICanteenControl> {
 public:
  static constexpr int kUIType = 100024;

  engine::Ref<engine::Button> ExitBtn, StartEatBtn, AdvBtn, ToKitchenBtn, UpGradeBtn;
  engine::Ref<engine::SceneObject> BG, BG2, SVLeftBG, SVRightBG, ScrollViewLeft, ScrollViewRight, EatPanel,
      UpGradeBtnEffect;
  engine::Ref<engine::ScrollRect> SVLeft, SVRight;
  engine::Ref<engine::Text> BuildingName, BuildingLevel, AdvRaiseEnergyTip, StartEatBtnEnergyTip, UpGradeBtnTip;
  engine::Ref<engine::Image> BuildingIcon;
  std::string CantBuildMat;

  static const UIScreenWidgets& Widgets();
  void Bind(UIWidgetBinds* view);
  void OnEventListen();
  void ReactScreenRotate(bool isHorizontal);
  // The eat panel, or the kitchen button in its place.
  void ShowEatPanel(bool on);
};

class UICanteenControl : public Singleton<UICanteenControl>, public ShownModelScreen<UICanteenControl, true> {
 public:
  static constexpr int kLockedTip = 1017, kNoFoodTip = 1008, kTableFullTip = 1009, kKitchenRow = 88;
  UICanteenControl() : ShownModelScreen(UICanteen::kUIType, TaskScreen::Canteen) {}

  UICanteen* ui = nullptr;
  CanteenData* curCanteenData = nullptr;
  CanteenData* ShownModel() const { return curCanteenData; }
  std::map<int, engine::Ref<TableFoodItem>> table;
  std::vector<engine::Ref<engine::SceneObject>> SubItems;
  int energyTotal = 0;

  void Init(UICanteen& view);
  void DestoryInstance();
  void OnCanteenUpdate(const ZVK::EventArgs& args);
  void Refresh();
  // Puts one portion on the first empty slot; true when placed.
  bool EatFood(FoodItem& food);
  void CancelEatFood(int key, int foodId, int energy);
  // slot -> food of every portion on the table.
  IntDict TableFoods() const;
  void ConfirmEatFood(int bonus);
  void ConfirmEatFoodAndSeeAdv();
  void QuickTransformToKitchen();
  void ClickUpgrade();
  int TableSize() const;
  // "canteen" state dump: the shown canteen, its table, the meal and the energy.
  std::string DumpShown() const;

 protected:
  void RecoveryScrollView() override;

 private:
  void Header();
  bool listening_ = false;
  int nextKey_ = 0;
};
