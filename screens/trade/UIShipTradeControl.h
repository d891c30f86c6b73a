#pragma once
// The ship board's logic: fills the board from the ship's model, hands in,
// buys and deletes orders, marks the progress slots, counts the waiting
// orders, shows the gift tip and the quick guide, and closes the board. The
// model (TradeData) keeps every order; the board only shows it.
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
#include "screens/ScreenDecls.h"
#include "screens/buildings/BuildingScreenBase.h"
#include "screens/trade/BoardShared.h"

class ProcessItem;
class TradeCardData;
class TradeData;
class TradeItem;
class UIShipTrade;
class UnkonwItem;

class UIShipTradeControl : public Singleton<UIShipTradeControl>, public BuildingScreenBase {
 public:
  static constexpr int kUIType = 100025;
  static constexpr int kCapTip = 1010;

  UIShipTradeControl() : BuildingScreenBase(kUIType, TaskScreen::ShipTrade) {}

  UIShipTrade* ui = nullptr;
  TradeData* curTradeData = nullptr;
  std::vector<engine::Ref<ProcessItem>> ProcessItemList;
  std::vector<engine::Ref<UnkonwItem>> UnkownOrderList;
  std::vector<engine::Ref<TradeItem>> cards;
  int lastOrderCount = 0;
  int curOnClickOrderCardProp = 0;
  int tradeId = 0;
  engine::TweenRef textTween;

  void Init(UIShipTrade* view);
  // 2005: [2, instance id, time] the timer; [0, model, time] the model and a full refresh.
  void OnTradeUpdate(const ZVK::EventArgs& args);
  void Refresh();
  // Hands the card in when the goods are there.
  void Trade(const std::shared_ptr<TradeCardData>& card, TradeItem& widget);
  // Pays the missing part, tops the goods up and hands in; nothing is taken
  // when the hand-in could not finish.
  void BuyAndTrade(TradeItem& widget);
  void Delete(const std::shared_ptr<TradeCardData>& card, TradeItem& widget);
  void RefreshLastOrder();
  void ShowTreasureTip(engine::Vector3 position, int giftIndex);
  void ShowQuickSkipTip(int itemId, const std::string& text, engine::Vector3 position);
  void ConfirmQuickSkip();
  void CancelQuickSkip();
  // The exit button and 700005.
  void ExitUI();
  // The close steps: the click, the pooled widgets back, the panel closed.
  void ExitUI(bool isforce) override;
  void DestoryInstance();

  // The board as JSON for scenario waits and tests ("ship_board").
  std::string StateJson() const;

 protected:
  int ShownBuildingId() const override;
  IModelItem* ShownMapItem() const override;
  void ReactScreenRotate(bool isHorizontal) override;
  void RecoveryScrollView() override;

 private:
  // Hands the card in; false when the model refused (nothing changed then).
  // Hands the order in through its action; `buy` pays the missing goods in diamonds.
  bool Deliver(const std::shared_ptr<TradeCardData>& card, const engine::Ref<TradeItem>& widget, bool buy = false);
  float CounterFontSize() const;
  void MarkFinished();
  boards::BoardLife life_;
};
