#pragma once
// One connection's receive side, cut into frames. Each connection owns a small
// fixed buffer that holds every frame up to its size; a larger frame gets a
// buffer of exactly its length, taken from one budget shared by the whole
// server and given back (and freed) as soon as the frame is whole.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "net/protocol/FrameReader.h"

namespace server {

// Bytes of large frames in flight, all connections together.
class ReceiveBudget {
 public:
  explicit ReceiveBudget(size_t limit) : limit_(limit) {}
  bool Take(size_t n) {
    if (n > limit_ - used_) return false;
    used_ += n;
    return true;
  }
  void Give(size_t n) { used_ -= n < used_ ? n : used_; }
  size_t used() const { return used_; }
  size_t limit() const { return limit_; }

 private:
  size_t limit_;
  size_t used_ = 0;
};

class ReceiveBuffer {
 public:
  enum class Status { Frame, NeedMore, BadLength, WaitForBudget };
  static constexpr size_t kOwnSize = 4096;

  explicit ReceiveBuffer(ReceiveBudget& budget, size_t ownSize = kOwnSize);
  ~ReceiveBuffer();
  ReceiveBuffer(const ReceiveBuffer&) = delete;
  ReceiveBuffer& operator=(const ReceiveBuffer&) = delete;

  // Where the next receive may write (never empty unless a frame waits for
  // the budget).
  std::span<uint8_t> WriteSpan();
  void Commit(size_t n);

  // The next whole frame no longer than maxFrame. BadLength: the stream is
  // broken (the length is in BadLength()). WaitForBudget: a large frame
  // cannot start until another connection gives budget back; call Next again.
  Status Next(net::Frame& out, int32_t maxFrame);

  // Bytes of a frame begun but not whole.
  size_t Partial() const;
  int32_t BadLength() const { return badLength_; }
  // Storage beyond the connection's own buffer.
  size_t Extra() const { return big_.capacity(); }
  // Frees a large frame begun (the connection is gone) and gives its budget back.
  void Drop();

 private:
  ReceiveBudget& budget_;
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
