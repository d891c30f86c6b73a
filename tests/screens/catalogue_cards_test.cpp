// The cards over the small catalogue: their texts, every buy path with enough
// and too little money and what each changed, the payment step of money
// purchases, and the refusals that leave everything as it was.
#include <gtest/gtest.h>

#include "framework/core/TipPrompt.h"
#include "tests/screens/CatalogueFixture.h"

namespace {

using cattest::Catalogue;

// The owned count decides for 5107: the first copy reads as free to use, the second costs 20. The
// special free flag overrides the price of 10 on 5004 but keeps the priced layout, with the icon
// and x at 73, whereas an item without a price loses the icon and moves to 26.
TEST_F(Catalogue, PriceLinesShowTheAmountUseOrFree) {
  struct Case {
    const char* name;
    int id, owned;
    bool free;
    std::string text;
    float x;
    bool icon;
  } cases[] = {
      {"priced", 5004, 0, false, "10", 73, true},
      {"first copy free", 5107, 0, false, "使用", 26, false},
      {"later copies priced", 5107, 1, false, "20", 73, true},
      {"no price", 103, 0, false, "使用", 26, false},
      {"a special free item", 5004, 0, true, "免费", 73, true},
  };
  for (const Case& c : cases) {
    const ScrollViewItem::PriceLine p = ScrollViewItem::PriceOf(*Row(c.id), c.owned, c.free);
    EXPECT_EQ(p.text, c.text) << c.name;
    EXPECT_EQ(p.x, c.x) << c.name;
    EXPECT_EQ(p.icon, c.icon) << c.name;
  }
}

// The tab decides what the number means. On storage tab 2009, 2 owned less 1 placed reads 1, while
// a shop tab shows owned against the cap, as in 1/2. An item without a cap has no line on shop tab
// 2006 but shows its plain count of 7 on storage tab 1002.
TEST_F(Catalogue, CountLinesByTab) {
  struct Case {
    const char* name;
    int id, tab, owned, placed;
    bool shown;
    std::string text;
  } cases[] = {
      {"owned of the cap", 5004, 2001, 1, 0, true, "1/2"},
      {"storage tab: owned minus placed", 5004, 2009, 2, 1, true, "1"},
      {"no cap on a shop tab", 3001, 2006, 7, 0, false, ""},
      {"no cap on a storage tab", 3001, 1002, 7, 0, true, "7"},
  };
  for (const Case& c : cases) {
    const ScrollViewItem::CountLine l = ScrollViewItem::CountOf(*Row(c.id), c.tab, c.owned, c.placed);
    EXPECT_EQ(l.shown, c.shown) << c.name;
    EXPECT_EQ(l.text, c.text) << c.name;
  }
  // The colour of the name differs between the two rows, so it comes from the item's data and is
  // not fixed for all cards.
  EXPECT_EQ(ScrollViewItem::NameText(*Row(5004)), "<color=#A3643F>凉亭</color>");
  EXPECT_EQ(ScrollViewItem::NameText(*Row(5301)), "<color=#2E7D32>花坛</color>");
}

// Each purchase path with enough and too little: the tip, the values after,
// and what was placed (charged later, at the placement's confirm).
TEST_F(Catalogue, EveryBuyPathChargesOnlyWhatItMustAndRefusesBeforeAnyChange) {
  // An empty tip means the purchase went through. Packages change the store at once, for example 5
  // diamonds become 20 of item 3001. Buildings and explosives leave the money alone and appear
  // only in placed, with 1 for a building and 0 for an explosive.
  struct Case {
    const char* name;
    int id;
    std::vector<std::pair<int, int>> before;
    std::string tip;
    std::vector<std::pair<int, int>> after;
    std::vector<std::pair<int, int>> placed;
  } cases[] = {
      {"diamond package", 9002, {{103, 5}, {3001, 0}}, "", {{103, 0}, {3001, 20}}, {}},
      {"diamond package, one short", 9002, {{103, 4}, {3001, 0}}, "钻石不足", {{103, 4}, {3001, 0}}, {}},
      {"type-14 package is charged", 9004, {{3001, 4}, {103, 0}}, "", {{3001, 0}, {103, 2}}, {}},
      {"type-14 package, short", 9004, {{3001, 3}, {103, 0}}, "木材不足", {{3001, 3}, {103, 0}}, {}},
      {"package free by count, nothing to pay with", 9005, {{9005, 0}, {103, 0}, {3001, 0}}, "", {{103, 0}, {3001, 7}}, {}},
      {"package free by count is not charged", 9005, {{9005, 0}, {103, 5}, {3001, 0}}, "", {{103, 5}, {3001, 7}}, {}},
      {"package past its free count is charged", 9005, {{9005, 1}, {103, 5}, {3001, 0}}, "", {{103, 0}, {3001, 7}}, {}},
      {"building to place", 5201, {{3001, 5}}, "", {{3001, 5}}, {{5201, 1}}},
      {"building to place, short", 5201, {{3001, 4}}, "木材不足", {{3001, 4}}, {}},
      {"diamond building, exactly the price", 5004, {{103, 10}}, "", {{103, 10}}, {{5004, 1}}},
      {"explosive priced in diamonds", 9101, {{103, 3}}, "", {{103, 3}}, {{9101, 0}}},
      {"explosive, short", 9101, {{103, 2}}, "钻石不足", {{103, 2}}, {}},
  };
  for (const Case& c : cases) {
    for (auto [id, v] : c.before) Set(id, v);
    tips.clear();
    // Tips and events pile up across cases, so both are emptied first. Otherwise a silent success
    // would show the tip of the case before it.
    events.clear();
    Card(c.id)->Buy();
    EXPECT_EQ(tips.empty() ? std::string() : tips.back(), c.tip) << c.name;
    for (auto [id, v] : c.after) EXPECT_EQ(Get(id), v) << c.name << " item " << id;
    EXPECT_EQ(Placements(), c.placed) << c.name;
    // Puts back to zero what the case set, so that neither leftover money nor the owned count that
    // ends the free 9005 package reaches the next case.
    for (auto [id, v] : c.before) Set(id, 0);
    Set(102, 0);
    Set(103, 0);
  }
}

// The spend gate is asked first, and only if it agrees is the payment put to the player. A denial
// after that must return the 6 already counted, while a refusal by the gate itself has nothing to
// return.
TEST_F(Catalogue, AMoneyPurchaseGrantsOnlyWhenThePaymentIsApprovedAndGivesTheCountBackOnADenial) {
  int checked = 0;
  std::vector<int> returned;
  bool allow = true;
  // The hook reads allow by reference, so each case sets the gate's answer without installing it
  // again.
  auto check = PaymentStandIn::checkSpend.Install([&](int yuan) {
    ++checked;
    return allow;
  });
  auto giveBack = PaymentStandIn::returnSpend.Install([&](int yuan) { returned.push_back(yuan); });
  struct Case {
    const char* name;
    bool gate;
    PaymentStandIn::Answer answer;
    int diamonds;
    std::vector<int> returned;
  } cases[] = {
      {"approved", true, PaymentStandIn::Answer::Approve, 60, {}},
      {"denied", true, PaymentStandIn::Answer::Deny, 0, {6}},
      {"refused by the gate: no payment is asked", false, PaymentStandIn::Answer::Approve, 0, {}},
  };
  for (const Case& c : cases) {
    Set(103, 0);
    returned.clear();
    allow = c.gate;
    PaymentStandIn::SetAnswer(c.answer);
    // The two payment counters keep running across cases, so only the difference from this
    // starting value tells whether this purchase asked for a payment.
    const int asked = PaymentStandIn::Approved() + PaymentStandIn::Denied();
    Card(9001, 2007)->Buy();
    EXPECT_EQ(Get(103), c.diamonds) << c.name;
    EXPECT_EQ(returned, c.returned) << c.name;
    EXPECT_EQ(PaymentStandIn::Approved() + PaymentStandIn::Denied() - asked, c.gate ? 1 : 0) << c.name;
  }
  // One gate question per case, including the refused one, which shows that no purchase skips the
  // gate or asks twice.
  EXPECT_EQ(checked, 3);
}

TEST_F(Catalogue, TheConfirmDialogAnswersOnceAndNoDialogMeansNoPayment) {
  PaymentStandIn::SetAnswer(PaymentStandIn::Answer::Ask);
  {
    // Nothing to ask the player with: denied, nothing granted.
    Card(9001, 2007)->Buy();
    EXPECT_EQ(Get(103), 0);
  }
  std::optional<ZVK::TipPrompt> shown;
  auto panel = ZVK::TipPrompt::panel.Install([&](const ZVK::TipPrompt& p) { shown = p; });
  Card(9001, 2007)->Buy();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->des, "支付6元购买钻石小包？");
  EXPECT_EQ(Get(103), 0) << "nothing before the answer";
  // The first confirm settles the payment. The second must not raise 60 to 120, and the late
  // cancel must not take the 60 back.
  shown->fun();
  shown->fun();
  shown->cancelFun();
  EXPECT_EQ(Get(103), 60) << "granted once for one payment";
}

TEST_F(Catalogue, AFreeExplosiveIsTakenFromTheFreeItemsAndTheTaskIsTold) {
  // The dictionary of free items has to exist before an entry can be added, so it is created empty
  // here.
  store->SpecialFreePropsDict.emplace();
  store->AddFreeProp(9101);
  ScrollViewItem* card = Card(9101);
  EXPECT_EQ(card->PriceText(), "免费");
  card->Buy();
  // Buying uses up the free entry, so the same item is no longer free for the next purchase.
  EXPECT_FALSE(store->CheckPropIsFree(9101));
  EXPECT_EQ(Placements(), (std::vector<std::pair<int, int>>{{9101, 0}}));
  ASSERT_EQ(Events(EventDefine::TaskSetItemFree).size(), 1u);
  EXPECT_EQ(Events(EventDefine::TaskSetItemFree)[0].Int(0), 9101);
}

// The block is matched by the task's target list. Task 1000001 targets 4203, so placing 5201 is
// refused, while 1000007 targets 5004 and lets it through. Package 9004 is not the target either
// but passes because nothing is placed.
TEST_F(Catalogue, ATutorialBlockOnAnotherItemRefusesPlacingBeforeAnythingChanges) {
  Serve("task_info", {"task_id", "task_targets", "task_tutorialID", "task_tutorialBanTypes"},
        {{"1000001", "[4203]", "300101", "[]"}, {"1000007", "[5004]", "100000", "[7, 3]"}});
  // 9 wood covers the 5 that 5201 costs, so a refusal here can come only from the tutorial and not
  // from a lack of money.
  Set(3001, 9);
  struct Case {
    const char* name;
    int task, id;
    bool refused;
  } cases[] = {{"another item's block", 1000001, 5201, true},
               {"the block's own target", 1000007, 5004, false},
               {"a package places nothing", 1000001, 9004, false}};
  for (const Case& c : cases) {
    store->curBlock = UserData::CurBlock{1, c.task};
    tips.clear();
    events.clear();
    Set(103, 20);
    Card(c.id)->Buy();
    // Only the tutorial tip counts as a refusal, so a case that is let through may still end with
    // some other tip.
    EXPECT_EQ(!tips.empty() && tips.back() == "请先完成引导", c.refused) << c.name;
    if (c.refused) {
      EXPECT_TRUE(Placements().empty()) << c.name;
      EXPECT_EQ(Get(3001), 9) << c.name;
    }
  }
}

// The number passed along with the placement tells how it began: 5004 carries 2 when taken out of
// storage, against 1 when it is bought.
TEST_F(Catalogue, TakingOutOfStorageAndUsingPlaceWithTheirProgress) {
  Card(5004, 2009, 3)->Use();
  Card(5301, 2003, 3)->Use();
  EXPECT_EQ(Placements(), (std::vector<std::pair<int, int>>{{5004, 2}, {5301, 0}}));
}

TEST_F(Catalogue, ConvertingToExperienceTakesOneAndSaysWhenNoneIsLeft) {
  Set(3001, 1);
  ScrollViewItem* card = Card(3001, 1002, 1, 0);
  card->ToExpBtnRPoint = engine::SceneObject::Create("point");
  card->CountTransformToExp();
  EXPECT_EQ(Get(3001), 0);
  EXPECT_TRUE(tips.empty());
  // The same card is used again after the count fell to 0, so the second call must notice that
  // nothing is left and say so instead of converting once more.
  card->CountTransformToExp();
  ASSERT_FALSE(tips.empty());
  EXPECT_EQ(tips.back(), "材料不足");
}

}  // namespace
