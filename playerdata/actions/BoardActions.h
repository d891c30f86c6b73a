#pragma once
// The order boards' spends (the ship's and the altar's): an order handed in
// from storage, or with its missing goods bought in diamonds, and an order
// exchanged for another one for diamonds. The board's own change (the order
// finished or replaced, the set's end and its rewards) is the model's, run
// once the goods are taken.
#include <functional>

#include "playerdata/actions/PlayerAction.h"

namespace actions {

class DeliverOrderAction : public PlayerAction {
 public:
  // `need` of `item`; `diam` each for the missing ones when `buy`; `finish`
  // is the board's side and may refuse (everything comes back).
  DeliverOrderAction(int item, int need, bool buy, int diam, std::function<bool()> finish)
      : item_(item), need_(need), buy_(buy), diam_(diam), finish_(std::move(finish)) {}

 protected:
  Quote Check() const override;
  bool Apply(Quote&) override { return finish_ && finish_(); }

 private:
  int item_, need_;
  bool buy_;
  int diam_;
  std::function<bool()> finish_;
};

class ExchangeOrderAction : public PlayerAction {
 public:
  ExchangeOrderAction(int price, std::function<bool()> exchange) : price_(price), exchange_(std::move(exchange)) {}

 protected:
  Quote Check() const override;
  bool Apply(Quote&) override { return exchange_ && exchange_(); }

 private:
  int price_;
  std::function<bool()> exchange_;
};

}  // namespace actions
