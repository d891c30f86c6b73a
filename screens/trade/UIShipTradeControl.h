#pragma once
// The ship board's logic: what it does as the altar's board does (filling
// the cards, handing in and buying, the quick guide, closing) is
// BoardControl's; its own are the three gifts' slots, the deleted orders, the
// waiting orders' placeholders and counter, and the gift tip. The model
// (TradeData) keeps every order; the board only shows it.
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
#include "playerdata/models/TradeData.h"
#include "screens/trade/BoardControl.h"
#include "screens/trade/TradeItem.h"
#include "screens/trade/UIShipTrade.h"

class UnkonwItem;

class UIShipTradeControl : public Singleton<UIShipTradeControl>,
                           public BoardControl<UIShipTradeControl, TradeData, TradeItem, UIShipTrade> {
 public:
  static constexpr int kUIType = 100025;
  static constexpr int kCapTip = 1010;
  static constexpr bool kTutorialBans = true;
  static constexpr const char* kBoardName = "ship board";

  UIShipTradeControl() : BoardControl(kUIType, TaskScreen::ShipTrade) {}

  TradeData* curTradeData = nullptr;
  std::vector<engine::Ref<UnkonwItem>> UnkownOrderList;
  int lastOrderCount = 0;
  int tradeId = 0;
  engine::TweenRef textTween;

  TradeData* ShownModel() const { return curTradeData; }
  void Init(UIShipTrade& view);
  // 2005: [2, instance id, time] the timer; [0, model, time] the model and a full refresh.
  void OnTradeUpdate(const ZVK::EventArgs& args);
  void Refresh();
  void Delete(const std::shared_ptr<TradeCardData>& card, TradeItem& widget);
  void RefreshLastOrder();
  void ShowTreasureTip(engine::Vector3 position, int giftIndex);
  // The close steps, the waiting orders' placeholders back to the pool too.
  void ExitUI(bool isforce) override;
  using BoardControl::ExitUI;
  void DestoryInstance();

  // The board as JSON for scenario waits and tests ("ship_board").
  std::string StateJson() const;

 protected:
  void Delivered() override { RefreshLastOrder(); }
  int DeliveryTarget() const override { return tradeId; }

 private:
  float CounterFontSize() const;
};

extern template class BoardControl<UIShipTradeControl, TradeData, TradeItem, UIShipTrade>;
