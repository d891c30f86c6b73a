#pragma once
// One order card of the ship board (template 300018): the item's icon and
// name, "owned / need" coloured by whether it is met, and the deliver, buy,
// delete and quick-guide buttons. The card keeps the order it shows; the
// control does the bookkeeping.
//
// Main thread only.
#include <memory>

#include "screens/trade/CardParts.h"
#include "screens/ScreenDecls.h"

class TradeCardData;

class TradeItem final : public boards::OrderCard<TradeItem> {
 public:
  static constexpr int kAsset = 300018;

  void Init(std::shared_ptr<TradeCardData> card, int sortID);
  // Colours the count and shows the deliver or the buy button.
  void RefreshInfo(bool met);

  void Trade();
  void Buy();
  void Delete();
  void QuickGuide();

  std::shared_ptr<TradeCardData> tradeData;

 private:
  friend class boards::OrderCard<TradeItem>;
  void Wire();
};
