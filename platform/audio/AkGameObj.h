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
using AkEventCallback = std::function<void(void* cookie, AkCallbackType type, const engine::AudioEventEnd& info)>;
using AkBankCallback = std::function<void(AKRESULT result)>;

class AkGameObj : public engine::Component {
 public:
  void InitSoundObj(engine::Ref<engine::SceneObject> follow, engine::Vector3 position, bool isToCache, bool isStatic,
                    bool isAutoRecovery);
  void InitSoundObj(engine::Ref<engine::SceneObject> follow, bool toCache, bool staticObj, bool recovery) {
    InitSoundObj(follow, engine::Vector3::zero(), toCache, staticObj, recovery);
  }
  // Idle again: forgets its emitter and leaves the middleware.
  void Release();
  AKRESULT Register();

  // The auto-loading path: the event waits for its bank, and its end lets
  // the bank go idle.
  void AddObjectEvent(const std::string& bankName, const std::string& eventName);
  void RemoveObjectEvent(const std::string& bankName, const std::string& eventName, float unLoadTime, WBank* bank);
  void PostEventAuto(const std::string& bankName, const std::string& eventName, unsigned flags,
                     AkEventCallback eventCallback, void* cookie, AkBankCallback loadCallback, float unLoadTime);
  void PostEventAuto(const std::string& bankName, const std::string& eventName, AkBankCallback loadCallback,
                     std::function<void()> endAction, float unLoadTime);
  void PostEventAuto(int id, AkBankCallback loadCallback, std::function<void()> endAction);
  void PostEventAuto(int id, unsigned flags, AkEventCallback eventCallback, void* cookie, AkBankCallback loadCallback);
  // Only auto-loading posts count.
  bool IsPlaying(const std::string& bankName, const std::string& eventName) const;
  bool IsPlaying(int id) const;

  // Posting; an id without a sound table row posts nothing. Returns the playing id (0: nothing plays).
  engine::PlayingId PostEvent(int id);
  engine::PlayingId PostEvent(const std::string& eventName);
  engine::PlayingId PostEvent(const std::string& eventName, unsigned flags, AkEventCallback callback, void* cookie);
  engine::PlayingId PostEvent(const std::string& eventName, AkEventCallback callback, void* cookie);
  engine::PlayingId PostEvent(int id, AkEventCallback callback, void* cookie);
  engine::PlayingId PostEvent(const std::string& eventName, std::function<void()> action);
  // At the event's end this component is destroyed.
  engine::PlayingId PostEventOnce(const std::string& eventName);
  engine::PlayingId PostEventOnce(int id);

  void ExecuteAction(const std::string& eventName, AkActionOnEventType action, int transitionDuration = 0,
                     AkCurveInterpolation curve = AkCurveInterpolation::Linear);
  void ExecuteAction(int id, AkActionOnEventType action, int transitionDuration = 0,
                     AkCurveInterpolation curve = AkCurveInterpolation::Linear);
  void Stop(const std::string& eventName, int ms = 0, AkCurveInterpolation c = AkCurveInterpolation::Linear) {
    ExecuteAction(eventName, AkActionOnEventType::Stop, ms, c);
  }
  void Stop(int id, int ms = 0, AkCurveInterpolation c = AkCurveInterpolation::Linear) {
    ExecuteAction(id, AkActionOnEventType::Stop, ms, c);
  }
  void Pause(const std::string& eventName, int ms = 0, AkCurveInterpolation c = AkCurveInterpolation::Linear) {
    ExecuteAction(eventName, AkActionOnEventType::Pause, ms, c);
  }
  void Pause(int id, int ms = 0, AkCurveInterpolation c = AkCurveInterpolation::Linear) {
    ExecuteAction(id, AkActionOnEventType::Pause, ms, c);
  }
  void Resume(const std::string& eventName, int ms = 0, AkCurveInterpolation c = AkCurveInterpolation::Linear) {
    ExecuteAction(eventName, AkActionOnEventType::Resume, ms, c);
  }
  void Resume(int id, int ms = 0, AkCurveInterpolation c = AkCurveInterpolation::Linear) {
    ExecuteAction(id, AkActionOnEventType::Resume, ms, c);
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
  void Verify(AKRESULT) {}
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
  engine::PlayingId Post(const std::string& eventName, AkEventCallback callback, void* cookie);
  void ReportPosition(bool force);

  bool registered_ = false;
  bool hasReported_ = false;
  engine::Vector3 lastPos_, lastForward_, lastUp_;
  std::set<engine::PlayingId> playingIds;
};

// The middleware's listener on a scene object.
class AkAudioListener : public engine::Component {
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
