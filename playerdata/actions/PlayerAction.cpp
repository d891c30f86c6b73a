/*
 * Runs a player action as one fixed sequence and holds the cost and gain helpers the actions
 * share. Execute asks Check for a fresh quote, takes its costs, lets Apply change the model, pays
 * the gains and calls Done last. A false from Apply sends the costs through Refund and skips both
 * gains and Done.
 */
#include "playerdata/actions/PlayerAction.h"

#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "playerdata/models/ModelItem.h"
#include "playerdata/store/UserData.h"

namespace actions {

Quote Quote::Refused(int tip, std::string arg) {
  Quote q;
  q.ok = false;
  q.tip = tip;
  q.tipArg = std::move(arg);
  return q;
}

void Quote::Add(IntDict& into, int id, int count) {
  // A zero count makes no entry, so a price of 0 leaves the costs empty; a repeated id is summed,
  // 2 and then 3 giving 5.
  if (count == 0) return;
  if (int* have = into.find(id))
    *have += count;
  else
    into.insert(id, count);
}

int Quote::Cost(int id) const {
  const int* n = costs.find(id);
  return n ? *n : 0;
}

int Shortage(const IntDict& costs) {
  const UserData& store = UserData::Instance();
  for (const auto& [id, n] : costs)
    if (n < 0 || store.GetValue(id) < n) return id;
  return 0;
}

Quote DiamondPrice(int price) {
  if (price < 0) {
    engine::Debug::LogError("action: a diamond price of " + std::to_string(price) + " is refused");
    return Quote::Refused(0);
  }
  if (price > UserData::Diam()) return Quote::Refused(1002);
  Quote q;
  Quote::Add(q.costs, UserData::kDiam, price);
  return q;
}

bool GiveOnMap(IModelItem* item, const IntDict& gains) {
  if (!item) return false;
  const IntDict rest = item->SetCollectValue(gains);
  if (!rest.empty()) item->CreateOverBox(rest);
  return true;
}

void Refund(const IntDict& taken) {
  UserData& store = UserData::Instance();
  for (const auto& [id, n] : taken) {
    const long long sum = static_cast<long long>(store.GetValue(id)) + n;
    // The sum is capped at the int maximum: 2147483000 held plus 1000 returned would be 2147484000
    // and is stored as 2147483647.
    store.SetValue(id, sum > 2147483647LL ? 2147483647 : static_cast<int>(sum), true);
  }
  if (!taken.empty()) ZVK::EventManager::Instance().Notify(EventDefine::MenuRefreshInfo, 0);
}

Quote PlayerAction::Execute(const Deliver& deliver) {
  Quote q = Check();
  if (!q) return q;
  if (const int short_id = Shortage(q.costs)) {
    // The check passed but a cost is not there (a negative row, a value
    // spent in between): nothing is taken.
    engine::Debug::LogError("action: cost " + std::to_string(short_id) + " cannot be paid; nothing taken");
    return Quote::Refused(0);
  }
  UserData& store = UserData::Instance();
  for (const auto& [id, n] : q.costs)
    if (n > 0) store.ReduceValue(id, n);
  if (!Apply(q)) {
    // The refund reads the costs after Apply has run, so an Apply override may add gains but must
    // leave the costs as they were taken.
    Refund(q.costs);
    return Quote::Refused(0);
  }
  if (!q.gains.empty()) {
    IntDict gains = q.gains;
    // The deliverer is tried first, then Give, then a direct credit. Both get a copy they may
    // alter, so Done and the caller still see the gains as quoted.
    if (!(deliver && deliver(gains)) && !Give(gains)) store.SetRewardValue(std::optional<IntDict>(gains));
  }
  Done(q);
  return q;
}

}  // namespace actions
