#pragma once
// A stack with a constant-time membership test; the scene-object pool parks
// its objects in these.
#include <cstddef>
#include <unordered_set>
#include <vector>

namespace ZVK {

template <class T, class Hash = std::hash<T>, class Eq = std::equal_to<T>>
class HashStack {
 public:
  // False when t is already on the stack: set and stack must hold the same
  // elements, once each.
  bool Push(const T& t) {
    if (!m_HashSet.insert(t).second) return false;
    m_Stack.push_back(t);
    return true;
  }
  // Only on a non-empty stack.
  T Pop() {
    T t = m_Stack.back();
    m_Stack.pop_back();
    m_HashSet.erase(t);
    return t;
  }
  const T& Peek() const { return m_Stack.back(); }
  bool Contains(const T& t) const { return m_HashSet.count(t) != 0; }
  std::size_t Count() const { return m_Stack.size(); }
  bool Empty() const { return m_Stack.empty(); }
  void Clear() {
    m_Stack.clear();
    m_HashSet.clear();
  }
  // Top first.
  void CopyTo(T* array, std::size_t index) const {
    for (auto it = m_Stack.rbegin(); it != m_Stack.rend(); ++it) array[index++] = *it;
  }
  auto begin() const { return m_Stack.rbegin(); }
  auto end() const { return m_Stack.rend(); }

 private:
  std::vector<T> m_Stack;
  std::unordered_set<T, Hash, Eq> m_HashSet;
};

}  // namespace ZVK
