#pragma once
// What the farm panel's drag does to a field: planting (free) and harvesting
// (the pick-up's roll into storage, the rest left in boxes on the map), and
// the field's overhead quick finish for the price of what remains of its timer.
#include "playerdata/actions/PlayerAction.h"

class FarmlandData;

namespace actions {

// Plants `product` on an empty field. A product without a plant row is
// refused: the field would grow nothing for ever.
class PlantAction : public PlayerAction {
 public:
  PlantAction(FarmlandData& field, int product) : field_(field), product_(product) {}

 protected:
  Quote Check() const override;
  bool Apply(Quote&) override;

 private:
  FarmlandData& field_;
  int product_;
};

// Harvests a grown field; what storage cannot hold is left in boxes by the
// field's map item.
class HarvestAction : public PlayerAction {
 public:
  explicit HarvestAction(FarmlandData& field) : field_(field) {}

 protected:
  Quote Check() const override;
  bool Apply(Quote&) override;
  bool Give(IntDict& gains) override;
  void Done(const Quote&) override;

 private:
  FarmlandData& field_;
  int plant_ = 0;
};

// Finishes a growing field now. The price is taken at execution from the
// timer as it stands then: a field that ripened meanwhile costs nothing.
class FinishGrowthNowAction : public PlayerAction {
 public:
  explicit FinishGrowthNowAction(FarmlandData& field) : field_(field) {}

 protected:
  Quote Check() const override;
  bool Apply(Quote&) override;

 private:
  FarmlandData& field_;
};

}  // namespace actions
