#pragma once
// The game's front to the publisher's login and advert SDK, which is a local
// wrapper here: adverts are always ready and rewards run at once.
#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "framework/Singleton.h"
#include "platform/sdk/LoginData.h"

// Advert kinds; the game asks for BaseTaskAdv only.
struct OrvoAnalytics {
  enum eAdvType {
    None = 0, ScoreSaverAdv, DoubleRewardAdv, FreeDiamondAdv, FreeBallAdv, DiscountAdv, ReOpenBoxAdv,
    UpBoxLevelAdv, UnLockBoxAdv, ResetShopItem, JiKaRewardAdv, JiKaBoxUpAdv, EveryDayDelicateAdv,
    WelfareGiftAdv0, WelfareGiftAdv10, WelfareGiftAdv15, WelfareGiftAdv20, WelfareGiftAdv25, WelfareGiftAdv30,
    WelfareGiftAdv45, WelfareGiftAdv60, WelfareGiftAdv100, WelfareGiftAdv200, WelfareGiftAdv300,
    WelfareGiftAdv400, WelfareGiftAdv500, WelfareGiftAdv600, WelfareGiftAdv1000, WelfareGiftAdv1500,
    BaseShopRefreshAdv, BaseTaskAdv = 30
  };
};

// The publisher's SDK as a local wrapper: logins answer at once with the
// device id as open id (a per-install id on the desktop), adverts are always
// ready, A/B and analytics calls are empty.
class YarvSDKManager : public Singleton<YarvSDKManager> {
 public:
  using Args = std::vector<std::any>;
  using LoginCallback = std::function<void(bool success, const LoginData* data, const Args& args)>;
  using SwitchCallback = std::function<void(bool success, const Args& args)>;

  static inline const std::string gt_ad_request = "gt_ad_request";
  static inline const std::string gt_ad_send = "gt_ad_send";
  static inline const std::string gt_ad_button_show = "gt_ad_button_show";
  static inline const std::string gt_ad_button_click = "gt_ad_button_click";
  static inline const std::string gt_ad_show = "gt_ad_show";
  static inline const std::string gt_ad_show_end = "gt_ad_show_end";
  static inline const std::string gt_init_info = "gt_init_info";
  static inline const std::string switchAccountOpenIdname = "switchOpenId";

  void Login(const LoginCallback& callback);
  void SwitchAccount(const SwitchCallback& callback);
  void VistorBind(const LoginCallback& callback);
  bool IsVistor() const { return true; }
  std::string getZindleAdvCodeID() const { return "0"; }
  static std::string Get_ad_position(OrvoAnalytics::eAdvType type);
  static std::string Get_ad_position_type(OrvoAnalytics::eAdvType type);
  static int Get_rit_scene_describe(OrvoAnalytics::eAdvType type);
  std::string GetAbConfig(const std::string&, const std::string&) const { return {}; }
  std::string GetSsid() const { return {}; }
  void SendMarkPointEventV3(const std::string&, const std::string&) {}
  void OnYarvSDKAdLoadSuccess() {}
  void OnYarvSDKAdLoadError(int) {}
  void OnYarvSDKAdShow() {}
  void OnYarvSDKVideoComplete() {}
  void OnYarvSDKVideoError() {}
  void OnYarvSDKSkippedVideo() {}
  // The SDK's advert-closed callback; any thread.
  static void OnYarvSDKAdClose(bool isComplete, bool isError);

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

// The login state kept from the wrapper's answers.
class YarvSDKLogin : public Singleton<YarvSDKLogin> {
 public:
  void Login();
  void SwitchAccount();
  void VistorBind();
  bool IsLoginSDK() const { return isLoginSDK; }
  bool IsVisitor() const { return isVisitor; }
  const LoginData& GetLoginData() const { return loginData; }

  bool isLoginSDK = false;
  bool isVisitor = false;
  LoginData loginData;
};

class SDKManager : public Singleton<SDKManager> {
 public:
  // The application's start hook: hands straight back to the application
  // object's service start-up (appStart).
  void Init_Awake();
  // The service start-up of the application object, which installs it.
  engine::Hook<void()> appStart{engine::Need::required, "SDKManager::appStart"};
  // Runs the reward at once; no advert is shown by the local wrapper.
  void ShowADVideo(OrvoAnalytics::eAdvType type, const std::function<void()>& reward);
  // Preloads a rewarded advert, at most once per 3 s while one is loading.
  void LoadADVideo();
  void ShowADVideoSuccess(OrvoAnalytics::eAdvType type);
  // Rows 1 and 2 of the parameter table: 100 on, 1 off.
  static void SetMusicActive(bool on);
  static void SetMusicActiveImpl(bool on);
  void Init(const std::string&) {}
  void EnterGame() {}
  void SDKOutGame() {}
  bool IsMapB() const;
  int CurMapID() const { return 0; }
  int CurMapLevelID() const { return 0; }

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

  // The reward action of the pending advert, or none (set only while one is pending).
  static inline engine::Hook<void()> videoCallBack{engine::Need::optional, "CallBackEvent::videoCallBack"};
  static inline std::atomic<int> callBackStatus{None};

 private:
  static inline engine::HookToken pending;
};
