// The framework's own clip player on the recording engine: mixer groups and
// their decibel parameters, effect players from the pool, loops, music fades
// and the button sound.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "assets/core/AssetInfo.h"
#include "assets/core/AssetManager.h"
#include "engine/device/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Selectable.h"
#include "platform/audio/SoundManager.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

namespace fs = std::filesystem;
using ZVK::SoundManager::AudioPlayer;
using ZVK::SoundManager::AudioPlayerController;
using ZVK::SoundManager::SoundLoopController;
using ZVK::SoundManager::SoundManager;
using Call = engine::HeadlessAudioEngine::Call;

constexpr int kClick = 600001;
constexpr int kMusic = 600002;
constexpr int kLoop = 600003;
// Has an asset row like the others but no file on disk, so it stands for a clip that is known and
// cannot be loaded.
constexpr int kMissing = 600099;

// -6.0206 dB is a linear 0.5, the effect volume that the tests below expect.
const char* kMixer = R"({"groups": ["Master", "Master/Sound Effect", "Master/BGM"],
  "parameters": {"SEVolume": {"group": "Master/Sound Effect", "value": -6.0206},
                 "BGMVolume": {"group": "Master/BGM", "value": 0}}})";

void Write(const fs::path& p, const std::string& bytes) {
  // An ofstream does not create folders, so the parents have to exist first.
  fs::create_directories(p.parent_path());
  // The stream is a temporary and closes at the end of the statement, so the bytes are on disk
  // when Write returns.
  std::ofstream(p, std::ios::binary) << bytes;
}

class ClipPlayer : public ::testing::Test {
 protected:
  void SetUp() override { Boot(kMixer); }

  // Kept apart from SetUp so that a test can tear down and start again with another mixer.
  void Boot(const std::string& mixer) {
    static std::atomic<int> counter{0};
    // The process id separates test processes running side by side, the counter separates boots
    // inside one process.
    dir_ = fs::temp_directory_path() / ("clip_player_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(dir_);
    Write(dir_ / "resources/Audio/Farm/UI_Click.ogg", "OggS click");
    Write(dir_ / "resources/Audio/Farm/BGM_World.ogg", "OggS music");
    Write(dir_ / "resources/Audio/Farm/Engine.ogg", "OggS loop");
    Write(dir_ / "resources/AudioMixer/GameMixer.json", mixer);
    Write(dir_ / "scenes/A.json", R"({"objects": []})");
    engine::HeadlessConfig config;
    config.resourcesPath = dir_ / "resources";
    config.sceneFolder = dir_ / "scenes";
    backend.Init(config);
    engine::Resources::Refresh();
    auto engine = std::make_unique<engine::HeadlessAudioEngine>();
    // The raw pointer is taken before the engine is moved away. AudioEngine owns it from Install
    // on, and audio only looks at it.
    audio = engine.get();
    audio->AddBank(audiotest::FarmBank());
    // Clip lengths are set here and not read from the files, which hold only a few stand-alone
    // bytes. Tests that wait 0.3 s outlast this clip.
    audio->SetClipLength("Audio/Farm/UI_Click.ogg", 0.2);
    engine::AudioEngine::Install(std::move(engine));
    WAudioManager::SetSoundTable(audiotest::Rows);
    // The instance is shared by all tests in the process, so what an earlier one left is cleared
    // before Init.
    WAudioManager::Instance().Clear();
    WAudioManager::Instance().Init();
    // Must be in place before AssetInfo::Load below, which takes its rows from this hook. The
    // token keeps the hook installed until TearDown resets it.
    assetTable_ = ZVK::AssetInfo::getAssetTable.Install([] {
      return std::vector<ZVK::AssetInfoPtr>{
          std::make_shared<ZVK::AssetInfo>(kClick, "Audio_Farm", "UI_Click", ".ogg"),
          std::make_shared<ZVK::AssetInfo>(kMusic, "Audio_Farm", "BGM_World", ".ogg"),
          std::make_shared<ZVK::AssetInfo>(kLoop, "Audio_Farm", "Engine", ".ogg"),
          std::make_shared<ZVK::AssetInfo>(kMissing, "Audio_Farm", "Nothing", ".ogg"),
      };
    });
    ZVK::AssetInfo::Load(true);
    ZVK::AssetManager::Instance().Clean(true);
    ZVK::AssetManager::Instance().Register();
    engine::SceneManager::LoadScene("A");
    backend.Frame(16.0f);
    uiObj_ = engine::SceneObject::Create("UIObj");
    WAudioManager::Instance().SetUIObj(uiObj_);
    // Loaded up front because a UI click posted without its bank makes no sound.
    WAudioManager::Instance().LoadBank("Farm_Bank", false, false, false);
  }

  void TearDown() override {
    // Instance() would create a manager just to destroy it, hence the question first. The manager
    // goes while the audio engine it uses is still installed.
    if (SoundManager::HasInstance()) engine::DestroyImmediate(SoundManager::Instance()->GetSceneObject());
    ZVK::AssetManager::Instance().Clean(true);
    ZVK::AssetInfo::Clear();
    assetTable_.Reset();
    WAudioManager::Instance().Clear();
    WAudioManager::EmptyInstance();
    WAudioManager::SetSoundTable(nullptr);
    // Lets go of the recording engine, so audio must not be used again until Boot has set it.
    engine::AudioEngine::Install(nullptr);
    backend.Shutdown();
    std::error_code ec;
    // The error_code form does not throw, so a folder that cannot be removed does not fail the
    // test.
    fs::remove_all(dir_, ec);
  }

  // Frames of 16 ms with the engine's update, as the application runs them.
  void Run(float seconds) {
    // Runs whole frames and rounds up: 0.016 s is exactly one frame, 0.25 s is 16 frames or 0.256
    // s. Tests therefore pick times with some room around a fade's end.
    for (float t = 0; t < seconds; t += 0.016f) {
      backend.Frame(16.0f);
      WAudioManager::Instance().DoUpdate(0.016f);
    }
  }
  // The manager, started.
  SoundManager& Manager() {
    // Instance() makes the manager if there is none, but it starts only in the next frame. Before
    // that it has no volumes and plays nothing.
    SoundManager* sm = SoundManager::Instance();
    Run(0.016f);
    return *sm;
  }
  std::vector<Call> CallsOf(const std::string& what) const {
    std::vector<Call> out;
    for (const auto& c : audio->Calls())
      if (c.what == what) out.push_back(c);
    return out;
  }
  // Passes true to count inactive objects as well, since players waiting in the pool are switched
  // off.
  int Players() const { return static_cast<int>(engine::FindAllInScenes<AudioPlayer>(true).size()); }

  fs::path dir_;
  engine::HeadlessBackend backend;
  engine::HeadlessAudioEngine* audio = nullptr;
  engine::HookToken assetTable_;
  engine::Ref<engine::SceneObject> uiObj_;
};

TEST_F(ClipPlayer, StartsWithTheMixersGroupsLevelsAndTwentyPlayers) {
  SoundManager& sm = Manager();
  EXPECT_EQ(sm.EffectSoundGroup(), "Master/Sound Effect");
  EXPECT_EQ(sm.BackgroundMusicGroup(), "Master/BGM");
  // The volume is read back from the mixer: 10^(-6.0206 / 20) is about 0.5.
  EXPECT_NEAR(sm.volumeSE, 0.5f, 1e-4);
  ASSERT_NE(sm.BGMSource(), nullptr);
  EXPECT_EQ(sm.BGMSource()->outputAudioMixerGroup, "Master/BGM");
  EXPECT_EQ(sm.Pool()->freeCount(), 20);
  EXPECT_EQ(Players(), 20);
  for (AudioPlayer* p : engine::FindAllInScenes<AudioPlayer>(true)) {
    EXPECT_FALSE(p->GetSceneObject().ActiveSelf());
    EXPECT_EQ(p->mAudioSource->outputAudioMixerGroup, "Master/Sound Effect");
    EXPECT_EQ(p->mAudioSource->maxDistance, 30);
  }
  // The effect group carries the mixer's -6 dB from the start.
  ASSERT_TRUE(audio->GroupDecibels("Master/Sound Effect"));
  EXPECT_NEAR(*audio->GroupDecibels("Master/Sound Effect"), -6.0206f, 1e-3);
  // Writing the music level fades "BGMVolume" to its decibels over 0.5 s.
  sm.SetVolumeBGM(0.1f);
  Run(0.25f);
  // About half of the 0.5 s has passed, so the level is still on its way from 0 to -20 dB.
  EXPECT_GT(*audio->GroupDecibels("Master/BGM"), -20.0f);
  Run(0.3f);
  // 0.1 is -20 dB. By now 0.56 s have run, so the fade has ended on its target.
  EXPECT_NEAR(*audio->GroupDecibels("Master/BGM"), -20.0f, 1e-3);
}

TEST_F(ClipPlayer, ABrokenOrSilentMixerLeavesEffectsUnplayedButMusicWorks) {
  struct Case {
    const char* name;
    const char* mixer;
  } cases[] = {
      {"no SEVolume", R"({"groups": ["Master", "Master/BGM"], "parameters": {}})"},
      {"not JSON", "{groups"},
      {"parameter on an unknown group", R"({"groups": [], "parameters": {"SEVolume": {"group": "X", "value": 0}}})"},
  };
  for (const auto& c : cases) {
    // SetUp has already booted the good mixer, and each later turn follows a boot of its own. The
    // last one is taken down by the framework.
    TearDown();
    engine::LogCapture log;
    Boot(c.mixer);
    SoundManager& sm = Manager();
    // A volume that cannot be read counts as 0, and an effect at 0 is not even started.
    EXPECT_EQ(sm.volumeSE, 0) << c.name;
    sm.PlaySE(kClick);
    EXPECT_TRUE(CallsOf("clip_play").empty()) << c.name;
    // Music plays without a mixer parameter to fade; the fades just finish.
    bool finished = false;
    sm.PlayBGM(kMusic, 0.5f, [&] { finished = true; }, false, false);
    // No frame has run since PlayBGM. With no parameter to fade, both fades end at once despite
    // the 0.5 s asked for, and the callback still comes.
    EXPECT_TRUE(finished) << c.name;
    EXPECT_TRUE(sm.BGMSource()->isPlaying()) << c.name;
  }
}

TEST_F(ClipPlayer, AButtonPlaysTheClickAndItsClipOnceTheManagerHasStarted) {
  auto go = engine::SceneObject::Create("Btn");
  auto* button = go->AddComponent<engine::Button>();
  auto* sound = go->AddComponent<UIButtonSound>();
  sound->soundId = kClick;
  // Gives the button sound a frame to start before the first press.
  Run(0.016f);
  // First click makes the manager; it starts a frame later, so only the click sounds.
  button->Press();
  EXPECT_EQ(audio->Posted(), (std::vector<std::string>{"Play_UI_Click"}));
  EXPECT_TRUE(CallsOf("clip_play").empty());
  Run(0.016f);
  button->Press();
  auto plays = CallsOf("clip_play");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].name, "Audio/Farm/UI_Click.ogg");
  EXPECT_EQ(plays[0].detail, "Master/Sound Effect");
  EXPECT_NEAR(plays[0].value, 0.5f, 1e-4);  // volumeSE x 1
  // Both presses posted the UI click event. Only the clip had to wait for the manager.
  EXPECT_EQ(audio->Posted().size(), 2u);
  // A destroyed button sound no longer listens.
  engine::DestroyImmediate(*sound);
  Run(0.016f);
  button->Press();
  EXPECT_EQ(audio->Posted().size(), 2u);
}

TEST_F(ClipPlayer, AnIdPlaysOncePerFrameAndMissingClipsAreSilent) {
  SoundManager& sm = Manager();
  sm.PlaySE(kClick);
  sm.PlaySE(kClick);
  sm.PlaySE(kMissing);
  // The second call in the same frame is dropped and the missing clip makes no call, so one of
  // three requests gets through.
  EXPECT_EQ(CallsOf("clip_play").size(), 1u);
  Run(0.016f);
  sm.PlaySE(kClick);
  EXPECT_EQ(CallsOf("clip_play").size(), 2u);
  sm.muteSE = true;
  // A new frame rules out the once-per-frame limit, so it is the mute that keeps the next request
  // silent.
  Run(0.016f);
  sm.PlaySE(kClick);
  EXPECT_EQ(CallsOf("clip_play").size(), 2u);
}

TEST_F(ClipPlayer, AFinishedEffectReturnsItsPlayerAndCallsItsEnd) {
  SoundManager& sm = Manager();
  sm.PlaySE(kClick);
  ASSERT_EQ(sm.Pool()->GetActiveList().size(), 1u);
  AudioPlayer* p = sm.Pool()->GetActiveList()[0];
  int ended = 0;
  p->playerEnd = [&] { ++ended; };
  EXPECT_TRUE(p->GetSceneObject().ActiveSelf());
  // The clip lasts 0.2 s, so these 0.3 s cover its end and the return of the player.
  Run(0.3f);
  EXPECT_TRUE(sm.Pool()->GetActiveList().empty());
  EXPECT_EQ(sm.Pool()->freeCount(), 20);
  EXPECT_FALSE(p->GetSceneObject().ActiveSelf());
  EXPECT_EQ(ended, 1);
}

TEST_F(ClipPlayer, TheTwentyFirstEffectGrowsThePoolAndOnlyTwentyStayFree) {
  SoundManager& sm = Manager();
  auto clip = SoundManager::LoadClip(kLoop);
  std::vector<AudioPlayerController> handles;
  // Passing the loaded clip lets 21 loops start within one frame, although an id plays only once
  // per frame.
  for (int i = 0; i < 21; ++i) handles.push_back(sm.PlayLoopSE(clip));
  EXPECT_EQ(Players(), 40);
  // The pool made 20 more for the 21st loop, and 40 - 21 leaves 19 free.
  EXPECT_EQ(sm.Pool()->freeCount(), 19);
  sm.StopAllSE();
  Run(0.016f);  // returns beyond the keep limit are destroyed at the end of the frame
  // 19 were free, so one of the 21 returns is kept and the other 20 players are destroyed. That
  // leaves 20 players in all.
  EXPECT_EQ(sm.Pool()->freeCount(), 20);
  EXPECT_EQ(Players(), 20);
  EXPECT_TRUE(CallsOf("clip_stop").size() >= 21u);
  for (auto& h : handles) EXPECT_TRUE(h.IsReleased());
}

TEST_F(ClipPlayer, MuteSEChangesPlayingEffectsOnceAndTheFlagAloneDoesNot) {
  SoundManager& sm = Manager();
  auto loop = sm.PlayLoopSE(kLoop);
  const engine::PlayingId id = loop.Player()->mAudioSource->playingId();
  sm.muteSE = true;  // the plain value leaves the playing effect audible
  EXPECT_NEAR(*audio->ClipVolume(id), 0.5f, 1e-4);
  // Puts the flag back so that MuteSE(true) is a real change. It does nothing when the state is
  // already the one asked for, which is why two calls give one volume change.
  sm.muteSE = false;
  sm.MuteSE(true);
  sm.MuteSE(true);
  EXPECT_EQ(*audio->ClipVolume(id), 0);
  EXPECT_EQ(CallsOf("clip_volume").size(), 1u);
  sm.MuteSE(false);
  EXPECT_NEAR(*audio->ClipVolume(id), 0.5f, 1e-4);
}

TEST_F(ClipPlayer, TheLoopControllerStopsOnlyWhenItsFadeReachesSilence) {
  Manager();
  auto go = engine::SceneObject::Create("Engine");
  auto* loop = go->AddComponent<SoundLoopController>();
  loop->soundAssetID = kLoop;
  loop->Play(1.5f);  // clamped to 1
  ASSERT_FALSE(loop->Player().IsReleased());
  // volumeSE 0.5 times the clamped 1. Unclamped, 1.5 would have given 0.75.
  EXPECT_NEAR(CallsOf("clip_play").back().value, 0.5f, 1e-4);
  EXPECT_EQ(CallsOf("clip_play").back().name, "Audio/Farm/Engine.ogg");
  loop->FadeOutStop(0.5f);
  Run(0.3f);
  // 0.3 s into a 0.5 s fade the loop is quieter but still holds its player. The stop and the
  // return to the pool come when the fade reaches silence.
  EXPECT_FALSE(loop->Player().IsReleased());
  EXPECT_TRUE(CallsOf("clip_stop").empty());
  Run(0.3f);
  EXPECT_TRUE(loop->Player().IsReleased());
  EXPECT_EQ(CallsOf("clip_stop").size(), 1u);
  EXPECT_EQ(SoundManager::Instance()->Pool()->freeCount(), 20);
}

TEST_F(ClipPlayer, PlayDuringAFadeOutKeepsTheLoopAudible) {
  Manager();
  auto go = engine::SceneObject::Create("Engine");
  auto* loop = go->AddComponent<SoundLoopController>();
  loop->soundAssetID = kLoop;
  loop->Play(1);
  loop->FadeOutStop(0.5f);
  Run(0.2f);
  loop->Play(1);
  // Runs well past the end of the old fade, so a fade that was still alive would have stopped the
  // loop by now.
  Run(1.0f);
  ASSERT_FALSE(loop->Player().IsReleased());
  EXPECT_NEAR(loop->Player().Volume(), 0.5f, 1e-4);
  // The second Play took up the running loop again and started no new clip.
  EXPECT_EQ(CallsOf("clip_play").size(), 1u);
  // Disabling releases it: a 0.5 s fade, then the player goes back.
  loop->SetEnabled(false);
  Run(0.6f);
  EXPECT_EQ(CallsOf("clip_stop").size(), 1u);
  EXPECT_EQ(SoundManager::Instance()->Pool()->freeCount(), 20);
}

TEST_F(ClipPlayer, AStaleHandleLeavesTheNextHandOutAlone) {
  SoundManager& sm = Manager();
  auto first = sm.PlayLoopSE(kLoop);
  AudioPlayer* p = first.Player();
  sm.StopAllSE();
  auto second = sm.PlayLoopSE(kLoop);
  // The test needs both handles to point at one player. A handle therefore has to know which
  // hand-out it belongs to, because the player pointer alone cannot tell them apart.
  ASSERT_EQ(second.Player(), p);  // the same player, handed out again
  // Calls on a released handle do nothing. Otherwise they would silence the loop that second now
  // owns.
  first.SetVolume(0);
  first.Stop();
  EXPECT_TRUE(first.IsReleased());
  EXPECT_FALSE(second.IsReleased());
  EXPECT_NEAR(second.Volume(), 0.5f, 1e-4);
  EXPECT_TRUE(p->mAudioSource->isPlaying());
}

TEST_F(ClipPlayer, MusicFadesOutAndInAndSkipsTheClipAlreadyPlaying) {
  SoundManager& sm = Manager();
  int done = 0;
  sm.PlayBGM(kMusic, 0.5f, [&] { ++done; }, false, false);
  Run(0.6f);  // the fade out of nothing
  ASSERT_TRUE(sm.BGMSource()->isPlaying());
  // 0.1 s into the fade in. The clip starts only after the fade out has taken its 0.5 s, even when
  // nothing was playing.
  EXPECT_LT(*audio->GroupDecibels("Master/BGM"), -40.0f);  // fading in from silence
  Run(0.6f);
  // The callback comes once, after the fade in and not when the clip starts.
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(*audio->GroupDecibels("Master/BGM"), 0.0f, 1e-3);  // the mixer's own 0 dB level
  auto plays = CallsOf("clip_play");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].detail, "Master/BGM");
  // The same clip is already playing and the last argument is false, so nothing restarts. With
  // true, below, it plays again from a new call.
  sm.PlayBGM(kMusic, 0.5f, {}, false, false);
  Run(1.2f);
  EXPECT_EQ(CallsOf("clip_play").size(), 1u);
  sm.PlayBGM(kMusic, 0.5f, {}, false, true);
  Run(1.2f);
  EXPECT_EQ(CallsOf("clip_play").size(), 2u);
  // Silent music fades in to -80 dB.
  sm.StopBGM(0, {});
  EXPECT_TRUE(sm.IsStopedOrStopingBGM());
  sm.SetVolumeBGM(0);
  sm.PlayBGM(kMusic, 0.2f, {}, false, false);
  // 0.2 s out and 0.2 s in fit into these 0.6 s.
  Run(0.6f);
  EXPECT_EQ(*audio->GroupDecibels("Master/BGM"), -80.0f);
}

TEST_F(ClipPlayer, ANewMusicFadeReplacesTheRunningOneAndItsFinishNeverRuns) {
  SoundManager& sm = Manager();
  int first = 0, second = 0;
  sm.FadeMixer("BGMVolume", -40, 1.0f, [&] { ++first; });
  Run(0.2f);
  sm.FadeMixer("BGMVolume", 0, 0.2f, [&] { ++second; });
  // Longer than the 1 s of the replaced fade, so its finish would have been counted if it still
  // ran.
  Run(1.5f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(*audio->GroupDecibels("Master/BGM"), 0);
}

TEST_F(ClipPlayer, AFollowingPlayerBlendsByItsDistanceFromTheListener) {
  SoundManager& sm = Manager();
  auto target = engine::SceneObject::Create("Target");
  target->GetTransform().SetPosition({6.25f, 0, 0});
  sm.PlaySE(kClick, 1, false, target);
  AudioPlayer* p = sm.Pool()->GetActiveList().at(0);
  EXPECT_TRUE(p->hasFollowTarget());
  // The blend is right before any frame has run: (6.25 - 2.5) / (10 - 2.5) = 0.5, so the sound
  // does not begin with a wrong one.
  EXPECT_FLOAT_EQ(p->mAudioSource->spatialBlend, 0.5f);
  target->GetTransform().SetPosition({20, 0, 0});
  Run(0.016f);
  // One frame is enough to follow the move. 20 lies beyond the far distance, so the blend stops at
  // 1.
  EXPECT_FLOAT_EQ(p->mAudioSource->spatialBlend, 1.0f);
}

TEST(ClipPlayerEngine, TheGamesMixerHasTheGroupsAndLevelsThePlayerLooksFor) {
  std::ifstream in(GAME_MIXER_FILE);
  // A file that cannot be opened gives an empty text, which then goes to the parser like any
  // other.
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  std::string why;
  auto mixer = engine::AudioMixer::Parse(text, &why);
  ASSERT_TRUE(mixer) << why;
  EXPECT_EQ(mixer->FindMatchingGroups("Master/Sound Effect"), std::vector<std::string>{"Master/Sound Effect"});
  EXPECT_EQ(mixer->FindMatchingGroups("Master/BGM"), std::vector<std::string>{"Master/BGM"});
  // Starts at a value the file does not hold, so the 0 below must have been written by GetFloat.
  float dB = -1;
  EXPECT_TRUE(mixer->GetFloat("SEVolume", &dB));
  EXPECT_EQ(dB, 0);
  EXPECT_TRUE(mixer->GetFloat("BGMVolume", &dB));
}

TEST(ClipPlayerEngine, AGroupTakesTheGainsOfItsWholeChain) {
  struct Case {
    const char* group;
    float factor;
  } cases[] = {{"Master", 0.5f}, {"Master/BGM", 0.05f}, {"Master/Sound Effect", 0.5f}, {"Other", 1.0f}};
  // Gains multiply along the path: Master/BGM gets 0.5 * 0.1 = 0.05. Master/Sound Effect has no
  // entry and takes only Master's 0.5, and Other lies outside the tree and stays at 1.
  const std::map<std::string, float> gains{{"Master", -6.0206f}, {"Master/BGM", -20.0f}};
  for (const auto& c : cases) EXPECT_NEAR(engine::GroupGain(gains, c.group), c.factor, 1e-4) << c.group;
  // -80 dB counts as full silence. The plain formula would give 0.0001, but the result must be
  // exactly 0, also for a group below the silent one.
  EXPECT_EQ(engine::GroupGain({{"Master", -80.0f}}, "Master/BGM"), 0.0f);
}

}  // namespace
