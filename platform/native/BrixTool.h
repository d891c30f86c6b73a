#pragma once
// The phone's native tool library, reached through the platform's bridge:
// 23 device services behind IBrixTool, the implementation chosen per
// platform, and the answers of its callback proxies. Proxies may be called
// on the native side's own thread; every answer is handed to the main thread
// through a locked queue that DoUpdate drains each frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Hook.h"

namespace com::tessaly::BrixTool {

class IBrixTool {
 public:
  virtual ~IBrixTool() = default;
  using RequestPermissionCallback = std::function<void(bool status, const std::string& deniedPermissions)>;

  virtual std::string BrixGetSystemVersion() = 0;
  virtual std::string BrixGetMobileModel() = 0;
  virtual std::string BrixGetNetworkStateName() = 0;
  virtual int BrixGetNetworkState() = 0;
  virtual int BrixGetOperatingSystem() = 0;
  virtual std::string BrixGetDeviceID() = 0;
  virtual std::string BrixGetTextFromClipboard() = 0;
  virtual void BrixSetTextToClipboard(const std::string& text) = 0;
  virtual void BrixHasNotch() = 0;
  virtual void BrixGetNotchScale() = 0;
  virtual void BrixSetFullScreen() = 0;
  virtual int BrixGetBatteryLevel() = 0;
  virtual void BrixIsEmulator() = 0;
  virtual void BrixReview(const std::string& storeId) = 0;
  virtual void BrixVibration(int milliseconds) = 0;
  virtual bool BrixCheckPermission(const std::string& permission) = 0;
  virtual void BrixRequestPermission(const std::string& permissions, RequestPermissionCallback callback) = 0;
  virtual int BrixSaveImageToGallery(const std::vector<std::uint8_t>& bytes, const std::string& fileName) = 0;
  virtual void BrixOpenWebView(const std::string& url, const std::string& title) = 0;
  virtual void BrixOpenWebView(const std::string& url, const std::string& title, int type) = 0;
  virtual int BrixCheckObbDirRW() = 0;
  virtual void BrixShowLoading(int timeout) = 0;
  virtual void BrixHideLoading() = 0;
};

// The one text argument of "com.tessaly.tool.OnBrixToolCallback.onCallback".
// Safe from any thread: the answer runs later on the main thread.
// Proxies are always held by shared_ptr.
class OnBrixToolCallback : public std::enable_shared_from_this<OnBrixToolCallback> {
 public:
  virtual ~OnBrixToolCallback() = default;
  void onCallback(const std::string& text);

 protected:
  // Main thread.
  virtual void Answer(const std::string& text) = 0;
};

class OnHasNotchCallback : public OnBrixToolCallback {
 protected:
  void Answer(const std::string& text) override;
};
class OnGetNotchScaleCallback : public OnBrixToolCallback {
 protected:
  void Answer(const std::string& text) override;
};
class IsEmulatorCallback : public OnBrixToolCallback {
 protected:
  void Answer(const std::string& text) override;
};
class CloseWebViewCallback : public OnBrixToolCallback {
 protected:
  void Answer(const std::string& text) override;
};
class RequestPermissionCallback : public OnBrixToolCallback {
 public:
  explicit RequestPermissionCallback(IBrixTool::RequestPermissionCallback cb) : _callBack(std::move(cb)) {}
  IBrixTool::RequestPermissionCallback _callBack;

 protected:
  void Answer(const std::string& text) override;
};

class BrixToolPlatform {
 public:
  // The implementation for the platform the game runs on, made on first use.
  static IBrixTool& Instance();
  // Replaces it (tests, the headless launcher); nullptr chooses again.
  static void Install(std::unique_ptr<IBrixTool> tool);

  static inline engine::Hook<void(bool)> hasNotchCallback{engine::Need::required, "BrixToolPlatform::hasNotchCallback"};
  static inline engine::Hook<void(float)> getNotchScaleCallback{
      engine::Need::required, "BrixToolPlatform::getNotchScaleCallback"};
  // The game asks neither question; a caller that does listens here.
  static inline engine::Hook<void(int)> isEmulatorCallback{
      engine::Need::optional, "BrixToolPlatform::isEmulatorCallback"};
  static inline engine::Hook<void()> closeWebViewCallback{
      engine::Need::optional, "BrixToolPlatform::closeWebViewCallback"};

  // Hands work to the main thread; safe from any thread.
  static void PostToMainThread(std::function<void()> work);
  // Main thread, each frame: runs what the native side answered.
  static void DoUpdate();
  static std::size_t PendingAnswers();

  // Web views open https pages of allowed hosts only.
  static bool IsAllowedWebViewUrl(const std::string& url);
  static void AllowWebViewHost(const std::string& host);
  static void ClearWebViewHosts();

 private:
  static inline std::mutex lock_;
  static inline std::vector<std::function<void()>> queue_;
  static inline std::set<std::string> webHosts_;
};

// Desktop: answers from the system where it can; the phone-only services log
// that they are not there and answer nothing.
class BrixToolPlatformPC : public IBrixTool {
 public:
  std::string BrixGetSystemVersion() override;
  std::string BrixGetMobileModel() override;
  std::string BrixGetNetworkStateName() override { return "UnKnown"; }
  int BrixGetNetworkState() override { return -1; }
  int BrixGetOperatingSystem() override { return 1; }
  std::string BrixGetDeviceID() override;
  std::string BrixGetTextFromClipboard() override;
  void BrixSetTextToClipboard(const std::string& text) override;
  void BrixHasNotch() override {}
  void BrixGetNotchScale() override;
  void BrixSetFullScreen() override;
  int BrixGetBatteryLevel() override { return -1; }
  void BrixIsEmulator() override {}
  void BrixReview(const std::string& storeId) override;
  void BrixVibration(int) override {}
  bool BrixCheckPermission(const std::string&) override { return true; }
  void BrixRequestPermission(const std::string& permissions, RequestPermissionCallback callback) override;
  int BrixSaveImageToGallery(const std::vector<std::uint8_t>& bytes, const std::string& fileName) override;
  void BrixOpenWebView(const std::string& url, const std::string& title) override;
  void BrixOpenWebView(const std::string& url, const std::string& title, int type) override;
  int BrixCheckObbDirRW() override;
  void BrixShowLoading(int timeout) override;
  void BrixHideLoading() override;
};

// iOS: the minimal set the phone build offers.
class BrixToolPlatformIOS : public BrixToolPlatformPC {
 public:
  std::string BrixGetSystemVersion() override { return {}; }
  std::string BrixGetMobileModel() override { return {}; }
  std::string BrixGetNetworkStateName() override { return {}; }
  int BrixGetOperatingSystem() override { return -1; }
  std::string BrixGetDeviceID() override { return {}; }
  std::string BrixGetTextFromClipboard() override { return {}; }
  void BrixSetTextToClipboard(const std::string&) override {}
  void BrixGetNotchScale() override {}
  void BrixReview(const std::string&) override {}
  void BrixShowLoading(int) override {}
  void BrixHideLoading() override {}
};

// Headless: fixed answers, every call recorded; the asynchronous ones answer
// from a thread of their own, as the phone's library does.
class BrixToolPlatformHeadless : public IBrixTool {
 public:
  ~BrixToolPlatformHeadless() override;
  std::string BrixGetSystemVersion() override { return Note("getSystemVersion"), "headless"; }
  std::string BrixGetMobileModel() override { return Note("getMobileModel"), "headless"; }
  std::string BrixGetNetworkStateName() override { return Note("getNetworkStateName"), "WIFI"; }
  int BrixGetNetworkState() override { return Note("getNetworkState"), 1; }
  int BrixGetOperatingSystem() override { return Note("getOperatingSystem"), 1; }
  std::string BrixGetDeviceID() override;
  std::string BrixGetTextFromClipboard() override { return Note("getTextFromClipboard"), clipboard; }
  void BrixSetTextToClipboard(const std::string& text) override { Note("setTextToClipboard"), clipboard = text; }
  void BrixHasNotch() override;
  void BrixGetNotchScale() override;
  void BrixSetFullScreen() override { Note("setFullScreen"); }
  int BrixGetBatteryLevel() override { return Note("getBatteryLevel"), 100; }
  void BrixIsEmulator() override;
  void BrixReview(const std::string&) override { Note("Review"); }
  void BrixVibration(int) override { Note("vibrate"); }
  bool BrixCheckPermission(const std::string&) override { return Note("checkPermission"), true; }
  void BrixRequestPermission(const std::string& permissions, RequestPermissionCallback callback) override;
  int BrixSaveImageToGallery(const std::vector<std::uint8_t>&, const std::string&) override {
    return Note("saveImageToGallery"), 0;
  }
  void BrixOpenWebView(const std::string& url, const std::string& title) override;
  void BrixOpenWebView(const std::string& url, const std::string& title, int type) override;
  int BrixCheckObbDirRW() override { return Note("checkObbDirRW"), 1; }
  void BrixShowLoading(int) override { Note("showLoading"); }
  void BrixHideLoading() override { Note("hideLoading"); }

  // Waits until every answer thread has handed its answer over.
  void JoinAnswers();

  std::vector<std::string> calls;
  std::string clipboard;
  std::string deviceId = "headless-device";
  bool hasNotch = false;
  float notchScale = 0.05f;
  int emulator = 0;
  bool permissionGranted = true;
  std::vector<std::string> webViews;  // urls opened

 private:
  void Note(const char* method) { calls.emplace_back(method); }
  void AnswerLater(std::shared_ptr<OnBrixToolCallback> proxy, std::string text);
  std::vector<std::thread> threads_;
};

}  // namespace com::tessaly::BrixTool

// The device id of the player's init request and the SDK's open id. On the
// desktop it is a random id made once per install, never a hardware id.
class DeviceID {
 public:
  static std::string GetDeviceId();
  // The per-install id, kept in "install_id" of the persistent folder.
  static std::string InstallId();
};
