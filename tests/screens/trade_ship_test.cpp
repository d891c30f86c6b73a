// The ship board on its shipped layout over the small board fixture: what a
// full refresh shows, hand-in and buy with the goods above, at and below the
// need (a refused top-up loses nothing), deletions counted and free, the gift
// tip of each gift, the quick guide and the exit.
#include <gtest/gtest.h>

#include "tests/screens/TradeBoardFixture.h"
#include "ui/manager/LayoutValidator.h"

namespace {

using tradetest::Boards;

TEST_F(Boards, ShippedLayoutsHaveEveryWidgetTheBoardsBind) {
  for (auto [file, table] : {std::pair{"templates/ui/panels/UIShipTrade.prefab", &UIShipTrade::Widgets()},
                             std::pair{"templates/ui/panels/UIAltarTrade.prefab", &UIAltarTrade::Widgets()}}) {
    // Each prefab is checked against the widget table of its own board class, so a widget renamed
    // or removed on one side only shows up here, with the problems printed.
    const auto problems = ValidateLayout(tradetest::Shipped(file), *table, file);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  }
}

TEST_F(Boards, OpeningFillsCardsSlotsPlaceholdersAndTheCounter) {
  // The stock is set before the board opens and decides each card's look: 2 of 3 for item 1001
  // leaves one to buy at 1 diamond, while 4 of 4 for item 1200 turns that card to hand-in at price
  // 0. The third card lacks all 12 at 3 each, hence 36.
  store->SetValue(1001, 2, false);
  store->SetValue(1200, 4, false);
  OpenShip();
  UIShipTrade& view = UIShipTrade::Instance();
  ASSERT_TRUE(view.Timer);
  EXPECT_EQ(view.Timer->text(), "离港时间0小时59分");
  ASSERT_EQ(shipBoard().cards.size(), 4u);
  struct Card {
    const char* name;
    const char* count;
    bool deliver;
    const char* money;
  } cards[] = {
      {"木材", "<color=#FF3B3B>2 </color>/ 3", false, "1"},
      {"石块", "<color=#B6E452>4 </color>/ 4", true, "0"},
      {"工具箱", "<color=#FF3B3B>0 </color>/ 12", false, "36"},
      {"花", "<color=#FF3B3B>0 </color>/ 2", false, "不可购买"},
  };
  for (int i = 0; i < 4; ++i) {
    engine::SceneObject& card = ShipCard(i).GetSceneObject();
    EXPECT_EQ(TextAt(card, "Name"), cards[i].name);
    EXPECT_EQ(TextAt(card, "Count"), cards[i].count) << cards[i].name;
    EXPECT_EQ(ShownAt(card, "TradeBtn"), cards[i].deliver) << cards[i].name;
    EXPECT_EQ(ShownAt(card, "BuyBtn"), !cards[i].deliver) << cards[i].name;
    EXPECT_EQ(TextAt(card, "BuyBtn/Money"), cards[i].money) << cards[i].name;
  }
  // The priceless card still shows its buy button, with a text in place of the price, so only the
  // interactable flag blocks the purchase.
  EXPECT_FALSE(ShipCard(3).GetSceneObject().Find("BuyBtn")->Locate<engine::Button>()->interactable)
      << "a line without a price cannot be bought";

  // Five orders make four slots; gifts 1..3 sit on slots 2, 3 and 4.
  ASSERT_EQ(shipBoard().ProcessItemList.size(), 4u);
  // Slot numbers shown to the player start at 1 while the list starts at 0. The first slot carries
  // no gift, so its rewardSortID is 0 and its reward button is hidden; after it the gift number
  // equals the list index.
  for (int i = 0; i < 4; ++i) {
    ProcessItem& slot = *shipBoard().ProcessItemList[static_cast<std::size_t>(i)];
    EXPECT_EQ(TextAt(slot.GetSceneObject(), "No"), std::to_string(i + 1));
    EXPECT_EQ(slot.rewardSortID, i == 0 ? 0 : i);
    EXPECT_EQ(ShownAt(slot.GetSceneObject(), "RewardBtn"), i > 0);
  }
  // The width follows the order count, not the slot count: five orders give 5 × 127 = 635 although
  // four slots stand on the bar.
  EXPECT_EQ(view.ProcessBG->GetRectTransform()->sizeDelta().x, 5 * 127.0f);
  EXPECT_EQ(shipBoard().lastOrderCount, 1);
  EXPECT_EQ(view.LastOrderContent->GetTransform().ChildCount(), 1);
  EXPECT_EQ(view.LastOrder->text(), "可领订单:<size=48>1</size>  ");
}

// A purchase fetches the missing goods and hands the order in at once. With 1 of 4 owned at 2
// diamonds each, 6 diamonds pay for three and both counts end at 0; with 5 diamonds nothing moves.
// In the cap row the missing 7 cost 21 of the 30 diamonds, so the refusal comes from the holding
// cap and not from the balance.
TEST_F(Boards, HandInAndBuyTakeGoodsOrDiamondsOnlyWhenTheOrderIsDone) {
  struct Case {
    const char* name;
    int place;  // card on the board
    int item, owned, diamonds;
    bool buy;
    bool done;
    int ownedAfter, diamondsAfter, tip;
  } cases[] = {
      {"hand in with more than needed", 0, 1001, 5, 0, false, true, 2, 0, 0},
      {"hand in with exactly the need", 0, 1001, 3, 0, false, true, 0, 0, 0},
      {"hand in one short: nothing moves", 0, 1001, 2, 0, false, false, 2, 0, 0},
      {"hand in a priceless line short: nothing moves", 3, 1400, 1, 0, false, false, 1, 0, 0},
      {"buy the missing part with exactly its price", 1, 1200, 1, 6, true, true, 0, 0, 0},
      {"buy one diamond short", 1, 1200, 1, 5, true, false, 1, 5, 1002},
      {"buy past the holding cap: nothing paid", 2, 1300, 5, 30, true, false, 5, 30, 1010},
      {"buy a priceless line: nothing", 3, 1400, 1, 9, true, false, 1, 9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row gets a fresh ship and an empty tip list, otherwise orders finished and tips shown
    // by earlier rows would count in this one.
    BuildShip();
    tips.clear();
    store->SetValue(c.item, c.owned, false);
    store->SetValue(103, c.diamonds, false);
    OpenShip();
    TradeItem& card = ShipCard(c.place);
    // The sort id is read before the tap because a finished order lets the waiting one take over
    // the card, which changes PDSortID.
    const int sort = card.PDSortID;
    // The row alone picks the button, so the short hand-in rows aim at TradeBtn although such a
    // card shows BuyBtn; the hand-in has to check the stock itself.
    Tap(card.GetSceneObject(), c.buy ? "BuyBtn" : "TradeBtn");
    EXPECT_EQ(store->GetValue(c.item), c.ownedAfter);
    EXPECT_EQ(UserData::Diam(), c.diamondsAfter);
    EXPECT_EQ(ship.pd[sort]->cardState == 2, c.done);
    EXPECT_EQ(ship.finishedOrderNum, c.done ? 1 : 0);
    EXPECT_EQ(Tipped(c.tip), c.tip ? 1 : 0);
    UIManager::Instance()->CloseUI(100025);
  }
}

// This ship has one waiting order, so the first hand-in refills its card and the second finds
// nothing to draw. The two halves depend on that order.
TEST_F(Boards, AHandInDrawsTheWaitingOrderMarksTheSlotAndCountsDown) {
  store->SetValue(1001, 3, false);
  OpenShip();
  TradeItem& card = ShipCard(0);
  Tap(card.GetSceneObject(), "TradeBtn");
  EXPECT_EQ(card.PDSortID, 4) << "the waiting order takes the card";
  EXPECT_EQ(TextAt(card.GetSceneObject(), "Name"), "小麦");
  EXPECT_TRUE(ShownAt(card.GetSceneObject(), ""));
  EXPECT_TRUE(shipBoard().ProcessItemList[0]->Finished()->GetTransform().localScale().x > 0);
  EXPECT_EQ(UIShipTrade::Instance().LastOrder->text(), "剩余订单:<size=48>0</size>");
  EXPECT_EQ(shipBoard().lastOrderCount, 0);
  EXPECT_EQ(TaskChecks().back(), (std::vector<int>{8, 5019}));
  auto* placeholder = UIShipTrade::Instance().LastOrderContent->GetTransform().GetChild(0)->GetSceneObject().Locate<UnkonwItem>();
  ASSERT_NE(placeholder, nullptr);
  // The fades run over frames, so their end can be checked only after enough of them have passed.
  Frames(40);
  EXPECT_LT(placeholder->Alpha(), 0.01f) << "the placeholder has faded";
  EXPECT_LT(UIShipTrade::Instance().LastOrder->color.a, 0.01f) << "the counter fades once it reaches 0";

  // Nothing waits any more: the next hand-in collapses its card in place.
  store->SetValue(1200, 4, false);
  TradeItem& second = ShipCard(1);
  Tap(second.GetSceneObject(), "TradeBtn");
  EXPECT_FALSE(ShownAt(second.GetSceneObject(), ""));
  EXPECT_TRUE(shipBoard().ProcessItemList[1]->Finished()->GetTransform().localScale().x > 0);
}

// The free refresh is used up first and leaves deleteOrderNum at 0. Counted deletions then mark
// slots by the order count: with five orders the first marks 5 - 1 - 1 = 3 and the second slot 2.
TEST_F(Boards, DeletesAreFreeFirstThenMarkSlotsFromTheRight) {
  ship.freeRefreshCount = 1;
  OpenShip();
  struct Step {
    int place;
    int deleted;       // model's count after the step
    int markedSlot;    // -1: none newly marked
    bool cardShown;
  } steps[] = {
      {0, 0, -1, true},   // free: the waiting order replaces it
      {1, 1, 3, false},   // nothing waits: deleted in place, the last slot marked
      {2, 2, 2, false},   // the slot before it
  };
  // Marks add up over the steps, and all four slots are compared after each one, so a lost earlier
  // mark fails as surely as a wrong new one.
  std::vector<bool> marked(4, false);
  for (const Step& s : steps) {
    TradeItem& card = ShipCard(s.place);
    Tap(card.GetSceneObject(), "DeleteBtn");
    EXPECT_EQ(ship.deleteOrderNum, s.deleted) << "place " << s.place;
    if (s.markedSlot >= 0) marked[static_cast<std::size_t>(s.markedSlot)] = true;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(shipBoard().ProcessItemList[static_cast<std::size_t>(i)]->Delete()->GetTransform().localScale().x > 0,
                marked[static_cast<std::size_t>(i)])
          << "slot " << i << " after deleting place " << s.place;
    EXPECT_EQ(ShownAt(card.GetSceneObject(), ""), s.cardShown) << "place " << s.place;
    // Deleting goes on after the last waiting order is drawn, and the waiting count must stop at 0
    // then.
    EXPECT_GE(shipBoard().lastOrderCount, 0);
  }
}

TEST_F(Boards, EachGiftTipListsItsLinesAndIsSizedByThem) {
  OpenShip();
  struct Case {
    int slot, gift;
    const char* title;
    std::vector<std::pair<int, int>> lines;
  } cases[] = {
      {1, 1, "小礼物", {{102, 10}, {101, 5}, {1001, 2}}},
      {2, 2, "中礼物", {{102, 10}, {101, 5}, {103, 2}, {1001, 7}, {1200, 1}}},
      {3, 3, "大礼物", {{102, 10}, {101, 5}, {103, 5}, {1001, 7}, {1300, 1}, {1200, 1}}},
  };
  UIShipTrade& view = UIShipTrade::Instance();
  for (const Case& c : cases) {
    ProcessItem& slot = *shipBoard().ProcessItemList[static_cast<std::size_t>(c.slot)];
    Tap(slot.GetSceneObject(), "RewardBtn");
    EXPECT_EQ(view.TreasureTipTitle->text(), c.title);
    engine::Transform& root = view.TreasureTipRoot->GetTransform();
    // The tip is not closed between rows, so an exact child count also proves that the previous
    // gift's lines are gone as soon as the new tip is filled.
    ASSERT_EQ(root.ChildCount(), static_cast<int>(c.lines.size())) << c.title;
    for (int i = 0; i < root.ChildCount(); ++i) {
      auto* line = root.GetChild(i)->GetSceneObject().Locate<RewardItem>();
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(std::make_pair(line->itemId, line->count), c.lines[static_cast<std::size_t>(i)]) << c.title << " line " << i;
    }
    // Each line adds 100 to the width and the height stays fixed: three lines give 300, six give
    // 600.
    EXPECT_EQ(view.TreasureTip->GetRectTransform()->sizeDelta().x, 100.0f * c.lines.size());
    EXPECT_EQ(view.TreasureTip->GetRectTransform()->sizeDelta().y, 130.0f);
    Frames(40);
    EXPECT_EQ(view.TreasureTip->GetTransform().localScale().x, 1.0f) << "popped in";
  }
}

TEST_F(Boards, TheQuickGuideLeadsToTheItemAndClosesTheBoard) {
  OpenShip();
  UIShipTrade& view = UIShipTrade::Instance();
  Tap(ShipCard(1).GetSceneObject(), "QuickSkipBtn");
  EXPECT_EQ(shipBoard().curOnClickOrderCardProp, 1200);
  EXPECT_EQ(view.QuickGuideBtnTip->text(), "在山边采石");
  Frames(20);
  EXPECT_EQ(view.QuickGuideBtn->GetSceneObject().GetTransform().localScale().x, 1.0f);
  EXPECT_EQ(view.CloseQuickGuideBtn->GetSceneObject().GetTransform().localScale().x, 1.0f);
  // The click sends MoveToTargetItem with the wanted item as argument 1 and closes the board.
  // Unlike the exit button, it must not send CheckTask.
  view.QuickGuideBtn->onClick.Invoke();
  EXPECT_FALSE(Open(100025));
  ASSERT_EQ(Events(EventDefine::MoveToTargetItem).size(), 1u);
  EXPECT_EQ(Events(EventDefine::MoveToTargetItem)[0].Int(1), 1200);
  EXPECT_TRUE(TaskChecks().empty()) << "the guide's close reports no exit";
}

TEST_F(Boards, ExitReportsTheClosedBoardWhileOpenAndHonoursTheExitBan) {
  OpenShip();
  shipBoard().ban_exit = true;
  UIShipTrade::Instance().ExitBtn->onClick.Invoke();
  // The exit button and the HideTrade event are two ways out, and the ban must stop both; each
  // refusal shows tip 1510, hence two.
  ZVK::EventManager::Instance().NotifyEvent(EventDefine::HideTrade, {});
  EXPECT_TRUE(Open(100025));
  EXPECT_EQ(Tipped(1510), 2);
  shipBoard().ban_exit = false;
  bool openAtCheck = false;
  // The listener notes whether the board is open at the moment CheckTask arrives, which proves
  // that the exit is reported before the board closes.
  auto d = ZVK::EventManager::EventDelegate::Keyed(this, 99, [&](const ZVK::EventArgs&) { openAtCheck = Open(100025); });
  ZVK::EventManager::Instance().AddEventListener(EventDefine::CheckTask, d);
  EXPECT_TRUE(shipBoard().CheckCurOpenUIMatchID(5019));
  EXPECT_FALSE(shipBoard().CheckCurOpenUIMatchID(5020));
  UIShipTrade::Instance().ExitBtn->onClick.Invoke();
  // The listener writes to a local variable by reference, so it has to be removed before the test
  // returns.
  ZVK::EventManager::Instance().RemoveEventListener(EventDefine::CheckTask, d);
  EXPECT_TRUE(openAtCheck);
  EXPECT_FALSE(Open(100025));
  EXPECT_EQ(TaskChecks().back(), (std::vector<int>{13}));
  EXPECT_EQ(Events(EventDefine::CurSelectUI).size(), 1u);
  EXPECT_FALSE(shipBoard().CheckCurOpenUIMatchID(5019));
  EXPECT_FALSE(shipBoard().Listening()) << "the board's listeners went with it";
}

TEST_F(Boards, TheLastOrderOfTheSetClosesTheBoardBeforeTheDeliveryIsReported) {
  // Three deletions and one hand-in make four, one less than the five orders, and that ends the
  // set.
  ship.deleteOrderNum = 3;  // one hand-in ends the set of five
  store->SetValue(1001, 3, false);
  OpenShip();
  Tap(ShipCard(0).GetSceneObject(), "TradeBtn");
  EXPECT_FALSE(Open(100025));
  // The whole list is compared, so order and number both count: the exit report 13 comes first,
  // then the delivery report 8 with the ship's id.
  EXPECT_EQ(TaskChecks(), (std::vector<std::vector<int>>{{13}, {8, 5019}}));
  EXPECT_EQ(ship.state, 0) << "the ship sails";
}

}  // namespace
