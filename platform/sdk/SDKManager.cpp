/*
 * Answers login and advert requests locally and carries advert results to the main loop.
 * YarvSDKLogin passes callbacks to YarvSDKManager, which runs them before returning, and keeps the
 * login state they report. Advert results take another path: a status is stored in CallBackEvent,
 * and DoUpdate later restores the sound and runs or drops the pending reward. ShowADVideo bypasses
 * that path and runs its reward directly.
 */
#include "platform/sdk/SDKManager.h"

#include "engine/core/WallClock.h"
#include "engine/device/Log.h"
#include "platform/audio/WAudioManager.h"
#include "platform/native/BrixTool.h"

namespace {
// The scene number is a column of its own because it does not always equal the row: ResetShopItem
// is row 9 but scene 11.
struct AdvLabel {
  const char* position;
  const char* type;
  int scene;
};
// Indexed by eAdvType; anything outside 1..30 reads row 0.
constexpr AdvLabel kAdvLabels[] = {
    {"error_ad_position", "error_ad_position_type", 0},
    {"获取保分符广告", "功能", 1}, {"奖励翻倍广告", "物品", 2}, {"免费获取钻石广告", "物品", 3},
    {"免费获取能量球广告", "物品", 4}, {"获取专属折扣广告", "功能", 5}, {"重新开宝箱广告", "功能", 6},
    {"提升宝箱品质广告", "功能", 7}, {"提前完成宝箱解锁广告", "时间", 8}, {"每日精选刷新广告", "功能", 11},
    {"季卡福利广告", "功能", 9}, {"季卡宝箱升级广告", "功能", 10}, {"每日精选广告", "物品", 12},
    {"获取限时福利-新手礼包广告", "物品", 13}, {"获取限时福利-10级大礼包广告", "物品", 14},
    {"获取限时福利-15级大礼包广告", "物品", 15}, {"获取限时福利-20级大礼包广告", "物品", 16},
    {"获取限时福利-25级大礼包广告", "物品", 17}, {"获取限时福利-30级大礼包广告", "物品", 18},
    {"获取限时福利-45级大礼包广告", "物品", 19}, {"获取限时福利-60级大礼包广告", "物品", 20},
    {"获取限时福利-100奖杯礼包广告", "物品", 21}, {"获取限时福利-200奖杯礼包广告", "物品", 22},
    {"获取限时福利-300奖杯礼包广告", "物品", 23}, {"获取限时福利-400奖杯礼包广告", "物品", 24},
    {"获取限时福利-500奖杯礼包广告", "物品", 25}, {"获取限时福利-600奖杯礼包广告", "物品", 26},
    {"获取限时福利-1000奖杯礼包广告", "物品", 27}, {"获取限时福利-1500奖杯礼包广告", "物品", 28},
    {"基地商店刷新广告", "功能", 29}, {"基地任务广告", "功能", 30},
};
const AdvLabel& Label(OrvoAnalytics::eAdvType type) {
  const int i = static_cast<int>(type);
  return kAdvLabels[i >= 1 && i <= 30 ? i : 0];
}
int FirstInt(const YarvSDKManager::Args& args) {
  // The pointer form of any_cast gives null on a type mismatch instead of throwing, so an empty
  // list or a first value that is not an int yields 0.
  if (!args.empty())
    if (const int* v = std::any_cast<int>(&args[0])) return *v;
  return 0;
}
}  // namespace

std::string YarvSDKManager::Get_ad_position(OrvoAnalytics::eAdvType type) { return Label(type).position; }
std::string YarvSDKManager::Get_ad_position_type(OrvoAnalytics::eAdvType type) { return Label(type).type; }
int YarvSDKManager::Get_rit_scene_describe(OrvoAnalytics::eAdvType type) { return Label(type).scene; }

void YarvSDKManager::Login(const LoginCallback& callback) {
  // Lives only for the duration of the callback, so a receiver must copy what it wants to keep.
  const LoginData data(DeviceID::GetDeviceId());
  if (callback) callback(true, &data, Args{-1});
}

void YarvSDKManager::SwitchAccount(const SwitchCallback& callback) {
  (void)DeviceID::GetDeviceId();
  // Switching is answered with a failure and code -1, so YarvSDKLogin logs it and keeps its login
  // data.
  if (callback) callback(false, Args{-1});
}

void YarvSDKManager::VistorBind(const LoginCallback& callback) {
  if (callback) callback(false, nullptr, Args{-1});
}

void YarvSDKManager::OnYarvSDKAdClose(bool isComplete, bool isError) {
  // The error flag is tested first, so a close reported as both complete and failed gives no
  // reward. Only a status is stored here; the reward itself waits for DoUpdate.
  if (isError) CallBackEvent::videoActionError();
  else if (isComplete) CallBackEvent::videoActionInvoke();
  else CallBackEvent::videoCloseNotComplete();
}

void YarvSDKLogin::Login() {
  isLoginSDK = false;
  isVisitor = true;
  // The wrapper calls back before it returns, so isLoginSDK is already true when this method ends.
  YarvSDKManager::Instance().Login([this](bool ok, const LoginData* data, const YarvSDKManager::Args& args) {
    if (ok) {
      if (data) loginData = *data;
      isLoginSDK = true;
      isVisitor = true;
    } else {
      engine::Debug::LogError(" # slient login fail : " + std::to_string(FirstInt(args)));
    }
  });
}

void YarvSDKLogin::SwitchAccount() {
  // Login must have succeeded first; otherwise the wrapper is not asked at all.
  if (!isLoginSDK) {
    engine::Debug::LogError(" # slient login fail : no login sdk");
    return;
  }
  YarvSDKManager::Instance().SwitchAccount([this](bool ok, const YarvSDKManager::Args& args) {
    if (ok) {
      // On success the new account is expected as the first argument. If it is absent or of
      // another type, the login data is reset to blank rather than left on the old account.
      const LoginData* d = args.empty() ? nullptr : std::any_cast<LoginData>(&args[0]);
      loginData = d ? *d : LoginData{};
      isVisitor = true;
    } else {
      engine::Debug::LogError(" # switch account fail : " + std::to_string(FirstInt(args)));
    }
  });
}

void YarvSDKLogin::VistorBind() {
  if (!isLoginSDK) {
    engine::Debug::LogError(" # slient login fail : no login sdk");
    return;
  }
  YarvSDKManager::Instance().VistorBind([this](bool ok, const LoginData* data, const YarvSDKManager::Args& args) {
    if (ok) {
      if (data) loginData = *data;
      isVisitor = true;
    } else {
      engine::Debug::LogError(" # visitor bind fail : " + std::to_string(FirstInt(args)));
    }
  });
}

bool SDKManager::IsMapB() const {
  std::string v = YarvSDKManager::Instance().GetAbConfig("map_ab", "empty");
  if (v.empty()) return false;
  const auto b = v.find_first_not_of(" \t\r\n");
  const auto e = v.find_last_not_of(" \t\r\n");
  // Compares the text without surrounding blanks, so " b\n" matches and "B" does not. The npos
  // test comes first because text made only of blanks has no valid start for substr.
  return b != std::string::npos && v.substr(b, e - b + 1) == "b";
}

void SDKManager::Init_Awake() { appStart(); }

void SDKManager::ShowADVideo(OrvoAnalytics::eAdvType, const std::function<void()>& reward) {
  // The reward has finished when this returns; neither the sound nor the pending callback is
  // touched.
  if (reward) reward();
}

void SDKManager::LoadADVideo() {
  YarvSDKManager& sdk = YarvSDKManager::Instance();
  if (sdk.IsRewardAdvLoaded()) return;
  // Milliseconds times 10000 gives 100 ns ticks, so the 30000000 below is 3 s. A request made
  // while nothing is loading is not held back by the time limit.
  const std::int64_t now = engine::WallClock::NowMilliseconds() * 10000;
  if (sdk.IsAdvLoading() && now - adVideoLoadTime < 30000000) return;
  adVideoLoadTime = now;
  sdk.LoadRewardAdV();
}

void SDKManager::ShowADVideoSuccess(OrvoAnalytics::eAdvType type) {
  SetMusicActiveImpl(false);
  YarvSDKManager::Instance().ShowRewardAd(type);
  // Queues the success instead of running the reward here; the next DoUpdate turns the sound back
  // up and runs it.
  CallBackEvent::videoActionInvoke();
}

void SDKManager::SetMusicActive(bool on) { SetMusicActiveImpl(on); }

void SDKManager::SetMusicActiveImpl(bool on) {
  // Rows 1 and 2 of the parameter table are the music and effect buses.
  WAudioManager& audio = WAudioManager::Instance();
  const float value = on ? 100.0f : 1.0f;
  audio.SetGlobalRTPCValue(1, value);
  audio.SetGlobalRTPCValue(2, value);
}

void CallBackEvent::DoUpdate() {
  // Reading and clearing in one atomic step means a result is handled once, and one stored during
  // handling waits for the next call. There is a single slot, so of two results stored between
  // calls only the later survives.
  const int status = callBackStatus.exchange(None);
  switch (status) {
    case Success: {
      SDKManager::SetMusicActive(true);
      // Taken before it runs, so a reward that stores the next one keeps it.
      engine::HookToken reward = std::move(pending);
      videoCallBack();
      reward.Reset();
      SDKManager::Instance().LoadADVideo();
      break;
    }
    // Closing early drops the reward but, unlike the other two outcomes, asks for no new advert.
    case NotComplete:
      SDKManager::SetMusicActive(true);
      clearVideoCallBack();
      break;
    case Error:
      SDKManager::SetMusicActive(true);
      clearVideoCallBack();
      SDKManager::Instance().LoadADVideo();
      break;
    default:
      break;
  }
}

// Does the work of the Error case at once on the calling thread, without going through
// callBackStatus; a status already stored there is still handled by the next DoUpdate.
void CallBackEvent::ShowADVideoFailed() {
  SDKManager::SetMusicActive(true);
  clearVideoCallBack();
  SDKManager::Instance().LoadADVideo();
}
