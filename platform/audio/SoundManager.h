/*
 * Declares the sound types that build on each other, from a generic pool up to two scene
 * components. The pool recycles player objects through callbacks, a player wraps one engine audio
 * source, and a controller is what a caller holds instead of the player itself. The manager owns
 * the pool and shares the mixer, with separate volume and mute settings for music and effects.
 * PlaySE starts an effect without giving anything back, while PlayLoopSE returns a controller
 * through which the loop can later be faded, stopped or released. SoundLoopController keeps such a
 * controller as a member.
 */
#pragma once
// The framework's own clip player beside the middleware: one music source
// with mixer fades and a pool of effect players, on the engine's audio
// sources and the mixer "AudioMixer/GameMixer". Clips come by asset id.
// Only UIButtonSound reaches it in the game. Main thread only.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/SingletonBehaviour.h"

namespace ZVK::SoundManager {

// 10^(dB/20).
float LinearByDecibel(float dB);
// 20·log10(linear); silence (0 or below) is -80 dB, the mixer's floor.
float DecibelByLinear(float linear);
// The level a mixer parameter fades to for a linear volume: -80 dB for 0.
float MixerLevel(float linear);
// 0 (2D) within the 2D hold distance, 1 (3D) beyond the 3D one, linear between.
float SpatialBlendByDistance(float distance, float hold2D, float hold3D);

// Works on raw pointers and leaves making and destroying the objects to the two callbacks, so both
// should be set before first use. An object moves between the active and the free list and is in
// one of them at a time. The pool has no destructor that destroys its objects: Clear has to run
// before it goes away.
template <class T>
class ObjectPool {
 public:
  static constexpr int DEFAULT_EXTENSION_COUNT = 1;
  static constexpr int DEFAULT_MAX_RELEASED_OBJECT_COUNT = 1;

  ObjectPool() { Init(DEFAULT_EXTENSION_COUNT, DEFAULT_MAX_RELEASED_OBJECT_COUNT); }
  ObjectPool(int extension, int maxReleased) { Init(extension, maxReleased); }

  // Forgets the objects in both lists without calling destroyObjectCallback, so a pool that
  // already holds some needs Clear first. The callbacks themselves stay set.
  void Init(int extension, int maxReleased) {
    mActiveList.clear();
    mFreeList.clear();
    extensionCount = extension;
    maxReleasedObjectCount = maxReleased;
  }
  int freeCount() const { return static_cast<int>(mFreeList.size()); }

  T* Acquire() {
    if (mFreeList.empty()) {
      // An extension count of 0 makes a fixed pool: it hands out what AddFreeItems stocked and
      // then returns null until something is released.
      if (extensionCount == 0) return nullptr;
      ClearInvalidActive();
      // With the default extension of 1, an empty free list creates one object, which is handed
      // out right below. If creation fails the caller gets null, so the result of Acquire must be
      // checked.
      if (!AddFreeItems(extensionCount, false)) return nullptr;
    }
    // Taken from the back, so the object released last is the first to be used again. It may still
    // carry settings from its previous use.
    T* item = mFreeList.back();
    mFreeList.pop_back();
    mActiveList.push_back(item);
    return item;
  }
  // Returns a copy, so a caller can loop over it and call Release on the way without upsetting its
  // own iteration.
  std::vector<T*> GetActiveList() const { return mActiveList; }
  bool Release(T* item) {
    auto it = std::find(mActiveList.begin(), mActiveList.end(), item);
    // An object that is not handed out is refused, which also covers a second Release of the same
    // one. Without this test it could enter the free list twice and be given to two callers.
    if (it == mActiveList.end()) return false;
    mActiveList.erase(it);
    // The limit counts free objects only. With the default of 1, releasing two players keeps the
    // first for reuse and destroys the second.
    if (static_cast<int>(mFreeList.size()) < maxReleasedObjectCount) {
      mFreeList.push_back(item);
      return true;
    }
    // False at this point differs from the one above: the object has already left the active list,
    // so the pool no longer knows it and the caller is left holding it.
    if (!destroyObjectCallback) return false;
    destroyObjectCallback(item);
    return true;
  }
  bool AddFreeItems(int count, bool iExpansionMax) {
    // Raises the limit along with the stock, so that objects added in advance can all come back
    // later. With a limit of 1, adding 4 this way makes it 5. The limit goes up before anything is
    // created and stays up if creation fails.
    if (iExpansionMax) maxReleasedObjectCount += count;
    if (!createObjectCallback) return false;
    for (int i = 0; i < count; ++i) {
      T* item = createObjectCallback();
      // A failure part of the way keeps the objects created so far in the free list, so false does
      // not mean that nothing was added.
      if (!item) return false;
      mFreeList.push_back(item);
    }
    return true;
  }
  void ClearInvalidActive() {
    mActiveList.erase(std::remove(mActiveList.begin(), mActiveList.end(), nullptr), mActiveList.end());
  }
  // Destroys handed-out objects as well as free ones, so pointers from Acquire must not be used
  // afterwards. The lists are walked in place: destroyObjectCallback must not call back into
  // Release or Acquire on this pool.
  void Clear() {
    if (destroyObjectCallback) {
      for (T* t : mActiveList) destroyObjectCallback(t);
      for (T* t : mFreeList) destroyObjectCallback(t);
    }
    mActiveList.clear();
    mFreeList.clear();
  }

  std::function<T*()> createObjectCallback;
  std::function<void(T*)> destroyObjectCallback;
  // Caps the free list, not the number of objects in use; Acquire does not look at it.
  int maxReleasedObjectCount = DEFAULT_MAX_RELEASED_OBJECT_COUNT;
  int extensionCount = DEFAULT_EXTENSION_COUNT;

 private:
  std::vector<T*> mActiveList;
  std::vector<T*> mFreeList;
};

using Action = std::function<void()>;
using AudioClipPtr = engine::AudioClipPtr;

class AudioPlayer;

// A handle on a handed-out effect player. It goes stale once the player is
// returned: a returned player may already serve another caller, so every use
// checks that it is still the same hand-out.
class AudioPlayerController {
 public:
  AudioPlayerController() = default;
  explicit AudioPlayerController(AudioPlayer* player);

  bool Loop() const;
  void SetLoop(bool loop);
  float Volume() const;
  void SetVolume(float volume);
  bool Mute() const;
  void SetMute(bool mute);
  bool Sound3D() const;
  void SetSound3D(bool on);

  bool IsReleased() const;
  bool UsingCheck();
  void FadeVolume(float value, float time, Action finish);
  // The target is full volume, 1, whatever the volume was before.
  void FadeIn(float time) { FadeVolume(1, time, {}); }
  // Asks only for the fade to 0 and passes no finish callback. To stop or release the player at
  // the end, call FadeVolume with a callback instead.
  void FadeOut(float time) { FadeVolume(0, time, {}); }
  void Stop();
  void Release();
  AudioPlayer* Player() const;

 private:
  bool Current() const;
  engine::Ref<AudioPlayer> mAudioPlayer;
  std::uint64_t mServe = 0;
};

class AudioPlayer : public engine::Component {
 public:
  engine::AudioSource* mAudioSource = nullptr;
  Action playerEnd;
  float mOriginVolume = 0;
  float mFadeVolumeValue = 0;
  // Doubles as the fade flag: IsFading is true while this is above 0, so ending a fade means
  // setting it back to 0.
  float mFadeVolumeTime = 0;
  float mFadedVolumeTime = 0;
  Action mOnFadeFinish;

  void Awake() override;
  void Update() override;

  // Like the getters below, answers with a neutral value (none, false or 0) while there is no
  // audio source, so a volume of 0 does not prove that a source exists.
  AudioClipPtr clip() const { return mAudioSource ? mAudioSource->clip : nullptr; }
  void SetClip(AudioClipPtr c);
  bool playOnAwake() const { return mAudioSource && mAudioSource->playOnAwake; }
  void SetPlayOnAwake(bool on);
  bool loop() const { return mAudioSource && mAudioSource->loop; }
  void SetLoop(bool on);
  float volume() const { return mAudioSource ? mAudioSource->volume() : 0; }
  void SetVolume(float v);
  bool mute() const { return mAudioSource && mAudioSource->mute(); }
  void SetMute(bool m);
  // A partial blend counts as 3D too: 0.3 gives true, and only exactly 0 is 2D.
  bool sound3D() const { return mAudioSource && mAudioSource->spatialBlend != 0; }
  void SetSound3D(bool on);
  engine::Ref<engine::SceneObject> followTarget() const { return mFollowTarget; }
  void SetFollowTarget(engine::Ref<engine::SceneObject> target);
  engine::Vector3 followTargetV3() const { return mFollowTargetV3; }
  void SetFollowTargetV3(engine::Vector3 position);
  bool hasFollowTarget() const { return mHasFollowTarget; }

  void Play();
  void Stop();
  void FadeVolume(float value, float time, Action finish);
  bool IsFading() const { return mFadeVolumeTime > 0; }
  static float SpatialBlendByDistance(float iDistance, float i2DHoldDistance, float i3DHoldDistance) {
    // The full qualification matters, since the bare name would find this method again and
    // recurse. With hold distances 5 and 15, a distance of 10 gives 0.5.
    return ZVK::SoundManager::SpatialBlendByDistance(iDistance, i2DHoldDistance, i3DHoldDistance);
  }
  void UpdateFollowPosition();

  // Counts hand-outs, so a handle can tell its own from a later one.
  std::uint64_t serve() const { return mServe; }
  void NextServe() { ++mServe; }

 private:
  void StepFade(float dt);
  engine::Ref<engine::SceneObject> mFollowTarget;
  engine::Vector3 mFollowTargetV3{};
  bool mHasFollowTarget = false;
  std::uint64_t mServe = 0;
};

class SoundManager : public SingletonBehaviour<SoundManager> {
 public:
  static constexpr int AUDIO_SOURCE_POOL_MAX_SIZE = 20;
  static inline const std::string kMixerPath = "AudioMixer/GameMixer";

  engine::Ref<engine::SceneObject> ListenFollowTarget;
  engine::Ref<engine::SceneObject> ListenDirectionTarget;

  void Start() override { Init(); }
  void Update() override;
  void OnDestroy() override;

  void Init();

  // The one-shot flag comes before the time here, but after it in the overloads below. PlayBGM(7,
  // 1.0f) therefore turns 1.0f into true and keeps the fade time at 0.5; to set the time, pass the
  // flag as well.
  void PlayBGM(int iAssetID, bool iOneShot = false, float iTime = 0.5f, bool iForceReplay = false);
  void PlayBGM(int iAssetID, float iTime, Action iFinishCallback, bool iOneShot, bool iForceReplay);
  void PlayBGM(AudioClipPtr iClip, float iTime, Action iFinishCallback, bool iOneShot, bool iForceReplay);
  void StopBGM(float time, Action finish);
  bool IsStopedOrStopingBGM() const;
  void MuteBGM(bool mute);
  float volumeBGM() const { return mVolumeBGM; }
  void SetVolumeBGM(float value);

  float volumeSE = 0;
  bool muteSE = false;

  void PlaySE(int assetId, float volumeScale = 1, bool loop = false, engine::Ref<engine::SceneObject> target = {});
  void PlaySE(AudioClipPtr clip, float volumeScale = 1, bool loop = false,
              engine::Ref<engine::SceneObject> target = {});
  // The second argument selects this overload: a Vector3 gives a fixed place, a float is the
  // volume scale of the overload above.
  void PlaySE(AudioClipPtr clip, engine::Vector3 position, float volumeScale = 1, bool loop = false);
  // Use this rather than PlaySE with loop set when the loop must be ended on its own, because
  // PlaySE returns no controller.
  AudioPlayerController PlayLoopSE(int assetId, float volumeScale = 1, engine::Ref<engine::SceneObject> target = {});
  AudioPlayerController PlayLoopSE(AudioClipPtr clip, float volumeScale = 1,
                                   engine::Ref<engine::SceneObject> target = {});
  void StopAllSE();
  void MuteSE(bool mute);
  void ReleaseAudioPlayer(AudioPlayer* player);

  static float LinearByDecibel(float dB) { return ZVK::SoundManager::LinearByDecibel(dB); }
  // Half volume, 0.5, is about -6 dB. The pair is not an exact inverse at silence: 0 becomes -80
  // dB, and -80 dB converts back to 0.0001.
  static float DecibelByLinear(float linear) { return ZVK::SoundManager::DecibelByLinear(linear); }

  void FadeMixer(const std::string& param, float value, float time, Action finish);
  engine::Routine FadoutAudio(engine::AudioSource* source, float speed, Action finish);

  engine::AudioMixer* Mixer() const { return mAudioMixer.get(); }
  const std::string& EffectSoundGroup() const { return mEffectSoundGroup; }
  const std::string& BackgroundMusicGroup() const { return mBackgroundMusicGroup; }
  engine::Vector3 ListenerPosition() const;
  engine::AudioSource* BGMSource() const { return mAudioSourceBGM.Get(); }
  // Lends the pool, which the manager keeps owning; null as long as none has been created.
  ObjectPool<AudioPlayer>* Pool() const { return mAudioSourcePool.get(); }
  const std::vector<int>& CurFrameSEClip() const { return curFrameSEClip; }

  AudioPlayer* OnCreateAudioPlayerInstance();
  void DestroyPlayerCallback(AudioPlayer* player);

  // The clip of an asset id (through the asset manager and the assets table), or none.
  static AudioClipPtr LoadClip(int assetId);

 private:
  AudioPlayer* Hand(AudioClipPtr clip, float volumeScale, bool loop, engine::Ref<engine::SceneObject> target,
                    std::optional<engine::Vector3> position);
  void StopBGMInternal(float time, Action then);
  // The parameter name is taken by value, unlike in FadeMixer, because the routine runs on after
  // that call returns and a reference could outlive the caller's string.
  engine::Routine FadeMixerRoutine(std::string param, float value, float time, Action finish, std::uint64_t serial);

  std::unique_ptr<ObjectPool<AudioPlayer>> mAudioSourcePool;
  std::shared_ptr<engine::AudioMixer> mAudioMixer;
  std::string mEffectSoundGroup;
  std::string mBackgroundMusicGroup;
  engine::Ref<engine::SceneObject> mSoundManagerGO;
  engine::Ref<engine::SceneObject> mAudioListenerGO;
  engine::Ref<engine::AudioSource> mAudioSourceBGM;
  AudioClipPtr mCurrentClipBGM;
  engine::RoutineHandle mFadAudioProcess;
  std::uint64_t mFadeSerial = 0;
  std::uint64_t mFadeEnded = 0;
  bool mIsStopingBGM = false;
  float mVolumeBGM = 0.5f;
  std::vector<int> curFrameSEClip;
};

// Keeps one looping effect on its object.
class SoundLoopController : public engine::Component {
 public:
  int soundAssetID = -1;
  bool sound3D = false;

  void Play(float volume);
  void PlayFadeIn(float volume, float time);
  void FadeOutStop(float time);
  void Update() override;
  void OnDisable() override;
  void ReadFields(const engine::FieldReader& fields) override;
  // Returns the member itself, not a copy, so changes made through it affect the controller this
  // component uses.
  AudioPlayerController& Player() { return mPlayer; }

 private:
  AudioPlayerController mPlayer;
  bool mFadeOutAndStop = false;
};

}  // namespace ZVK::SoundManager

// A button that plays the click and, through the clip player, its own effect.
class UIButtonSound : public engine::Component {
 public:
  int soundId = 0;
  engine::Ref<engine::Button> button;

  void Start() override;
  void OnDestroy() override;
  void ReadFields(const engine::FieldReader& fields) override;
  void OnClick();

 private:
  std::function<void()> mRemoveClick;
};
