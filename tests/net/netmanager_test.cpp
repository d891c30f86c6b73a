// The client transport against a scripted peer on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FakeServer.h"
#include "NetPump.h"
#include "engine/device/Log.h"
#include "net/client/NetManager.h"
#include "net/client/SocketDispatcher.h"
#include "net/protocol/Messages.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Meant for records that BuildFrame accepts, since the optional is dereferenced without a check.
template <class R>
Bytes FrameOf(const R& rec) {
  return *net::BuildFrame(rec);
}

// Joins frames into one buffer, so that a single Send hands them to the peer's socket together.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Fixture holding a NetManager, a scripted server and counters for what the manager reports. The
// manager and the dispatcher's handler table are shared by the whole process, so each test clears
// the handlers before and after itself.
class Transport : public ::testing::Test {
 protected:
  void SetUp() override {
    SocketDispatcher::Clear();
    nm_ = &Singleton<NetManager>::EmptyInstance();
    nm_->AddEventListener(NetManager::NetEvent::ConnectSucc,
                          NetManager::NetEventListener::Keyed(this, 1, [this](const std::string&) { ++connectSucc_; }));
    nm_->AddEventListener(NetManager::NetEvent::ConnectFail,
                          NetManager::NetEventListener::Keyed(this, 2, [this](const std::string&) { ++connectFail_; }));
    nm_->AddEventListener(NetManager::NetEvent::Close, NetManager::NetEventListener::Keyed(this, 3, [this](const std::string& e) {
                            closeEvents_.push_back(e);
                          }));
  }
  // The listeners capture this fixture, and the manager outlives it. Shutdown therefore comes
  // while the counters and server_ still exist.
  void TearDown() override {
    nm_->Shutdown();
    SocketDispatcher::Clear();
  }

  // Connecting and accepting can run one after the other on one thread, because the system
  // completes a loopback connection from the listening socket's backlog before Accept is called. A
  // failed ASSERT returns from this helper only, not from the test that called it.
  void ConnectAndAccept() {
    nm_->Connect("127.0.0.1", server_.port(), [this] { ++errorActions_; });
    ASSERT_TRUE(nm_->IsConnected());
    ASSERT_TRUE(server_.Accept());
  }

  // Appends each message with this id to got_ as a copy, in the order of dispatch. The id is also
  // part of the key, which keeps handlers for different ids apart.
  void Record(uint16_t id) {
    SocketDispatcher::AddEventListener(id, SocketDispatcher::OnActionHandler::Keyed(this, id, [this, id](const Bytes& b) {
                                         got_.emplace_back(id, b);
                                       }));
  }

  // Pumps the manager until done() holds or about ms milliseconds have passed. Messages reach
  // their handlers through pumping, so a test has to come through here or call Update before it
  // looks at got_.
  bool PumpUntil(const std::function<bool()>& done, int ms = 3000) { return nettest::PumpUntil(*nm_, done, ms); }

  NetManager* nm_ = nullptr;
  FakeServer server_;
  int connectSucc_ = 0, connectFail_ = 0, errorActions_ = 0;
  std::vector<std::string> closeEvents_;
  std::vector<std::pair<uint16_t, Bytes>> got_;
};

// Neither Update nor Accept is called here: the event has to fire inside Connect itself.
TEST_F(Transport, ConnectFiresConnectSuccBeforeReturning) {
  nm_->Connect("127.0.0.1", server_.port());
  EXPECT_EQ(connectSucc_, 1);
  EXPECT_TRUE(nm_->IsConnected());
}

// The count of 1 comes from the first Connect. The second one adds no event and leaves its error
// action uncalled.
TEST_F(Transport, ConnectWhileConnectedOnlyLogs) {
  ConnectAndAccept();
  engine::LogCapture log;
  nm_->Connect("127.0.0.1", server_.port(), [this] { ++errorActions_; });
  EXPECT_TRUE(log.Contains("Connect fail, already connected!"));
  EXPECT_EQ(connectSucc_, 1);
  EXPECT_EQ(errorActions_, 0);
}

TEST_F(Transport, RefusedConnectCallsTheErrorActionOnceAndFiresNothing) {
  // The port is read while the server still listens. Once it has stopped, nothing answers there
  // and the connect is refused.
  const uint16_t port = server_.port();
  server_.StopListening();
  engine::LogCapture log;
  nm_->Connect("127.0.0.1", port, [this] { ++errorActions_; });
  EXPECT_EQ(errorActions_, 1);
  // The sum covers both events at once: a refusal is reported through the error action alone. The
  // socket object stays, as HasSocket shows.
  EXPECT_EQ(connectSucc_ + connectFail_, 0);
  EXPECT_FALSE(nm_->IsConnected());
  EXPECT_TRUE(nm_->HasSocket());
}

// The address is a host name where an IP address is needed. Unlike a refused connect, this is
// reported by the log alone and the error action is not called.
TEST_F(Transport, UnparsableAddressFailsTheCallItself) {
  engine::LogCapture log;
  nm_->Connect("game.example", 6700, [this] { ++errorActions_; });
  EXPECT_EQ(errorActions_, 0);
  EXPECT_FALSE(nm_->IsConnected());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bad address"));
}

TEST_F(Transport, TwoFramesInOneReceiveArriveInOrder) {
  Record(ProtoCodeDef::MsgPong);
  ConnectAndAccept();
  MsgPong a, b;
  a.nowtime = 1;
  b.nowtime = 2;
  server_.Send(Concat({FrameOf(a), FrameOf(b)}));
  ASSERT_TRUE(PumpUntil([&] { return got_.size() == 2; }));
  EXPECT_EQ(MsgPong::GetProto(got_[0].second).nowtime, 1);
  EXPECT_EQ(MsgPong::GetProto(got_[1].second).nowtime, 2);
}

TEST_F(Transport, SplitFrameIsDeliveredOnceWhenComplete) {
  Record(ProtoCodeDef::MsgChangeNameRsp);
  ConnectAndAccept();
  MsgChangeNameRsp m;
  m.result = 1;
  m.roleName = "阿福";
  const Bytes f = FrameOf(m);
  // Ten bytes end inside the 18-byte header, in the middle of the sid, so at this point not even
  // the message id is known.
  server_.Send(Bytes(f.begin(), f.begin() + 10));
  // The pause gives the first part time to arrive, so that the Update below has an incomplete
  // frame to leave alone.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  nm_->Update();
  EXPECT_TRUE(got_.empty());
  server_.Send(Bytes(f.begin() + 10, f.end()));
  ASSERT_TRUE(PumpUntil([&] { return got_.size() == 1; }));
  EXPECT_EQ(MsgChangeNameRsp::GetProto(got_[0].second), m);
  // One more pump after the delivery would show a frame that was handed out twice.
  nm_->Update();
  EXPECT_EQ(got_.size(), 1u);
}

TEST_F(Transport, FrameLargerThanTheBufferArrivesWhole) {
  Record(ProtoCodeDef::MsgDetailDataRsp);
  ConnectAndAccept();
  MsgDetailDataRsp m;
  // Over 5000 bytes, several times the 1024 the frame reader starts with, so the frame needs more
  // than one receive into a growing buffer.
  m.tempBaseData = {{"mission", RecordText(std::string(5000, 'm'))}};
  m.lenArray = 1;
  server_.Send(FrameOf(m));
  ASSERT_TRUE(PumpUntil([&] { return got_.size() == 1; }));
  EXPECT_EQ(MsgDetailDataRsp::GetProto(got_[0].second), m);
}

TEST_F(Transport, EmptyBodyAndUnhandledIdsArePumpedInOrder) {
  Record(ProtoCodeDef::MsgClearPlayerRsp);
  ConnectAndAccept();
  // The first frame has no handler in this test. It must be taken off the queue all the same and
  // not hold up the one behind it, which the count of 0 confirms.
  server_.Send(Concat({net::BuildEmptyFrame(ProtoCodeDef::MsgKickRsp, 0), FrameOf(MsgClearPlayerRsp{})}));
  ASSERT_TRUE(PumpUntil([&] { return got_.size() == 1; }));
  EXPECT_EQ(nm_->msgCount(), 0);
}

TEST_F(Transport, SendsLeaveInOrderWithTheSendersBytes) {
  ConnectAndAccept();
  nm_->SendReqSceneData(30001);
  // The arguments are the text, then receiver 2, channel 3 and chat type 6, which is not the order
  // of the fields on the wire.
  nm_->SendChatReq("你好", 2, 3, 6, 0, 0);
  nm_->SendNoticeData();
  MsgSceneDataReq scene;
  scene.map_id = 30001;
  MsgChatReq chat;
  chat.channel = 3;
  chat.chattype = 6;
  chat.chatMessage = "你好";
  chat.toPlayerId = 2;
  const Bytes expected = Concat({FrameOf(scene), FrameOf(chat), FrameOf(MsgNoticeReq{})});
  // The expected bytes come from the same BuildFrame that the manager may use, so the sizes are
  // also checked against plain numbers.
  EXPECT_EQ(expected.size(), 22u + 44u + 18u);
  EXPECT_EQ(server_.Read(expected.size()), expected);
}

TEST_F(Transport, OverlongStringIsRefusedAndLaterSendsGoOn) {
  ConnectAndAccept();
  engine::LogCapture log;
  // 70000 bytes do not fit a 16-bit length. Nothing of this frame may reach the peer, so the first
  // 22 bytes it reads have to be the next request.
  nm_->SendReqChangeName(std::string(70000, 'n'));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "字符串超出范围"));
  nm_->SendReqChangHeadId(5);
  MsgChangeHeadIdReq head;
  head.headId = 5;
  EXPECT_EQ(server_.Read(22), FrameOf(head));
}

TEST_F(Transport, CloseAfterQueuedFramesSendsThemThenCloses) {
  // Nearly 8 MB, and the peer not reading yet: frames are still queued at Close.
  ConnectAndAccept();
  MsgItemDataSave big;
  big.tempBaseData = {{1, RecordText(std::string(60000, 'x'))}};
  // Sixteen rows of 60000 bytes make about 960000 per frame, which is large but still within the
  // protocol's maximum.
  for (int i = 0; i < 15; ++i) big.tempBaseData.emplace_back(i + 2, std::string(60000, 'y'));
  big.lenArray = static_cast<int32_t>(big.tempBaseData.size());
  const Bytes frame = FrameOf(big);
  for (int i = 0; i < 8; ++i) nm_->SendRecord(big);
  nm_->Close();
  nm_->SendNoticeData();  // asked after Close: dropped
  for (int i = 0; i < 8; ++i) ASSERT_EQ(server_.Read(frame.size(), 10000), frame) << "frame " << i;
  // The end of the stream directly after the eighth frame also proves that the notice asked for
  // after Close was not sent.
  EXPECT_TRUE(server_.SeesEndOfStream());
  nm_->Update();
  // A Close that still had frames to send reports no close event, whereas one with an empty queue
  // fires it during the call, as the next test shows.
  EXPECT_TRUE(closeEvents_.empty());
  EXPECT_FALSE(nm_->IsConnected());
}

TEST_F(Transport, CloseWithAnEmptyQueueClosesAtOnce) {
  ConnectAndAccept();
  nm_->Close();
  EXPECT_EQ(closeEvents_, (std::vector<std::string>{""}));
  EXPECT_FALSE(nm_->IsConnected());
  EXPECT_TRUE(server_.SeesEndOfStream());
}

// The message and the close may both be waiting by the time of the first pump. The message has to
// come out first, and later pumps must not report the close again.
TEST_F(Transport, PeerCloseIsNoticedOnceAfterTheLastMessages) {
  Record(ProtoCodeDef::MsgPong);
  ConnectAndAccept();
  engine::LogCapture log;
  server_.Send(FrameOf(MsgPong{}));
  server_.ClosePeer();
  ASSERT_TRUE(PumpUntil([&] { return !closeEvents_.empty(); }));
  EXPECT_EQ(got_.size(), 1u);  // delivered before the close is reported
  EXPECT_FALSE(nm_->IsConnected());
  for (int i = 0; i < 5; ++i) nm_->Update();
  EXPECT_EQ(closeEvents_.size(), 1u);
  nm_->SendNoticeData();  // dropped quietly
}

TEST_F(Transport, BrokenLengthFromThePeerClosesTheConnection) {
  Record(ProtoCodeDef::MsgPong);
  ConnectAndAccept();
  engine::LogCapture log;
  KeldMemoryStream bad;
  bad.WriteInt(net::kMaxFrameLength + 1);
  // Only 8 bytes of this header are sent, and the peer does not close by itself. The length
  // therefore has to be rejected without waiting for the other 10.
  bad.WriteInt(0);
  server_.Send(Concat({FrameOf(MsgPong{}), bad.ToArray()}));
  ASSERT_TRUE(PumpUntil([&] { return !closeEvents_.empty(); }));
  EXPECT_EQ(got_.size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "broken frame"));
  EXPECT_TRUE(server_.SeesEndOfStream());
  EXPECT_EQ(closeEvents_.size(), 1u);
}

TEST_F(Transport, UnpumpedInboxStopsTheReceivesUntilDrained) {
  Record(4242);
  ConnectAndAccept();
  KeldMemoryStream h;
  net::WriteHeader(h, net::kMaxFrameLength, 0, 0, 4242);
  Bytes frame = h.ToArray();
  frame.resize(static_cast<size_t>(net::kMaxFrameLength), 0x5A);
  constexpr int kFrames = 48;  // 48 MiB, more than the inbox holds
  // The peer sends from its own thread because its Send blocks once the client stops receiving and
  // the socket buffers are full. On the test's thread that would be a deadlock, as nobody would be
  // left to pump.
  std::thread peer([&] {
    for (int i = 0; i < kFrames; ++i) server_.Send(frame);
  });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int32_t last = -1;
  while (std::chrono::steady_clock::now() < until) {  // not pumped: the count settles below all
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Two equal readings 100 ms apart, both above zero, are taken to mean that receiving has
    // stopped. The deadline bounds the wait if the count never settles.
    if (nm_->msgCount() == last && last > 0) break;
    last = nm_->msgCount();
  }
  EXPECT_GT(nm_->msgCount(), 0);
  EXPECT_LT(nm_->msgCount(), kFrames);
  ASSERT_TRUE(PumpUntil([&] { return got_.size() == kFrames; }, 10000));
  // The join comes after the drain: before it, the peer could still be blocked in Send.
  peer.join();
  EXPECT_EQ(got_.back().second.size(), frame.size() - 18);
}

TEST_F(Transport, MessagesOfAnEarlierConnectionAreDiscarded) {
  Record(ProtoCodeDef::MsgPong);
  ConnectAndAccept();
  server_.Send(FrameOf(MsgPong{}));
  server_.ClosePeer();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // IsConnected turns false without any Update, so this loop can wait for the close while the
  // message and the close report both stay undelivered.
  while (nm_->IsConnected() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_FALSE(nm_->IsConnected());
  EXPECT_EQ(nm_->msgCount(), 1);
  // The new connection has to drop both leftovers: the queued pong, seen as the count going from 1
  // to 0, and the earlier connection's close event, which must not look like the end of this one.
  ConnectAndAccept();  // not pumped in between
  EXPECT_EQ(nm_->msgCount(), 0);
  nm_->Update();
  EXPECT_TRUE(got_.empty());
  EXPECT_TRUE(closeEvents_.empty());
}

// The pump keeps its frames from one call to the next; a handler that pumps
// again from inside a message (a nested Update) must neither lose nor repeat
// a message, nor see the body it was given change under it. Waves of
// different sizes go through the same kept frames. (Whether "c" comes before
// or after "d" depends on which receive it arrived in.)
TEST_F(Transport, NestedPumpsAndReusedFramesDeliverEachMessageOnce) {
  // Builds one buffer with a name message per entry. The length of a name sets the size of its
  // body.
  const auto wave = [](std::initializer_list<std::string> names) {
    Bytes out;
    for (const std::string& n : names) {
      MsgChangeNameRsp m;
      m.result = 1;
      m.roleName = n;
      const Bytes f = FrameOf(m);
      out.insert(out.end(), f.begin(), f.end());
    }
    return out;
  };
  std::vector<std::string> seen;
  bool nested = false;
  SocketDispatcher::AddEventListener(
      ProtoCodeDef::MsgChangeNameRsp, SocketDispatcher::OnActionHandler::Keyed(this, 9, [&](const Bytes& b) {
        const std::string name = MsgChangeNameRsp::GetProto(b).roleName;
        seen.push_back(name);
        if (name == "pump" && !nested) {
          // Set before the inner pump, so the nested part runs once at most.
          nested = true;
          server_.Send(wave({"d"}));
          PumpUntil([&] { return std::find(seen.begin(), seen.end(), "d") != seen.end(); });
          // b is read again after the inner pump has handled other messages, which is when reused
          // storage could have been overwritten.
          EXPECT_EQ(MsgChangeNameRsp::GetProto(b).roleName, "pump") << "the body changed under its handler";
        }
      }));
  ConnectAndAccept();
  server_.Send(wave({std::string(300, 'a'), "pump", "c"}));
  ASSERT_TRUE(PumpUntil([&] { return seen.size() == 4; }));
  EXPECT_EQ(seen[1], "pump");
  // The second wave puts bodies of other sizes, one of them 2000 characters long, through frames
  // that held the first wave.
  server_.Send(wave({"e", std::string(2000, 'f'), "g"}));
  ASSERT_TRUE(PumpUntil([&] { return seen.size() == 7; }));
  nm_->Update();
  // Sorting removes the one order that may vary, "c" against "d". The full comparison still
  // catches a lost or repeated name.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{std::string(300, 'a'), "c", "d", "e", std::string(2000, 'f'), "g", "pump"}));
}

}  // namespace
