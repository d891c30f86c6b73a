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

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "framework/Singleton.h"

class AkGameObj;

// Free-standing sound objects for emitters that pool theirs.
class AkGameObjPool {
 public:
  AkGameObj* Get(engine::SceneObject* root);
  void Put(AkGameObj* obj);
  void Clear();
  std::size_t FreeCount() const { return free_.size(); }

 private:
  std::vector<engine::Ref<AkGameObj>> free_;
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

  // The first object offered wins until it is destroyed.
  void SetUIObj(engine::Ref<engine::SceneObject> obj);
  void SetBgmObj(engine::Ref<engine::SceneObject> obj);
  engine::Ref<engine::SceneObject> UIObj() const { return uiObj; }
  engine::Ref<engine::SceneObject> BgmObj() const { return bgmObj; }

  AkGameObj* GetAKGo(engine::Ref<engine::SceneObject> go, bool isToCache, bool isStatic, bool isAutoRecovery);

  void PostEvent(bool isUI, int id, bool isStatic);
  void StopAll(bool isUI);
  // Only UI sounds can be stopped by id.
  void Stop(bool isUI, int id);

  void SetGlobalRTPCValue(const std::string& name, float value);
  // The last value set, -1 when none was.
  float GetGlobalRTPCValue(const std::string& name) const;

  void StopAllAudio();
  // Stops and forgets everything; only a new Init brings the pool back.
  void Clear();

  bool HasPool() const { return akGameObjPool != nullptr; }

  // Where event names come from: the sound table. Tests install their own rows.
  static void SetSoundTable(SoundTable table);
  static std::optional<SoundRow> FindSound(int id);

 private:
  engine::Ref<engine::SceneObject> bgmObj;
  engine::Ref<engine::SceneObject> uiObj;
  std::map<std::uint64_t, engine::Ref<AkGameObj>> akGoDic;
  std::map<std::string, std::string> stateDic;
  std::map<std::string, float> rtpcDic;
  std::unique_ptr<AkGameObjPool> akGameObjPool;
  engine::Ref<engine::SceneObject> soundObjRoot;
  bool isCloseWwise = false;
};
