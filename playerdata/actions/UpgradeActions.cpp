/*
 * Turns upgrade materials into quotes and marks them on the building. MaterialQuote prices one
 * material, Affordable checks the diamonds of a finished quote, and the batch action sums the
 * single quotes before that check. Apply then sets the done marks in up_d, which
 * StartUpgradeAction needs all at 1 before it starts the upgrade.
 */
#include "playerdata/actions/UpgradeActions.h"

#include <algorithm>

#include "playerdata/models/BuildData.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVData_info.h"

namespace actions {

namespace {

// What handing in `material` takes, or why it cannot.
Quote MaterialQuote(const BuildData& b, int material, bool buy) {
  if (b.isUpgrading() || !b.up_d.contains(material)) return Quote::Refused(0);
  if (b.GetDoneById(material)) return Quote::Refused(0);
  auto dic = b.GetUpgradeDic();
  const int* need = dic ? dic->find(material) : nullptr;
  if (!need) return Quote::Refused(0);
  const int owned = UserData::Instance().GetValue(material);
  Quote q;
  if (owned >= *need) {
    Quote::Add(q.costs, material, *need);
    return q;
  }
  if (!buy) return Quote::Refused(kNoMaterialTip);
  auto info = CSVData_info::GetData_info(material);
  if (!info || info->diam <= 0) return Quote::Refused(kNoMaterialTip);
  // With 10 needed, 4 owned and a diam of 3, the quote takes 4 units and 18 diamonds. The product
  // is formed in 64 bits and capped, so a huge price cannot wrap to a small or negative one.
  const long long price = static_cast<long long>(info->diam) * (*need - owned);
  Quote::Add(q.costs, material, std::max(0, owned));
  Quote::Add(q.costs, UserData::kDiam, static_cast<int>(std::min<long long>(price, 2147483647LL)));
  return q;
}

Quote Affordable(Quote q) {
  if (q && q.Cost(UserData::kDiam) > UserData::Diam()) return Quote::Refused(kNoDiamondTip);
  return q;
}

}  // namespace

Quote HandInMaterialAction::Check() const { return Affordable(MaterialQuote(building_, material_, buy_)); }

bool HandInMaterialAction::Apply(Quote&) {
  building_.CollectDoneById(material_);
  return true;
}

Quote HandInAllMaterialsAction::Check() const {
  if (building_.isUpgrading()) return Quote::Refused(0);
  Quote all;
  bool any = false;
  for (const auto& [material, done] : building_.up_d) {
    if (done == 1) continue;
    const Quote one = MaterialQuote(building_, material, buy_);
    if (!one) return one;
    any = true;
    for (const auto& [id, n] : one.costs) Quote::Add(all.costs, id, n);
  }
  if (!any) return Quote::Refused(0);
  // Checked on the sum: two materials at 30 diamonds each pass alone with 50 on hand, but are
  // refused together.
  return Affordable(all);
}

bool HandInAllMaterialsAction::Apply(Quote&) {
  // The ids are gathered first because CollectDoneById writes to up_d and saves, which should not
  // happen while the map is being walked.
  std::vector<int> open;
  for (const auto& [material, done] : building_.up_d)
    if (done != 1) open.push_back(material);
  for (int material : open) building_.CollectDoneById(material);
  return true;
}

Quote StartUpgradeAction::Check() const {
  if (building_.isUpgrading() || building_.up_d.empty()) return Quote::Refused(0);
  for (const auto& [material, done] : building_.up_d)
    if (done != 1) return Quote::Refused(kNoMaterialTip);
  Quote q;
  const CSVBuild_info* row = building_.CSVBuildInfo.get();
  if (row && row->upgrade_xp > 0) Quote::Add(q.gains, UserData::kExp, row->upgrade_xp);
  return q;
}

bool StartUpgradeAction::Apply(Quote&) {
  building_.StartUpGrade();
  return true;
}

}  // namespace actions
