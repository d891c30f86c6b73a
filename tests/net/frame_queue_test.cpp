// The inbox's frames: what a pump sees after the queue has been filled and
// emptied before, and what a receive's cut leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/client/FrameQueue.h"
#include "net/protocol/Messages.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Body(size_t n, uint8_t fill) { return Bytes(n, fill); }

net::FrameView View(uint16_t id, const Bytes& body) {
  net::FrameView f;
  f.len = static_cast<int32_t>(body.size()) + net::kHeaderSize;
  f.msgId = id;
  f.body = body;
  return f;
}

struct Seen {
  uint16_t id;
  Bytes body;
  bool operator==(const Seen&) const = default;
};

std::vector<Seen> Contents(const net::FrameQueue& q) {
  std::vector<Seen> out;
  for (const net::Frame& f : q.Frames()) out.push_back({f.msgId, f.body});
  return out;
}

// Fills of different shapes one after the other: each fill reads exactly
// what was pushed (a shorter body in a slot that held a longer one leaves
// nothing of it behind), in order, with the slots' storage reused.
TEST(FrameQueue, EachFillReadsExactlyWhatWasPushed) {
  const std::vector<std::vector<Seen>> fills = {
      {{2501, Body(300, 1)}, {199, Body(8, 2)}, {8010, Body(2000, 3)}},
      {{199, Body(8, 4)}, {3101, Body(0, 0)}, {2501, Body(40, 5)}, {8006, Body(700, 6)}},
      {{2501, Body(1, 7)}},
      {},
      {{8010, Body(1999, 8)}, {8010, Body(2001, 9)}},
  };
  net::FrameQueue q;
  const uint8_t* firstSlot = nullptr;
  for (size_t i = 0; i < fills.size(); ++i) {
    SCOPED_TRACE("fill " + std::to_string(i));
    size_t bytes = 0;
    for (const Seen& s : fills[i]) {
      q.Push(View(s.id, s.body));
      bytes += s.body.size() + net::kHeaderSize;
    }
    EXPECT_EQ(Contents(q), fills[i]);
    EXPECT_EQ(q.Bytes(), bytes);
    if (i == 0) firstSlot = q.Frames()[0].body.data();
    if (i == 1) EXPECT_EQ(q.Frames()[0].body.data(), firstSlot) << "the slot's body storage is reused";
    q.Clear();
    EXPECT_TRUE(q.Empty());
    EXPECT_EQ(q.Bytes(), 0u);
  }
}

// One large download does not stay pinned in its slot after the pump.
TEST(FrameQueue, LargeBodiesAreGivenBackAtClear) {
  net::FrameQueue q;
  const Bytes big = Body(net::FrameQueue::kKeepBodyBytes + 1, 1);
  const Bytes small = Body(100, 2);
  q.Push(View(8010, big));
  q.Push(View(199, small));
  q.Clear();
  q.Push(View(199, Body(1, 3)));
  q.Push(View(199, Body(1, 4)));
  EXPECT_LT(q.Frames()[0].body.capacity(), net::FrameQueue::kKeepBodyBytes);
  EXPECT_GE(q.Frames()[1].body.capacity(), small.size());
}

// A receive's cut takes the whole frames and leaves a partial one waiting;
// a broken length stops it after the frames before it.
TEST(FrameQueue, PushAllTakesWholeFramesAndStopsAtABrokenLength) {
  MsgPong pong;
  pong.nowtime = 77;
  const Bytes frame = *net::BuildFrame(pong);
  Bytes stream = frame;
  stream.insert(stream.end(), frame.begin(), frame.end());
  stream.insert(stream.end(), frame.begin(), frame.begin() + 5);

  net::FrameReader reader;
  std::copy(stream.begin(), stream.end(), reader.WritePtr());
  reader.Commit(static_cast<int32_t>(stream.size()));
  net::FrameQueue q;
  EXPECT_EQ(q.PushAll(reader), net::FrameReader::Status::NeedMore);
  EXPECT_EQ(q.Size(), 2u);
  EXPECT_EQ(reader.Pending(), 5);
  EXPECT_EQ(q.Frames()[1].body, pong.ToArray());

  const Bytes broken = {0x05, 0, 0, 0};  // shorter than a header
  reader.MakeRoom();
  std::copy(frame.begin() + 5, frame.end(), reader.WritePtr());
  reader.Commit(static_cast<int32_t>(frame.size() - 5));
  reader.MakeRoom();
  std::copy(broken.begin(), broken.end(), reader.WritePtr());
  reader.Commit(4);
  EXPECT_EQ(q.PushAll(reader), net::FrameReader::Status::BadLength);
  EXPECT_EQ(q.Size(), 3u);
  EXPECT_EQ(reader.BadLength(), 5);
}

// Frames whole in the bytes handed over are read where they stand; one cut
// off at the end is finished from the reader's buffer by the next call, after
// which reading in place resumes.
TEST(FrameReader, WholeFramesAreReadInPlace) {
  MsgChatNotify line;
  line.chatMessage = "今天的松果镇天气很好";
  const Bytes frame = *net::BuildFrame(line);
  Bytes stream;
  for (int i = 0; i < 4; ++i) stream.insert(stream.end(), frame.begin(), frame.end());
  const size_t cut = frame.size() + frame.size() / 2;  // inside the second frame

  net::FrameReader reader;
  std::vector<bool> inPlace;
  const auto feed = [&](size_t from, size_t to) {
    const uint8_t* lo = stream.data() + from;
    const uint8_t* hi = stream.data() + to;
    return reader.Feed(std::span<const uint8_t>(lo, hi), [&](const net::FrameView& f) {
      EXPECT_EQ(MsgChatNotify::GetProto(f.body), line);
      inPlace.push_back(f.body.data() >= lo && f.body.data() + f.body.size() <= hi);
    });
  };
  ASSERT_TRUE(feed(0, cut));
  ASSERT_TRUE(feed(cut, stream.size() - 3));
  ASSERT_TRUE(feed(stream.size() - 3, stream.size()));
  EXPECT_EQ(inPlace, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(reader.Pending(), 0);
}

}  // namespace
