#pragma once
// The game's front to the publisher's login and advert SDK, which is a local
// wrapper here: adverts are always ready and rewards run at once.
#include <atomic>
#include <cstdint>
#include <functional>

#include "engine/core/Hook.h"
#include "framework/Singleton.h"

// Advert kinds; the game asks for BaseTaskAdv only.
struct OrvoAnalytics {
  enum eAdvType { None = 0, BaseTaskAdv = 30 };
};

class YarvSDKManager : public Singleton<YarvSDKManager> {
 public:
  bool IsAdvLoading() const { return false; }
  bool IsRewardAdvLoaded() const { return true; }
  void LoadRewardAdV() { ++loadRequests; }
  bool ShowRewardAd(OrvoAnalytics::eAdvType type) {
    curAdvType = type;
    return true;
  }

  OrvoAnalytics::eAdvType curAdvType = OrvoAnalytics::None;
  int loadRequests = 0;  // how often an advert load was asked for
};

class SDKManager : public Singleton<SDKManager> {
 public:
  // The application's start hook: hands straight back to the application
  // object's service start-up (appStart).
  void Init_Awake();
  // The service start-up of the application object, which installs it.
  engine::Hook<void()> appStart;
  // Runs the reward at once; no advert is shown by the local wrapper.
  void ShowADVideo(OrvoAnalytics::eAdvType type, const std::function<void()>& reward);
  // Preloads a rewarded advert, at most once per 3 s while one is loading.
  void LoadADVideo();
  void ShowADVideoSuccess(OrvoAnalytics::eAdvType type);
  static void SetMusicActive(bool on);

  bool OpenAPM = true;
  std::int64_t adVideoLoadTime = 0;  // 100 ns ticks of the last load request
  std::int64_t adVideoClickTime = 0;
};

// One-slot hand-over of an advert result from the SDK's thread to the main
// thread; the application object drains it every frame.
class CallBackEvent {
 public:
  enum CallBackStatus { None = 0, Success = 1, NotComplete = 2, Error = 3 };

  static void videoActionInvoke() { callBackStatus.store(Success); }
  static void videoCloseNotComplete() { callBackStatus.store(NotComplete); }
  static void videoActionError() { callBackStatus.store(Error); }

  static void DoUpdate();
  // Stores the reward action of the next advert, replacing one still pending.
  // It runs once when the advert succeeds and is dropped on any other end.
  static void SetVideoCallBack(std::function<void()> action) { pending = videoCallBack.Install(std::move(action)); }
  static void clearVideoCallBack() { pending.Reset(); }
  static void ShowADVideoFailed();
  static void StartShowCheckError() { ShowADVideoFailed(); }

  // The reward action of the pending advert, or none.
  static inline engine::Hook<void()> videoCallBack;
  static inline std::atomic<int> callBackStatus{None};

 private:
  static inline engine::HookToken pending;
};
