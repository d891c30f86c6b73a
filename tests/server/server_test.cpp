// A real game-server on loopback with a temporary database.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ServerHarness.h"

namespace {

using harness::Client;
using harness::ServerProcess;
using harness::TempDir;

// Fixture that gives each test a server process of its own on a database file in a temporary
// directory, so tests can reuse account names and don't see each other's players. Clients talk to
// that process over its port. server_ is declared after dir_, so it is destroyed first, while the
// directory holding its database still exists.
class GameServerTest : public ::testing::Test {
 protected:
  void SetUp() override { server_ = std::make_unique<ServerProcess>(db()); }
  std::string db() const { return (dir_ / "server.db").string(); }
  // Starts a new process on the same database path, so only what reached the disk survives. The
  // old one must first exit with 0. A failed ASSERT returns from this helper only; the calling
  // test goes on.
  void Restart() {
    ASSERT_EQ(server_->Stop(), 0);
    server_ = std::make_unique<ServerProcess>(db());
  }
  // The port is read at each call, so after Restart() a new client reaches the new process. A
  // client made earlier still belongs to the old one.
  std::unique_ptr<Client> Connect() { return std::make_unique<Client>(server_->port()); }
  // A registered and logged-in client.
  // Both ask: friends (private lines and gifts go between friends only).
  static void Befriend(Client& a, Client& b) {
    // A request that meets a pending one from the other side counts as acceptance: both players
    // then get GCAddFriendRsp without a separate answer. All four messages are read here, so none
    // is left over to upset a later Expect or Quiet in the test.
    CGAddFriendReq ask;
    ask.playerId = b.playerId;
    a.Send(ask);
    a.Expect<GCFriendRecommendRemoveNotify>();
    b.Expect<GCFriendRequestNotify>();
    ask.playerId = a.playerId;
    b.Send(ask);
    b.Expect<GCAddFriendRsp>();
    a.Expect<GCAddFriendRsp>();
  }
  // A failed login is recorded with EXPECT, so the client is returned anyway and the test carries
  // on. Tests that log the same player in again rely on the default password.
  std::unique_ptr<Client> Player(const std::string& account, const std::string& password = "pa55word") {
    auto c = Connect();
    c->Register(account, password);
    const MsgLoginRsp rsp = c->Login(account, password);
    EXPECT_EQ(rsp.result, 1) << account;
    return c;
  }

  TempDir dir_;
  std::unique_ptr<ServerProcess> server_;
};

// Walks the login steps by hand: entry "1" registers, entry "2" checks the password and hands out
// a ticket, and MsgLoginReq spends that ticket.
TEST_F(GameServerTest, RegisterThenFirstLogin) {
  auto c = Connect();
  const MsgInitRsp reg = c->Register("alice", "s3cret-密码");
  EXPECT_EQ(reg.result, 1);
  EXPECT_EQ(reg.entry, "1");
  EXPECT_EQ(reg.account, "alice");
  EXPECT_GT(reg.playerId, 0);
  EXPECT_EQ(reg.passwd, "");  // the password never comes back

  const MsgInitRsp init = c->Init("2", "alice", "s3cret-密码");
  EXPECT_EQ(init.result, 1);
  EXPECT_EQ(init.entry, "2");
  EXPECT_EQ(init.playerId, reg.playerId);
  EXPECT_EQ(init.passwd.size(), 32u);  // a one-time ticket in its place
  EXPECT_NE(init.passwd, "s3cret-密码");

  // The request is filled from the init reply, not from what the user typed: passwd carries the
  // ticket here, not the password.
  MsgLoginReq login;
  login.playerId = init.playerId;
  login.backId = 1;
  login.account = init.account;
  login.passwd = init.passwd;
  c->Send(login);
  const auto rsp = c->Expect<MsgLoginRsp>();
  EXPECT_EQ(rsp.result, 1);
  EXPECT_EQ(rsp.isFirstLogin, 1);
  // A new player is named 玩家 followed by the player id. The rename and friend search tests build
  // the same string to address another player.
  EXPECT_EQ(rsp.roleName, "玩家" + std::to_string(reg.playerId));
  EXPECT_GT(rsp.nowtime, 1600000000);
}

TEST_F(GameServerTest, RejectedInitsHaveTheirResultCodes) {
  auto c = Connect();
  c->Register("bob", "right");
  struct Case {
    const char* entry;
    const char* account;
    const char* password;
    int32_t result;
  };
  // In order: wrong password, unknown account, registering a taken name, empty account,
  // registering with an empty password, and an entry that is neither "1" nor "2". The last row
  // uses valid credentials, so only its entry can be the cause of the 0.
  const Case cases[] = {
      {"2", "bob", "wrong", 113}, {"2", "nobody", "x", 105}, {"1", "bob", "other", 106},
      {"2", "", "x", 103},        {"1", "carol", "", 104},   {"3", "bob", "right", 0},
  };
  // All rows share one connection, so this also shows that a rejected init does not close it.
  for (const Case& k : cases) {
    const MsgInitRsp rsp = c->Init(k.entry, k.account, k.password);
    EXPECT_EQ(rsp.result, k.result) << k.entry << " " << k.account;
    EXPECT_EQ(rsp.passwd, "") << "nothing secret in a rejection";
  }
}

TEST_F(GameServerTest, LoginTicketWorksOnceAndThePasswordIsNoTicket) {
  auto c = Connect();
  c->Register("dave", "hunter2");
  const MsgInitRsp init = c->Init("2", "dave", "hunter2");
  MsgLoginReq login;
  login.playerId = init.playerId;
  login.backId = 1;
  login.account = "dave";
  login.passwd = "hunter2";
  // The real password in the ticket's place is refused with 113, the code a wrong password gets at
  // init. The attempt still consumes the outstanding ticket.
  c->Send(login);
  EXPECT_EQ(c->Expect<MsgLoginRsp>().result, 113);
  login.passwd = init.passwd;  // the failed try used the ticket up
  c->Send(login);
  EXPECT_EQ(c->Expect<MsgLoginRsp>().result, 113);
  // Two refused logins lock neither the connection nor the account: a full login on the same
  // connection succeeds.
  EXPECT_EQ(c->Login("dave", "hunter2").result, 1);
}

TEST_F(GameServerTest, PasswordsAreNotStoredInClear) {
  {
    auto c = Connect();
    c->Register("erin", "UniquePassphrase-4711");
  }
  server_->Stop();  // flush the write-ahead log into the file
  std::string all;
  // The empty suffix reads the database file itself, the other its write-ahead log. A log that no
  // longer exists after the stop adds nothing to the text and is no error.
  for (const char* suffix : {"", "-wal"}) {
    std::ifstream f(db() + suffix, std::ios::binary);
    all.append(std::istreambuf_iterator<char>(f), {});
  }
  // Finding the account name proves that the stored data was really read. Without it, the search
  // for the password below would also pass on an empty string.
  EXPECT_NE(all.find("erin"), std::string::npos);
  EXPECT_EQ(all.find("UniquePassphrase-4711"), std::string::npos);
  EXPECT_NE(all.find("scrypt$"), std::string::npos);
}

TEST_F(GameServerTest, RequestsBeforeLoginGetAnErrorAndUploadsAreDropped) {
  auto c = Connect();
  MsgBaseDataSave save;
  save.tempBaseData = {{100, 5}};
  // The save comes first and the request second, so an error naming MsgBaseDataReq shows that the
  // save produced none. The ping is answered even without a login.
  c->Send(save);
  c->Send(MsgBaseDataReq{});
  c->Send(MsgPing{});
  const auto err = c->Expect<MsgError>();
  EXPECT_EQ(err.m_errcode, 1);
  EXPECT_EQ(err.m_param, ProtoCodeDef::MsgBaseDataReq);
  c->Expect<MsgPong>();
  EXPECT_TRUE(c->Quiet());
}

// Uploads every kind, with deletions by empty text and appended deleted ids.
void UploadEverything(Client& c) {
  // Saves merge by key: the second one changes 103 from 40 to 41 and leaves 100 and 101 alone.
  // What this function sends and what ExpectEverything() compares must be changed together.
  MsgBaseDataSave base;
  base.tempBaseData = {{100, 3}, {103, 40}, {101, 7}};
  c.Send(base);
  base.tempBaseData = {{103, 41}};
  c.Send(base);
  MsgDetailDataSave detail;
  detail.tempBaseData = {{"s_m_id", "30001"}, {"TA_5", "0"}, {"mission", "1~{\"st\":0}"}};
  c.Send(detail);
  detail.tempBaseData = {{"TA_5", ""}};  // gone
  c.Send(detail);
  // Item 1002 is stored and then removed by its empty text, so only 1001 and 5000123 remain.
  MsgItemDataSave items;
  items.tempBaseData = {{1001, "{\"lv\":2}"}, {1002, "{\"lv\":1}"}, {5000123, "{\"q\":[1,2]}"}};
  c.Send(items);
  items.tempBaseData = {{1002, ""}};
  c.Send(items);
  MsgTaskDataSave tasks;
  tasks.tempBaseData = {{7, "{\"step\":3}"}};
  c.Send(tasks);
  // Scene entries are kept per map. Id 11 is used on both 30001 and 30002 with different texts, so
  // mixing up the maps would show in the replies.
  MsgSceneDataSave scene;
  scene.map_id = 30001;
  scene.tempBaseData = {{11, "{\"ind\":11,\"itd\":3001}"}, {12, "{\"ind\":12}"}};
  c.Send(scene);
  // One save may delete and add at once: 12 goes, 13 arrives, and 11, which is not mentioned,
  // stays.
  scene.tempBaseData = {{12, ""}, {13, "{\"ind\":13,\"n\":\"松果\"}"}};
  c.Send(scene);
  scene.map_id = 30002;
  scene.tempBaseData = {{11, "{\"ind\":11,\"map\":2}"}};
  c.Send(scene);
  // Deleted ids accumulate over saves, without duplicates: {7, 8} followed by {8, 9} reads back as
  // 7, 8, 9.
  MsgDeleteDataSave del;
  del.map_id = 30001;
  del.tempDeleteData = {7, 8};
  c.Send(del);
  del.tempDeleteData = {8, 9};
  c.Send(del);
  del.map_id = 30002;
  del.tempDeleteData = {1};
  c.Send(del);
}

// Sends all ten requests before reading the first reply, so the replies must come back in request
// order. It only reads, which lets a test call it again after a restart.
void ExpectEverything(Client& c) {
  c.Send(MsgBaseDataReq{});
  c.Send(MsgDetailDataReq{});
  c.Send(MsgItemDataReq{});
  c.Send(MsgTaskDataReq{});
  // Nothing was uploaded for map 30003. It must still be answered, with its own map id and an
  // empty table, or the client would wait for it.
  for (int map : {30001, 30002, 30003}) {
    MsgSceneDataReq req;
    req.map_id = map;
    c.Send(req);
  }
  for (int map : {30001, 30002, 30003}) {
    MsgDeleteDataReq req;
    req.map_id = map;
    c.Send(req);
  }
  // 103 holds the later value 41 but is listed where it was first uploaded, between 100 and 101.
  EXPECT_EQ(c.Expect<MsgBaseDataRsp>().tempBaseData, (IntIntTable{{100, 3}, {103, 41}, {101, 7}}));
  EXPECT_EQ(c.Expect<MsgDetailDataRsp>().tempBaseData,
            (StrTextTable{{"s_m_id", "30001"}, {"mission", "1~{\"st\":0}"}}));
  EXPECT_EQ(c.Expect<MsgItemDataRsp>().tempBaseData, (IntTextTable{{1001, "{\"lv\":2}"}, {5000123, "{\"q\":[1,2]}"}}));
  EXPECT_EQ(c.Expect<MsgTaskDataRsp>().tempBaseData, (IntTextTable{{7, "{\"step\":3}"}}));
  const auto s1 = c.Expect<MsgSceneDataRsp>();
  EXPECT_EQ(s1.map_id, 30001);
  EXPECT_EQ(s1.tempBaseData, (IntTextTable{{11, "{\"ind\":11,\"itd\":3001}"}, {13, "{\"ind\":13,\"n\":\"松果\"}"}}));
  const auto s2 = c.Expect<MsgSceneDataRsp>();
  EXPECT_EQ(s2.map_id, 30002);
  EXPECT_EQ(s2.tempBaseData, (IntTextTable{{11, "{\"ind\":11,\"map\":2}"}}));
  const auto s3 = c.Expect<MsgSceneDataRsp>();
  EXPECT_EQ(s3.map_id, 30003);
  EXPECT_TRUE(s3.tempBaseData.empty());
  const auto d1 = c.Expect<MsgDeleteDataRsp>();
  EXPECT_EQ(d1.map_id, 30001);
  EXPECT_EQ(d1.tempBaseData, (std::vector<int32_t>{7, 8, 9}));
  const auto d2 = c.Expect<MsgDeleteDataRsp>();
  EXPECT_EQ(d2.map_id, 30002);
  EXPECT_EQ(d2.tempBaseData, (std::vector<int32_t>{1}));
  const auto d3 = c.Expect<MsgDeleteDataRsp>();
  EXPECT_EQ(d3.map_id, 30003);
  EXPECT_TRUE(d3.tempBaseData.empty());
}

TEST_F(GameServerTest, SavedDataComesBackPerMapAndSurvivesARestart) {
  {
    auto c = Player("frank");
    UploadEverything(*c);
    c->Send(MsgPing{});  // everything before it has been handled once this is answered
    c->Expect<MsgPong>();
  }
  {
    // The first check runs against the process that took the uploads, the one after Restart()
    // against a process that has only the file. A failure in the second alone therefore points at
    // what was written to disk.
    auto c = Connect();
    const auto rsp = c->Login("frank", "pa55word");
    EXPECT_EQ(rsp.isFirstLogin, 0);
    EXPECT_EQ(rsp.level, 3);
    ExpectEverything(*c);
  }
  Restart();
  auto c = Connect();
  EXPECT_EQ(c->Login("frank", "pa55word").isFirstLogin, 0);
  ExpectEverything(*c);
}

TEST_F(GameServerTest, EveryRequestIsAnsweredOnceInOrder) {
  auto c = Player("grace");
  // All in one write; the notice reply comes only because it was asked.
  harness::Bytes burst;
  // Appends one encoded frame to the burst, so that SendRaw passes all six to the server together
  // and it has to split them itself.
  auto add = [&](const auto& rec) {
    const auto f = *net::BuildFrame(rec);
    burst.insert(burst.end(), f.begin(), f.end());
  };
  // The maps are asked for in descending order, so the map ids in the replies show that they
  // follow the requests and not the ids.
  MsgSceneDataReq s1, s2;
  s1.map_id = 30002;
  s2.map_id = 30001;
  add(MsgPing{});
  add(s1);
  add(MsgNoticeReq{});
  add(MsgBaseDataReq{});
  add(s2);
  add(MsgPing{});
  c->SendRaw(burst);
  c->Expect<MsgPong>();
  EXPECT_EQ(c->Expect<MsgSceneDataRsp>().map_id, 30002);
  EXPECT_EQ(c->Expect<MsgNoticeRsp>().lenArray, 0);
  c->Expect<MsgBaseDataRsp>();
  EXPECT_EQ(c->Expect<MsgSceneDataRsp>().map_id, 30001);
  c->Expect<MsgPong>();
  // Six requests, six replies: a duplicate or an unasked message would arrive during this wait.
  EXPECT_TRUE(c->Quiet(300));
}

TEST_F(GameServerTest, UploadThatWouldOutgrowAReplyIsRefusedWhole) {
  auto c = Player("heidi");
  MsgItemDataSave big;
  // 16 texts of 60000 bytes make 960000. One more would still fit below 1048576, but the two in
  // the next save bring the text alone to 1080000.
  for (int i = 0; i < 16; ++i) big.tempBaseData.emplace_back(i, std::string(60000, 'a'));
  c->Send(big);  // about 960 KB: fits
  MsgItemDataSave more;
  more.tempBaseData = {
      {100, "kept out"}, {101, RecordText(std::string(60000, 'b'))}, {102, RecordText(std::string(60000, 'c'))}};
  c->Send(more);  // would pass 1 MiB: nothing of it is stored
  // A refusal does not block the table: a later save that fits is stored as usual.
  MsgItemDataSave small;
  small.tempBaseData = {{200, "fine"}};
  c->Send(small);
  c->Send(MsgItemDataReq{});
  const auto refused = c->Expect<MsgError>();  // named, so the client does not wait for it
  EXPECT_EQ(refused.m_errcode, 6);
  EXPECT_EQ(refused.m_param, ProtoCodeDef::MsgItemDataSave);
  const auto rsp = c->Expect<MsgItemDataRsp>();
  // The 16 large entries and the small one. "kept out" would have fitted by itself, so its absence
  // shows that the refused save was not stored in part.
  ASSERT_EQ(rsp.tempBaseData.size(), 17u);
  EXPECT_EQ(rsp.tempBaseData.back(), (std::pair<int32_t, RecordText>{200, "fine"}));
}

TEST_F(GameServerTest, ClearPlayerWipesTheSavedData) {
  auto c = Player("ivan");
  UploadEverything(*c);
  c->Send(MsgClearPlayerReq{});
  EXPECT_EQ(c->Expect<MsgClearPlayerRsp>().result, 1);
  c->Send(MsgItemDataReq{});
  EXPECT_TRUE(c->Expect<MsgItemDataRsp>().tempBaseData.empty());
  // Clearing removes the saved data but not the account: the old password still works, and the
  // login counts as a first one again.
  auto again = Connect();
  EXPECT_EQ(again->Login("ivan", "pa55word").isFirstLogin, 1);
}

TEST_F(GameServerTest, OlderConnectionOfThePlayerIsKicked) {
  auto first = Player("judy");
  auto second = Connect();
  EXPECT_EQ(second->Login("judy", "pa55word").result, 1);
  // The kick message has to arrive before the connection closes. Next() may come back empty, hence
  // the ASSERT before it is dereferenced.
  auto kick = first->Next();
  ASSERT_TRUE(kick.has_value());
  EXPECT_EQ(kick->msgId, ProtoCodeDef::MsgKickRsp);
  EXPECT_TRUE(first->ClosedByServer());
  second->Send(MsgPing{});
  second->Expect<MsgPong>();
}

TEST_F(GameServerTest, BrokenFrameLengthClosesOnlyThatConnection) {
  struct Case {
    const char* name;
    harness::Bytes bytes;
  };
  // Lengths are little-endian: {17, 0, 0, 0} is 17, one less than the 18-byte header, and {1, 0,
  // 0x10, 0} is 0x100001, one more than 1 MiB.
  const Case cases[] = {
      {"zero", {0, 0, 0, 0}},
      {"short", {17, 0, 0, 0}},
      {"over the maximum", {1, 0, 0x10, 0}},
  };
  auto bystander = Player("ken");
  for (const Case& k : cases) {
    auto c = Connect();
    // Only the four length bytes are sent, so the server has to decide on them alone, without
    // waiting for the rest of a frame.
    c->SendRaw(k.bytes);
    EXPECT_TRUE(c->ClosedByServer()) << k.name;
  }
  bystander->Send(MsgPing{});
  bystander->Expect<MsgPong>();
}

TEST_F(GameServerTest, ProfileChanges) {
  auto c = Player("leo");
  auto other = Player("mia");
  struct NameCase {
    std::string name;
    int32_t result;
  };
  MsgChangeNameReq rename;
  // The rows depend on their order: the second is refused because the first has already set that
  // name. The third is the other player's default name, the fourth is empty.
  for (const NameCase& k : std::vector<NameCase>{{"松果镇长", 1},
                                                 {"松果镇长", 30004},
                                                 {"玩家" + std::to_string(other->playerId), 30002},
                                                 {"", 30001}}) {
    rename.playerName = k.name;
    c->Send(rename);
    const auto rsp = c->Expect<MsgChangeNameRsp>();
    EXPECT_EQ(rsp.result, k.result) << k.name;
    // A refusal reports the name still in force, so every row expects the one set by the first.
    EXPECT_EQ(rsp.roleName, "松果镇长");
  }
  // Setting the value already held is refused with a code of its own: 30005 for the head, 30006
  // for the description below.
  MsgChangeHeadIdReq head;
  head.headId = 4;
  c->Send(head);
  EXPECT_EQ(c->Expect<MsgChangeHeadIdRsp>().result, 1);
  c->Send(head);
  EXPECT_EQ(c->Expect<MsgChangeHeadIdRsp>().result, 30005);
  MsgChangeRoleDescribeReq describe;
  describe.roleDescribe = "<b>爱种田</b>";
  c->Send(describe);
  const auto d = c->Expect<MsgChangeRoleDescribeRsp>();
  EXPECT_EQ(d.result, 1);
  EXPECT_EQ(d.roleDescribe, "<b>爱种田</b>");
  c->Send(describe);
  EXPECT_EQ(c->Expect<MsgChangeRoleDescribeRsp>().result, 30006);

  // A fresh login shows that the changes belong to the player and not to the connection that made
  // them.
  auto again = Connect();
  const auto login = again->Login("leo", "pa55word");
  EXPECT_EQ(login.roleName, "松果镇长");
  EXPECT_EQ(login.headId, 4);
}

TEST_F(GameServerTest, TwoPlayersChat) {
  auto a = Player("nina");
  auto b = Player("omar");
  Befriend(*a, *b);
  // World line: echoed to the sender, pushed to the other, text exactly as typed.
  const std::string text = "<color=#ff0000>大家好</color> & \"hi\"";
  MsgChatReq world;
  world.channel = 1;
  world.chattype = 1;
  world.chatMessage = text;
  // The sender gets its line back in MsgChatRsp, while the other player gets MsgChatNotify.
  a->Send(world);
  const auto echo = a->Expect<MsgChatRsp>();
  EXPECT_EQ(echo.result, 1u);
  EXPECT_EQ(echo.chdata.chatMessage, text);
  EXPECT_EQ(echo.chdata.playerInfo.playerId, a->playerId);
  const auto pushed = b->Expect<MsgChatNotify>();
  EXPECT_EQ(pushed.chatMessage, text);
  EXPECT_EQ(pushed.playerInfo.name, "玩家" + std::to_string(a->playerId));
  EXPECT_TRUE(a->Quiet()) << "no push of one's own line";

  MsgChatReq pm;
  pm.channel = 3;
  pm.chattype = 6;
  pm.chatMessage = "$power$";
  pm.toPlayerId = b->playerId;
  a->Send(pm);
  EXPECT_EQ(a->Expect<MsgChatRsp>().result, 1u);
  const auto got = b->Expect<MsgChatNotify>();
  EXPECT_EQ(got.chatMessage, "$power$");
  EXPECT_EQ(got.toPlayerId, b->playerId);

  // No player has this id; the line is refused with 4.
  pm.toPlayerId = 999999;
  a->Send(pm);
  EXPECT_EQ(a->Expect<MsgChatRsp>().result, 4u);
  // The recipient is still the unknown one, yet the result is 2 and not 4: the channel and type
  // are checked before the recipient.
  pm.chattype = 1;  // a world type on the private channel
  a->Send(pm);
  EXPECT_EQ(a->Expect<MsgChatRsp>().result, 2u);

  // The history holds the two accepted lines, each in the list of its channel; the refused ones
  // appear in neither.
  b->Send(MsgGetChatDataReq{});
  const auto history = b->Expect<MsgGetChatDataRsp>();
  ASSERT_EQ(history.worldChatList.size(), 1u);
  EXPECT_EQ(history.worldChatList[0].chatMessage, text);
  EXPECT_TRUE(history.gangChatList.empty());
  ASSERT_EQ(history.pmChatList.size(), 1u);
  EXPECT_EQ(history.pmChatList[0].chatMessage, "$power$");
}

TEST_F(GameServerTest, TwoPlayersBecomeFriends) {
  auto a = Player("pia");
  auto b = Player("quin");
  CGSearchFriendReq search;
  search.playerName = "玩家" + std::to_string(b->playerId);
  a->Send(search);
  EXPECT_EQ(a->Expect<GCSearchFriendRsp>().m_pf.playerId, b->playerId);
  // A search without a match is still answered, with player id 0 in place of an error.
  search.playerName = "nobody at all";
  a->Send(search);
  EXPECT_EQ(a->Expect<GCSearchFriendRsp>().m_pf.playerId, 0);

  // Only two players exist in this database, so the first recommendation must be the other one,
  // shown as online because that client is connected.
  CGFriendRecommendReq rec;
  rec.operate = 1;
  a->Send(rec);
  const auto recommended = a->Expect<GCFriendRecommendRsp>();
  EXPECT_EQ(recommended.operate, 1);
  ASSERT_FALSE(recommended.recomendFriendList.empty());
  EXPECT_EQ(recommended.recomendFriendList[0].playerId, b->playerId);
  EXPECT_EQ(recommended.recomendFriendList[0].isOnline, 1);

  CGAddFriendReq add;
  add.playerId = b->playerId;
  a->Send(add);
  EXPECT_EQ(a->Expect<GCFriendRecommendRemoveNotify>().m_pf.playerId, b->playerId);
  EXPECT_EQ(b->Expect<GCFriendRequestNotify>().m_pf.playerId, a->playerId);

  b->Send(CGFriendApplyListReq{});
  const auto pending = b->Expect<GCFriendApplyListRsp>();
  ASSERT_EQ(pending.applyList.size(), 1u);
  EXPECT_EQ(pending.applyList[0].playerId, a->playerId);

  // The answer takes a list of ids, so several requests can be accepted at once. The accepting
  // side gets the echo first and then the new friend's profile; the asker gets only the profile.
  CGFriendRequestEchoReq accept;
  accept.agree = 1;
  accept.playerIdList = {a->playerId};
  b->Send(accept);
  const auto answered = b->Expect<GCFriendRequestEchoRsp>();
  EXPECT_EQ(answered.agree, 1);
  EXPECT_EQ(answered.playerIdList, accept.playerIdList);
  EXPECT_EQ(b->Expect<GCAddFriendRsp>().m_pf.playerId, a->playerId);
  EXPECT_EQ(a->Expect<GCAddFriendRsp>().m_pf.playerId, b->playerId);

  a->Send(CGFriendListReq{});
  const auto list = a->Expect<GCFriendListRsp>();
  ASSERT_EQ(list.friendList.size(), 1u);
  EXPECT_EQ(list.friendList[0].playerId, b->playerId);
  EXPECT_EQ(list.friendList[0].isOnline, 1);
  EXPECT_TRUE(list.blackList.empty());

  // Removal works on both sides: each player is told about the other, and the list of the one who
  // did not ask is empty too.
  CGRemoveFriendReq remove;
  remove.playerId = b->playerId;
  a->Send(remove);
  EXPECT_EQ(a->Expect<GCRemoveFriendRsp>().m_pf.playerId, b->playerId);
  EXPECT_EQ(b->Expect<GCRemoveFriendRsp>().m_pf.playerId, a->playerId);
  b->Send(CGFriendListReq{});
  EXPECT_TRUE(b->Expect<GCFriendListRsp>().friendList.empty());
}

TEST_F(GameServerTest, BlockedPlayerCannotReachTheBlocker) {
  auto a = Player("rita");
  auto b = Player("sam");
  CGAddBlacklistReq block;
  block.playerId = b->playerId;
  a->Send(block);
  EXPECT_EQ(a->Expect<GCAddBlacklistRsp>().m_pf.playerId, b->playerId);
  MsgChatReq pm;
  pm.channel = 3;
  pm.chattype = 6;
  pm.chatMessage = "hello?";
  pm.toPlayerId = a->playerId;
  // The blocked sender gets 5, distinct from the 4 for an unknown recipient.
  b->Send(pm);
  EXPECT_EQ(b->Expect<MsgChatRsp>().result, 5u);
  // The blocked player sees the same notify as after an ordinary friend request, but the blocker
  // receives nothing.
  CGAddFriendReq add;
  add.playerId = a->playerId;
  b->Send(add);
  b->Expect<GCFriendRecommendRemoveNotify>();
  EXPECT_TRUE(a->Quiet());
  a->Send(CGFriendListReq{});
  const auto list = a->Expect<GCFriendListRsp>();
  ASSERT_EQ(list.blackList.size(), 1u);
  EXPECT_EQ(list.blackList[0].playerId, b->playerId);
  CGRemoveBlacklistReq unblock;
  unblock.playerId = b->playerId;
  a->Send(unblock);
  EXPECT_EQ(a->Expect<GCRemoveBlacklistRsp>().m_pf.playerId, b->playerId);
}

TEST_F(GameServerTest, MalformedUploadIsNotSaved) {
  auto c = Player("tom");
  // A base upload claiming a million entries with one entry's bytes.
  KeldMemoryStream s;
  // The frame length is correct: 18 header bytes plus three 4-byte integers, the count, one key
  // and one value. Only the count inside the body is false, so the stream stays in step and the
  // next request can still be read.
  net::WriteHeader(s, 18 + 12, 2, 0, ProtoCodeDef::MsgBaseDataSave);
  s.WriteInt(1000000);
  s.WriteInt(100);
  s.WriteInt(9);
  c->SendRaw(s.ToArray());
  c->Send(MsgBaseDataReq{});
  const auto broken = c->Expect<MsgError>();
  EXPECT_EQ(broken.m_errcode, 3);
  EXPECT_EQ(broken.m_param, ProtoCodeDef::MsgBaseDataSave);
  // The one entry that was really present, 100 with 9, is not kept either: a save that fails to
  // decode changes nothing.
  EXPECT_TRUE(c->Expect<MsgBaseDataRsp>().tempBaseData.empty());
}

TEST_F(GameServerTest, AChatLineHoldsAtMostAHundredCharacters) {
  auto a = Player("pia");
  auto b = Player("quin");
  Befriend(*a, *b);
  // The limit counts characters and not bytes: 100 times 麦 is 300 bytes in UTF-8 and passes, while
  // 101 letters are only 101 bytes and are refused.
  struct Case {
    const char* name;
    std::string text;
    uint32_t result;
  } cases[] = {
      {"a hundred Chinese characters", [] { std::string s; for (int i = 0; i < 100; ++i) s += "麦"; return s; }(), 1},
      {"a hundred and one", [] { std::string s; for (int i = 0; i < 101; ++i) s += "麦"; return s; }(), 3},
      {"a hundred and one letters", std::string(101, 'a'), 3},
  };
  for (const Case& c : cases) {
    MsgChatReq pm;
    pm.channel = 3;
    pm.chattype = 6;
    pm.chatMessage = c.text;
    pm.toPlayerId = b->playerId;
    a->Send(pm);
    EXPECT_EQ(a->Expect<MsgChatRsp>().result, c.result) << c.name;
    // Reading the delivered line also empties the receiver's queue; left there, it would make the
    // Quiet() check of the next case fail.
    if (c.result == 1)
      EXPECT_EQ(b->Expect<MsgChatNotify>().chatMessage, c.text) << c.name;
    else
      EXPECT_TRUE(b->Quiet()) << c.name << ": a refused line reaches nobody";
  }
}

}  // namespace
