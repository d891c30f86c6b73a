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

}  // namespace
