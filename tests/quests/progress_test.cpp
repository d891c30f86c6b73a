// Daily missions, achievements, level trophies and the lucky offer's timing.
#include "playerdata/store/ItemData.h"
#include "quests/progress/Achievements.h"
#include "quests/progress/LuckyOffer.h"
#include "quests/progress/Missions.h"
#include "quests/progress/Trophies.h"
#include "engine/device/Preferences.h"
#include "framework/core/TimeUtil.h"
#include "tables/CSVTrophy_info.h"
#include "tests/quests/QuestFixture.h"

namespace {

using qtest::Quests;

// Small tables served by the fixture replace the game's, so each expected number can be worked out
// from the rows in view. Missions and achievements are built from JSON records in the player's
// store, and events sent over the shared event bus move their counters. Their controls are
// singletons, so a test that uses one takes an empty instance, calls Init and destroys it at the
// end. The lucky offer keeps its state in Preferences instead, and its test passes the time in by
// hand.
class Progress : public Quests {
 protected:
  void SetUp() override {
    Quests::SetUp();
    // With one resource row a mission can want only one kind, and its cost of 25 energy a chop
    // gives a wanted count of 2.
    Serve("resource_info", {"id", "mission_prize", "energy_per_chop"}, {{"4203", "1", "25"}});
    Serve("item_info", {"id", "mission_prize", "value"},
          {{"1001", "5", "30"}, {"1200", "3", "0"}, {"1400", "2", "150"}});
    Serve("trade_detail_info", {"level", "deal_value"}, {{"6", "100"}, {"9", "130"}});
    // An award reads as type#item#count: 0#103#5 adds 5 to the diamonds when claimed. The target
    // of 0 on 1002 is there for the division in Fraction.
    Serve("achieve_info", {"id", "value", "award"},
          {{"1001", "3", R"(["0#103#5"])"}, {"1002", "0", R"([])"}, {"1003", "5", R"(["0#102#20", "0#103#1"])"}});
  }
  void TearDown() override {
    // The random source is static and would outlive the test, so it is put back to null.
    MissionData::random = nullptr;
    Quests::TearDown();
  }
};

TEST(MissionCounts, WantedCountByEnergyCost) {
  // The cases fit 4 minus a tenth of the cost rounded down, with 1 as the least: 25 gives 4 - 2 =
  // 2, and 90 would give -5 but stays at 1. A cost of -5 rounds down to -1 and gives 5, where
  // plain integer division would give 4.
  const std::pair<int, int> cases[] = {{0, 4}, {9, 4}, {10, 3}, {19, 3}, {25, 2}, {30, 1}, {90, 1}, {-5, 5}};
  for (auto [cost, n] : cases) EXPECT_EQ(MissionData::GetNumByPowerCost(cost), n) << cost;
}

TEST_F(Progress, ADrawWithFewerCandidatesEndsAndSkipsWorthlessItems) {
  // The draw is random, so it is repeated to meet different prizes; the amounts below are checked
  // only for prizes that came up.
  for (int run = 0; run < 20; ++run) {
    MissionData m(0, "");
    ASSERT_EQ(m.item_itds, std::vector<int>{4203}) << "one eligible resource";
    EXPECT_EQ(m.item_nums, std::vector<int>{2});
    EXPECT_EQ(std::count(m.reward_itds.begin(), m.reward_itds.end(), 1200), 0) << "value 0 is never a prize";
    for (std::size_t k = 0; k < m.reward_itds.size(); ++k) {
      if (m.reward_itds[k] == 1001) EXPECT_TRUE(m.reward_nums[k] == 3 || m.reward_nums[k] == 4);
      if (m.reward_itds[k] == 1400) EXPECT_EQ(m.reward_nums[k], 1);
    }
  }
}

TEST_F(Progress, MissionCountingAndClaim) {
  UIMissionControl& control = Singleton<UIMissionControl>::EmptyInstance();
  control.Init();
  ASSERT_EQ(control.MissionDic.size(), 6u);
  auto m = *control.MissionDic.find(0);
  ZVK::EventManager& bus = ZVK::EventManager::Instance();
  // The arguments are the event type, the kind and the amount. Progress is not capped at the 2
  // wanted, so 5 is stored as 5.
  bus.Notify(EventDefine::CheckTask, 3, 4203, 5);
  EXPECT_EQ(m->item_process_nums[0], 5);
  EXPECT_EQ(m->state, 1);
  // A negative amount takes progress back, 5 - 4 = 1, which is below the target again, yet the
  // state does not return to 0.
  bus.Notify(EventDefine::CheckTask, 3, 4203, -4);
  EXPECT_EQ(m->item_process_nums[0], 1);
  EXPECT_EQ(m->state, 1) << "complete stays complete";
  const int diam = UserData::Diam();
  m->ChangeFreezeState();
  EXPECT_EQ(m->state, 2);
  bus.Notify(EventDefine::CheckTask, 3, 4203, 5);
  EXPECT_EQ(m->state, 2) << "claimed stays claimed until the next draw";
  // Claiming a second time leaves the stored record at state 2.
  m->ChangeFreezeState();
  (void)diam;
  EXPECT_NE(store->MissionJsonDic.find(0)->find("\"st\":2"), std::string::npos);
  control.DestoryInstance();
}

TEST_F(Progress, FellingOnTheMapCountsForTheMissionsThatWantTheKind) {
  // The city scene raises [3, record] for each resource it removes.
  UIMissionControl& control = Singleton<UIMissionControl>::EmptyInstance();
  control.Init();
  auto m = *control.MissionDic.find(0);
  ASSERT_EQ(m->item_itds[0], 4203);
  ZVK::EventManager& bus = ZVK::EventManager::Instance();
  // Here the event carries a whole item record instead of a kind and an amount. The kind is its
  // second value, 4203, and each record counts as one.
  bus.Notify(EventDefine::CheckTask, 3, ItemData(100010, 4203, 1, 0, 20, 12, 10));
  bus.Notify(EventDefine::CheckTask, 3, ItemData(100011, 4203, 1, 0, 22, 10, 10));
  EXPECT_EQ(m->item_process_nums[0], 2) << "two saplings, two counted";
  bus.Notify(EventDefine::CheckTask, 3, ItemData(100016, 4207, 1, 0, 14, 9, 10));
  EXPECT_EQ(m->item_process_nums[0], 2) << "another kind leaves it";
  control.DestoryInstance();
}

TEST_F(Progress, AnAchievementsDescriptionShowsItsTargetColouredByProgress) {
  // This replaces the fixture's achievement rows. Each #num# in the text becomes the target, not
  // the progress; progress only picks the colour, and a text without the mark stays as it is.
  Serve("achieve_info", {"id", "value", "des", "award"},
        {{"1001", "5", "砍树#num#次", R"([])"}, {"1002", "2", "#num#和#num#", R"([])"}, {"1003", "3", "无数字", R"([])"}});
  struct Case {
    int id, value;
    const char* want;
  } cases[] = {
      {1001, 0, "砍树<color=#FF3B3B>5</color>次"},
      {1001, 5, "砍树<color=#B6E452>5</color>次"},
      {1002, 1, "<color=#FF3B3B>2</color>和<color=#FF3B3B>2</color>"},
      {1003, 0, "无数字"},
  };
  for (const Case& c : cases) {
    AchieveData a(c.id, "{\"v\":" + std::to_string(c.value) + ",\"t\":0,\"s\":0}");
    EXPECT_EQ(a.Description(), c.want) << c.id << " " << c.value;
  }
}

TEST_F(Progress, AMissionFromAnEarlierDayIsDrawnAnew) {
  // The old record was claimed with 2 of 2 done; the new draw starts at state 0 with nothing
  // counted.
  MissionData old(1, R"({"iid":[4203],"iin":[2],"ipn":[2],"rid":[],"rn":[],"t":1000,"st":2})");
  EXPECT_EQ(old.state, 0);
  EXPECT_EQ(old.item_process_nums, std::vector<int>{0});
  const std::string today = R"({"iid":[4203],"iin":[2],"ipn":[1],"rid":[],"rn":[],"t":)" +
                            std::to_string(static_cast<long long>(ZVK::TimeUtil::timestemp())) + R"(,"st":0})";
  MissionData kept(2, today);
  EXPECT_EQ(kept.item_process_nums, std::vector<int>{1});
}

// Found by fuzzing: a number past int's range in a saved record was cast
// ({"st":1e300} is undefined); such a record is logged as unreadable and made anew.
TEST_F(Progress, RecordsWithNumbersPastAnIntAreMadeAnew) {
  const std::string now = std::to_string(static_cast<long long>(ZVK::TimeUtil::timestemp()));
  struct Case {
    const char* name;
    std::string mission;  // kept when readable: it is from today
    const char* member;   // named in the log line
  };
  const Case cases[] = {
      {"state 1e300", R"({"iid":[4203],"iin":[2],"ipn":[1],"rid":[],"rn":[],"t":)" + now + R"(,"st":1e300})", "\"st\""},
      {"progress 2^31", R"({"iid":[4203],"iin":[2],"ipn":[2147483648],"rid":[],"rn":[],"t":)" + now + "}", "\"ipn\""},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    MissionData m(3, c.mission);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "mission record 3 cannot be read")) << c.name;
    EXPECT_TRUE(log.Contains(c.member)) << c.name;
    EXPECT_EQ(m.state, 0) << c.name;
    // The first record held a progress of 1, so finding it here would mean the record was kept in
    // part.
    EXPECT_NE(m.item_process_nums, std::vector<int>{1}) << c.name;
  }
  engine::LogCapture log;
  AchieveData huge(1001, R"({"v":-1e300,"t":0,"s":0})");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "achievement record 1001 cannot be read"));
  EXPECT_EQ(huge.value, 0);
  // A whole number written as 2.0 is still accepted.
  AchieveData whole(1001, R"({"v":2.0,"t":0,"s":1})");
  EXPECT_EQ(whole.value, 2);
  EXPECT_EQ(whole.state, 1);
}

TEST_F(Progress, AchievementCountersTargetsAndClaims) {
  // The orphan is stored before Init, since that is when the control reads the records. No table
  // row has the id 9999.
  store->AchieveJsonDic.Set(9999, R"({"v":1,"t":0,"s":0})");
  UIAchieveControl& control = Singleton<UIAchieveControl>::EmptyInstance();
  control.Init();
  EXPECT_TRUE(store->AchieveJsonDic.contains(1003)) << "a row new to this player gets its record";
  EXPECT_FALSE(control.AchieveDic.contains(9999)) << "orphan records are left out";
  auto a = *control.AchieveDic.find(1001);
  // The event names no amount, so each one counts 1; the last two of the five find the target of 3
  // already met.
  for (int i = 0; i < 5; ++i) ZVK::EventManager::Instance().Notify(EventDefine::CheckAchieve, 1001);
  EXPECT_EQ(a->value, 3) << "stops at the target";
  EXPECT_EQ(a->state, 1);
  EXPECT_FLOAT_EQ(a->Fraction(), 1.0f);
  EXPECT_FLOAT_EQ((*control.AchieveDic.find(1003))->Fraction(), 0.0f);
  EXPECT_FLOAT_EQ((*control.AchieveDic.find(1002))->Fraction(), 1.0f) << "target 0 guarded";
  const int diam = UserData::Diam();
  a->ChangeFreezeState();
  EXPECT_EQ(UserData::Diam(), diam + 5);
  EXPECT_EQ(a->state, 2);
  control.DestoryInstance();
}

TEST_F(Progress, TrophyScoreAndClaims) {
  // A row's exp is the score that reaches it. The scores below fit that threshold for the level
  // before, plus the player's exp: level 3 gives 40 + 7 = 47. Level 1 has no row before it and
  // uses the first, 20 + 5 = 25.
  Serve("trophy_info", {"exp", "id", "exp_start", "award"},
        {{"20", "1", "0", R"(["0#103#3", "0#102#10"])"}, {"40", "2", "20", R"(["0#103#4"])"}});
  struct Case {
    int level, exp, score;
  } cases[] = {{1, 5, 25}, {2, 5, 25}, {3, 7, 47}};
  for (const Case& c : cases) {
    store->SetValue(UserData::kLevel, c.level, false);
    store->SetValue(UserData::kExp, c.exp, false);
    EXPECT_EQ(trophies::TrophyScore().value_or(-1), c.score) << c.level;
  }
  // The last case left the score at 47, past both thresholds, 20 and 40.
  EXPECT_EQ(trophies::ReachedUnclaimedCount(), 2);
  // Rows are looked up by exp, not by id; the claim mark TA_1 below uses the id.
  auto row = CSVTrophy_info::GetTrophy_info(20);
  const int diam = UserData::Diam();
  EXPECT_TRUE(trophies::Claim(*row));
  EXPECT_FALSE(trophies::Claim(*row));
  EXPECT_EQ(UserData::Diam(), diam + 3);
  EXPECT_EQ(*store->DetailData.find("TA_1"), "1");
  EXPECT_EQ(trophies::ReachedUnclaimedCount(), 1);
  EXPECT_FLOAT_EQ(trophies::ScrollTarget(2), 0.5f);
  Serve("trophy_info", {"exp", "id"}, {{"20", "0"}});
  EXPECT_FLOAT_EQ(trophies::ScrollTarget(2), 0.0f) << "last id 0 guarded";
}

TEST_F(Progress, LuckyOfferCycleInWholeSeconds) {
  // Mind the column order: the offer appears at 30 s, again at 90 s, and the cycle lasts 300 s.
  Serve("lucky_offers", {"offer_id", "offer_reward", "reward_min", "reward_max", "offer_chance", "cooldown_time",
                         "reappear_time", "appear_time"},
        {{"1", "102", "5", "10", "1", "300", "90", "30"}});
  engine::Preferences::DeleteAll();
  // The upper bound is exclusive, so the highest draw from 5 to 10 is 9.
  LuckyOfferTimer::drawAmount = [](int lo, int hi) { return hi - 1; };
  LuckyOfferTimer t;
  ASSERT_TRUE(t.InitTimer(1));
  EXPECT_EQ(t.RewardCount, 9);
  const double start = 1767000000.75;  // present-day stamp: a float would round it by 128 s
  using Tick = LuckyOfferTimer::Tick;
  // The first tick starts the cycle and drops the fraction, so .75 is stored as the whole second.
  EXPECT_EQ(t.TimerUpdate(start), Tick::None);
  EXPECT_EQ(t.cd_ts, 1767000000);
  LuckyOfferTimer again;
  ASSERT_TRUE(again.InitTimer(1));
  // At 50 s the cycle of 300 s is still running, so the second timer keeps the stored start.
  EXPECT_EQ(again.GetCoolDownTS(start + 50), 1767000000) << "read back exactly";
  EXPECT_EQ(t.TimerUpdate(start + 30), Tick::Shown);
  EXPECT_EQ(t.TimerUpdate(start + 30.5), Tick::None) << "each second once";
  // The return value is the share of the ten seconds left: after 4 s it is 6 / 10. The next 6 s
  // use it up and hide the offer.
  EXPECT_NEAR(t.AdvDurationUpdate(4.0f), 0.6f, 1e-5);
  EXPECT_EQ(t.AdvDurationUpdate(6.0f), 0.0f);
  EXPECT_FALSE(t.isShowAdv);
  EXPECT_EQ(t.TimerUpdate(start + 91), Tick::None) << "a skipped second skips the moment";
  LuckyOfferTimer::drawAmount = [](int lo, int) { return lo; };
  // 400 s is past the cooldown, so the amount is drawn again, and the new cycle starts at the
  // current second, not at the 300 s mark where the old one ended.
  EXPECT_EQ(t.TimerUpdate(start + 400), Tick::Restarted);
  EXPECT_EQ(t.RewardCount, 5);
  EXPECT_EQ(t.cd_ts, 1767000400);
  // The draw function is static too, so the fake one must not stay for later tests.
  LuckyOfferTimer::drawAmount = nullptr;
  engine::Preferences::DeleteAll();
}

}  // namespace
