#pragma once
// The one front through which the game makes sound. Code names a sound by its
// sound table id; the front turns it into the middleware's event name and
// posts it on the UI sound object, the music sound object, or an emitter's.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "framework/Singleton.h"
#include "platform/audio/AkGameObj.h"

class WAudioManager;

// One sound bank with its load state, waiting load callbacks and idle clock.
class WBank {
 public:
  using LoadCallback = std::function<void(WBank* bank, engine::AudioResult result)>;
  explicit WBank(std::string name) : bankName(std::move(name)) {}

  void SetIsAutoUnLoad(bool on) { isAutoUnLoad = on; }
  void Load(bool decodeBank, bool saveDecodedBank);
  void LoadAsync(LoadCallback callback);
  void CallBackList(engine::AudioResult result);
  void Use() { lastUseTime = -1; }
  // The bank went idle now: its idle time grows to what is asked (0 = default, -1 = never).
  void SetLastUseTime(float unLoadTime);
  void SetLastUseTime(float unLoadTime, float now);
  void UpdateUnLoad(float curTime);
  void Unload(bool isRemove);

  std::string bankName;
  float lastUseTime = -1;
  bool isAutoUnLoad = true;
  static inline float defaultUnLoadTime = 5;
  float unUseTime = 0;
  bool isLoad = false;
  bool isLoading = false;
  std::vector<LoadCallback> callBackList;

 private:
  void OnLoaded(engine::AudioResult result);
  // Guards completions that arrive after the bank was forgotten.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

 public:
  ~WBank() { *alive_ = false; }
};

class WAudioManager : public Singleton<WAudioManager> {
 public:
  // A sound table row as the front reads it.
  struct SoundRow {
    std::string bank_name;
    std::string event_name;
    float unLoadTime = 0;
  };
  using SoundTable = std::function<std::optional<SoundRow>(int id)>;

  void Init();
  void CloseWwiseBeforeInit() { isCloseWwise = true; }
  bool IsClosed() const { return isCloseWwise; }

  void SetListener(engine::Ref<engine::SceneObject> listener);
  void DestoryListener();
  // The first object offered wins until it is destroyed.
  void SetUIObj(engine::Ref<engine::SceneObject> obj);
  void SetBgmObj(engine::Ref<engine::SceneObject> obj);
  void SetLanguage(const std::string& language);
  engine::Ref<engine::SceneObject> ListenerGO() const { return listenerGO; }
  AkGameObj* ListenerAObj() const { return listenerAObj.Get(); }
  engine::Ref<engine::SceneObject> UIObj() const { return uiObj; }
  engine::Ref<engine::SceneObject> BgmObj() const { return bgmObj; }

  AkGameObj* GetAKGo(engine::Ref<engine::SceneObject> go, bool isToCache, bool isStatic, bool isAutoRecovery);
  AkGameObj* GetAKGo(engine::Vector3 position);
  void Release(engine::Ref<engine::SceneObject> go, AkGameObj* akGo);
  void RemoveAkGo(engine::Ref<engine::SceneObject> go);
  void AddAKGo(engine::Ref<engine::SceneObject> go, AkGameObj* akGo);

  // On the two fixed objects.
  void PostEvent(bool isUI, int id, bool isStatic);
  void StopAll(bool isUI);
  // Only UI sounds can be stopped by id.
  void Stop(bool isUI, int id);

  // On an emitter object.
  engine::PlayingId PostEvent(engine::Ref<engine::SceneObject> go, int id, bool isCache, bool isStatic);
  engine::PlayingId PostEvent(engine::Ref<engine::SceneObject> go, int id, SoundEventCallback cb, void* cookie,
                              bool isCache, bool isStatic);
  engine::PlayingId PostEvent(engine::Ref<engine::SceneObject> go, const std::string& eventName, bool isCache,
                              bool isStatic);
  engine::PlayingId PostEvent(engine::Ref<engine::SceneObject> go, const std::string& eventName, SoundEventCallback cb,
                              void* cookie, bool isCache, bool isStatic);
  engine::PlayingId PostEventOnce(engine::Ref<engine::SceneObject> go, const std::string& eventName);
  engine::PlayingId PostEventOnce(engine::Ref<engine::SceneObject> go, int id, bool isCache, bool isStatic);
  void PostEventAuto(engine::Ref<engine::SceneObject> go, int id, BankResultCallback loadCallback,
                     std::function<void()> endAction, bool isCache, bool isStatic);
  void PostEventAuto(engine::Ref<engine::SceneObject> go, const std::string& bankName, const std::string& eventName,
                     BankResultCallback loadCallback, std::function<void()> endAction, float unLoadTime, bool isCache,
                     bool isStatic);
  void PostEventAuto(int id, engine::Ref<engine::SceneObject> go, unsigned flags, SoundEventCallback cb, void* cookie,
                     BankResultCallback loadCallback, bool isCache, bool isStatic);
  bool IsPlaying(engine::Ref<engine::SceneObject> go, const std::string& bankName, const std::string& eventName);
  bool IsPlaying(engine::Ref<engine::SceneObject> go, int id);
  void Stop(engine::Ref<engine::SceneObject> go, const std::string& eventName, int ms = 0,
            FadeCurve curve = FadeCurve::Linear);
  void Stop(engine::Ref<engine::SceneObject> go, int id, int ms = 0,
            FadeCurve curve = FadeCurve::Linear);
  void Pause(engine::Ref<engine::SceneObject> go, int id, int ms = 0,
             FadeCurve curve = FadeCurve::Linear);
  void Resume(engine::Ref<engine::SceneObject> go, int id, int ms = 0,
              FadeCurve curve = FadeCurve::Linear);
  void ExecuteAction(engine::Ref<engine::SceneObject> go, const std::string& eventName, EventAction action,
                     int ms, FadeCurve curve);
  void ExecuteAction(engine::Ref<engine::SceneObject> go, int id, EventAction action, int ms,
                     FadeCurve curve);
  void PostTrigger(engine::Ref<engine::SceneObject> go, const std::string& triggerName);
  void SetSwitch(engine::Ref<engine::SceneObject> go, const std::string& group, const std::string& state);
  void SetSwitch(engine::Ref<engine::SceneObject> go, int id);
  void SetRTPCValue(engine::Ref<engine::SceneObject> go, const std::string& name, float value);
  void SetRTPCValue(engine::Ref<engine::SceneObject> go, int id, float value);
  void SetRTPCValue(const std::string& name, float value);
  void SetAuxSend(engine::Ref<engine::SceneObject> go, const std::string& auxName, float value);
  void SetAuxSend(engine::Ref<engine::SceneObject> go, int id, float value);
  void SetVolume(engine::Ref<engine::SceneObject> go, float volume);
  void StopAll(engine::Ref<engine::SceneObject> go);
  void SetObsAndOcc(engine::Ref<engine::SceneObject> go, float obstruction, float occlusion);
  void VerifyPlayingID(const std::string&, std::uint32_t) {}
  void Verify(engine::AudioResult) {}

  // Global values.
  void SetGlobalRTPCValue(const std::string& name, float value);
  void SetGlobalRTPCValue(int id, float value);
  // The last value set, -1 when none was.
  float GetGlobalRTPCValue(const std::string& name) const;
  void SetState(const std::string& group, const std::string& state);
  void SetState(int id);

  // Banks.
  WBank* LoadBank(const std::string& bankName, bool decodeBank, bool saveDecodedBank, bool isAutoUnLoad);
  WBank* LoadBank(int id);
  WBank* LoadAsync(const std::string& bankName, WBank::LoadCallback callback, bool isAutoUnLoad);
  void UnLoadBank(const std::string& bankName);
  void UnLoadBank(int id);
  void UnLoadAllBank();
  void AddBank(const std::string& name, std::shared_ptr<WBank> bank);
  void RemoveBank(const std::string& name);
  WBank* FindBank(const std::string& name) const;
  void LockRemoveBank() { is_lock_bank = true; }
  void UnlockRemoveBank();
  void AddGlobalEvent(const std::string& bankName, const std::string& eventName);
  void RemoveGlobalEvent(const std::string& bankName, const std::string& eventName, float unLoadTime, WBank* bank);
  // The unload-by-time pass; `time` is the frame time in seconds.
  void OnUpdateUnLoadByTime(float time);

  // Each frame on the main thread: the middleware's ends and bank loads.
  void DoUpdate(float seconds);

  void StopAllAudio();
  // Stops and forgets everything; only a new Init brings the pool back.
  void Clear();

  bool HasPool() const { return akGameObjPool != nullptr; }
  AkGameObjPool* Pool() const { return akGameObjPool.get(); }
  std::size_t EmitterCount() const { return akGoDic.size(); }
  const std::map<std::string, std::vector<std::string>>& BankEvents() const { return bankEventList; }

  // Where rows come from: the sound table, unless a test installs its own.
  static void SetSoundTable(SoundTable table);
  static std::optional<SoundRow> FindSound(int id);
  // Real time since start-up, for the banks' idle clock.
  static float Now();

  float accTime = 0;
  float clearTime = 5;

 private:
  engine::Ref<engine::SceneObject> listenerGO;
  engine::Ref<AkGameObj> listenerAObj;
  engine::Ref<engine::SceneObject> bgmObj;
  engine::Ref<engine::SceneObject> uiObj;
  std::map<std::string, std::shared_ptr<WBank>> bankDic;
  std::map<std::uint64_t, engine::Ref<AkGameObj>> akGoDic;
  std::map<std::string, std::string> stateDic;
  std::map<std::string, float> rtpcDic;
  std::map<std::string, std::vector<std::string>> bankEventList;
  std::unique_ptr<AkGameObjPool> akGameObjPool;
  engine::Ref<engine::SceneObject> soundObjRoot;
  bool isCloseWwise = false;
  bool is_lock_bank = false;
  std::vector<std::string> delay_remove_bank_list;
};
