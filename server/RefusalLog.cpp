/*
 * Thins out repeated warnings and limits how often an address may act. Both classes work from the
 * time passed in and need no timer: missing tokens are worked out when a bucket is next used.
 */
#include "server/RefusalLog.h"

#include <algorithm>
#include <iterator>

#include "engine/device/Log.h"

namespace server {

bool RefusalLog::Note(const std::string& line, Clock::time_point now) {
  ++unlogged_;
  if (logged_ && now - last_ < std::chrono::seconds(1)) return false;
  engine::Debug::LogWarning(line + "; " + std::to_string(unlogged_) + " " + counted_ + " since the last such line");
  logged_ = true;
  last_ = now;
  unlogged_ = 0;
  return true;
}

// At 10 a minute, a bucket left with 3 tokens has 5 after 12 seconds.
double AddressRate::Refilled(const Bucket& b, Clock::time_point now) const {
  const double minutes = std::chrono::duration<double, std::ratio<60>>(now - b.at).count();
  return std::min<double>(perMinute_, b.tokens + minutes * perMinute_);
}

bool AddressRate::Take(const std::string& address, Clock::time_point now) {
  auto it = buckets_.find(address);
  if (it == buckets_.end()) {
    // A refilled bucket equals a new one, so dropping it gives its address nothing extra.
    if (buckets_.size() >= maxTracked_)
      std::erase_if(buckets_, [&](const auto& kv) { return Refilled(kv.second, now) >= perMinute_; });
    if (buckets_.size() >= maxTracked_) return false;
    it = buckets_.emplace(address, Bucket{static_cast<double>(perMinute_), now}).first;
  }
  Bucket& b = it->second;
  b.tokens = Refilled(b, now);
  b.at = now;
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

}  // namespace server
