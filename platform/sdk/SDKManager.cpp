#include "platform/sdk/SDKManager.h"

#include "engine/core/WallClock.h"
#include "platform/audio/WAudioManager.h"

void SDKManager::Init_Awake() { appStart(); }

void SDKManager::ShowADVideo(OrvoAnalytics::eAdvType, const std::function<void()>& reward) {
  if (reward) reward();
}

void SDKManager::LoadADVideo() {
  YarvSDKManager& sdk = YarvSDKManager::Instance();
  if (sdk.IsRewardAdvLoaded()) return;
  const std::int64_t now = engine::WallClock::NowMilliseconds() * 10000;
  if (sdk.IsAdvLoading() && now - adVideoLoadTime < 30000000) return;
  adVideoLoadTime = now;
  sdk.LoadRewardAdV();
}

void SDKManager::ShowADVideoSuccess(OrvoAnalytics::eAdvType type) {
  SetMusicActive(false);
  YarvSDKManager::Instance().ShowRewardAd(type);
  CallBackEvent::videoActionInvoke();
}

void SDKManager::SetMusicActive(bool on) {
  // Rows 1 and 2 of the parameter table are the music and effect buses.
  WAudioManager& audio = WAudioManager::Instance();
  const float value = on ? 100.0f : 1.0f;
  audio.SetGlobalRTPCValue("BR_Music", value);
  audio.SetGlobalRTPCValue("BR_SFX", value);
}

void CallBackEvent::DoUpdate() {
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

void CallBackEvent::ShowADVideoFailed() {
  SDKManager::SetMusicActive(true);
  clearVideoCallBack();
  SDKManager::Instance().LoadADVideo();
}
