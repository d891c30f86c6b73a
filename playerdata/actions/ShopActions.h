#pragma once
// The catalogue's spends: buying a card or a package in the shop, and turning
// a stored good into experience in the storage box.
#include <memory>

#include "playerdata/actions/PlayerAction.h"

class CSVData_info;

namespace actions {

constexpr int kShortTip = 1002;      // "#item#不足"
constexpr int kNoneOwnedTip = 1007;  // none in storage

// A card's purchase. The price is due unless the card is a free prop or free
// by count (fewer owned than `shop_free`: the card says 使用). Packages (data
// types 13, 2, 14) are charged here and granted; other cards only check the
// price (a building is paid when it is placed).
class BuyCardAction : public PlayerAction {
 public:
  // How a price in money (currency 108) was settled before the action runs.
  enum class Paid { Nothing, Money, Advert };
  BuyCardAction(std::shared_ptr<const CSVData_info> row, bool freeProp, Paid paid = Paid::Nothing);

  static bool IsPackage(const CSVData_info& row);
  // The price the card asks now: false when it asks none.
  static bool Due(const CSVData_info& row, int& currency, int& amount);
  // Yuan to ask the payment step for first, 0 when none.
  int MoneyDue() const;

 protected:
  Quote Check() const override;
  bool Apply(Quote&) override;

 private:
  std::shared_ptr<const CSVData_info> row_;
  bool freeProp_;
  Paid paid_;
};

// One stored good turned into experience (the storage box's convert).
class ConvertGoodsAction : public PlayerAction {
 public:
  explicit ConvertGoodsAction(int item) : item_(item) {}

 protected:
  Quote Check() const override;
  void Done(const Quote&) override;

 private:
  int item_;
};

}  // namespace actions
