/*
 * Turns buffered bytes into frames. Next settles the previous frame, lets Cut check and parse the
 * one at the read index, then steps over it. Compaction would overwrite the bytes a view points
 * to, so unsettled_ puts it off until a later call. After a bad length broken_ stays set and Next
 * reports nothing else.
 */
#include "net/protocol/FrameReader.h"

#include <cstring>

namespace net {
namespace {

// Little-endian: the bytes 18, 0, 0, 0 give 18. The shifts are done unsigned so a high top byte
// cannot overflow a signed int.
int32_t ReadI32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

}  // namespace

FrameReader::FrameReader(int32_t initialSize, int32_t maxFrame) : buff_(initialSize), maxFrame_(maxFrame) {}

void FrameReader::Settle() {
  if (!unsettled_) return;
  unsettled_ = false;
  buff_.CheckAndMoveBytes();
}

void FrameReader::Commit(int32_t n) {
  if (n < 0 || n > buff_.remain()) n = n < 0 ? 0 : buff_.remain();
  buff_.writeIdx += n;
}

FrameReader::Status FrameReader::Next(FrameView& out) {
  if (broken_) return Status::BadLength;
  Settle();
  if (buff_.length() < 4) return Status::NeedMore;
  const Status st = Cut(buff_.ReadPtr(), static_cast<size_t>(buff_.length()), out);
  if (st != Status::Frame) return st;
  buff_.readIdx += out.len;
  unsettled_ = true;
  return Status::Frame;
}

// The caller must have checked that n is at least 4. The other header fields are read only once
// the whole frame is present.
FrameReader::Status FrameReader::Cut(const uint8_t* p, size_t n, FrameView& out) {
  const int32_t len = ReadI32(p);
  if (len < kHeaderSize || len > maxFrame_) {
    broken_ = true;
    badLength_ = len;
    return Status::BadLength;
  }
  if (n < static_cast<size_t>(len)) return Status::NeedMore;

  out.len = len;
  out.type = ReadI32(p + 4);
  // The low half passes through uint32_t, or a negative value would sign-extend over the high
  // half.
  out.sid = static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(ReadI32(p + 8))) |
                                 (static_cast<uint64_t>(static_cast<uint32_t>(ReadI32(p + 12))) << 32));
  out.msgId = static_cast<uint16_t>(p[16] | (p[17] << 8));
  out.body = std::span<const uint8_t>(p + kHeaderSize, static_cast<size_t>(len - kHeaderSize));
  return Status::Frame;
}

// With 2 bytes waiting it returns 2; with 10 bytes of a 50-byte frame, 40.
size_t FrameReader::Missing() const {
  const int32_t have = buff_.length();
  if (have < 4) return static_cast<size_t>(4 - have);
  const int32_t len = ReadI32(buff_.ReadPtr());
  return len > have ? static_cast<size_t>(len - have) : 0;
}

FrameReader::Status FrameReader::Next(Frame& out) {
  FrameView view;
  const Status st = Next(view);
  if (st != Status::Frame) return st;
  out.len = view.len;
  out.type = view.type;
  out.sid = view.sid;
  out.msgId = view.msgId;
  out.body.assign(view.body.begin(), view.body.end());
  // The body is copied by now, so compaction need not wait.
  Settle();
  return Status::Frame;
}

void FrameReader::MakeRoom() {
  Settle();
  // For example, 1020 unread bytes in a buffer of 1024 ask for 2040 and get 2048.
  if (buff_.remain() <= 7) {
    buff_.MoveBytes();
    // Grows only: a buffer that holds little after the move keeps its size
    // rather than being reallocated smaller on every wrap.
    if (buff_.length() * 2 > buff_.capacity) buff_.ReSize(buff_.length() * 2);
    // A tiny buffer that is still full (never the default size) doubles.
    if (buff_.remain() == 0) buff_.ReSize(buff_.capacity * 2);
  }
}

}  // namespace net
