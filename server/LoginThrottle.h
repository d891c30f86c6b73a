#pragma once
// Slows password guessing. Every failed password check is counted against its
// account, against the address it came from, and against the two together; a
// name with no account counts against its address only. After a few failures
// each further check of that pair or address waits, twice as long each time.
// Every address waits for the account's own pace too, so many addresses
// cannot share out the guesses, but one that has logged in to the account
// before and has no failures of its own against it (its owner) is not
// slowed by the others': the owner still gets in during a storm. Checks still in flight count as
// failures of their pair until they are answered, so many connections of one
// address cannot guess side by side. A success clears the pair and the
// account (not the address); failures are forgotten after a quiet while.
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
  size_t maxTracked = 100000;  // accounts, addresses and pairs remembered, each
};

class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  explicit LoginThrottle(ThrottleConfig cfg = {}) : cfg_(cfg) {}

  // Takes a turn for a check of `account` (empty: a name with no account)
  // from `address`: how long the check must wait; nullopt when it would wait
  // past the maximum, or nothing more of it can be remembered (refuse it).
  // Every admitted check ends with Failed or Succeeded, with the same arguments.
  // `known`: the address has logged in to the account before.
  std::optional<Clock::duration> Admit(const std::string& account, const std::string& address, Clock::time_point now,
                                       bool known = false);
  // Returns the failures in a row of the account so far (of the address, for no account).
  int Failed(const std::string& account, const std::string& address, Clock::time_point now);
  void Succeeded(const std::string& account, const std::string& address);

  Clock::duration DelayAfter(int failures) const;
  // Entries remembered, all kinds together.
  size_t Tracked() const { return accounts_.entries.size() + addresses_.entries.size() + pairs_.entries.size(); }

 private:
  struct Entry {
    int failures = 0;
    int inFlight = 0;
    Clock::time_point nextTurn{};
    Clock::time_point lastFailure{};
    Clock::time_point lastUse{};
  };
  struct Map {
    std::unordered_map<std::string, Entry> entries;
    // Set when a prune found nothing to forget: no new entry until then, so
    // a full map is not walked again for every newcomer.
    Clock::time_point fullUntil{};
  };
  // The entry of key, made when missing; null when the map is full of entries
  // that must be kept.
  Entry* Get(Map& m, const std::string& key, Clock::time_point now);
  void Prune(Map& m, Clock::time_point now);
  bool Forgettable(const Entry& e, Clock::time_point now) const;
  static Entry* Find(Map& m, const std::string& key);
  static std::string PairKey(const std::string& account, const std::string& address);

  ThrottleConfig cfg_;
  Map accounts_;
  Map addresses_;
  Map pairs_;
};

}  // namespace server
