// The tutorial block: its events and the queries map items and screens ask.
#include "tests/quests/QuestFixture.h"

namespace {

using qtest::Quests;

// One block is driven through its whole life, so each step builds on the one before it. Bus
// notifications and direct store calls change the block, and after a change the test reads the
// store's answers and the recorded broadcasts. The checks cannot be reordered freely, because a
// tap or a forced block alters what later queries return.
TEST_F(Quests, BlockEventsAndQueries) {
  Spy({EventDefine::BlockBroadcast});
  ZVK::EventManager& bus = ZVK::EventManager::Instance();
  store->RemoveBlock();
  EXPECT_TRUE(events.empty()) << "removing no block raises nothing";
  store->ClearBlock();
  ASSERT_EQ(events.size(), 1u) << "clearing always raises";

  events.clear();
  bus.Notify(EventDefine::Block, true, 6, 1000006);  // targets [101], ban type 12
  bus.Notify(EventDefine::Block, true, 1, 1000001);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(store->GetCurBlockProcessId(), 6) << "the first block stays";
  int task = 0;
  EXPECT_TRUE(store->CheckBlock(&task));
  EXPECT_EQ(task, 1000006);

  struct Query {
    const char* name;
    bool blocked;
    bool actual;
  };
  // The answers are computed while this table is filled, so they belong to the state before the
  // tap and the forcing below. One target is enough for a list: 7 is no target, 101 is.
  const Query before[] = {
      {"target", false, store->CheckBlock(101)},
      {"other item", true, store->CheckBlock(102)},
      {"list with a target", false, store->CheckBlock(std::optional<std::vector<int>>({7, 101}))},
      {"empty list", true, store->CheckBlock(std::optional<std::vector<int>>(std::vector<int>{}))},
      {"absent list", true, store->CheckBlock(std::optional<std::vector<int>>())},
  };
  for (const Query& q : before) EXPECT_EQ(q.actual, q.blocked) << q.name;

  EXPECT_FALSE(store->CheckCurBlockIsClickedBlock());
  store->SetCurBlockClicked();
  EXPECT_TRUE(store->CheckCurBlockIsClickedBlock()) << "ban type 12 allows one tap";

  store->ForceBlock();
  EXPECT_TRUE(store->CheckBlock(101)) << "forced: targets too";
  bus.Notify(EventDefine::Block, false);
  EXPECT_FALSE(store->CheckBlock());
  EXPECT_FALSE(store->CheckBlock(102));
  EXPECT_EQ(store->GetCurBlockProcessId(), -1);
  EXPECT_FALSE(store->GetCurBlockTaskInfo());
  ASSERT_EQ(events.size(), 3u);
  // The fallback is true, so a missing argument would fail here as well.
  EXPECT_FALSE(ZVK::EventArgOr<bool>(events[2].args, 0, true));
}

}  // namespace
