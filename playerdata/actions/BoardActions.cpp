/*
 * Prices the order boards' two actions. The board's change is a callback that Apply runs once
 * Execute has taken the costs, and a false from it brings them back.
 */
#include "playerdata/actions/BoardActions.h"

#include "playerdata/actions/UpgradeActions.h"
#include "playerdata/store/UserData.h"

namespace actions {

Quote DeliverOrderAction::Check() const {
  if (need_ < 0) return Quote::Refused(0);
  const int owned = UserData::Instance().GetValue(item_);
  Quote q;
  if (owned >= need_) {
    Quote::Add(q.costs, item_, need_);
    return q;
  }
  if (!buy_ || diam_ <= 0) return Quote::Refused(0);
  // With need 5, owned 2 and diam 4 the price is 4 * 3 = 12, so 2 items and 12 diamonds are taken.
  // The wide type holds the product until the balance check proves it fits an int.
  const long long price = static_cast<long long>(diam_) * (need_ - owned);
  if (price > UserData::Diam()) return Quote::Refused(kNoDiamondTip);
  Quote::Add(q.costs, item_, owned);
  Quote::Add(q.costs, UserData::kDiam, static_cast<int>(price));
  return q;
}

Quote ExchangeOrderAction::Check() const {
  if (price_ < 0) return Quote::Refused(0);
  if (price_ > UserData::Diam()) return Quote::Refused(kNoDiamondTip);
  Quote q;
  Quote::Add(q.costs, UserData::kDiam, price_);
  return q;
}

}  // namespace actions
