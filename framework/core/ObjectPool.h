#pragma once
// Collection pools: empty lists, dictionaries and sets handed out and taken
// back cleared, so hot paths do not allocate. Main thread only.
//
// A pool owns its elements; callers borrow a pointer between Get and Release.
// Releasing an element the pool already holds (or one it never made) is
// refused with a log line, so one element never serves two users.
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/device/Log.h"

namespace ZVK::ObjectPool {

template <class T>
class ObjectPool {
 public:
  using Action = std::function<void(T&)>;

  explicit ObjectPool(Action actionOnGet = nullptr, Action actionOnRelease = nullptr)
      : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  int countAll() const { return static_cast<int>(m_Owned.size()); }
  int countInactive() const { return static_cast<int>(m_Stack.size()); }
  int countActive() const { return countAll() - countInactive(); }

  // The last released element, or a new one when none is parked.
  T* Get() {
    T* element;
    if (!m_Stack.empty()) {
      element = m_Stack.back();
      m_Stack.pop_back();
      m_Inactive.erase(element);
    } else {
      auto owned = std::make_unique<T>();
      element = owned.get();
      m_Owned.emplace(element, std::move(owned));
    }
    if (m_ActionOnGet) m_ActionOnGet(*element);
    return element;
  }

  // False (and a log line) when the element is none, already parked, or not
  // one of this pool's.
  bool Release(T* element) {
    if (element == nullptr) {
      engine::Debug::LogError("Trying to release a null object to pool.");
      return false;
    }
    if (m_Inactive.count(element) != 0) {
      engine::Debug::LogError("Internal error. Trying to destroy object that is already released to pool.");
      return false;
    }
    if (m_Owned.count(element) == 0) {
      engine::Debug::LogError("Trying to release an object that does not belong to this pool.");
      return false;
    }
    if (m_ActionOnRelease) m_ActionOnRelease(*element);
    m_Stack.push_back(element);
    m_Inactive.insert(element);
    return true;
  }

 private:
  std::vector<T*> m_Stack;
  std::unordered_set<T*> m_Inactive;
  std::unordered_map<T*, std::unique_ptr<T>> m_Owned;
  Action m_ActionOnGet;
  Action m_ActionOnRelease;
};

// Gives a pooled collection back when it leaves scope.
template <class Pool, class C>
class PooledScope {
 public:
  PooledScope() : c_(Pool::Get()) {}
  ~PooledScope() { Pool::Release(c_); }
  PooledScope(const PooledScope&) = delete;
  PooledScope& operator=(const PooledScope&) = delete;
  C& operator*() const { return *c_; }
  C* operator->() const { return c_; }
  C* get() const { return c_; }

 private:
  C* c_;
};

template <class T>
class ListPool {
 public:
  using List = std::vector<T>;
  using Scoped = PooledScope<ListPool<T>, List>;
  static List* Get() { return Pool().Get(); }
  static bool Release(List* toRelease) { return Pool().Release(toRelease); }
  static ObjectPool<List>& Pool() {
    static ObjectPool<List> s_ListPool(nullptr, [](List& l) { l.clear(); });
    return s_ListPool;
  }
};

template <class TKey, class TValue>
class DictionaryPool {
 public:
  using Dictionary = std::unordered_map<TKey, TValue>;
  using Scoped = PooledScope<DictionaryPool<TKey, TValue>, Dictionary>;
  static Dictionary* Get() { return Pool().Get(); }
  static bool Release(Dictionary* toRelease) { return Pool().Release(toRelease); }
  static ObjectPool<Dictionary>& Pool() {
    static ObjectPool<Dictionary> s_dictionary_pool(nullptr, [](Dictionary& d) { d.clear(); });
    return s_dictionary_pool;
  }
};

template <class T>
class HashSetPool {
 public:
  using Set = std::unordered_set<T>;
  using Scoped = PooledScope<HashSetPool<T>, Set>;
  static Set* Get() { return Pool().Get(); }
  static bool Release(Set* toRelease) { return Pool().Release(toRelease); }
  static ObjectPool<Set>& Pool() {
    static ObjectPool<Set> s_hash_set_pool(nullptr, [](Set& s) { s.clear(); });
    return s_hash_set_pool;
  }
};

}  // namespace ZVK::ObjectPool
