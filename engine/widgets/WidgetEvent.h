#pragma once
// A widget's event (a click, a value change): listeners by id, called in the
// order added. A listener added or removed while the event runs takes effect
// from the next call. Removers stay safe to call after the widget is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class WidgetEvent {
 public:
  using Id = std::uint64_t;
  using Fn = std::function<void(Args...)>;

  WidgetEvent() : impl_(std::make_shared<Impl>()) {}
  WidgetEvent(const WidgetEvent&) = delete;
  WidgetEvent& operator=(const WidgetEvent&) = delete;

  Id AddListener(Fn fn) {
    const Id id = ++impl_->next;
    impl_->entries.push_back({id, std::move(fn), true});
    return id;
  }
  bool RemoveListener(Id id) { return Remove(*impl_, id); }
  void RemoveAllListeners() {
    for (auto& e : impl_->entries) e.alive = false;
    Compact(*impl_);
  }
  std::size_t ListenerCount() const {
    std::size_t n = 0;
    for (auto& e : impl_->entries) n += e.alive;
    return n;
  }
  // A call that removes listener id, harmless once the event is gone.
  std::function<void()> Remover(Id id) const {
    std::weak_ptr<Impl> weak = impl_;
    return [weak, id] {
      if (auto impl = weak.lock()) Remove(*impl, id);
    };
  }

  void Invoke(Args... args) const {
    std::shared_ptr<Impl> keep = impl_;  // a listener may destroy the widget
    ++keep->emitting;
    const std::size_t n = keep->entries.size();
    for (std::size_t i = 0; i < n && i < keep->entries.size(); ++i)
      if (keep->entries[i].alive) {
        Fn fn = keep->entries[i].fn;
        fn(args...);
      }
    --keep->emitting;
    Compact(*keep);
  }
  void Emit(Args... args) const { Invoke(std::forward<Args>(args)...); }

 private:
  struct Entry {
    Id id;
    Fn fn;
    bool alive;
  };
  struct Impl {
    std::vector<Entry> entries;
    Id next = 0;
    int emitting = 0;
  };
  static bool Remove(Impl& impl, Id id) {
    for (auto& e : impl.entries)
      if (e.id == id && e.alive) {
        e.alive = false;
        Compact(impl);
        return true;
      }
    return false;
  }
  static void Compact(Impl& impl) {
    if (impl.emitting > 0) return;
    std::erase_if(impl.entries, [](const Entry& e) { return !e.alive; });
  }
  std::shared_ptr<Impl> impl_;
};

}  // namespace engine
