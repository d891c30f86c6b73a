#pragma once
// One connection's receive side, cut into frames. Each connection owns a small
// fixed buffer that holds every frame up to its size; a larger frame gets a
// buffer of exactly its length, taken from one budget shared by the whole
// server and given back (and freed) as soon as the frame is whole.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/protocol/FrameReader.h"

namespace server {

// Bytes of large frames in flight, all connections together, and each
// owner's (an address's) part of them: one host holding many connections
// cannot take the whole budget. An owner that holds nothing may always start
// one frame that fits the budget, whatever its share.
class ReceiveBudget {
 public:
  explicit ReceiveBudget(size_t limit, size_t sharePerOwner = SIZE_MAX) : limit_(limit), share_(sharePerOwner) {}
  bool Fits(size_t n, const std::string& owner = {}) const {
    if (n > limit_ - used_) return false;
    const size_t held = Held(owner);
    return held == 0 || (n <= share_ && held <= share_ - n);
  }
  bool Take(size_t n, const std::string& owner = {}) {
    if (!Fits(n, owner)) return false;
    used_ += n;
    held_[owner] += n;
    return true;
  }
  void Give(size_t n, const std::string& owner = {}) {
    used_ -= n < used_ ? n : used_;
    auto it = held_.find(owner);
    if (it == held_.end()) return;
    if (n >= it->second)
      held_.erase(it);
    else
      it->second -= n;
  }
  size_t used() const { return used_; }
  size_t limit() const { return limit_; }
  size_t Held(const std::string& owner) const {
    auto it = held_.find(owner);
    return it == held_.end() ? 0 : it->second;
  }

 private:
  size_t limit_;
  size_t share_;
  size_t used_ = 0;
  std::unordered_map<std::string, size_t> held_;
};

class ReceiveBuffer {
 public:
  enum class Status { Frame, NeedMore, BadLength, AwaitBudget };
  static constexpr size_t kOwnSize = 4096;

  // `owner` is whose share of the budget a large frame takes.
  explicit ReceiveBuffer(ReceiveBudget& budget, size_t ownSize = kOwnSize, std::string owner = {});
  ~ReceiveBuffer();
  ReceiveBuffer(const ReceiveBuffer&) = delete;
  ReceiveBuffer& operator=(const ReceiveBuffer&) = delete;

  // Where the next receive may write (never empty unless a frame waits for
  // the budget).
  std::span<uint8_t> WriteSpan();
  void Commit(size_t n);

  // The next whole frame no longer than maxFrame. BadLength: the stream is
  // broken (the length is in BadLength()). AwaitBudget: a large frame
  // cannot start until another connection gives budget back; call Next again.
  Status Next(net::Frame& out, int32_t maxFrame);

  // Bytes of a frame begun but not whole.
  size_t Partial() const;
  int32_t BadLength() const { return badLength_; }
  // Storage beyond the connection's own buffer.
  size_t Extra() const { return big_.capacity(); }
  // The length of a large frame waiting for the budget (0 when none waits).
  size_t Waiting() const;
  // Frees a large frame begun (the connection is gone) and gives its budget back.
  void Drop();

 private:
  ReceiveBudget& budget_;
  std::string owner_;
  size_t ownSize_;
  std::unique_ptr<uint8_t[]> own_;
  size_t start_ = 0;
  size_t end_ = 0;
  std::vector<uint8_t> big_;  // a frame larger than the own buffer
  size_t bigFill_ = 0;
  int32_t badLength_ = 0;
  bool broken_ = false;
};

}  // namespace server
