// The native tool bridge: the implementation per platform, answers handed to
// the main thread, the message handler, web view addresses, the install id.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/device/DeviceInfo.h"
#include "platform/native/BrixTool.h"
#include "ui/adapt/SDKToGameManager.h"
#include "ui/adapt/UIScreenAdaptive.h"

namespace {

using namespace com::tessaly::BrixTool;

// The installed tool, the queued answers and the list of allowed hosts are static and outlive a
// test, so the fixture puts them back on both sides of each one.
class Bridge : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's folder. An
    // earlier process may have had the same id, so leftovers are removed before the backend gets
    // the folder.
    dir = std::filesystem::temp_directory_path() / ("bridge-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::HeadlessConfig config;
    config.persistentFolder = dir;
    backend.Init(config);
    // With no tool installed, the next Instance() call chooses the one for the platform, which the
    // first test relies on.
    BrixToolPlatform::Install(nullptr);
  }
  void TearDown() override {
    // Answers still queued are run here, so none is left over for the next test's DoUpdate.
    BrixToolPlatform::DoUpdate();
    BrixToolPlatform::Install(nullptr);
    BrixToolPlatform::ClearWebViewHosts();
    backend.Shutdown();
    std::filesystem::remove_all(dir);
  }
  engine::HeadlessBackend backend;
  std::filesystem::path dir;
};

TEST_F(Bridge, TheDesktopGetsTheDesktopImplementationOnce) {
  IBrixTool& tool = BrixToolPlatform::Instance();
  EXPECT_NE(dynamic_cast<BrixToolPlatformPC*>(&tool), nullptr);
  // Equal addresses show that the second call returns the stored object instead of building
  // another.
  EXPECT_EQ(&BrixToolPlatform::Instance(), &tool);
  EXPECT_EQ(tool.BrixGetOperatingSystem(), 1);
  EXPECT_EQ(tool.BrixGetNetworkState(), -1);
  EXPECT_EQ(tool.BrixGetBatteryLevel(), -1);
  EXPECT_TRUE(tool.BrixCheckPermission("camera"));
  // The capture must exist before the call whose warning it checks.
  engine::LogCapture log;
  EXPECT_EQ(tool.BrixGetTextFromClipboard(), "");  // not there: a log line, no failure
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "getTextFromClipboard"));
}

TEST_F(Bridge, AnswersFromTheNativeThreadRunOnTheMainThread) {
  auto tool = std::make_unique<BrixToolPlatformHeadless>();
  // Install takes over the unique_ptr, so the plain pointer is fetched before the move. It stays
  // usable as long as this tool remains installed.
  BrixToolPlatformHeadless* headless = tool.get();
  headless->hasNotch = true;
  BrixToolPlatform::Install(std::move(tool));
  const std::thread::id main = std::this_thread::get_id();
  std::vector<std::pair<bool, bool>> answers;  // (has notch, on the main thread)
  auto token = BrixToolPlatform::hasNotchCallback.Install(
      [&](bool has) { answers.emplace_back(has, std::this_thread::get_id() == main); });
  BrixToolPlatform::Instance().BrixHasNotch();
  // Joining first makes the checks below exact: the native side has finished, yet the callback has
  // not run and one answer waits in the queue. Without the join, an empty list could just mean
  // that the thread was slow.
  headless->JoinAnswers();
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(BrixToolPlatform::PendingAnswers(), 1u);
  BrixToolPlatform::DoUpdate();
  // The first true comes from hasNotch, the second from comparing thread ids inside the callback,
  // so the answer ran once and in the thread that called DoUpdate.
  EXPECT_EQ(answers, (std::vector<std::pair<bool, bool>>{{true, true}}));
}

TEST_F(Bridge, ProxyAnswersAreReadAsTheirRecords) {
  // Neither answer below carries -1, so a callback that never runs fails the checks.
  float scale = -1;
  int emulator = -1;
  auto t1 = BrixToolPlatform::getNotchScaleCallback.Install([&](float s) { scale = s; });
  auto t2 = BrixToolPlatform::isEmulatorCallback.Install([&](int e) { emulator = e; });
  // The shared pointer is a temporary that ends with its statement, well before DoUpdate delivers.
  // A queued answer therefore can't count on the caller to keep the proxy alive. The status
  // arrives as text, and "0.08" has to reach the callback as the float 0.08.
  std::make_shared<OnGetNotchScaleCallback>()->onCallback(R"({"function":"getNotchScale","status":"0.08"})");
  std::make_shared<IsEmulatorCallback>()->onCallback(R"({"function":"isEmulator","status":"1"})");
  std::vector<std::pair<bool, std::string>> permission;
  // This proxy gets its callback through the constructor instead of a static hook, and its status
  // is a JSON boolean, not text.
  std::make_shared<RequestPermissionCallback>([&](bool ok, const std::string& denied) {
    permission.emplace_back(ok, denied);
  })->onCallback(R"({"status":false,"deniedPermissions":"camera"})");
  // The capture starts after the three good answers, so the single error counted below belongs to
  // the unreadable text. That answer also must not deliver a scale, which is why 0.08 is still
  // expected.
  engine::LogCapture log;
  std::make_shared<OnGetNotchScaleCallback>()->onCallback("not json");
  BrixToolPlatform::DoUpdate();
  EXPECT_FLOAT_EQ(scale, 0.08f);
  EXPECT_EQ(emulator, 1);
  EXPECT_EQ(permission, (std::vector<std::pair<bool, std::string>>{{false, "camera"}}));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(Bridge, AProxyWithoutItsCallbackIgnoresTheAnswer) {
  // There is no value to compare: the test passes if neither the answer nor the drain crashes or
  // throws.
  std::make_shared<OnHasNotchCallback>()->onCallback(R"({"function":"hasNotch","status":"1"})");
  BrixToolPlatform::DoUpdate();  // nothing installed: nothing happens
  SUCCEED();
}

TEST_F(Bridge, TheMessageHandlerFeedsTheScreenAdaptation) {
  auto go = engine::SceneObject::Create("SDKToGameManager");
  auto* handler = go->AddComponent<SDKToGameManager>();
  // Starting from true means that only the handled message can explain the false below.
  UIScreenAdaptive::isNotch = true;
  handler->NativeTooltoGameMessage(R"({"function":"hasNotch","status":"0"})");
  EXPECT_FALSE(UIScreenAdaptive::isNotch);
  handler->NativeTooltoGameMessage(R"({"function":"getScale","status":"0.05"})");
  EXPECT_FLOAT_EQ(UIScreenAdaptive::notchRate, 0.05f);
  // The values set by the good messages are kept so that the loop can be shown to change neither
  // of them.
  const float rate = UIScreenAdaptive::notchRate;
  const bool notch = UIScreenAdaptive::isNotch;
  engine::LogCapture log;
  // Three of the four fail, each in its own way: text that is no JSON, a missing status, and a
  // status that is no number. Each logs one error, which gives the 3 below, and the unknown
  // function is passed over.
  for (const char* bad : {R"({"function":"other","status":"1"})", "not json", R"({"function":"getScale"})",
                          R"({"function":"getScale","status":"wide"})"})
    handler->NativeTooltoGameMessage(bad);
  EXPECT_EQ(UIScreenAdaptive::notchRate, rate);
  EXPECT_EQ(UIScreenAdaptive::isNotch, notch);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);  // "other" is not a failure
  EXPECT_TRUE(log.Contains(",msg = not json"));
}

TEST_F(Bridge, WebViewsOpenHttpsPagesOfAllowedHostsOnly) {
  BrixToolPlatform::AllowWebViewHost("help.example.com");
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://help.example.com/privacy", true},
      {"https://HELP.example.com", true},
      {"https://help.example.com:443/a?b#c", true},
      {"http://help.example.com/privacy", false},
      {"https://evil.example.com/", false},
      {"https://help.example.com.evil.net/", false},
      {"https://help.example.com@evil.net/", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://help.example.com:99999/", false},
      {"https:///nohost", false},
      {"", false},
  };
  // The loop goes on after a failed check, so the address is added to the message to tell the
  // cases apart.
  for (const auto& c : cases) EXPECT_EQ(BrixToolPlatform::IsAllowedWebViewUrl(c.url), c.allowed) << c.url;

  auto tool = std::make_unique<BrixToolPlatformHeadless>();
  BrixToolPlatformHeadless* headless = tool.get();
  BrixToolPlatform::Install(std::move(tool));
  int closed = 0;
  auto token = BrixToolPlatform::closeWebViewCallback.Install([&] { ++closed; });
  engine::LogCapture log;
  // The plain http address is refused before it reaches the list of opened views, and its error
  // names the address. Only the second call is recorded, so one close is expected; a close for the
  // refused page as well would make it 2.
  BrixToolPlatform::Instance().BrixOpenWebView("http://help.example.com/", "帮助");
  BrixToolPlatform::Instance().BrixOpenWebView("https://help.example.com/", "帮助", 1);
  headless->JoinAnswers();
  BrixToolPlatform::DoUpdate();
  EXPECT_EQ(headless->webViews, std::vector<std::string>{"https://help.example.com/"});
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "http://help.example.com/"));
}

TEST_F(Bridge, TheDesktopDeviceIdIsARandomIdKeptPerInstall) {
  // A recognisable hardware id is set first, so the inequality below proves that the result is not
  // simply the device's own id.
  engine::DeviceInfo::SetDeviceId("hardware-serial-1234");
  const std::string id = DeviceID::GetDeviceId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_NE(id, "hardware-serial-1234");
  EXPECT_EQ(DeviceID::GetDeviceId(), id);
  // The id is kept as a file in the persistent folder, which is how it can outlast the process.
  EXPECT_TRUE(std::filesystem::exists(dir / "install_id"));
  // The device id set above is static and would otherwise carry over into later tests.
  engine::DeviceInfo::ResetForTests();
}

}  // namespace
