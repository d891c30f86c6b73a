#pragma once
// Slows password guessing. Every failed password check (or unknown account)
// is counted against its account and against the address it came from; after
// a few failures each further check of that account or address waits, twice
// as long each time. Checks of one account still in flight count as its
// failures until they are answered, so many connections cannot guess one
// account side by side. A success clears the account's count (not the
// address's); failures are forgotten after a quiet while.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>

namespace server {

struct ThrottleConfig {
  int freeFailures = 3;  // failures before any delay
  std::chrono::milliseconds firstDelay{1000};
  std::chrono::milliseconds maxDelay{60000};  // a wait beyond this is refused outright
  std::chrono::seconds forgetAfter{900};
  size_t maxTracked = 100000;  // accounts and addresses remembered, each
};

class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  explicit LoginThrottle(ThrottleConfig cfg = {}) : cfg_(cfg) {}

  // Takes a turn for a check of `account` from `address`: how long the check
  // must wait; nullopt when it would wait past the maximum (refuse it). Every
  // admitted check ends with Failed or Succeeded.
  std::optional<Clock::duration> Admit(const std::string& account, const std::string& address, Clock::time_point now);
  // Returns the failures in a row of the account so far.
  int Failed(const std::string& account, const std::string& address, Clock::time_point now);
  void Succeeded(const std::string& account, const std::string& address);

  Clock::duration DelayAfter(int failures) const;

 private:
  struct Entry {
    int failures = 0;
    int inFlight = 0;
    Clock::time_point nextTurn{};
    Clock::time_point lastFailure{};
  };
  using Map = std::unordered_map<std::string, Entry>;
  Entry& Get(Map& m, const std::string& key, Clock::time_point now);
  void Prune(Map& m, Clock::time_point now);
  static void Done(Map& m, const std::string& key);

  ThrottleConfig cfg_;
  Map accounts_;
  Map addresses_;
};

}  // namespace server
