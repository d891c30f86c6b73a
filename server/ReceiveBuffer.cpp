/*
 * Collects received bytes and cuts them into frames by the length that starts each one. The caller
 * writes into WriteSpan, reports the count to Commit, then calls Next until it stops returning a
 * frame. Bytes sit in own_ between start_ and end_, or in big_ while one large frame is being
 * filled; big_.size() is also the amount owed to the budget.
 */
#include "server/ReceiveBuffer.h"

#include <cstring>
#include <utility>

namespace server {
namespace {

int32_t ReadI32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

// The header fields and the body of a whole frame at p.
void Cut(const uint8_t* p, size_t len, net::Frame& out) {
  KeldMemoryStream header(std::span<const uint8_t>(p, net::kHeaderSize));
  out.len = header.ReadInt();
  out.type = header.ReadInt();
  out.sid = header.ReadLong();
  out.msgId = header.ReadUShort();
  out.body.assign(p + net::kHeaderSize, p + len);
}

}  // namespace

// The own buffer is never smaller than a header. own_ is sized from ownSize_, so that field must
// stay declared before it.
ReceiveBuffer::ReceiveBuffer(ReceiveBudget& budget, size_t ownSize, std::string owner)
    : budget_(budget),
      owner_(std::move(owner)),
      ownSize_(ownSize < static_cast<size_t>(net::kHeaderSize) ? static_cast<size_t>(net::kHeaderSize) : ownSize),
      own_(new uint8_t[ownSize_]) {}

ReceiveBuffer::~ReceiveBuffer() { budget_.Give(big_.size(), owner_); }

std::span<uint8_t> ReceiveBuffer::WriteSpan() {
  // Only the rest of the large frame is offered, so bytes of the following frame cannot land in
  // big_.
  if (!big_.empty()) return {big_.data() + bigFill_, big_.size() - bigFill_};
  if (start_ > 0) {
    // Moving the unread bytes to the front makes all free room one piece; the ranges may overlap,
    // hence memmove.
    std::memmove(own_.get(), own_.get() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
  }
  return {own_.get() + end_, ownSize_ - end_};
}

void ReceiveBuffer::Commit(size_t n) {
  if (!big_.empty())
    bigFill_ += n < big_.size() - bigFill_ ? n : big_.size() - bigFill_;
  else
    end_ += n < ownSize_ - end_ ? n : ownSize_ - end_;
}

void ReceiveBuffer::Drop() {
  budget_.Give(big_.size(), owner_);
  std::vector<uint8_t>().swap(big_);
  bigFill_ = 0;
}

size_t ReceiveBuffer::Waiting() const {
  if (broken_ || !big_.empty() || end_ - start_ < 4) return 0;
  const int32_t len = ReadI32(own_.get() + start_);
  return len > 0 && static_cast<size_t>(len) > ownSize_ ? static_cast<size_t>(len) : 0;
}

size_t ReceiveBuffer::Partial() const { return big_.empty() ? end_ - start_ : bigFill_; }

ReceiveBuffer::Status ReceiveBuffer::Next(net::Frame& out, int32_t maxFrame) {
  if (broken_) return Status::BadLength;
  if (!big_.empty()) {
    if (bigFill_ < big_.size()) return Status::NeedMore;
    Cut(big_.data(), big_.size(), out);
    budget_.Give(big_.size(), owner_);
    std::vector<uint8_t>().swap(big_);  // freed, not kept for the next one
    bigFill_ = 0;
    return Status::Frame;
  }
  const size_t have = end_ - start_;
  if (have < 4) return Status::NeedMore;
  const uint8_t* p = own_.get() + start_;
  const int32_t len = ReadI32(p);
  if (len < net::kHeaderSize || len > maxFrame) {
    // A bad length leaves no way to find the next frame's start, so broken_ stays set and later
    // calls fail too.
    badLength_ = len;
    broken_ = true;
    return Status::BadLength;
  }
  const auto n = static_cast<size_t>(len);
  if (n <= ownSize_) {
    if (have < n) return Status::NeedMore;
    Cut(p, n, out);
    start_ += n;
    if (start_ == end_) start_ = end_ = 0;
    return Status::Frame;
  }
  // Larger than the own buffer: everything held is the start of this frame.
  if (!budget_.Take(n, owner_)) return Status::AwaitBudget;
  // With 4096 bytes held of a 10000-byte frame, those are copied and WriteSpan then offers the
  // other 5904.
  big_.resize(n);
  std::memcpy(big_.data(), p, have);
  bigFill_ = have;
  start_ = end_ = 0;
  return Status::NeedMore;
}

}  // namespace server
