/*
 * Gives each test fresh account screens and replaces their outside links with members of the
 * fixture. SetUp empties the screen singletons, registers layouts and screens, then installs hooks
 * for the login transport, the gate's record and the clock. A test steers the screens through now,
 * record, sendResult and inWorld, and reads the outcome from sent, sound and Dialog. TearDown
 * gives the hooks, clock and audio engine back before the base class cleans up.
 */
#pragma once
// The account screens on their shipped layouts, opened through the panel
// manager with the simple dialog panel beside them; the gate on the test's
// own wall clock, with its record kept here.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudioEngine.h"
#include "engine/core/WallClock.h"
#include "engine/device/Preferences.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Widgets.h"
#include "framework/core/DateTime.h"
#include "platform/antiaddiction/AntiAddictionSystemManager.h"
#include "screens/account/AntiWindows.h"
#include "screens/account/UIAntiAddictionSystem.h"
#include "screens/account/UILogin.h"
#include "screens/account/UISetting.h"
#include "tests/ui/UiFixture.h"
#include "ui/panels/UITipSimple.h"
#include "ui/manager/UIBase.h"

namespace accounttest {

// A file that cannot be opened yields an empty string, so a wrong path shows up later as an empty
// layout.
inline std::string Shipped(const std::string& rel) {
  std::ifstream in(std::filesystem::path(GAME_CONTENT_DIR) / rel);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class Screens : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    RegisterAntiWindowComponents();
    auto audio = std::make_unique<engine::HeadlessAudioEngine>();
    // The plain pointer has to be taken before the move, which leaves audio empty. It is usable
    // until TearDown installs a null engine.
    sound = audio.get();
    engine::AudioEngine::Install(std::move(audio));
    // Each test starts on a device where the agreement was never given.
    engine::Preferences::DeleteKey(UILogin::kAgreedKey);
    // Singletons live as long as the process, so state left by an earlier test has to be emptied
    // before the screens are registered.
    Singleton<UILogin>::EmptyInstance();
    Singleton<UITipSimple>::EmptyInstance();
    Singleton<UISetting>::EmptyInstance();
    Singleton<UISettingControl>::EmptyInstance();
    Singleton<UIAntiAddictionSystem>::EmptyInstance();
    Panel(UILogin::kUIType, Shipped("templates/ui/panels/Login.prefab"));
    Panel(100032, Shipped("templates/ui/panels/UITipSimple.prefab"), 1100);
    Panel(UIAntiAddictionSystem::kUIType, Shipped("templates/ui/panels/UIAntiAddictionSystem.prefab"), 1050);
    Panel(UISetting::kUIType, Shipped("templates/ui/panels/UISetting.prefab"));
    tokens.push_back(RegisterScreenOf<UILogin>());
    tokens.push_back(UITipSimple::RegisterScreen());
    tokens.push_back(RegisterScreenOf<UISetting>());
    tokens.push_back(RegisterScreenOf<UIAntiAddictionSystem>());
    tokens.push_back(UILogin::transport.Install([this](std::vector<uint8_t> f) {
      // The frame is stored before the result is returned, so sent also lists frames whose send
      // the test makes fail.
      sent.push_back(std::move(f));
      return sendResult;
    }));
    // Reads now on each call, so a test moves time simply by assigning to it.
    engine::WallClock::SetSource([this] { return now.ms; });
    using Gate = AntiAddictionSystemManager;
    tokens.push_back(Gate::loadRecord.Install([this] { return record; }));
    tokens.push_back(Gate::saveRecord.Install([this](const std::string& r) { record = r; }));
    tokens.push_back(Gate::saveInterval.Install([] { return 10; }));
    tokens.push_back(Gate::openPanel.Install([this](int id) { ui()->OpenUI(id); }));
    tokens.push_back(Gate::showAntiGameType.Install(
        [](int type) { UIAntiAddictionSystem::Instance().ActiveAntiGameType(type); }));
    tokens.push_back(UIAntiAddictionSystem::inWorld.Install([this] { return inWorld; }));
  }
  void TearDown() override {
    // The hooks and the clock source capture this fixture and must not outlive it.
    tokens.clear();
    engine::WallClock::Reset();
    engine::AudioEngine::Install(nullptr);
    UiTest::TearDown();
  }

  // The date must exist, because the result is dereferenced directly. Without an hour it means
  // 10:00.
  static ZVK::DateTime At(int y, int mo, int d, int h = 10, int mi = 0) { return *ZVK::DateTime::FromDate(y, mo, d, h, mi, 0); }

  // Presses a button as a tap would, and lets the frame run.
  void Press(engine::Button* b) {
    // A failed ASSERT returns from this helper only; the calling test runs on.
    ASSERT_NE(b, nullptr);
    b->Press();
    Frames(1);
  }
  static void Type(engine::InputField* f, const std::string& text) {
    ASSERT_NE(f, nullptr);
    f->SetText(text);
  }
  const std::string& Dialog() const { return UITipSimple::Instance().GetView().text; }

  engine::HeadlessAudioEngine* sound = nullptr;
  std::vector<std::vector<uint8_t>> sent;
  UILogin::SendResult sendResult = UILogin::SendResult::Sent;
  ZVK::DateTime now = At(2026, 3, 4);  // a Wednesday
  // Empty stands for a device without a saved record. What the gate saves lands here and is what
  // its next load returns.
  std::optional<std::string> record;
  bool inWorld = false;
};

}  // namespace accounttest
