/*
 * Ties a scene object to the audio engine: the instance id serves as the key for registering it,
 * posting on it and moving it. A pooled object is set up by InitSoundObj, follows its emitter in
 * Update and goes back through WAudioManager once it has been quiet long enough. Events take two
 * routes that meet in Post: directly by name or table id, or through PostEventAuto, which waits
 * for the bank and lists the event in bankEventList until it ends. Callbacks hold an engine::Ref
 * and test it, because the object may be gone by the time they run.
 */
#include "platform/audio/AkGameObj.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/scene/Object.h"
#include "platform/audio/WAudioManager.h"
#include "tables/CSVWwise_auxbus.h"
#include "tables/CSVWwise_rtpc.h"
#include "tables/CSVWwise_switch.h"

namespace {
engine::AudioEngine& Mw() { return engine::AudioEngine::Get(); }
}  // namespace

engine::AudioObjectId AkGameObj::SoundObjectId() const { return GetSceneObject().InstanceId(); }

void AkGameObj::Awake() {
  // A fresh object starts unplaced; static ones report once, at their initialisation.
  hasReported_ = false;
}

// May be called repeatedly: a registered object reports success without calling the engine again.
// The flag is set only after the engine accepts, so a failed attempt can be retried.
engine::AudioResult AkGameObj::Register() {
  if (registered_) return engine::AudioResult::Success;
  if (!Mw().RegisterObject(SoundObjectId(), GetSceneObject().Name())) return engine::AudioResult::Fail;
  registered_ = true;
  return engine::AudioResult::Success;
}

void AkGameObj::InitSoundObj(engine::Ref<engine::SceneObject> follow, engine::Vector3 position, bool toCache,
                             bool staticObj, bool recovery) {
  isCache = false;
  followObj = follow;
  isToCache = toCache;
  isAutoRecovery = recovery;
  isStaticObject = staticObj;
  accTime = 0;
  // Zero means that no position was given, which is what the shorter overload passes; the
  // transform then stays where it was. A live emitter overrides the position on the next line.
  if (!(position == engine::Vector3::zero())) GetTransform().SetPosition(position);
  if (engine::SceneObject* f = follow.Get()) GetTransform().SetPosition(f->GetTransform().position());
  // Makes Register call the engine even if this object was registered for an earlier use.
  registered_ = false;
  if (Register() != engine::AudioResult::Success) return;
  // Forced, because a reused object may stand exactly where it last reported, and the new
  // registration would then get no position.
  ReportPosition(true);
}

void AkGameObj::Release() {
  isCache = true;
  followObj.Reset();
  // The flag falls together with the registration, so an OnDestroy after this does not unregister
  // a second time.
  if (registered_) {
    Mw().UnregisterObject(SoundObjectId());
    registered_ = false;
  }
}

// Sends the pose only when position, forward or up differs from the last one sent, by exact
// comparison. With force it is sent regardless.
void AkGameObj::ReportPosition(bool force) {
  engine::Transform& t = GetTransform();
  const engine::Vector3 p = t.position(), f = t.forward(), u = t.up();
  if (!force && hasReported_ && p == lastPos_ && f == lastForward_ && u == lastUp_) return;
  lastPos_ = p;
  lastForward_ = f;
  lastUp_ = u;
  hasReported_ = true;
  Mw().PlaceObject(SoundObjectId(), p, f, u);
}

void AkGameObj::Update() {
  if (isCache && isToCache) return;
  // The idle countdown applies only to pooled objects that are handed out and allow recovery;
  // others stay until somebody releases them.
  if (!isCache && isToCache && isAutoRecovery) {
    // Idle only when nothing it started still plays, by either path: events
    // posted by name keep it handed out as well as auto-loading ones.
    const bool busy = !playingIds.empty() ||
                      std::any_of(bankEventList.begin(), bankEventList.end(), [](const auto& e) { return !e.second.empty(); });
    if (busy) {
      accTime = 0;
    } else {
      // The quiet time must exceed totalTime, 0.1 by default: with frames of 0.04 the sum runs
      // 0.04, 0.08, 0.12, and the third quiet frame hands the object back. One busy frame starts
      // the count again.
      accTime += engine::Time::deltaTime();
      if (accTime > totalTime) {
        // Passes followObj along while it is still set, and returns at once, since the object may
        // already be back in the pool.
        WAudioManager::Instance().Release(followObj, this);
        return;
      }
    }
  }
  if (isStaticObject) return;
  // Moves first and reports second, so the engine hears this frame's position. Once the emitter is
  // gone the object stays at its last place.
  if (engine::SceneObject* f = followObj.Get()) GetTransform().SetPosition(f->GetTransform().position());
  if (registered_) ReportPosition(false);
}

void AkGameObj::OnDestroy() {
  if (registered_) {
    Mw().UnregisterObject(SoundObjectId());
    registered_ = false;
  }
  WAudioManager::Instance().RemoveAkGo(followObj);
}

// One entry per post, duplicates included: two overlapping posts of the same event need two ends
// before the object counts as idle.
void AkGameObj::AddObjectEvent(const std::string& bankName, const std::string& eventName) {
  bankEventList[bankName].push_back(eventName);
}

// Takes out a single matching entry, so another post of the same event stays listed. An unknown
// bank or event is ignored.
void AkGameObj::RemoveObjectEvent(const std::string& bankName, const std::string& eventName, float, WBank*) {
  auto it = bankEventList.find(bankName);
  if (it == bankEventList.end()) return;
  auto& list = it->second;
  auto e = std::find(list.begin(), list.end(), eventName);
  if (e == list.end()) return;
  list.erase(e);
  if (list.empty()) bankEventList.erase(it);
}

void AkGameObj::PostEventAuto(const std::string& bankName, const std::string& eventName, unsigned flags,
                              SoundEventCallback eventCallback, void* cookie, BankResultCallback loadCallback,
                              float unLoadTime) {
  // Listed before the load begins, so Update sees the object as busy while the bank is still
  // loading and does not recycle it.
  AddObjectEvent(bankName, eventName);
  engine::Ref<AkGameObj> self = SelfRef<AkGameObj>();
  WAudioManager::Instance().LoadAsync(
      bankName,
      [self, bankName, eventName, eventCallback, cookie, loadCallback, unLoadTime](WBank* bank, engine::AudioResult r) {
        if (r != engine::AudioResult::Success) {
          // A failed load has no end of event to wait for, so the entry is taken back here;
          // otherwise the object would stay busy.
          if (AkGameObj* me = self.Get()) me->RemoveObjectEvent(bankName, eventName, unLoadTime, bank);
        } else if (AkGameObj* me = self.Get()) {
          // Entered before the post, so that the end callback has an entry to take back.
          WAudioManager::Instance().AddGlobalEvent(bankName, eventName);
          me->Post(eventName,
                   [self, bankName, eventName, unLoadTime, eventCallback](void* ck, SoundCallbackType type,
                                                                          const engine::AudioEventEnd& info) {
                     if (type == SoundCallbackType::EndOfEvent) {
                       WBank* b = WAudioManager::Instance().FindBank(bankName);
                       if (AkGameObj* obj = self.Get()) obj->RemoveObjectEvent(bankName, eventName, unLoadTime, b);
                       // Runs even when the object has been destroyed, because the global entry
                       // does not belong to it.
                       WAudioManager::Instance().RemoveGlobalEvent(bankName, eventName, unLoadTime, b);
                     }
                     if (eventCallback) eventCallback(ck, type, info);
                   },
                   cookie);
        }
        // Called for success and failure alike, after the post has been made, and also when the
        // object is gone.
        if (loadCallback) loadCallback(r);
      },
      true);
}

void AkGameObj::PostEventAuto(const std::string& bankName, const std::string& eventName, BankResultCallback loadCallback,
                              std::function<void()> action, float unLoadTime) {
  // There is one endAction per object and it is read when an event ends, so a later call also
  // replaces the action for posts still playing.
  endAction = std::move(action);
  engine::Ref<AkGameObj> self = SelfRef<AkGameObj>();
  PostEventAuto(
      bankName, eventName, 0,
      [self](void*, SoundCallbackType type, const engine::AudioEventEnd&) {
        AkGameObj* me = self.Get();
        if (me && type == SoundCallbackType::EndOfEvent && me->endAction) me->endAction();
      },
      nullptr, std::move(loadCallback), unLoadTime);
}

void AkGameObj::PostEventAuto(int id, BankResultCallback loadCallback, std::function<void()> action) {
  auto row = WAudioManager::FindSound(id);
  // An unknown id ends here, and neither loadCallback nor action is called.
  if (!row) return;
  PostEventAuto(row->bank_name, row->event_name, std::move(loadCallback), std::move(action), row->unLoadTime);
}

void AkGameObj::PostEventAuto(int id, unsigned flags, SoundEventCallback eventCallback, void* cookie,
                              BankResultCallback loadCallback) {
  // Ids below 1 are dropped silently; only a positive id without a row is logged.
  if (id < 1) return;
  auto row = WAudioManager::FindSound(id);
  if (!row) {
    engine::Debug::LogError("wwise不存在id = " + std::to_string(id));
    return;
  }
  PostEventAuto(row->bank_name, row->event_name, flags, std::move(eventCallback), cookie, std::move(loadCallback),
                row->unLoadTime);
}

// True from the moment PostEventAuto is called, so the time spent loading the bank counts as
// playing.
bool AkGameObj::IsPlaying(const std::string& bankName, const std::string& eventName) const {
  auto it = bankEventList.find(bankName);
  return it != bankEventList.end() && std::find(it->second.begin(), it->second.end(), eventName) != it->second.end();
}

bool AkGameObj::IsPlaying(int id) const {
  auto row = WAudioManager::FindSound(id);
  return row && IsPlaying(row->bank_name, row->event_name);
}

// The common end of the posting methods: it records the playing id for the idle check and passes
// the end of the event to the callback.
engine::PlayingId AkGameObj::Post(const std::string& eventName, SoundEventCallback callback, void* cookie) {
  engine::Ref<AkGameObj> self = SelfRef<AkGameObj>();
  const engine::PlayingId id = Mw().PostEvent(eventName, SoundObjectId(), [self, callback, cookie](const engine::AudioEventEnd& e) {
    // Erased before the callback runs, so PlayingCount no longer includes the ended event there.
    // The callback runs even if the object is gone.
    if (AkGameObj* me = self.Get()) me->playingIds.erase(e.playingId);
    if (callback) callback(cookie, SoundCallbackType::EndOfEvent, e);
  });
  // Id 0 means nothing plays; storing it would keep the object busy with no end to clear it.
  if (id != 0) playingIds.insert(id);
  return id;
}

engine::PlayingId AkGameObj::PostEvent(int id) {
  auto row = WAudioManager::FindSound(id);
  if (!row || row->event_name.empty()) return 0;
  return PostEvent(row->event_name);
}

engine::PlayingId AkGameObj::PostEvent(const std::string& eventName) { return Post(eventName, nullptr, nullptr); }

engine::PlayingId AkGameObj::PostEvent(const std::string& eventName, unsigned, SoundEventCallback callback, void* cookie) {
  return Post(eventName, std::move(callback), cookie);
}

engine::PlayingId AkGameObj::PostEvent(const std::string& eventName, SoundEventCallback callback, void* cookie) {
  return Post(eventName, std::move(callback), cookie);
}

engine::PlayingId AkGameObj::PostEvent(int id, SoundEventCallback callback, void* cookie) {
  auto row = WAudioManager::FindSound(id);
  if (!row) return 0;
  return Post(row->event_name, std::move(callback), cookie);
}

engine::PlayingId AkGameObj::PostEvent(const std::string& eventName, std::function<void()> action) {
  // Post reports nothing but ends, so the action needs no check of the type.
  return Post(
      eventName, [action](void*, SoundCallbackType, const engine::AudioEventEnd&) { if (action) action(); }, nullptr);
}

engine::PlayingId AkGameObj::PostEventOnce(const std::string& eventName) {
  engine::Ref<AkGameObj> self = SelfRef<AkGameObj>();
  return Post(
      eventName,
      [self](void*, SoundCallbackType, const engine::AudioEventEnd&) {
        if (AkGameObj* me = self.Get()) engine::Destroy(me);
      },
      nullptr);
}

engine::PlayingId AkGameObj::PostEventOnce(int id) {
  auto row = WAudioManager::FindSound(id);
  if (!row) return 0;
  return PostEventOnce(row->event_name);
}

void AkGameObj::ExecuteAction(const std::string& eventName, EventAction action, int transitionDuration,
                              FadeCurve) {
  const engine::AudioAction a = action == EventAction::Stop    ? engine::AudioAction::Stop
                                : action == EventAction::Pause ? engine::AudioAction::Pause
                                                                       : engine::AudioAction::Resume;
  Mw().ExecuteAction(eventName, SoundObjectId(), a, transitionDuration);
}

void AkGameObj::ExecuteAction(int id, EventAction action, int transitionDuration, FadeCurve curve) {
  auto row = WAudioManager::FindSound(id);
  if (!row || row->event_name.empty()) return;
  ExecuteAction(row->event_name, action, transitionDuration, curve);
}

// Remembers the last state per group on the object besides sending it to the engine; SetRTPCValue
// does the same with its values.
void AkGameObj::SetSwitch(const std::string& group, const std::string& state) {
  switchDic[group] = state;
  Mw().SetSwitch(group, state, SoundObjectId());
}

void AkGameObj::SetSwitch(int id) {
  if (auto row = CSVWwise_switch::GetWwise_switch(id)) SetSwitch(row->group, row->state);
}

void AkGameObj::SetRTPCValue(const std::string& name, float value) {
  rtpcDic[name] = value;
  Mw().SetRTPCValue(name, value, SoundObjectId());
}

void AkGameObj::SetRTPCValue(int id, float value) {
  if (auto row = CSVWwise_rtpc::GetWwise_rtpc(id)) SetRTPCValue(row->rtpc, value);
}

void AkGameObj::SetAuxSend(const std::string& auxName, float value) {
  // Keeps an entry for each bus asked for, so this is a record of requests, not of the send now in
  // force.
  auxSendDic[auxName] = value;
  // One send at a time: the middleware replaces the object's earlier sends.
  Mw().SetAuxSend(SoundObjectId(), auxName, value);
}

void AkGameObj::SetAuxSend(int id, float value) {
  if (auto row = CSVWwise_auxbus::GetWwise_auxbus(id)) SetAuxSend(row->ausbus, value);
}

void AkGameObj::PostTrigger(const std::string& triggerName) { Mw().PostTrigger(triggerName, SoundObjectId()); }
void AkGameObj::SetVolume(float volume) { Mw().SetVolume(SoundObjectId(), volume); }
void AkGameObj::StopAll() { Mw().StopAll(SoundObjectId()); }

void AkGameObj::SetObsAndOcc(float obstruction, float occlusion) {
  obs = obstruction;
  occ = occlusion;
  engine::SceneObject* listener = WAudioManager::Instance().ListenerGO().Get();
  // Without a listener the id sent is 0.
  Mw().SetObsAndOcc(SoundObjectId(), listener ? listener->InstanceId() : 0, obstruction, occlusion);
}

void SoundListener::Awake() { engine::AudioEngine::Get().SetListener(GetSceneObject().InstanceId()); }

void SoundListener::OnDestroy() {
  // The listener leaves with its object.
  engine::AudioEngine::Get().SetListener(0);
}

// Reuses the object that has been free longest. If that one was destroyed while it waited, its
// entry is dropped and a new object is made. The caller must still run InitSoundObj, since a new
// object starts with isCache set and Update ignores it until then.
AkGameObj* AkGameObjPool::Get() {
  if (!list.empty()) {
    engine::Ref<AkGameObj> first = list.front();
    list.erase(list.begin());
    if (first) return first.Get();
  }
  engine::Ref<engine::SceneObject> go = engine::SceneObject::Create("SoundObj");
  return go ? go->AddComponent<AkGameObj>() : nullptr;
}

void AkGameObjPool::Release(AkGameObj* obj) {
  if (!obj) return;
  // A second entry for the same object would let Get hand it to two users at once.
  if (std::any_of(list.begin(), list.end(), [obj](const engine::Ref<AkGameObj>& r) { return r.Get() == obj; })) return;
  list.emplace_back(obj);
}

void AkGameObjPool::Remove(AkGameObj* obj) {
  list.erase(std::remove_if(list.begin(), list.end(), [obj](const engine::Ref<AkGameObj>& r) { return r.Get() == obj; }),
             list.end());
}

void AkGameObjPool::Clear() {
  // Emptied before anything is destroyed: OnDestroy calls into WAudioManager, and a change to list
  // during the loop would break the iteration.
  auto all = std::move(list);
  list.clear();
  for (auto& r : all)
    if (AkGameObj* o = r.Get()) engine::Destroy(o);
}
