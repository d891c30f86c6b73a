/*
 * Plants, harvests and finishes a field, with the field's own flags deciding what may run:
 * planting needs grow unset, harvesting needs grow and is_grow_finish, finishing needs grow alone.
 * Apply changes the field and answers false when the change failed, which Execute turns into a
 * refusal.
 */
#include "playerdata/actions/FieldActions.h"

#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "playerdata/models/FarmlandData.h"
#include "tables/CSVPlant_info.h"

namespace actions {

Quote PlantAction::Check() const {
  if (field_.grow) return Quote::Refused(0);
  if (!CSVPlant_info::GetPlant_info(product_)) {
    engine::Debug::LogError("plant: product " + std::to_string(product_) + " has no plant row; nothing planted");
    return Quote::Refused(0);
  }
  return {};
}

bool PlantAction::Apply(Quote&) {
  field_.Seed(product_);
  return field_.grow;
}

Quote HarvestAction::Check() const {
  if (!field_.grow || !field_.is_grow_finish) return Quote::Refused(0);
  return {};
}

bool HarvestAction::Apply(Quote& q) {
  // The plant's id is kept before Crop changes the field, because Done needs it for the task event
  // afterwards.
  plant_ = field_.csv_plant ? field_.csv_plant->id : 0;
  std::optional<IntDict> roll = field_.Crop();
  if (!roll) return false;
  for (const auto& [id, n] : *roll) Quote::Add(q.gains, id, n);
  return true;
}

bool HarvestAction::Give(IntDict& gains) { return GiveOnMap(field_.baseItem, gains); }

void HarvestAction::Done(const Quote&) {
  if (plant_) ZVK::EventManager::Instance().Notify(EventDefine::CheckTask, 12, plant_, 1);
}

Quote FinishGrowthNowAction::Check() const {
  // A field that ripened since the price was shown is refused here, so no diamonds are taken.
  if (!field_.grow || field_.is_grow_finish || !field_.csv_plant) return Quote::Refused(0);
  return DiamondPrice(field_.QuickFinishPriceNow());
}

bool FinishGrowthNowAction::Apply(Quote&) {
  field_.ClickQuickFinish();
  return field_.is_grow_finish;
}

}  // namespace actions
