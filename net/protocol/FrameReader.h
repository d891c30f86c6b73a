#pragma once
// Cuts a received byte stream into frames. The frame: int32 len (whole frame,
// header included), int32 type, int64 sid, uint16 msgId, then len - 18 body
// bytes. Feed it through its receive buffer (WritePtr/WriteRoom, Commit), take
// frames with Next, then call MakeRoom before the next receive.
//
// A length under 18 or over the protocol maximum is a broken stream: Next
// reports BadLength (as soon as the 4 length bytes are in) and the owner
// closes the connection. The buffer therefore never grows past about twice
// the largest frame.
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "net/protocol/ByteArray.h"
#include "net/protocol/Proto.h"

namespace net {

struct Frame {
  int32_t len = 0;
  int32_t type = 0;
  int64_t sid = 0;
  uint16_t msgId = 0;
  std::vector<uint8_t> body;
};

// A frame whose body stays in the reader's buffer: valid until the next call
// on the reader.
struct FrameView {
  int32_t len = 0;
  int32_t type = 0;
  int64_t sid = 0;
  uint16_t msgId = 0;
  std::span<const uint8_t> body;
};

class FrameReader {
 public:
  enum class Status { Frame, NeedMore, BadLength };

  explicit FrameReader(int32_t initialSize = ByteArray::DEFAULT_SIZE, int32_t maxFrame = kMaxFrameLength);

  // Where the next receive may write, and how much.
  uint8_t* WritePtr() {
    Settle();
    return buff_.WritePtr();
  }
  int32_t WriteRoom() const { return buff_.remain(); }
  // A receive wrote n bytes at WritePtr.
  void Commit(int32_t n);

  // The next whole frame, when one is buffered: copied out, or seen in place.
  Status Next(Frame& out);
  Status Next(FrameView& out);

  // Before re-arming a receive: compact, and grow while the buffer is nearly
  // full so a frame larger than the buffer can arrive.
  void MakeRoom();

  // Takes bytes the caller already holds (tests, fuzzing, benches), calling
  // `onFrame` for every whole frame: with a FrameView when it takes one, else
  // with a Frame. While no partial frame is waiting, whole frames are read
  // where they stand in `bytes` (a view then points into them); only a frame
  // cut off at the end is copied in, to be finished by the next call.
  // Returns false at a bad length; the rest is not read.
  template <class F>
  bool Feed(std::span<const uint8_t> bytes, F&& onFrame);

  int32_t BadLength() const { return badLength_; }
  // Bytes of a partial frame still waiting.
  int32_t Pending() const { return buff_.length(); }
  const ByteArray& Buffer() const { return buff_; }
  int32_t MaxFrame() const { return maxFrame_; }

 private:
  // Compaction after a frame waits for the next call, so a view stays valid.
  void Settle();
  // The frame at p when its 4 length bytes are among the n present: Frame
  // when all of it is, NeedMore when not, BadLength (noted) for a length out
  // of range.
  Status Cut(const uint8_t* p, size_t n, FrameView& out);
  // Bytes that would finish the frame waiting in the buffer: its length
  // field first, then the rest of it.
  size_t Missing() const;

  ByteArray buff_;
  int32_t maxFrame_;
  bool unsettled_ = false;
  int32_t badLength_ = 0;
  bool broken_ = false;
};

template <class F>
bool FrameReader::Feed(std::span<const uint8_t> bytes, F&& onFrame) {
  size_t at = 0;
  using Out = std::conditional_t<std::is_invocable_v<F&, const FrameView&>, FrameView, Frame>;
  Out frame;
  FrameView view;
  while (true) {
    for (;;) {
      const Status st = Next(frame);
      if (st == Status::BadLength) return false;
      if (st == Status::NeedMore) break;
      onFrame(frame);
    }
    // Nothing waits in the buffer: the frames whole in `bytes` need no copy.
    while (buff_.length() == 0 && bytes.size() - at >= 4) {
      const Status st = Cut(bytes.data() + at, bytes.size() - at, view);
      if (st == Status::BadLength) return false;
      if (st == Status::NeedMore) break;
      at += static_cast<size_t>(view.len);
      if constexpr (std::is_same_v<Out, FrameView>) {
        onFrame(view);
      } else {
        frame.len = view.len;
        frame.type = view.type;
        frame.sid = view.sid;
        frame.msgId = view.msgId;
        frame.body.assign(view.body.begin(), view.body.end());
        onFrame(frame);
      }
    }
    if (at == bytes.size()) return true;
    MakeRoom();
    // Only what finishes the waiting frame (or its length) is copied in, so
    // the frames after it are read in place again.
    size_t n = static_cast<size_t>(WriteRoom());
    if (n > bytes.size() - at) n = bytes.size() - at;
    const size_t want = Missing();
    if (want > 0 && n > want) n = want;
    std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + n),
              WritePtr());
    Commit(static_cast<int32_t>(n));
    at += n;
  }
}

}  // namespace net
