#pragma once
// The anti-addiction gate on the login road and before money purchases: the
// account kind (adult, minor, visitor), the real-name check of a typed name
// and resident identity number, the play-time windows of minors (one calendar
// day) and visitors (15 days), the night curfew of minors, their spending
// limits, and the record "AntiAddition" that carries it all from one login to
// the next through the player's detail records.
//
// Play time counts only while the game runs: each session starts counting
// when the gate is entered, and what was played before comes from the record.
// Every decision fails closed: a broken record, an unknown account kind or an
// error while checking never lets a player through as an adult.
// Main thread only; every clock read goes through engine::WallClock.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Hook.h"
#include "engine/routine/Routine.h"
#include "framework/core/DateTime.h"
#include "framework/core/SingletonBehaviour.h"
#include "platform/antiaddiction/AntiAdditionJson.h"
#include "platform/antiaddiction/IdCard.h"

// The kinds of tip the gate's windows show, and the verdicts of the check.
enum class TipsEventType : int {
  VerifyPassChild = 0,
  VerifyPassAdult = 1,
  VerifyFailed = 2,
  ChildLoginTips = 3,
  ChildTimeLimitTips = 4,
  VisitorTimeLimitTips = 5,
  ChildTimeLimitLoginTips = 6,
};
const char* TipsEventTypeName(TipsEventType type);

// A span of time in ticks of 100 ns, the record's unit for play time.
struct TimeSpanTicks {
  static constexpr std::int64_t PerMillisecond = 10000;
  static constexpr std::int64_t PerSecond = 10000000;
  std::int64_t ticks = 0;
  std::int64_t TotalSeconds() const { return ticks / PerSecond; }
  std::int64_t TotalMinutes() const { return ticks / (PerSecond * 60); }
  static TimeSpanTicks FromMilliseconds(std::int64_t ms) { return {ms * PerMillisecond}; }
  friend TimeSpanTicks operator+(TimeSpanTicks a, TimeSpanTicks b) { return {a.ticks + b.ticks}; }
};


class AntiAddictionSystemManager : public SingletonBehaviour<AntiAddictionSystemManager> {
 public:
  static constexpr const char* kDetailKey = "AntiAddition";
  static constexpr int kAdult = 0, kMinor = 1, kVisitor = 2;
  static constexpr int kVisitorWindowDays = 15;

  // The panels the gate opens, by UI id; each opens only when it is not open.
  static constexpr int kUITipSimple = 100032, kUIAntiAddictionSystem = 100033;
  static inline engine::Hook<void(int uiType)> openPanel{
      engine::Need::required, "AntiAddictionSystemManager::openPanel"};
  // What the mode badge shows after the gate (the anti-addiction screen);
  // unset, the mode goes to the log.
  static inline engine::Hook<void(int antiType)> showAntiGameType{
      engine::Need::required, "AntiAddictionSystemManager::showAntiGameType"};
  // Where the record lives; unset, the player's detail record, whose upload
  // goes at the end of the frame.
  static inline engine::Hook<std::optional<std::string>()> loadRecord{
      engine::Need::optional, "AntiAddictionSystemManager::loadRecord"};
  static inline engine::Hook<void(const std::string& json)> saveRecord{
      engine::Need::optional, "AntiAddictionSystemManager::saveRecord"};
  // Seconds of counted play between two throttled saves; unset, row 0 of
  // the editor table.
  static inline engine::Hook<int()> saveInterval{engine::Need::optional, "AntiAddictionSystemManager::saveInterval"};

  // Gate entry (login step 20): loads the record, starts this session's count
  // and lets an adult through at once; anyone else gets panel 100033.
  void DoInit();
  // Lets the player through: login step 19.
  void Skip();
  // True from DoInit until the player is let through.
  bool IsWaitingAtGate() const { return atGate && !isSkip; }

  void InfoLoad();
  void InfoSave();

  // Moments of the record: milliseconds since 1970-01-01 00:00 UTC.
  static std::int64_t GetDateLong(ZVK::DateTime localTime);
  static std::int64_t GetDateLong(const std::string& text);
  static ZVK::DateTime GetDateFromLong(std::int64_t utcMilliseconds);

  // Play time counted in the current window (may reset the window or save).
  TimeSpanTicks GetCurrntLimitTime();
  int GetCurrentLimitMinutes() { return static_cast<int>(GetCurrntLimitTime().TotalMinutes()); }
  // Whether the play-time limit is reached.
  bool CheckAnti();
  // Whether the local hour lies within the hours minors may play (8:00 to 21:59).
  static bool CheckLimitArea();
  static bool ShouldEnableAnti() { return true; }

  // The quit-only tip that holds this player out now, if any: 4 for a
  // locked minor, 6 for a minor in the night curfew, 5 for a locked visitor.
  std::optional<TipsEventType> LockOut() const;

  bool CheckFirst() const { return IsFirstPlay; }
  int GetAntiType() const { return CurrentAntiType; }
  bool CheckIsLockUp() const { return IsLockUp; }
  int GetAge() const { return Age; }
  void SetLockUp(bool locked);
  void SetFirstMark();
  void SetAntiType(int type, int age, bool skip);
  // A fresh window from now (no save).
  void ClearTime();
  void SetLogin() { (void)GetCurrntLimitTime(); }
  // Closes a play period: what was played goes into the carried counters.
  void SetExit();
  // Counts the play time once; the world state calls it every frame, so the
  // throttled saves carry the time while the player plays.
  void PlayTick();
  // The session ends (log-out, lost connection, restart): the period is
  // closed and saved, and nothing more is saved until the next gate.
  void EndSession();

  // The real-name check: the verdict (0, 1 or 2) and the age read from the
  // number. Any failure inside is a VerifyFailed.
  static TipsEventType Result(const std::string& name, const std::string& number, int& age);
  // The entry window's confirm: checks, then records a pass (minor or adult
  // with the age). The caller lets the player through on a pass.
  TipsEventType SubmitRealName(const std::string& name, const std::string& number);

  // The identity-number checks (IdCard), under the gate's own names.
  static bool CheckIDCard(const std::string& number) { return IdCard::Check(number); }
  static bool CheckIDCard18(const std::string& number) { return IdCard::Check18(number); }
  static bool CheckIDCard15(const std::string& number) { return IdCard::Check15(number); }
  static int CheckOldFromIdCard(const std::string& number) { return IdCard::Age(number); }
  static int GetIdAge(const std::string& number) { return IdCard::Age(number); }
  static bool CheckAdultFromIdCard(const std::string& number) { return IdCard::Age(number) > 17; }
  static std::string GetBrithdayFromIdCard(const std::string& number) { return IdCard::Birthday(number); }
  static std::string GetSexFromIdCard(const std::string& number) { return IdCard::Sex(number); }
  static std::optional<ZVK::DateTime> BirthDate(const std::string& number) { return IdCard::BirthDate(number); }

  // Purchase gate (amount in yuan): true lets the purchase go on.
  bool CheckAge(int amount);
  bool CheckMoney(int amount);
  // The gate around a payment: the check counts the amount at once, so two
  // payments in flight cannot pass the cap together, and a denied or
  // cancelled payment gives its amount back.
  bool CheckSpend(int amount);
  void ReturnSpend(int amount);
  bool CheckMouthPass();
  int GetMoney() const { return Money; }

  // Pause closes the play period and sends the record at once (the
  // application may be ended in the background); resume starts a new one.
  void OnPause(bool paused) override;
  // Quit closes the period and sends the record: no frame end follows.
  void OnQuit() override;
  void OnDestroy() override;

 private:
  void ResetState();
  // The record as it stands now; at the gate only once it has been loaded.
  void WriteRecord();
  static int SaveInterval();
  // The age rules and the month's cap; `count` adds an allowed amount at once.
  bool Gate(int amount, bool count);
  bool FitsMonth(int amount, bool count);

  TimeSpanTicks VistorModeTime;
  TimeSpanTicks AntiModeTime;
  bool IsFirstPlay = true;
  int CurrentAntiType = kVisitor;
  int Age = 0;
  // Anchor of the counting window: its calendar date decides whether the
  // window goes on.
  ZVK::DateTime LastLogoutTime = EarliestDate();
  int LastMouth = 0;
  int LastYear = 0;
  int Money = 0;
  // Start of the current play period (this session, or since the last reset).
  ZVK::DateTime LastLoginTime = EarliestDate();
  bool IsLockUp = false;
  bool isSkip = false;
  bool atGate = false;
  // Counted seconds at the last throttled save.
  std::int64_t last_tick_second = 0;
  engine::RoutineHandle show_anti_ui;

  static ZVK::DateTime EarliestDate();
};
