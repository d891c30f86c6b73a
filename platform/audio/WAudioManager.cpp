#include "platform/audio/WAudioManager.h"

#include "engine/device/Log.h"
#include "platform/audio/AkGameObj.h"
#include "platform/audio/AudioMiddleware.h"

namespace {
WAudioManager::SoundTable& SoundTableSlot() {
  static WAudioManager::SoundTable table;
  return table;
}
}  // namespace

void WAudioManager::SetSoundTable(SoundTable table) { SoundTableSlot() = std::move(table); }

std::optional<WAudioManager::SoundRow> WAudioManager::FindSound(int id) {
  auto& table = SoundTableSlot();
  if (!table) return std::nullopt;
  return table(id);
}

AkGameObj* AkGameObjPool::Get(engine::SceneObject* root) {
  while (!free_.empty()) {
    engine::Ref<AkGameObj> top = free_.back();
    free_.pop_back();
    if (top) return top.Get();
  }
  engine::Ref<engine::SceneObject> go = engine::SceneObject::Create("AkGameObj");
  if (!go) return nullptr;
  if (root) go->GetTransform().SetParent(&root->GetTransform(), false);
  return go->AddComponent<AkGameObj>();
}

void AkGameObjPool::Put(AkGameObj* obj) {
  if (obj) free_.emplace_back(obj);
}

void AkGameObjPool::Clear() { free_.clear(); }

void WAudioManager::Init() { akGameObjPool = std::make_unique<AkGameObjPool>(); }

void WAudioManager::SetUIObj(engine::Ref<engine::SceneObject> obj) {
  if (isCloseWwise || uiObj) return;
  uiObj = obj;
}

void WAudioManager::SetBgmObj(engine::Ref<engine::SceneObject> obj) {
  if (isCloseWwise || bgmObj) return;
  bgmObj = obj;
}

AkGameObj* WAudioManager::GetAKGo(engine::Ref<engine::SceneObject> go, bool isToCache, bool isStatic,
                                  bool isAutoRecovery) {
  if (isCloseWwise || !go) return nullptr;
  const std::uint64_t key = go->InstanceId();
  auto it = akGoDic.find(key);
  if (it != akGoDic.end() && it->second) return it->second.Get();

  AkGameObj* obj = nullptr;
  if (isToCache) {
    if (!akGameObjPool) return nullptr;
    if (!soundObjRoot) soundObjRoot = engine::SceneObject::Create("SoundObjRoot");
    obj = akGameObjPool->Get(soundObjRoot.Get());
  } else {
    obj = go->GetComponent<AkGameObj>();
    if (!obj) obj = go->AddComponent<AkGameObj>();
  }
  if (!obj) return nullptr;
  obj->InitSoundObj(go, isToCache, isStatic, isAutoRecovery);
  akGoDic[key] = engine::Ref<AkGameObj>(obj);
  return obj;
}

void WAudioManager::PostEvent(bool isUI, int id, bool isStatic) {
  if (AkGameObj* obj = GetAKGo(isUI ? uiObj : bgmObj, false, isStatic, false)) obj->PostEvent(id);
}

void WAudioManager::StopAll(bool isUI) {
  if (AkGameObj* obj = GetAKGo(isUI ? uiObj : bgmObj, false, true, false)) obj->StopAll();
}

void WAudioManager::Stop(bool isUI, int id) {
  if (!isUI) return;
  if (AkGameObj* obj = GetAKGo(uiObj, true, false, true)) obj->Stop(id);
}

void WAudioManager::SetGlobalRTPCValue(const std::string& name, float value) {
  if (isCloseWwise) return;
  rtpcDic[name] = value;
  AudioMiddleware::Get().SetGlobalRTPCValue(name, value);
}

float WAudioManager::GetGlobalRTPCValue(const std::string& name) const {
  auto it = rtpcDic.find(name);
  return it == rtpcDic.end() ? -1.0f : it->second;
}

void WAudioManager::StopAllAudio() {
  if (isCloseWwise) return;
  AudioMiddleware::Get().StopAllAudio();
}

void WAudioManager::Clear() {
  StopAllAudio();
  akGoDic.clear();
  stateDic.clear();
  rtpcDic.clear();
  if (akGameObjPool) akGameObjPool->Clear();
  akGameObjPool.reset();
  soundObjRoot.Reset();
}

void AkGameObj::InitSoundObj(engine::Ref<engine::SceneObject> follow, bool toCache, bool staticObj, bool recovery) {
  followTarget = follow;
  isToCache = toCache;
  isStatic = staticObj;
  isAutoRecovery = recovery;
}

std::uint64_t AkGameObj::SoundObjectId() const { return const_cast<AkGameObj*>(this)->GetGameObject().InstanceId(); }

void AkGameObj::PostEvent(int id) {
  auto row = WAudioManager::FindSound(id);
  if (!row || row->event_name.empty()) return;
  PostEvent(row->event_name);
}

void AkGameObj::PostEvent(const std::string& eventName) { AudioMiddleware::Get().PostEvent(eventName, SoundObjectId()); }

void AkGameObj::Stop(int id) {
  auto row = WAudioManager::FindSound(id);
  if (row && !row->event_name.empty()) AudioMiddleware::Get().StopEvent(row->event_name, SoundObjectId());
}

void AkGameObj::StopAll() { AudioMiddleware::Get().StopAll(SoundObjectId()); }
