// The anti-addiction gate: verdicts over (age, time of day, minutes played,
// spend), the calendar windows across the new year, the record it keeps, and
// the real-name checks. The wall clock is the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/WallClock.h"
#include "engine/device/Log.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/DateTime.h"
#include "framework/core/EventManager.h"
#include "framework/core/TipPrompt.h"
#include "platform/antiaddiction/AntiAddictionSystemManager.h"

namespace {

using ZVK::DateTime;
using Gate = AntiAddictionSystemManager;

constexpr std::int64_t kMinute = 60000;

DateTime At(int y, int mo, int d, int h = 10, int mi = 0, int s = 0) { return *DateTime::FromDate(y, mo, d, h, mi, s); }

// Identity numbers written out by hand (region, birth date, sequence, check).
constexpr const char* kAdult30 = "110101199601151233";        // 1996-01-15
constexpr const char* kBorn18Today = "440301200803041238";    // 2008-03-04
constexpr const char* kBorn18Tomorrow = "440301200803051233"; // 2008-03-05
constexpr const char* kMinor17 = "310101200901101230";        // 2009-01-10
constexpr const char* kMinor16 = "310101200903101234";        // 2009-03-10: 17 by year, 16 by date
constexpr const char* kMinor15 = "320102201012011238";        // 2010-12-01
constexpr const char* kMinor8 = "33010620170601123x";         // 2017-06-01
constexpr const char* kFuture = "110101202701011232";         // 2027-01-01
constexpr const char* kName = "张三";

class AntiAddictionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("anti-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "S.json") << R"({"objects": [{"name": "Ground"}]})";
    engine::HeadlessConfig cfg;
    cfg.sceneFolder = dir;
    backend.Init(cfg);
    engine::SceneManager::LoadScene("S");
    backend.Frame();
    engine::WallClock::SetSource([this] { return now.ms; });
    hooks.push_back(Gate::loadRecord.Install([this] { return record; }));
    hooks.push_back(Gate::saveRecord.Install([this](const std::string& r) {
      record = r;
      ++saves;
    }));
    hooks.push_back(Gate::saveInterval.Install([] { return 10; }));
    auto& bus = ZVK::EventManager::Instance();
    bus.AddEventListener(EventDefine::LOGIN_STATE, ZVK::EventManager::EventDelegate::Keyed(this, 1, [this](const ZVK::EventArgs& a) {
                           if (const int* s = ZVK::EventArg<int>(a, 0)) steps.push_back(*s);
                         }));
  }
  void TearDown() override {
    ZVK::EventManager::Instance().RemoveEventListener(
        EventDefine::LOGIN_STATE, ZVK::EventManager::EventDelegate::Keyed(this, 1, [](const ZVK::EventArgs&) {}));
    hooks.clear();
    engine::WallClock::Reset();
    backend.Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  Gate& gate() { return *Gate::Instance(); }
  void Play(int minutes) { now = now.AddMilliseconds(minutes * kMinute); }

  // A new login: the gate entry, then the real-name entry when an identity is given.
  TipsEventType Enter(const char* id, const std::string& name = kName) {
    gate().DoInit();
    if (!id) return TipsEventType::VerifyFailed;
    TipsEventType kind = gate().SubmitRealName(name, id);
    if (kind == TipsEventType::VerifyPassAdult || kind == TipsEventType::VerifyPassChild) gate().Skip();
    return kind;
  }

  engine::HeadlessBackend backend;
  std::filesystem::path dir;
  DateTime now = At(2026, 3, 4);  // a Wednesday
  std::optional<std::string> record;
  int saves = 0;
  std::vector<engine::HookToken> hooks;
  std::vector<int> steps;
  engine::LogCapture log;
};

// ---- verdicts ----

struct VerdictCase {
  const char* what;
  const char* id;  // null: a visitor who never passed the real-name check
  DateTime at;
  int minutesPlayed;
  int spend;
  TipsEventType verdict;
  int age;
  // At the end of the play:
  bool withinHours;
  bool limitReached;
  bool purchaseAllowed;
};

TEST_F(AntiAddictionTest, VerdictTable) {
  const VerdictCase cases[] = {
      {"adult plays and pays without limits", kAdult30, At(2026, 3, 4, 13, 0), 600, 5000,
       TipsEventType::VerifyPassAdult, 30, false, false, true},
      {"eighteenth birthday today is an adult", kBorn18Today, At(2026, 3, 4), 200, 1000, TipsEventType::VerifyPassAdult,
       18, true, false, true},
      {"eighteenth birthday tomorrow is still a minor", kBorn18Tomorrow, At(2026, 3, 4), 89, 100,
       TipsEventType::VerifyPassChild, 17, true, false, true},
      {"minor on a weekday: 89 minutes are within 90", kMinor17, At(2026, 3, 4), 89, 100, TipsEventType::VerifyPassChild,
       17, true, false, true},
      {"minor on a weekday: 90 minutes reach the limit", kMinor17, At(2026, 3, 4), 90, 101,
       TipsEventType::VerifyPassChild, 17, true, true, false},
      {"minor on Saturday: 179 minutes are within 180", kMinor17, At(2026, 3, 7), 179, 100,
       TipsEventType::VerifyPassChild, 17, true, false, true},
      {"minor on Sunday: 180 minutes reach the limit", kMinor17, At(2026, 3, 8), 180, 100,
       TipsEventType::VerifyPassChild, 17, true, true, true},
      {"age from the birth date, not the year: 16", kMinor16, At(2026, 3, 4), 10, 51, TipsEventType::VerifyPassChild,
       16, true, false, false},
      {"minor at 21:59 is within the hours", kMinor15, At(2026, 3, 4, 21, 59), 0, 50, TipsEventType::VerifyPassChild,
       15, true, false, true},
      {"minor at 22:00 is in the curfew", kMinor15, At(2026, 3, 4, 22, 0), 0, 51, TipsEventType::VerifyPassChild, 15,
       false, false, false},
      {"minor at 07:59 is in the curfew", kMinor15, At(2026, 3, 4, 7, 59), 0, 1, TipsEventType::VerifyPassChild, 15,
       false, false, true},
      {"a child of 8 cannot pay at all", kMinor8, At(2026, 3, 4), 0, 1, TipsEventType::VerifyPassChild, 8, true, false,
       false},
      {"a birth date in the future fails", kFuture, At(2026, 3, 4), 59, 1, TipsEventType::VerifyFailed, -1, true,
       false, false},
      {"visitor: 59 minutes are within 60", nullptr, At(2026, 3, 4), 59, 1, TipsEventType::VerifyFailed, 0, true,
       false, false},
      {"visitor: 60 minutes reach the limit", nullptr, At(2026, 3, 4), 60, 1, TipsEventType::VerifyFailed, 0, true, true,
       false},
      {"minor playing over New Year's midnight starts a new day", kMinor17, At(2025, 12, 31, 23, 0), 90, 50,
       TipsEventType::VerifyPassChild, 16, false, false, true},
  };
  for (const VerdictCase& c : cases) {
    SCOPED_TRACE(c.what);
    record.reset();
    now = c.at;
    const TipsEventType kind = Enter(c.id);
    EXPECT_EQ(kind, c.verdict);
    if (c.id) {
      int age = 0;
      Gate::Result(kName, c.id, age);
      EXPECT_EQ(age, c.age);
    }
    // The check: the count is read once at the end of the play.
    Play(c.minutesPlayed);
    if (c.at.Day() == 31) {
      // New Year: the minor's day ended at midnight, half an hour ago.
      EXPECT_LT(gate().GetCurrntLimitTime().TotalMinutes(), 31);
    }
    EXPECT_EQ(Gate::CheckLimitArea(), c.withinHours);
    EXPECT_EQ(gate().CheckAnti(), c.limitReached);
    EXPECT_EQ(gate().CheckAge(c.spend), c.purchaseAllowed);
  }
}

// ---- windows ----

TEST_F(AntiAddictionTest, MinorWindowAnchoredOnTheSameDateLastYearResets) {
  now = At(2025, 3, 4, 9, 0);
  Enter(kMinor17);
  Play(80);
  gate().InfoSave();
  // A year later, same day of the year: a new window, not a year of play.
  now = At(2026, 3, 4, 9, 0);
  gate().DoInit();
  EXPECT_EQ(gate().GetAntiType(), Gate::kMinor);
  EXPECT_EQ(gate().GetCurrntLimitTime().ticks, 0);
  EXPECT_FALSE(gate().CheckAnti());
}

TEST_F(AntiAddictionTest, VisitorWindowRunsAcrossTheNewYear) {
  now = At(2025, 12, 30, 12, 0);
  gate().DoInit();
  gate().Skip();  // a visitor let through for the window
  Play(40);
  gate().InfoSave();
  // Six days later, in the next year: the same fifteen-day window.
  now = At(2026, 1, 5, 12, 0);
  gate().DoInit();
  gate().Skip();
  EXPECT_EQ(gate().GetCurrntLimitTime().TotalMinutes(), 40);
  Play(20);
  EXPECT_TRUE(gate().CheckAnti());
  // Fifteen days after the anchor it starts again.
  now = At(2026, 1, 14, 12, 0);
  gate().DoInit();
  EXPECT_EQ(gate().GetCurrntLimitTime().ticks, 0);
}

TEST_F(AntiAddictionTest, OnlyTimeInTheGameCountsAndCarriesOverLogins) {
  now = At(2026, 3, 4, 9, 0);
  Enter(kMinor17);
  Play(50);
  // The throttled save ran while counting.
  EXPECT_EQ(gate().GetCurrntLimitTime().TotalMinutes(), 50);
  // The game is closed for three hours; nothing of that counts.
  now = At(2026, 3, 4, 12, 50);
  gate().DoInit();
  gate().Skip();
  EXPECT_EQ(gate().GetCurrntLimitTime().TotalMinutes(), 50);
  Play(39);
  EXPECT_FALSE(gate().CheckAnti());
  Play(1);
  EXPECT_TRUE(gate().CheckAnti());
}

TEST_F(AntiAddictionTest, ThrottledSavesKeepTheCountWithoutAnExplicitSave) {
  now = At(2026, 3, 4, 9, 0);
  Enter(kMinor17);
  for (int i = 0; i < 30; ++i) {
    Play(1);
    (void)gate().CheckAnti();  // the screen counts every frame
  }
  // A run that ends without saving still leaves the count behind.
  gate().DoInit();
  EXPECT_EQ(gate().GetCurrntLimitTime().TotalMinutes(), 30);
}

// Play time reaches the record while the player plays (the world state
// counts every frame) and at every way out of a session, so the minutes add
// up over sessions; time in the background does not count.
TEST_F(AntiAddictionTest, EveryWayOutOfASessionKeepsItsPlayTime) {
  struct Case {
    const char* what;
    std::function<void(Gate&)> end;
    int secondsKept;
  } cases[] = {
      {"pause", [](Gate& g) { g.OnPause(true); }, 25 * 60 + 40},
      {"quit", [](Gate& g) { g.OnQuit(); }, 25 * 60 + 40},
      {"log-out or lost connection", [](Gate& g) { g.EndSession(); }, 25 * 60 + 40},
      {"killed: what the counting saved", [](Gate&) {}, 25 * 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record.reset();
    now = At(2026, 3, 4, 9, 0);
    ASSERT_EQ(Enter(kMinor17), TipsEventType::VerifyPassChild);
    for (int i = 0; i < 25; ++i) {
      Play(1);
      gate().PlayTick();  // the world state, once per frame
    }
    now = now.AddMilliseconds(40000);  // frames that did not reach a save
    c.end(gate());
    ASSERT_TRUE(record);
    const auto rec = AntiAdditionJson::FromJson(*record);
    ASSERT_TRUE(rec);
    EXPECT_EQ(static_cast<std::int64_t>(rec->VistorModeTime) / TimeSpanTicks::PerSecond, c.secondsKept);

    // The next session goes on from there.
    now = At(2026, 3, 4, 13, 0);
    gate().DoInit();
    gate().Skip();
    EXPECT_EQ(gate().GetCurrntLimitTime().TotalSeconds(), c.secondsKept);
    gate().EndSession();
  }

  // After a pause, the time in the background is not play.
  record.reset();
  now = At(2026, 3, 4, 9, 0);
  Enter(kMinor17);
  Play(30);
  gate().OnPause(true);
  Play(60);
  gate().OnPause(false);
  Play(5);
  gate().PlayTick();
  EXPECT_EQ(gate().GetCurrntLimitTime().TotalMinutes(), 35);
  gate().EndSession();
  // Nothing is saved after the session ended.
  const int saved = saves;
  gate().InfoSave();
  gate().PlayTick();
  EXPECT_EQ(saves, saved);
}

// ---- gate entry ----

TEST_F(AntiAddictionTest, AdultPassesAtOnceOthersWaitAtThePanel) {
  Enter(kAdult30);
  steps.clear();
  gate().DoInit();  // the next login of the same account
  EXPECT_EQ(steps, std::vector<int>{19});
  EXPECT_FALSE(gate().IsWaitingAtGate());

  record.reset();  // another account, without a record
  steps.clear();
  gate().DoInit();
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(gate().IsWaitingAtGate());
  EXPECT_EQ(gate().GetAntiType(), Gate::kVisitor);
  EXPECT_TRUE(gate().CheckFirst());
}

TEST_F(AntiAddictionTest, ThePassIsSavedWhenGranted) {
  // Saved before its tip is confirmed, so a game closed at the tip keeps it.
  gate().DoInit();
  gate().SetFirstMark();
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(gate().SubmitRealName(kName, kMinor17), TipsEventType::VerifyPassChild);
  EXPECT_GE(saves, 1);
  ASSERT_TRUE(record);
  gate().Skip();
  ASSERT_TRUE(record);
  auto rec = AntiAdditionJson::FromJson(*record);
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->CurrentAntiType, Gate::kMinor);
  EXPECT_EQ(rec->Age, 17);
  EXPECT_EQ(rec->IsFirstPlay, 1);
}

struct RecordCase {
  const char* what;
  std::string record;
  int type;
  bool firstPlay;
  bool locked;
};

TEST_F(AntiAddictionTest, RecordsThatCannotMakeAnAdult) {
  // Anchored today, so the window goes on and the lock stays as stored.
  const std::string today = R"("LastLogoutTime":)" + std::to_string(Gate::GetDateLong(now)) + ",";
  const RecordCase cases[] = {
      {"both flags set: neither first play nor locked",
       "{" + today + R"("Age":12,"IsFirstPlay":1,"IsLockUp":1,"CurrentAntiType":1})", Gate::kMinor, false, false},
      {"flag keys missing: first play and locked", "{" + today + R"("Age":12,"CurrentAntiType":1})", Gate::kMinor, true,
       true},
      {"not JSON: a fresh visitor", R"({"Age":30,"CurrentAntiType":0)", Gate::kVisitor, true, false},
      {"an unknown kind is a visitor", R"({"Age":30,"IsFirstPlay":1,"IsLockUp":1,"CurrentAntiType":-1})",
       Gate::kVisitor, false, false},
      {"a kind of the wrong type is a visitor", R"({"Age":30,"IsFirstPlay":1,"IsLockUp":1,"CurrentAntiType":"0"})",
       Gate::kVisitor, false, false},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.what);
    record = c.record;
    steps.clear();
    gate().DoInit();
    EXPECT_EQ(gate().GetAntiType(), c.type);
    EXPECT_EQ(gate().CheckFirst(), c.firstPlay);
    EXPECT_TRUE(steps.empty()) << "nobody of these passes at once";
    if (c.type == Gate::kMinor) EXPECT_EQ(gate().CheckIsLockUp(), c.locked);
  }
}

TEST_F(AntiAddictionTest, RecordIsWrittenKeyByKey) {
  // 2026-03-04 10:00 local; the test's zone offset is the system's.
  const std::int64_t off = engine::WallClock::LocalOffsetSeconds() * 1000;
  gate().DoInit();
  gate().SubmitRealName(kName, kAdult30);
  gate().Skip();
  const std::string ms = std::to_string(At(2026, 3, 4).ms - off) + ".0";
  EXPECT_EQ(*record, std::string(R"({"Age":30,"IsFirstPlay":0,"IsLockUp":1,"CurrentAntiType":0,"LastLogoutTime":)") +
                         ms + R"(,"LastLoginTime":)" + ms +
                         R"(,"VistorModeTime":0.0,"AntiModeTime":0.0,"LastMouth":0,"LastYear":0,"Money":0})");
  // Read back: the same moment, whatever the zone.
  EXPECT_EQ(Gate::GetDateFromLong(Gate::GetDateLong(At(2026, 3, 4))), At(2026, 3, 4));
}

// ---- spending ----

TEST_F(AntiAddictionTest, MonthlySpendIsSavedWhenCountedAndBelongsToItsYear) {
  now = At(2026, 3, 4);
  Enter(kMinor17);
  EXPECT_TRUE(gate().CheckAge(100));
  EXPECT_TRUE(gate().CheckAge(100));
  EXPECT_TRUE(gate().CheckAge(100));
  EXPECT_TRUE(gate().CheckAge(50));
  ASSERT_TRUE(record);
  EXPECT_EQ(AntiAdditionJson::FromJson(*record)->Money, 350);  // saved at once
  EXPECT_FALSE(gate().CheckAge(60));
  EXPECT_EQ(gate().GetMoney(), 350);
  EXPECT_FALSE(gate().CheckAge(101));

  // The next login in the same month goes on from the saved total.
  now = At(2026, 3, 20);
  gate().DoInit();
  gate().Skip();
  EXPECT_FALSE(gate().CheckAge(60));
  EXPECT_TRUE(gate().CheckAge(50));
  // March of the next year is a new month.
  now = At(2027, 3, 1);
  gate().DoInit();
  gate().Skip();
  EXPECT_TRUE(gate().CheckAge(60));
  EXPECT_EQ(gate().GetMoney(), 60);
}

TEST_F(AntiAddictionTest, RecordWithoutTheYearKeepsTheMonthsTotal) {
  record = R"({"Age":15,"IsFirstPlay":1,"IsLockUp":1,"CurrentAntiType":1,"LastMouth":3,"Money":190})";
  now = At(2026, 3, 4);
  gate().DoInit();
  gate().Skip();
  EXPECT_FALSE(gate().CheckAge(20));
  EXPECT_TRUE(gate().CheckAge(10));
}

// ---- the real-name check ----

struct IdCase {
  const char* what;
  std::string name;
  std::string number;
  TipsEventType verdict;
};

TEST_F(AntiAddictionTest, RealNameChecks) {
  const IdCase cases[] = {
      {"upper-case X check character", kName, "11010119900307002X", TipsEventType::VerifyPassAdult},
      {"lower-case x check character", kName, "11010119900307002x", TipsEventType::VerifyPassAdult},
      {"wrong check character", kName, "110101199003070021", TipsEventType::VerifyFailed},
      {"first digit 0", kName, "010101199003070020", TipsEventType::VerifyFailed},
      {"unknown region", kName, "990101199003070023", TipsEventType::VerifyFailed},
      {"30 February", kName, "110101199002300023", TipsEventType::VerifyFailed},
      {"17 characters", kName, "11010119900307002", TipsEventType::VerifyFailed},
      {"16 characters", kName, "1101011990030700", TipsEventType::VerifyFailed},
      {"15 characters: born in the 1900s", kName, "110101850607123", TipsEventType::VerifyPassAdult},
      {"15 characters with a bad date", kName, "110101851307123", TipsEventType::VerifyFailed},
      {"older than 100", kName, "110101190001010022", TipsEventType::VerifyFailed},
      {"one character name", "张", kAdult30, TipsEventType::VerifyFailed},
      {"name with an ASCII letter", "张a", kAdult30, TipsEventType::VerifyFailed},
      {"name with a space", "张 三", kAdult30, TipsEventType::VerifyFailed},
      {"name that is not UTF-8", "\xff\xfe", kAdult30, TipsEventType::VerifyFailed},
      {"empty number", kName, "", TipsEventType::VerifyFailed},
  };
  for (const IdCase& c : cases) {
    SCOPED_TRACE(c.what);
    int age = 0;
    EXPECT_EQ(Gate::Result(c.name, c.number, age), c.verdict);
  }
  int age = 0;
  Gate::Result(kName, "110101850607123", age);
  EXPECT_EQ(age, 40);  // 1985-06-07 on 2026-03-04
  EXPECT_EQ(Gate::GetBrithdayFromIdCard(kAdult30), "1996-01-15");
  EXPECT_EQ(Gate::GetSexFromIdCard(kAdult30), "男");
  EXPECT_EQ(Gate::GetSexFromIdCard("11010119900307002x"), "女");
  // The log never holds the typed name or number.
  gate().DoInit();
  gate().SubmitRealName(kName, kAdult30);
  for (const auto& r : log.Records()) {
    EXPECT_EQ(r.message.find(kAdult30), std::string::npos);
    EXPECT_EQ(r.message.find(kName), std::string::npos);
  }
}


// ---- the panels above the gate ----

TEST_F(AntiAddictionTest, PanelsPromptsAndTheBadgeGoThroughTheGatesHooks) {
  std::vector<int> opened;
  std::vector<ZVK::TipPrompt> prompts;
  std::vector<int> badges;
  hooks.push_back(Gate::openPanel.Install([&](int ui) { opened.push_back(ui); }));
  hooks.push_back(ZVK::TipPrompt::panel.Install([&](const ZVK::TipPrompt& p) { prompts.push_back(p); }));
  hooks.push_back(Gate::showAntiGameType.Install([&](int type) { badges.push_back(type); }));

  // A minor at the gate gets the anti-addiction screen, then the badge once let through.
  Enter(kMinor8);
  EXPECT_EQ(opened, std::vector<int>{Gate::kUIAntiAddictionSystem});
  for (int i = 0; i < 40; ++i) backend.Frame(20);
  EXPECT_EQ(badges, std::vector<int>{Gate::kMinor});

  // A refused purchase: the dialog panel, then the refusal in it.
  opened.clear();
  EXPECT_FALSE(gate().CheckAge(1));
  EXPECT_EQ(opened, std::vector<int>{Gate::kUITipSimple});
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].des, "您未满8周岁,无法充值!");
  EXPECT_EQ(prompts[0].confirm_btn_des, "确定");
  EXPECT_TRUE(prompts[0].cancel_btn_des.empty());
  EXPECT_TRUE(prompts[0].can_exit);
  EXPECT_TRUE(prompts[0].use_empty_exit);
  EXPECT_FALSE(prompts[0].fun);

  // Without a dialog above, the refusal is still a refusal, and it is logged.
  hooks.pop_back();
  hooks.pop_back();
  log.Clear();
  EXPECT_FALSE(gate().CheckAge(1));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "您未满8周岁"));
}

}  // namespace

namespace {

// A money purchase around its payment: the check counts the amount at once,
// so two payments in flight cannot pass the cap together, and a denied
// payment gives its amount back (and its save).
TEST_F(AntiAddictionTest, TheMonthsSpendCountsAtTheCheckAndADenialGivesItBack) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, bool>> checks;  // amount checked, allowed
    std::vector<int> denied;                   // of those, the payments denied afterwards
    int money;
    bool nextOneAllowed;  // a check of 1 yuan afterwards
  } cases[] = {
      {"a denied payment gives its amount back", {{50, true}}, {50}, 350, true},
      {"an approved payment stays counted", {{50, true}}, {}, 400, false},
      {"two checks in flight cannot pass the cap together", {{40, true}, {40, false}}, {}, 390, true},
      {"the second fits once the first is denied", {{40, true}, {40, false}}, {40}, 350, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record = R"({"Age":17,"IsFirstPlay":0,"IsLockUp":0,"CurrentAntiType":1,"LastMouth":3,"LastYear":2026,"Money":350})";
    now = At(2026, 3, 4);
    gate().DoInit();
    gate().Skip();
    int held = 350;
    for (auto [yuan, allowed] : c.checks) {
      EXPECT_EQ(gate().CheckSpend(yuan), allowed) << yuan;
      if (allowed) held += yuan;
    }
    EXPECT_EQ(gate().GetMoney(), held) << "counted at the check";
    EXPECT_EQ(AntiAdditionJson::FromJson(*record)->Money, held) << "saved at once";
    for (int yuan : c.denied) gate().ReturnSpend(yuan);
    EXPECT_EQ(gate().GetMoney(), c.money);
    EXPECT_EQ(AntiAdditionJson::FromJson(*record)->Money, c.money);
    EXPECT_EQ(gate().CheckSpend(1), c.nextOneAllowed);
  }
  // An adult's payments are never counted.
  record.reset();
  Enter(kAdult30);
  EXPECT_TRUE(gate().CheckSpend(100));
  gate().ReturnSpend(100);
  EXPECT_EQ(gate().GetMoney(), 0);
}

}  // namespace
