/*
 * Implements handle slots, scene nodes, the shared part of components, and the free functions that
 * destroy, keep and find objects. The methods here check arguments and change the node's own
 * fields, then leave lifecycle work such as activation, attachment and destruction to World. Since
 * hooks run from there can destroy the very object being worked on, AddComponent holds a Ref
 * across the call instead of relying on its raw pointer.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/MoveWatch.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace engine {

using detail::World;

// ---- Object (handles) ----

Object::Object() {
  // Freed slots are reused, last freed first, with the generation raised at release. If slot 3 is
  // released at generation 1, the next object gets slot 3 with generation 2, and an old Ref
  // holding (3, 1) no longer matches. New slots start at 1, so even slot 0 gives a nonzero id,
  // distinct from the 0 that Ref::Key returns for null.
  auto& t = detail::Handles();
  if (!t.freeSlots.empty()) {
    slot_ = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(t.generations.size());
    t.generations.push_back(1);
  }
  gen_ = t.generations[slot_];
}

Object::~Object() { ReleaseHandle(); }

void Object::ReleaseHandle() {
  auto& t = detail::Handles();
  // The destructor calls this again after an explicit release. By then the slot may belong to a
  // new object, so a second bump would cut off that object's refs and list the slot as free twice.
  if (t.generations[slot_] != gen_) return;  // released already
  ++t.generations[slot_];
  t.freeSlots.push_back(slot_);
}

// ---- SceneObject ----

SceneObject::SceneObject(std::string name, bool rect) : name_(std::move(name)) {
  transform_.reset(rect ? new RectTransform(this) : new Transform(this));
}

// The newest component goes first. transform_ still exists meanwhile, as members are destroyed
// only after this body.
SceneObject::~SceneObject() {
  // Components first: their destructors may still look at the object.
  while (!components_.empty()) components_.pop_back();
}

Ref<SceneObject> SceneObject::Create(std::string name) { return Create(std::move(name), nullptr); }

Ref<SceneObject> SceneObject::Create(std::string name, Transform* parent) {
  return Ref<SceneObject>(World::Get().NewObject(std::move(name), false, parent, false));
}

Ref<SceneObject> SceneObject::CreateRect(std::string name, Transform* parent) {
  return Ref<SceneObject>(World::Get().NewObject(std::move(name), true, parent, false));
}

void SceneObject::SetActive(bool active) {
  // Only a change of the object's own flag matters here; whether it is active in the hierarchy
  // also depends on its parents and is left to RefreshActive.
  if (destroyed_ || activeSelf_ == active) return;
  activeSelf_ = active;
  World::Get().RefreshActive(*this);
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log(LogLevel::Warning, "Layer " + std::to_string(layer) + " is out of range for \"" + name_ + "\"");
    return;
  }
  if (layer_ == layer) return;
  layer_ = layer;
  if (MoveWatch::layerChanged().IsSet()) MoveWatch::layerChanged()(*this);
}

void SceneObject::SetTag(std::string tag) { tag_ = std::move(tag); }

// Swaps the Transform for a RectTransform that takes over its parent, children and local pose.
// Local x and y also become the anchored position: (3, 4, 5) gives an anchored position of (3, 4).
RectTransform& SceneObject::EnsureRectTransform() {
  if (transform_->IsRect()) return *transform_->AsRect();
  Transform& old = *transform_;
  std::unique_ptr<Transform> rect(new RectTransform(this));
  rect->parent_ = old.parent_;
  rect->children_ = std::move(old.children_);
  rect->localPosition_ = old.localPosition_;
  rect->localRotation_ = old.localRotation_;
  rect->localScale_ = old.localScale_;
  rect->anchoredPosition_ = {old.localPosition_.x, old.localPosition_.y};
  // Parent and children hold raw pointers to the old transform, so both sides must be redirected
  // before it is freed. Replacing the entry in place keeps the sibling order.
  for (Transform* c : rect->children_) c->parent_ = rect.get();
  if (old.parent_)
    std::replace(old.parent_->children_.begin(), old.parent_->children_.end(), &old, rect.get());
  // Frees the old transform; the reference old must not be used below this line.
  transform_ = std::move(rect);
  // Born dirty: force the walk so the children and watchers hear of it.
  transform_->dirty_ = false;
  transform_->MarkDirty();
  return *transform_->AsRect();
}

Component* SceneObject::Attach(std::unique_ptr<Component> c, std::uint8_t hooks) {
  if (destroyed_) {
    Log(LogLevel::Warning, "Component not added: \"" + name_ + "\" is destroyed");
    return nullptr;
  }
  Component* raw = c.get();
  // Owner and hooks are set and the component is stored before World hears of it, because
  // lifecycle code started by the attach may use them.
  raw->owner_ = this;
  raw->hooks_ = hooks;
  components_.push_back(std::move(c));
  World::Get().Attach(*this, *raw);
  return raw;
}

Component* SceneObject::AddComponent(std::string_view typeName) {
  const auto* entry = ComponentRegistry::Lookup(typeName);
  if (!entry) {
    Log(LogLevel::Error, "Unknown component type \"" + std::string(typeName) + "\" for \"" + name_ + "\"");
    return nullptr;
  }
  auto c = entry->factory();
  if (!c) return nullptr;
  // Taken before the attach, which may destroy the component, either in its own Awake or because
  // this object is already destroyed. The Ref then yields null instead of a dangling pointer.
  Ref<Component> ref(c.get());
  Attach(std::move(c), entry->hooks);
  return ref.Get();
}

SceneObject* SceneObject::Find(std::string_view path) const {
  Transform* t = transform_->Find(path);
  return t ? &t->GetSceneObject() : nullptr;
}

std::string SceneObject::SceneName() const {
  auto* scene = World::SceneOf(*this);
  return scene ? scene->name : std::string();
}

bool SceneObject::IsPersistent() const {
  auto* scene = World::SceneOf(*this);
  return scene && scene->persistent;
}

// ---- Component ----

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
const std::string& Component::Name() const { return owner_->Name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  // Without an owner only the flag is recorded. BuildNode relies on this to set the initial state
  // before attaching.
  if (!owner_) return;
  if (enabled)
    World::Get().Enable(*this);
  else
    World::Get().Disable(*this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!routine) return {};
  if (destroyed_ || !owner_ || !owner_->ActiveInHierarchy()) {
    Log(LogLevel::Warning, "Routine not started: its host \"" + (owner_ ? owner_->Name() : std::string()) +
                               "\" is inactive or destroyed");
    return {};  // the routine is dropped with its frame
  }
  return RoutineHost::StartRoutine(std::move(routine));
}

// ---- free functions ----

void Destroy(SceneObject& obj) { World::Get().DestroyLater(obj, -1e300); }
// The due time lies far below any clock value, so the request is due without waiting for time to
// advance.
void Destroy(Component& c) { World::Get().DestroyLater(c, -1e300); }
void Destroy(SceneObject* obj) {
  if (obj) Destroy(*obj);
}
void Destroy(Component* c) {
  if (c) Destroy(*c);
}
void Destroy(SceneObject& obj, float seconds) {
  // Negative delays count as zero. The sum is made in double, which keeps short delays exact
  // enough late in a long run.
  World::Get().DestroyLater(obj, Time::timeAsDouble() + std::max(0.0f, seconds));
}
void Destroy(Component& c, float seconds) {
  World::Get().DestroyLater(c, Time::timeAsDouble() + std::max(0.0f, seconds));
}

void DestroyImmediate(SceneObject& obj) { World::Get().DestroyObjectNow(obj); }
void DestroyImmediate(Component& c) { World::Get().DestroyComponentNow(c); }
void DestroyImmediate(SceneObject* obj) {
  if (obj) DestroyImmediate(*obj);
}
void DestroyImmediate(Component* c) {
  if (c) DestroyImmediate(*c);
}

void KeepAcrossScenes(SceneObject& obj) {
  if (obj.IsDestroyed()) return;
  if (obj.GetTransform().Parent()) {
    Log(LogLevel::Warning, "KeepAcrossScenes only works for root objects: \"" + obj.Name() + "\" has a parent");
    return;
  }
  auto& w = World::Get();
  auto* keep = w.PersistentScene();
  // Calling this twice is harmless: an object already in the persistent scene keeps its place
  // among the roots.
  if (World::SceneOf(obj) == keep) return;
  w.RemoveRoot(obj);
  w.AddRoot(obj, keep);
}

// Two passes put the kept objects after those of ordinary scenes, so FindObjectNamed prefers a
// match in a loaded scene.
void detail::LoadedRoots(std::vector<SceneObject*>& out) {
  out.clear();
  auto& w = World::Get();
  for (auto& s : w.Scenes())
    if (!s->persistent) out.insert(out.end(), s->roots.begin(), s->roots.end());
  for (auto& s : w.Scenes())
    if (s->persistent) out.insert(out.end(), s->roots.begin(), s->roots.end());
}

// Depth first, with a parent before its children and siblings in order; the first of several equal
// names wins. An inactive node ends the search of its whole branch.
static SceneObject* FindByName(SceneObject& o, std::string_view name) {
  if (!o.ActiveInHierarchy()) return nullptr;
  if (o.Name() == name) return &o;
  for (Transform* c : o.GetTransform().Children())
    if (SceneObject* f = FindByName(c->GetSceneObject(), name)) return f;
  return nullptr;
}

SceneObject* FindObjectNamed(std::string_view name) {
  std::vector<SceneObject*> roots;
  detail::LoadedRoots(roots);
  for (SceneObject* r : roots)
    if (SceneObject* f = FindByName(*r, name)) return f;
  return nullptr;
}

}  // namespace engine
