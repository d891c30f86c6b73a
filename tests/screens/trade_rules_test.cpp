// The boards' arithmetic and texts without widgets: prices and the hand-in
// test around the needed count, the coloured count, the counters' sizes, the
// slots a deletion marks and the gift tip's summed lines.
#include <gtest/gtest.h>

#include "screens/trade/BoardRules.h"

namespace {

using boards::GiftLine;

// The price is the missing count times the unit price: owning 0 of 5 at 3 each costs 15. A unit
// price of 0 means not for sale rather than free, so a short order is then neither deliverable nor
// buyable.
TEST(TradeRules, PriceDeliverAndBuyAroundTheNeededCount) {
  struct Case {
    const char* name;
    int diam, need, owned;
    int price;
    bool deliverable, buyable;
  } cases[] = {
      {"above need", 2, 4, 6, 0, true, false},
      {"at need", 2, 4, 4, 0, true, false},
      {"one short", 2, 4, 3, 2, false, true},
      {"none owned", 3, 5, 0, 15, false, true},
      {"no price, short: neither handed in nor bought", 0, 4, 1, 0, false, false},
      {"no price, met", 0, 4, 4, 0, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(boards::MissingPrice(c.diam, c.need, c.owned), c.price) << c.name;
    EXPECT_EQ(boards::Deliverable(c.owned, c.need), c.deliverable) << c.name;
    EXPECT_EQ(boards::Buyable(c.diam, c.need, c.owned), c.buyable) << c.name;
  }
  EXPECT_EQ(boards::TopUp(4, 6), 0);
  EXPECT_EQ(boards::TopUp(4, 1), 3);
  // The arguments are the cap, the count held and the count to add. A cap of 0 lifts the limit;
  // under a cap of 10, 5 + 5 still fits and 5 + 6 does not.
  EXPECT_TRUE(boards::CapTakes(0, 500, 500)) << "no cap";
  EXPECT_TRUE(boards::CapTakes(10, 5, 5)) << "up to the cap";
  EXPECT_FALSE(boards::CapTakes(10, 5, 6));
  // Five at two billion make ten billion, more than a 32-bit int holds, so the result stops at one
  // billion.
  EXPECT_EQ(boards::MissingPrice(2'000'000'000, 5, 0), 1'000'000'000) << "a broken price row cannot overflow";
}

TEST(TradeRules, CountsAreColouredBeforeTheSlash) {
  EXPECT_EQ(boards::CountText(2, 5), "2 / 5");
  EXPECT_EQ(boards::ColourCount("2 / 5", "FF3B3B"), "<color=#FF3B3B>2 </color>/ 5");
  EXPECT_EQ(boards::ColourCount("7", "FF3B3B"), "7") << "no slash, unchanged";
  EXPECT_EQ(boards::ColourCount("1/2/3", "FF3B3B"), "1/2/3") << "two slashes, unchanged";
}

// The size is printed without needless decimals: 32 × 1.5 gives 48, 27 × 1.5 gives 40.5.
TEST(TradeRules, CountersCarryOneAndAHalfTimesTheFontSize) {
  struct Case {
    float font;
    int count;
    const char* opening;
    const char* remaining;
  } cases[] = {
      {32, 5, "可领订单:<size=48>5</size>  ", "剩余订单:<size=48>5</size>"},
      {27, 0, "可领订单:<size=40.5>0</size>  ", "剩余订单:<size=40.5>0</size>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(boards::OpeningCounter(c.font, c.count), c.opening);
    EXPECT_EQ(boards::RemainingCounter(c.font, c.count), c.remaining);
  }
}

// The slot index is the order count less one, less the deletion's number: 9 - 1 - 3 = 5.
TEST(TradeRules, DeletionsMarkSlotsFromTheRight) {
  // Nine orders make eight slots.
  EXPECT_EQ(boards::DeletedSlotIndex(9, 1), 7);
  EXPECT_EQ(boards::DeletedSlotIndex(9, 3), 5);
  EXPECT_EQ(boards::DeletedSlots(8, 9, 0), (std::vector<int>{}));
  EXPECT_EQ(boards::DeletedSlots(8, 9, 2), (std::vector<int>{7, 6}));
  // Nine orders would mark slots 7 and 6, but two slots end at index 1, so both marks are dropped.
  EXPECT_EQ(boards::DeletedSlots(2, 9, 2), (std::vector<int>{})) << "fewer slots than the row names";
}

// Fixed parts are summed first and drawn parts after them, an item keeping the line where it first
// appeared. For gift 2, item 1001 has 5 fixed plus the 2 drawn with gift 1, hence 7. An entry
// without a count, such as 1300, counts as 1.
TEST(TradeRules, GiftTipsSumEveryGiftUpToTheirOwnWithTheRandomParts) {
  const std::string gifts[3] = {"102_10~101_5", "103_2~1001_5", "103_3~1300"};
  const std::optional<std::map<int, std::string>> random = std::map<int, std::string>{{1, "1001_2"}, {2, ""}, {3, "1200_1"}};
  struct Case {
    int gift;
    std::vector<GiftLine> lines;
  } cases[] = {
      {1, {{102, 10}, {101, 5}, {1001, 2}}},
      {2, {{102, 10}, {101, 5}, {103, 2}, {1001, 7}}},
      {3, {{102, 10}, {101, 5}, {103, 5}, {1001, 7}, {1300, 1}, {1200, 1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(boards::ShipGiftLines(c.gift, gifts, random), c.lines) << "gift " << c.gift;
  EXPECT_EQ(boards::ShipGiftLines(1, gifts, std::nullopt), (std::vector<GiftLine>{{102, 10}, {101, 5}}));
  EXPECT_EQ(boards::SumGifts({"not~a_list_", "103_1"}), (std::vector<GiftLine>{{103, 1}})) << "a broken text adds nothing";
  EXPECT_EQ(boards::GiftTipSize(5).width, 500);
  EXPECT_EQ(boards::GiftTipSize(5).height, 130);
}

}  // namespace
