/*
 * Decides what a shop card costs and grants, and takes a stored good for conversion. Due tells
 * whether a card asks a price now; MoneyDue uses it to report a sum for the payment step, and
 * Check uses it to charge or refuse. Once a price is settled as Money or Advert, Check skips the
 * price part and quotes only gains.
 */
#include "playerdata/actions/ShopActions.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVData_info.h"

namespace actions {

namespace {

constexpr int kDiamond = 103;
constexpr int kMoney = 108;

bool Has(const std::vector<int>& kinds, int kind) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); }

}  // namespace

BuyCardAction::BuyCardAction(std::shared_ptr<const CSVData_info> row, bool freeProp, Paid paid)
    : row_(std::move(row)), freeProp_(freeProp), paid_(paid) {}

bool BuyCardAction::IsPackage(const CSVData_info& row) {
  return Has(row.data_type, 14) || Has(row.data_type, 13) || Has(row.data_type, 2);
}

bool BuyCardAction::Due(const CSVData_info& row, int& currency, int& amount) {
  if (row.shop_price.size() != 2) return false;
  // The currency and amount are filled in even when the card turns out free, so callers use them
  // only on a true result. The fraction is dropped: 6.9 becomes 6.
  currency = static_cast<int>(row.shop_price[0]);
  amount = static_cast<int>(std::trunc(row.shop_price[1]));
  // With shop_free 2, a player owning 0 or 1 pays nothing, and the price is due from 2 owned on.
  return row.shop_free < 1 || UserData::Instance().GetValue(row.id) >= row.shop_free;
}

int BuyCardAction::MoneyDue() const {
  int currency = 0, amount = 0;
  if (!row_ || freeProp_ || paid_ != Paid::Nothing || !Due(*row_, currency, amount)) return 0;
  return currency == kMoney ? amount : 0;
}

Quote BuyCardAction::Check() const {
  if (!row_) return Quote::Refused(0);
  const CSVData_info& row = *row_;
  Quote q;
  int currency = 0, amount = 0;
  if (!freeProp_ && paid_ == Paid::Nothing && Due(row, currency, amount)) {
    // A money price never becomes a cost: it must be settled before the action runs, so an
    // unsettled one is refused.
    if (currency == kMoney) {
      engine::Debug::LogError("shop: item " + std::to_string(row.id) + " is paid through the payment step first");
      return Quote::Refused(0);
    }
    if (amount < 0) {
      engine::Debug::LogError("shop: item " + std::to_string(row.id) + " has a negative price");
      return Quote::Refused(0);
    }
    const UserData& store = UserData::Instance();
    const bool building = Has(row.data_type, 18);
    // A building short of a currency other than diamonds passes; a shortage of diamonds refuses
    // every card.
    if (store.GetValue(currency) < amount && (currency == kDiamond || !building)) {
      auto named = CSVData_info::GetData_info(currency);
      return Quote::Refused(kShortTip, currency == kDiamond ? std::string("钻石")
                                       : named              ? std::string(named->data_name)
                                                            : std::to_string(currency));
    }
    // Only a package is charged here; for other cards the balance was tested but no cost is
    // quoted.
    if (IsPackage(row)) Quote::Add(q.costs, currency, amount);
  }
  if (IsPackage(row) && !row.packages.empty()) {
    auto rewards = CSVManager::GetDictionary(row.packages, 1);
    if (!rewards || rewards->empty()) {
      // Nothing to give: nothing is charged either.
      engine::Debug::LogError("shop: item " + std::to_string(row.id) + " has unreadable packages \"" +
                              std::string(row.packages) + "\"");
      return Quote::Refused(0);
    }
    for (const auto& [id, n] : *rewards) Quote::Add(q.gains, id, n);
  }
  // After an advert only cards of data type 33 keep their gains; the others still succeed, with
  // nothing quoted.
  if (paid_ == Paid::Advert && !Has(row.data_type, 33)) q.gains.clear();
  return q;
}

bool BuyCardAction::Apply(Quote&) {
  // Check has refused a null row by now, so row_ can be read. The free prop is used up before the
  // gains are paid.
  if (freeProp_) UserData::Instance().RemoveFreeProp(row_->id);
  return true;
}

Quote ConvertGoodsAction::Check() const {
  if (UserData::Instance().GetValue(item_) < 1) return Quote::Refused(kNoneOwnedTip);
  Quote q;
  // Exactly one good is taken per run and no gains are quoted; Done then reports the item to the
  // tasks.
  q.costs.insert(item_, 1);
  return q;
}

void ConvertGoodsAction::Done(const Quote&) { ZVK::EventManager::Instance().Notify(EventDefine::CheckTask, 19, item_); }

}  // namespace actions
