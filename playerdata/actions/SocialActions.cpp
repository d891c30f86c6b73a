/*
 * Prices a rename and the two energy gifts as quotes, each Check refusing before it fills one in;
 * the gifts' Apply steps leave the quote untouched and run the gift's own bookkeeping.
 */
#include "playerdata/actions/SocialActions.h"

#include "playerdata/actions/UpgradeActions.h"
#include "playerdata/store/UserData.h"

namespace actions {

Quote RenameAction::Check() const {
  if (cost_ < 0) return Quote::Refused(0);
  if (cost_ > UserData::Diam()) return Quote::Refused(kNoDiamondTip);
  Quote q;
  Quote::Add(q.costs, UserData::kDiam, cost_);
  return q;
}

Quote SendEnergyGiftAction::Check() const {
  if (UserData::Instance().CurSendPowerCount >= limit_) return Quote::Refused(kGiftLimitTip);
  // With needs_ 10 and cost_ 5, a player holding 7 is refused, although 7 would cover the cost.
  if (UserData::Power() < needs_ || cost_ < 0) return Quote::Refused(kNoEnergyTip);
  Quote q;
  Quote::Add(q.costs, UserData::kPower, cost_);
  return q;
}

bool SendEnergyGiftAction::Apply(Quote&) {
  UserData::Instance().ChangeSendPowerData();
  return true;
}

Quote ClaimEnergyGiftAction::Check() const {
  if (claimed_ && claimed_()) return Quote::Refused(kGiftClaimedTip);
  Quote q;
  Quote::Add(q.gains, UserData::kPower, energy_);
  return q;
}

bool ClaimEnergyGiftAction::Apply(Quote&) {
  if (record_) record_();
  return true;
}

}  // namespace actions
