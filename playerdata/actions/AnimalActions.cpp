/*
 * Prices, runs and announces what an animal gives and how its production starts or ends. Check
 * settles the refusal or the price, the base class's Execute takes the costs, and Apply then rolls
 * the drop into the quote's gains or switches animal_state between 0 and 1. Feeding runs the
 * collecting steps and adds its own lock, state and price rules around them.
 */
#include "playerdata/actions/AnimalActions.h"

#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "playerdata/models/AnimalData.h"
#include "playerdata/records/DataTools.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVData_info.h"

namespace actions {

namespace {
constexpr int kNoCostTip = 1007;
constexpr int kLockedTip = 1012;
ZVK::EventManager& Bus() { return ZVK::EventManager::Instance(); }
}  // namespace

Quote CollectAnimalAction::Price() const {
  if (Shortage(animal_.cost)) return Quote::Refused(kNoCostTip);
  Quote q;
  for (const auto& [id, n] : animal_.cost) Quote::Add(q.costs, id, n);
  return q;
}

Quote CollectAnimalAction::Check() const {
  if (!animal_.CSVAnimalInfo) {
    engine::Debug::LogError("animal " + std::to_string(animal_.id) + " has no animal row; nothing collected");
    return Quote::Refused(0);
  }
  // Price is virtual, so a feeding whose feed is bought gets its diamond price through this same
  // call.
  return Price();
}

bool CollectAnimalAction::Apply(Quote& q) {
  std::optional<IntDict> drop = DataTools::GetAnimalReward(UserData::Instance().CurMapId, animal_.id, 0, 0);
  if (!drop) {
    // A missing drop is a success only when output_collect is empty; in the other case false makes
    // Execute return the costs.
    if (animal_.output_collect.empty()) return true;  // an animal without a drop gives nothing
    engine::Debug::LogError("animal " + std::to_string(animal_.id) +
                            ": its drop cannot be rolled; everything paid comes back");
    return false;
  }
  for (const auto& [id, n] : *drop) Quote::Add(q.gains, id, n);
  return true;
}

bool CollectAnimalAction::Give(IntDict& gains) { return GiveOnMap(animal_.baseItem, gains); }

void CollectAnimalAction::Done(const Quote&) {
  const int id = animal_.id;
  if (id == 4500 || id == 4501) Bus().Notify(EventDefine::CheckAchieve, 1011);
  if (id == 4502 || id == 4503) Bus().Notify(EventDefine::CheckAchieve, 1012);
}

Quote FeedAnimalAction::Price() const {
  if (!buyFeed_) return CollectAnimalAction::Price();
  int num = 1;
  if (!animal_.GetCostItemCSV(num)) {
    engine::Debug::LogError("animal " + std::to_string(animal_.id) + ": its feed has no data row and no price");
    return Quote::Refused(0);
  }
  return DiamondPrice(animal_.FeedPrice());
}

Quote FeedAnimalAction::Check() const {
  // The lock is tested first, so a locked animal shows its tip even when it is already fed.
  if (animal_.Locked()) return Quote::Refused(kLockedTip);
  if (animal_.animal_state >= 1) return Quote::Refused(0);  // fed already (a second confirm)
  return CollectAnimalAction::Check();
}

bool FeedAnimalAction::Apply(Quote& q) {
  // The roll goes first: when it fails, the animal is not set producing while its costs go back.
  if (!CollectAnimalAction::Apply(q)) return false;
  animal_.SetAnimalState(1);
  return true;
}

void FeedAnimalAction::Done(const Quote& q) {
  CollectAnimalAction::Done(q);
  Bus().Notify(EventDefine::CheckTask, 14, animal_.id);
  Bus().Notify(EventDefine::CheckProcess, 3, animal_.id, animal_.instanceId);
}

Quote FinishAnimalNowAction::Check() const {
  if (animal_.Locked()) return Quote::Refused(kLockedTip);
  if (animal_.animal_state < 1) return Quote::Refused(0);
  return DiamondPrice(animal_.QuickFinishPriceNow());
}

bool FinishAnimalNowAction::Apply(Quote&) {
  animal_.SetAnimalState(0);
  // The state is read back, so if the switch did not take hold the diamonds are returned.
  return animal_.animal_state == 0;
}

}  // namespace actions
