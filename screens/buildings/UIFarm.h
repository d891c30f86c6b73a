#pragma once
// The farm screen (UI 100023): the small panel over a tapped field. An empty
// field lists its seeds, a ripe one shows the sickle; a cell dragged out of
// the panel and across the map seeds (or harvests) every field it passes
// over, through the tapped field's map item, which listens to event 2013.
// Releasing the cell closes the panel.
//
// Main thread only.
#include <memory>
#include <string>

#include "engine/core/Hook.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/widgets/EventSystem.h"
#include "framework/Singleton.h"
#include "playerdata/models/FarmlandData.h"
#include "screens/ScreenDecls.h"
#include "screens/ScreenView.h"
#include "screens/buildings/BuildingScreenBase.h"
#include "ui/manager/UIWidgetTable.h"

class CSVData_info;

// A seed cell, or the sickle (product id -1), that the player drags over the fields.
class FarmItem : public engine::Component,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
 public:
  static constexpr int kAsset = 300006;
  static constexpr const char* kSickleSprite = "UI/Texture/Farm/sickle";

  int productId = 0;
  bool isCrop = false;
  std::shared_ptr<const CSVData_info> data_info;
  engine::Ref<engine::SceneObject> moveRoot;

  void Init(int id, bool crop, engine::SceneObject* root);
  bool Locked() const;
  void OnInfo();
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 private:
  bool dragging_ = false;
  bool wired_ = false;
};

class UIFarmControl;

class UIFarm : public ScreenView<UIFarm, UIFarmControl> {
 public:
  static constexpr int kUIType = 100023;

  engine::Ref<engine::Button> ExitBtn, CloseProductInfoTipBtn;
  engine::Ref<engine::SceneObject> ScrollViewContainer, StaticRoot, MoveRoot, PlantPanel, CollectPanel, CollectRoot,
      ProductInfoTip, TestImg;
  engine::Ref<engine::ScrollRect> ScrollView;
  engine::Ref<engine::Text> ProductName, ProductTime;

  static const UIScreenWidgets& Widgets();
  void Bind(UIWidgetBinds* view);
  void OnEventListen();
  void ClearScroll();
  void CreateScrollCell(int id, bool isCrop);
  // Laid out once at opening: the unit is 40 x global row 92.
  void ReactScreenRotate(bool isHorizontal);
};

class UIFarmControl : public Singleton<UIFarmControl>, public ShownModelScreen<UIFarmControl, false> {
 public:
  static constexpr int kLockedSeedTip = 1017;
  UIFarmControl() : ShownModelScreen(UIFarm::kUIType, TaskScreen::Farm) {}

  UIFarm* ui = nullptr;
  FarmlandData* curFarmlandData = nullptr;
  FarmlandData* ShownModel() const { return curFarmlandData; }

  void Init(UIFarm& view);
  void DestoryInstance();
  void OnFarmlandUpdate(const ZVK::EventArgs& args);
  void Refresh(bool isCrop);
  void OnFarmlandUIAction(const ZVK::EventArgs& args);
  void ShowQuickGuideTip(engine::Vector3 position);
  void CloseQuickGuide();
  void ExitUI(bool isforce) override;
  using BuildingScreenBase::ExitUI;

  // "farm" state dump: open, dragging, the cells shown.
  std::string DumpShown() const;

 protected:
  void RecoveryScrollView() override;

 private:
  bool listening_ = false;
  bool dragging_ = false;
};
