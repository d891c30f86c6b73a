#pragma once
// Diamonds for time on the map: an upgrade finished at once, and a ship or an
// altar called back before its time away is up. Each price is taken at
// execution from the timer as it stands then, and a timer that ran out while
// the price was shown is charged nothing.
#include "playerdata/actions/PlayerAction.h"

class BuildData;
class TradeData;
class AltarData;

namespace actions {

// The building's upgrade finished now; it grants the level's upgrade experience.
class QuickFinishAction : public PlayerAction {
 public:
  explicit QuickFinishAction(BuildData& building) : building_(building) {}

 protected:
  Quote Check() const override;
  bool Apply(Quote&) override;

 private:
  BuildData& building_;
};

// A ship or an altar away (state 0) called back at once for its row's `callBalc_dia`.
template <class Board>
class CallBackAction : public PlayerAction {
 public:
  explicit CallBackAction(Board& board) : board_(board) {}

 protected:
  Quote Check() const override;
  bool Apply(Quote&) override;

 private:
  Board& board_;
};

extern template class CallBackAction<TradeData>;
extern template class CallBackAction<AltarData>;

}  // namespace actions
