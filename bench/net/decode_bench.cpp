// Cutting and decoding a received stream of mixed frames, beside a memcpy of
// the same bytes in the same run (the limit).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "bench/common/AllocationCount.h"
#include "engine/device/Log.h"
#include "net/client/ChatHandlers.h"
#include "net/client/FrameQueue.h"
#include "net/client/FriendHandlers.h"
#include "net/client/NetManager.h"
#include "net/client/ReceivedRecord.h"
#include "net/client/SocketDispatcher.h"
#include "net/protocol/FrameReader.h"
#include "net/protocol/Messages.h"
#include "net/protocol/RecordPool.h"

namespace {

using Bytes = std::vector<uint8_t>;

template <class R>
void Append(Bytes& out, const R& rec) {
  const auto f = *net::BuildFrame(rec);
  out.insert(out.end(), f.begin(), f.end());
}

// A stream like the one at login and during play: pongs, chat pushes, item and
// scene downloads, friend lists.
Bytes MixedStream(int rounds, int* frames) {
  Bytes out;
  MsgPong pong;
  pong.nowtime = 12345;
  MsgChatNotify chat;
  chat.channel = 1;
  chat.chattype = 1;
  chat.chatMessage = "今天的松果镇天气很好，大家一起去钓鱼吧！";
  chat.playerInfo.name = "阿福";
  MsgSceneDataRsp scene;
  scene.map_id = 30001;
  for (int i = 0; i < 40; ++i)
    scene.tempBaseData.emplace_back(1000 + i, "{\"ind\":" + std::to_string(1000 + i) +
                                                  ",\"itd\":3001,\"n\":1,\"l\":0,\"x\":12,\"z\":7,\"p\":10}");
  scene.lenArray = 40;
  MsgItemDataRsp items;
  for (int i = 0; i < 20; ++i) items.tempBaseData.emplace_back(i, "{\"id\":3001,\"lv\":2,\"st\":1700000000}");
  items.lenArray = 20;
  GCFriendListRsp friends;
  for (int i = 0; i < 10; ++i) {
    PlayerFriend f;
    f.playerId = i;
    f.roleName = "玩家" + std::to_string(i);
    f.level = 12;
    friends.friendList.push_back(f);
  }
  int n = 0;
  for (int r = 0; r < rounds; ++r) {
    Append(out, pong);
    Append(out, chat);
    Append(out, scene);
    Append(out, items);
    Append(out, friends);
    Append(out, chat);
    n += 6;
  }
  *frames = n;
  return out;
}

template <class R>
void DecodeAs(const net::FrameView& f) {
  net::DecodeStatus st;
  benchmark::DoNotOptimize(R::GetProto(f.body, &st));
  if (!st.ok()) std::abort();
}

void Decode(const net::FrameView& f) {
  switch (f.msgId) {
    case ProtoCodeDef::MsgPong: return DecodeAs<MsgPong>(f);
    case ProtoCodeDef::MsgChatNotify: return DecodeAs<MsgChatNotify>(f);
    case ProtoCodeDef::MsgSceneDataRsp: return DecodeAs<MsgSceneDataRsp>(f);
    case ProtoCodeDef::MsgItemDataRsp: return DecodeAs<MsgItemDataRsp>(f);
    case ProtoCodeDef::GCFriendListRsp: return DecodeAs<GCFriendListRsp>(f);
    default: return;
  }
}

// Hands the stream to `onReceive` in receives of at most `piece` bytes, with
// the connection's one reader. After each pass the same bytes are copied in the
// same pieces (the limit), timed apart from the pass, so `x_memcpy` compares the
// two at the same moments of a shared machine's load: one copy untimed to warm
// the caches the pass left, then the quickest of three, as BM_MemcpyStream's hot
// loop runs, so `x_memcpy` agrees with the rows' ratio to BM_MemcpyStream.
// `allocs/frame` counts operator new calls while frames are decoded.
// `betweenPasses` runs untimed after each pass.
template <class F, class G>
void RunReceive(benchmark::State& state, F&& onReceive, G&& betweenPasses) {
  using Clock = std::chrono::steady_clock;
  int frames = 0;
  const Bytes stream = MixedStream(200, &frames);
  const size_t piece = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> to(stream.size());
  // One connection's reader, as the client keeps it.
  net::FrameReader reader;
  Clock::duration decoding{}, copying{};
  const long long allocationsBefore = bench::Allocations();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (size_t at = 0; at < stream.size(); at += piece)
      onReceive(reader, std::span<const uint8_t>(stream.data() + at, std::min(piece, stream.size() - at)));
    const auto t1 = Clock::now();
    state.PauseTiming();
    betweenPasses();
    auto copyOnce = [&] {
      for (size_t at = 0; at < stream.size(); at += piece)
        std::memcpy(to.data() + at, stream.data() + at, std::min(piece, stream.size() - at));
      benchmark::ClobberMemory();
    };
    copyOnce();
    Clock::duration quickest = Clock::duration::max();
    for (int k = 0; k < 3; ++k) {
      const auto c0 = Clock::now();
      copyOnce();
      quickest = std::min(quickest, Clock::now() - c0);
    }
    copying += quickest;
    decoding += t1 - t0;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * frames, benchmark::Counter::kIsRate);
  state.counters["allocs/frame"] = static_cast<double>(bench::Allocations() - allocationsBefore) /
                                  (static_cast<double>(state.iterations()) * frames);
  state.counters["x_memcpy"] =
      static_cast<double>(decoding.count()) / static_cast<double>(std::max<Clock::rep>(1, copying.count()));
}

// Every whole frame of each receive decoded by `onFrame`, read where it
// stands (a frame cut off by the receive's end is finished in the reader's
// buffer).
template <class F>
void RunDecode(benchmark::State& state, F&& onFrame) {
  RunReceive(
      state, [&](net::FrameReader& reader, std::span<const uint8_t> bytes) { reader.Feed(bytes, onFrame); }, [] {});
}

// A socket receive: the bytes written into the reader's own buffer.
void Receive(net::FrameReader& reader, std::span<const uint8_t> bytes) {
  for (size_t at = 0; at < bytes.size();) {
    reader.MakeRoom();
    const size_t n = std::min(bytes.size() - at, static_cast<size_t>(reader.WriteRoom()));
    std::memcpy(reader.WritePtr(), bytes.data() + at, n);
    reader.Commit(static_cast<int32_t>(n));
    at += n;
  }
}

// Receives of at most `piece` bytes, as a socket delivers them.
void BM_DecodeMixedFrames(benchmark::State& state) {
  RunDecode(state, Decode);
}
BENCHMARK(BM_DecodeMixedFrames)->Arg(1460)->Arg(65536);

// The same, decoding each kind of message into one record kept from frame to
// frame, so the records' lists and texts' memory are reused: what the decoder
// costs without the allocator.
struct KeptRecords {
  MsgPong pong;
  MsgChatNotify chat;
  MsgSceneDataRsp scene;
  MsgItemDataRsp items;
  GCFriendListRsp friends;

  template <class R>
  void Into(const net::FrameView& f, R& rec) {
    net::DecodeStatus st;
    R::GetProto(f.body, rec, &st);
    benchmark::DoNotOptimize(rec);
    if (!st.ok()) std::abort();
  }
  void operator()(const net::FrameView& f) {
    switch (f.msgId) {
      case ProtoCodeDef::MsgPong: return Into(f, pong);
      case ProtoCodeDef::MsgChatNotify: return Into(f, chat);
      case ProtoCodeDef::MsgSceneDataRsp: return Into(f, scene);
      case ProtoCodeDef::MsgItemDataRsp: return Into(f, items);
      case ProtoCodeDef::GCFriendListRsp: return Into(f, friends);
      default: return;
    }
  }
};

void BM_DecodeMixedFramesIntoKeptRecords(benchmark::State& state) {
  KeptRecords kept;
  RunDecode(state, [&](const net::FrameView& f) { kept(f); });
}
BENCHMARK(BM_DecodeMixedFramesIntoKeptRecords)->Arg(1460)->Arg(65536);

// New records from a pooled record set: each frame is decoded into a record
// handed out by its kind's pool and given back when the consumer drops it. The
// consumer holds the last four records it was given (a handler queue that
// lags), so the pools serve several records at once.
struct PooledRecords {
  net::RecordPool<MsgPong> pong;
  net::RecordPool<MsgChatNotify> chat;
  net::RecordPool<MsgSceneDataRsp> scene;
  net::RecordPool<MsgItemDataRsp> items;
  net::RecordPool<GCFriendListRsp> friends;
  // Declared after the pools: dropped first.
  net::RecordPool<MsgPong>::Handle lastPong[4];
  net::RecordPool<MsgChatNotify>::Handle lastChat[4];
  net::RecordPool<MsgSceneDataRsp>::Handle lastScene[4];
  net::RecordPool<MsgItemDataRsp>::Handle lastItems[4];
  net::RecordPool<GCFriendListRsp>::Handle lastFriends[4];
  unsigned n = 0;

  template <class R, class H>
  void Take(const net::FrameView& f, net::RecordPool<R>& pool, H (&last)[4]) {
    net::DecodeStatus st;
    H h = pool.Decode(f.body, &st);
    benchmark::DoNotOptimize(h.get());
    if (!st.ok()) std::abort();
    last[n++ % 4] = std::move(h);
  }
  void operator()(const net::FrameView& f) {
    switch (f.msgId) {
      case ProtoCodeDef::MsgPong: return Take(f, pong, lastPong);
      case ProtoCodeDef::MsgChatNotify: return Take(f, chat, lastChat);
      case ProtoCodeDef::MsgSceneDataRsp: return Take(f, scene, lastScene);
      case ProtoCodeDef::MsgItemDataRsp: return Take(f, items, lastItems);
      case ProtoCodeDef::GCFriendListRsp: return Take(f, friends, lastFriends);
      default: return;
    }
  }
};

void BM_DecodeMixedFramesIntoPooledRecords(benchmark::State& state) {
  PooledRecords pooled;
  RunDecode(state, [&](const net::FrameView& f) { pooled(f); });
}
BENCHMARK(BM_DecodeMixedFramesIntoPooledRecords)->Arg(1460)->Arg(65536);

// A login hub handler's read of its message: the record from its kind's pool.
template <class R>
void HubHandler(const std::vector<uint8_t>& body) {
  net::DecodeStatus st;
  const auto rec = net::DecodeReceived<R>(body, &st);
  benchmark::DoNotOptimize(rec.get());
  if (!st.ok()) std::abort();
}

// The game's own receive path, as NetManager runs it: each receive's whole
// frames copied into the inbox's kept frames under its lock, the pump taking
// the inbox in exchange for its last batch, and every message through the
// pump's dispatch step (its log line, SocketDispatcher) into the handlers
// registered for it. Chat pushes and friend lists go to the game's chat and
// friend handlers, which keep the lines and lists in NetManager; pongs and
// downloads, which the login hub handles, to handlers that read their record
// the way the hub's helper does. The pump runs after every receive (the game
// pumps once a frame, so this is the most it pays). Log lines are recorded in
// memory, not printed, and the kept chat lines are dropped between passes.
void BM_GameReceivePath(benchmark::State& state) {
  SocketDispatcher::Clear();
  ChatHandlers::RegisterAll();
  FriendHandlers::RegisterAll();
  SocketDispatcher::AddEventListener(ProtoCodeDef::MsgPong, &HubHandler<MsgPong>);
  SocketDispatcher::AddEventListener(ProtoCodeDef::MsgSceneDataRsp, &HubHandler<MsgSceneDataRsp>);
  SocketDispatcher::AddEventListener(ProtoCodeDef::MsgItemDataRsp, &HubHandler<MsgItemDataRsp>);
  engine::LogCapture log(true);
  std::mutex inboxMutex;
  net::FrameQueue inbox, batch;
  NetManager& nm = NetManager::Instance();
  RunReceive(
      state,
      [&](net::FrameReader& reader, std::span<const uint8_t> bytes) {
        Receive(reader, bytes);
        {
          std::lock_guard lock(inboxMutex);
          if (inbox.PushAll(reader) != net::FrameReader::Status::NeedMore) std::abort();
        }
        {
          std::lock_guard lock(inboxMutex);
          batch.swap(inbox);
        }
        for (const net::Frame& m : batch.Frames()) NetManager::DispatchReceived(m);
        batch.Clear();
      },
      [&] {
        nm.TempWorldChatList.clear();
        log.Clear();
      });
  SocketDispatcher::Clear();
  nm.ClearSession();
}
BENCHMARK(BM_GameReceivePath)->Arg(1460)->Arg(65536);

// Cutting only, no record decoding.
void BM_CutFrames(benchmark::State& state) {
  int frames = 0;
  const Bytes stream = MixedStream(200, &frames);
  net::FrameReader reader;
  for (auto _ : state) {
    reader.Feed(stream, [](const net::FrameView& f) { benchmark::DoNotOptimize(f.body.data()); });
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CutFrames);

// The limit: the same bytes copied once, in the same pieces.
void BM_MemcpyStream(benchmark::State& state) {
  int frames = 0;
  const Bytes stream = MixedStream(200, &frames);
  const size_t piece = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> to(stream.size());
  for (auto _ : state) {
    for (size_t at = 0; at < stream.size(); at += piece)
      std::memcpy(to.data() + at, stream.data() + at, std::min(piece, stream.size() - at));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MemcpyStream)->Arg(1460)->Arg(65536);

}  // namespace

BENCHMARK_MAIN();
