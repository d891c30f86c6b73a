#pragma once
// Received frames on their way from the I/O thread to the main thread's pump.
// Frames are kept when cleared, bodies and all, so a queue that is filled,
// dispatched and filled again copies each body into storage that is already
// there: a steady stream allocates nothing.
//
// Not locked: the owner guards the shared queue and swaps it with the pump's.
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "net/protocol/FrameReader.h"

namespace net {

class FrameQueue {
 public:
  // A body kept for reuse above this is given back to the allocator at Clear:
  // one large download must not pin its size in every queued frame slot.
  static constexpr size_t kKeepBodyBytes = 64u << 10;

  // Appends a copy of the frame (its body leaves the reader's buffer).
  void Push(const FrameView& f) {
    if (used_ == frames_.size()) frames_.emplace_back();
    Frame& to = frames_[used_++];
    to.len = f.len;
    to.type = f.type;
    to.sid = f.sid;
    to.msgId = f.msgId;
    to.body.assign(f.body.begin(), f.body.end());
    bytes_ += f.body.size() + kHeaderSize;
  }

  // Cuts every whole frame out of `reader` into the queue. Stops at the
  // first frame still incomplete (NeedMore) or at a broken length (BadLength).
  FrameReader::Status PushAll(FrameReader& reader) {
    FrameView f;
    for (;;) {
      const FrameReader::Status st = reader.Next(f);
      if (st != FrameReader::Status::Frame) return st;
      Push(f);
    }
  }

  // Empties the queue, keeping its frames' storage for the next fill.
  void Clear() {
    for (size_t i = 0; i < used_; ++i) {
      std::vector<uint8_t>& body = frames_[i].body;
      if (body.capacity() > kKeepBodyBytes) std::vector<uint8_t>().swap(body);
    }
    used_ = 0;
    bytes_ = 0;
  }

  void swap(FrameQueue& o) noexcept {
    frames_.swap(o.frames_);
    std::swap(used_, o.used_);
    std::swap(bytes_, o.bytes_);
  }

  std::span<const Frame> Frames() const { return std::span<const Frame>(frames_.data(), used_); }
  size_t Size() const { return used_; }
  bool Empty() const { return used_ == 0; }
  // Bytes the queued frames stand for, headers included.
  size_t Bytes() const { return bytes_; }

 private:
  std::vector<Frame> frames_;  // the first used_ are queued, the rest wait for reuse
  size_t used_ = 0;
  size_t bytes_ = 0;
};

}  // namespace net
