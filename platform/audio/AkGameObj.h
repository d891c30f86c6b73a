#pragma once
// A sound object of the middleware, carried by a scene object. Events posted
// on it play at its object, which follows its emitter when it is pooled.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "platform/audio/AudioMiddleware.h"

class WBank;

// The middleware's event callback: (cookie, callback type, callback info).
using SoundEventCallback = std::function<void(void* cookie, SoundCallbackType type, const engine::AudioEventEnd& info)>;
using BankResultCallback = std::function<void(engine::AudioResult result)>;

class AkGameObj : public engine::Component {
 public:
  void InitSoundObj(engine::Ref<engine::SceneObject> follow, engine::Vector3 position, bool isToCache, bool isStatic,
                    bool isAutoRecovery);
  void InitSoundObj(engine::Ref<engine::SceneObject> follow, bool toCache, bool staticObj, bool recovery) {
    InitSoundObj(follow, engine::Vector3::zero(), toCache, staticObj, recovery);
  }
  // Idle again: forgets its emitter and leaves the middleware.
  void Release();
  engine::AudioResult Register();

  // The auto-loading path: the event waits for its bank, and its end lets
  // the bank go idle.
  void AddObjectEvent(const std::string& bankName, const std::string& eventName);
  void RemoveObjectEvent(const std::string& bankName, const std::string& eventName, float unLoadTime, WBank* bank);
  void PostEventAuto(const std::string& bankName, const std::string& eventName, unsigned flags,
                     SoundEventCallback eventCallback, void* cookie, BankResultCallback loadCallback, float unLoadTime);
  void PostEventAuto(const std::string& bankName, const std::string& eventName, BankResultCallback loadCallback,
                     std::function<void()> endAction, float unLoadTime);
  void PostEventAuto(int id, BankResultCallback loadCallback, std::function<void()> endAction);
  void PostEventAuto(int id, unsigned flags, SoundEventCallback eventCallback, void* cookie, BankResultCallback loadCallback);
  // Only auto-loading posts count.
  bool IsPlaying(const std::string& bankName, const std::string& eventName) const;
  bool IsPlaying(int id) const;

  // Posting; an id without a sound table row posts nothing. Returns the playing id (0: nothing plays).
  engine::PlayingId PostEvent(int id);
  engine::PlayingId PostEvent(const std::string& eventName);
  engine::PlayingId PostEvent(const std::string& eventName, unsigned flags, SoundEventCallback callback, void* cookie);
  engine::PlayingId PostEvent(const std::string& eventName, SoundEventCallback callback, void* cookie);
  engine::PlayingId PostEvent(int id, SoundEventCallback callback, void* cookie);
  engine::PlayingId PostEvent(const std::string& eventName, std::function<void()> action);
  // At the event's end this component is destroyed.
  engine::PlayingId PostEventOnce(const std::string& eventName);
  engine::PlayingId PostEventOnce(int id);

  void ExecuteAction(const std::string& eventName, EventAction action, int transitionDuration = 0,
                     FadeCurve curve = FadeCurve::Linear);
  void ExecuteAction(int id, EventAction action, int transitionDuration = 0,
                     FadeCurve curve = FadeCurve::Linear);
  void Stop(const std::string& eventName, int ms = 0, FadeCurve c = FadeCurve::Linear) {
    ExecuteAction(eventName, EventAction::Stop, ms, c);
  }
  void Stop(int id, int ms = 0, FadeCurve c = FadeCurve::Linear) {
    ExecuteAction(id, EventAction::Stop, ms, c);
  }
  void Pause(const std::string& eventName, int ms = 0, FadeCurve c = FadeCurve::Linear) {
    ExecuteAction(eventName, EventAction::Pause, ms, c);
  }
  void Pause(int id, int ms = 0, FadeCurve c = FadeCurve::Linear) {
    ExecuteAction(id, EventAction::Pause, ms, c);
  }
  void Resume(const std::string& eventName, int ms = 0, FadeCurve c = FadeCurve::Linear) {
    ExecuteAction(eventName, EventAction::Resume, ms, c);
  }
  void Resume(int id, int ms = 0, FadeCurve c = FadeCurve::Linear) {
    ExecuteAction(id, EventAction::Resume, ms, c);
  }

  void SetSwitch(const std::string& group, const std::string& state);
  void SetSwitch(int id);
  void SetRTPCValue(const std::string& name, float value);
  void SetRTPCValue(int id, float value);
  void SetAuxSend(const std::string& auxName, float value);
  void SetAuxSend(int id, float value);
  void PostTrigger(const std::string& triggerName);
  void SetVolume(float volume);
  void StopAll();
  void SetObsAndOcc(float obstruction, float occlusion);

  void VerifyPlayingID(const std::string&, std::uint32_t) {}
  void Verify(engine::AudioResult) {}
  void CheckStaticStatus() {}

  engine::AudioObjectId SoundObjectId() const;
  // Events posted on this object that have not ended (any path).
  std::size_t PlayingCount() const { return playingIds.size(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  std::map<std::string, std::vector<std::string>> bankEventList;
  std::map<std::string, float> rtpcDic;
  std::map<std::string, std::string> switchDic;
  std::map<std::string, float> auxSendDic;
  float obs = -1;
  float occ = -1;
  bool isAutoRecovery = true;
  bool isCache = true;
  bool isToCache = true;
  engine::Ref<engine::SceneObject> followObj;
  float totalTime = 0.1f;
  float accTime = 0;
  std::function<void()> endAction;

  bool isStaticObject = false;
  bool isEnvironmentAware = true;

 private:
  engine::PlayingId Post(const std::string& eventName, SoundEventCallback callback, void* cookie);
  void ReportPosition(bool force);

  bool registered_ = false;
  bool hasReported_ = false;
  engine::Vector3 lastPos_, lastForward_, lastUp_;
  std::set<engine::PlayingId> playingIds;
};

// The middleware's listener on a scene object.
class SoundListener : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;
};

// Free pooled sound objects, in the order they were returned.
class AkGameObjPool {
 public:
  AkGameObj* Get();
  void Release(AkGameObj* obj);
  void Remove(AkGameObj* obj);
  void Clear();
  std::size_t FreeCount() const { return list.size(); }

  std::vector<engine::Ref<AkGameObj>> list;
};
