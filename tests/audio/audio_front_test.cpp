// The audio front over the recording engine: the UI and music objects,
// music switching, stops, global values, banks and their idle clock, pooled
// sound objects and their recovery, the auto-loading path, custom music.
#include <gtest/gtest.h>

#include "engine/device/Log.h"
#include "engine/scene/Object.h"
#include "platform/audio/WACustomManager.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

using audiotest::AudioFixture;

// Adds two plain scene objects to the shared audio fixture. They are not handed to the front here,
// so each test decides whether a UI or music object is set.
class AudioFront : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    uiObj = engine::SceneObject::Create("UIObj");
    bgmObj = engine::SceneObject::Create("BgmObj");
  }
  // The engine knows a sound object by the instance id of its scene object, which lets a test ask
  // what plays on a given object.
  engine::AudioObjectId Id(const engine::Ref<engine::SceneObject>& go) const { return go->InstanceId(); }
  engine::Ref<engine::SceneObject> uiObj, bgmObj;
};

TEST_F(AudioFront, UISoundsPlayOnceTheObjectIsSetAndTheBankLoaded) {
  // Without a UI object the post is dropped before it reaches the engine, so not even a recorded
  // post remains.
  Front().PostEvent(true, 100002, false);
  EXPECT_TRUE(audio->Posted().empty());
  Front().SetUIObj(uiObj);
  Front().PostEvent(true, 100002, false);
  // Posted, but the bank is not loaded yet: nothing plays.
  EXPECT_EQ(audio->Posted(), std::vector<std::string>{"Play_UI_Click"});
  EXPECT_TRUE(audio->PlayingEvents().empty());
  ASSERT_NE(Front().LoadBank("Farm_Bank", false, false, false), nullptr);
  Front().PostEvent(true, 100002, false);
  EXPECT_EQ(audio->PlayingEvents(Id(uiObj)), std::vector<std::string>{"Play_UI_Click"});
  Front().PostEvent(true, 424242, false);  // no row: nothing
  // Two posts reached the engine, both made after SetUIObj. The one without an object and the one
  // with an unknown id left no trace.
  EXPECT_EQ(audio->Posted().size(), 2u);
}

TEST_F(AudioFront, TheFirstObjectOfferedWinsUntilItIsDestroyed) {
  auto other = engine::SceneObject::Create("Other");
  Front().SetUIObj(uiObj);
  Front().SetUIObj(other);
  EXPECT_EQ(Front().UIObj().Get(), uiObj.Get());
  // The fixture still holds a Ref to the object, but the front treats a destroyed object as no
  // object and takes the next one offered.
  engine::DestroyImmediate(*uiObj);
  Front().SetUIObj(other);
  EXPECT_EQ(Front().UIObj().Get(), other.Get());
}

TEST_F(AudioFront, MusicChangesByStopAllThenPostAndStopsOnlyOnTheUIObject) {
  Front().SetUIObj(uiObj);
  Front().SetBgmObj(bgmObj);
  Front().LoadBank("Farm_Bank", false, false, false);
  Front().StopAll(false);
  Front().PostEvent(false, 100003, false);
  EXPECT_EQ(audio->PlayingEvents(Id(bgmObj)), std::vector<std::string>{"Play_BGM_Login"});
  // The music object's sound object was made static by the first StopAll.
  EXPECT_TRUE(bgmObj->Locate<AkGameObj>()->isStaticObject);
  // Music is changed in two steps, and StopAll has to come first so that the old track is gone
  // when the new one is posted.
  Front().StopAll(false);
  Front().PostEvent(false, 100001, false);
  EXPECT_EQ(audio->PlayingEvents(Id(bgmObj)), std::vector<std::string>{"Play_BGM_World"});

  Front().PostEvent(true, 100009, false);
  // With false as the first argument Stop leaves the music alone even when the id matches. Music
  // ends through StopAll(false).
  Front().Stop(false, 100001);  // does nothing
  EXPECT_EQ(audio->PlayingEvents(Id(bgmObj)), std::vector<std::string>{"Play_BGM_World"});
  Front().Stop(true, 100009);
  EXPECT_TRUE(audio->PlayingEvents(Id(uiObj)).empty());
  Front().StopAll(false);
  EXPECT_TRUE(audio->PlayingEvents().empty());
}

TEST_F(AudioFront, GlobalValuesAreRememberedAndReachTheEngine) {
  // -1 means the value was never set, which keeps it apart from a remembered 0.
  EXPECT_EQ(Front().GetGlobalRTPCValue("BR_Music"), -1.0f);
  Front().SetGlobalRTPCValue("BR_Music", 0);
  EXPECT_EQ(Front().GetGlobalRTPCValue("BR_Music"), 0.0f);
  ASSERT_NE(audio->Global("BR_Music"), nullptr);
  EXPECT_EQ(*audio->Global("BR_Music"), 0.0f);
  Front().SetState("Scene", "World");
  EXPECT_EQ(audio->States().at("Scene"), "World");
  Front().CloseWwiseBeforeInit();
  Front().SetGlobalRTPCValue("BR_Music", 100);
  // After CloseWwiseBeforeInit a new value is ignored: 100 is not stored and the earlier 0 stays.
  // Loading a bank then answers null as well.
  EXPECT_EQ(Front().GetGlobalRTPCValue("BR_Music"), 0.0f);
  EXPECT_EQ(Front().LoadBank("Farm_Bank", false, false, false), nullptr);
}

// A new bank ends at 5 when asked for 0 or for 3 then 0, because smaller asks do not shorten its
// idle time. Asking for 8 raises it to 8 and -1 sets it to never. From never, the next ask counts
// as it is, so -1 then 2 gives 2 although 2 is below 5.
TEST(BankIdleClock, IdleTimeOnlyGrowsExceptForNever) {
  struct Case {
    std::vector<float> asks;
    float unUseTime;
  } cases[] = {
      {{3, 0}, 5}, {{3, 0, 8}, 8}, {{3, 0, 8, -1}, -1}, {{-1, 2}, 2}, {{8, 0}, 8}, {{0}, 5},
  };
  for (const auto& c : cases) {
    WBank bank("B");
    for (float a : c.asks) bank.SetLastUseTime(a, 10);
    EXPECT_EQ(bank.unUseTime, c.unUseTime) << c.asks.size();
    // Each call also stamps the time it was given, whether or not the idle time changed.
    EXPECT_EQ(bank.lastUseTime, 10);
  }
}

TEST_F(AudioFront, TheTimedPassUnloadsIdleBanksOnly) {
  WBank* idle = Front().LoadBank("Farm_Bank", false, false, true);
  WBank* inUse = Front().LoadBank("Voice_Bank", false, false, true);
  ASSERT_TRUE(idle && inUse);
  // Moves the clock past 0.01 s, so a bank idle since time 0 has outlived its allowance when the
  // pass comes.
  Run(0.05f);
  idle->SetLastUseTime(0.01f, 0);  // idle since the start, for longer than it may be
  // -1 stands for in use, so the timed pass has no idle time to measure for this bank.
  EXPECT_EQ(inUse->lastUseTime, -1);
  Front().OnUpdateUnLoadByTime(4.9f);  // not yet a pass
  EXPECT_NE(Front().FindBank("Farm_Bank"), nullptr);
  // The update times add up: 4.9 s is not enough for a pass, 4.9 + 0.2 = 5.1 s is.
  Front().OnUpdateUnLoadByTime(0.2f);
  EXPECT_EQ(Front().FindBank("Farm_Bank"), nullptr);
  EXPECT_FALSE(audio->IsBankLoaded("Farm_Bank"));
  EXPECT_NE(Front().FindBank("Voice_Bank"), nullptr);
}

TEST_F(AudioFront, UnloadingAllWhileLockedDefersTheRemovals) {
  Front().LoadBank("Farm_Bank", false, false, false);
  Front().LockRemoveBank();
  Front().UnLoadAllBank();
  // While locked, the engine's bank is unloaded at once but the front's entry stays until the
  // unlock. A hit from FindBank in between therefore does not mean the bank is loaded.
  EXPECT_NE(Front().FindBank("Farm_Bank"), nullptr);
  EXPECT_FALSE(audio->IsBankLoaded("Farm_Bank"));
  Front().UnlockRemoveBank();
  EXPECT_EQ(Front().FindBank("Farm_Bank"), nullptr);
  engine::LogCapture log;
  Front().UnLoadBank("Nope");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "不存在 bank Nope"));
}

// A pooled sound object stays handed out while anything it posted plays,
// whichever way it was posted, and goes back to the pool 0.1 s after.
TEST_F(AudioFront, APooledSoundObjectReturnsOnlyWhenNothingItPostedPlays) {
  Front().LoadBank("Farm_Bank", false, false, false);
  auto emitter = engine::SceneObject::Create("Cow");
  emitter->GetTransform().SetPosition({3, 0, 4});
  ASSERT_NE(Front().PostEvent(emitter, "Play_Long", true, false), 0u);
  // Asking again for the same emitter gives the object the post was made on, not a second one.
  AkGameObj* obj = Front().GetAKGo(emitter, true, false, true);
  ASSERT_NE(obj, nullptr);
  // The pooled sound object lives on a scene object of its own, so the emitter itself is left
  // untouched.
  EXPECT_NE(obj->GetSceneObject().InstanceId(), emitter->InstanceId());
  EXPECT_EQ(obj->GetSceneObject().Name(), "SoundObj");

  Run(1.0f);  // far beyond the 0.1 s idle time, but the event still plays
  EXPECT_EQ(Front().EmitterCount(), 1u);
  EXPECT_EQ(Front().Pool()->FreeCount(), 0u);
  EXPECT_TRUE(audio->IsRegistered(obj->SoundObjectId()));
  EXPECT_EQ(audio->PlayingEvents(obj->SoundObjectId()), std::vector<std::string>{"Play_Long"});

  Run(1.05f);  // the event has ended; the object is idle from now
  EXPECT_EQ(obj->PlayingCount(), 0u);
  // Longer than the 0.1 s idle time. The object is then taken off the engine and goes back to the
  // pool, but it is not destroyed, so the pointer can still be used below.
  Run(0.2f);
  EXPECT_EQ(Front().EmitterCount(), 0u);
  EXPECT_EQ(Front().Pool()->FreeCount(), 1u);
  EXPECT_FALSE(audio->IsRegistered(obj->SoundObjectId()));
  // The next emitter reuses it.
  auto hen = engine::SceneObject::Create("Hen");
  EXPECT_EQ(Front().GetAKGo(hen, true, false, true), obj);
}

TEST_F(AudioFront, APooledSoundObjectFollowsItsEmitter) {
  Front().LoadBank("Farm_Bank", false, false, false);
  auto emitter = engine::SceneObject::Create("Cart");
  emitter->GetTransform().SetPosition({1, 0, 1});
  Front().PostEvent(emitter, 100009, true, false);
  // This ask passes the opposite settings. The flags below still match the earlier post, so a
  // sound object keeps what it was first handed out with.
  AkGameObj* obj = Front().GetAKGo(emitter, false, true, false);  // settings of the first ask stay
  EXPECT_TRUE(obj->isToCache);
  EXPECT_FALSE(obj->isStaticObject);
  emitter->GetTransform().SetPosition({5, 0, 2});
  // The position is taken over by an update, so at least one has to run after the emitter moved.
  Run(0.05f);
  EXPECT_EQ(obj->GetTransform().position(), (engine::Vector3{5, 0, 2}));
}

TEST(AkGameObjPool, TakesFromTheFrontAndNeverListsTwice) {
  engine::HeadlessBackend backend;
  backend.Init({});
  AkGameObjPool pool;
  AkGameObj* a = pool.Get();
  AkGameObj* b = pool.Get();
  pool.Release(a);
  // A second release of the same object must not list it again, or two later takers would share
  // one sound object. With b added, two are free and not three.
  pool.Release(a);
  pool.Release(b);
  EXPECT_EQ(pool.FreeCount(), 2u);
  engine::DestroyImmediate(a->GetSceneObject());
  AkGameObj* c = pool.Get();  // the destroyed first entry is dropped; a new one is made
  EXPECT_NE(c, b);
  EXPECT_EQ(c->GetSceneObject().Name(), "SoundObj");
  // b was behind the destroyed entry and was not taken, so it is the one still free.
  EXPECT_EQ(pool.FreeCount(), 1u);
  backend.Shutdown();
}

TEST_F(AudioFront, TheAutoPathLoadsTheBankPostsAndLetsTheBankGoIdle) {
  auto emitter = engine::SceneObject::Create("Singer");
  std::vector<engine::AudioResult> loads;
  int ends = 0;
  Front().PostEventAuto(emitter, 300, [&](engine::AudioResult r) { loads.push_back(r); }, [&] { ++ends; }, true, false);
  AkGameObj* obj = Front().GetAKGo(emitter, true, false, true);
  EXPECT_TRUE(obj->IsPlaying(300));  // waiting for its bank counts as playing
  EXPECT_TRUE(audio->PlayingEvents().empty());
  // The bank load finishes in an update and not inside the call. Only then is the caller told the
  // result and the event posted.
  Run(0.02f);
  EXPECT_EQ(loads, std::vector<engine::AudioResult>{engine::AudioResult::Success});
  EXPECT_EQ(audio->PlayingEvents(obj->SoundObjectId()), std::vector<std::string>{"Play_Voice"});
  WBank* bank = Front().FindBank("Voice_Bank");
  ASSERT_NE(bank, nullptr);
  // While the event plays the bank counts as in use, and its idle clock starts only when the event
  // has ended.
  EXPECT_EQ(bank->lastUseTime, -1);
  Run(1.1f);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(obj->IsPlaying(300));
  EXPECT_GE(bank->lastUseTime, 0);
  // The auto path sets an idle time of 3 here, not the 5 that a WBank built on its own settles at.
  EXPECT_EQ(bank->unUseTime, 3);
}

TEST_F(AudioFront, TheAutoPathLogsOnlyForAMissingRowOfTheCallbackForm) {
  auto emitter = engine::SceneObject::Create("E");
  engine::LogCapture log;
  // Id 0 is taken as no sound and passes silently. An unknown id such as 999 is reported by this
  // overload, while the one that takes the emitter first stays quiet.
  Front().PostEventAuto(0, emitter, 0, nullptr, nullptr, nullptr, true, false);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  Front().PostEventAuto(999, emitter, 0, nullptr, nullptr, nullptr, true, false);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "wwise不存在id = 999"));
  // Drops the error just logged, so the count below covers only the last call.
  log.Clear();
  Front().PostEventAuto(emitter, 999, nullptr, nullptr, true, false);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(AudioFront, AFailedBankLoadPostsNothingAndTellsTheCaller) {
  auto emitter = engine::SceneObject::Create("E");
  std::vector<engine::AudioResult> loads;
  // This overload names the bank and the event directly, so no table row is needed and the failure
  // comes from the bank load itself.
  Front().PostEventAuto(emitter, "Missing_Bank", "Play_X", [&](engine::AudioResult r) { loads.push_back(r); }, nullptr, 0, true,
                        false);
  Run(0.02f);
  EXPECT_EQ(loads, std::vector<engine::AudioResult>{engine::AudioResult::BankNotFound});
  // Waiting for a bank counts as playing. The failure has to end that state, or the pooled object
  // would stay handed out for an event that never comes.
  EXPECT_FALSE(Front().GetAKGo(emitter, true, false, true)->IsPlaying("Missing_Bank", "Play_X"));
  EXPECT_TRUE(audio->PlayingEvents().empty());
}

TEST_F(AudioFront, TheListenerMovesToANewObject) {
  auto first = engine::SceneObject::Create("AudioListener");
  Front().SetListener(first);
  EXPECT_NE(first->Locate<SoundListener>(), nullptr);
  EXPECT_EQ(audio->Listener(), first->InstanceId());
  // Setting the current listener again must not strip and rebuild it.
  Front().SetListener(first);
  EXPECT_EQ(Front().ListenerGO().Get(), first.Get());
  auto second = engine::SceneObject::Create("AudioListener2");
  Front().SetListener(second);
  // The old object loses both components, so two objects never act as listener at once.
  EXPECT_EQ(first->Locate<SoundListener>(), nullptr);
  EXPECT_EQ(first->Locate<AkGameObj>(), nullptr);
  EXPECT_EQ(audio->Listener(), second->InstanceId());
}

TEST_F(AudioFront, CustomMusicPlaysOnTheListenerOnceItsBankIsIn) {
  auto listener = engine::SceneObject::Create("AudioListener");
  Front().SetListener(listener);
  WACustomManager music;
  music.PlayBGM(301);
  Run(0.02f);
  EXPECT_EQ(music.curBgmID, 301);
  // The song is posted on the listener's own object, not on a pooled one, so it is looked up under
  // the listener's instance id.
  EXPECT_EQ(audio->PlayingEvents(listener->InstanceId()), std::vector<std::string>{"Play_Song"});
  music.StopBGM();
  EXPECT_TRUE(audio->PlayingEvents().empty());
  const auto posts = audio->Posted().size();
  // StopBGM silences the song but does not make the same id playable again.
  music.PlayBGM(301);  // the same id: nothing, also after a stop
  Run(0.02f);
  EXPECT_EQ(audio->Posted().size(), posts);
}

TEST_F(AudioFront, ClearForgetsEverythingUntilTheNextInit) {
  Front().SetBgmObj(bgmObj);
  Front().LoadBank("Farm_Bank", false, false, false);
  Front().PostEvent(false, 100001, false);
  Front().Clear();
  EXPECT_TRUE(audio->PlayingEvents().empty());
  EXPECT_FALSE(audio->IsBankLoaded("Farm_Bank"));
  EXPECT_FALSE(Front().HasPool());
  // Without a pool no sound object can be made, so callers get null between Clear and the next
  // Init.
  EXPECT_EQ(Front().GetAKGo(engine::SceneObject::Create("E"), true, false, true), nullptr);
  Front().Init();
  EXPECT_NE(Front().GetAKGo(engine::SceneObject::Create("E"), true, false, true), nullptr);
}

}  // namespace
