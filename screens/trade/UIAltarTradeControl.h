#pragma once
// The altar board's logic: every order of the altar's set at once, hand-in
// and buy as on the ship (BoardControl), one order exchanged for 5 diamonds
// behind a confirm, and the whole set ended early. The model (AltarData)
// keeps the orders. No tutorial bans apply here.
//
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "framework/Singleton.h"
#include "framework/core/EventManager.h"
#include "playerdata/models/AltarData.h"
#include "screens/trade/AltarItem.h"
#include "screens/trade/BoardControl.h"
#include "screens/trade/UIAltarTrade.h"

class UIAltarTradeControl : public Singleton<UIAltarTradeControl>,
                            public BoardControl<UIAltarTradeControl, AltarData, AltarItem, UIAltarTrade> {
 public:
  static constexpr int kUIType = 100030;
  static constexpr int kExchangePrice = 5;
  static constexpr int kExchangeTip = 1029;
  static constexpr int kCapTip = 1010;
  static constexpr bool kTutorialBans = false;
  static constexpr const char* kBoardName = "altar board";

  UIAltarTradeControl() : BoardControl(kUIType, TaskScreen::Altar) {}

  AltarData* curAltarData = nullptr;
  int altarId = 0;

  AltarData* ShownModel() const { return curAltarData; }
  void Init(UIAltarTrade& view);
  // 2006: [2, instance id, time] the timer; [0, model, time] the model and a full refresh.
  void OnAltarUpdate(const ZVK::EventArgs& args);
  void Refresh();
  // The exchange of one order, behind its confirm.
  void RefreshOrder(AltarItem& widget);
  // Runs the confirmed exchange (the confirm's action).
  void ExchangeConfirmed(const engine::Ref<AltarItem>& widget);
  void RefreshAllOrder();
  void ShowTreasureTip(engine::Vector3 position, int giftIndex);
  void DestoryInstance();

  // The board as JSON for scenario waits and tests ("altar_board").
  std::string StateJson() const;

 protected:
  int DeliveryTarget() const override { return altarId; }
};

extern template class BoardControl<UIAltarTradeControl, AltarData, AltarItem, UIAltarTrade>;
