#pragma once
// A map that enumerates in the order its keys were first added, with single
// entry removal. The player's records keep the order in which they arrived
// (the server's order at login, then play order): uploads, role lists and
// "the first item of a map" all follow it.
#include <cstddef>
#include <iterator>
#include <list>
#include <unordered_map>
#include <utility>

template <class K, class V>
class InsertionMap {
 public:
  using value_type = std::pair<K, V>;
  using List = std::list<value_type>;
  using iterator = typename List::iterator;
  using const_iterator = typename List::const_iterator;

  InsertionMap() = default;
  InsertionMap(const InsertionMap& o) { *this = o; }
  InsertionMap& operator=(const InsertionMap& o) {
    if (this == &o) return *this;
    clear();
    for (const auto& [k, v] : o.items_) Set(k, v);
    return *this;
  }
  InsertionMap(InsertionMap&&) noexcept = default;
  InsertionMap& operator=(InsertionMap&&) noexcept = default;

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void clear() {
    items_.clear();
    index_.clear();
  }

  bool contains(const K& key) const { return index_.count(key) != 0; }

  V* find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &it->second->second;
  }
  const V* find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &it->second->second;
  }

  // Inserts at the end or replaces in place (the key keeps its position).
  V& Set(const K& key, V value) {
    auto it = index_.find(key);
    if (it != index_.end()) {
      it->second->second = std::move(value);
      return it->second->second;
    }
    items_.emplace_back(key, std::move(value));
    index_.emplace(key, std::prev(items_.end()));
    return items_.back().second;
  }

  V& operator[](const K& key) {
    if (V* v = find(key)) return *v;
    return Set(key, V{});
  }

  bool erase(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    items_.erase(it->second);
    index_.erase(it);
    return true;
  }

  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

  friend bool operator==(const InsertionMap& a, const InsertionMap& b) { return a.items_ == b.items_; }

 private:
  List items_;
  std::unordered_map<K, iterator> index_;
};
