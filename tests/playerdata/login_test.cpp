// The intake of the download, the order in which maps are asked for, and the
// teardown at logout.
#include "engine/device/Log.h"
#include "framework/core/TimeUtil.h"
#include "tests/playerdata/PlayerDataFixture.h"

namespace {

using pdtest::Item;
using pdtest::PlayerData;

class Login : public PlayerData {};

TEST_F(Login, EachKindIsTakenInAsTheServerSentIt) {
  store->ProcessBaseDataData({{100, 4}, {103, 9}});
  store->ProcessBaseDataData({});
  EXPECT_EQ(UserData::Level(), 4) << "an empty reply keeps the values";

  // Written straight into the store to stand for a value held before the reply comes.
  store->DetailData.Set("TA_3", "1");
  store->ProcessDetailData({{"s_m_id", "30002"}, {"TA_3", ""}});
  EXPECT_EQ(store->GetDetailJson("s_m_id").value_or(""), "30002");
  EXPECT_EQ(store->GetDetailJson("TA_3").value_or(""), "1") << "an empty text never replaces a stored one";

  // An entry with empty text creates no record at all, and the same holds for the tasks below.
  store->ProcessItemDataData({{100003, "{\"lv\":10}"}, {100004, ""}});
  EXPECT_TRUE(store->GetJson(100003));
  EXPECT_FALSE(store->GetJson(100004));

  store->ProcessTaskDataData({{1, "t"}, {2, ""}});
  EXPECT_EQ(store->TaskData.size(), 1u);
}

TEST_F(Login, SceneAndDeleteRepliesRecordTheirMapEvenWhenEmpty) {
  // Entry 5 has no text and is dropped, so only 6 is listed. The empty reply for 30002 must still
  // leave a list behind, since that is how the download sees that a map has been answered.
  store->ProcessSceneData(30001, {{5, ""}, {6, Item(6, 5201)}});
  const ::SceneData* lists = store->SceneData.find(30001);
  ASSERT_TRUE(lists);
  EXPECT_EQ(lists->ind, std::vector<int>{6});
  store->ProcessSceneData(30002, {});
  ASSERT_TRUE(store->SceneData.find(30002));
  EXPECT_TRUE(store->SceneData.find(30002)->ind.empty());

  // The list of a map keeps what the server sent, repeats included. The flat DelectData merges all
  // maps without repeats: 7, 7, 8 and then 8, 9 give 7, 8, 9.
  store->ProcessDelectData(30001, {7, 7, 8});
  EXPECT_EQ(*store->DelectDataDic.find(30001), (std::vector<int>{7, 7, 8}));
  store->ProcessDelectData(30002, {8, 9});
  EXPECT_EQ(store->DelectData, (std::vector<int>{7, 8, 9}));
}

// An entry that cannot be read hides nothing after it, and one with odd
// values is logged and kept as the server has it.
TEST_F(Login, OneBadSceneEntryHidesNoOtherAndOddValuesAreKept) {
  // With the flag off, InitData places what the server listed instead of starting from the layout.
  net->isFirstLogin = false;
  store->ProcessSceneData(30001, {{7, "not json"},
                                  {100005, Item(100005, 5201, 8, 12, -3, -1, -2)},
                                  {100009, Item(100009, 5301, 3, 3)}});
  // The capture starts after the intake, so both messages come from InitData. Intake accepts the
  // unreadable text; it is parsed only here.
  engine::LogCapture log;
  store->InitData();
  const ItemDict* placed = store->SceneDataDic.find(30001);
  ASSERT_TRUE(placed);
  const ItemDataPtr* odd = placed->find(100005);
  ASSERT_TRUE(odd && *odd);
  EXPECT_EQ((*odd)->n, -3);
  EXPECT_EQ((*odd)->l, -1);
  EXPECT_EQ((*odd)->p, -2);
  EXPECT_TRUE(placed->contains(100009)) << "the entry after the bad one";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "negative count"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "map 30001"));
}

TEST_F(Login, TheDownloadAsksForEveryActiveMapOnceAndMovesOn) {
  // Active maps in table order: 30001, 30002 (30003 has priority 0).
  std::vector<int> asked;
  // Ten steps are more than the maps need. If the store kept asking for the same map, the
  // comparison below would fail instead of the loop running forever.
  for (int step = 0; step < 10; ++step) {
    const int map = store->GetAllActiveMapIdWithSceneData();
    if (map < 1) break;
    asked.push_back(map);
    store->ProcessSceneData(map, {});
  }
  EXPECT_EQ(asked, (std::vector<int>{30001, 30002}));

  // Delete lists are tracked apart from scene lists, so having every scene answered does not
  // shorten this second round.
  asked.clear();
  for (int step = 0; step < 10; ++step) {
    const int map = store->GetAllActiveMapIdWithDelectData();
    if (map < 1) break;
    asked.push_back(map);
    store->ProcessDelectData(map, {});
  }
  EXPECT_EQ(asked, (std::vector<int>{30001, 30002}));
}

TEST_F(Login, AReplyNamingAnotherMapStillAnswersTheOneAskedFor) {
  engine::LogCapture log;
  EXPECT_EQ(store->GetAllActiveMapIdWithSceneData(), 30001);
  // A reply answers the map last asked for, whatever number it carries, so 30001 is closed with an
  // empty list. Otherwise the store would ask for it again and the login would not move on. Once
  // no map is left, the result is -1.
  store->ProcessSceneData(0, {});  // a server that does not know the map
  EXPECT_EQ(store->GetAllActiveMapIdWithSceneData(), 30002);
  store->ProcessSceneData(30002, {});
  EXPECT_EQ(store->GetAllActiveMapIdWithSceneData(), -1);

  EXPECT_EQ(store->GetAllActiveMapIdWithDelectData(), 30001);
  store->ProcessDelectData(31999, {});
  EXPECT_EQ(store->GetAllActiveMapIdWithDelectData(), 30002);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "counts as empty"));
}

TEST_F(Login, LogoutLeavesNothingOfTheAccountBehind) {
  // Fills the store through its intake calls and the client's lists by hand, so that the checks
  // for emptiness after the teardown have something to prove.
  store->ProcessBaseDataData({{100, 5}, {10003, 1}});
  store->ProcessDetailData({{"a_m_id_103", "103"}, {"SpecialFreeItems", "5301_1"}});
  store->ProcessItemDataData({{100003, "{\"lv\":20}"}});
  store->ProcessTaskDataData({{1, "t"}});
  store->ProcessSceneData(30001, {{200001, Item(200001, 5201)}});
  store->ProcessDelectData(30001, {100006});
  net->isFirstLogin = false;
  net->isLogined = true;
  net->playerId = 77;
  net->roleName = "甲";
  net->TempFriendList.push_back({});
  net->TempBlackList.push_back({});
  net->TempApplyList.push_back({});
  net->TempRecommendList.push_back({});
  net->TempPrivateChatList.push_back({});
  net->TempWorldChatList.push_back({});
  net->TempGangChatList.push_back({});
  store->InitData();
  store->DoInit();
  // Entering a map builds the state that belongs to the current map, and the value set after it is
  // still pending when the teardown comes.
  ASSERT_TRUE(store->SetCurSceneData(30001));
  store->SetValue(103, 8, true);

  store->DoDestory();
  EXPECT_FALSE(store->isInit);
  EXPECT_TRUE(store->BaseData.empty());
  EXPECT_TRUE(store->DetailData.empty());
  EXPECT_TRUE(store->ItemData.empty());
  EXPECT_TRUE(store->TaskData.empty());
  EXPECT_TRUE(store->SceneData.empty());
  EXPECT_TRUE(store->DelectData.empty());
  EXPECT_TRUE(store->DelectDataDic.empty());
  EXPECT_TRUE(store->SceneDataDic.empty());
  EXPECT_TRUE(store->ItemDataList.empty());
  EXPECT_TRUE(store->BuildJsonDic.empty());
  EXPECT_TRUE(store->FarmlandJsonDic.empty());
  EXPECT_TRUE(store->OriginalItemData.empty());
  EXPECT_TRUE(store->roles.empty());
  EXPECT_TRUE(store->tempBaseData.empty());
  EXPECT_TRUE(store->AchieveJsonDic.empty());
  EXPECT_TRUE(store->curMapUnLockAreaId.empty());
  EXPECT_FALSE(store->CheckPropIsFree(5301));
  EXPECT_EQ(store->CurMapId, -1);
  // The network client's session goes too.
  EXPECT_FALSE(net->isLogined);
  EXPECT_EQ(net->playerId, 0);
  EXPECT_TRUE(net->roleName.empty());
  EXPECT_TRUE(net->TempFriendList.empty());
  EXPECT_TRUE(net->TempBlackList.empty());
  EXPECT_TRUE(net->TempApplyList.empty());
  EXPECT_TRUE(net->TempRecommendList.empty());
  EXPECT_TRUE(net->TempPrivateChatList.empty());
  EXPECT_TRUE(net->TempWorldChatList.empty());
  EXPECT_TRUE(net->TempGangChatList.empty());
  // Its listeners are gone: a capacity change no longer reaches the store.
  UserData::VolumeMax = 42;
  ZVK::EventManager::Instance().NotifyEvent(EventDefine::RefreshVolumeMax);
  EXPECT_EQ(UserData::VolumeMax, 42);

  store->DoDestory();  // a second teardown changes nothing
  EXPECT_TRUE(store->BaseData.empty());

  // The next account, a first login, finds only its own defaults.
  FirstLogin();
  EXPECT_EQ(UserData::Level(), 1);
  EXPECT_EQ(store->GetValue(10003), 0);
  EXPECT_FALSE(store->CheckCurAreaId(103));
  // 200001 came from the old account's scene list and must be gone. 100006, which that account had
  // deleted, is back because the layout places it.
  EXPECT_FALSE(store->SceneDataDic.find(30001)->contains(200001));
  EXPECT_TRUE(store->SceneDataDic.find(30001)->contains(100006));
  // The old account had this building at level 20, so a 10 here shows a new record and not a
  // leftover.
  ItemData storehouse(100003, 5001, 1, 0, 6, 22, 10);
  BuildJson rec;
  ASSERT_TRUE(store->GetBuildJson(storehouse, rec));
  EXPECT_EQ(rec.lv, 10);
}

TEST_F(Login, ALostConnectionDuringTheDownloadStillEmptiesTheStore) {
  store->ProcessBaseDataData({{100, 9}, {103, 500}});
  store->ProcessDetailData({{"a_m_id_103", "103"}});
  net->isLogined = true;
  // Only intake calls have run, so the store is not initialised yet. The teardown must do its work
  // all the same and may not return early because isInit is false.
  ASSERT_FALSE(store->isInit);
  store->DoDestory();
  EXPECT_TRUE(store->BaseData.empty());
  EXPECT_TRUE(store->DetailData.empty());
  EXPECT_FALSE(net->isLogined);
}

TEST_F(Login, APendingValueFollowUpDiesWithTheTeardown) {
  Spy({EventDefine::MenuStoreBoxVolumeTip});
  // The change schedules its follow-up for the next frame, and the teardown comes before that
  // frame. If the follow-up survived, it would raise the spied event in an emptied store.
  store->SetValue(1001, 3, true);
  store->DoDestory();
  backend.Frame();
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(store->tempBaseData.empty());
  store->SetValue(1001, 1, false);  // and the next change schedules afresh
  // One event shows that the teardown also forgot that a follow-up was scheduled. Had it dropped
  // only the run and kept the mark, this change would stay silent.
  backend.Frame();
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(Login, TheTutorialBlockFollowsItsEvent) {
  FirstLogin();
  // The arguments are a switch, the process and the task. Switching off needs no more than false
  // and removes the block.
  ZVK::EventManager::Instance().Notify(EventDefine::Block, true, 2, 1000004);
  ASSERT_TRUE(store->curBlock);
  EXPECT_EQ(store->curBlock->process, 2);
  EXPECT_EQ(store->curBlock->task, 1000004);
  ZVK::EventManager::Instance().Notify(EventDefine::Block, false);
  EXPECT_FALSE(store->curBlock);
  // The text is expected under its process number among the changed tasks.
  EXPECT_TRUE(store->SetTaskProcessJson(3, "{}", true));
  EXPECT_EQ(*store->tempTaskData.find(3), "{}");
}

TEST_F(Login, EventsOnTodayAreActive) {
  engine::Vector3 today = ZVK::TimeUtil::GetYearMonthDay();
  const int y = static_cast<int>(today.x);
  // Table dates are written as [day, month, year]. Event 1 runs from last January to the end of
  // next year and so covers today on any date, event 2 starts only next year, and event 3 has a
  // start date with two parts and must not count as active.
  auto date = [](int d, int m, int yy) {
    return "[" + std::to_string(d) + ", " + std::to_string(m) + ", " + std::to_string(yy) + "]";
  };
  Serve("event_info", {"id", "map_start_date", "map_end_date"},
        {{"1", date(1, 1, y - 1), date(31, 12, y + 1)},
         {"2", date(1, 1, y + 1), date(31, 12, y + 1)},
         {"3", "[1, 1]", date(31, 12, y + 1)}});
  FirstLogin();
  EXPECT_TRUE(store->CheckEventActive(1));
  EXPECT_FALSE(store->CheckEventActive(2));
  EXPECT_FALSE(store->CheckEventActive(3));
  // The active events are worked out at login, so a teardown followed by another login has to find
  // event 1 again.
  store->DoDestory();
  FirstLogin();  // built anew at the next login
  EXPECT_TRUE(store->CheckEventActive(1));
}

}  // namespace
