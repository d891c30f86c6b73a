/*
 * Lets adults through at login and stops everyone else at a panel, counts play time against a
 * limit, and holds purchases to the caps set by age. DoInit resets the state, loads the record,
 * starts the count, then calls Skip for an adult or opens the entry panel. InfoSave writes only
 * while isSkip is set, so changes made at the gate stay in memory unless WriteRecord is called
 * directly. Played time is the carried VistorModeTime plus the time since LastLoginTime, so code
 * that moves one must keep the other in step.
 */
#include "platform/antiaddiction/AntiAddictionSystemManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>

#include "engine/core/WallClock.h"
#include "engine/device/Log.h"
#include "framework/core/EventManager.h"
#include "framework/core/RoutineRunner.h"
#include "framework/core/TipPrompt.h"
#include "framework/utils/Utf8.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVEditor.h"

using ZVK::DateTime;

namespace {

std::int64_t DayNumber(DateTime t) { return t.Date().ms / DateTime::MsPerDay; }

// 0 Sunday .. 6 Saturday; 1970-01-01 was a Thursday.
int DayOfWeek(DateTime t) {
  const std::int64_t d = DayNumber(t);
  // The second modulo keeps days before 1970 in range. Day 0 gives 4, a Thursday; day -5 gives -1,
  // then 6, a Saturday.
  return static_cast<int>(((d + 4) % 7 + 7) % 7);
}

std::int64_t Int64Or0(double d) {
  if (!std::isfinite(d)) return 0;
  const double t = std::trunc(d);
  // Casting a double outside the 64-bit range is undefined, so the bound sits just under 2^63,
  // about 9.22e18, and larger values read as 0.
  if (t >= 9.2e18 || t <= -9.2e18) return 0;
  return static_cast<std::int64_t>(t);
}

void Refuse(const std::string& text) {
  ZVK::TipPrompt::Show({.can_exit = true, .des = text, .confirm_btn_des = "确定", .use_empty_exit = true});
}

}  // namespace

const char* TipsEventTypeName(TipsEventType type) {
  switch (type) {
    case TipsEventType::VerifyPassChild: return "VerifyPassChild";
    case TipsEventType::VerifyPassAdult: return "VerifyPassAdult";
    case TipsEventType::VerifyFailed: return "VerifyFailed";
    case TipsEventType::ChildLoginTips: return "ChildLoginTips";
    case TipsEventType::ChildTimeLimitTips: return "ChildTimeLimitTips";
    case TipsEventType::VisitorTimeLimitTips: return "VisitorTimeLimitTips";
    case TipsEventType::ChildTimeLimitLoginTips: return "ChildTimeLimitLoginTips";
  }
  return "Unknown";
}


// The hook wins over the table. The result may be 0 when neither gives a value; GetCurrntLimitTime
// raises it to at least 1.
int AntiAddictionSystemManager::SaveInterval() {
  if (saveInterval) return saveInterval();
  if (auto row = CSVEditor::GetEditor(0)) return row->antiadditiondua;
  return 0;
}

// Lies far more than fifteen days from any present date, so without a record the first
// GetCurrntLimitTime starts a new window.
DateTime AntiAddictionSystemManager::EarliestDate() { return *DateTime::FromDate(1, 1, 1); }

void AntiAddictionSystemManager::ResetState() {
  VistorModeTime = {};
  AntiModeTime = {};
  IsFirstPlay = true;
  CurrentAntiType = kVisitor;
  Age = 0;
  LastLogoutTime = EarliestDate();
  LastMouth = 0;
  LastYear = 0;
  Money = 0;
  LastLoginTime = EarliestDate();
  IsLockUp = false;
  isSkip = false;
  atGate = false;
  last_tick_second = 0;
}

void AntiAddictionSystemManager::InfoLoad() {
  std::optional<std::string> text;
  if (loadRecord)
    text = loadRecord();
  else
    text = UserData::Instance().GetDetailJson(kDetailKey);
  // With no record the values from ResetState stand: an unlocked visitor on first play.
  if (!text || text->empty()) return;
  const std::optional<AntiAdditionJson> rec = AntiAdditionJson::FromJson(*text);
  if (!rec) {
    // Nobody passes as an adult from a record we cannot read.
    engine::Debug::LogError("[AntiAddiction] the saved record is not valid JSON; starting as a visitor");
    return;
  }
  // Both flags are stored inverted, and WriteRecord must keep the same inversion. A stored 1 gives
  // false here, a stored 0 gives true.
  IsFirstPlay = rec->IsFirstPlay < 1;
  IsLockUp = rec->IsLockUp < 1;
  CurrentAntiType = rec->CurrentAntiType;
  if (CurrentAntiType != kAdult && CurrentAntiType != kMinor && CurrentAntiType != kVisitor) {
    engine::Debug::LogError("[AntiAddiction] unknown account kind " + std::to_string(CurrentAntiType) +
                            " in the saved record; treated as a visitor");
    CurrentAntiType = kVisitor;
  }
  Age = rec->Age;
  // An adult whose record lacks an age gets 20, which is above 18, so FitsMonth applies no cap
  // either.
  if (Age < 1) {
    if (CurrentAntiType == kMinor) Age = 0;
    if (CurrentAntiType == kAdult) Age = 20;
  }
  // A negative carried time would grant extra play, so it is cut to 0.
  VistorModeTime = {std::max<std::int64_t>(0, Int64Or0(rec->VistorModeTime))};
  AntiModeTime = {std::max<std::int64_t>(0, Int64Or0(rec->AntiModeTime))};
  LastLogoutTime = GetDateFromLong(Int64Or0(rec->LastLogoutTime));
  LastLoginTime = GetDateFromLong(Int64Or0(rec->LastLoginTime));
  LastMouth = rec->LastMouth;
  LastYear = rec->LastYear;
  Money = rec->Money;
}

void AntiAddictionSystemManager::InfoSave() {
  if (!isSkip) return;
  WriteRecord();
}

// Writes without checking isSkip and without changing a member, so repeated calls do not count the
// same play twice. With 10 minutes carried and a period begun at 12:00, a write at 12:05 stores 15
// minutes, while the members still say 10 minutes and 12:00.
void AntiAddictionSystemManager::WriteRecord() {
  const DateTime now = DateTime::Now();
  AntiAdditionJson rec;
  rec.Age = Age;
  rec.IsFirstPlay = IsFirstPlay ? 0 : 1;
  rec.IsLockUp = IsLockUp ? 0 : 1;
  rec.CurrentAntiType = CurrentAntiType;
  rec.LastLogoutTime = static_cast<double>(GetDateLong(LastLogoutTime));
  rec.LastLoginTime = static_cast<double>(GetDateLong(now));
  // What this session played so far goes into the carried time, so the next
  // login goes on from here whatever happens to this run.
  const std::int64_t played = std::max<std::int64_t>(0, now.ms - LastLoginTime.ms);
  rec.VistorModeTime = static_cast<double>((VistorModeTime + TimeSpanTicks::FromMilliseconds(played)).ticks);
  rec.AntiModeTime = static_cast<double>(AntiModeTime.ticks);
  rec.LastMouth = LastMouth;
  rec.LastYear = LastYear;
  rec.Money = Money;
  const std::string json = rec.ToJson();
  if (saveRecord)
    saveRecord(json);
  else
    UserData::Instance().SetDetailJson(kDetailKey, json, true);
}

// ---- moments ----

std::int64_t AntiAddictionSystemManager::GetDateLong(DateTime localTime) {
  const std::int64_t utc = localTime.ms - engine::WallClock::LocalOffsetSeconds() * 1000;
  // Moments before 1970, such as EarliestDate, are stored as 0. That reads back as 1970, still far
  // outside either window.
  return utc < 0 ? 0 : utc;
}

std::int64_t AntiAddictionSystemManager::GetDateLong(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  const int n = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
  // Accepts a date alone (3 fields) or a date with a full time (6). A time without seconds gives
  // 5, and a character after the seconds fills the tail and gives 7; both return 0.
  if (n != 3 && n != 6) return 0;
  const std::optional<DateTime> t = DateTime::FromDate(y, mo, d, h, mi, s);
  return t ? GetDateLong(*t) : 0;
}

DateTime AntiAddictionSystemManager::GetDateFromLong(std::int64_t utcMilliseconds) {
  return DateTime(utcMilliseconds + engine::WallClock::LocalOffsetSeconds() * 1000);
}

// ---- play time ----

TimeSpanTicks AntiAddictionSystemManager::GetCurrntLimitTime() {
  const DateTime now = DateTime::Now();
  // LastLogoutTime marks the day the window began; SetExit leaves it alone. A visitor window begun
  // on 1 May still runs on 15 May (14 days) and is replaced on 16 May (15 days). The absolute
  // value makes a clock set back by days count as distance too.
  const std::int64_t days = std::llabs(DayNumber(now) - DayNumber(LastLogoutTime));
  // Calendar dates, year included: a minor's window is one date, anyone
  // else's lasts fifteen days.
  const bool goesOn = CurrentAntiType == kMinor ? days == 0 : days < kVisitorWindowDays;
  if (goesOn) {
    if (now < LastLoginTime) LastLoginTime = now;  // the clock went back: count from here
    // VistorModeTime holds the carried time of minors as well as visitors.
    const TimeSpanTicks counted = VistorModeTime + TimeSpanTicks::FromMilliseconds(now.ms - LastLoginTime.ms);
    const std::int64_t seconds = counted.TotalSeconds();
    const std::int64_t interval = std::max(1, SaveInterval());
    // With an interval of 30 and the last mark at 60 seconds, the next save comes at 90 or later.
    // The mark moves on even at the gate, where InfoSave writes nothing.
    if (seconds - last_tick_second >= interval) {
      InfoSave();
      last_tick_second = seconds;
    }
    return counted;
  }
  // The window has run out: the new one starts today with nothing carried, and the lock falls with
  // it. The start of the period must move too, or the old period would be counted in the new
  // window.
  LastLoginTime = now;
  LastLogoutTime = DateTime::Now();
  VistorModeTime = {};
  AntiModeTime = {};
  IsLockUp = false;
  last_tick_second = 0;
  InfoSave();
  return {};
}

bool AntiAddictionSystemManager::CheckAnti() {
  // A player already locked is not reported again; LockOut answers for them.
  if (IsLockUp || CurrentAntiType == kAdult) return false;
  try {
    // Minutes per window: 60 for a visitor, 90 for a minor on a weekday, 180 on Saturday or
    // Sunday. TotalMinutes drops the remainder, so 59 minutes 59 seconds is still under 60.
    int limit = 60;
    if (CurrentAntiType == kMinor) {
      const int dow = DayOfWeek(DateTime::Now());
      limit = dow == 0 || dow == 6 ? 180 : 90;
    }
    return GetCurrntLimitTime().TotalMinutes() >= limit;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[AntiAddiction] counting failed: ") + e.what() + "; the limit counts as reached");
    return true;
  }
}

// Reads the lock without counting time, so SetLockUp must have been called first. The lock
// outranks the curfew for a minor, and the curfew does not apply to visitors.
std::optional<TipsEventType> AntiAddictionSystemManager::LockOut() const {
  if (CurrentAntiType == kMinor) {
    if (IsLockUp) return TipsEventType::ChildTimeLimitTips;
    if (!CheckLimitArea()) return TipsEventType::ChildTimeLimitLoginTips;
  } else if (CurrentAntiType == kVisitor && IsLockUp) {
    return TipsEventType::VisitorTimeLimitTips;
  }
  return std::nullopt;
}

bool AntiAddictionSystemManager::CheckLimitArea() {
  const int hour = DateTime::Now().Hour();
  return hour >= 8 && hour <= 21;
}

void AntiAddictionSystemManager::SetLockUp(bool locked) {
  IsLockUp = locked;
  InfoSave();
}

void AntiAddictionSystemManager::SetFirstMark() {
  IsFirstPlay = false;
  InfoSave();
}

// Kind and age are set before Skip because Skip saves them. Without skip, a call made at the gate
// changes memory only.
void AntiAddictionSystemManager::SetAntiType(int type, int age, bool skip) {
  CurrentAntiType = type;
  Age = age;
  if (skip) Skip();
  InfoSave();
}

// Restarts the window's anchor as well as the count, and drops the month's spending. LastMouth 0
// matches no month, so the next CheckMouthPass opens a new one. The lock is left as it is.
void AntiAddictionSystemManager::ClearTime() {
  VistorModeTime = {};
  AntiModeTime = {};
  LastLoginTime = DateTime::Now();
  LastLogoutTime = LastLoginTime;
  LastMouth = 0;
  LastYear = 0;
  Money = 0;
  last_tick_second = 0;
}

void AntiAddictionSystemManager::SetExit() {
  const DateTime now = DateTime::Now();
  const TimeSpanTicks period = TimeSpanTicks::FromMilliseconds(std::max<std::int64_t>(0, now.ms - LastLoginTime.ms));
  VistorModeTime = VistorModeTime + period;
  AntiModeTime = AntiModeTime + period;
  // Has to precede InfoSave: WriteRecord adds the time since LastLoginTime once more. With 10
  // minutes carried and 5 played, the record would otherwise hold 20 instead of 15.
  LastLoginTime = now;
  InfoSave();
}

void AntiAddictionSystemManager::PlayTick() {
  if (!isSkip || CurrentAntiType == kAdult) return;
  (void)GetCurrntLimitTime();
}

void AntiAddictionSystemManager::EndSession() {
  // SetExit must run before isSkip is cleared, or its save would be dropped.
  if (isSkip) SetExit();
  isSkip = false;
  atGate = false;
}

void AntiAddictionSystemManager::OnPause(bool paused) {
  if (!isSkip) return;
  if (paused) {
    SetExit();
    UserData::Instance().FlushPendingUploads();
  } else {
    // Time in the background is not play.
    LastLoginTime = DateTime::Now();
  }
}

void AntiAddictionSystemManager::OnQuit() {
  if (isSkip) {
    SetExit();
    UserData::Instance().FlushPendingUploads();
  }
  SingletonBehaviour<AntiAddictionSystemManager>::OnQuit();
}

// ---- gate ----

void AntiAddictionSystemManager::DoInit() {
  // A new login starts from nothing: the last account's state must not leak
  // into this one when its record is missing.
  ResetState();
  // Marks that the gate is entered, which allows SubmitRealName to write a pass before the player
  // is let through.
  atGate = true;
  InfoLoad();
  // Must follow InfoLoad, which fills LastLoginTime with the saved moment; counting from there
  // would add the time spent offline. The call after it replaces a window that has run out.
  LastLoginTime = DateTime::Now();
  (void)GetCurrntLimitTime();
  if (CurrentAntiType == kAdult) {
    Skip();
    return;
  }
  openPanel(kUIAntiAddictionSystem);
}

void AntiAddictionSystemManager::Skip() {
  // Set before InfoSave, which would otherwise write nothing.
  isSkip = true;
  InfoSave();
  ZVK::EventManager::Instance().Notify(EventDefine::LOGIN_STATE, 19);
  // A badge still pending from an earlier call is stopped, so two calls within half a second show
  // it once.
  if (show_anti_ui) StopRoutine(show_anti_ui);
  show_anti_ui = {};
  engine::Ref<AntiAddictionSystemManager> self = SelfRef<AntiAddictionSystemManager>();
  // Runs half a second later, so it checks that the object still exists and shows the kind held at
  // that moment. The handle is cleared first because this routine is finishing and must not be
  // stopped later.
  show_anti_ui = ZVK::BehaviourExtensions::Delay(this, 0.5f, [self] {
    if (!self) return;
    self->show_anti_ui = {};
    if (showAntiGameType.IsSet())
      showAntiGameType(self->CurrentAntiType);
    else
      engine::Debug::Log("[AntiAddiction] mode " + std::to_string(self->CurrentAntiType) + " (no badge shown)");
  });
}

void AntiAddictionSystemManager::OnDestroy() {
  if (show_anti_ui) StopRoutine(show_anti_ui);
  show_anti_ui = {};
}

// ---- real-name check ----

TipsEventType AntiAddictionSystemManager::Result(const std::string& name, const std::string& number, int& age) {
  age = 0;
  try {
    // The age is read before the name is checked, so a failed verdict can still carry one;
    // SubmitRealName keeps it only on a pass.
    age = CheckOldFromIdCard(number);
    const auto chars = ZVK::Utf8::Decode(name);
    // The name needs at least two code points, all outside ASCII: a single character, a Latin
    // letter, a digit or a plain space fails it.
    if (!chars || chars->size() < 2) return TipsEventType::VerifyFailed;
    for (char32_t c : *chars)
      if (c < 128) return TipsEventType::VerifyFailed;
    if (!CheckIDCard(number)) return TipsEventType::VerifyFailed;
    return age >= 18 ? TipsEventType::VerifyPassAdult : TipsEventType::VerifyPassChild;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[AntiAddiction] the real-name check failed: ") + e.what());
    return TipsEventType::VerifyFailed;
  } catch (...) {
    engine::Debug::LogError("[AntiAddiction] the real-name check failed");
    return TipsEventType::VerifyFailed;
  }
}

TipsEventType AntiAddictionSystemManager::SubmitRealName(const std::string& name, const std::string& number) {
  // Only lengths are logged, which keeps the name and number out of the log. Sizes are in bytes,
  // so a name of three common Chinese characters shows 9.
  engine::Debug::Log("[AntiAddiction] 开始校验, 姓名长度=" + std::to_string(name.size()) +
                     ", 证件号长度=" + std::to_string(number.size()));
  int age = 0;
  const TipsEventType kind = Result(name, number, age);
  engine::Debug::Log(std::string("[AntiAddiction] 校验结果: ") + TipsEventTypeName(kind) + ", Age=" + std::to_string(age));
  if (kind == TipsEventType::VerifyPassChild) {
    // A visitor who proves to be a minor starts unlocked with a fresh window; a minor who submits
    // again keeps the time already played.
    if (CurrentAntiType == kVisitor) {
      IsLockUp = false;
      InfoSave();
      ClearTime();
    }
    CurrentAntiType = kMinor;
    Age = age;
  } else if (kind == TipsEventType::VerifyPassAdult) {
    // Lock and counters can stay, since CheckAnti, LockOut and Gate let the adult kind pass
    // whatever they hold.
    CurrentAntiType = kAdult;
    Age = age;
  }
  // A pass is kept as soon as it is granted: a game closed on its tip does
  // not ask for the number again.
  if ((kind == TipsEventType::VerifyPassChild || kind == TipsEventType::VerifyPassAdult) && (isSkip || atGate))
    WriteRecord();
  return kind;
}

// ---- purchases ----

bool AntiAddictionSystemManager::CheckMouthPass() {
  const DateTime now = DateTime::Now();
  // A month is a month of a year: March does not run on into next March.
  if (now.Month() == LastMouth && (LastYear == 0 || now.Year() == LastYear)) {
    if (LastYear == 0) LastYear = now.Year();
    return false;
  }
  LastMouth = now.Month();
  LastYear = now.Year();
  Money = 0;
  return true;
}

bool AntiAddictionSystemManager::CheckMoney(int amount) { return FitsMonth(amount, true); }

bool AntiAddictionSystemManager::FitsMonth(int amount, bool count) {
  CheckMouthPass();
  int cap = 0;
  if (Age <= 16)
    cap = 200;
  else if (Age <= 18)
    cap = 400;
  else
    return true;
  // Summed in 64 bits so a huge amount cannot wrap below the cap. At age 15 with 170 counted, 30
  // makes 200 and passes, while 50 makes 220 and is refused with Money still 170.
  const long long total = static_cast<long long>(Money) + amount;
  // A negative amount would lower the month's total, so it is refused.
  if (amount < 0 || total > cap) return false;
  if (!count) return true;
  Money = static_cast<int>(total);
  // Counted money is saved at once, so it cannot be spent twice.
  InfoSave();
  return true;
}

// Counts the amount just as CheckSpend does, so one payment must go through only one of them.
bool AntiAddictionSystemManager::CheckAge(int amount) { return Gate(amount, true); }

bool AntiAddictionSystemManager::CheckSpend(int amount) { return Gate(amount, true); }

void AntiAddictionSystemManager::ReturnSpend(int amount) {
  // Mirrors the cases in which Gate passes a payment without counting it, where there is nothing
  // to give back.
  if (CurrentAntiType == kAdult || Age > 18 || amount <= 0) return;
  // A month that turned meanwhile has already dropped the amount.
  if (CheckMouthPass()) return;
  // The floor of 0 keeps a return larger than the counted sum from opening extra room under the
  // cap.
  Money = std::max(0, Money - amount);
  InfoSave();
}

bool AntiAddictionSystemManager::Gate(int amount, bool count) {
  if (CurrentAntiType == kAdult) return true;
  openPanel(kUITipSimple);
  // A visitor without a checked age has Age 0 and is stopped here too.
  if (Age <= 8) {
    Refuse("您未满8周岁,无法充值!");
    return false;
  }
  if (Age <= 16) {
    // The single-payment limit comes before FitsMonth because that call counts the amount. At age
    // 12 a payment of 60 is refused with nothing counted, and four payments of 50 fill the month.
    if (amount > 50) {
      Refuse("您未满16周岁,单次充值金额不得超过50元人民币");
      return false;
    }
    if (!FitsMonth(amount, count)) {
      Refuse("您未满16周岁,每月充值金额累计不得超过200元人民币,未成年账号充值金额已达上限,无法充值");
      return false;
    }
    return true;
  }
  if (Age <= 18) {
    if (amount > 100) {
      Refuse("您未满18周岁,单次充值金额不得超过100元人民币");
      return false;
    }
    if (!FitsMonth(amount, count)) {
      Refuse("您未满18周岁,每月充值金额累计不得超过400元人民币,未成年账号充值金额已达上限,无法充值");
      return false;
    }
    return true;
  }
  return true;
}
