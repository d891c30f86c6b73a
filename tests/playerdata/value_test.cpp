// The value setter: what it stores, the events it raises, what it queues for
// the upload, and the one follow-up per frame.
#include "tests/playerdata/PlayerDataFixture.h"

namespace {

using pdtest::PlayerData;

// Drives the value setter and its plus, reduce and reward variants, then looks at the stored
// value, the recorded events and tempBaseData, the queue for the upload. Spy() names the events to
// record and so comes before the changes under test. Stored values and queue rows can be read at
// once, while the follow-up's events and UserData::CurVolume need backend.Frame() first.
class Values : public PlayerData {};

TEST_F(Values, MapResourcesNeverEnterTheValues) {
  Spy({EventDefine::CheckTask});
  store->SetValue(4203, 5, true);
  EXPECT_EQ(store->GetValue(4203), 0);
  // Checked apart from GetValue, which gives 0 for an absent id as well.
  EXPECT_FALSE(store->BaseData.contains(4203));
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(store->tempBaseData.empty());
}

TEST_F(Values, ItemIdsReportTheirChangeToTheTasks) {
  Spy({EventDefine::CheckTask});
  store->SetValue(1200, 5, true);
  store->SetValue(1200, 2, true);
  auto tasks = Events(EventDefine::CheckTask);
  // Two events per change: one with just 15, then one with 3, the id and the difference. Going 0
  // to 5 reports 5, and 5 to 2 reports -3.
  ASSERT_EQ(tasks.size(), 4u);
  EXPECT_EQ(tasks[0].args.size(), 1u);
  EXPECT_EQ(tasks[0].Int(0), 15);
  EXPECT_EQ(tasks[1].args.size(), 3u);
  EXPECT_EQ(tasks[1].Int(0), 3);
  EXPECT_EQ(tasks[1].Int(1), 1200);
  EXPECT_EQ(tasks[1].Int(2), 5);
  EXPECT_EQ(tasks[2].Int(0), 15);
  EXPECT_EQ(tasks[3].Int(2), -3);
  EXPECT_EQ(store->GetValue(1200), 2);
  ASSERT_TRUE(store->tempBaseData.find(1200));
  // The queue holds the resulting amount, not the differences.
  EXPECT_EQ(*store->tempBaseData.find(1200), 2);
}

TEST_F(Values, PlayerValuesRaiseNoTaskEventAndQueueOnlyWhenAsked) {
  Spy({EventDefine::CheckTask});
  store->SetValue(103, 7, true);
  store->SetValue(1001, 4, false);
  EXPECT_TRUE(Events(EventDefine::CheckTask).size() == 2u);  // only for 1001
  EXPECT_EQ(store->tempBaseData.size(), 1u);
  EXPECT_EQ(UserData::Diam(), 7);
  EXPECT_EQ(store->GetValue(1001), 4);
}

TEST_F(Values, ManyChangesInOneFrameRunOneFollowUp) {
  Spy({EventDefine::MenuStoreBoxVolumeTip, EventDefine::MenuRefreshInfo});
  for (int i = 0; i < 10; ++i) store->SetValue(1001, i, true);
  EXPECT_TRUE(events.empty()) << "the follow-up waits for the end of the frame";
  backend.Frame();
  EXPECT_EQ(Events(EventDefine::MenuStoreBoxVolumeTip).size(), 1u);
  ASSERT_EQ(Events(EventDefine::MenuRefreshInfo).size(), 1u);
  EXPECT_EQ(Events(EventDefine::MenuRefreshInfo)[0].Int(0), 2);
  EXPECT_EQ(UserData::CurVolume, 9);

  // A change after the follow-up has run schedules a new one. The events were not cleared, so the
  // count goes from 1 to 2.
  store->SetValue(1001, 3, true);
  backend.Frame();
  EXPECT_EQ(Events(EventDefine::MenuStoreBoxVolumeTip).size(), 2u);
  EXPECT_EQ(UserData::CurVolume, 3);
}

TEST_F(Values, ReduceNeverGoesBelowZeroAndTellsTheMenu) {
  Spy({EventDefine::MenuDoIconShakeEffect, EventDefine::MenuDoSliderEffect, EventDefine::MenuRefreshInfo});
  store->SetValue(103, 30, true);
  store->ReduceValue(103, 50);
  EXPECT_EQ(UserData::Diam(), 0);
  ASSERT_EQ(EventIds(), std::vector<int>{EventDefine::MenuRefreshInfo});
  EXPECT_EQ(events[0].Int(0), 1);

  events.clear();
  store->SetValue(102, 10, true);
  store->ReduceValue(102, 5);
  EXPECT_EQ(UserData::Power(), 5);
  ASSERT_EQ(EventIds(), (std::vector<int>{EventDefine::MenuDoIconShakeEffect, EventDefine::MenuDoSliderEffect,
                                          EventDefine::MenuRefreshInfo}));
  // The fallback is Item, so a missing argument cannot pass for Energy.
  EXPECT_EQ(ZVK::EventArgOr(events[0].args, 0, eRewardType::Item), eRewardType::Energy);
  EXPECT_EQ(ZVK::EventArgOr(events[1].args, 0, eRewardType::Item), eRewardType::Energy);
  EXPECT_EQ(events[1].Int(1), -5);
  EXPECT_EQ(events[2].Int(0), 2);
  ASSERT_TRUE(store->tempBaseData.find(102));
  EXPECT_EQ(*store->tempBaseData.find(102), 5);
}

TEST_F(Values, PlusStopsAtTheShopCap) {
  struct Case {
    int id, start, add;
    bool added;
    int after;
  };
  // 1300 has shop_itemMaxNum 10; 1001 has none.
  const Case cases[] = {{1300, 8, 3, false, 8}, {1300, 8, 2, true, 10}, {1001, 8, 300, true, 308}};
  // An amount that would pass the cap is refused whole: 8 + 3 = 11 leaves 8, not 10. Landing on
  // the cap is allowed, as 8 + 2 = 10.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " +" + std::to_string(c.add));
    store->SetValue(c.id, c.start, false);
    EXPECT_EQ(store->PlusValue(c.id, c.add), c.added);
    EXPECT_EQ(store->GetValue(c.id), c.after);
  }
  store->SetValue(1300, 10, false);
  // Without an amount it adds one: refused at 10, while 9 becomes 10 below.
  store->PlusValue(1300);
  EXPECT_EQ(store->GetValue(1300), 10);
  store->SetValue(1300, 9, false);
  store->PlusValue(1300);
  EXPECT_EQ(store->GetValue(1300), 10);
}

TEST_F(Values, HugeAmountsSaturateInsteadOfWrapping) {
  store->SetValue(1001, 2147483000, false);
  // The sum would be 2147484000, 353 above the largest int, so it stops at 2147483647.
  store->SetRewardValue(1001, 1000);
  EXPECT_EQ(store->GetValue(1001), 2147483647);
  store->SetValue(1200, 5, false);
  // The smallest int has no positive counterpart in an int. Taking it from 5 gives 2147483653,
  // which has to be worked out in a wider type before it is clamped.
  store->ReduceValue(1200, -2147483647 - 1);  // a negative amount adds, but stays in range
  EXPECT_EQ(store->GetValue(1200), 2147483647);
}

}  // namespace
