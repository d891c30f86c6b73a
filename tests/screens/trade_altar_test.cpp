// The altar board: every order at once with one slot each, the exchange of
// one order for 5 diamonds behind its confirm, and ending the set with and
// without its gift.
#include <gtest/gtest.h>

#include "tests/screens/TradeBoardFixture.h"

namespace {

using tradetest::Boards;

// Follows one order from display to hand-in. The first card lacks goods, with 1 of 3 in store, so
// its count is red; the second is given exactly the 2 it needs and can be traded.
TEST_F(Boards, TheAltarShowsEveryOrderWithASlotEachAndOneGift) {
  store->SetValue(1001, 1, false);
  OpenAltar();
  UIAltarTrade& view = UIAltarTrade::Instance();
  EXPECT_EQ(view.Timer->text(), "剩余时间1小时59分");
  ASSERT_EQ(altarBoard().cards.size(), 3u);
  EXPECT_EQ(TextAt(AltarCard(0).GetSceneObject(), "Count"), "<color=#FF3B3B>1 </color>/ 3");
  EXPECT_EQ(TextAt(AltarCard(0).GetSceneObject(), "BuyBtn/Money"), "2");
  ASSERT_EQ(altarBoard().ProcessItemList.size(), 3u);
  // Only the middle of the three slots carries a gift, so a rewardSortID of 1 is expected at index
  // 1 and 0 at the others.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(altarBoard().ProcessItemList[static_cast<std::size_t>(i)]->rewardSortID, i == 1 ? 1 : 0);
  EXPECT_EQ(view.ProcessBG->GetRectTransform()->sizeDelta().x, 4 * 127.0f);

  Tap(altarBoard().ProcessItemList[1]->GetSceneObject(), "RewardBtn");
  EXPECT_EQ(view.TreasureTipTitle->text(), "萨满的祝福");
  EXPECT_EQ(view.TreasureTipRoot->GetTransform().ChildCount(), 3) << "103, 102 and the random 1300";

  store->SetValue(1200, 2, false);
  Tap(AltarCard(1).GetSceneObject(), "TradeBtn");
  EXPECT_FALSE(ShownAt(AltarCard(1).GetSceneObject(), "")) << "handed in: collapsed in place";
  // The second card was handed in, yet the first slot lights up: slots fill by the number of
  // orders finished, not by the card's place.
  EXPECT_TRUE(altarBoard().ProcessItemList[0]->Finished()->GetTransform().localScale().x > 0);
  EXPECT_EQ(TaskChecks().back(), (std::vector<int>{8, 5020}));
  // The trade used up both items, leaving none in the store.
  EXPECT_EQ(store->GetValue(1200), 0);
}

TEST_F(Boards, AnExchangeCostsFiveDiamondsOnlyWhenANewOrderComes) {
  // The price is 5, so 4 diamonds are one short and give tip 1002, 5 leave exactly 0, and 6 leave
  // 1. A tip of 0 means none is expected.
  struct Case {
    int diamonds;
    bool exchanged;
    int after, tip;
  } cases[] = {{4, false, 4, 1002}, {5, true, 0, 0}, {6, true, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.diamonds);
    // Each case starts with a rebuilt altar and emptied tip lists, so that the order exchanged
    // before and its messages do not count again.
    BuildAltar();
    tips.clear();
    buyTips.clear();
    store->SetValue(103, c.diamonds, false);
    OpenAltar();
    AltarItem& card = AltarCard(0);
    const auto shown = card.altarData;
    Tap(card.GetSceneObject(), "RefreshBtn");
    ASSERT_EQ(buyTips.size(), 1u);
    EXPECT_EQ(buyTips[0], (std::pair<int, int>{1029, 5})) << "the confirm names the price charged";
    EXPECT_EQ(UserData::Diam(), c.diamonds) << "nothing before the confirm";
    ASSERT_TRUE(pendingConfirm);
    // The tap only raises the confirm; its callback is kept in pendingConfirm, and calling it
    // stands for the player's yes. The charge and the new order both happen in this call.
    pendingConfirm();
    EXPECT_EQ(UserData::Diam(), c.after);
    EXPECT_EQ(card.altarData != shown, c.exchanged) << "a new order on the same card";
    // Whether or not the exchange went through, the card and the altar's first entry must agree,
    // and the card keeps its position 0.
    EXPECT_EQ(card.altarData == altar.pd[0], true);
    EXPECT_EQ(card.PDSortID, 0);
    EXPECT_EQ(Tipped(c.tip), c.tip ? 1 : 0);
    UIManager::Instance()->CloseUI(100030);
  }
}

TEST_F(Boards, AFailedExchangeTakesNothing) {
  store->SetValue(103, 9, false);
  OpenAltar();
  AltarItem& card = AltarCard(1);
  Tap(card.GetSceneObject(), "RefreshBtn");
  ASSERT_TRUE(pendingConfirm);
  altar.pd.erase(1);  // the order went while the confirm was up
  // Nine diamonds would cover the price, so the missing order is the only thing that can stop the
  // exchange. The check has to be made at the confirm, not just at the tap.
  pendingConfirm();
  EXPECT_EQ(UserData::Diam(), 9);
  EXPECT_EQ(card.altarData->id, 1200) << "the card stays";
}

TEST_F(Boards, EndingTheSetClosesTheBoardAndPaysTheGiftOnlyFromItsSlot) {
  // The gift hangs on the second slot. One finished order does not reach it and pays nothing; two
  // do, and the payment is seen as one popup. In both cases the board closes and the set's state
  // becomes 0.
  struct Case {
    int finished;
    bool paid;
  } cases[] = {{1, false}, {2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finished);
    BuildAltar();
    popups.clear();
    // The cards' state and the finished count are separate values, so both are set to describe the
    // same progress before the board opens.
    for (int k = 0; k < c.finished; ++k) altar.pd[k]->cardState = 2;
    altar.finishedOrderNum = c.finished;
    OpenAltar();
    UIAltarTrade::Instance().RefreshAllBtn->onClick.Invoke();
    EXPECT_FALSE(Open(100030));
    EXPECT_EQ(popups.size(), c.paid ? 1u : 0u);
    EXPECT_EQ(altar.state, 0);
    EXPECT_EQ(TaskChecks().back(), (std::vector<int>{13}));
  }
}

// At opening neither board touches the top bar's shortcuts; the ship takes the
// tutorial's bans and a block may close it, the altar listens to no block.
TEST_F(Boards, OpeningABoardLeavesTheTopBarAndOnlyTheShipListensToBlocks) {
  struct Case {
    const char* name;
    bool altar;
    std::size_t blockListeners;
  } cases[] = {{"ship", false, 1}, {"altar", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZVK::EventManager& bus = ZVK::EventManager::Instance();
    // Listeners and shortcut events may exist before the board opens, so the checks below compare
    // with these starting counts instead of fixed totals.
    const std::size_t before = bus.ListenerCount(EventDefine::BlockBroadcast);
    const std::size_t shortcuts = Events(EventDefine::SetMenuTopDiamondAndEnergyUI).size();
    if (c.altar) OpenAltar(); else OpenShip();
    EXPECT_EQ(bus.ListenerCount(EventDefine::BlockBroadcast) - before, c.blockListeners);
    EXPECT_EQ(Events(EventDefine::SetMenuTopDiamondAndEnergyUI).size(), shortcuts) << "no 200011 at opening";
    // The block is sent while the board is open. The altar must still be open afterwards and carry
    // no bans, then close by its own exit button.
    bus.Notify(EventDefine::BlockBroadcast, true);
    if (c.altar) {
      EXPECT_TRUE(Open(100030)) << "a block never closes the altar board";
      EXPECT_FALSE(altarBoard().ban_exit || altarBoard().ban_upgrade || altarBoard().ban_function ||
                   altarBoard().ban_search);
      UIAltarTrade::Instance().ExitBtn->onClick.Invoke();
    } else {
      UIManager::Instance()->CloseUI(100025);
    }
    EXPECT_EQ(bus.ListenerCount(EventDefine::BlockBroadcast), before) << "closed, it listens no more";
  }
}

TEST_F(Boards, TheAltarHasNoExitBan) {
  OpenAltar();
  altarBoard().ban_exit = true;  // never set by the altar; ignored if it were
  UIAltarTrade::Instance().ExitBtn->onClick.Invoke();
  EXPECT_FALSE(Open(100030));
}

}  // namespace
