// What one logged-in player can send through the service, in-process: saves
// the store cannot hold, chat and gifts, friend requests and names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerHarness.h"
#include "ServiceHarness.h"
#include "engine/device/Log.h"
#include "server/Database.h"
#include "server/GameService.h"

namespace {

using harness::FakePeer;
using harness::Handle;
using harness::InitReq;

struct Fixture {
  explicit Fixture(server::StoreLimits store = {}, server::ServiceConfig c = {})
      : db((dir / "player.db").string(), store), svc(db, Cheap(std::move(c))) {}
  static server::ServiceConfig Cheap(server::ServiceConfig c) {
    c.cost.log2N = 4;  // cheap: the format is the same
    return c;
  }
  // Registers and logs in on a peer of its own; its id.
  int64_t Player(FakePeer& peer, const std::string& account) {
    peer.address = "198.51.100." + std::to_string(++hosts_);
    Handle(svc, peer, InitReq("1", account, "pw"));
    EXPECT_EQ(peer.Take<MsgInitRsp>().result, 1) << account;
    Handle(svc, peer, InitReq("2", account, "pw"));
    const MsgInitRsp init = peer.Take<MsgInitRsp>();
    MsgLoginReq req;
    req.playerId = init.playerId;
    req.backId = 1;
    req.account = account;
    req.passwd = init.passwd;
    Handle(svc, peer, req);
    EXPECT_EQ(peer.Take<MsgLoginRsp>().result, 1) << account;
    return init.playerId;
  }
  harness::TempDir dir;
  server::Database db;
  server::GameService svc;
  int hosts_ = 0;
};

TEST(PlayerSaves, AnUploadTheStoreCannotHoldIsNamedAndTheConnectionCloses) {
  server::StoreLimits store;
  store.maxPages = 48;  // the file cannot grow: a full disk
  Fixture fx(store);
  FakePeer peer;
  fx.Player(peer, "uma");
  IntTextTable rows;
  for (int32_t k = 1; k <= 5; ++k) rows.emplace_back(k, RecordText(std::string(60000, 'x')));  // a text holds 64 KB at most
  const auto save = net::TableRecord<MsgItemDataSave>(rows);
  engine::LogCapture log;
  Handle(fx.svc, peer, save);
  const MsgError e = peer.Take<MsgError>();
  EXPECT_EQ(e.m_errcode, server::ErrorCode::SaveFailed);
  EXPECT_EQ(e.m_param, ProtoCodeDef::MsgItemDataSave);
  EXPECT_FALSE(peer.closedWhy.empty());
  // The first error is the one logged, not the rollback after it.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "full"));
  EXPECT_FALSE(log.Contains("rollback"));
  EXPECT_TRUE(fx.db.ItemData(peer.playerId).empty());
}

TEST(PlayerSaves, AnUploadRefusedForGoodIsNamedAndTheConnectionStays) {
  server::StoreLimits store;
  store.maxMapsPerKind = 1;
  Fixture fx(store);
  FakePeer peer;
  fx.Player(peer, "vera");
  for (int32_t map : {30001, 30002}) {
    auto save = net::TableRecord<MsgSceneDataSave>(IntTextTable{{1, RecordText("{}")}});
    save.map_id = map;
    Handle(fx.svc, peer, save);
  }
  const MsgError e = peer.Take<MsgError>();
  EXPECT_EQ(e.m_errcode, server::ErrorCode::SaveRefused);
  EXPECT_EQ(e.m_param, ProtoCodeDef::MsgSceneDataSave);
  EXPECT_TRUE(peer.closedWhy.empty());
  EXPECT_TRUE(peer.got.empty());
}

TEST(PlayerProfile, SavesAreClearedOnlyOnADevelopersServer) {
  for (const bool developer : {false, true}) {
    server::ServiceConfig c;
    c.developer = developer;
    Fixture fx({}, c);
    FakePeer peer;
    fx.Player(peer, "wen");
    Handle(fx.svc, peer, net::TableRecord<MsgItemDataSave>(IntTextTable{{1, RecordText("kept")}}));
    Handle(fx.svc, peer, MsgClearPlayerReq{});
    EXPECT_EQ(peer.Take<MsgClearPlayerRsp>().result, developer ? 1 : 0) << developer;
    EXPECT_EQ(fx.db.ItemData(peer.playerId).size(), developer ? 0u : 1u) << developer;
  }
}

TEST(PlayerChat, PrivateLinesAndGiftsGoBetweenFriendsAndEveryPlayerHasALineRate) {
  server::ServiceConfig c;
  c.chatBurst = 3;
  c.chatLineEvery = std::chrono::hours(1);  // no allowance comes back during the test
  Fixture fx({}, c);
  FakePeer a, b;
  fx.Player(a, "xia");
  const int64_t bId = fx.Player(b, "yan");
  auto line = [&](int16_t channel, int16_t type) {
    MsgChatReq req;
    req.channel = channel;
    req.chattype = type;
    req.chatMessage = "你好";
    req.toPlayerId = channel == 3 ? bId : 0;
    Handle(fx.svc, a, req);
    const uint32_t result = a.Take<MsgChatRsp>().result;
    b.got.clear();
    return result;
  };
  EXPECT_EQ(line(3, 6), server::ServerResult::ChatNotFriends) << "a private line to a stranger";
  EXPECT_EQ(line(3, 7), server::ServerResult::ChatNotFriends) << "a gift to a stranger";
  fx.db.AddFriendship(a.playerId, bId, 1);
  EXPECT_EQ(line(3, 6), server::ServerResult::ChatOk);
  EXPECT_EQ(line(3, 7), server::ServerResult::ChatOk);
  EXPECT_EQ(line(1, 1), server::ServerResult::ChatOk);
  EXPECT_EQ(line(1, 1), server::ServerResult::ChatTooFast) << "past the burst";
  EXPECT_EQ(line(3, 6), server::ServerResult::ChatTooFast) << "the rate is the player's, every channel";
}

}  // namespace

#include "server/HostKey.h"

namespace {

TEST(HostKey, AnIpv6HostCountsByItsSlash64) {
  const struct {
    const char* address;
    const char* key;
  } cases[] = {
      {"203.0.113.7", "203.0.113.7"},
      {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
      {"2001:db8:1:2::1", "2001:db8:1:2::/64"},  // the same host
      {"2001:db8:1:3::1", "2001:db8:1:3::/64"},  // the next /64: another host
      {"::ffff:198.51.100.4", "198.51.100.4"},   // IPv4 written as IPv6
      {"not an address", "not an address"},
  };
  for (const auto& c : cases) EXPECT_EQ(server::HostKey(c.address), c.key) << c.address;
}

}  // namespace
