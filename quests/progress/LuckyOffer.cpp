/*
 * Models the offer cycle without a widget or a clock of its own: the caller passes in the time and
 * learns from the returned Tick what changed. InitTimer must succeed first; TimerUpdate then
 * restarts the cycle or rolls for an appearance, and AdvDurationUpdate runs the showing time down.
 * The start and amount are written to the preferences whenever they change.
 */
#include "quests/progress/LuckyOffer.h"

#include <cmath>
#include <random>
#include <string>

#include "engine/device/Preferences.h"
#include "framework/utils/NumberText.h"
#include "tables/CSVLucky_offers.h"

namespace {
std::mt19937& Gen() {
  static std::mt19937 gen{std::random_device{}()};
  return gen;
}
std::string Key(int offer, const char* suffix) { return std::to_string(offer) + suffix; }
}  // namespace

bool LuckyOfferTimer::InitTimer(int id) {
  offerID = id;
  loInfo = id != 0 ? CSVLucky_offers::GetLucky_offers(id) : nullptr;
  if (!loInfo) return false;
  // Only the amount is loaded here. The cycle's start needs the time, so the first TimerUpdate
  // fetches it on finding cd_ts still 0.
  RewardCount = GetRewardCount();
  isStart = true;
  return true;
}

long long LuckyOfferTimer::GetCoolDownTS(double now) {
  // Whole seconds as decimal text: an int would end in 2038.
  const std::string stored = engine::Preferences::GetString(Key(offerID, "_ts"));
  // Missing, unreadable and non-positive texts are treated alike: a new cycle starts at now.
  if (auto v = ZVK::NumberText::ParseInt64(stored); v && *v > 0) {
    cd_ts = *v;
    return cd_ts;
  }
  ResetCoolDownTS(now);
  return cd_ts;
}

void LuckyOfferTimer::ResetCoolDownTS(double now) {
  cd_ts = static_cast<long long>(std::floor(now));
  engine::Preferences::SetString(Key(offerID, "_ts"), std::to_string(cd_ts));
}

int LuckyOfferTimer::GetRewardCount() {
  const int stored = engine::Preferences::GetInt(Key(offerID, "_rw"));
  if (stored != 0) return stored;
  ReSetRewardCount();
  return RewardCount;
}

void LuckyOfferTimer::ReSetRewardCount() {
  const int lo = loInfo->reward_min;
  const int hi = loInfo->reward_max;
  int n = lo;
  // The upper bound is exclusive: 2 and 5 give 2, 3 or 4. When hi is not above lo the amount is
  // lo, since the distribution must not get a reversed range.
  if (hi > lo) n = drawAmount ? drawAmount(lo, hi) : std::uniform_int_distribution<int>(lo, hi - 1)(Gen());
  RewardCount = n;
  engine::Preferences::SetInt(Key(offerID, "_rw"), n);
}

LuckyOfferTimer::Tick LuckyOfferTimer::TimerUpdate(double now) {
  if (!isStart) return Tick::None;
  if (cd_ts == 0) GetCoolDownTS(now);
  // With a start of 1000 and now at 1030.7, d is 30.
  const long long d = static_cast<long long>(std::floor(now)) - cd_ts;
  if (oldTime != -1 && oldTime == d) return Tick::None;
  oldTime = static_cast<int>(d);
  Tick result = Tick::None;
  if (d >= loInfo->cooldown_time) {
    ReSetRewardCount();
    ResetCoolDownTS(now);
    result = Tick::Restarted;
  }
  // Uses the d from before a restart. If the cycle ends on an appearance second, the roll's result
  // is returned in place of Restarted.
  if (d == loInfo->appear_time || d == loInfo->reappear_time) {
    const float r = drawChance ? drawChance() : std::uniform_real_distribution<float>(0.0f, 1.0f)(Gen());
    isShowAdv = r <= static_cast<float>(loInfo->offer_chance);
    return isShowAdv ? Tick::Shown : Tick::NotShown;
  }
  return result;
}

float LuckyOfferTimer::AdvDurationUpdate(float dt) {
  if (!isShowAdv) return 0.0f;
  DurationTimer += dt;
  if (DurationTimer >= kShowSeconds) {
    DurationTimer = 0;
    isShowAdv = false;
    return 0.0f;
  }
  return (kShowSeconds - DurationTimer) / kShowSeconds;
}

// The cycle's start and RewardCount stay as they are, so the amount can still be read for the
// payment and the cooldown runs on.
void LuckyOfferTimer::Accept() {
  isShowAdv = false;
  DurationTimer = 0;
}
