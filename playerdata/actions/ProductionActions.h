#pragma once
// The manufactory's spends: making a product from stored materials, buying
// the missing materials and making it, cancelling a queued product (its
// materials come back), finishing the one in the making at once for
// diamonds, and an accelerator's minutes off its timer.
#include <functional>

#include "playerdata/actions/PlayerAction.h"

class ProducterData;

namespace actions {

constexpr int kQueueFullTip = 1010;
constexpr int kStorageFullTip = 1504;

// Makes `product`. Bought: the missing materials are paid in diamonds (`diam`
// each; a material without a price refuses), what storage holds of the rest
// is taken. `freeSlot(index, product)` hands out the finished product that a
// full queue makes room with.
class MakeProductAction : public PlayerAction {
 public:
  using FreeSlot = std::function<bool(int index, int product)>;
  MakeProductAction(ProducterData& producer, int product, bool buyMissing, FreeSlot freeSlot = {})
      : producer_(producer), product_(product), buy_(buyMissing), freeSlot_(std::move(freeSlot)) {}

 protected:
  Quote Check() const override;
  bool Apply(Quote&) override;

 private:
  ProducterData& producer_;
  int product_;
  bool buy_;
  FreeSlot freeSlot_;
};

// A finished product handed out of its slot into storage, with its
// experience and its pick-up's roll.
class CollectProductAction : public PlayerAction {
 public:
  CollectProductAction(ProducterData& producer, int index) : producer_(producer), index_(index) {}

 protected:
  Quote Check() const override;
  bool Apply(Quote&) override;
  void Done(const Quote&) override;

 private:
  ProducterData& producer_;
  int index_;
  int product_ = 0;
};

// A queued product taken off the queue: what it cost comes back in full.
class CancelProductAction : public PlayerAction {
 public:
  CancelProductAction(ProducterData& producer, int index) : producer_(producer), index_(index) {}

 protected:
  Quote Check() const override;
  bool Apply(Quote&) override;

 private:
  ProducterData& producer_;
  int index_;
};

// The product in the making finished now, for the price of what remains of
// its timer; free when an advert paid.
class FinishProductNowAction : public PlayerAction {
 public:
  FinishProductNowAction(ProducterData& producer, bool paid) : producer_(producer), paid_(paid) {}

 protected:
  Quote Check() const override;
  bool Apply(Quote&) override;

 private:
  ProducterData& producer_;
  bool paid_;
};

// An accelerator: `minutes` off the timer of the product in the making for `price` diamonds.
class AccelerateProductAction : public PlayerAction {
 public:
  AccelerateProductAction(ProducterData& producer, int minutes, int price)
      : producer_(producer), minutes_(minutes), price_(price) {}

 protected:
  Quote Check() const override;
  bool Apply(Quote&) override;

 private:
  ProducterData& producer_;
  int minutes_;
  int price_;
};

}  // namespace actions
