/*
 * Offers static helpers that work on the object, component or node passed in. AddComponentOnce is
 * the one get-or-add, and SceneObjectUtil, BehaviourExtendtions and ComponentExtentions lead to
 * it; TransformExtensions likewise steps from the node to its object and forwards its subtree
 * visits. ReflectionUtils stands apart: it keeps three program-wide tables from a type and member
 * name to a getter, which must be filled by the Register calls before a read can succeed.
 */
#pragma once
// Small operations on scene objects, components and hierarchy nodes:
// get-or-add and destroy of components, visits of a subtree's components, and
// two ways of hiding an object that stays active (scaled down 100000 times,
// or moved 20000 units away).
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/device/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/core/GameRandom.h"
#include "framework/core/RoutineRunner.h"

class SceneObjectExtensions {
 public:
  // These constants depend on each other. A scale between 0.001 and 100 falls below the threshold
  // when divided by HideScaleFactor, and a coordinate within 10000 of zero leaves that bound when
  // 20000 is added. Change one and the hidden state may no longer be recognised.
  static constexpr float ShownScaleThreshold = 0.001f;
  static constexpr float HideScaleFactor = 100000.0f;
  static constexpr float ShownPositionBound = 10000.0f;
  static constexpr float HideOffsetX = 20000.0f;
  static constexpr float HideOffsetY = 20000.0f;

  template <class T>
  static T* AddComponentOnce(engine::SceneObject& obj) {
    // An existing T is returned, so repeated calls do not pile up components.
    if (T* t = obj.Locate<T>()) return t;
    return obj.AddComponent<T>();
  }

  // At the end of the frame.
  template <class T>
  static void DestroyComponent(engine::SceneObject& obj) {
    // The cast names the component as the thing to destroy, not the object that carries it. One T
    // goes per call.
    if (T* t = obj.Locate<T>()) engine::Destroy(static_cast<engine::Component&>(*t));
  }
  template <class T>
  static void DestroyComponent(engine::SceneObject& obj, float t) {
    if (T* c = obj.Locate<T>()) engine::Destroy(static_cast<engine::Component&>(*c), t);
  }
  template <class T>
  static void DestroyImmComponent(engine::SceneObject& obj) {
    if (T* t = obj.Locate<T>()) engine::DestroyImmediate(static_cast<engine::Component&>(*t));
  }

  // Every T of the object and its active descendants, depth first.
  template <class T, class F>
  static void MapAllComponent(engine::SceneObject& obj, F&& action) {
    // The list is gathered before the first call, so a T that action adds is not visited. The
    // pointers are raw: action must not immediately destroy a T that is still to come.
    for (T* t : obj.LocateAllInTree<T>(false)) action(t);
  }

  // One T of the subtree chosen uniformly; nothing when there is none.
  template <class T, class F>
  static void RandInComponents(engine::SceneObject& obj, F&& action) {
    std::vector<T*> all = obj.LocateAllInTree<T>(false);
    if (all.empty()) return;
    // The upper end must be left out of the draw: with 3 components the index has to be 0, 1 or 2.
    // The empty case has returned above, as there would be no valid index.
    action(all[static_cast<std::size_t>(ZVK::GameRandom::Range(0, static_cast<int>(all.size())))]);
  }

  static bool LayerContains(int mask, int layer) {
    // The range test comes first because shifting by a negative count or by 32 and more is
    // undefined. Mask 5 has bits 0 and 2 set, so it contains layer 2 but not layer 1.
    return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
  }

  // Reads the object's own local scale, not its parents' or its active flag. One of x and y above
  // the threshold is enough; z is ignored.
  static bool activeScaleInHierarchy(const engine::SceneObject& obj);
  // Also local only, but here both x and y must lie within the bound.
  static bool activePosInHierarchy(const engine::SceneObject& obj);
  static void SetActiveScale(engine::SceneObject& obj, bool isActive);
  // Activates the object even when hiding it, so it ends up active but tiny; SetActiveScale
  // activates only when showing.
  static void SetActiveScaleIncludeHideHierarchy(engine::SceneObject& obj, bool isActive);
  static void SetActivePos(engine::SceneObject& obj, bool isActive);

  static ZVK::RoutineHolder* CreateRoutineHolder(engine::SceneObject& obj) {
    return AddComponentOnce<ZVK::RoutineHolder>(obj);
  }
  // Gives null when there is no holder, and does not add one.
  static ZVK::RoutineHolder* GetRoutineHolder(engine::SceneObject& obj) {
    return obj.Locate<ZVK::RoutineHolder>();
  }
};

class SceneObjectUtil {
 public:
  template <class T>
  static T* AddComponent(engine::SceneObject* obj) {
    // Taking a pointer lets a missing object pass through as null. An existing T is reused despite
    // the method's name.
    if (obj == nullptr) return nullptr;
    return SceneObjectExtensions::AddComponentOnce<T>(*obj);
  }
};

class BehaviourExtendtions {
 public:
  template <class T>
  static T* GetOrAddComponent(const engine::Component& component) {
    return GetOrAddComponent<T>(component.GetSceneObject());
  }
  template <class T>
  static T* GetOrAddComponent(engine::SceneObject& obj) {
    return SceneObjectExtensions::AddComponentOnce<T>(obj);
  }
};

class ComponentExtentions {
 public:
  template <class T>
  static T* GetOrAddComponent(const engine::Component& component) {
    return BehaviourExtendtions::GetOrAddComponent<T>(component);
  }
  template <class T>
  static T* GetOrAddComponent(engine::SceneObject& obj) {
    return BehaviourExtendtions::GetOrAddComponent<T>(obj);
  }
};

// A separate class from ComponentExtentions above, one letter apart.
class ComponentExtensions {
 public:
  // The component's node when it is a layout rectangle (a widget), else null.
  static engine::RectTransform* rectTransform(const engine::Component& cp) {
    return cp.GetSceneObject().GetRectTransform();
  }
};

class TransformExtensions {
 public:
  template <class T, class F>
  static bool FirstComponent(engine::Transform& node, F&& action) {
    T* t = node.GetSceneObject().LocateInTree<T>(false);
    // The result tells whether action ran; what action itself returns is ignored.
    if (t == nullptr) return false;
    action(t);
    return true;
  }
  template <class T, class F>
  static void MapAllComponent(engine::Transform& node, F&& action) {
    SceneObjectExtensions::MapAllComponent<T>(node.GetSceneObject(), std::forward<F>(action));
  }
  template <class T, class F>
  static void RandInComponents(engine::Transform& node, F&& action) {
    SceneObjectExtensions::RandInComponents<T>(node.GetSceneObject(), std::forward<F>(action));
  }
};

// Reads members by name. There is no run-time member lookup in C++, so a class
// registers the members it lets be read this way; an unregistered name or a
// member of another type is a failed call (logged, null).
class ReflectionUtils {
 public:
  template <class C, class M>
  static void RegisterField(std::string name, M C::*member) {
    // Registering the same type and name again replaces the earlier getter. The value is copied
    // into the std::any, so M must be copyable and later changes to the member do not reach a
    // value already read.
    Fields()[{std::type_index(typeid(C)), std::move(name)}] = [member](const void* obj) -> std::any {
      return std::any(static_cast<const C*>(obj)->*member);
    };
  }
  template <class C, class Getter>
  static void RegisterProperty(std::string name, Getter getter) {
    Properties()[{std::type_index(typeid(C)), std::move(name)}] = [getter](const void* obj) -> std::any {
      // std::any stores the decayed type: a getter returning const std::string& is read back with
      // T = std::string.
      return std::any(getter(*static_cast<const C*>(obj)));
    };
  }
  template <class C, class M>
  static void RegisterStaticField(std::string name, M* field) {
    // The pointer is kept, not the value, so each read sees the current value and the field must
    // outlive the table's use.
    StaticFields()[{std::type_index(typeid(C)), std::move(name)}] = [field](const void*) -> std::any {
      return std::any(*field);
    };
  }

  template <class T, class C>
  static std::optional<T> GetPrivateField(const C& obj, std::string_view fieldName) {
    // C is the static type of obj. A member registered for a base class is not found through a
    // derived reference, since the key holds the exact type.
    return Read<T>(Fields(), typeid(C), &obj, fieldName);
  }
  template <class T, class C>
  static std::optional<T> GetPrivateProperty(const C& obj, std::string_view propertyName) {
    return Read<T>(Properties(), typeid(C), &obj, propertyName);
  }
  template <class T>
  static std::optional<T> GetPrivateStaticField(const std::type_info& type, std::string_view fieldName) {
    // A static member needs no object; its getter ignores the null.
    return Read<T>(StaticFields(), type, nullptr, fieldName);
  }

 private:
  using Key = std::pair<std::type_index, std::string>;
  // The standard library has no hash for pairs. Equality still compares type and name, so a
  // collision costs time but cannot mix up members.
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return k.first.hash_code() ^ (std::hash<std::string>()(k.second) << 1);
    }
  };
  using Table = std::unordered_map<Key, std::function<std::any(const void*)>, KeyHash>;
  // A function-local static is built on first use, so registrations made during static
  // initialisation work whatever order the source files are initialised in.
  static Table& Fields() {
    static Table t;
    return t;
  }
  static Table& Properties() {
    static Table t;
    return t;
  }
  static Table& StaticFields() {
    static Table t;
    return t;
  }
  template <class T>
  static std::optional<T> Read(const Table& table, const std::type_info& type, const void* obj,
                               std::string_view name) {
    auto it = table.find({std::type_index(type), std::string(name)});
    if (it == table.end()) {
      engine::Debug::LogError("ReflectionUtils: no member " + std::string(name));
      return std::nullopt;
    }
    std::any v = it->second(obj);
    // The type must match exactly, with no conversion: an int member read as float ends in the
    // error below. The pointer form of any_cast gives null on a mismatch instead of throwing.
    if (const T* t = std::any_cast<T>(&v)) return *t;
    engine::Debug::LogError("ReflectionUtils: member " + std::string(name) + " has another type");
    return std::nullopt;
  }
};
