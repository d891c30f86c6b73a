#pragma once
// The altar board's logic: every order of the altar's set at once, hand-in
// and buy as on the ship, one order exchanged for 5 diamonds behind a
// confirm, and the whole set ended early. The model (AltarData) keeps the
// orders. No tutorial bans apply here.
//
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/Singleton.h"
#include "framework/core/EventManager.h"
#include "screens/buildings/BuildingScreenBase.h"
#include "screens/trade/BoardShared.h"

class AltarCardData;
class AltarData;
class AltarItem;
class ProcessItem;
class UIAltarTrade;

class UIAltarTradeControl : public Singleton<UIAltarTradeControl>, public BuildingScreenBase {
 public:
  static constexpr int kUIType = 100030;
  static constexpr int kExchangePrice = 5;
  static constexpr int kExchangeTip = 1029;
  static constexpr int kCapTip = 1010;

  UIAltarTradeControl() : BuildingScreenBase(kUIType, TaskScreen::Altar) {}

  UIAltarTrade* ui = nullptr;
  AltarData* curAltarData = nullptr;
  std::vector<engine::Ref<ProcessItem>> ProcessItemList;
  std::vector<engine::Ref<AltarItem>> cards;
  int curOnClickOrderCardProp = 0;
  int altarId = 0;

  void Init(UIAltarTrade* view);
  // 2006: [2, instance id, time] the timer; [0, model, time] the model and a full refresh.
  void OnAltarUpdate(const ZVK::EventArgs& args);
  void Refresh();
  void Trade(const std::shared_ptr<AltarCardData>& card, AltarItem& widget);
  void BuyAndTrade(AltarItem& widget);
  // The exchange of one order, behind its confirm.
  void RefreshOrder(AltarItem& widget);
  // Runs the confirmed exchange (the confirm's action).
  void ExchangeConfirmed(const engine::Ref<AltarItem>& widget);
  void RefreshAllOrder();
  void ShowTreasureTip(engine::Vector3 position, int giftIndex);
  void ShowQuickSkipTip(int itemId, const std::string& text, engine::Vector3 position);
  void ConfirmQuickSkip();
  void CancelQuickSkip();
  void ExitUI();
  // The close steps: the click, the pooled widgets back, the panel closed.
  void ExitUI(bool isforce) override;
  void DestoryInstance();

  // The board as JSON for scenario waits and tests ("altar_board").
  std::string StateJson() const;

 protected:
  int ShownBuildingId() const override;
  IModelItem* ShownMapItem() const override;
  void ReactScreenRotate(bool isHorizontal) override;
  void RecoveryScrollView() override;

 private:
  // Hands the card in; false when the model refused.
  // Hands the order in through its action; `buy` pays the missing goods in diamonds.
  bool Deliver(const std::shared_ptr<AltarCardData>& card, const engine::Ref<AltarItem>& widget, bool buy = false);
  boards::BoardLife life_;
};
