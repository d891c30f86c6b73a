#pragma once
// The social screens' spends: a rename's diamonds (taken when the server
// accepts the name), an energy gift sent to a friend, and a friend's gift
// claimed from the chat.
#include <functional>

#include "playerdata/actions/PlayerAction.h"

namespace actions {

constexpr int kNoEnergyTip = 1001;
constexpr int kGiftLimitTip = 1077;
constexpr int kGiftClaimedTip = 1078;

class RenameAction : public PlayerAction {
 public:
  explicit RenameAction(int cost) : cost_(cost) {}

 protected:
  Quote Check() const override;

 private:
  int cost_;
};

// `cost` energy for a gift, which needs `needs` on hand, at most `limit` a day.
class SendEnergyGiftAction : public PlayerAction {
 public:
  SendEnergyGiftAction(int needs, int cost, int limit) : needs_(needs), cost_(cost), limit_(limit) {}

 protected:
  Quote Check() const override;
  bool Apply(Quote&) override;

 private:
  int needs_, cost_, limit_;
};

// A friend's gift of `energy`; `claimed` reads the gift's record, `record` marks it.
class ClaimEnergyGiftAction : public PlayerAction {
 public:
  ClaimEnergyGiftAction(int energy, std::function<bool()> claimed, std::function<void()> record)
      : energy_(energy), claimed_(std::move(claimed)), record_(std::move(record)) {}

 protected:
  Quote Check() const override;
  bool Apply(Quote&) override;

 private:
  int energy_;
  std::function<bool()> claimed_;
  std::function<void()> record_;
};

}  // namespace actions
