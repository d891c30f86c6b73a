/*
 * Plays music and effects through the engine's own audio sources. An effect takes an AudioPlayer
 * from the pool in Hand, and ReleaseAudioPlayer puts it back when the sound ends or is stopped;
 * music has a single source whose level moves by fading a mixer parameter. Init has to run first,
 * since it builds the pool and the music source. Players are reused, so a controller remembers the
 * serve number it was given and goes dead when the player moves on to another sound.
 */
#include "platform/audio/SoundManager.h"

#include "assets/core/AssetInfo.h"
#include "assets/core/AssetManager.h"
#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Object.h"
#include "platform/audio/WAudioManager.h"

namespace ZVK::SoundManager {

// Twenty decibels are a factor of ten: 0 dB gives 1, -20 dB gives 0.1.
float LinearByDecibel(float dB) { return std::pow(10.0f, dB / 20.0f); }

float DecibelByLinear(float linear) { return linear <= 0 ? -80.0f : 20.0f * std::log10(linear); }

float MixerLevel(float linear) { return linear == 0 ? -80.0f : DecibelByLinear(linear); }

// 0 is fully 2D, 1 fully 3D, with a straight line between. With the limits 2.5 and 10 used here, a
// distance of 6.25 gives 3.75 / 7.5 = 0.5.
float SpatialBlendByDistance(float distance, float hold2D, float hold3D) {
  if (distance < hold2D) return 0;
  if (distance > hold3D) return 1;
  // Equal limits with the distance exactly on them get this far, and the division below would be
  // by zero.
  if (hold3D <= hold2D) return 1;
  return std::clamp((distance - hold2D) / (hold3D - hold2D), 0.0f, 1.0f);
}

namespace {
// Longest step a mixer fade takes in one frame, so a hitch does not skip it.
constexpr float kMixerFadeStep = 1.0f / 30.0f;
constexpr float kHold2D = 2.5f;
constexpr float kHold3D = 10.0f;
}  // namespace

// ---- AudioPlayerController ----

AudioPlayerController::AudioPlayerController(AudioPlayer* player)
    : mAudioPlayer(player), mServe(player ? player->serve() : 0) {}

AudioPlayer* AudioPlayerController::Player() const { return mAudioPlayer.Get(); }

// The player still belongs to this controller only while it exists, carries the remembered serve
// number and is active. A later hand-out changes the number, so an old controller cannot touch
// somebody else's sound.
bool AudioPlayerController::Current() const {
  AudioPlayer* p = mAudioPlayer.Get();
  return p && p->serve() == mServe && p->GetSceneObject().ActiveSelf();
}

// On a dead controller the getters answer false or 0 and the setters do nothing, so callers need
// no check of their own.
bool AudioPlayerController::Loop() const { return Current() && mAudioPlayer->loop(); }
void AudioPlayerController::SetLoop(bool loop) {
  if (Current()) mAudioPlayer->SetLoop(loop);
}
float AudioPlayerController::Volume() const { return Current() ? mAudioPlayer->volume() : 0; }
void AudioPlayerController::SetVolume(float volume) {
  if (Current()) mAudioPlayer->SetVolume(volume);
}
bool AudioPlayerController::Mute() const { return Current() && mAudioPlayer->mute(); }
void AudioPlayerController::SetMute(bool mute) {
  if (Current()) mAudioPlayer->SetMute(mute);
}
bool AudioPlayerController::Sound3D() const { return Current() && mAudioPlayer->sound3D(); }
void AudioPlayerController::SetSound3D(bool on) {
  if (Current()) mAudioPlayer->SetSound3D(on);
}

bool AudioPlayerController::IsReleased() const { return !Current(); }

// Like Current, but also drops a stale reference, so later calls end at the first test.
bool AudioPlayerController::UsingCheck() {
  if (!mAudioPlayer) return false;
  if (Current()) return true;
  mAudioPlayer.Reset();
  return false;
}

void AudioPlayerController::FadeVolume(float value, float time, Action finish) {
  // A dead controller drops the whole call, and finish is not run.
  if (UsingCheck()) mAudioPlayer->FadeVolume(value, time, std::move(finish));
}

void AudioPlayerController::Stop() {
  if (!UsingCheck()) return;
  AudioPlayer* p = mAudioPlayer.Get();
  // Let go first, so the controller already counts as released during the calls below.
  mAudioPlayer.Reset();
  p->Stop();
  if (SoundManager::HasInstance()) SoundManager::Instance()->ReleaseAudioPlayer(p);
}

void AudioPlayerController::Release() {
  if (!UsingCheck()) return;
  engine::Ref<AudioPlayer> p = mAudioPlayer;
  const std::uint64_t serve = mServe;
  mAudioPlayer.Reset();
  // The controller is dead from here on, while the player fades for half a second in its own
  // Update. The serve number is copied because the player may be handed out again before the fade
  // ends.
  p->FadeVolume(0, 0.5f, [p, serve] {
    // Only the hand-out that was released goes back.
    if (!p || p->serve() != serve) return;
    p->Stop();
    if (SoundManager::HasInstance()) SoundManager::Instance()->ReleaseAudioPlayer(p.Get());
  });
}

// ---- AudioPlayer ----

void AudioPlayer::Awake() {
  mAudioSource = GetSceneObject().AddComponent<engine::AudioSource>();
  if (SoundManager::HasInstance()) mAudioSource->outputAudioMixerGroup = SoundManager::Instance()->EffectSoundGroup();
  mAudioSource->dopplerLevel = 0;
  mAudioSource->linearRolloff = true;
  mAudioSource->minDistance = 5;
  mAudioSource->maxDistance = 30;
  // Stays inactive until Play; an inactive player counts as free.
  GetSceneObject().SetActive(false);
}

// This and the setters below do nothing while there is no audio source.
void AudioPlayer::SetClip(AudioClipPtr c) {
  if (mAudioSource) mAudioSource->clip = std::move(c);
}
void AudioPlayer::SetPlayOnAwake(bool on) {
  if (mAudioSource) mAudioSource->playOnAwake = on;
}
void AudioPlayer::SetLoop(bool on) {
  if (mAudioSource) mAudioSource->loop = on;
}
void AudioPlayer::SetVolume(float v) {
  if (mAudioSource) mAudioSource->SetVolume(v);
}
void AudioPlayer::SetMute(bool m) {
  if (mAudioSource) mAudioSource->SetMute(m);
}
void AudioPlayer::SetSound3D(bool on) {
  if (mAudioSource) mAudioSource->spatialBlend = on ? 1.0f : 0.0f;
}

void AudioPlayer::SetFollowTarget(engine::Ref<engine::SceneObject> target) {
  mFollowTarget = std::move(target);
  // Either kind of target is enough, and a position at the origin counts as none. Both setters
  // work this out anew, so they may be called in either order.
  mHasFollowTarget = mFollowTargetV3 != engine::Vector3{} || static_cast<bool>(mFollowTarget);
}

void AudioPlayer::SetFollowTargetV3(engine::Vector3 position) {
  mFollowTargetV3 = position;
  mHasFollowTarget = mFollowTargetV3 != engine::Vector3{} || static_cast<bool>(mFollowTarget);
}

void AudioPlayer::Play() {
  // Ends whatever an earlier use left running, fade included. The object is then activated and
  // placed before the source starts, so the first sound already has the right position and blend.
  Stop();
  GetSceneObject().SetActive(true);
  UpdateFollowPosition();
  if (mAudioSource) mAudioSource->Play();
}

void AudioPlayer::Stop() {
  // The finish of a running fade is dropped here, not called.
  mOnFadeFinish = nullptr;
  mFadeVolumeTime = 0;
  if (mAudioSource) mAudioSource->Stop();
}

void AudioPlayer::FadeVolume(float value, float time, Action finish) {
  // A new fade first runs the finish of the one it replaces. It is moved out beforehand, so a
  // finish that starts a fade itself does not find it still pending.
  if (mOnFadeFinish) {
    Action pending = std::move(mOnFadeFinish);
    mOnFadeFinish = nullptr;
    pending();
  }
  const float se = SoundManager::HasInstance() ? SoundManager::Instance()->volumeSE : 0.0f;
  // No time to fade over: the level is set at once. This also keeps a zero duration out of the
  // division in StepFade.
  if (time <= 0) {
    mFadeVolumeTime = 0;
    SetVolume(se * value);
    if (finish) finish();
    return;
  }
  // Starts from the present level, so cutting into another fade makes no jump. The target is
  // scaled by the effect volume: 0.8 with volumeSE at 0.5 aims for 0.4.
  mOriginVolume = volume();
  mFadeVolumeValue = std::clamp(se * value, 0.0f, 1.0f);
  mFadeVolumeTime = time;
  mFadedVolumeTime = 0;
  mOnFadeFinish = std::move(finish);
}

void AudioPlayer::UpdateFollowPosition() {
  engine::Transform& t = GetTransform();
  // Without a target the player rests at its parent's origin and keeps the blend set by
  // SetSound3D.
  if (!mHasFollowTarget) {
    t.SetLocalPosition({});
    return;
  }
  if (mFollowTarget)
    t.SetPosition(mFollowTarget->GetTransform().position());
  else
    t.SetPosition(mFollowTargetV3);
  const engine::Vector3 listener =
      SoundManager::HasInstance() ? SoundManager::Instance()->ListenerPosition() : engine::Vector3{};
  // With a target, distance to the listener decides the blend and replaces the value from
  // SetSound3D.
  if (mAudioSource)
    mAudioSource->spatialBlend =
        SpatialBlendByDistance(engine::Vector3::Distance(t.position(), listener), kHold2D, kHold3D);
}

void AudioPlayer::StepFade(float dt) {
  if (mFadeVolumeTime <= 0) return;
  mFadedVolumeTime += dt;
  // From 0.2 to 0.8 over 2 seconds, 0.5 seconds in: t is 0.25 and the level 0.35. The clamp makes
  // the last step land on the target.
  const float t = std::clamp(mFadedVolumeTime / mFadeVolumeTime, 0.0f, 1.0f);
  SetVolume(mOriginVolume + t * (mFadeVolumeValue - mOriginVolume));
  if (t >= 1) {
    // The fade is closed before finish is called, because finish may start the next one and its
    // state must not be wiped afterwards.
    mFadeVolumeTime = 0;
    Action finish = std::move(mOnFadeFinish);
    mOnFadeFinish = nullptr;
    if (finish) finish();
  }
}

void AudioPlayer::Update() {
  UpdateFollowPosition();
  if (!mAudioSource || !mAudioSource->isPlaying()) {
    // The pool's destroy callback can destroy this player during the release; the reference tells
    // whether playerEnd may still be read.
    engine::Ref<AudioPlayer> self(this);
    GetSceneObject().SetActive(false);
    if (SoundManager::HasInstance()) SoundManager::Instance()->ReleaseAudioPlayer(this);
    if (self && playerEnd) playerEnd();
    return;
  }
  // Fades advance only while the source plays. If the sound ends first, the release above drops
  // the fade along with its finish.
  StepFade(engine::Time::deltaTime());
}

// ---- SoundManager ----

AudioClipPtr SoundManager::LoadClip(int assetId) {
  auto asset = ZVK::AssetManager::Instance().LoadAsset<engine::Asset>(assetId);
  if (!asset) return nullptr;
  auto info = ZVK::AssetInfo::GetAssetInfo(assetId);
  if (!info) return nullptr;
  return std::make_shared<engine::AudioClip>(engine::AudioClip{info->resourcesPath() + info->suffix()});
}

void SoundManager::Init() {
  // A second call changes nothing.
  if (mSoundManagerGO) return;
  // The manager brings its own listener below, so those already in the scenes are switched off.
  for (engine::AudioListener* l : engine::FindAllInScenes<engine::AudioListener>()) l->SetEnabled(false);

  mAudioMixer = engine::AudioMixer::Load(kMixerPath);
  if (mAudioMixer) {
    auto se = mAudioMixer->FindMatchingGroups("Master/Sound Effect");
    if (!se.empty()) mEffectSoundGroup = se.front();
    auto bgm = mAudioMixer->FindMatchingGroups("Master/BGM");
    if (!bgm.empty()) mBackgroundMusicGroup = bgm.front();
    mAudioMixer->Apply();
  }

  // Set before the pool is filled, because new players are parented to it.
  mSoundManagerGO = GetSceneObject().Self();
  // Only a root object is kept across scenes by itself; a child shares the fate of its parent.
  if (GetTransform().Parent() == nullptr) engine::KeepAcrossScenes(GetSceneObject());

  mAudioListenerGO = engine::SceneObject::Create("AudioListener", &GetTransform());
  if (mAudioListenerGO) mAudioListenerGO->AddComponent<engine::AudioListener>();

  auto bgmGO = engine::SceneObject::Create("AudioSourceBGM", &GetTransform());
  if (bgmGO) {
    mAudioSourceBGM = engine::Ref<engine::AudioSource>(bgmGO->AddComponent<engine::AudioSource>());
    mAudioSourceBGM->outputAudioMixerGroup = mBackgroundMusicGroup;
  }

  mAudioSourcePool = std::make_unique<ObjectPool<AudioPlayer>>(AUDIO_SOURCE_POOL_MAX_SIZE, AUDIO_SOURCE_POOL_MAX_SIZE);
  // Both callbacks must be in place before AddFreeItems, which needs players to fill the pool.
  mAudioSourcePool->createObjectCallback = [this] { return OnCreateAudioPlayerInstance(); };
  mAudioSourcePool->destroyObjectCallback = [this](AudioPlayer* p) { DestroyPlayerCallback(p); };
  mAudioSourcePool->AddFreeItems(AUDIO_SOURCE_POOL_MAX_SIZE, false);

  // The starting levels come from the mixer, which holds decibels: -6 dB makes volumeSE about 0.5.
  // A value that cannot be read leaves the present level alone.
  float dB = 0;
  if (mAudioMixer && mAudioMixer->GetFloat("SEVolume", &dB)) volumeSE = LinearByDecibel(dB);
  if (mAudioMixer && mAudioMixer->GetFloat("BGMVolume", &dB)) SetVolumeBGM(LinearByDecibel(dB));
}

void SoundManager::OnDestroy() {
  // The players are children of this object and go with it.
  if (mAudioSourcePool) {
    // Cleared first, so that emptying the pool does not destroy the players one by one.
    mAudioSourcePool->destroyObjectCallback = nullptr;
    mAudioSourcePool->Clear();
  }
}

AudioPlayer* SoundManager::OnCreateAudioPlayerInstance() {
  auto go = engine::SceneObject::Create("AudioPlayer", mSoundManagerGO ? &mSoundManagerGO->GetTransform() : nullptr);
  if (!go) return nullptr;
  go->SetName("AudioPlayer" + std::to_string(go->InstanceId()));
  return go->AddComponent<AudioPlayer>();
}

void SoundManager::DestroyPlayerCallback(AudioPlayer* player) {
  if (player && !player->IsDestroyed()) engine::Destroy(player->GetSceneObject());
}

void SoundManager::Update() {
  if (mAudioListenerGO) {
    engine::Transform& t = mAudioListenerGO->GetTransform();
    // The direction target counts only together with a position target. With no position target
    // the listener returns to the manager's own place and rotation.
    if (ListenFollowTarget) {
      t.SetPosition(ListenFollowTarget->GetTransform().position());
      if (ListenDirectionTarget) t.SetRotation(ListenDirectionTarget->GetTransform().rotation());
    } else {
      t.SetLocalPosition({});
      t.SetLocalRotation({});
    }
  }
  // Opens the next frame for PlaySE, which starts an asset only once between two of these updates.
  curFrameSEClip.clear();
}

engine::Vector3 SoundManager::ListenerPosition() const {
  return mAudioListenerGO ? mAudioListenerGO->GetTransform().position() : engine::Vector3{};
}

// ---- music ----

void SoundManager::PlayBGM(int iAssetID, bool iOneShot, float iTime, bool iForceReplay) {
  PlayBGM(iAssetID, iTime, {}, iOneShot, iForceReplay);
}

void SoundManager::PlayBGM(int iAssetID, float iTime, Action iFinishCallback, bool iOneShot, bool iForceReplay) {
  AudioClipPtr clip = LoadClip(iAssetID);
  // Without a clip the present music goes on and the callback is not run.
  if (!clip) return;
  PlayBGM(clip, iTime, std::move(iFinishCallback), iOneShot, iForceReplay);
}

void SoundManager::PlayBGM(AudioClipPtr iClip, float iTime, Action iFinishCallback, bool iOneShot,
                           bool iForceReplay) {
  if (!iClip || !mAudioSourceBGM) return;
  // Compares the clips themselves, not the pointers, since LoadClip makes a new object each time.
  // Music that already plays goes on, and the callback is not run.
  if (!iForceReplay && mAudioSourceBGM->isPlaying() && mCurrentClipBGM && *mCurrentClipBGM == *iClip) return;
  mCurrentClipBGM = iClip;
  mIsStopingBGM = false;
  // The old music fades out over iTime, then the new one fades in over iTime, so a value of 1
  // takes about two seconds in all.
  StopBGMInternal(iTime, [this, iTime, iOneShot, finish = std::move(iFinishCallback)]() mutable {
    if (!mAudioSourceBGM) return;
    mAudioSourceBGM->clip = mCurrentClipBGM;
    mAudioSourceBGM->loop = !iOneShot;
    mAudioSourceBGM->Play();
    FadeMixer("BGMVolume", MixerLevel(mVolumeBGM), iTime, std::move(finish));
  });
}

void SoundManager::StopBGMInternal(float time, Action then) {
  FadeMixer("BGMVolume", -80.0f, time, [this, then = std::move(then)] {
    if (mAudioSourceBGM) {
      mAudioSourceBGM->Stop();
      mAudioSourceBGM->clip = nullptr;
    }
    mIsStopingBGM = false;
    if (then) then();
  });
}

void SoundManager::StopBGM(float time, Action finish) {
  // Lets IsStopedOrStopingBGM answer true while the source still plays out its fade. A PlayBGM in
  // the meantime takes the mark back.
  mIsStopingBGM = true;
  StopBGMInternal(time, std::move(finish));
}

bool SoundManager::IsStopedOrStopingBGM() const {
  return !mAudioSourceBGM || !mAudioSourceBGM->isPlaying() || mIsStopingBGM;
}

void SoundManager::MuteBGM(bool mute) {
  if (mAudioSourceBGM) mAudioSourceBGM->SetMute(mute);
}

void SoundManager::SetVolumeBGM(float value) {
  if (!mAudioSourceBGM) return;
  // Kept as a linear level, because PlayBGM fades up to it after each change of music.
  mVolumeBGM = value;
  FadeMixer("BGMVolume", MixerLevel(value), 0.5f, {});
}

// ---- mixer fades ----

void SoundManager::FadeMixer(const std::string& param, float value, float time, Action finish) {
  // One mixer fade runs at a time: a new one stops the old one, whose finish is then not run.
  if (mFadAudioProcess) StopRoutine(mFadAudioProcess);
  mFadAudioProcess = {};
  if (!IsActiveAndEnabled()) {
    // No frames to fade over: land at once.
    if (mAudioMixer) mAudioMixer->SetFloat(param, value);
    if (finish) finish();
    return;
  }
  // A fade may end (and its finish start the next fade) inside StartRoutine:
  // keep the handle only while this fade is the newest and still runs.
  const std::uint64_t serial = ++mFadeSerial;
  engine::RoutineHandle h = StartRoutine(FadeMixerRoutine(param, value, time, std::move(finish), serial));
  if (mFadeSerial == serial && mFadeEnded != serial) mFadAudioProcess = h;
}

engine::Routine SoundManager::FadeMixerRoutine(std::string param, float value, float time, Action finish,
                                               std::uint64_t serial) {
  float start = 0;
  // Without a mixer or the parameter there is nothing to fade, but finish still runs, so music
  // starts all the same.
  if (mAudioMixer && mAudioMixer->GetFloat(param, &start)) {
    if (time > 0) {
      mAudioMixer->SetFloat(param, start);
      co_await engine::NextFrame{};
      float elapsed = 0;
      for (;;) {
        // A frame of half a second counts as only 1/30, so a fade lasts longer than its time when
        // frames are slow.
        elapsed += std::min(kMixerFadeStep, engine::Time::deltaTime());
        if (elapsed >= time) break;
        // The line is straight in decibels, not in loudness: halfway from -80 to 0 is -40, a
        // linear level of 0.01.
        mAudioMixer->SetFloat(param, start + (value - start) * (elapsed / time));
        co_await engine::NextFrame{};
      }
    }
    mAudioMixer->SetFloat(param, value);
  }
  // Marked as ended before finish is called. Finish may start the next fade, and FadeMixer would
  // otherwise stop the very routine that is calling it.
  mFadeEnded = serial;
  if (mFadeSerial == serial) mFadAudioProcess = {};
  if (finish) finish();
}

// Speed is the share of the fade done per second, so 2 takes half a second. The source may be
// destroyed between frames; the fade then ends early and finish still runs.
engine::Routine SoundManager::FadoutAudio(engine::AudioSource* sourcePtr, float speed, Action finish) {
  engine::Ref<engine::AudioSource> source(sourcePtr);
  if (!source) {
    if (finish) finish();
    co_return;
  }
  const float start = source->volume();
  float t = 0;
  source->SetVolume(start);
  co_await engine::NextFrame{};
  for (;;) {
    t += engine::Time::deltaTime() * speed;
    if (t >= 1 || !source) break;
    source->SetVolume(start * (1 - t));
    co_await engine::NextFrame{};
  }
  if (source) source->SetVolume(0);
  if (finish) finish();
}

// ---- effects ----

AudioPlayer* SoundManager::Hand(AudioClipPtr clip, float volumeScale, bool loop,
                                engine::Ref<engine::SceneObject> target, std::optional<engine::Vector3> position) {
  if (!mAudioSourcePool || !clip) return nullptr;
  AudioPlayer* p = mAudioSourcePool->Acquire();
  if (!p) return nullptr;
  // Changes the serve number before anything else, which cuts off controllers from the player's
  // earlier use.
  p->NextServe();
  p->playerEnd = nullptr;
  p->SetClip(std::move(clip));
  p->SetVolume(volumeSE * volumeScale);
  p->SetLoop(loop);
  // Position and target exclude each other, and the unused one is cleared because the last sound
  // may have left it set. A position at the origin plays as 2D.
  if (position) {
    p->SetFollowTarget({});
    p->SetFollowTargetV3(*position);
    p->SetSound3D(*position != engine::Vector3{});
  } else {
    p->SetFollowTargetV3({});
    p->SetFollowTarget(target);
    p->SetSound3D(static_cast<bool>(target));
  }
  p->SetMute(muteSE);
  p->Play();
  return p;
}

void SoundManager::PlaySE(int assetId, float volumeScale, bool loop, engine::Ref<engine::SceneObject> target) {
  // An effect that could not be heard is not started, so unmuting later does not bring it in
  // halfway.
  if (muteSE || volumeSE <= 0) return;
  if (std::find(curFrameSEClip.begin(), curFrameSEClip.end(), assetId) != curFrameSEClip.end()) return;
  AudioClipPtr clip = LoadClip(assetId);
  if (!clip) return;
  PlaySE(clip, volumeScale, loop, target);
  // Noted only after the clip was found, so a failed load does not block another try in the same
  // frame. The overloads that take a clip skip this check.
  curFrameSEClip.push_back(assetId);
}

void SoundManager::PlaySE(AudioClipPtr clip, float volumeScale, bool loop, engine::Ref<engine::SceneObject> target) {
  Hand(std::move(clip), volumeScale, loop, std::move(target), std::nullopt);
}

void SoundManager::PlaySE(AudioClipPtr clip, engine::Vector3 position, float volumeScale, bool loop) {
  Hand(std::move(clip), volumeScale, loop, {}, position);
}

// Unlike PlaySE, a loop starts even while effects are muted, and is heard once MuteSE lifts the
// mute. Without a clip the returned controller is already released.
AudioPlayerController SoundManager::PlayLoopSE(int assetId, float volumeScale, engine::Ref<engine::SceneObject> target) {
  AudioClipPtr clip = LoadClip(assetId);
  if (!clip) return {};
  return PlayLoopSE(clip, volumeScale, target);
}

AudioPlayerController SoundManager::PlayLoopSE(AudioClipPtr clip, float volumeScale,
                                               engine::Ref<engine::SceneObject> target) {
  return AudioPlayerController(Hand(std::move(clip), volumeScale, true, std::move(target), std::nullopt));
}

void SoundManager::StopAllSE() {
  if (!mAudioSourcePool) return;
  for (AudioPlayer* p : mAudioSourcePool->GetActiveList()) ReleaseAudioPlayer(p);
}

void SoundManager::MuteSE(bool mute) {
  if (!mAudioSourcePool || mute == muteSE) return;
  // Reaches the players in use; later ones take muteSE over in Hand.
  for (AudioPlayer* p : mAudioSourcePool->GetActiveList())
    if (p) p->SetMute(mute);
  muteSE = mute;
}

void SoundManager::ReleaseAudioPlayer(AudioPlayer* player) {
  if (!player || player->IsDestroyed()) return;
  // Stops the sound, drops a pending fade and lets go of clip and target, so an idle player holds
  // on to none of them. The playerEnd callback is left in place because Update calls it after
  // this.
  player->Stop();
  player->SetClip(nullptr);
  player->SetFollowTarget({});
  player->SetFollowTargetV3({});
  // Inactive marks it free, whoever returns it.
  player->GetSceneObject().SetActive(false);
  if (mAudioSourcePool) mAudioSourcePool->Release(player);
}

// ---- SoundLoopController ----

void SoundLoopController::Play(float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (mPlayer.IsReleased()) {
    // A 3D loop follows this object; an empty target makes it 2D.
    mPlayer = SoundManager::Instance()->PlayLoopSE(soundAssetID, volume,
                                                   sound3D ? GetSceneObject().Self() : engine::Ref<engine::SceneObject>{});
  } else {
    // Still playing, perhaps fading out: take the asked level now, or the
    // fade would end in a silent loop that no longer stops.
    mPlayer.FadeVolume(volume, 0, {});
  }
  // Takes back an earlier FadeOutStop, which would otherwise stop the loop at the next silent
  // moment.
  mFadeOutAndStop = false;
}

void SoundLoopController::PlayFadeIn(float volume, float time) {
  // Starts silent and then rises. Play has cleared the stop mark, so Update does not take this
  // first zero level for the end of a fade-out.
  Play(0);
  mPlayer.FadeVolume(volume, time, {});
  mFadeOutAndStop = false;
}

void SoundLoopController::FadeOutStop(float time) {
  mPlayer.FadeVolume(0, time, {});
  // Only arms the stop; Update carries it out once the level has reached 0.
  mFadeOutAndStop = true;
}

void SoundLoopController::Update() {
  // The exact comparison works because the last step of a fade lands on its target.
  if (!mPlayer.IsReleased() && mFadeOutAndStop && mPlayer.Volume() == 0) {
    mPlayer.Stop();
    mFadeOutAndStop = false;
  }
}

// The loop fades out on its own after this, and the controller is dead at once, so the next Play
// starts a new loop.
void SoundLoopController::OnDisable() { mPlayer.Release(); }

void SoundLoopController::ReadFields(const engine::FieldReader& fields) {
  soundAssetID = fields.GetInt("soundAssetID", soundAssetID);
  sound3D = fields.GetBool("sound3D", sound3D);
}

}  // namespace ZVK::SoundManager

// ---- UIButtonSound ----

void UIButtonSound::Start() {
  button = engine::Ref<engine::Button>(Locate<engine::Button>());
  if (!button) return;
  const auto id = button->onClick.AddListener([this] { OnClick(); });
  // The listener captures this component, so the remover is kept for OnDestroy to detach it if the
  // button lives longer.
  mRemoveClick = button->onClick.Remover(id);
}

void UIButtonSound::OnDestroy() {
  if (mRemoveClick) mRemoveClick();
  mRemoveClick = nullptr;
}

void UIButtonSound::ReadFields(const engine::FieldReader& fields) { soundId = fields.GetInt("soundId", soundId); }

void UIButtonSound::OnClick() {
  WAudioManager::Instance().PostEvent(true, 100002, false);
  // The button's own sound comes on top of the event above, and is left out when there is no
  // SoundManager.
  if (auto* sm = ZVK::SoundManager::SoundManager::Instance()) sm->PlaySE(soundId, 1, false, {});
}
