/*
 * Routes sound requests to AkGameObj instances and keeps the banks they need. An object's request
 * goes through GetAKGo, which finds or makes its sound object, while global values and states go
 * straight to the audio engine. Banks are held in bankDic by shared pointer, load at once or with
 * queued callbacks, and start an idle clock when their last global event is removed. A periodic
 * pass unloads banks that have been idle long enough. Init must run before pooled sound objects
 * can be had, and Clear drops the pool again.
 */
#include "platform/audio/WAudioManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/scene/Object.h"
#include "tables/CSVWwise.h"
#include "tables/CSVWwise_rtpc.h"
#include "tables/CSVWwise_state.h"
#include "tables/CSVWwise_switch.h"

namespace {
// A function-local static is built on first use, so a table can be installed even while other
// static objects are still being set up.
WAudioManager::SoundTable& SoundTableSlot() {
  static WAudioManager::SoundTable table;
  return table;
}
engine::AudioEngine& Mw() { return engine::AudioEngine::Get(); }
}  // namespace

void WAudioManager::SetSoundTable(SoundTable table) { SoundTableSlot() = std::move(table); }

// An installed table replaces the CSV lookup completely: an id it does not know gives nothing and
// is not tried in CSVWwise.
std::optional<WAudioManager::SoundRow> WAudioManager::FindSound(int id) {
  if (auto& table = SoundTableSlot()) return table(id);
  auto row = CSVWwise::GetWwise(id);
  if (!row) return std::nullopt;
  return SoundRow{row->bank_name, row->event_name, row->unLoadTime};
}

float WAudioManager::Now() { return engine::Time::realtimeSinceStartup(); }

// ---- banks

void WBank::Load(bool, bool) {
  if (!isLoad) {
    WAudioManager::Instance().AddBank(bankName, nullptr);
    Mw().LoadBank(bankName);
    isLoad = true;
  }
  // -1 means in use. It is set for an already loaded bank too, so a running idle clock stops.
  lastUseTime = -1;
}

// The callback is queued before the state is checked, so all cases share one list. A loaded bank
// answers before this returns, a loading one answers when the request under way ends, and
// otherwise a new request starts.
void WBank::LoadAsync(LoadCallback callback) {
  lastUseTime = -1;
  WAudioManager::Instance().AddBank(bankName, nullptr);
  if (callback) callBackList.push_back(std::move(callback));
  if (isLoad) {
    CallBackList(engine::AudioResult::Success);
    return;
  }
  if (isLoading) return;
  isLoading = true;
  // The lambda captures a raw this, so it first checks the flag that the destructor sets to false.
  // A bank destroyed while loading ignores its late answer.
  std::weak_ptr<bool> alive = alive_;
  Mw().LoadBankAsync(bankName, [this, alive](const std::string&, engine::AudioResult r) {
    if (auto a = alive.lock(); a && *a) OnLoaded(r);
  });
}

// Both flags are settled before the callbacks run, so a callback that calls LoadAsync again sees
// the final state: after a success it is answered at once, after a failure a new load starts.
void WBank::OnLoaded(engine::AudioResult result) {
  if (result == engine::AudioResult::Success) isLoad = true;
  isLoading = false;
  CallBackList(result);
}

void WBank::CallBackList(engine::AudioResult result) {
  // Taken first: a callback may ask for the bank again.
  auto list = std::move(callBackList);
  callBackList.clear();
  // A callback may also drop the last owner of this bank. The list is a local, so the loop can
  // test the flag and leave without touching a destroyed member; the callbacks still waiting are
  // then not called.
  std::weak_ptr<bool> alive = alive_;
  for (auto& cb : list) {
    if (auto a = alive.lock(); !a || !*a) return;
    cb(this, result);
  }
}

void WBank::SetLastUseTime(float unLoadTime) { SetLastUseTime(unLoadTime, WAudioManager::Now()); }

// Among positive times the longest request wins: with unUseTime at 5, a request of 8 raises it to
// 8 and a later 3 leaves it at 8. The clock restarts at now in every case.
void WBank::SetLastUseTime(float unLoadTime, float now) {
  if (unLoadTime == 0) {
    if (unUseTime < defaultUnLoadTime) unUseTime = defaultUnLoadTime;
  } else if (unLoadTime == -1) {
    unUseTime = -1;
  } else if (unUseTime < unLoadTime) {
    unUseTime = unLoadTime;
  }
  lastUseTime = now;
}

// A bank in use has lastUseTime -1 and is skipped. With lastUseTime 100 and unUseTime 5, a pass at
// 104 keeps the bank and one at 105 unloads it.
void WBank::UpdateUnLoad(float curTime) {
  if (isAutoUnLoad && lastUseTime >= 0 && unUseTime != -1 && curTime - lastUseTime >= unUseTime) Unload(true);
}

// RemoveBank may erase the map's shared pointer and so destroy this bank, which is why it comes
// last and why a caller should hold a shared pointer of its own. With isRemove false the map entry
// is left to the caller, as in UnLoadAllBank.
void WBank::Unload(bool isRemove) {
  Mw().ReleaseBank(bankName);
  isLoad = false;
  if (isRemove) WAudioManager::Instance().RemoveBank(bankName);
}

// ---- set-up and objects

void WAudioManager::Init() { akGameObjPool = std::make_unique<AkGameObjPool>(); }

// The old listener is taken down before the new sound object is made, so if GetAKGo fails there is
// no listener at all rather than the former one.
void WAudioManager::SetListener(engine::Ref<engine::SceneObject> listener) {
  if (isCloseWwise || !listener || listener == listenerGO.Get()) return;
  DestoryListener();
  AkGameObj* obj = GetAKGo(listener, false, false, true);
  if (!obj) return;
  // GetAKGo has just initialised this component with the listener as its object; this second call
  // initialises it again with none.
  obj->InitSoundObj(nullptr, engine::Vector3::zero(), false, false, true);
  if (!listener->Locate<SoundListener>()) listener->AddComponent<SoundListener>();
  listenerGO = listener;
  listenerAObj = engine::Ref<AkGameObj>(obj);
}

void WAudioManager::DestoryListener() {
  if (isCloseWwise) return;
  if (engine::SceneObject* go = listenerGO.Get()) {
    if (auto* l = go->Locate<SoundListener>()) engine::DestroyImmediate(*l);
    if (auto* a = go->Locate<AkGameObj>()) engine::DestroyImmediate(*a);
  }
  // The references are reset even when the listener object was already destroyed and there were no
  // components to remove.
  listenerGO.Reset();
  listenerAObj.Reset();
}

void WAudioManager::SetUIObj(engine::Ref<engine::SceneObject> obj) {
  if (isCloseWwise || uiObj) return;
  uiObj = obj;
}

void WAudioManager::SetBgmObj(engine::Ref<engine::SceneObject> obj) {
  if (isCloseWwise || bgmObj) return;
  bgmObj = obj;
}

void WAudioManager::SetLanguage(const std::string& language) {
  if (!isCloseWwise) Mw().SetLanguage(language);
}

// An object keeps one sound object, keyed by its instance id. The flags matter only when that is
// first made: a later call with a different isToCache gets the existing one back unchanged.
AkGameObj* WAudioManager::GetAKGo(engine::Ref<engine::SceneObject> go, bool isToCache, bool isStatic,
                                  bool isAutoRecovery) {
  if (isCloseWwise || !go) return nullptr;
  const std::uint64_t key = go->InstanceId();
  auto it = akGoDic.find(key);
  // An entry whose sound object is gone counts as a miss; a new one is made below and overwrites
  // it.
  if (it != akGoDic.end() && it->second) return it->second.Get();

  AkGameObj* obj = nullptr;
  if (isToCache) {
    // There is no pool before Init or after Clear, so a cached request fails then, while an
    // uncached one can still attach a component to the object itself.
    if (!akGameObjPool) return nullptr;
    obj = akGameObjPool->Get();
    if (!obj) return nullptr;
    if (!soundObjRoot) soundObjRoot = engine::SceneObject::Create("SoundObjRoot");
    if (soundObjRoot) obj->GetTransform().SetParent(&soundObjRoot->GetTransform(), false);
  } else {
    obj = go->Locate<AkGameObj>();
    if (!obj) obj = go->AddComponent<AkGameObj>();
  }
  if (!obj) return nullptr;
  obj->InitSoundObj(go, engine::Vector3::zero(), isToCache, isStatic, isAutoRecovery);
  akGoDic[key] = engine::Ref<AkGameObj>(obj);
  return obj;
}

// A sound object at a fixed position belongs to no scene object and is not entered in akGoDic, so
// a second call for the same position takes another one. Give it back through Release with an
// empty go and this pointer.
AkGameObj* WAudioManager::GetAKGo(engine::Vector3 position) {
  if (isCloseWwise || !akGameObjPool) return nullptr;
  AkGameObj* obj = akGameObjPool->Get();
  if (!obj) return nullptr;
  if (!soundObjRoot) soundObjRoot = engine::SceneObject::Create("SoundObjRoot");
  obj->GetSceneObject().SetName("Pos");
  if (soundObjRoot) obj->GetTransform().SetParent(&soundObjRoot->GetTransform(), false);
  obj->InitSoundObj(nullptr, position, true, false, true);
  return obj;
}

// With a go, the sound object is looked up by its id and akGo is ignored; akGo counts only when go
// is empty.
void WAudioManager::Release(engine::Ref<engine::SceneObject> go, AkGameObj* akGo) {
  if (!go) {
    if (!akGo) return;
    if (akGameObjPool) akGameObjPool->Release(akGo);
    akGo->Release();
    return;
  }
  auto it = akGoDic.find(go->InstanceId());
  if (it == akGoDic.end()) return;
  if (AkGameObj* obj = it->second.Get()) {
    if (akGameObjPool) akGameObjPool->Release(obj);
    obj->Release();
  }
  akGoDic.erase(it);
}

// Unlike Release, this takes the sound object out of the pool's care and does not call Release on
// it.
void WAudioManager::RemoveAkGo(engine::Ref<engine::SceneObject> go) {
  if (!go) return;
  auto it = akGoDic.find(go->InstanceId());
  if (it == akGoDic.end()) return;
  if (akGameObjPool && it->second) akGameObjPool->Remove(it->second.Get());
  akGoDic.erase(it);
}

// emplace keeps an existing entry, so a second registration for the same object changes nothing.
void WAudioManager::AddAKGo(engine::Ref<engine::SceneObject> go, AkGameObj* akGo) {
  if (!go || !akGo) return;
  akGoDic.emplace(go->InstanceId(), engine::Ref<AkGameObj>(akGo));
}

// ---- the two fixed objects

void WAudioManager::PostEvent(bool isUI, int id, bool isStatic) {
  // Not pooled: the sound object is a component on the UI or music object itself, with auto
  // recovery off.
  if (AkGameObj* obj = GetAKGo(isUI ? uiObj : bgmObj, false, isStatic, false)) obj->PostEvent(id);
}

void WAudioManager::StopAll(bool isUI) {
  if (AkGameObj* obj = GetAKGo(isUI ? uiObj : bgmObj, false, true, false)) obj->StopAll();
}

// The lookup is by instance id, so this reaches the component that PostEvent attached to the UI
// object, although the Stop it calls asks for a pooled one.
void WAudioManager::Stop(bool isUI, int id) {
  if (!isUI) return;
  Stop(uiObj, id, 0, FadeCurve::Linear);
}

// ---- emitters

#define WITH_POOLED(go) \
  AkGameObj* obj = GetAKGo(go, true, false, true); \
  if (!obj) return

// A playing id of 0 means there was no sound object to post on: the front is closed, go is empty,
// or a cached request found no pool.
engine::PlayingId WAudioManager::PostEvent(engine::Ref<engine::SceneObject> go, int id, bool isCache, bool isStatic) {
  AkGameObj* obj = GetAKGo(go, isCache, isStatic, true);
  return obj ? obj->PostEvent(id) : 0;
}

engine::PlayingId WAudioManager::PostEvent(engine::Ref<engine::SceneObject> go, int id, SoundEventCallback cb,
                                           void* cookie, bool isCache, bool isStatic) {
  AkGameObj* obj = GetAKGo(go, isCache, isStatic, true);
  return obj ? obj->PostEvent(id, std::move(cb), cookie) : 0;
}

engine::PlayingId WAudioManager::PostEvent(engine::Ref<engine::SceneObject> go, const std::string& eventName,
                                           bool isCache, bool isStatic) {
  AkGameObj* obj = GetAKGo(go, isCache, isStatic, true);
  return obj ? obj->PostEvent(eventName) : 0;
}

engine::PlayingId WAudioManager::PostEvent(engine::Ref<engine::SceneObject> go, const std::string& eventName,
                                           SoundEventCallback cb, void* cookie, bool isCache, bool isStatic) {
  AkGameObj* obj = GetAKGo(go, isCache, isStatic, true);
  return obj ? obj->PostEvent(eventName, std::move(cb), cookie) : 0;
}

engine::PlayingId WAudioManager::PostEventOnce(engine::Ref<engine::SceneObject> go, const std::string& eventName) {
  AkGameObj* obj = GetAKGo(go, true, false, true);
  return obj ? obj->PostEventOnce(eventName) : 0;
}

engine::PlayingId WAudioManager::PostEventOnce(engine::Ref<engine::SceneObject> go, int id, bool isCache,
                                               bool isStatic) {
  AkGameObj* obj = GetAKGo(go, isCache, isStatic, true);
  return obj ? obj->PostEventOnce(id) : 0;
}

// If no sound object can be had, neither loadCallback nor endAction is called, so a caller must
// not wait on them without a time limit.
void WAudioManager::PostEventAuto(engine::Ref<engine::SceneObject> go, int id, BankResultCallback loadCallback,
                                  std::function<void()> endAction, bool isCache, bool isStatic) {
  if (AkGameObj* obj = GetAKGo(go, isCache, isStatic, true)) obj->PostEventAuto(id, std::move(loadCallback), std::move(endAction));
}

void WAudioManager::PostEventAuto(engine::Ref<engine::SceneObject> go, const std::string& bankName,
                                  const std::string& eventName, BankResultCallback loadCallback,
                                  std::function<void()> endAction, float unLoadTime, bool isCache, bool isStatic) {
  if (AkGameObj* obj = GetAKGo(go, isCache, isStatic, true))
    obj->PostEventAuto(bankName, eventName, std::move(loadCallback), std::move(endAction), unLoadTime);
}

void WAudioManager::PostEventAuto(int id, engine::Ref<engine::SceneObject> go, unsigned flags, SoundEventCallback cb,
                                  void* cookie, BankResultCallback loadCallback, bool isCache, bool isStatic) {
  if (AkGameObj* obj = GetAKGo(go, isCache, isStatic, true))
    obj->PostEventAuto(id, flags, std::move(cb), cookie, std::move(loadCallback));
}

// Even this query goes through GetAKGo, so asking about an object that never made a sound takes
// one from the pool and registers it.
bool WAudioManager::IsPlaying(engine::Ref<engine::SceneObject> go, const std::string& bankName,
                              const std::string& eventName) {
  AkGameObj* obj = GetAKGo(go, true, false, true);
  return obj && obj->IsPlaying(bankName, eventName);
}

bool WAudioManager::IsPlaying(engine::Ref<engine::SceneObject> go, int id) {
  AkGameObj* obj = GetAKGo(go, true, false, true);
  return obj && obj->IsPlaying(id);
}

// From here on, each control call gets its sound object from the macro above and returns silently
// without one. Settings such as a switch or volume can therefore be applied before the first post,
// since a later post finds the same sound object.
void WAudioManager::Stop(engine::Ref<engine::SceneObject> go, const std::string& eventName, int ms,
                         FadeCurve curve) {
  WITH_POOLED(go);
  obj->Stop(eventName, ms, curve);
}
void WAudioManager::Stop(engine::Ref<engine::SceneObject> go, int id, int ms, FadeCurve curve) {
  WITH_POOLED(go);
  obj->Stop(id, ms, curve);
}
void WAudioManager::Pause(engine::Ref<engine::SceneObject> go, int id, int ms, FadeCurve curve) {
  WITH_POOLED(go);
  obj->Pause(id, ms, curve);
}
void WAudioManager::Resume(engine::Ref<engine::SceneObject> go, int id, int ms, FadeCurve curve) {
  WITH_POOLED(go);
  obj->Resume(id, ms, curve);
}
void WAudioManager::ExecuteAction(engine::Ref<engine::SceneObject> go, const std::string& eventName,
                                  EventAction action, int ms, FadeCurve curve) {
  WITH_POOLED(go);
  obj->ExecuteAction(eventName, action, ms, curve);
}
void WAudioManager::ExecuteAction(engine::Ref<engine::SceneObject> go, int id, EventAction action, int ms,
                                  FadeCurve curve) {
  WITH_POOLED(go);
  obj->ExecuteAction(id, action, ms, curve);
}
void WAudioManager::PostTrigger(engine::Ref<engine::SceneObject> go, const std::string& triggerName) {
  WITH_POOLED(go);
  obj->PostTrigger(triggerName);
}
void WAudioManager::SetSwitch(engine::Ref<engine::SceneObject> go, const std::string& group, const std::string& state) {
  WITH_POOLED(go);
  obj->SetSwitch(group, state);
}
void WAudioManager::SetSwitch(engine::Ref<engine::SceneObject> go, int id) {
  WITH_POOLED(go);
  obj->SetSwitch(id);
}
void WAudioManager::SetRTPCValue(engine::Ref<engine::SceneObject> go, const std::string& name, float value) {
  WITH_POOLED(go);
  obj->SetRTPCValue(name, value);
}
void WAudioManager::SetRTPCValue(engine::Ref<engine::SceneObject> go, int id, float value) {
  WITH_POOLED(go);
  obj->SetRTPCValue(id, value);
}
// Without an emitter the value goes to the music object only; SetGlobalRTPCValue is the one for
// the whole engine.
void WAudioManager::SetRTPCValue(const std::string& name, float value) {
  WITH_POOLED(bgmObj);
  obj->SetRTPCValue(name, value);
}
void WAudioManager::SetAuxSend(engine::Ref<engine::SceneObject> go, const std::string& auxName, float value) {
  WITH_POOLED(go);
  obj->SetAuxSend(auxName, value);
}
void WAudioManager::SetAuxSend(engine::Ref<engine::SceneObject> go, int id, float value) {
  WITH_POOLED(go);
  obj->SetAuxSend(id, value);
}
void WAudioManager::SetVolume(engine::Ref<engine::SceneObject> go, float volume) {
  WITH_POOLED(go);
  obj->SetVolume(volume);
}
void WAudioManager::StopAll(engine::Ref<engine::SceneObject> go) {
  WITH_POOLED(go);
  obj->StopAll();
}
void WAudioManager::SetObsAndOcc(engine::Ref<engine::SceneObject> go, float obstruction, float occlusion) {
  WITH_POOLED(go);
  obj->SetObsAndOcc(obstruction, occlusion);
}
#undef WITH_POOLED

// ---- global values

void WAudioManager::SetGlobalRTPCValue(const std::string& name, float value) {
  if (isCloseWwise) return;
  // Kept here because GetGlobalRTPCValue answers from this map and does not ask the engine.
  rtpcDic[name] = value;
  Mw().SetGlobalRTPCValue(name, value);
}

void WAudioManager::SetGlobalRTPCValue(int id, float value) {
  if (auto row = CSVWwise_rtpc::GetWwise_rtpc(id)) SetGlobalRTPCValue(row->rtpc, value);
}

// A stored value of -1 cannot be told apart from a name that was never set.
float WAudioManager::GetGlobalRTPCValue(const std::string& name) const {
  auto it = rtpcDic.find(name);
  return it == rtpcDic.end() ? -1.0f : it->second;
}

void WAudioManager::SetState(const std::string& group, const std::string& state) {
  if (isCloseWwise) return;
  stateDic[group] = state;
  Mw().SetState(group, state);
}

void WAudioManager::SetState(int id) {
  if (auto row = CSVWwise_state::GetWwise_state(id)) SetState(row->group, row->state);
}

// ---- banks

WBank* WAudioManager::FindBank(const std::string& name) const {
  auto it = bankDic.find(name);
  return it == bankDic.end() ? nullptr : it->second.get();
}

// isAutoUnLoad is applied only when the entry is created. A bank first loaded with false stays out
// of the timed unload even if a later call passes true.
WBank* WAudioManager::LoadBank(const std::string& bankName, bool decodeBank, bool saveDecodedBank, bool isAutoUnLoad) {
  if (isCloseWwise) return nullptr;
  auto it = bankDic.find(bankName);
  std::shared_ptr<WBank> bank;
  if (it != bankDic.end()) {
    bank = it->second;
  } else {
    bank = std::make_shared<WBank>(bankName);
    bank->isAutoUnLoad = isAutoUnLoad;
    bankDic[bankName] = bank;
  }
  bank->Load(decodeBank, saveDecodedBank);
  return bank.get();
}

// Banks loaded by id are created with isAutoUnLoad false, so they stay until unloaded explicitly.
// An unknown id gives null.
WBank* WAudioManager::LoadBank(int id) {
  auto row = FindSound(id);
  return row ? LoadBank(row->bank_name, false, false, false) : nullptr;
}

// The returned bank may still be loading, and it stays in bankDic after a failed load, so the next
// call tries again with the same object. The local shared pointer keeps it alive while callbacks
// run inside the call.
WBank* WAudioManager::LoadAsync(const std::string& bankName, WBank::LoadCallback callback, bool isAutoUnLoad) {
  if (isCloseWwise) return nullptr;
  std::shared_ptr<WBank> bank;
  if (auto it = bankDic.find(bankName); it != bankDic.end()) {
    bank = it->second;
  } else {
    bank = std::make_shared<WBank>(bankName);
    bank->isAutoUnLoad = isAutoUnLoad;
    bankDic[bankName] = bank;
  }
  bank->LoadAsync(std::move(callback));
  return bank.get();
}

void WAudioManager::UnLoadBank(const std::string& bankName) {
  if (isCloseWwise) return;
  auto it = bankDic.find(bankName);
  if (it == bankDic.end()) {
    engine::Debug::LogError("不存在 bank " + bankName);
    return;
  }
  // Unload erases the map entry while still running in the bank, and passes the bank's own
  // bankName as the key; this extra owner keeps both alive until it returns.
  std::shared_ptr<WBank> keep = it->second;
  keep->Unload(true);
}

void WAudioManager::UnLoadBank(int id) {
  if (auto row = FindSound(id)) UnLoadBank(row->bank_name);
}

// The front gives up its ownership here, so raw pointers from LoadBank, LoadAsync or FindBank must
// not be used afterwards. Under a lock the entries stay in the map until UnlockRemoveBank.
void WAudioManager::UnLoadAllBank() {
  auto banks = bankDic;
  for (auto& [name, bank] : banks) bank->Unload(false);
  if (is_lock_bank) {
    for (auto& [name, bank] : bankDic) delay_remove_bank_list.push_back(name);
  } else {
    bankDic.clear();
  }
}

// The first bank under a name stays, and a null bank adds nothing.
void WAudioManager::AddBank(const std::string& name, std::shared_ptr<WBank> bank) {
  if (bankDic.count(name)) return;
  if (bank) bankDic[name] = std::move(bank);
}

// Under the lock only the name is noted, so the bank can still be found until UnlockRemoveBank.
// Noting a name twice does no harm, as erasing an absent key does nothing.
void WAudioManager::RemoveBank(const std::string& name) {
  if (!bankDic.count(name)) return;
  if (is_lock_bank) delay_remove_bank_list.push_back(name);
  else bankDic.erase(name);
}

void WAudioManager::UnlockRemoveBank() {
  for (const auto& name : delay_remove_bank_list) bankDic.erase(name);
  delay_remove_bank_list.clear();
  is_lock_bank = false;
}

// Duplicates are kept on purpose of counting: each entry stands for one use of the bank.
void WAudioManager::AddGlobalEvent(const std::string& bankName, const std::string& eventName) {
  bankEventList[bankName].push_back(eventName);
}

// Removes one matching entry. After two adds of the same event, the first removal leaves one and
// returns early; the second empties the list and starts the idle clock. A bank with no list starts
// its clock right away.
void WAudioManager::RemoveGlobalEvent(const std::string& bankName, const std::string& eventName, float unLoadTime,
                                      WBank* bank) {
  auto it = bankEventList.find(bankName);
  if (it != bankEventList.end()) {
    auto& list = it->second;
    if (auto e = std::find(list.begin(), list.end(), eventName); e != list.end()) list.erase(e);
    if (!list.empty()) return;
  }
  if (bank) bank->SetLastUseTime(unLoadTime);
}

// The pass runs once clearTime seconds have been added up, so unloading is late by up to one
// interval. With both times at 5 and passes at 105 and 110, a bank idle since 101 is kept at the
// first (4 seconds) and unloaded at the second (9).
void WAudioManager::OnUpdateUnLoadByTime(float time) {
  accTime += time;
  if (accTime < clearTime) return;
  accTime = 0;
  const float curTime = Now();
  LockRemoveBank();
  // The copy holds a second owner for each bank, so one that unloads itself stays valid until the
  // loop and the postponed erasures are done.
  auto banks = bankDic;
  for (auto& [name, bank] : banks) bank->UpdateUnLoad(curTime);
  UnlockRemoveBank();
}

// ---- whole front

void WAudioManager::DoUpdate(float seconds) { Mw().Update(seconds); }

void WAudioManager::StopAllAudio() {
  if (isCloseWwise) return;
  Mw().StopAllAudio();
}

// Sounds stop before their banks are released, and the unlock applies removals that were still
// postponed. The UI and music objects and the closed flag are kept, so SetUIObj and SetBgmObj go
// on ignoring a new object while the old one lives.
void WAudioManager::Clear() {
  StopAllAudio();
  UnLoadAllBank();
  UnlockRemoveBank();
  DestoryListener();
  akGoDic.clear();
  bankDic.clear();
  stateDic.clear();
  rtpcDic.clear();
  bankEventList.clear();
  if (akGameObjPool) akGameObjPool->Clear();
  akGameObjPool.reset();
  soundObjRoot.Reset();
  delay_remove_bank_list.clear();
}
