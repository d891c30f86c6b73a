/*
 * Works out costs and rewards from the tables and supplies the random numbers for them. The
 * resource and animal reward methods choose a pickup id, with a map's custom row able to override
 * it, and hand it to GetPickUpReward, which rolls each listed item. All draws come from one shared
 * engine, so Seed affects every later roll. A null result means there is no usable row or text,
 * while an empty dictionary is a valid result, such as a roll that dropped nothing.
 */
#include "playerdata/records/DataTools.h"

#include <random>
#include <sstream>

#include "engine/device/Log.h"
#include "tables/CSVAnimal_info.h"
#include "tables/CSVCustom_resource.h"
#include "tables/CSVPickup_info.h"
#include "tables/CSVProduct_info.h"
#include "tables/CSVResource_info.h"

namespace {

// Created and seeded on first use, then kept for the whole run, so successive draws continue one
// sequence.
std::mt19937& Engine() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, sep)) out.push_back(part);
  // getline reports no empty part after a final separator, so it is added here: "1~2~" gives three
  // parts, the last one empty. Empty text gives no parts at all.
  if (!text.empty() && text.back() == sep) out.emplace_back();
  return out;
}

// Accepts a number followed by other text, so "3x" gives 3. Empty text leaves out untouched, but
// text with no leading number sets it to 0 as well as returning false.
bool ParseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end != s.c_str();
}

bool ParseInt(const std::string& s, int& out) {
  double d = 0;
  if (!ParseDouble(s, d)) return false;
  // Cuts the fraction off, so "2.9" gives 2.
  out = static_cast<int>(d);
  return true;
}

}  // namespace

std::optional<IntDict> DataTools::GetProductCost(int productId) {
  auto info = CSVProduct_info::GetProduct_info(productId);
  if (!info) return std::nullopt;
  // cost and q are parallel lists matched by index; unequal lengths would read past the shorter
  // one.
  if (info->cost.size() != info->q.size()) {
    engine::Debug::LogError("GetProductCost info.cost.Count != info.q.Count " + std::to_string(productId));
    return std::nullopt;
  }
  IntDict dict;
  for (std::size_t i = 0; i < info->cost.size(); ++i) dict.insert(info->cost[i], info->q[i]);
  return dict;
}

void DataTools::Seed(std::uint32_t seed) { Engine().seed(seed); }

int DataTools::RandomRange(int min, int max) {
  // max is exclusive, so (0, 4) gives 0 to 3. An empty range returns min without drawing, as the
  // distribution needs its lower bound not to exceed the upper.
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(Engine());
}

double DataTools::Random01() { return std::uniform_real_distribution<double>(0.0, 1.0)(Engine()); }

std::optional<IntDict> DataTools::GetPickUpReward(int pick_up_id, int item_lucky, int /*num_lucky*/) {
  auto row = CSVPickup_info::GetPickup_info(pick_up_id);
  if (!row || row->dropped_item.empty()) return std::nullopt;
  const auto items = Split(row->dropped_item, '~');
  const auto ch = Split(row->ch, '~');
  const auto q = Split(row->q, '~');
  if (ch.size() != q.size()) return std::nullopt;
  // Extra items beyond the chances are ignored; fewer would make items[i] run out of range.
  if (items.size() < ch.size()) {
    engine::Debug::LogError("GetPickUpReward: pickup " + std::to_string(pick_up_id) + " lists fewer items than chances");
    return std::nullopt;
  }
  IntDict out;
  for (std::size_t i = 0; i < ch.size(); ++i) {
    // Drawn before the entry is parsed, so an entry that is then skipped still uses up one number
    // of the sequence.
    const double r = Random01();
    int item = 0;
    if (!ParseInt(items[i], item)) continue;
    const auto c = Split(ch[i], '_');
    const auto n = Split(q[i], '_');
    double c0 = 0, c1 = 1;
    int q0 = 0, q1 = 0;
    if (c.empty() || !ParseDouble(c[0], c0) || n.empty() || !ParseInt(n[0], q0)) continue;
    if (c.size() > 1) ParseDouble(c[1], c1);
    if (n.size() > 1) ParseInt(n[1], q1);
    int count = 0;
    // A first chance below 1 makes the whole drop a gamble. With chance 0.3 and quantity "1_2", a
    // roll of 0.25 gives 2, the second number if it is not 0, and a roll of 0.5 gives nothing.
    // item_lucky 1 forces the drop and -1 prevents it.
    if (c0 < 1) {
      bool drop = item_lucky == 1 || (item_lucky != -1 && r <= c0);
      if (!drop) continue;
      count = q1 != 0 ? q1 : q0;
    } else {
      // From 1 upwards the first quantity is certain and only the bonus varies. With "1_0.5",
      // "2_3" and item_lucky 0, a roll of 0.4 adds 0 to 2, giving 2 to 4. item_lucky 1 gives the
      // full 5, and -1 just 2.
      int bonus = 0;
      if (item_lucky == -1) bonus = 0;
      else if (item_lucky == 0) bonus = (r <= c1 && q1 > 0) ? RandomRange(0, q1) : 0;
      else if (item_lucky == 1) bonus = q1;
      else bonus = -1;
      count = q0 + bonus;
    }
    // An item listed twice adds up in one entry.
    if (int* have = out.find(item)) *have += count;
    else out.insert(item, count);
  }
  return out;
}

std::optional<IntDict> DataTools::GetResourceCost(int cur_map_id, int resource_id) {
  auto row = CSVResource_info::GetResource_info(resource_id);
  if (!row) return std::nullopt;
  // A custom price that parses to something replaces the energy cost entirely; otherwise the
  // table's energy applies. A resource with neither returns an empty cost, not null.
  if (auto custom = CSVCustom_resource::GetCustom_resource(cur_map_id, resource_id)) {
    auto price = CSVManager::GetDictionary(custom->price, 1);
    if (price && !price->empty()) return price;
  }
  IntDict cost;
  if (row->energy_per_chop >= 1) cost.insert(102, row->energy_per_chop);  // energy
  return cost;
}

std::optional<IntDict> DataTools::GetResourceReward(int cur_map_id, int resource_id, int item_lucky, int num_lucky) {
  auto row = CSVResource_info::GetResource_info(resource_id);
  if (!row) return std::nullopt;
  int pick = row->pick_up_id;
  // The custom pickup counts only from 1 up; with 0 the resource's own pickup stays in force.
  if (auto custom = CSVCustom_resource::GetCustom_resource(cur_map_id, resource_id); custom && custom->pickup_id >= 1)
    pick = custom->pickup_id;
  if (pick < 1) return std::nullopt;
  return GetPickUpReward(pick, item_lucky, num_lucky);
}

// One unit of feed is always part of the cost, and a custom price is added to it instead of
// replacing it. If the feed is item 5 and the price asks 2 of item 5, the total is 3.
std::optional<IntDict> DataTools::GetAnimalCost(int cur_map_id, int animal_id) {
  auto row = CSVAnimal_info::GetAnimal_info(animal_id);
  if (!row) return std::nullopt;
  IntDict cost;
  cost.insert(row->feed, 1);
  if (auto custom = CSVCustom_resource::GetCustom_resource(cur_map_id, animal_id)) {
    if (auto price = CSVManager::GetDictionary(custom->price, 1)) {
      for (const auto& [id, n] : *price) {
        if (int* have = cost.find(id)) *have += n;
        else cost.insert(id, n);
      }
    }
  }
  return cost;
}

std::optional<IntDict> DataTools::GetAnimalReward(int cur_map_id, int animal_id, int item_lucky, int num_lucky) {
  auto row = CSVAnimal_info::GetAnimal_info(animal_id);
  if (!row) return std::nullopt;
  int pick = row->reward_pickup_id;
  // Unlike a resource, a custom row always decides, 0 included.
  if (auto custom = CSVCustom_resource::GetCustom_resource(cur_map_id, animal_id)) pick = custom->pickup_id;
  // A custom row with pickup 0 therefore ends here, without a reward, even if the animal's own row
  // names one.
  if (pick < 1) return std::nullopt;
  return GetPickUpReward(pick, item_lucky, num_lucky);
}

std::optional<IntDict> DataTools::GetProductReward(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return CSVManager::GetDictionary(text, 1);
}
