// The application object: boot order, frame time, rotation events, saved
// sound switches; the logo state's timing; a headless boot into login.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/GameComponents.h"
#include "engine/device/Application.h"
#include "engine/device/Preferences.h"
#include "engine/device/Screen.h"
#include "engine/scene/Object.h"
#include "framework/core/EventManager.h"
#include "framework/states/LogoState.h"
#include "framework/states/WorldState.h"
#include "engine/core/WallClock.h"
#include "framework/core/DateTime.h"
#include "platform/antiaddiction/AntiAddictionSystemManager.h"
#include "platform/audio/AudioMiddleware.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/store/UserData.h"
#include "tests/framework_states/StateTestSupport.h"
#include "ui/adapt/UIScreenAdaptive.h"

using namespace statetest;
using ZVK::AppManager;
using ZVK::StateManager;
using ZVK::StateTransform;

namespace {

// The reference cast throws std::bad_cast if the installed middleware is not the headless one.
HeadlessAudioMiddleware& Audio() {
  return dynamic_cast<HeadlessAudioMiddleware&>(AudioMiddleware::Get());
}

// Gives each test a fresh engine over its own scene folder. The state machine, transition, audio
// manager and user data are shared by the whole process, so SetUp resets them instead of relying
// on the previous test.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeSceneFolder("app", {"Logo", "Login", "World"});
    // "Start" and "Main" carry the real boot components, so loading "Start" runs the actual boot.
    // The other scenes hold just a named root.
    std::ofstream(dir / "Scenes" / "Start.json") << R"({"objects":[{"name":"App","components":[{"type":"App"}]}]})";
    std::ofstream(dir / "Scenes" / "Main.json")
        << R"({"objects":[{"name":"AppManager","components":[{"type":"AppManager"}]}]})";
    StartEngine(backend, dir);
    // The scene files name components by type string, so the types must be registered before a
    // scene is loaded.
    RegisterGameComponents();
    // Ends a transition left running before the states are cleared and registered anew.
    StateTransform::Instance().Over();
    StateManager::Instance().Clear();
    StateManager::Instance().Register();
    AudioMiddleware::Install(nullptr);
    WAudioManager::Instance().Clear();
    // With no settings in memory, a test can tell whether the code under test loaded them.
    UserData::Data.reset();
    UserData::isHorizontal = false;
    UserData::SetCredentialStore(std::make_shared<MemoryCredentialStore>());
  }
  void TearDown() override {
    WAudioManager::SetSoundTable(nullptr);
    StateTransform::Instance().Over();
    StateManager::Instance().Clear();
    StateManager::Instance().Register();
    backend.Shutdown();
    UserData::SetCredentialStore(nullptr);
    // Comes after the engine's shutdown because its persistent folder lies inside this one.
    std::filesystem::remove_all(dir);
  }

  engine::HeadlessBackend backend;
  std::filesystem::path dir;
};

// Milliseconds are cut, not rounded: 0.0169 s gives 16, and a frame shorter than 1 ms gives 0.
TEST(FrameTime, MillisecondsAreTruncated) {
  struct Case {
    float seconds;
    int ms;
  } cases[] = {{0.0169f, 16}, {0.0009f, 0}, {0.0f, 0}, {0.016f, 16}, {0.0333f, 33}, {1.0f, 1000}};
  for (const auto& c : cases) EXPECT_EQ(AppManager::FrameMilliseconds(c.seconds), c.ms) << c.seconds;
}

TEST_F(AppTest, RotationIsReportedOncePerChangeAndSquareCountsAsWide) {
  std::vector<bool> seen;
  auto& bus = ZVK::EventManager::Instance();
  auto listener = ZVK::EventManager::EventDelegate::Keyed(this, 800001, [&](const ZVK::EventArgs& args) {
    const bool* wide = ZVK::EventArg<bool>(args, 0);
    ASSERT_NE(wide, nullptr);
    seen.push_back(*wide);
  });
  bus.AddEventListener(EventDefine::ScreenRotate, listener);

  struct Step {
    int w, h;
  } steps[] = {{1080, 1920}, {1080, 1920}, {1000, 1000}, {1920, 1080}, {1080, 2340}, {1080, 2340}, {2340, 1080}};
  for (const auto& s : steps) {
    // The new size must be in place before the control call, which compares it with the last
    // orientation. SetUp starts that as not horizontal, so the first tall size reports nothing.
    engine::Screen::SetSize(s.w, s.h);
    AppManager::ScreenRotateControl();
  }
  bus.RemoveEventListener(EventDefine::ScreenRotate, listener);
  // Tall: nothing; square: wide; wide again: nothing; tall; tall again: nothing; wide.
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(UserData::isHorizontal);
}

TEST_F(AppTest, SavedSoundSwitchesSetTheGlobalParameters) {
  // A stored 0 or a missing preference leaves the channel at 100; the non-zero values 1, 2 and 3
  // set it to 0. Music and effects are independent of each other.
  struct Case {
    int music;  // -1: no preference stored
    int sfx;
    float brMusic, brSfx;
  } cases[] = {{-1, -1, 100.0f, 100.0f}, {0, 1, 100.0f, 0.0f}, {1, 0, 0.0f, 100.0f}, {3, 2, 0.0f, 0.0f}};
  for (const auto& c : cases) {
    // Without this a case marked -1 would read the value stored by the case before it.
    engine::Preferences::DeleteAll();
    if (c.music >= 0) engine::Preferences::SetInt("Music", c.music);
    if (c.sfx >= 0) engine::Preferences::SetInt("SFX", c.sfx);
    AppManager::LoadSetting();
    EXPECT_EQ(WAudioManager::Instance().GetGlobalRTPCValue("BR_Music"), c.brMusic) << c.music;
    EXPECT_EQ(WAudioManager::Instance().GetGlobalRTPCValue("BR_SFX"), c.brSfx) << c.sfx;
    // The manager's own value is not enough; the parameter must also have reached the middleware.
    ASSERT_NE(Audio().Global("BR_Music"), nullptr);
    EXPECT_EQ(*Audio().Global("BR_Music"), c.brMusic);
  }
  // The settings file was read (created) on the way.
  EXPECT_TRUE(UserData::Data);
  EXPECT_TRUE(std::filesystem::exists(dir / "persistent" / "GameSetting.json"));
}

// Drives one logo state with the engine's frame time.
class LogoDriver : public engine::Component {
 public:
  // Must be set before the first frame, as Update uses it unchecked.
  ZVK::LogoState* logo = nullptr;
  void Update() override { logo->DoUpdate(AppManager::FrameMilliseconds(engine::Time::deltaTime())); }
};

// Runs one logo state on engine frames, without the application object. The audio manager is set
// up with a sound table and a UI object that survives scene loads, so a posted sound can be traced
// to that object.
class LogoTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Lets very long frames through uncut; the five-second frame below would otherwise reach the
    // logo state shortened.
    engine::Time::SetMaximumDeltaTime(10.0f);
    WAudioManager::Instance().Init();
    // One id resolves to a sound row whose event is "Play_Logo"; other ids have no row.
    WAudioManager::SetSoundTable([](int id) -> std::optional<WAudioManager::SoundRow> {
      if (id == 100013) return WAudioManager::SoundRow{"Farm_Bank", "Play_Logo", 0};
      return std::nullopt;
    });
    uiObj = engine::SceneObject::Create("UIObj");
    engine::KeepAcrossScenes(*uiObj);
    WAudioManager::Instance().Clear();
    WAudioManager::Instance().Init();
    // A fresh front keeps its first UI object until that one is destroyed.
    WAudioManager::Instance().SetUIObj(uiObj);
    logo.DoStart(ZVK::STATE_NONE);
    auto go = engine::SceneObject::Create("LogoDriver");
    go->AddComponent<LogoDriver>()->logo = &logo;
    // Forgets the calls made during set-up, so Posts counts only what later frames cause.
    Audio().ClearCalls();
  }
  int Posts() const { return static_cast<int>(Audio().Posted().size()); }
  // Both checks are needed: a transition must be running, and its target must be the login state.
  bool LoginRequested() const {
    return StateTransform::IsTransform() && StateTransform::Instance().GetNextState() == ZVK::STATE_LOGIN;
  }

  ZVK::LogoState logo;
  engine::Ref<engine::SceneObject> uiObj;
};

TEST_F(LogoTest, SoundAtPointThreeSecondsLoginAtFourSeconds) {
  int soundFrame = -1, loginFrame = -1;
  float soundTime = 0, loginTime = 0, t = 0;
  // Login is due on frame 80 with 50 ms frames. The limit of 100 ends the loop if it never comes,
  // and loginFrame then stays -1.
  for (int frame = 1; frame <= 100 && loginFrame < 0; ++frame) {
    backend.Frame(50);
    t += engine::Time::deltaTime();
    if (soundFrame < 0 && Posts() > 0) soundFrame = frame, soundTime = t;
    if (loginFrame < 0 && LoginRequested()) loginFrame = frame, loginTime = t;
  }
  // The tolerance is just over one 50 ms frame, as an event can only happen on a frame. The lower
  // bound below rules out an early one and allows 1e-4 for the rounding of the summed time.
  EXPECT_NEAR(soundTime, 0.3f, 0.051f);
  EXPECT_GE(soundTime, 0.3f - 1e-4f);
  EXPECT_NEAR(loginTime, 4.0f, 0.051f);
  EXPECT_GE(loginTime, 4.0f - 1e-4f);
  EXPECT_EQ(Audio().Posted(), std::vector<std::string>{"Play_Logo"});
  EXPECT_EQ(Audio().Calls()[0].soundObject, uiObj->InstanceId());
  // The timer is back at zero once login has been requested.
  EXPECT_EQ(logo.timer, 0.0f);
  // The sound plays once per logo state.
  backend.RunFrames(10, 50);
  EXPECT_EQ(Posts(), 1);
}

// Frames whose lengths add up to 0.3 s and 4.0 s exactly act on those very
// frames, not one frame later (a float sum of 80 frames of 50 ms is short of 4).
TEST_F(LogoTest, FramesThatReachTheMarksExactlyActOnThoseFrames) {
  // The expected frame is the mark divided by the frame length, rounded up. At 100 ms that is 3
  // and 40. At 300 ms the sound comes on frame 1 and login on frame 14, since 13 frames reach only
  // 3.9 s.
  struct Case {
    float ms;
    int soundFrame, loginFrame;
  } cases[] = {{50, 6, 80}, {20, 15, 200}, {100, 3, 40}, {10, 30, 400}, {25, 12, 160}, {12.5f, 24, 320}, {300, 1, 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.ms) + " ms frames");
    // Ends the login transition requested by the previous case; otherwise LoginRequested would be
    // true on the first frame.
    StateTransform::Instance().Over();
    // Starting the state again also rearms its sound, so the same object serves every case.
    logo.DoStart(ZVK::STATE_NONE);
    Audio().ClearCalls();
    int soundFrame = -1, loginFrame = -1;
    // The five extra frames let a late login show up as a wrong frame number instead of -1.
    for (int frame = 1; frame <= c.loginFrame + 5 && loginFrame < 0; ++frame) {
      backend.Frame(c.ms);
      if (soundFrame < 0 && Posts() > 0) soundFrame = frame;
      if (loginFrame < 0 && LoginRequested()) loginFrame = frame;
    }
    EXPECT_EQ(soundFrame, c.soundFrame);
    EXPECT_EQ(loginFrame, c.loginFrame);
    EXPECT_EQ(Posts(), 1);
  }
}

// One long frame passes both marks, and neither action may swallow the other: the sound is posted
// and login is requested in the same update.
TEST_F(LogoTest, OneFiveSecondFramePostsTheSoundAndRequestsLogin) {
  backend.Frame(5000);
  EXPECT_EQ(Posts(), 1);
  EXPECT_TRUE(LoginRequested());
  EXPECT_TRUE(logo.is_audio_playa);
}

TEST_F(LogoTest, NoSoundWithoutAUIObject) {
  WAudioManager::Instance().Clear();
  // Takes the object away at once, so none is left when the frame below passes the sound mark.
  engine::DestroyImmediate(*uiObj);
  backend.Frame(500);
  EXPECT_EQ(Posts(), 0);
  // The flag is set even though nothing was posted.
  EXPECT_TRUE(logo.is_audio_playa);
}

TEST_F(AppTest, BootOrderAndHeadlessBootIntoLogin) {
  // State seen at the first notch query, which serves as the marker for StartSDK. The defaults are
  // the opposite of what is expected, so a field that was never filled in cannot pass.
  struct Snapshot {
    bool taken = false;
    int frameRate = 0;
    bool background = false;
    bool transforming = true;
    bool audioPool = true;
    bool settingsLoaded = true;
  } atStartSDK;
  // Starts from values that differ from the expected 60 and true, so the boot itself has to change
  // them.
  engine::Application::SetTargetFrameRate(-1);
  engine::Application::SetRunInBackground(false);
  auto native = UIScreenAdaptive::nativeCall.Install([&](const std::string&, const std::string& method) {
    // Only the first query is recorded; later ones would overwrite the snapshot with the state
    // after set-up.
    if (method != "hasNotch" || atStartSDK.taken) return;
    atStartSDK = {true,
                  engine::Application::targetFrameRate(),
                  engine::Application::runInBackground(),
                  StateTransform::IsTransform(),
                  WAudioManager::Instance().HasPool(),
                  static_cast<bool>(UserData::Data)};
  });
  std::vector<int> steps;
  auto& bus = ZVK::EventManager::Instance();
  auto listener = ZVK::EventManager::EventDelegate::Keyed(this, 50, [&](const ZVK::EventArgs& args) {
    if (const int* s = ZVK::EventArg<int>(args, 0)) steps.push_back(*s);
  });
  bus.AddEventListener(EventDefine::LOGIN_STATE, listener);

  engine::SceneManager::LoadScene("Start");
  backend.Frame(16);  // "Start": the boot component asks for "Main"
  EXPECT_FALSE(atStartSDK.taken);
  backend.Frame(16);  // "Main": creation, StartSDK, before the first frame, first frame

  // Creation ran before StartSDK, StartSDK before the first frame's set-up.
  ASSERT_TRUE(atStartSDK.taken);
  EXPECT_EQ(atStartSDK.frameRate, 60);
  EXPECT_TRUE(atStartSDK.background);
  EXPECT_FALSE(atStartSDK.transforming);
  // The audio pool and the settings are still absent here; the same two are checked again after
  // the first frame, when they must exist.
  EXPECT_FALSE(atStartSDK.audioPool);
  EXPECT_FALSE(atStartSDK.settingsLoaded);

  AppManager* app = engine::FindInScenes<AppManager>();
  ASSERT_NE(app, nullptr);
  EXPECT_TRUE(app->GetSceneObject().IsPersistent());
  EXPECT_FALSE(app->deviceID.empty());
  EXPECT_TRUE(WAudioManager::Instance().HasPool());
  EXPECT_TRUE(UserData::Data);
  EXPECT_EQ(WAudioManager::Instance().GetGlobalRTPCValue("BR_Music"), 100.0f);
  // The logo transition was requested in StartSDK and took its first step
  // in the first frame.
  ASSERT_TRUE(StateTransform::IsTransform());
  EXPECT_EQ(StateTransform::Instance().GetNextState(), ZVK::STATE_LOGO);
  EXPECT_EQ(StateTransform::Instance().GetStep(), StateTransform::TransformStep::StateExit);

  std::vector<ZVK::StateDefine> entered;
  // The logo alone takes 4 s, or 250 frames of 16 ms, so 600 frames leave room for the scene
  // loads. The condition runs as the frames go by and also collects the states passed through.
  ASSERT_TRUE(backend.RunUntil(
      [&] {
        auto s = StateManager::Instance().GetStateType();
        // Adds a state only when it differs from the last one and skips STATE_NONE, so the list
        // shows the order of states and not the number of frames.
        if (s != ZVK::STATE_NONE && (entered.empty() || entered.back() != s)) entered.push_back(s);
        // Reaching the login state is not enough; the transition into it must have finished too.
        return s == ZVK::STATE_LOGIN && !StateTransform::IsTransform();
      },
      600, 16));
  // The listener writes into the local steps, so it is removed before the test ends.
  bus.RemoveEventListener(EventDefine::LOGIN_STATE, listener);
  EXPECT_EQ(entered, (std::vector<ZVK::StateDefine>{ZVK::STATE_LOGO, ZVK::STATE_LOGIN}));
  // The login state started its step machine at step 0 (what the copy and
  // the update check report after it depends on the packaged data).
  ASSERT_FALSE(steps.empty());
  EXPECT_NE(std::find(steps.begin(), steps.end(), 0), steps.end());
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Login");
  // The application object lived through both scene changes.
  EXPECT_EQ(engine::FindInScenes<AppManager>(), app);
}

// Until the anti-addiction screen counts play time, the world state does,
// every frame, so a minor's minutes reach the record while playing.
TEST_F(AppTest, WorldStateCountsPlayTimeIntoTheRecord) {
  std::int64_t nowMs = ZVK::DateTime::FromDate(2026, 3, 4, 9, 0, 0)->ms;
  engine::WallClock::SetSource([&] { return nowMs; });
  // Stands in for the saved record: the hooks below read and write it, and empty means nothing has
  // been saved yet.
  std::optional<std::string> record;
  std::vector<engine::HookToken> hooks;
  hooks.push_back(AntiAddictionSystemManager::loadRecord.Install([&] { return record; }));
  hooks.push_back(AntiAddictionSystemManager::saveRecord.Install([&](const std::string& r) { record = r; }));
  // Together with the slack in the last check, this bounds how much played time may still be
  // unsaved.
  hooks.push_back(AntiAddictionSystemManager::saveInterval.Install([] { return 10; }));
  AntiAddictionSystemManager& gate = *AntiAddictionSystemManager::Instance();
  // Runs after the hooks are installed, so that loading and saving go to the local record.
  gate.DoInit();
  ASSERT_EQ(gate.SubmitRealName("张三", "310101200901101230"), TipsEventType::VerifyPassChild);
  gate.Skip();

  ZVK::WorldState world;
  for (int frame = 0; frame < 20 * 60; ++frame) {  // 20 minutes, a frame a second
    // The wall clock moves by the same second that the frame reports, so both measures of time
    // agree.
    nowMs += 1000;
    world.DoUpdate(1000);
  }
  ASSERT_TRUE(record);
  const auto rec = AntiAdditionJson::FromJson(*record);
  ASSERT_TRUE(rec);
  // The stored time is in ticks and is divided down to seconds. Of the 1200 s played, the last 10
  // s may not have been saved yet, so 1190 is enough.
  EXPECT_GE(static_cast<std::int64_t>(rec->VistorModeTime) / TimeSpanTicks::PerSecond, 20 * 60 - 10);
  gate.EndSession();
  // The clock source refers to the local nowMs and must not outlive this test.
  engine::WallClock::Reset();
}

}  // namespace
