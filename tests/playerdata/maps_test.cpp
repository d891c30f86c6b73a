// Maps, areas, camera positions, free props and the progress records kept as
// detail flags.
#include "engine/device/Preferences.h"
#include "framework/core/TimeUtil.h"
#include "tests/playerdata/PlayerDataFixture.h"

namespace {

using pdtest::Item;
using pdtest::PlayerData;

// Drives one player-data store through map, area, camera, free-prop and progress calls, and checks
// both its live fields and the text flags it writes. Most results are read back through
// GetDetailJson or tempDetailData, so the exact text format of a flag is part of what is tested. A
// reload follows a fixed order: DoDestory, then ProcessDetailData with the stored text, then
// InitData with isFirstLogin false, so that stored records are read instead of defaults being
// made. Tests that serve a smaller table or install a word list replace what the store reads from
// then on.
class Maps : public PlayerData {};

// A stored id counts only if the store accepts it: 30002 is returned as stored, while 30003, 31000
// and the non-numeric x all fall back to 30001.
TEST_F(Maps, TheStartMapFollowsTheStoredFlag) {
  struct Case {
    const char* flag;  // null: no flag
    int map;
  };
  const Case cases[] = {{nullptr, 30001}, {"30002", 30002}, {"30003", 30001}, {"31000", 30001}, {"x", 30001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag ? c.flag : "none");
    // Each row starts without a flag, so the result depends on that row's value alone.
    store->DetailData.clear();
    if (c.flag) store->DetailData.Set("s_m_id", c.flag);
    EXPECT_EQ(store->GetCurStayMapId(), c.map);
  }
  // With no stored map the first row is the start, whatever its id.
  Serve("exmap_info", {"id", "priority"}, {{"30002", "5"}, {"30001", "10"}});
  // The last row left x stored; it must go, or the lookup would not run the case of no stored map.
  store->DetailData.clear();
  EXPECT_EQ(store->GetCurStayMapId(), 30002);
  // With no rows at all the answer is still 30001, so that id is a fixed fallback and is not taken
  // from the table.
  Serve("exmap_info", {"id", "priority"}, {});
  EXPECT_EQ(store->GetCurStayMapId(), 30001);
}

TEST_F(Maps, MakingAMapCurrentRebuildsItsAreas) {
  FirstLogin();
  // A refused map changes nothing: CurMapId stays at -1, the value that means no current map.
  EXPECT_FALSE(store->SetCurSceneData(30003));
  EXPECT_EQ(store->CurMapId, -1);
  ASSERT_TRUE(store->SetCurSceneData(30001));
  EXPECT_EQ(store->CurMapId, 30001);
  EXPECT_EQ(store->GetDetailJson("s_m_id").value_or(""), "30001");
  // The first list holds every area of the map, the next two only the unlocked ones. Ids and types
  // run in parallel, so 101 has type 1 and 102 has type 2.
  EXPECT_EQ(store->curMapAreaId, (std::vector<int>{101, 102, 103}));
  EXPECT_EQ(store->GetCurMapUnLockAreaId(), (std::vector<int>{101, 102}));
  EXPECT_EQ(store->GetCurMapUnLockAreaType(), (std::vector<int>{1, 2}));
  // -1 passes without naming a type. Type 3 fails because its area 103 is still locked, and passes
  // in the next test once 103 is unlocked.
  EXPECT_TRUE(store->CheckCurAreaType(-1));
  EXPECT_TRUE(store->CheckCurAreaType(2));
  EXPECT_FALSE(store->CheckCurAreaType(3));
  EXPECT_FALSE(store->CheckCurAreaType(9)) << "no such area on this map";
  // This asks whether the area belongs to the map, not whether it is unlocked: 103 is locked and
  // still passes.
  EXPECT_TRUE(store->CheckCurMapArea(103));
  EXPECT_FALSE(store->CheckCurMapArea(201));
  EXPECT_TRUE(store->CheckCurMapBuildAble());
  EXPECT_EQ(store->GetAllActiveMapCount(), 2);
}

TEST_F(Maps, UnlockingAnAreaRecordsItAndTellsTheMap) {
  FirstLogin();
  ASSERT_TRUE(store->SetCurSceneData(30001));
  Spy({EventDefine::AreaUnLock});
  store->NetInit();
  store->AddCurMapArea(103);
  EXPECT_TRUE(store->CheckCurAreaId(103));
  EXPECT_TRUE(store->CheckCurAreaType(3));
  EXPECT_EQ(store->GetCurMapUnLockAreaType(), (std::vector<int>{1, 2, 3}));
  // The record is one flag per area, named a_m_id_ plus the id, with the id again as its value.
  EXPECT_EQ(*store->tempDetailData.find("a_m_id_103"), "103");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Int(0), 103);

  // An area of type 0 is recorded but its type joins the list only at the next rebuild.
  Serve("area_info", {"map_id", "area_type", "area_id", "active_always"},
        {{"30001", "1", "101", "1"}, {"30001", "0", "150", "0"}});
  store->AddCurMapArea(150);
  EXPECT_EQ(store->GetCurMapUnLockAreaId().back(), 150);
  EXPECT_EQ(store->GetCurMapUnLockAreaType(), (std::vector<int>{1, 2, 3}));
  // The rebuild works from the two-row table now served. 101 is active always and 150 was recorded
  // above, which gives types 1 and 0; types 2 and 3 disappear with their rows.
  store->RefreshCurMapArea();
  EXPECT_EQ(store->GetCurMapUnLockAreaType(), (std::vector<int>{1, 0}));
}

TEST_F(Maps, CameraPositionsAreKeptPerMap) {
  FirstLogin();
  store->SetCameraLastPos({1.5f, -2.25f});  // no current map: ignored
  // CurMapId is -1 here, so a write that skipped the check would have created exactly this key.
  EXPECT_FALSE(engine::Preferences::HasKey("CameraLastPos-1"));
  ASSERT_TRUE(store->SetCurSceneData(30001));
  store->SetCameraLastPos({1.5f, -2.25f});
  // The two numbers are joined by ~. Both are exact in binary, so the text stays short and reads
  // back to the same values.
  EXPECT_EQ(engine::Preferences::GetString("CameraLastPos30001"), "1.5~-2.25");
  engine::Vector2 back = store->GetCameraLastPos(30001);
  EXPECT_FLOAT_EQ(back.x, 1.5f);
  EXPECT_FLOAT_EQ(back.y, -2.25f);
  engine::Vector2 other = store->GetCameraLastPos(30002);
  EXPECT_EQ(other.x, 0);
  EXPECT_EQ(other.y, 0);
  // Text that does not have the x~y form reads as position zero, just like a map with no stored
  // position.
  engine::Preferences::SetString("CameraLastPos30002", "garbage");
  EXPECT_EQ(store->GetCameraLastPos(30002).x, 0);
}

TEST_F(Maps, FreePropsAreSavedAsOneFlagAndReadBack) {
  FirstLogin();
  store->AddFreeProp(9101);
  store->AddFreeProp(5301);
  // A repeated add changes neither the order nor the number: 9101 keeps its first place and is
  // still written as 9101_1.
  store->AddFreeProp(9101);
  EXPECT_EQ(store->GetDetailJson("SpecialFreeItems").value_or(""), "9101_1~5301_1");
  EXPECT_TRUE(store->CheckPropIsFree(5301));

  // Copied out before the store is torn down, because this text is the only thing carried over to
  // the reload.
  auto text = *store->GetDetailJson("SpecialFreeItems");
  store->DoDestory();
  store->ProcessDetailData({{"SpecialFreeItems", text}});
  // Set before InitData, which would otherwise treat the player as new and not read the stored
  // flag.
  net->isFirstLogin = false;
  store->InitData();
  store->DoInit();
  EXPECT_TRUE(store->CheckPropIsFree(9101));
  EXPECT_TRUE(store->CheckPropIsFree(5301));

  store->RemoveFreeProp(9101);
  store->RemoveFreeProp(5301);
  store->RemoveFreeProp(5301);
  // The fallback x tells two cases apart: the flag must still exist with empty text, not be
  // missing. The second removal of 5301 has no further effect.
  EXPECT_EQ(store->GetDetailJson("SpecialFreeItems").value_or("x"), "");
}

TEST_F(Maps, ACharactersStartingCopyLeavesItsHomeMap) {
  FirstLogin();
  ASSERT_TRUE(store->SetCurSceneData(30001));
  EXPECT_EQ(store->DelectMapRole(10001), -1) << "no home map";
  // The return value is the key of the copy taken off the map, here 100008, or -1 when there was
  // nothing to take. The same key must be gone from SceneDataDic, and a second call finds no copy.
  EXPECT_EQ(store->DelectMapRole(10003), 100008);
  EXPECT_FALSE(store->SceneDataDic.find(30001)->contains(100008));
  EXPECT_EQ(store->DelectMapRole(10003), -1) << "no copy left";
}

// ---------------------------------------------------------------- progress records

class Progress : public PlayerData {};

// A trophy has two steps: AddGetTrophyAward records it as unclaimed, and ChangeGetTrophyAwardState
// marks it claimed. Adding it again returns false and leaves the 1 in TA_3 alone, so an award
// cannot be claimed twice this way.
TEST_F(Progress, TrophiesAreGrantedOnceAndClaimed) {
  EXPECT_TRUE(store->AddGetTrophyAward(3));
  EXPECT_FALSE(store->CheckAlreadyGetTrophyAward(3));
  store->ChangeGetTrophyAwardState(3);
  EXPECT_TRUE(store->CheckAlreadyGetTrophyAward(3));
  EXPECT_FALSE(store->AddGetTrophyAward(3));
  EXPECT_TRUE(store->CheckAlreadyGetTrophyAward(3)) << "a claimed trophy is not reset";
  EXPECT_EQ(*store->tempDetailData.find("TA_3"), "1");
}

TEST_F(Progress, MissionsAndAchievementsAreJoinedIntoOneFlagEach) {
  store->SaveMissionJson();
  EXPECT_FALSE(store->GetDetailJson("mission")) << "an empty map writes nothing";
  store->SetMissionJson(0, "{\"a\":1}");
  store->SetMissionJson(1, "{}");
  // All records share one flag as key~text~key~text, in one line, so two records make four fields.
  EXPECT_EQ(store->GetDetailJson("mission").value_or(""), "0~{\"a\":1}~1~{}");
  engine::LogCapture log;
  // The refused save leaves the flag at the text of the last good save, and the failure is only
  // logged.
  store->SetMissionJson(2, "{\"x\":\"a~b\"}");
  EXPECT_EQ(store->GetDetailJson("mission").value_or(""), "0~{\"a\":1}~1~{}") << "a text with ~ would break the flag";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SaveMissionJson error"));
  store->SetAchieveJson(1001, "{\"v\":2}");
  EXPECT_EQ(store->GetDetailJson("achieve").value_or(""), "1001~{\"v\":2}");
}

TEST_F(Progress, StoredRecordsAreReadBackAtLoginAndDefaultsMadeOtherwise) {
  // The mission text has four fields, so two pairs load. The achieve text has three: 1001 loads
  // with its text, then oops is neither a number nor followed by a text, and reading stops with an
  // error.
  store->ProcessDetailData({{"mission", "3~{\"st\":1}~4~{}"}, {"achieve", "1001~{\"v\":5}~oops"}});
  net->isFirstLogin = false;
  engine::LogCapture log;
  store->InitData();
  EXPECT_EQ(store->MissionJsonDic.size(), 2u);
  EXPECT_EQ(*store->MissionJsonDic.find(3), "{\"st\":1}");
  EXPECT_EQ(store->AchieveJsonDic.size(), 1u) << "the pairs before the failure stay";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LoadAchieveJson error:"));

  // The second login is a first one, so six missions and two achievements are made fresh.
  // Achievement 1001 has v 0 again, not the 5 loaded above, which shows that nothing survived
  // DoDestory.
  store->DoDestory();
  FirstLogin();
  EXPECT_EQ(store->MissionJsonDic.size(), 6u);
  EXPECT_EQ(store->AchieveJsonDic.size(), 2u);
  EXPECT_EQ(*store->AchieveJsonDic.find(1001), "{\"v\":0,\"t\":0.0,\"s\":0}");
  EXPECT_EQ(*store->MissionJsonDic.find(5), "{\"iid\":[],\"iin\":[],\"ipn\":[],\"rid\":[],\"rn\":[],\"t\":0.0,\"st\":0}");
}

TEST_F(Progress, TheDailyGiftCountRestartsOnANewDay) {
  // One hour before today's midnight is yesterday at whatever hour the test runs; a fixed offset
  // from the current time might not be.
  const double yesterday = ZVK::TimeUtil::GetTodayMidnightTimeStemp() - 3600;
  store->ProcessDetailData({{"sendPower", "4~" + playerdata::DoubleText(yesterday)}});
  net->isFirstLogin = false;
  store->InitData();
  EXPECT_EQ(store->CurSendPowerCount, 0);
  const std::string flag = store->GetDetailJson("sendPower").value_or("");
  // The flag is count~time. Finding 0~ at position 0 checks the count only, since the time part
  // differs on each run.
  EXPECT_EQ(flag.rfind("0~", 0), 0u);
  EXPECT_TRUE(store->tempDetailData.contains("sendPower"));
  store->ChangeSendPowerData();
  EXPECT_EQ(store->CurSendPowerCount, 1);
  EXPECT_EQ(store->GetDetailJson("sendPower").value_or("").rfind("1~", 0), 0u);

  // Today's record stays; a record of the wrong shape is left alone.
  store->DoDestory();
  store->ProcessDetailData({{"sendPower", "3~" + playerdata::DoubleText(ZVK::TimeUtil::timestemp())}});
  store->InitData();
  EXPECT_EQ(store->CurSendPowerCount, 3);
  // Three fields instead of two: the count cannot be told from the time, so the call must not
  // rewrite the flag.
  store->DetailData.Set("sendPower", "1~2~3");
  store->ChangeSendPowerData();
  EXPECT_EQ(store->GetDetailJson("sendPower").value_or(""), "1~2~3");
}

// Found by fuzzing: a stored count of 2147483647 overflowed when one more gift was counted.
TEST_F(Progress, AGiftCountThatCannotGrowIsLeftAlone) {
  const std::string stored = "2147483647~" + playerdata::DoubleText(ZVK::TimeUtil::timestemp());
  store->DetailData.Set("sendPower", stored);
  // 5 differs from the stored count and from zero, so a value loaded or reset by mistake would
  // show.
  store->CurSendPowerCount = 5;
  engine::LogCapture log;
  store->ChangeSendPowerData();
  EXPECT_EQ(store->GetDetailJson("sendPower").value_or(""), stored);
  EXPECT_EQ(store->CurSendPowerCount, 5);
  EXPECT_FALSE(store->tempDetailData.contains("sendPower"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot grow"));
}

TEST_F(Progress, GiftsAndUnreadMarksUseThePlayersNumberAsKey) {
  // This number does not fit a 32-bit int but is exact as a double. The key must be its plain
  // digits, with no exponent or decimal point, or the flag would not be found again.
  const double sender = 123456789012.0;
  store->GetFriendSendPower(sender);
  EXPECT_EQ(store->GetDetailJson("123456789012").value_or(""), "0");
  EXPECT_FALSE(store->CheckAlreadyGetPowerState(sender));
  store->ChangeFriendSendPowerState(sender);
  EXPECT_TRUE(store->CheckAlreadyGetPowerState(sender));
  store->GetFriendSendPower(sender);
  EXPECT_TRUE(store->CheckAlreadyGetPowerState(sender)) << "a taken gift stays taken";

  // The two forms answer opposite questions. Without an id the result is true when some message is
  // unread; with an id it is true when that message is not unread. So with nothing stored the
  // first is false and the second true.
  EXPECT_FALSE(store->CheckAlreadyReadMessage());
  EXPECT_TRUE(store->CheckAlreadyReadMessage(42));
  store->ChangeNotReadMessage(42);
  EXPECT_FALSE(store->DetailData.contains("nr_42")) << "creates nothing";
  store->AddNotReadMessage(42);
  EXPECT_FALSE(store->CheckAlreadyReadMessage(42));
  EXPECT_TRUE(store->CheckAlreadyReadMessage());
  store->ChangeNotReadMessage(42);
  EXPECT_TRUE(store->CheckAlreadyReadMessage(42));
  EXPECT_FALSE(store->CheckAlreadyReadMessage());
}

TEST_F(Progress, SensitiveWordsAreFoundAnywhereInAText) {
  // The loader is replaced by one that ignores its argument and returns three words separated by
  // 、, so the test does not depend on the real word list.
  auto text = CSVManager::loadTextResource.Install([](const std::string&) -> std::optional<std::string> {
    return std::string("傻瓜、笨蛋、坏");
  });
  CSVManager::Instance().DoInitSensititeWord();
  EXPECT_TRUE(UserData::HaveBanChar("你真是个傻瓜啊"));
  EXPECT_TRUE(UserData::HaveBanChar("坏"));
  EXPECT_TRUE(UserData::HaveBanChar("abc坏"));
  // Both characters of 傻瓜 are present but not side by side, so the word does not match.
  EXPECT_FALSE(UserData::HaveBanChar("傻了瓜"));
  EXPECT_FALSE(UserData::HaveBanChar(""));
  text.Reset();
  // The manager is a singleton that outlives the test, so the words are cleared lest later tests
  // see them.
  CSVManager::Instance().sensitite_word.clear();
}

// The bounded scan gives the verdicts of looking up every part of the text, on
// every short text over a small alphabet (stray continuation bytes included),
// and a long text costs little.
TEST_F(Progress, SensitiveWordScanMatchesLookingUpEveryPart) {
  // The list is awkward on purpose: 、、 yields an empty word, and the last word is a lone
  // continuation byte, which is also the last byte of 好. Neither may cause a match inside a proper
  // character.
  auto text = CSVManager::loadTextResource.Install([](const std::string&) -> std::optional<std::string> {
    return std::string("傻瓜、坏、ab、、\xBD");
  });
  CSVManager::Instance().DoInitSensititeWord();
  // The slow reference answer. It notes where each character starts (a byte not of the form
  // 10xxxxxx) and the end of the text, then looks up every stretch between two such points. An
  // empty text has only the end point, so it gives false.
  auto everyPart = [](const std::string& s) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < s.size(); ++i)
      if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    starts.push_back(s.size());
    for (std::size_t a = 0; a + 1 < starts.size(); ++a)
      for (std::size_t b = a + 1; b < starts.size(); ++b)
        if (SensitiveData::Instance().IsBanWord(s.substr(starts[a], starts[b] - starts[a]))) return true;
    return false;
  };
  const std::vector<std::string> pieces = {"傻", "瓜", "坏", "a", "b", "\xBD", "好"};
  std::vector<std::string> texts = {""};
  // Builds the texts length by length: from and to bound those of the previous length, and to is
  // fixed before the loop because texts grows inside it. With seven pieces this gives 1 + 7 + 49 +
  // 343 + 2401 = 2801 texts.
  for (std::size_t from = 0, len = 1; len <= 4; ++len) {
    const std::size_t to = texts.size();
    for (std::size_t i = from; i < to; ++i)
      for (const std::string& p : pieces) texts.push_back(texts[i] + p);
    from = to;
  }
  int refused = 0;
  for (const std::string& t : texts) {
    EXPECT_EQ(UserData::HaveBanChar(t), everyPart(t)) << t;
    refused += everyPart(t);
  }
  // Without this the comparison could pass with both sides answering false every time.
  EXPECT_GT(refused, 100);
  std::string clean;
  // 4000 characters of three bytes each are 12000 bytes, still short enough to be scanned, and a
  // word at the very end must be found.
  for (int i = 0; i < 4000; ++i) clean += "好";
  EXPECT_FALSE(UserData::HaveBanChar(clean));
  EXPECT_TRUE(UserData::HaveBanChar(clean + "傻瓜"));
  // No listed word occurs here, so true can also mean that the text was refused for its length.
  EXPECT_TRUE(UserData::HaveBanChar(std::string(70000, 'x'))) << "too long to check";
  text.Reset();
  CSVManager::Instance().sensitite_word.clear();
}

TEST_F(Progress, PowerRecoveryStartReadsUnreadableTextAsZero) {
  EXPECT_EQ(store->GetPowerRecovryStartTime(), 0);
  store->DetailData.Set("101_recovry", "soon");
  EXPECT_EQ(store->GetPowerRecovryStartTime(), 0);
  store->RefreshPowerRecovryStartTime();
  // The two clock readings are taken at different moments, hence the tolerance of 5 seconds.
  EXPECT_NEAR(store->GetPowerRecovryStartTime(), ZVK::TimeUtil::timestemp(), 5);
  EXPECT_FALSE(store->SetDetailJson("", "x", true));
  EXPECT_FALSE(store->GetDetailJson("absent"));
}

}  // namespace
