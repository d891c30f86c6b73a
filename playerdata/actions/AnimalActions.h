#pragma once
// What an animal on the map takes and gives: its drop for its cost, the
// feeding that starts its production, and the production finished at once
// for diamonds. A quick finish is priced at execution from the timer as it
// stands then, so one confirmed later costs less and one that ran out costs
// nothing.
#include "playerdata/actions/PlayerAction.h"

class AnimalData;

namespace actions {

// The animal's drop for the map, for its whole cost (one feed and the map's
// price for it): what a character collects from the animal's bubble. The
// animal's production is left as it is. What storage cannot hold is left in
// boxes by the animal's map item.
class CollectAnimalAction : public PlayerAction {
 public:
  explicit CollectAnimalAction(AnimalData& animal) : animal_(animal) {}

 protected:
  Quote Check() const override;
  // Rolls the drop; a drop the tables name but cannot roll refuses (all comes back).
  bool Apply(Quote&) override;
  bool Give(IntDict& gains) override;
  // The achievements of a collected animal.
  void Done(const Quote&) override;

  // The cost taken: the whole cost, or the feed's diamond price when it is bought.
  virtual Quote Price() const;
  AnimalData& animal_;
};

// A tap on a ready animal: the drop as above, then the animal produces and the
// quests hear of the feeding. `buyFeed`: the player has no feed and pays its
// diamond price instead of the cost.
class FeedAnimalAction : public CollectAnimalAction {
 public:
  FeedAnimalAction(AnimalData& animal, bool buyFeed) : CollectAnimalAction(animal), buyFeed_(buyFeed) {}

 protected:
  Quote Check() const override;
  bool Apply(Quote&) override;
  void Done(const Quote&) override;
  Quote Price() const override;

 private:
  bool buyFeed_;
};

// A producing animal made ready now, for the price of what is left of its time.
class FinishAnimalNowAction : public PlayerAction {
 public:
  explicit FinishAnimalNowAction(AnimalData& animal) : animal_(animal) {}

 protected:
  Quote Check() const override;
  bool Apply(Quote&) override;

 private:
  AnimalData& animal_;
};

}  // namespace actions
