/*
 * Ends a waiting time on the map for diamonds, either a building's upgrade or the absence of a
 * ship or an altar. Check refuses when there is no wait left to end and prices the rest through
 * DiamondPrice. Apply then changes the model and reads its state back, so a change that did not
 * happen returns the diamonds.
 */
#include "playerdata/actions/QuickFinishActions.h"

#include "playerdata/models/AltarData.h"
#include "playerdata/models/BuildData.h"
#include "playerdata/models/ModelTools.h"
#include "playerdata/models/TradeData.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVAltar_info.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVTrade_info.h"

namespace actions {

Quote QuickFinishAction::Check() const {
  if (!building_.isUpgrading()) return Quote::Refused(0);
  const float left = building_.GetCurTimeLeast();
  // A timer at or below zero is priced 0, which adds no cost, so the upgrade still completes free
  // of charge.
  Quote q = DiamondPrice(left > 0 ? playerdata::models::QuickFinishPrice(left) : 0);
  if (!q) return q;
  // The experience is read before Apply calls UpGrade, so it belongs to the row the price was
  // quoted on.
  if (const CSVBuild_info* row = building_.CSVBuildInfo.get(); row && row->upgrade_xp > 0)
    Quote::Add(q.gains, UserData::kExp, row->upgrade_xp);
  return q;
}

bool QuickFinishAction::Apply(Quote&) {
  building_.UpGrade();
  return !building_.isUpgrading();
}

namespace {
int CallBackPrice(const TradeData& ship) { return ship.CSVTradeInfo ? ship.CSVTradeInfo->callBalc_dia : 0; }
int CallBackPrice(const AltarData& altar) { return altar.CSVAltarInfo ? altar.CSVAltarInfo->callBalc_dia : 0; }
}  // namespace

template <class Board>
Quote CallBackAction<Board>::Check() const {
  if (board_.state != 0) return Quote::Refused(0);
  return DiamondPrice(CallBackPrice(board_));
}

template <class Board>
bool CallBackAction<Board>::Apply(Quote&) {
  board_.SetState(1);
  return board_.state == 1;
}

// The template's bodies live here, so another board type needs its own CallBackPrice overload, a
// line here and an extern line in the header.
template class CallBackAction<TradeData>;
template class CallBackAction<AltarData>;

}  // namespace actions
