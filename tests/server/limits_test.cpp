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
  std::unique_ptr<Client> Connect() {
    auto c = std::make_unique<Client>(server_->port());
    c->waitMs = 2000;
    return c;
  }
  std::unique_ptr<Client> Player(const std::string& account) {
    auto c = Connect();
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
  save.tempBaseData = {{1, std::string(5000, 'x')}};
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

}  // namespace
