/*
 * Checks and runs the manufactory's actions on a producer's queue, its finished slots and the
 * product in the making. Check turns materials and prices into costs, or a cancelled product's
 * materials into gains, and Apply passes the change to the producer, whose false makes Execute
 * undo the payment. Collecting differs in that its gains are known only after Apply has rolled
 * them.
 */
#include "playerdata/actions/ProductionActions.h"

#include <algorithm>

#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "playerdata/actions/UpgradeActions.h"
#include "playerdata/models/ProducterData.h"
#include "playerdata/records/DataTools.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVData_info.h"

namespace actions {

Quote MakeProductAction::Check() const {
  if (!producer_.CanQueue(false)) return Quote::Refused(kQueueFullTip);
  auto cost = DataTools::GetProductCost(product_);
  Quote q;
  if (!cost) return q;
  const UserData& store = UserData::Instance();
  long long price = 0;
  for (const auto& [id, need] : *cost) {
    if (need < 0) {
      engine::Debug::LogError("make: product " + std::to_string(product_) + " has a negative cost");
      return Quote::Refused(0);
    }
    const int owned = store.GetValue(id);
    if (owned >= need) {
      Quote::Add(q.costs, id, need);
      continue;
    }
    // One short material refuses the whole product unless missing ones are bought; nothing has
    // been taken yet, as this only builds the quote.
    if (!buy_) return Quote::Refused(kNoMaterialTip);
    auto info = CSVData_info::GetData_info(id);
    if (!info || info->diam <= 0) return Quote::Refused(kNoMaterialTip);
    // Diamonds cover just the gap: need 5, owned 2 and diam 3 add 3 * 3 = 9 to the price, and the
    // 2 owned become a cost.
    price += static_cast<long long>(info->diam) * (need - owned);
    // An owned value below zero is taken as 0, since Execute refuses a negative cost.
    Quote::Add(q.costs, id, std::max(0, owned));
  }
  if (price > 0) {
    if (price > store.GetValue(UserData::kDiam)) return Quote::Refused(kNoDiamondTip);
    // The price is no more than the diamonds held, an int, so the cast cannot cut it.
    Quote::Add(q.costs, UserData::kDiam, static_cast<int>(price));
  }
  return q;
}

bool MakeProductAction::Apply(Quote&) { return producer_.Queue(product_, freeSlot_); }

Quote CollectProductAction::Check() const {
  auto entry = producer_.GetProductById(index_);
  if (!entry) return Quote::Refused(0);
  if (UserData::Instance().CheckVolumeIsFull(entry->id, 1)) return Quote::Refused(kStorageFullTip);
  return {};
}

bool CollectProductAction::Apply(Quote& q) {
  auto entry = producer_.GetProductById(index_);
  // The id is kept before Reward hands the product out, because Done must name it when the slot
  // may no longer hold it.
  product_ = entry ? entry->id : 0;
  std::optional<IntDict> rewards = producer_.Reward(index_, 0, 0);
  if (!rewards) return false;
  for (const auto& [id, n] : *rewards) Quote::Add(q.gains, id, n);
  return true;
}

void CollectProductAction::Done(const Quote&) {
  ZVK::EventManager::Instance().Notify(EventDefine::CheckTask, 5, product_);
}

Quote CancelProductAction::Check() const {
  if (!producer_.CanCancel(index_)) return Quote::Refused(0);
  Quote q;
  // The materials are looked up while the product is still queued. They travel as gains, so they
  // are paid only after Apply has really cancelled it.
  auto entry = producer_.GetProductById(index_);
  if (auto cost = entry ? DataTools::GetProductCost(entry->id) : std::nullopt)
    for (const auto& [id, n] : *cost) Quote::Add(q.gains, id, n);
  return q;
}

bool CancelProductAction::Apply(Quote&) { return producer_.ClickValueCancel(index_); }

Quote FinishProductNowAction::Check() const {
  if (!producer_.is_p || !producer_.cur_pd) return Quote::Refused(0);
  Quote q;
  // An action already paid for leaves the costs empty but still needs a product in the making.
  if (paid_) return q;
  const int price = producer_.GetProductDiamCost();
  if (price > UserData::Diam()) return Quote::Refused(kNoDiamondTip);
  Quote::Add(q.costs, UserData::kDiam, price);
  return q;
}

bool FinishProductNowAction::Apply(Quote&) {
  if (!paid_) ModelServices::Sound(true, 100030);
  return producer_.ClickQuickFinish(false);
}

Quote AccelerateProductAction::Check() const {
  if (!producer_.is_p || !producer_.cur_pd) return Quote::Refused(0);
  if (price_ < 0) return Quote::Refused(0);
  // This price was fixed when the action was built, unlike the quick finish, which asks the
  // producer again at each check.
  if (price_ > UserData::Diam()) return Quote::Refused(kNoDiamondTip);
  Quote q;
  Quote::Add(q.costs, UserData::kDiam, price_);
  return q;
}

bool AccelerateProductAction::Apply(Quote&) { return producer_.AccelateProduce(minutes_); }

}  // namespace actions
