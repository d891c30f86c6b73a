#pragma once
// The order boards' arithmetic and texts, apart from any widget: what a line
// costs, when it can be handed in or bought, the coloured "owned / need"
// count, the placeholder counter, the gift tip's summed lines and which slot
// a deletion marks. Pure functions over plain values.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace boards {

// Diamonds for the missing part of a line: diam × (need − owned), 0 once met.
int MissingPrice(int diam, int need, int owned);
// A line is handed in only with the goods in hand.
bool Deliverable(int owned, int need);
// The missing part can be bought only when it has a price.
bool Buyable(int diam, int need, int owned);
// Goods the buy path must add before the hand-in: need − owned, never below 0.
int TopUp(int need, int owned);
// Whether the store takes a top-up under the item's holding cap (0 = none).
bool CapTakes(int cap, int owned, int topUp);

// "owned / need" as the card first writes it.
std::string CountText(int owned, int need);
// The count re-coloured: the part before "/" in <color=#C>; unchanged unless
// the text has exactly one "/".
std::string ColourCount(const std::string& count, const std::string& colour);

// A font size written as a number: no fraction digits for whole values.
std::string SizeText(float size);
// "可领订单:<size=S>N</size>  " at a full refresh.
std::string OpeningCounter(float fontSize, int count);
// "剩余订单:<size=S>N</size>" after a hand-in or a deletion.
std::string RemainingCounter(float fontSize, int count);

// The slot a counted deletion marks: the (deleteOrderNum)th from the right.
int DeletedSlotIndex(int cubeNum, int deleteOrderNum);
// Slot indexes (0-based) that show the deleted mark at a full refresh.
std::vector<int> DeletedSlots(int slotCount, int cubeNum, int deleteOrderNum);

// One line of a gift tip.
struct GiftLine {
  int item = 0;
  int count = 0;
  bool operator==(const GiftLine&) const = default;
};
// Reward texts ("id_count~id"), summed by item in first-seen order; an
// unreadable text adds nothing.
std::vector<GiftLine> SumGifts(const std::vector<std::string>& texts);
// The ship's tip of gift k: gifts 1..k, then random parts 1..k when present.
std::vector<GiftLine> ShipGiftLines(int giftIndex, const std::string gifts[3],
                                    const std::optional<std::map<int, std::string>>& randomReward);
// The tip panel's size for that many lines.
struct TipSize {
  float width = 0, height = 0;
};
TipSize GiftTipSize(int lines);

// Slot pitch of the progress row.
constexpr float kSlotPitch = 127.0f;
// Gift tip: width per line and the panel's height.
constexpr float kTipLineWidth = 100.0f;
constexpr float kTipHeight = 130.0f;

}  // namespace boards
