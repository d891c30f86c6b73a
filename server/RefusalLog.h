#pragma once
// One kind of refusal (or of failed check), logged at most once a second with
// how many there were since the last line: a flood of refusals must not
// become a flood of lines.
#include <chrono>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>

namespace server {

class RefusalLog {
 public:
  using Clock = std::chrono::steady_clock;
  // `counted`: the word the count goes with ("12 refused since the last such line").
  explicit RefusalLog(std::string counted = "refused") : counted_(std::move(counted)) {}
  // Counts one refusal; logs `line` (as a warning) when a second has passed
  // since the last line of this kind. True when it logged.
  bool Note(const std::string& line, Clock::time_point now = Clock::now());

 private:
  std::string counted_;
  Clock::time_point last_{};
  bool logged_ = false;
  size_t unlogged_ = 0;
};

// How many of one kind each address may do in a window (registrations): a
// bucket per address that fills at `perMinute` and holds as many. The buckets
// remembered are bounded; a full bucket is forgotten first.
class AddressRate {
 public:
  using Clock = std::chrono::steady_clock;
  AddressRate(int perMinute, size_t maxTracked) : perMinute_(perMinute), maxTracked_(maxTracked) {}
  // Takes one; false when the address has none left (or nothing more can be remembered).
  bool Take(const std::string& address, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens = 0;
    Clock::time_point at{};
  };
  double Refilled(const Bucket& b, Clock::time_point now) const;
  int perMinute_;
  size_t maxTracked_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace server
