#pragma once
// A node of a scene: name, active flag, layer, tag, a transform (a
// RectTransform for widget nodes), ordered children and components.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ObjectBase.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace detail {
struct SceneRecord;
class World;
}  // namespace detail

class SceneObject final : public Object {
 public:
  // A new active root object in the active scene.
  static Ref<SceneObject> Create(std::string name);
  // A new object under parent (root of the active scene when null), local pose identity.
  static Ref<SceneObject> Create(std::string name, Transform* parent);
  // The same with a RectTransform.
  static Ref<SceneObject> CreateRect(std::string name, Transform* parent = nullptr);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Activation runs Awake/OnEnable (or OnDisable) down the hierarchy at once.
  void SetActive(bool active);
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }

  int Layer() const { return layer_; }
  void SetLayer(int layer);
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag);
  bool HasTag(std::string_view tag) const { return tag_ == tag; }

  Transform& GetTransform() const { return *transform_; }
  // The RectTransform of a widget node, else null.
  RectTransform* GetRectTransform() const { return transform_->AsRect(); }
  // Makes the node a widget node. Replaces the Transform object: references
  // to the old one are invalid afterwards. Returns the RectTransform.
  RectTransform& EnsureRectTransform();

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  // By registered type name; null (logged) for an unknown name.
  Component* AddComponent(std::string_view typeName);

  // Components are found by dynamic type, so T may be an interface.
  template <class T>
  T* Locate() const;
  template <class T>
  std::vector<T*> LocateAll() const;
  // This object first, then descendants depth first; inactive objects only with includeInactive.
  template <class T>
  T* LocateInTree(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> LocateAllInTree(bool includeInactive = false) const;
  template <class T>
  void LocateAllInTree(std::vector<T*>& out, bool includeInactive = false) const;
  // This object first, then up the parents.
  template <class T>
  T* LocateAbove() const;
  // Every component in order of addition (pending destroys included).
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  Ref<SceneObject> Self() { return Ref<SceneObject>(this); }
  // Descendant by "a/b" path of child names.
  SceneObject* Find(std::string_view path) const;

  bool IsDestroyed() const { return destroyed_ || !IsAlive(); }
  bool IsDestroyPending() const { return destroyPending_; }
  // Name of the scene holding this object ("KeptAcrossScenes" when kept across loads).
  std::string SceneName() const;
  bool IsPersistent() const;

  ~SceneObject() override;

 private:
  friend class detail::World;
  friend class Transform;
  friend class Component;
  SceneObject(std::string name, bool rect);

  Component* Attach(std::unique_ptr<Component> c, std::uint8_t hooks);
  template <class T>
  static void Collect(const SceneObject& o, std::vector<T*>& out, bool includeInactive);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  bool destroyed_ = false;
  bool held_ = false;  // lifecycle held back while a template is being built
  detail::SceneRecord* scene_ = nullptr;
  std::unique_ptr<Transform> transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  Ref<T> ref(c.get());
  Attach(std::move(c), detail::HooksOf<T>());
  return ref.Get();  // null when its Awake destroyed it
}

template <class T>
T* SceneObject::Locate() const {
  for (auto& c : components_)
    if (!c->destroyed_)
      if (T* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::LocateAll() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (!c->destroyed_)
      if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* SceneObject::LocateInTree(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = Locate<T>()) return t;
  for (Transform* child : transform_->Children())
    if (T* t = child->GetSceneObject().LocateInTree<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void SceneObject::Collect(const SceneObject& o, std::vector<T*>& out, bool includeInactive) {
  if (!includeInactive && !o.activeInHierarchy_) return;
  for (auto& c : o.components_)
    if (!c->destroyed_)
      if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (Transform* child : o.transform_->Children()) Collect(child->GetSceneObject(), out, includeInactive);
}

template <class T>
void SceneObject::LocateAllInTree(std::vector<T*>& out, bool includeInactive) const {
  out.clear();
  Collect(*this, out, includeInactive);
}

template <class T>
std::vector<T*> SceneObject::LocateAllInTree(bool includeInactive) const {
  std::vector<T*> out;
  Collect(*this, out, includeInactive);
  return out;
}

template <class T>
T* SceneObject::LocateAbove() const {
  for (const Transform* t = transform_.get(); t; t = t->Parent())
    if (T* found = t->GetSceneObject().Locate<T>()) return found;
  return nullptr;
}

template <class T>
T* Component::Locate() const {
  return owner_->Locate<T>();
}
template <class T>
T* Component::LocateInTree(bool includeInactive) const {
  return owner_->LocateInTree<T>(includeInactive);
}
template <class T, class... Args>
T* Component::AddComponent(Args&&... args) const {
  return owner_->AddComponent<T>(std::forward<Args>(args)...);
}

}  // namespace engine
