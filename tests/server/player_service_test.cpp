// What one logged-in player can send through the service, in-process: saves
// the store cannot hold, chat and gifts, friend requests and names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sqlite3.h>

#include "ServerHarness.h"
#include "ServiceHarness.h"
#include "engine/device/Log.h"
#include "server/Database.h"
#include "server/GameService.h"

namespace {

using harness::FakePeer;
using harness::Handle;
using harness::InitReq;

// Gives each test a service over a database file of its own. Tests hand messages straight to the
// service through `Handle` and read the answers from the `FakePeer`, so no socket or second thread
// of the test's is involved.
struct Fixture {
  explicit Fixture(server::StoreLimits store = {}, server::ServiceConfig c = {})
      : db((dir / "player.db").string(), store), svc(db, Cheap(std::move(c))) {}
  // Static because it runs inside the constructor's initialiser list, before `svc` exists. It
  // overrides only the hashing cost; the caller's other settings pass through, but a cost set by a
  // test would be lost.
  static server::ServiceConfig Cheap(server::ServiceConfig c) {
    c.cost.log2N = 4;  // cheap: the format is the same
    return c;
  }
  // Registers and logs in on a peer of its own; its id.
  int64_t Player(FakePeer& peer, const std::string& account) {
    peer.address = "198.51.100." + std::to_string(++hosts_);
    Handle(svc, peer, InitReq("1", account, "pw"));
    EXPECT_EQ(peer.Take<MsgInitRsp>().result, 1) << account;
    return LogIn(peer, account);
  }
  // Login takes two messages: the init reply hands back the player id and a `passwd`, and the
  // login request must carry both. Kept apart from `Player` so that a test can bring an existing
  // account back on a new peer; the address is then the caller's to set.
  int64_t LogIn(FakePeer& peer, const std::string& account) {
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
  // The order of these members matters: the directory must exist before the database opens its
  // file, and the service uses the database. Destruction runs the other way, so the file is closed
  // before its directory goes.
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
  // Five texts of 60,000 bytes make 300,000 bytes. With SQLite's default page of 4096 bytes, 48
  // pages hold 196,608, so the player's own rows fit and this upload does not.
  IntTextTable rows;
  for (int32_t k = 1; k <= 5; ++k) rows.emplace_back(k, RecordText(std::string(60000, 'x')));  // a text holds 64 KB at most
  const auto save = net::TableRecord<MsgItemDataSave>(rows);
  // Starts after the login, so only what the upload logs is looked at.
  engine::LogCapture log;
  Handle(fx.svc, peer, save);
  const MsgError e = peer.Take<MsgError>();
  EXPECT_EQ(e.m_errcode, server::ErrorCode::SaveFailed);
  // The error carries the id of the message that failed, which tells the client which of its
  // uploads was lost.
  EXPECT_EQ(e.m_param, ProtoCodeDef::MsgItemDataSave);
  EXPECT_FALSE(peer.closedWhy.empty());
  // The first error is the one logged, not the rollback after it.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "full"));
  EXPECT_FALSE(log.Contains("rollback"));
  // A save is all or nothing: rows written before the file filled up must not stay behind.
  EXPECT_TRUE(fx.db.ItemData(peer.playerId).empty());
}

TEST(PlayerSaves, AnUploadRefusedForGoodIsNamedAndTheConnectionStays) {
  server::StoreLimits store;
  store.maxMapsPerKind = 1;
  Fixture fx(store);
  FakePeer peer;
  fx.Player(peer, "vera");
  // With one map allowed per kind, 30001 takes the only place and 30002 is refused.
  for (int32_t map : {30001, 30002}) {
    auto save = net::TableRecord<MsgSceneDataSave>(IntTextTable{{1, RecordText("{}")}});
    save.map_id = map;
    Handle(fx.svc, peer, save);
  }
  const MsgError e = peer.Take<MsgError>();
  EXPECT_EQ(e.m_errcode, server::ErrorCode::SaveRefused);
  EXPECT_EQ(e.m_param, ProtoCodeDef::MsgSceneDataSave);
  EXPECT_TRUE(peer.closedWhy.empty());
  // With the one error taken nothing is left, so the accepted first save was answered with
  // silence.
  EXPECT_TRUE(peer.got.empty());
}

TEST(PlayerProfile, SavesAreClearedOnlyOnADevelopersServer) {
  for (const bool developer : {false, true}) {
    server::ServiceConfig c;
    c.developer = developer;
    // A new fixture each round, so the count below is of this round's single save: 1 where
    // clearing is refused, 0 where it is done.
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
  // Sends one line from a and returns the result code. Only channel 3 names a receiver; other
  // channels send 0. What b heard is dropped, as this test looks at the sender's answers alone.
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
  // Written straight to the database while both are logged in: the service has to see the new
  // friendship without another login.
  fx.db.AddFriendship(a.playerId, bId, 1);
  // The burst of 3 is spent by this line, the gift and the public line after it. The two refusals
  // above took nothing from it, or the public line would already be too fast.
  EXPECT_EQ(line(3, 6), server::ServerResult::ChatOk);
  EXPECT_EQ(line(3, 7), server::ServerResult::ChatOk);
  EXPECT_EQ(line(1, 1), server::ServerResult::ChatOk);
  EXPECT_EQ(line(1, 1), server::ServerResult::ChatTooFast) << "past the burst";
  EXPECT_EQ(line(3, 6), server::ServerResult::ChatTooFast) << "the rate is the player's, every channel";
}

TEST(PlayerFriends, FriendsOnlineHearALoginAndALogout) {
  Fixture fx;
  FakePeer a, b, stranger;
  const int64_t aId = fx.Player(a, "zhao");
  const int64_t bId = fx.Player(b, "qian");
  fx.Player(stranger, "sun");
  // Made after all three have logged in, so the first notice a gets is the one for b's logout.
  fx.db.AddFriendship(aId, bId, 1);
  fx.svc.OnClosed(b);
  const auto gone = a.Take<GCFriendOnlineNotify>();
  EXPECT_EQ(gone.m_pf.playerId, bId);
  EXPECT_EQ(gone.m_pf.isOnline, 0);
  // A new connection for the same account, hence `LogIn`: `Player` would try to register the name
  // again.
  FakePeer again;
  again.address = b.address;
  fx.LogIn(again, "qian");
  const auto back = a.Take<GCFriendOnlineNotify>();
  EXPECT_EQ(back.m_pf.playerId, bId);
  EXPECT_EQ(back.m_pf.isOnline, 1);
  // A player who has not chosen a name goes by this default, built from the id.
  EXPECT_EQ(back.m_pf.roleName, "玩家" + std::to_string(bId));
  EXPECT_TRUE(a.got.empty());
  EXPECT_TRUE(stranger.got.empty()) << "only friends hear";
  // A's list, asked now, says the same.
  Handle(fx.svc, a, CGFriendListReq{});
  const auto list = a.Take<GCFriendListRsp>();
  ASSERT_EQ(list.friendList.size(), 1u);
  EXPECT_EQ(list.friendList[0].isOnline, 1);
}

TEST(PlayerFriends, RequestsHaveARateAnExpiryAndAnHonestAnswerWhenTheInboxIsFull) {
  server::StoreLimits store;
  store.maxPendingRequests = 2;
  store.requestLifeSeconds = 1000;
  server::ServiceConfig c;
  c.friendRequestBurst = 3;
  c.friendRequestEvery = std::chrono::hours(1);
  Fixture fx(store, c);
  // Sized once and not grown afterwards: `target` below is a reference into the vector, and a
  // reallocation would leave it dangling.
  std::vector<FakePeer> peers(7);
  std::vector<int64_t> ids;
  for (size_t i = 0; i < peers.size(); ++i) ids.push_back(fx.Player(peers[i], "p" + std::to_string(i)));
  FakePeer& target = peers[0];
  // Folds both outcomes into one number: the id of the reply when the request went through, the
  // error code when it was refused. Exactly one message must come back to the asker.
  auto ask = [&](size_t from, size_t to) -> uint16_t {
    CGAddFriendReq req;
    req.playerId = ids[to];
    Handle(fx.svc, peers[from], req);
    EXPECT_EQ(peers[from].got.size(), 1u);
    const net::Frame f = peers[from].got.at(0);
    peers[from].got.clear();
    if (f.msgId != MsgError::msgId) return f.msgId;
    const MsgError e = MsgError::GetProto(f.body);
    EXPECT_EQ(e.m_param, ProtoCodeDef::CGAddFriendReq);
    return static_cast<uint16_t>(e.m_errcode);
  };
  const uint16_t passedOn = ProtoCodeDef::GCFriendRecommendRemoveNotify;
  EXPECT_EQ(ask(1, 0), passedOn);
  EXPECT_EQ(ask(2, 0), passedOn);
  // Drops what the first two requests brought, so that the emptiness check below speaks of the
  // third alone.
  target.got.clear();
  EXPECT_EQ(ask(3, 0), server::ErrorCode::FriendInboxFull) << "said, not dropped";
  EXPECT_TRUE(target.got.empty()) << "the refused request reached nobody";

  // A request nobody answered lapses: the inbox has room again.
  fx.db.RemoveRequest(ids[1], ids[0]);
  // Stored again as if made 2000 seconds ago, past the life of 1000 set above, so the test need
  // not wait for it to lapse.
  fx.db.AddRequest(ids[1], ids[0], std::chrono::duration_cast<std::chrono::seconds>(
                                         std::chrono::system_clock::now().time_since_epoch()).count() - 2000);
  Handle(fx.svc, target, CGFriendApplyListReq{});
  const auto inbox = target.Take<GCFriendApplyListRsp>();
  ASSERT_EQ(inbox.applyList.size(), 1u);
  // The lapsed request is left out of the list and also out of the count: one of two places is
  // used, so the next request fits.
  EXPECT_EQ(inbox.applyList[0].playerId, ids[2]);
  EXPECT_EQ(ask(3, 0), passedOn);

  // One asker's rate: three requests, then a refusal; asking again one
  // already asked takes nothing from it.
  EXPECT_EQ(ask(4, 1), passedOn);
  // Peer 4 has a burst of 3: players 1, 2 and 3 use it up, the repeat to player 2 is free, and
  // player 5 is refused although that inbox is empty.
  EXPECT_EQ(ask(4, 2), passedOn);
  EXPECT_EQ(ask(4, 2), passedOn);
  EXPECT_EQ(ask(4, 3), passedOn);
  EXPECT_EQ(ask(4, 5), server::ErrorCode::FriendRequestsTooFast);
  EXPECT_EQ(ask(6, 5), passedOn) << "the rate is the asker's own";
}

TEST(PlayerNames, TheServerTakesOnlyNamesTheClientWouldSendAndTellsFoldedNamesApartNever) {
  Fixture fx;
  FakePeer a, b;
  fx.Player(a, "li");
  fx.Player(b, "zhou");
  auto rename = [&](FakePeer& p, const std::string& name) {
    MsgChangeNameReq req;
    req.playerName = name;
    Handle(fx.svc, p, req);
    return p.Take<MsgChangeNameRsp>().result;
  };
  ASSERT_EQ(rename(a, "admin"), 1);
  const int32_t taken = server::ServerResult::NameTaken, invalid = server::ServerResult::NameInvalid;
  const struct {
    const char* name;
    // A `std::string`, not a pointer, so that the NUL case can give its length of 6; read as a C
    // string it would end after "ad".
    std::string text;
    int32_t result;
  } cases[] = {
      {"full-width letters", "\xEF\xBC\xA1\xEF\xBD\x84\xEF\xBD\x8D\xEF\xBD\x89\xEF\xBD\x8E", taken},  // Ａｄｍｉｎ
      {"another case", "ADMIN", taken},
      {"a zero-width copy", "ad\xE2\x80\x8Bmin", invalid},
      {"a right-to-left override", "\xE2\x80\xAEnimda", invalid},
      {"only spaces", "   ", invalid},
      {"only ideographic spaces", "\xE3\x80\x80\xE3\x80\x80", invalid},
      {"a space inside", "ad min", invalid},
      {"a newline", "ad\nmin", invalid},
      {"NUL", std::string("ad\0min", 6), invalid},
      {"an emoji the client strips", "麦田\xF0\x9F\x98\x80", invalid},
      {"a name of its own", "麦田", 1},
  };
  // The refused names leave b as it was, so the cases do not affect one another; only the last one
  // renames it.
  for (const auto& c : cases) EXPECT_EQ(rename(b, c.text), c.result) << c.name;
  // "Admin" folds to the name a already holds, so the check for a taken name must not count the
  // player's own.
  EXPECT_EQ(rename(a, "Admin"), 1) << "a player may change the case of its own name";
  CGSearchFriendReq search;
  search.playerName = "ａｄｍｉｎ";
  Handle(fx.svc, b, search);
  EXPECT_EQ(b.Take<GCSearchFriendRsp>().m_pf.playerId, a.playerId) << "a search finds the folded name";
}

// A database made by an older server: names folded to the same name keep
// their holders, and a missing column stops the start with its name.
TEST(DatabaseFile, AnOlderFileGetsNameKeysAndOneLackingAColumnIsRefused) {
  harness::TempDir dir;
  auto make = [&](const std::string& file, const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((dir / file).string().c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
  };
  // This table has no column for folded names, and its plain UNIQUE tells "Mai" from "MAI", so
  // both rows go in. The ids follow the order of insertion: 1, 2, 3.
  make("old.db",
       "CREATE TABLE players(player_id INTEGER PRIMARY KEY AUTOINCREMENT, account TEXT NOT NULL UNIQUE, "
       "pass_hash TEXT NOT NULL, role_name TEXT UNIQUE, role_describe TEXT NOT NULL DEFAULT '', head_id INTEGER NOT "
       "NULL DEFAULT 0, created_at INTEGER NOT NULL, last_login INTEGER NOT NULL DEFAULT 0, last_logout INTEGER NOT "
       "NULL DEFAULT 0);"
       "INSERT INTO players(account, pass_hash, role_name, created_at) VALUES('a', 'h', 'Mai', 1), "
       "('b', 'h', 'MAI', 1), ('c', 'h', '麦田', 1);");
  {
    // Declared ahead of the database so that warnings given while it opens are caught.
    engine::LogCapture log;
    server::Database db((dir / "old.db").string());
    EXPECT_EQ(db.FindByName("mai"), 1);
    EXPECT_EQ(db.FindByName("MAI"), 2) << "the second holder keeps its name";
    EXPECT_EQ(db.FindByName("麦田"), 3);
    // The full-width letters fold to "mai", which player 1 holds, so player 3 cannot take them.
    EXPECT_FALSE(db.SetRoleName(3, "ｍａｉ"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the same name folded"));
  }
  make("short.db", "CREATE TABLE players(player_id INTEGER PRIMARY KEY, account TEXT, pass_hash TEXT, "
                   "role_name TEXT, created_at INTEGER);");
  try {
    server::Database db((dir / "short.db").string());
    ADD_FAILURE() << "a file lacking columns was taken";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("players.last_login"), std::string::npos) << what;
    // Both columns have to be in the one message: the check gathers what is missing instead of
    // stopping at the first.
    EXPECT_NE(what.find("players.head_id"), std::string::npos) << what;
  }
}

}  // namespace

#include "server/HostKey.h"

namespace {

// For IPv6 the first four groups make the key, so 2001:db8:1:2::1 and the longer address above it
// both give 2001:db8:1:2::/64. IPv4 stays whole, and text that is no address is its own key.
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
