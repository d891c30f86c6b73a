// What one host may hold of a real game-server: deadlines, connection slots
// and the receive budget, with small limits so each case is quick.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "ServerHarness.h"

namespace {

using harness::Client;
using harness::ServerProcess;
using harness::TempDir;
using namespace std::chrono_literals;

class ServerLimitsTest : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> flags) {
    Stop();
    server_ = std::make_unique<ServerProcess>((dir_ / "limits.db").string(), flags);
  }
  // The server stops cleanly whatever it went through (a sanitizer report would fail it).
  void Stop() {
    if (server_) EXPECT_EQ(server_->Stop(), 0);
    server_.reset();
  }
  void TearDown() override { Stop(); }
  // `from`: another loopback address, standing for another host.
  std::unique_ptr<Client> Connect(const std::string& from = {}) {
    auto c = std::make_unique<Client>(server_->port(), from);
    c->waitMs = 2000;
    return c;
  }
  std::unique_ptr<Client> Player(const std::string& account, const std::string& from = {}) {
    auto c = Connect(from);
    c->Register(account, "pw");
    EXPECT_EQ(c->Login(account, "pw").result, 1) << account;
    return c;
  }
  // The connection is served: a ping gets its pong.
  static bool Served(Client& c) {
    try {
      c.Send(MsgPing{});
      return c.Next(2000).has_value();
    } catch (const std::exception&) {
      return false;
    }
  }
  // Sends bytes, ignoring a connection the server already closed.
  static void Write(Client& c, const harness::Bytes& b) {
    try {
      c.SendRaw(b);
    } catch (const std::exception&) {
    }
  }

  TempDir dir_;
  std::unique_ptr<ServerProcess> server_;
};

harness::Bytes PingBytes() { return *net::BuildFrame(MsgPing{}); }

TEST_F(ServerLimitsTest, TricklingBytesDoNotKeepAConnection) {
  struct Case {
    const char* name;
    std::vector<std::string> flags;
  };
  // Either limit alone ends a frame that never finishes: the frame's own
  // deadline, and the idle time that only whole frames restart.
  const Case cases[] = {
      {"frame deadline", {"--frame-deadline-ms", "300"}},
      {"idle timeout", {"--idle-timeout-ms", "400", "--frame-deadline-ms", "60000"}},
  };
  for (const Case& k : cases) {
    Start(k.flags);
    auto trickler = Connect();
    auto pinger = Connect();
    const harness::Bytes ping = PingBytes();
    const auto until = std::chrono::steady_clock::now() + 1200ms;
    size_t at = 0;
    while (std::chrono::steady_clock::now() < until) {
      Write(*trickler, harness::Bytes{ping[at++ % ping.size()]});  // a byte of a frame that grows slowly
      ASSERT_TRUE(Served(*pinger)) << k.name << ": whole frames keep a connection";
      std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(trickler->ClosedByServer(500)) << k.name;
  }
}

TEST_F(ServerLimitsTest, ConnectionsThatNeverLogInAreClosedAtTheLoginLimit) {
  Start({"--login-limit-ms", "400"});
  auto anonymous = Connect();
  auto player = Player("ann");
  const auto until = std::chrono::steady_clock::now() + 1000ms;
  bool anonymousServed = true;
  while (std::chrono::steady_clock::now() < until) {
    anonymousServed = Served(*anonymous);
    if (!anonymousServed) break;
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_FALSE(anonymousServed) << "pinging is not logging in";
  EXPECT_TRUE(Served(*player));
}

TEST_F(ServerLimitsTest, OneAddressHoldsFewConnectionsBeforeLogin) {
  Start({"--max-per-address", "2", "--login-deadline-ms", "60000"});
  auto a = Connect();
  auto b = Connect();
  ASSERT_TRUE(Served(*a));
  ASSERT_TRUE(Served(*b));
  auto refused = Connect();
  EXPECT_TRUE(refused->ClosedByServer(1000));
  // A connection that logs in stops counting against its address.
  a->Register("bea", "pw");
  ASSERT_EQ(a->Login("bea", "pw").result, 1);
  auto c = Connect();
  EXPECT_TRUE(Served(*c));
  EXPECT_TRUE(Served(*a));
  EXPECT_TRUE(Served(*b));
}

TEST_F(ServerLimitsTest, ConnectionPastTheLoginDeadlineGivesItsSlotToANewcomer) {
  Start({"--max-per-address", "2", "--login-deadline-ms", "200"});
  auto oldest = Connect();
  ASSERT_TRUE(Served(*oldest));
  std::this_thread::sleep_for(300ms);
  auto younger = Connect();
  ASSERT_TRUE(Served(*younger));
  auto newcomer = Connect();
  EXPECT_TRUE(Served(*newcomer));
  EXPECT_TRUE(oldest->ClosedByServer(1000));
  EXPECT_TRUE(Served(*younger)) << "only the oldest gives way";
  // Nobody waited long enough now: the next one is refused.
  auto refused = Connect();
  EXPECT_TRUE(refused->ClosedByServer(1000));
}

TEST_F(ServerLimitsTest, SlotsAreKeptForLoggedInPlayers) {
  Start({"--max-connections", "4", "--kept-for-players", "2", "--max-per-address", "100", "--login-deadline-ms",
         "60000"});
  auto p1 = Player("cai");
  auto w1 = Connect();
  auto w2 = Connect();
  ASSERT_TRUE(Served(*w1));
  ASSERT_TRUE(Served(*w2));
  auto w3 = Connect();  // two slots wait for players: none for a third connection not logged in
  EXPECT_TRUE(w3->ClosedByServer(1000));
  w1->Register("dan", "pw");
  ASSERT_EQ(w1->Login("dan", "pw").result, 1);
  auto w4 = Connect();
  EXPECT_TRUE(Served(*w4));
  auto w5 = Connect();  // all four taken
  EXPECT_TRUE(w5->ClosedByServer(1000));
  EXPECT_TRUE(Served(*p1));
}

TEST_F(ServerLimitsTest, FramesBeforeLoginAreSmall) {
  Start({});
  KeldMemoryStream s;
  net::WriteHeader(s, 18 + 5000, 2, 0, ProtoCodeDef::MsgInitReq);
  auto anonymous = Connect();
  Write(*anonymous, s.ToArray());
  EXPECT_TRUE(anonymous->ClosedByServer(1000)) << "closed at the header, before the body";
  // The same length is fine once logged in (a save larger than the cap).
  auto player = Player("eli");
  MsgItemDataSave save;
  save.tempBaseData = {{1, RecordText(std::string(5000, 'x'))}};
  player->Send(save);
  player->Send(MsgItemDataReq{});
  EXPECT_EQ(player->Expect<MsgItemDataRsp>().tempBaseData.size(), 1u);
}

TEST_F(ServerLimitsTest, PeerThatDoesNotReadCannotPileUpRepliesBeforeLogin) {
  // Ten notices of 60,000 bytes: each notice reply is about 600 KB.
  std::vector<std::string> flags;
  for (int i = 0; i < 10; ++i) flags.insert(flags.end(), {"--notice", std::string(60000, 'n')});
  Start(flags);
  harness::Bytes asks;
  const auto one = *net::BuildFrame(MsgNoticeReq{});
  // 6 MB asked for, none read: more than the sockets hold, less than a
  // logged-in player may have waiting.
  for (int i = 0; i < 10; ++i) asks.insert(asks.end(), one.begin(), one.end());
  auto reader = Connect();
  reader->Send(MsgNoticeReq{});
  EXPECT_EQ(reader->Expect<MsgNoticeRsp>().lenArray, 10) << "one large reply alone is let through";
  auto hoarder = Connect();
  Write(*hoarder, asks);
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(hoarder->ClosedByServer(5000));
  EXPECT_TRUE(Served(*reader));
}

TEST_F(ServerLimitsTest, LargeFramesWaitForTheSharedReceiveBudget) {
  Start({"--receive-budget", "1048576"});
  auto a = Player("fay");
  auto b = Player("gus");
  auto bigSave = [](int key, char fill) {
    MsgItemDataSave save;
    for (int i = 0; i < 12; ++i) save.tempBaseData.emplace_back(key + i, std::string(60000, fill));
    return *net::BuildFrame(save);  // about 720 KB: two do not fit the budget at once
  };
  const auto fa = bigSave(100, 'a');
  const auto fb = bigSave(200, 'b');
  Write(*a, harness::Bytes(fa.begin(), fa.begin() + 300000));
  std::this_thread::sleep_for(100ms);
  Write(*b, fb);  // waits until a's frame is whole
  std::this_thread::sleep_for(200ms);
  Write(*a, harness::Bytes(fa.begin() + 300000, fa.end()));
  for (Client* c : {a.get(), b.get()}) {
    c->Send(MsgItemDataReq{});
    EXPECT_EQ(c->Expect<MsgItemDataRsp>().tempBaseData.size(), 12u);
  }
}

TEST_F(ServerLimitsTest, BusyConnectionTakesTurnsWithTheOthers) {
  Start({});
  auto a = Player("hal");
  auto b = Player("ivy");
  // A large frame first: had a's receive buffer grown for it and stayed, its
  // next read would bring the whole burst below, handled before anyone else.
  MsgItemDataSave big;
  for (int i = 0; i < 15; ++i) big.tempBaseData.emplace_back(i, std::string(60000, 'x'));
  a->Send(big);
  constexpr int kLines = 2000;
  harness::Bytes burst;
  MsgChatReq line;
  line.channel = 1;
  line.chattype = 1;
  line.chatMessage = "松果";
  const auto one = *net::BuildFrame(line);
  for (int i = 0; i < kLines; ++i) burst.insert(burst.end(), one.begin(), one.end());
  a->SendRaw(burst);
  b->Send(MsgPing{});
  // b hears each of a's lines as a push; its pong comes after those handled
  // before its ping had its turn.
  int pushesFirst = 0;
  for (;;) {
    const auto f = b->Next(20000);
    ASSERT_TRUE(f.has_value());
    if (f->msgId == ProtoCodeDef::MsgPong) break;
    ASSERT_EQ(f->msgId, ProtoCodeDef::MsgChatNotify);
    ++pushesFirst;
  }
  EXPECT_LT(pushesFirst, kLines / 2);
}

// A save of about `bytes` bytes, larger than a connection's own buffer.
harness::Bytes LargeSave(int key, size_t bytes) {
  MsgItemDataSave save;
  for (size_t left = bytes; left > 0;) {
    const size_t n = std::min<size_t>(left, 60000);
    save.tempBaseData.emplace_back(key++, std::string(n, 's'));
    left -= n;
  }
  return *net::BuildFrame(save);
}

// The save went through: the read after it sees it.
::testing::AssertionResult Saved(Client& c, size_t entries, int timeoutMs) {
  try {
    c.Send(MsgItemDataReq{});
    const auto rsp = c.Expect<MsgItemDataRsp>(timeoutMs);
    if (rsp.tempBaseData.size() != entries)
      return ::testing::AssertionFailure() << rsp.tempBaseData.size() << " entries saved";
    return ::testing::AssertionSuccess();
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << e.what();
  }
}

TEST_F(ServerLimitsTest, AFullWaitingRoomMakesTheBusiestAddressGiveWay) {
  Start({"--max-connections", "7", "--kept-for-players", "1", "--max-per-address", "100", "--login-deadline-ms",
         "60000"});
  std::vector<std::unique_ptr<Client>> hog;
  for (int i = 0; i < 6; ++i) {
    hog.push_back(Connect("127.0.0.2"));
    ASSERT_TRUE(Served(*hog.back())) << i;
  }
  // Every slot young, all of one address: its oldest gives way to another host.
  auto guest = Connect("127.0.0.3");
  EXPECT_TRUE(Served(*guest));
  EXPECT_TRUE(hog.front()->ClosedByServer(1000));
  for (size_t i = 1; i < hog.size(); ++i) EXPECT_TRUE(Served(*hog[i])) << i;
  // The busy address itself gains nothing by coming again.
  auto again = Connect("127.0.0.2");
  EXPECT_TRUE(again->ClosedByServer(1000));
  EXPECT_TRUE(Served(*guest));
}

TEST_F(ServerLimitsTest, OneAddressRegistersAndLogsInFewAccounts) {
  Start({"--max-players-per-address", "1", "--registrations-per-minute", "2"});
  auto c = Connect("127.0.0.2");
  EXPECT_EQ(c->Register("ann2", "pw").result, 1);
  EXPECT_EQ(c->Register("ben2", "pw").result, 1);
  EXPECT_EQ(c->Register("cat2", "pw").result, 0) << "a third registration in the minute";
  EXPECT_EQ(c->Login("ann2", "pw").result, 1);
  auto d = Connect("127.0.0.2");
  EXPECT_EQ(d->Login("ben2", "pw").result, 0) << "a second player from the same address";
  auto e = Connect("127.0.0.3");
  EXPECT_EQ(e->Login("ben2", "pw").result, 1);
  EXPECT_EQ(e->Register("cat2", "pw").result, 1);
}

TEST_F(ServerLimitsTest, OneAddressHoldsOnlyItsShareOfTheReceiveBudget) {
  Start({"--receive-budget", "1048576", "--receive-share-per-address", "524288", "--large-frame-grace-ms", "60000",
         "--frame-deadline-ms", "60000"});
  auto a1 = Player("hog1", "127.0.0.2");
  auto a2 = Player("hog2", "127.0.0.2");
  auto good = Player("fair", "127.0.0.3");
  const auto f1 = LargeSave(100, 400000);
  const auto f2 = LargeSave(200, 400000);
  // Two frames begun and left: the second is past the address's share and waits.
  Write(*a1, harness::Bytes(f1.begin(), f1.begin() + 5000));
  std::this_thread::sleep_for(100ms);
  Write(*a2, harness::Bytes(f2.begin(), f2.begin() + 5000));
  std::this_thread::sleep_for(100ms);
  good->SendRaw(LargeSave(300, 400000));
  EXPECT_TRUE(Saved(*good, 7, 3000));
  // The waiting frame goes on once its address's first is whole.
  Write(*a1, harness::Bytes(f1.begin() + 5000, f1.end()));
  Write(*a2, harness::Bytes(f2.begin() + 5000, f2.end()));
  EXPECT_TRUE(Saved(*a1, 7, 5000));
  EXPECT_TRUE(Saved(*a2, 7, 5000));
}

TEST_F(ServerLimitsTest, ALargeFrameMustKeepArrivingAtTheFloorRate) {
  Start({"--receive-budget", "1048576", "--large-frame-grace-ms", "300", "--large-frame-min-bytes-per-s", "65536",
         "--frame-deadline-ms", "60000"});
  auto stalled = Player("stall", "127.0.0.2");
  auto slow = Player("slow", "127.0.0.4");
  auto good = Player("fair2", "127.0.0.3");
  const auto big = LargeSave(100, 900000);
  Write(*stalled, harness::Bytes(big.begin(), big.begin() + 5000));
  std::this_thread::sleep_for(100ms);
  // Held with nothing more sent: closed after the grace, not at the frame deadline.
  good->SendRaw(LargeSave(300, 100000));
  EXPECT_TRUE(Saved(*good, 2, 3000));
  EXPECT_TRUE(stalled->ClosedByServer(2000));
  // Slow but above the floor all along (about 130 KB a second for 1.2 s): kept.
  const auto steady = LargeSave(400, 160000);
  for (size_t at = 0; at < steady.size(); at += 8000) {
    slow->SendRaw(harness::Bytes(steady.begin() + static_cast<std::ptrdiff_t>(at),
                                 steady.begin() + static_cast<std::ptrdiff_t>(std::min(at + 8000, steady.size()))));
    std::this_thread::sleep_for(60ms);
  }
  EXPECT_TRUE(Saved(*slow, 3, 3000));
}

TEST_F(ServerLimitsTest, AddressesTakeTurnsForTheReceiveBudget) {
  Start({"--receive-budget", "1048576", "--receive-share-per-address", "4194304", "--large-frame-grace-ms", "400",
         "--large-frame-min-bytes-per-s", "65536", "--frame-deadline-ms", "60000"});
  std::vector<std::unique_ptr<Client>> hog;
  for (int i = 0; i < 4; ++i) hog.push_back(Player("queue" + std::to_string(i), "127.0.0.2"));
  auto good = Player("fair3", "127.0.0.3");
  // Four frames of one address that never finish, one at a time in the budget.
  for (auto& h : hog) {
    const auto f = LargeSave(100, 600000);
    Write(*h, harness::Bytes(f.begin(), f.begin() + 5000));
    std::this_thread::sleep_for(50ms);
  }
  // Queued behind three of them, the other address's frame goes second, not
  // after all of that address's frames have had their turn.
  good->SendRaw(LargeSave(300, 600000));
  EXPECT_TRUE(Saved(*good, 10, 10000));
  EXPECT_TRUE(hog[0]->ClosedByServer(100));
  EXPECT_TRUE(hog[3]->Quiet(50)) << "the last of the queue is still waiting";
}

}  // namespace
