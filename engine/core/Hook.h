#pragma once
// The one way a lower layer calls a higher one: the lower class owns a
// Hook slot, and whoever can answer it (usually app/) installs a function
// and keeps the returned token. Dropping the token restores whatever was
// installed before, so owners never clear hooks by hand and a test's install
// cannot leak into the next test. Tokens may be dropped in any order, and
// may outlive the slot.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Whether the game must install a slot. A required slot still empty once the
// game stands in its world is a wiring fault whether or not anything called
// it yet; an optional one may stay empty (its callers test IsSet() or use
// CallOr, or it answers only while a screen or a tool lives).
enum class Need { required, optional };

class HookSlot;

// Every required slot alive now, so a test can name the ones left empty. Each
// slot is listed from its construction to its destruction.
class RequiredHooks {
 public:
  // The names of the required slots alive now with nothing installed, sorted, each once.
  static std::vector<std::string> Empty();

 private:
  friend class HookSlot;
  struct Registry {
    std::mutex mutex;
    std::vector<const HookSlot*> slots;
  };
  // Never destroyed: slots with static storage leave during exit, in an order no one chooses.
  static Registry& Slots() {
    static Registry* registry = new Registry;
    return *registry;
  }
  static void Add(const HookSlot* slot) {
    Registry& r = Slots();
    std::lock_guard lock(r.mutex);
    r.slots.push_back(slot);
  }
  static void Remove(const HookSlot* slot) {
    Registry& r = Slots();
    std::lock_guard lock(r.mutex);
    for (auto it = r.slots.end(); it != r.slots.begin();) {
      if (*--it == slot) {
        r.slots.erase(it);
        return;
      }
    }
  }
};

// What every slot shares: its need and the name it is listed by (a literal,
// "Owner::slot", written where the slot is declared).
class HookSlot {
 public:
  HookSlot(const HookSlot&) = delete;
  HookSlot& operator=(const HookSlot&) = delete;
  const char* name() const { return name_; }
  Need need() const { return need_; }
  virtual bool IsSet() const = 0;

 protected:
  HookSlot(Need need, const char* name) : name_(name), need_(need) {
    if (need_ == Need::required) RequiredHooks::Add(this);
  }
  ~HookSlot() {
    if (need_ == Need::required) RequiredHooks::Remove(this);
  }

 private:
  const char* name_;
  Need need_;
};

inline std::vector<std::string> RequiredHooks::Empty() {
  Registry& r = Slots();
  std::lock_guard lock(r.mutex);
  std::vector<std::string> names;
  for (const HookSlot* s : r.slots)
    if (!s->IsSet()) names.emplace_back(s->name());
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// Returned by Hook::Install; restores the previous hook when destroyed.
class HookToken {
 public:
  HookToken() = default;
  HookToken(HookToken&& other) noexcept : remove_(std::move(other.remove_)) { other.remove_ = nullptr; }
  HookToken& operator=(HookToken&& other) noexcept {
    if (this != &other) {
      Reset();
      remove_ = std::move(other.remove_);
      other.remove_ = nullptr;
    }
    return *this;
  }
  HookToken(const HookToken&) = delete;
  HookToken& operator=(const HookToken&) = delete;
  ~HookToken() { Reset(); }

  // Uninstalls now.
  void Reset() {
    if (remove_) {
      auto remove = std::move(remove_);
      remove_ = nullptr;
      remove();
    }
  }
  bool Active() const { return static_cast<bool>(remove_); }

  // A registration of another kind that undoes itself the same way: `undo`
  // runs once, when the token is dropped.
  [[nodiscard]] static HookToken Undoing(std::function<void()> undo) { return HookToken(std::move(undo)); }

 private:
  template <class>
  friend class Hook;
  explicit HookToken(std::function<void()> remove) : remove_(std::move(remove)) {}
  std::function<void()> remove_;
};

// The call sites that called a hook with nothing installed. Off unless a
// test turns it on (the boot-to-world test fails on any), so a running game
// pays one branch on such a call. Each site is kept once.
struct UnsetHookCalls {
  struct Site {
    const char* file;
    int line;
  };
  static inline bool recording = false;
  static inline std::vector<Site> sites;
  static void Note(const char* file, int line) {
    if (!recording) return;
    for (const Site& s : sites)
      if (s.line == line && std::strcmp(s.file, file) == 0) return;
    sites.push_back({file, line});
  }
};

template <class Sig>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> final : public HookSlot {
 public:
  using Function = std::function<R(Args...)>;

  // Each slot says, where it is declared, whether the game must install it.
  Hook(Need need, const char* name) : HookSlot(need, name), state_(std::make_shared<State>()) {}

  // The newest install answers; the token's end brings back the one before.
  [[nodiscard]] HookToken Install(Function fn) {
    const uint64_t id = ++state_->next;
    state_->stack.push_back({id, fn ? std::make_shared<const Function>(std::move(fn)) : nullptr});
    std::weak_ptr<State> weak = state_;
    return HookToken([weak, id] {
      if (auto state = weak.lock()) {
        auto& stack = state->stack;
        for (auto it = stack.begin(); it != stack.end(); ++it) {
          if (it->id == id) {
            stack.erase(it);
            break;
          }
        }
      }
    });
  }

  bool IsSet() const override { return !state_->stack.empty() && state_->stack.back().fn; }
  explicit operator bool() const { return IsSet(); }

  // Calls the installed function; unset, returns a value-initialised R (and
  // notes the caller's line; test IsSet() or use CallOr where unset is fine).
  R operator()(Args... args, const char* file = __builtin_FILE(), int line = __builtin_LINE()) const {
    if (!IsSet()) {
      UnsetHookCalls::Note(file, line);
      if constexpr (std::is_void_v<R>) {
        return;
      } else {
        return R{};
      }
    }
    // Held for the call, so the hook may uninstall itself while it runs.
    const std::shared_ptr<const Function> fn = state_->stack.back().fn;
    return (*fn)(std::forward<Args>(args)...);
  }

  // Calls the installed function, or returns `fallback` when unset.
  template <class D>
  R CallOr(D&& fallback, Args... args) const {
    if (!IsSet()) return static_cast<R>(std::forward<D>(fallback));
    const std::shared_ptr<const Function> fn = state_->stack.back().fn;
    return (*fn)(std::forward<Args>(args)...);
  }

 private:
  struct Entry {
    uint64_t id;
    std::shared_ptr<const Function> fn;  // shared, so a call never copies the function
  };
  struct State {
    uint64_t next = 0;
    std::vector<Entry> stack;
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
