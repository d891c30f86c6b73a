#pragma once
// The canteen's meal: the foods on the table are taken when the eating
// starts, so a food spent meanwhile (turned into experience in the storage
// box) cannot pay out twice; the energy comes when the last eater is done.
#include "playerdata/actions/PlayerAction.h"

class CanteenData;

namespace actions {

constexpr int kNoFoodTip = 1008;

class EatMealAction : public PlayerAction {
 public:
  // `table`: slot -> food, one portion each; `energy`: what the meal pays at its end.
  EatMealAction(CanteenData& canteen, IntDict table, int energy)
      : canteen_(canteen), table_(std::move(table)), energy_(energy) {}

 protected:
  Quote Check() const override;
  bool Apply(Quote&) override;

 private:
  CanteenData& canteen_;
  IntDict table_;
  int energy_;
};

}  // namespace actions
