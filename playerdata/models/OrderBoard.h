#pragma once
// What the ship-trade and altar boards share: the quantity rule of an order,
// the count rule of a bonus item, the top-up of a short draw, card strings
// and the payout.
#include <optional>
#include <string>
#include <vector>

#include "tables/CSVManager.h"

class CSVItem_info;

namespace playerdata::models {

// deal_value / value (double): 1 when <= 1, else floor or ceil at even
// chance; at or above max_count it is max_count.
int OrderQuantity(double ratio, int max_count);
// The same in single precision without a cap.
int BonusCount(float ratio);
// Adds data_info ids (table order, unlock level within the editor lock, not
// yet present) with 10..19 each until `orders` holds `count` entries.
void TopUpOrders(IntDict& orders, int count);
// Integers of a "|"-joined card string; nullopt unless exactly `fields`
// decimal integers.
std::optional<std::vector<int>> ParseCard(const std::string& text, std::size_t fields);
std::string CardText(const std::vector<int>& fields);
// Adds b's entries to a, summing equal ids.
void AddInto(IntDict& a, const IntDict& b);
// Credits each entry with PlusValue and opens the reward popup listing only
// what was credited (an item refused at its shop cap is neither paid nor
// listed). Answers the credited entries.
IntDict PayOut(const IntDict& reward, const std::string& title);
// `count` distinct bonus items drawn by weight (the board's prize column, read
// by `weightOf`) among items with a weight, a positive value and an unlock
// level the player has reached; each sized to `dealValue`.
IntDict DrawBonusItems(int count, int dealValue, int (*weightOf)(const CSVItem_info&));

}  // namespace playerdata::models
