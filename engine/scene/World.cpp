/*
 * Runs the lifecycle of objects and components: it links objects into scenes, calls the component
 * hooks in order and drives the per-frame lists from Runtime's phases. A new component goes
 * through Awake, OnEnable and a queued Start before it enters the update lists, and it leaves them
 * before OnDisable. Destroying runs OnDisable and OnDestroy, then moves the memory to a graveyard
 * that is freed once the outermost Call ends. Hooks can re-enter the methods here, so flags are
 * set before a hook runs, state is checked again after it, and lists are walked by index.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/scene/SceneManager.h"

namespace engine::detail {

// The hooks are installed once, on first use, and find the world through Get() when they run. Code
// inside this initializer must not call Get() itself, as re-entering the setup of a static is
// undefined.
World& World::Get() {
  static World* world = [] {
    auto* w = new World();  // lives for the process: components may outlive static destruction order
    w->InstallHooks();
    return w;
  }();
  return *world;
}

World::World() {
  // The unnamed scene that holds objects made before the first load.
  NewActiveScene("", -1);
  updates_.reserve(1024);
  lates_.reserve(256);
  fixeds_.reserve(256);
  starts_.reserve(256);
}

void World::InstallHooks() {
  Runtime::AddPhaseHook(FramePhase::FixedUpdate, [] { Get().RunFixedUpdates(); });
  Runtime::AddPhaseHook(FramePhase::SceneLoads, [] { SceneManager::ProcessLoads(); });
  Runtime::AddPhaseHook(FramePhase::Start, [] { Get().RunStarts(); });
  Runtime::AddPhaseHook(FramePhase::Update, [] { Get().RunUpdates(); });
  Runtime::AddPhaseHook(FramePhase::LateUpdate, [] { Get().RunLateUpdates(); });
  Runtime::AddPhaseHook(FramePhase::DeferredDestroy, [] { Get().RunDeferredDestroys(); });
  Runtime::AddResetHook([] { Get().Reset(); }, 0);
  Runtime::AddPauseHook([](bool p) { Get().SendPause(p); });
  Runtime::AddFocusHook([](bool f) { Get().SendFocus(f); });
  Runtime::AddQuitHook([] { Get().SendQuit(); });
}

// ---- scenes ----

SceneRecord* World::PersistentScene() {
  for (auto& s : scenes_)
    if (s->persistent) return s.get();
  auto rec = std::make_unique<SceneRecord>();
  rec->name = kKeptSceneName;
  rec->persistent = true;
  scenes_.push_back(std::move(rec));
  return scenes_.back().get();
}

SceneRecord* World::NewActiveScene(std::string name, int buildIndex) {
  auto rec = std::make_unique<SceneRecord>();
  rec->name = std::move(name);
  rec->buildIndex = buildIndex;
  // Records are held by pointer, so active_ and each root's scene_ stay valid when the vector
  // shifts. Older scenes stay in the list; only active_ moves on.
  scenes_.insert(scenes_.begin(), std::move(rec));
  active_ = scenes_.front().get();
  return active_;
}

// Drops the record, not its objects: remaining roots are left without a scene. active_ must not
// end up null, because AddRoot() falls back to it, so the next ordinary scene takes over or an
// unnamed one is made.
void World::RemoveScene(SceneRecord* scene) {
  if (!scene || scene->persistent) return;
  for (SceneObject* root : scene->roots) root->scene_ = nullptr;
  std::erase_if(scenes_, [scene](const std::unique_ptr<SceneRecord>& s) { return s.get() == scene; });
  if (active_ == scene) {
    active_ = nullptr;
    for (auto& s : scenes_)
      if (!s->persistent) {
        active_ = s.get();
        break;
      }
    if (!active_) NewActiveScene("", -1);
  }
}

// AddRoot() sets scene_ on roots alone; a child gets its scene from the top of its tree.
SceneRecord* World::SceneOf(const SceneObject& o) {
  const Transform* t = &o.GetTransform();
  while (t->Parent()) t = t->Parent();
  return t->GetSceneObject().scene_;
}

void World::AddRoot(SceneObject& o, SceneRecord* scene) {
  if (!scene) scene = active_;
  o.scene_ = scene;
  scene->roots.push_back(&o);
}

void World::RemoveRoot(SceneObject& o) {
  if (!o.scene_) return;
  auto& roots = o.scene_->roots;
  if (auto it = std::find(roots.begin(), roots.end(), &o); it != roots.end()) roots.erase(it);
  o.scene_ = nullptr;
}

// ---- objects and activation ----

SceneObject* World::NewObject(std::string name, bool rect, Transform* parent, bool held) {
  Call call;
  auto* o = new SceneObject(std::move(name), rect);
  ++liveObjects_;
  // A held object counts as inactive whatever its own flag says, so components added to it wait
  // for Awake and OnEnable until Release().
  o->held_ = held;
  if (parent && !parent->GetSceneObject().IsDestroyed()) {
    o->transform_->parent_ = parent;
    parent->children_.push_back(o->transform_.get());
  } else {
    AddRoot(*o, nullptr);
  }
  RefreshActive(*o);
  return o;
}

// Brings activeInHierarchy_ in line with the parent, the object's own flag and the hold, then
// walks down. An unchanged state ends the walk, since nothing has changed for the children either.
void World::RefreshActive(SceneObject& o) {
  if (o.destroyed_) return;
  Call call;
  const Transform* parent = o.transform_->Parent();
  const bool parentActive = parent ? parent->GetSceneObject().activeInHierarchy_ : true;
  const bool now = parentActive && o.activeSelf_ && !o.held_;
  if (now == o.activeInHierarchy_) return;
  o.activeInHierarchy_ = now;
  // A hook may destroy this object or flip its state. In the first case the Ref turns null; in the
  // second a nested RefreshActive() has already dealt with the tree, so this walk must stop and
  // not undo it.
  Ref<SceneObject> self(&o);
  if (now) {
    // Index loops: hooks may add components or children as we go.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.destroyed_) continue;
      Awaken(c);
      if (!self || !o.activeInHierarchy_) return;
      if (!c.destroyed_ && c.enabled_ && !c.enabledCalled_) BecameLive(c);
      if (!self || !o.activeInHierarchy_) return;
    }
  } else {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.enabledCalled_) LeftLive(c);
      c.StopAllRoutines();
      if (!self || o.activeInHierarchy_) return;
    }
  }
  auto& kids = o.transform_->children_;
  for (std::size_t i = 0; i < kids.size(); ++i) {
    RefreshActive(kids[i]->GetSceneObject());
    if (!self) return;
  }
}

void World::Release(SceneObject& o) {
  o.held_ = false;
  RefreshActive(o);
}

// ---- components ----

void World::Invoke(Component& c, void (Component::*hook)(), const char* what) {
  // A throwing hook is logged and ends here, so the caller's walk over the other components goes
  // on.
  try {
    (c.*hook)();
  } catch (const std::exception& e) {
    Log(LogLevel::Error, std::string("Error in ") + what + " of \"" + c.Name() + "\": " + e.what());
  } catch (...) {
    Log(LogLevel::Error, std::string("Error in ") + what + " of \"" + c.Name() + "\"");
  }
}

void World::Awaken(Component& c) {
  if (c.awoken_ || c.destroyed_) return;
  // Set before the call, so a nested activation cannot run Awake twice and a throwing Awake is not
  // tried again.
  c.awoken_ = true;
  Invoke(c, &Component::Awake, "Awake");
}

void World::BecameLive(Component& c) {
  c.enabledCalled_ = true;
  Invoke(c, &Component::OnEnable, "OnEnable");
  if (c.destroyed_ || !c.enabledCalled_) return;  // it turned itself off again
  // Start runs once: a component enabled again goes straight back to the lists, a new one waits in
  // the queue until RunStarts().
  if (c.started_) {
    AddToLists(c);
  } else if (!c.startQueued_) {
    c.startQueued_ = true;
    starts_.push_back(&c);
  }
}

void World::LeftLive(Component& c) {
  // The flag and the list slots are cleared before the hook, so if OnDisable enables the component
  // again, that registration is not wiped out afterwards.
  c.enabledCalled_ = false;
  RemoveFromLists(c);
  Invoke(c, &Component::OnDisable, "OnDisable");
}

void World::Attach(SceneObject& o, Component& c) {
  Call call;
  c.owner_ = &o;
  if (!o.activeInHierarchy_) return;
  Ref<Component> ref(&c);
  Awaken(c);
  if (ref && !c.destroyed_ && c.enabled_ && !c.enabledCalled_ && o.activeInHierarchy_) BecameLive(c);
}

// Reads enabled_ but does not set it, so OnEnable runs only if the flag is already on.
void World::Enable(Component& c) {
  if (c.destroyed_ || c.enabledCalled_ || !c.owner_->activeInHierarchy_) return;
  Call call;
  Awaken(c);
  if (!c.destroyed_ && c.enabled_ && !c.enabledCalled_ && c.owner_->activeInHierarchy_) BecameLive(c);
}

void World::Disable(Component& c) {
  if (!c.enabledCalled_) return;
  Call call;
  LeftLive(c);
}

void World::AddToLists(Component& c) {
  if ((c.hooks_ & kHookUpdate) && c.updateIndex_ < 0) {
    c.updateIndex_ = static_cast<std::int32_t>(updates_.size());
    updates_.push_back(&c);
  }
  if ((c.hooks_ & kHookLateUpdate) && c.lateIndex_ < 0) {
    c.lateIndex_ = static_cast<std::int32_t>(lates_.size());
    lates_.push_back(&c);
  }
  if ((c.hooks_ & kHookFixedUpdate) && c.fixedIndex_ < 0) {
    c.fixedIndex_ = static_cast<std::int32_t>(fixeds_.size());
    fixeds_.push_back(&c);
  }
}

void World::RemoveFromLists(Component& c) {
  if (c.updateIndex_ >= 0) {
    // The slot is emptied, not erased, because RunList() may be walking the list and other
    // components keep their indices into it. holes_ counts such slots for CompactLists().
    updates_[c.updateIndex_] = nullptr;
    c.updateIndex_ = -1;
    ++holes_;
  }
  if (c.lateIndex_ >= 0) {
    lates_[c.lateIndex_] = nullptr;
    c.lateIndex_ = -1;
    ++holes_;
  }
  if (c.fixedIndex_ >= 0) {
    fixeds_[c.fixedIndex_] = nullptr;
    c.fixedIndex_ = -1;
    ++holes_;
  }
  if (c.startQueued_) {
    c.startQueued_ = false;
    if (auto it = std::find(starts_.begin(), starts_.end(), &c); it != starts_.end()) *it = nullptr;
  }
}

// Closes the gaps in place and keeps the order: [A, null, B] becomes [A, B] and B's index goes
// from 2 to 1.
void World::CompactList(std::vector<Component*>& list, std::int32_t Component::*index) {
  std::size_t w = 0;
  for (std::size_t r = 0; r < list.size(); ++r) {
    Component* c = list[r];
    if (!c) continue;
    c->*index = static_cast<std::int32_t>(w);
    list[w++] = c;
  }
  list.resize(w);
}

void World::CompactLists() {
  if (holes_ == 0) return;
  CompactList(updates_, &Component::updateIndex_);
  CompactList(lates_, &Component::lateIndex_);
  CompactList(fixeds_, &Component::fixedIndex_);
  holes_ = 0;
}

// ---- frame phases ----

void World::RunStarts() {
  Call call;
  // Components made by a Start also start before this frame's updates.
  for (std::size_t i = 0; i < starts_.size(); ++i) {
    Component* c = starts_[i];
    if (!c) continue;
    starts_[i] = nullptr;
    c->startQueued_ = false;
    if (c->destroyed_ || c->started_ || !c->enabledCalled_) continue;
    c->started_ = true;
    Invoke(*c, &Component::Start, "Start");
    // Start may have turned the component off or destroyed it. If it went off and on again,
    // BecameLive() has listed it already and AddToLists() adds nothing.
    if (!c->destroyed_ && c->enabledCalled_) AddToLists(*c);
  }
  starts_.clear();
}

void World::RunList(std::vector<Component*>& list, void (Component::*hook)(), const char* what) {
  Call call;
  // At depth 1 no outer pass can be in the middle of these lists, so slots may move.
  if (depth_ == 1) CompactLists();
  // Components that join during the pass wait for the next frame. The error
  // handler sits outside the hot loop: an error skips that one component.
  const std::size_t n = list.size();
  // Kept outside the try so the walk resumes after the component that threw. Indexing through
  // list[i] also survives a push_back that moves the storage during the pass.
  std::size_t i = 0;
  while (i < n) {
    try {
      if (hook == &Component::Update) {
        for (; i < n; ++i)
          if (Component* c = list[i]) c->Update();
      } else if (hook == &Component::LateUpdate) {
        for (; i < n; ++i)
          if (Component* c = list[i]) c->LateUpdate();
      } else {
        for (; i < n; ++i)
          if (Component* c = list[i]) (c->*hook)();
      }
    } catch (const std::exception& e) {
      Log(LogLevel::Error, std::string("Error in ") + what + " of \"" + list[i]->Name() + "\": " + e.what());
      ++i;
    } catch (...) {
      Log(LogLevel::Error, std::string("Error in ") + what + " of \"" + list[i]->Name() + "\"");
      ++i;
    }
  }
}

void World::RunUpdates() { RunList(updates_, &Component::Update, "Update"); }
void World::RunLateUpdates() { RunList(lates_, &Component::LateUpdate, "LateUpdate"); }
void World::RunFixedUpdates() { RunList(fixeds_, &Component::FixedUpdate, "FixedUpdate"); }

void World::RunDeferredDestroys() {
  Call call;
  if (!timed_.empty()) {
    // The small slack lets an entry due at 2.0 go when the clock reads 1.9999995 through rounding.
    const double now = Time::timeAsDouble() + 1e-6;
    for (std::size_t i = 0; i < timed_.size();) {
      if (timed_[i].at <= now) {
        if (auto* o = timed_[i].object.Get()) pendingObjects_.push_back(Ref<SceneObject>(o));
        if (auto* c = timed_[i].component.Get()) pendingComponents_.push_back(Ref<Component>(c));
        timed_.erase(timed_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  }
  // OnDestroy may ask for more destroys: they go in this same pass.
  for (std::size_t i = 0; i < pendingComponents_.size(); ++i)
    if (Component* c = pendingComponents_[i].Get()) DestroyComponentNow(*c);
  pendingComponents_.clear();
  for (std::size_t i = 0; i < pendingObjects_.size(); ++i) {
    if (SceneObject* o = pendingObjects_[i].Get()) DestroyObjectNow(*o);
    // Component requests raised while this object was being destroyed are served before the next
    // object.
    for (std::size_t j = 0; j < pendingComponents_.size(); ++j)
      if (Component* c = pendingComponents_[j].Get()) DestroyComponentNow(*c);
    pendingComponents_.clear();
  }
  pendingObjects_.clear();
}

template <class F>
void World::ForEachLiveComponent(F&& f) {
  Call call;
  // A snapshot of Refs, as f may create, move or destroy objects; each entry is looked up again
  // just before its call.
  std::vector<Ref<Component>> all;
  std::vector<Component*> found;
  for (auto& scene : scenes_)
    for (SceneObject* root : scene->roots) {
      root->LocateAllInTree<Component>(found, false);
      for (Component* c : found)
        if (c->awoken_) all.emplace_back(c);
    }
  for (auto& r : all)
    if (Component* c = r.Get(); c && !c->destroyed_) f(*c);
}

void World::SendPause(bool paused) {
  ForEachLiveComponent([paused](Component& c) {
    try {
      c.OnPause(paused);
    } catch (const std::exception& e) {
      Log(LogLevel::Error, std::string("Error in OnPause of \"") + c.Name() + "\": " + e.what());
    }
  });
}

void World::SendFocus(bool focused) {
  ForEachLiveComponent([focused](Component& c) {
    try {
      c.OnFocus(focused);
    } catch (const std::exception& e) {
      Log(LogLevel::Error, std::string("Error in OnFocus of \"") + c.Name() + "\": " + e.what());
    }
  });
}

void World::SendQuit() {
  ForEachLiveComponent([](Component& c) { Invoke(c, &Component::OnQuit, "OnQuit"); });
}

// ---- destroying ----

void World::DeactivateForDestroy(SceneObject& o) {
  // Every component leaves the frame; OnDisable where OnEnable ran.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.enabledCalled_) LeftLive(c);
    RemoveFromLists(c);
    c.StopAllRoutines();
  }
  // From here on Enable() turns down this object's components; one enabled earlier by an OnDisable
  // is caught in CallOnDestroy().
  o.activeInHierarchy_ = false;
  auto& kids = o.transform_->children_;
  for (std::size_t i = 0; i < kids.size(); ++i) DeactivateForDestroy(kids[i]->GetSceneObject());
}

void World::CallOnDestroy(SceneObject& o) {
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.destroyed_) continue;
    // Set before the hooks, so Enable() and the destroy calls return at once if a hook uses them
    // on this component.
    c.destroyed_ = true;
    if (c.enabledCalled_) LeftLive(c);  // turned on again inside an OnDisable
    RemoveFromLists(c);
    // OnDestroy pairs with Awake: a component that was never awoken gets neither.
    if (c.awoken_) Invoke(c, &Component::OnDestroy, "OnDestroy");
    c.StopAllRoutines();
  }
  auto& kids = o.transform_->children_;
  for (std::size_t i = 0; i < kids.size(); ++i) CallOnDestroy(kids[i]->GetSceneObject());
}

void World::Bury(SceneObject& o) {
  auto& kids = o.transform_->children_;
  // Children enter the graveyard first and so are deleted before their parent.
  for (std::size_t i = 0; i < kids.size(); ++i) Bury(kids[i]->GetSceneObject());
  for (auto& c : o.components_) {
    c->destroyed_ = true;
    RemoveFromLists(*c);
    c->StopAllRoutines();
    c->ReleaseHandle();
  }
  o.destroyed_ = true;
  o.activeInHierarchy_ = false;
  o.ReleaseHandle();
  graveObjects_.push_back(&o);
  --liveObjects_;
}

// Order matters: OnDisable over the whole tree, then OnDestroy over the whole tree, and only then
// unlinking and burying. While those hooks run, the tree is still linked and Bury() has not yet
// released its handles.
void World::DestroyObjectNow(SceneObject& o) {
  if (o.destroyed_) return;
  Call call;
  o.destroyed_ = true;  // no new work on it from here on
  DeactivateForDestroy(o);
  CallOnDestroy(o);
  // Out of the hierarchy; the memory goes when the outermost call returns.
  if (Transform* parent = o.transform_->parent_) {
    auto& sib = parent->children_;
    if (auto it = std::find(sib.begin(), sib.end(), o.transform_.get()); it != sib.end()) sib.erase(it);
    o.transform_->parent_ = nullptr;
  } else {
    RemoveRoot(o);
  }
  Bury(o);
}

void World::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  Call call;
  c.destroyed_ = true;
  if (c.enabledCalled_) LeftLive(c);
  RemoveFromLists(c);
  c.StopAllRoutines();
  if (c.awoken_) Invoke(c, &Component::OnDestroy, "OnDestroy");
  c.StopAllRoutines();
  RemoveFromLists(c);
  c.ReleaseHandle();
  // The component stays in its owner's vector for now, since erasing it would shift entries that a
  // caller may be walking by index. FlushGraveyard() takes it out.
  compactComponents_.emplace_back(c.owner_);
}

void World::DestroyLater(SceneObject& o, double at) {
  if (o.destroyed_) return;
  // at is an absolute time: with the clock at 10, a request for 10 is pending and goes in the next
  // RunDeferredDestroys(), while one for 12.5 waits in timed_. Asking twice does no harm, as the
  // second Ref is null by then.
  if (at <= Time::timeAsDouble()) {
    o.destroyPending_ = true;
    pendingObjects_.emplace_back(&o);
  } else {
    timed_.push_back({at, Ref<SceneObject>(&o), {}});
  }
}

void World::DestroyLater(Component& c, double at) {
  if (c.destroyed_) return;
  if (at <= Time::timeAsDouble()) {
    c.destroyPending_ = true;
    pendingComponents_.emplace_back(&c);
  } else {
    timed_.push_back({at, {}, Ref<Component>(&c)});
  }
}

void World::DestroyAll(bool includePersistent) {
  Call call;
  for (std::size_t si = 0; si < scenes_.size(); ++si) {
    SceneRecord* scene = scenes_[si].get();
    if (scene->persistent && !includePersistent) continue;
    // Roots made by OnDestroy hooks meanwhile go too.
    while (!scene->roots.empty()) DestroyObjectNow(*scene->roots.front());
  }
}

void World::FlushGraveyard() {
  ++depth_;  // destructors may call back into the world
  while (!graveObjects_.empty() || !compactComponents_.empty() || !graveComponents_.empty()) {
    for (auto& ref : compactComponents_) {
      if (SceneObject* o = ref.Get()) {
        auto& comps = o->components_;
        for (auto& c : comps)
          if (c->destroyed_) graveComponents_.push_back(std::move(c));
        std::erase(comps, nullptr);
      }
    }
    compactComponents_.clear();
    // The lists are emptied into locals before anything is freed: a destructor may add new
    // entries, which the outer loop then picks up.
    auto objects = std::move(graveObjects_);
    graveObjects_.clear();
    auto comps = std::move(graveComponents_);
    graveComponents_.clear();
    comps.clear();
    for (SceneObject* o : objects) delete o;
  }
  --depth_;
}

void World::Reset() {
  Call call;
  DestroyAll(true);
  // Entries queued by the last OnDestroy hooks would otherwise carry over into the fresh world.
  pendingObjects_.clear();
  pendingComponents_.clear();
  timed_.clear();
  starts_.clear();
  scenes_.clear();
  active_ = nullptr;
  NewActiveScene("", -1);
}

}  // namespace engine::detail
