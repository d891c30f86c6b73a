#pragma once
// The lucky offer's timing: a cycle of `cooldown_time` seconds whose start
// and amount are kept in the preference store ("<id>_ts", "<id>_rw"), so the
// cooldown survives a restart. The start is kept in whole seconds (an int),
// never as a float, which would round present-day stamps to 128 s.
// The bubble widget drives this model once per frame.
#include <functional>
#include <memory>

class CSVLucky_offers;

class LuckyOfferTimer {
 public:
  enum class Tick { None, Restarted, Shown, NotShown };

  // False without a row: the bubble stays idle.
  bool InitTimer(int offerID);
  // Once per whole second of the cycle; `now` in local seconds since 1970.
  Tick TimerUpdate(double now);
  // While showing: the fill (10 - shown) / 10; hides after 10 seconds.
  float AdvDurationUpdate(float dt);
  // The button: hides at once; the reward {offer_reward: RewardCount}.
  void Accept();

  long long GetCoolDownTS(double now);
  void ResetCoolDownTS(double now);
  int GetRewardCount();
  void ReSetRewardCount();

  bool isStart = false;
  bool isShowAdv = false;
  float DurationTimer = 0;
  long long cd_ts = 0;
  int RewardCount = 0;
  int offerID = 0;
  int oldTime = -1;
  std::shared_ptr<const CSVLucky_offers> loInfo;

  static constexpr float kShowSeconds = 10.0f;
  // Tests fix the draws.
  static inline std::function<int(int lo, int hiExclusive)> drawAmount;
  static inline std::function<float()> drawChance;
};
