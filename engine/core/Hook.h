#pragma once
// The one way a lower layer calls a higher one: the lower class owns a
// Hook slot, and whoever can answer it (usually app/) installs a function
// and keeps the returned token. Dropping the token restores whatever was
// installed before, so owners never clear hooks by hand and a test's install
// cannot leak into the next test. Tokens may be dropped in any order, and
// may outlive the slot.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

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
class Hook<R(Args...)> {
 public:
  using Function = std::function<R(Args...)>;

  Hook() : state_(std::make_shared<State>()) {}
  Hook(const Hook&) = delete;
  Hook& operator=(const Hook&) = delete;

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

  bool IsSet() const { return !state_->stack.empty() && state_->stack.back().fn; }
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
