/*
 * Quotes one portion per table slot, then starts the meal once Execute has taken the foods.
 */
#include "playerdata/actions/CanteenActions.h"

#include "playerdata/models/CanteenData.h"
#include "playerdata/store/UserData.h"

namespace actions {

Quote EatMealAction::Check() const {
  if (canteen_.isEating || energy_ < 0) return Quote::Refused(0);
  Quote q;
  // Add merges repeats: one food in three slots costs 3, and Shortage tests that total.
  for (const auto& [slot, food] : table_) Quote::Add(q.costs, food, 1);
  if (Shortage(q.costs)) return Quote::Refused(kNoFoodTip);
  return q;
}

bool EatMealAction::Apply(Quote&) {
  canteen_.StartEatFood(table_, energy_);
  return true;
}

}  // namespace actions
