// The game's own client (NetManager, the dispatcher and the chat and friend
// handlers) against a real game-server.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "ServerHarness.h"
#include "engine/device/Log.h"
#include "framework/core/EventManager.h"
#include "net/client/ChatHandlers.h"
#include "net/client/FriendHandlers.h"
#include "net/client/LuaHelper.h"
#include "net/client/NetManager.h"
#include "net/client/SocialHooks.h"
#include "net/client/SocketDispatcher.h"
#include "tests/net/NetPump.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each test gets a new temporary folder and a real server process, while the client side is
// reached through shared statics (the manager instance, the dispatcher and the handler
// registrations). SetUp and TearDown therefore clear that shared state around each test. The
// handlers store what arrives in the fixture's maps, and the tests pump the manager until those
// maps or the manager's own lists show the expected reply.
class ClientAgainstServer : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<harness::ServerProcess>((dir_ / "server.db").string());
    nm_ = &Singleton<NetManager>::EmptyInstance();
    // Clearing has to come before the two RegisterAll calls, or it would take their handlers away
    // again.
    SocketDispatcher::Clear();
    ChatHandlers::RegisterAll();
    FriendHandlers::RegisterAll();
    nm_->AddEventListener(NetManager::NetEvent::Close,
                          NetManager::NetEventListener::Keyed(this, 1, [this](const std::string&) { ++closes_; }));
  }
  void TearDown() override {
    // Runs while the server is still up; server_ is only destroyed with the fixture. The kept
    // handlers capture this, so they must be gone before the fixture is.
    nm_->Shutdown();
    SocketDispatcher::Clear();
  }

  // The last body of each id, kept by a handler of our own.
  void Keep(uint16_t id) {
    // Stores the raw body and leaves decoding to Await. The count is what tells a new reply from
    // an old one with the same bytes.
    SocketDispatcher::AddEventListener(id, SocketDispatcher::OnActionHandler::Keyed(this, id, [this, id](const Bytes& b) {
                                         last_[id] = b;
                                         ++count_[id];
                                       }));
  }
  bool PumpUntil(const std::function<bool()>& done, int ms = 5000) { return nettest::PumpUntil(*nm_, done, ms); }
  template <class R>
  R Await() {
    // Only a reply dispatched after this point counts, so call Await before pumping for anything
    // else that could deliver it. Keep must have been called for the id, or the count never moves.
    const int before = count_[R::msgId];
    EXPECT_TRUE(PumpUntil([&] { return count_[R::msgId] > before; })) << "no " << R::msgId;
    // A time-out above is recorded but does not stop here: the decode then gets the previous body
    // of this id, or an empty one.
    return R::GetProto(last_[R::msgId]);
  }

  // The ASSERTs in here leave only this helper; the calling test goes on after a failure. Pass
  // registerFirst as false when the account is already in the database.
  void LogIn(const std::string& account, bool registerFirst = true) {
    Keep(ProtoCodeDef::MsgInitRsp);
    Keep(ProtoCodeDef::MsgLoginRsp);
    MsgInitReq init;
    init.entry = "1";
    init.account = account;
    init.passwd = "pw";
    init.channelId = "9000";
    init.stime = "2025-01-01 08:00:00";
    init.flag = "1";
    if (registerFirst) {
      nm_->SendRecord(init);
      ASSERT_EQ(Await<MsgInitRsp>().result, 1);
    }
    // The same record serves both steps: entry 1 registers the account, entry 2 opens the login.
    init.entry = "2";
    nm_->SendRecord(init);
    const MsgInitRsp ok = Await<MsgInitRsp>();
    ASSERT_EQ(ok.result, 1);
    MsgLoginReq login;
    login.playerId = ok.playerId;
    login.backId = 1;
    // Account and password come from the init reply, not from what was typed.
    login.account = ok.account;
    login.passwd = ok.passwd;
    auto frame = net::BuildFrame(login);
    // Everything but the two strings takes 34 bytes: a 3-byte account and a 20-byte password would
    // make 57.
    ASSERT_EQ(frame->size(), 34u + ok.account.size() + ok.passwd.size());
    LuaHelper::SendProto(*frame);
    const MsgLoginRsp rsp = Await<MsgLoginRsp>();
    ASSERT_EQ(rsp.result, 1);
    nm_->playerId = ok.playerId;
    nm_->isFirstLogin = rsp.isFirstLogin == 1;
  }

  // Declared before server_ and so destroyed after it: the server has stopped by the time its
  // folder is removed.
  harness::TempDir dir_;
  std::unique_ptr<harness::ServerProcess> server_;
  NetManager* nm_ = nullptr;
  std::map<uint16_t, Bytes> last_;
  std::map<uint16_t, int> count_;
  int closes_ = 0;
};

TEST_F(ClientAgainstServer, LogsInUploadsAndDownloadsThroughTheSenders) {
  nm_->Connect("127.0.0.1", server_->port());
  ASSERT_TRUE(nm_->IsConnected());
  LogIn("uma");
  EXPECT_TRUE(nm_->isFirstLogin);

  nm_->SendBaseData(std::map<int32_t, int32_t>{{100, 2}, {103, 9}});
  nm_->SendDetailData(StrStrTable{{"s_m_id", "30001"}});
  nm_->SendSceneData(30001, IntStrTable{{21, "{\"ind\":21}"}});
  nm_->SendDeleteData(30001, {4, 5});
  // The uploads above are not waited for. The requests below follow them on the same connection,
  // so the replies must already contain them.
  Keep(ProtoCodeDef::MsgBaseDataRsp);
  Keep(ProtoCodeDef::MsgSceneDataRsp);
  Keep(ProtoCodeDef::MsgDeleteDataRsp);
  nm_->SendReqBaseData();
  EXPECT_EQ(Await<MsgBaseDataRsp>().tempBaseData, (IntIntTable{{100, 2}, {103, 9}}));
  nm_->SendReqSceneData(30001);
  const auto scene = Await<MsgSceneDataRsp>();
  EXPECT_EQ(scene.map_id, 30001);
  EXPECT_EQ(scene.tempBaseData, (IntTextTable{{21, "{\"ind\":21}"}}));
  nm_->SendReqDeleteData(30001);
  EXPECT_EQ(Await<MsgDeleteDataRsp>().tempBaseData, (std::vector<int32_t>{4, 5}));
}

TEST_F(ClientAgainstServer, AnUploadTheServerCannotStoreIsSentAgainOnceThereIsRoom) {
  // A server whose file cannot grow past a few pages, as on a full disk.
  const std::string db = (dir_ / "full.db").string();
  // The new server starts before the assignment destroys the one from SetUp; that works because
  // the two use different files.
  server_ = std::make_unique<harness::ServerProcess>(db, std::vector<std::string>{"--max-db-pages", "48"});
  nm_->Connect("127.0.0.1", server_->port());
  LogIn("zoe");
  nm_->SendBaseData(std::map<int32_t, int32_t>{{100, 3}});
  Keep(ProtoCodeDef::MsgPong);
  ASSERT_TRUE(PumpUntil([&] { return count_[ProtoCodeDef::MsgPong] > 0 && nm_->UnackedUploads() == 0; }))
      << "a stored upload is acknowledged by the ping after it";

  engine::LogCapture log;
  const std::string big(60000, 'z');
  IntStrTable bulk;
  // Seven texts of 60,000 bytes make 420,000; with 4 KB pages, 48 pages hold 196,608.
  for (int32_t k = 1; k <= 7; ++k) bulk.emplace_back(k, big);  // a text holds 64 KB at most
  nm_->SendItemData(bulk);
  nm_->SendItemData(IntStrTable{{8, "after"}});
  ASSERT_TRUE(PumpUntil([&] { return closes_ == 1; })) << "the server closes after an upload it could not store";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "could not store upload 8105"));
  // The bulk upload and the small one sent behind it: neither was acknowledged before the close.
  // The exact count relies on the wait for zero above.
  EXPECT_EQ(nm_->UnackedUploads(), 2u);
  nm_->SendItemData(IntStrTable{{9, "offline"}});  // made while the connection is down
  EXPECT_EQ(nm_->UnackedUploads(), 3u);

  // Room again: the next login sends the three before anything else.
  ASSERT_EQ(server_->Stop(), 0);
  // Same file, now without the page limit. The old server had to be stopped first, since a file
  // still in use by another server is refused.
  server_ = std::make_unique<harness::ServerProcess>(db);
  nm_->Connect("127.0.0.1", server_->port());
  LogIn("zoe", false);
  Keep(ProtoCodeDef::MsgItemDataRsp);
  nm_->SendReqItemData();
  IntTextTable want;
  for (const auto& [k, v] : bulk) want.emplace_back(k, RecordText(v));
  want.emplace_back(8, RecordText("after"));
  want.emplace_back(9, RecordText("offline"));
  // Keys 1 to 9 in order: the seven bulk texts, then the one sent behind them, then the one made
  // offline.
  EXPECT_EQ(Await<MsgItemDataRsp>().tempBaseData, want);
  ASSERT_TRUE(PumpUntil([&] { return nm_->UnackedUploads() == 0; }));
}

TEST_F(ClientAgainstServer, ChatAndFriendListsFollowTheServer) {
  nm_->Connect("127.0.0.1", server_->port());
  LogIn("vera");
  harness::Client other(server_->port());
  other.Register("walt", "pw");
  ASSERT_EQ(other.Login("walt", "pw").result, 1);

  // A friend request: the handler asks for the pending list by itself.
  CGAddFriendReq add;
  add.playerId = nm_->playerId;
  // Expect takes the very next frame, so this client must read each of its replies in turn; one
  // left unread would fail a later Expect.
  other.Send(add);
  other.Expect<GCFriendRecommendRemoveNotify>();
  ASSERT_TRUE(PumpUntil([&] { return nm_->TempApplyList.size() == 1; }));
  EXPECT_EQ(nm_->TempApplyList[0].playerId, other.playerId);

  nm_->SendCGFriendRequestEchoReq(1, {other.playerId});
  ASSERT_TRUE(PumpUntil([&] { return nm_->TempFriendList.size() == 1 && nm_->TempApplyList.empty(); }));
  EXPECT_EQ(nm_->TempFriendList[0].playerId, other.playerId);
  EXPECT_EQ(other.Expect<GCAddFriendRsp>().m_pf.playerId, nm_->playerId);

  // A private line from the friend lands in the private list.
  MsgChatReq pm;
  pm.channel = 3;
  pm.chattype = 6;
  pm.chatMessage = "你好 <i>vera</i>";
  pm.toPlayerId = nm_->playerId;
  other.Send(pm);
  other.Expect<MsgChatRsp>();
  ASSERT_TRUE(PumpUntil([&] { return nm_->TempPrivateChatList.size() == 1; }));
  EXPECT_EQ(nm_->TempPrivateChatList[0].chatMessage, "你好 <i>vera</i>");
  EXPECT_EQ(nm_->TempPrivateChatList[0].playerInfo.playerId, other.playerId);

  // Our own world line comes back as the echo, kept while the chat screen shows.
  auto chatOpen = SocialHooks::isHasUI.Install([](int ui) { return ui == SocialHooks::kUIChat; });
  nm_->SendChatReq("早", 0, 1, 1, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return nm_->TempWorldChatList.size() == 1; }));
  EXPECT_EQ(other.Expect<MsgChatNotify>().chatMessage, "早");

  nm_->SendGetChatDataReq();
  ASSERT_TRUE(PumpUntil([&] { return nm_->TempWorldChatList.size() == 1 && nm_->TempPrivateChatList.size() == 1; }));
}

TEST_F(ClientAgainstServer, ServerGoingAwayIsNoticedOnce) {
  nm_->Connect("127.0.0.1", server_->port());
  LogIn("xena");
  engine::LogCapture log;
  server_->Stop();
  ASSERT_TRUE(PumpUntil([&] { return closes_ > 0; }));
  EXPECT_FALSE(nm_->IsConnected());
  // More updates on the dead connection give a second Close event the chance to show itself.
  for (int i = 0; i < 10; ++i) nm_->Update();
  EXPECT_EQ(closes_, 1);
  nm_->SendReqBaseData();  // dropped quietly
}

TEST_F(ClientAgainstServer, KickedClientLosesItsConnection) {
  nm_->Connect("127.0.0.1", server_->port());
  LogIn("yuri");
  harness::Client again(server_->port());
  // Logging in to the same account from a second connection is what makes the server drop the
  // first.
  ASSERT_EQ(again.Login("yuri", "pw").result, 1);
  ASSERT_TRUE(PumpUntil([&] { return closes_ == 1; }));
  EXPECT_FALSE(nm_->IsConnected());
}

}  // namespace
