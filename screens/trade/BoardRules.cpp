/*
 * Computes what the order boards show and decide, from plain numbers and strings. The buying rules
 * fit together: Deliverable splits met from unmet lines, and MissingPrice and TopUp give cost and
 * quantity for the unmet ones. The gift functions collect reward texts, then sum them into lines.
 */
#include "screens/trade/BoardRules.h"

#include <cmath>
#include <sstream>

#include "tables/CSVManager.h"

namespace boards {

int MissingPrice(int diam, int need, int owned) {
  if (owned >= need || diam <= 0) return 0;
  // Multiplied in 64 bits and capped at 1000000000, so a large order cannot overflow int. With
  // diam 3, need 10 and owned 4 the price is 18.
  const long long price = static_cast<long long>(diam) * (need - owned);
  return price > 1000000000LL ? 1000000000 : static_cast<int>(price);
}

bool Deliverable(int owned, int need) { return owned >= need; }

bool Buyable(int diam, int need, int owned) { return !Deliverable(owned, need) && diam > 0; }

int TopUp(int need, int owned) { return need > owned ? need - owned : 0; }

bool CapTakes(int cap, int owned, int topUp) {
  // Reaching the cap exactly is allowed: cap 100 and owned 95 take 5 more but not 6. The sum is
  // widened to avoid overflow.
  return cap <= 0 || static_cast<long long>(owned) + topUp <= cap;
}

std::string CountText(int owned, int need) { return std::to_string(owned) + " / " + std::to_string(need); }

std::string ColourCount(const std::string& count, const std::string& colour) {
  const auto slash = count.find('/');
  if (slash == std::string::npos || count.find('/', slash + 1) != std::string::npos) return count;
  // The spaces stay where they were: "3 / 5" becomes "<color=#C>3 </color>/ 5" for colour C.
  return "<color=#" + colour + ">" + count.substr(0, slash) + "</color>/" + count.substr(slash + 1);
}

std::string SizeText(float size) {
  // 28 × 1.5 gives "42", while 25 × 1.5 gives "37.5".
  if (std::floor(size) == size) return std::to_string(static_cast<long long>(size));
  std::ostringstream out;
  out << size;
  return out.str();
}

std::string OpeningCounter(float fontSize, int count) {
  return "可领订单:<size=" + SizeText(fontSize * 1.5f) + ">" + std::to_string(count) + "</size>  ";
}

std::string RemainingCounter(float fontSize, int count) {
  return "剩余订单:<size=" + SizeText(fontSize * 1.5f) + ">" + std::to_string(count) + "</size>";
}

int DeletedSlotIndex(int cubeNum, int deleteOrderNum) { return cubeNum - 1 - deleteOrderNum; }

std::vector<int> DeletedSlots(int slotCount, int cubeNum, int deleteOrderNum) {
  std::vector<int> out;
  for (int i = slotCount - 1; i >= 0 && i >= cubeNum - 1 - deleteOrderNum; --i) out.push_back(i);
  return out;
}

std::vector<GiftLine> SumGifts(const std::vector<std::string>& texts) {
  std::vector<GiftLine> lines;
  for (const std::string& text : texts) {
    if (text.empty()) continue;
    auto dict = CSVManager::GetDictionary(text, 1);
    if (!dict) continue;
    for (const auto& [item, count] : *dict) {
      bool added = false;
      // A linear search instead of a map keeps first-seen order: {7: 2} followed by {7: 3, 9: 1}
      // gives item 7 with 5, then item 9 with 1.
      for (GiftLine& l : lines)
        if (l.item == item) {
          l.count += count;
          added = true;
        }
      if (!added) lines.push_back({item, count});
    }
  }
  return lines;
}

std::vector<GiftLine> ShipGiftLines(int giftIndex, const std::string gifts[3],
                                    const std::optional<std::map<int, std::string>>& randomReward) {
  std::vector<std::string> texts;
  // Limited to the three array entries; the random parts below are looked up by key, so they may
  // run on to giftIndex.
  const int upTo = giftIndex > 3 ? 3 : giftIndex;
  for (int k = 1; k <= upTo; ++k) texts.push_back(gifts[k - 1]);
  if (randomReward)
    for (int k = 1; k <= giftIndex; ++k) {
      auto it = randomReward->find(k);
      if (it != randomReward->end()) texts.push_back(it->second);
    }
  return SumGifts(texts);
}

TipSize GiftTipSize(int lines) { return {lines * kTipLineWidth, kTipHeight}; }

}  // namespace boards
