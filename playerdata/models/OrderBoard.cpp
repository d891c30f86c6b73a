/*
 * Sizes orders and bonus items, fills short order lists from the data table, converts card strings
 * and pays rewards out. A bonus draw filters the item table by weight, value and player level,
 * hands the survivors to the weighted pick and sizes each winner against the deal value. Only the
 * payout credits the player; the rest returns values or edits the dictionary it is given.
 */
#include "playerdata/models/OrderBoard.h"

#include <charconv>
#include <cmath>

#include "engine/device/Log.h"
#include "playerdata/models/ModelTools.h"
#include "playerdata/records/DataTools.h"
#include "playerdata/store/UserData.h"
#include "playerdata/models/RandomList.h"
#include "tables/CSVData_info.h"
#include "tables/CSVItem_info.h"

namespace playerdata::models {

int OrderQuantity(double ratio, int max_count) {
  int n = 1;
  // A ratio of 2.4 gives 2 or 3; a whole ratio gives the same number either way.
  if (ratio > 1) n = static_cast<int>(DataTools::RandomRange(0, 2) == 1 ? std::floor(ratio) : std::ceil(ratio));
  if (n >= max_count) n = max_count;
  return n;
}

int BonusCount(float ratio) {
  if (ratio <= 1) return 1;
  return static_cast<int>(DataTools::RandomRange(0, 2) == 1 ? std::floor(ratio) : std::ceil(ratio));
}

void TopUpOrders(IntDict& orders, int count) {
  if (static_cast<int>(orders.size()) >= count) return;
  const int lock = EditorLockLevel();
  auto all = CSVData_info::GetAllDic(true);
  if (!all) return;
  for (const auto& [key, row] : *all) {
    if (static_cast<int>(orders.size()) >= count) break;
    // The unlock level is held against the editor lock here, not against the player's level as in
    // DrawBonusItems.
    if (!row || row->data_unlock_level > lock || orders.contains(row->id)) continue;
    orders.insert(row->id, DataTools::RandomRange(10, 20));
  }
}

std::optional<std::vector<int>> ParseCard(const std::string& text, std::size_t fields) {
  std::vector<int> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = text.find('|', start);
    const std::string part = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    int v = 0;
    auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    // The whole part must be one number, so "3||5", "3|x" and a trailing bar all reject the card.
    if (part.empty() || ec != std::errc() || p != part.data() + part.size()) return std::nullopt;
    out.push_back(v);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  if (out.size() != fields) return std::nullopt;
  return out;
}

std::string CardText(const std::vector<int>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += '|';
    out += std::to_string(fields[i]);
  }
  return out;
}

void AddInto(IntDict& a, const IntDict& b) {
  for (const auto& [k, n] : b) {
    if (int* have = a.find(k)) *have += n;
    else a.insert(k, n);
  }
}

IntDict PayOut(const IntDict& reward, const std::string& title) {
  UserData& store = UserData::Instance();
  IntDict credited;
  for (const auto& [k, n] : reward) {
    if (store.PlusValue(k, n)) credited.insert(k, n);
    else engine::Debug::Log("payout: " + std::to_string(k) + " x" + std::to_string(n) + " refused at its cap");
  }
  if (UserData::openRewardPopup) UserData::openRewardPopup(1, credited, title);
  return credited;
}

IntDict DrawBonusItems(int count, int dealValue, int (*weightOf)(const CSVItem_info&)) {
  IntDict out;
  const int level = UserData::Level();
  std::vector<RandomItem> candidates;
  if (auto all = CSVItem_info::GetAllDic(true)) {
    for (const auto& [key, row] : *all) {
      // A value of 0 or less would break the division that sizes the item below.
      if (!row || weightOf(*row) == 0 || row->value <= 0) continue;
      auto data = CSVData_info::GetData_info(row->id);
      if (!data || data->data_unlock_level > level) continue;
      RandomItem c;
      c.id = row->id;
      c.Weight = weightOf(*row);
      c.value = row->value;
      candidates.push_back(c);
    }
  }
  // With can_null set, too few candidates mean no draw at all: asking for 3 with 2 candidates
  // leaves the result empty. A winner worth 40 in a deal of 100 has ratio 2.5 and comes as 2 or 3.
  if (auto drawn = GetRandomList(candidates, count, true))
    for (const RandomItem& c : *drawn) out.insert(c.id, BonusCount(static_cast<float>(dealValue) / c.value));
  return out;
}

}  // namespace playerdata::models
