#pragma once
// A change to the player's values that a screen, a map item or a developer
// tool starts (a spend, a grant, a hand-in). Query() says whether it can run
// and what it takes and gives, changing nothing; Execute() runs the same
// check and then does exactly that, all or nothing. Main thread only.
#include <functional>
#include <string>

#include "tables/CSVManager.h"

class IModelItem;

namespace actions {

// What an action takes and gives, or why it cannot run.
struct Quote {
  bool ok = true;
  int tip = 0;             // the tip a refusal shows; 0 refuses with a log line only
  std::string tipArg;      // the tip's argument, where its text takes one
  IntDict costs;           // taken from the player's values, each in full
  IntDict gains;           // given to them
  explicit operator bool() const { return ok; }
  static Quote Refused(int tip, std::string arg = {});
  // Adds to a cost or a gain, merging a repeated id.
  static void Add(IntDict& into, int id, int count);
  int Cost(int id) const;
};

// How gains reach the player: the reward fly-out credits as it flies. False
// (no fly-out to hand them to), or no deliverer at all: credited at once.
using Deliver = std::function<bool(IntDict& gains)>;

class PlayerAction {
 public:
  virtual ~PlayerAction() = default;
  Quote Query() const { return Check(); }
  // Checks again (the player's values may have changed since the query),
  // takes every cost, lets the model change, then gives the gains. A model
  // that refuses after the payment gets every cost back in full.
  Quote Execute(const Deliver& deliver = {});

 protected:
  virtual Quote Check() const = 0;
  // The model's side of the change, after the costs are taken. A gain only
  // the model can tell (a roll of a pick-up) is added to the quote here.
  virtual bool Apply(Quote&) { return true; }
  // Where gains go when no deliverer was given or it declined them (a
  // harvest fills storage and leaves the rest in boxes); false: credited at once.
  virtual bool Give(IntDict&) { return false; }
  // After the gains: the events the change raises.
  virtual void Done(const Quote&) {}
};

// A grant without a condition (the energy that recovers over time).
class GrantAction : public PlayerAction {
 public:
  explicit GrantAction(IntDict gains) : gains_(std::move(gains)) {}

 protected:
  Quote Check() const override {
    Quote q;
    for (const auto& [id, n] : gains_)
      if (n > 0) Quote::Add(q.gains, id, n);
    return q;
  }

 private:
  IntDict gains_;
};

// Gives back what was taken, in full: a refund is not held back by the shop's cap.
void Refund(const IntDict& taken);
// A shortage among the costs: its id, or 0 when everything is there.
int Shortage(const IntDict& costs);
// Gains collected on the map: what storage holds is credited as the item's
// icons fly, the rest is left in boxes beside it. False without an item.
bool GiveOnMap(IModelItem* item, const IntDict& gains);
// A price in diamonds: refused with 1002 when the player has less, with a
// log line when it is negative; otherwise a quote that costs it.
Quote DiamondPrice(int price);

}  // namespace actions
