#pragma once
// Internal to engine_scene: the loaded scenes, the per-frame lists and the
// destroy machinery. Not for game code.
//
// Memory rule: no scene object or component is freed while the world is inside
// a call (depth > 0). Destroyed ones read as absent at once (their handles are
// released) and go to the graveyard, which is emptied when the outermost call
// returns. So any loop over objects may call user code and keep going.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine::detail {

struct SceneRecord {
  std::string name;
  int buildIndex = -1;
  bool persistent = false;  // the kept-across-loads scene
  std::vector<SceneObject*> roots;
};

class World {
 public:
  static World& Get();

  // RAII depth counter around every entry that may run user code.
  struct Call {
    Call() { ++Get().depth_; }
    ~Call() {
      auto& w = Get();
      if (--w.depth_ == 0) w.FlushGraveyard();
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
  };

  // Scenes.
  SceneRecord* ActiveScene() { return active_; }
  SceneRecord* PersistentScene();
  std::vector<std::unique_ptr<SceneRecord>>& Scenes() { return scenes_; }
  SceneRecord* NewActiveScene(std::string name, int buildIndex);
  void RemoveScene(SceneRecord* scene);
  static SceneRecord* SceneOf(const SceneObject& o);
  void AddRoot(SceneObject& o, SceneRecord* scene);
  void RemoveRoot(SceneObject& o);

  // Objects.
  SceneObject* NewObject(std::string name, bool rect, Transform* parent, bool held);
  // Recomputes active-in-hierarchy below o (o's parent state given) and runs
  // Awake/OnEnable or OnDisable where it changed.
  void RefreshActive(SceneObject& o);
  void Release(SceneObject& o);  // lifts the hold of a template being built

  // Components.
  void Attach(SceneObject& o, Component& c);  // runs Awake/OnEnable when due
  Component* AttachNew(SceneObject& o, std::unique_ptr<Component> c, std::uint8_t hooks) {
    return o.Attach(std::move(c), hooks);
  }
  void Enable(Component& c);
  void Disable(Component& c);

  // Destroying.
  void DestroyObjectNow(SceneObject& o);
  void DestroyComponentNow(Component& c);
  void DestroyLater(SceneObject& o, double atTime);
  void DestroyLater(Component& c, double atTime);
  void DestroyAll(bool includePersistent);

  // Frame phases.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunFixedUpdates();
  void RunDeferredDestroys();
  void SendPause(bool paused);
  void SendFocus(bool focused);
  void SendQuit();

  // Exceptions from user hooks end that hook only; they are logged.
  static void Invoke(Component& c, void (Component::*hook)(), const char* what);
  void Reset();

  std::size_t LiveObjectCount() const { return liveObjects_; }
  int Depth() const { return depth_; }

 private:
  World();
  void InstallHooks();
  void Awaken(Component& c);
  void BecameLive(Component& c);
  void LeftLive(Component& c);
  void AddToLists(Component& c);
  void RemoveFromLists(Component& c);
  static void CompactList(std::vector<Component*>& list, std::int32_t Component::*index);
  void CompactLists();
  void DeactivateForDestroy(SceneObject& o);
  void CallOnDestroy(SceneObject& o);
  void Bury(SceneObject& o);
  void FlushGraveyard();
  void RunList(std::vector<Component*>& list, void (Component::*hook)(), const char* what);
  template <class F>
  void ForEachLiveComponent(F&& f);

  std::vector<std::unique_ptr<SceneRecord>> scenes_;
  SceneRecord* active_ = nullptr;

  std::vector<Component*> updates_, lates_, fixeds_, starts_;
  std::size_t holes_ = 0;

  struct Timed {
    double at;
    Ref<SceneObject> object;
    Ref<Component> component;
  };
  std::vector<Ref<SceneObject>> pendingObjects_;
  std::vector<Ref<Component>> pendingComponents_;
  std::vector<Timed> timed_;

  std::vector<SceneObject*> graveObjects_;
  std::vector<Ref<SceneObject>> compactComponents_;  // objects with destroyed components to drop
  std::vector<std::unique_ptr<Component>> graveComponents_;

  std::size_t liveObjects_ = 0;
  int depth_ = 0;
};

}  // namespace engine::detail
