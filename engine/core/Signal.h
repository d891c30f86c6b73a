#pragma once
// A small multicast signal. Slots may connect or disconnect (themselves or
// others) while the signal is being emitted: new slots are first called on the
// next emit, disconnected ones are not called again.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
 public:
  using Id = std::uint64_t;
  using Slot = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  // Returns an id for Disconnect; never 0.
  Id Connect(Slot fn) {
    Id id = ++lastId_;
    if (emitting_ > 0)
      pending_.push_back({id, std::move(fn), true});
    else
      slots_.push_back({id, std::move(fn), true});
    return id;
  }

  // True when the id was connected.
  bool Disconnect(Id id) {
    for (auto* list : {&slots_, &pending_})
      for (auto& s : *list)
        if (s.id == id && s.alive) {
          s.alive = false;
          dirty_ = true;
          Compact();
          return true;
        }
    return false;
  }

  void DisconnectAll() {
    for (auto& s : slots_) s.alive = false;
    for (auto& s : pending_) s.alive = false;
    dirty_ = true;
    Compact();
  }

  std::size_t Count() const {
    std::size_t n = 0;
    for (auto& s : slots_) n += s.alive;
    for (auto& s : pending_) n += s.alive;
    return n;
  }
  bool Empty() const { return Count() == 0; }

  // Calls the slots in the order they were connected.
  void Emit(Args... args) const {
    ++emitting_;
    const std::size_t n = slots_.size();  // slots connected now go to pending_
    for (std::size_t i = 0; i < n; ++i)
      if (slots_[i].alive) slots_[i].fn(args...);
    --emitting_;
    Compact();
  }
  void operator()(Args... args) const { Emit(std::forward<Args>(args)...); }

 private:
  struct Entry {
    Id id;
    Slot fn;
    bool alive;
  };

  void Compact() const {
    if (emitting_ > 0) return;
    if (dirty_) {
      std::erase_if(slots_, [](const Entry& e) { return !e.alive; });
      dirty_ = false;
    }
    if (!pending_.empty()) {
      for (auto& p : pending_)
        if (p.alive) slots_.push_back(std::move(p));
      pending_.clear();
    }
  }

  mutable std::vector<Entry> slots_;
  mutable std::vector<Entry> pending_;
  mutable int emitting_ = 0;
  mutable bool dirty_ = false;
  Id lastId_ = 0;
};

}  // namespace engine
