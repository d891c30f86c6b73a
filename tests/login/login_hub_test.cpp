// The login hub against a scripted server peer, on a bare engine: the init
// and login replies, the result dialogs, profile replies, the keep-alive, the
// connection failure dialog, broken download replies and the one teardown.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/core/Time.h"
#include "framework/core/EventManager.h"
#include "framework/states/GameRestart.h"
#include "net/client/NetManager.h"
#include "login/GameServerEndpoint.h"
#include "login/Login.h"
#include "login/NetManagerMono.h"
#include "net/protocol/Messages.h"
#include "platform/antiaddiction/AntiAddictionSystemManager.h"
#include "playerdata/store/UserData.h"
#include "tests/login/GameHarness.h"
#include "tests/login/LoginTestSupport.h"
#include "ui/panels/UITipSimple.h"

namespace {

using namespace logintest;

class HubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = FreshDir("hub");
    for (const char* name : {"Start", "S"}) std::ofstream(dir / (std::string(name) + ".json")) << R"({"objects": []})";
    engine::HeadlessConfig cfg;
    cfg.sceneFolder = dir;
    cfg.persistentFolder = dir / "persistent";
    backend.Init(cfg);
    engine::SceneManager::SetSceneFolder(dir);
    engine::SceneManager::LoadScene("S");
    backend.Frame();
    GameServerEndpoint::SetOverride(GameServerEndpoint{"127.0.0.1", peer.port()});
    auto& bus = ZVK::EventManager::Instance();
    bus.AddEventListener(EventDefine::LOGIN_STATE, Listener(1, [this](const ZVK::EventArgs& a) {
                           if (const int* s = ZVK::EventArg<int>(a, 0)) steps.push_back(*s);
                         }));
    bus.AddEventListener(EventDefine::LoginRegister, Listener(2, [this](const ZVK::EventArgs&) { ++registered; }));
    bus.AddEventListener(EventDefine::RefreshPlayerName, Listener(3, [this](const ZVK::EventArgs&) { ++renamed; }));
  }

  void TearDown() override {
    auto& bus = ZVK::EventManager::Instance();
    bus.RemoveEventListener(EventDefine::LOGIN_STATE, Listener(1, nullptr));
    bus.RemoveEventListener(EventDefine::LoginRegister, Listener(2, nullptr));
    bus.RemoveEventListener(EventDefine::RefreshPlayerName, Listener(3, nullptr));
    NetManager& net = NetManager::Instance();
    net.Shutdown();
    net.isLogined = false;
    net.playerId = 0;
    net.roleName.clear();
    UserData::Instance().DoDestory();
    GameServerEndpoint::SetOverride(std::nullopt);
    backend.Shutdown();
    if (HasFailure())
      for (const auto& r : log.Records()) std::printf("  log: %s\n", r.message.c_str());
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  ZVK::EventManager::EventDelegate Listener(std::uintptr_t key, std::function<void(const ZVK::EventArgs&)> f) {
    return ZVK::EventManager::EventDelegate::Keyed(this, key, [f](const ZVK::EventArgs& a) {
      if (f) f(a);
    });
  }

  // The network object of login step 2; its hub connects on its first frame.
  Login* StartHub(bool accept = true) {
    auto go = engine::SceneObject::Create("NetManager");
    go->AddComponent<NetManagerMono>();
    Login* hub = go->AddComponent<Login>();
    backend.Frame();
    if (accept) EXPECT_TRUE(peer.Accept());
    return hub;
  }

  // Frames until pred holds (the replies arrive on the transport's thread).
  bool PumpUntil(const std::function<bool()>& pred, int ms = 3000, float frameMs = 16) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      if (pred()) return true;
      backend.Frame(frameMs);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return pred();
  }

  static MsgInitRsp InitReply(int32_t result, std::string entry, int64_t playerId = 42) {
    MsgInitRsp r;
    r.entry = std::move(entry);
    r.playerId = playerId;
    r.account = "acc";
    r.passwd = "ticket-1";
    r.result = result;
    return r;
  }
  static MsgLoginRsp LoginReply(int32_t result, int32_t first) {
    MsgLoginRsp r;
    r.result = result;
    r.isFirstLogin = first;
    r.roleName = "玩家42";
    r.headId = 7;
    return r;
  }

  // Logged in as a returning player, with the download started.
  Login* LoggedIn() {
    Login* hub = StartHub();
    peer.Send(LoginReply(1, 0));
    EXPECT_TRUE(PumpUntil([] { return NetManager::Instance().isLogined; }));
    return hub;
  }

  static std::string TipText() { return UITipSimple::Instance().GetView().text; }

  engine::LogCapture log;
  engine::HeadlessBackend backend;
  ScriptedPeer peer;
  fs::path dir;
  std::vector<int> steps;
  int registered = 0;
  int renamed = 0;
};

TEST_F(HubTest, InitReplyOfALoginSendsOneLoginRequestWithWhatTheReplyCarried) {
  StartHub();
  peer.Send(InitReply(1, "2"));
  std::optional<net::Frame> req;
  ASSERT_TRUE(PumpUntil([&] { return (req = peer.NextOf(108, 1)).has_value(); }));
  const MsgLoginReq login = MsgLoginReq::GetProto(req->body);
  EXPECT_EQ(login.playerId, 42);
  EXPECT_EQ(login.backId, 1);
  EXPECT_EQ(login.account, "acc");
  EXPECT_EQ(login.passwd, "ticket-1");
  EXPECT_EQ(req->len, 34 + 3 + 8);
  EXPECT_EQ(NetManager::Instance().playerId, 42);
  PumpUntil([] { return false; }, 200);
  EXPECT_FALSE(peer.NextOf(108, 100)) << "exactly one login request";
}

struct InitCase {
  int32_t result;
  const char* entry;
  const char* tip;
  int registered;
};

TEST_F(HubTest, InitResultsShowTheirDialog) {
  StartHub();
  const InitCase cases[] = {
      {113, "2", "密码不正确", 0}, {105, "2", "账号不存在", 0}, {106, "1", "账号已存在", 0}, {103, "2", "输入账号为空", 0},
      {104, "2", "输入密码为空", 0}, {0, "2", "网络不稳定", 0},  {1, "1", "注册成功", 1},     {1, "9", "网络不稳定", 0},
  };
  int64_t id = 100;
  for (const InitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.result) + " entry " + c.entry);
    registered = 0;
    UITipSimple::Instance().ShowTip(false, "", "", "", false, nullptr, nullptr);
    peer.Send(InitReply(c.result, c.entry, ++id));
    ASSERT_TRUE(PumpUntil([&] { return !TipText().empty(); }));
    EXPECT_EQ(TipText(), c.tip);
    const UITipSimple::View& box = UITipSimple::Instance().GetView();
    EXPECT_TRUE(box.confirmShown && box.confirmCaption == "确定") << "answered with 确定";
    EXPECT_FALSE(box.cancelShown || box.cancelActive) << "and nothing else to choose";
    EXPECT_EQ(registered, c.registered);
    EXPECT_EQ(NetManager::Instance().playerId, id) << "the player id is taken whatever the result";
  }
  EXPECT_FALSE(peer.NextOf(108, 100));
}

struct LoginCase {
  int32_t first;
  int step;
  bool firstLogin;
};

TEST_F(HubTest, LoginReplyStartsTheDownloadOrSkipsItOnAFirstLogin) {
  // A flag other than 0 or 1 is shown as a success but starts no step.
  const LoginCase cases[] = {{1, 9, true}, {0, 3, false}, {2, -1, false}};
  for (const LoginCase& c : cases) {
    SCOPED_TRACE("first-login flag " + std::to_string(c.first));
    steps.clear();
    NetManager::Instance().isLogined = false;
    UITipSimple::Instance().ShowTip(true, "", "", "", true, nullptr, nullptr);
    StartHub();
    peer.Send(LoginReply(1, c.first));
    ASSERT_TRUE(PumpUntil([&] { return TipText() == "登录成功"; }));
    EXPECT_EQ(steps, c.step < 0 ? std::vector<int>{} : std::vector<int>{c.step});
    NetManager& net = NetManager::Instance();
    EXPECT_TRUE(net.isLogined);
    EXPECT_EQ(net.isFirstLogin, c.firstLogin);
    EXPECT_EQ(net.roleName, "玩家42");
    EXPECT_EQ(net.headId, 7);
    EXPECT_EQ(TipText(), "登录成功");
    EXPECT_FALSE(UITipSimple::Instance().GetView().cancelShown) << "one box, one button";
    // The hub itself asks for nothing: the login state sends the requests.
    EXPECT_FALSE(peer.NextOf(8001, 100));
    if (Login* hub = engine::FindInScenes<Login>()) engine::DestroyImmediate(hub->GetSceneObject());
    net.Shutdown();
  }
}

TEST_F(HubTest, RefusedLoginShowsTheResultAndGoesNowhere) {
  StartHub();
  peer.Send(LoginReply(113, 0));
  ASSERT_TRUE(PumpUntil([] { return TipText() == "密码不正确"; }));
  EXPECT_TRUE(steps.empty());
  EXPECT_FALSE(NetManager::Instance().isLogined);
}

TEST_F(HubTest, ReplyWithExtraBytesAfterItsFieldsIsStillTaken) {
  // A newer server may send longer replies; the hub reads what it knows.
  StartHub();
  auto frame = *net::BuildFrame(LoginReply(1, 0));
  frame.push_back(0x7f);
  frame.push_back(0x01);
  const int32_t len = static_cast<int32_t>(frame.size());
  for (int i = 0; i < 4; ++i) frame[i] = static_cast<uint8_t>(len >> (8 * i));
  peer.SendRaw(frame);
  ASSERT_TRUE(PumpUntil([] { return NetManager::Instance().isLogined; }));
  EXPECT_EQ(NetManager::Instance().roleName, "玩家42");
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "does not fit its record"));
}

TEST_F(HubTest, ProfileRepliesChangeOnlyOnSuccess) {
  StartHub();
  NetManager& net = NetManager::Instance();
  net.roleName = "old";
  MsgChangeNameRsp same;
  same.result = 30004;
  same.roleName = "ignored";
  peer.Send(same);
  ASSERT_TRUE(PumpUntil([&] { return log.Contains("改名未改变，重复了!!!"); }));
  EXPECT_EQ(net.roleName, "old");
  EXPECT_EQ(renamed, 0);
  MsgChangeNameRsp ok;
  ok.result = 1;
  ok.roleName = "新名字";
  peer.Send(ok);
  ASSERT_TRUE(PumpUntil([&] { return renamed == 1; }));
  EXPECT_EQ(net.roleName, "新名字");
  MsgChangeHeadIdRsp head;
  head.result = 30005;
  head.headId = 9;
  peer.Send(head);
  ASSERT_TRUE(PumpUntil([&] { return log.Contains("改头像未改变，重复了!!!"); }));
  EXPECT_NE(net.headId, 9);
}

// A server that stops answering pings is gone: after the configured number
// of intervals without a pong the connection is dropped and the teardown of
// a lost connection runs. Answered pings keep it.
TEST_F(HubTest, PingsEveryThirtySecondsAndMissedPongsDropTheConnection) {
  struct Case {
    int32_t intervals;  // pongTimeoutIntervals
    bool answer;        // the server answers each ping
    int pings;          // pings seen before the drop (or in 150 s)
    float dropAt;       // seconds after the login; < 0: no drop
  } cases[] = {{3, false, 2, 90}, {2, false, 1, 60}, {3, true, 4, -1}, {0, false, 4, -1}};
  // Frames of half a second count whole; the default cap is shorter.
  struct LongFrames {
    float was = engine::Time::maximumDeltaTime();
    LongFrames() { engine::Time::SetMaximumDeltaTime(1.0f); }
    ~LongFrames() { engine::Time::SetMaximumDeltaTime(was); }
  } longFrames;
  // The time-out counts the network's clock; here it follows the simulated one.
  engine::HookToken clock = Login::networkClock.Install([] { return engine::Time::timeAsDouble(); });
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.intervals) + " intervals, answered " + std::to_string(c.answer));
    NetManager::Instance().isLogined = false;
    Login* hub = LoggedIn();
    hub->pongTimeoutIntervals = c.intervals;
    const int teardowns = Login::teardownCount;
    const float loginAt = engine::Time::time();
    std::vector<int32_t> pings;
    float droppedAt = -1;
    float pingSeen = hub->lastPingTime;
    // 150 s in frames of half a second. The simulated time runs far ahead of
    // the real one, so each ping is waited for as it leaves, and each pong
    // until it is in the inbox.
    for (int i = 0; i < 300; ++i) {
      backend.Frame(500);
      if (Login::teardownCount > teardowns) {
        droppedAt = engine::Time::time() - loginAt;
        break;
      }
      if (hub->lastPingTime == pingSeen) continue;
      pingSeen = hub->lastPingTime;
      std::optional<net::Frame> ping = peer.NextOf(198, 3000);
      ASSERT_TRUE(ping) << "the ping at " << pingSeen << " s never arrived";
      pings.push_back(MsgPing::GetProto(ping->body).nowtime);
      if (!c.answer) continue;
      peer.Send(MsgPong{});
      for (int waited = 0; waited < 3000 && NetManager::Instance().msgCount() == 0; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(static_cast<int>(pings.size()), c.pings);
    for (size_t k = 1; k < pings.size(); ++k) {
      EXPECT_GE(pings[k] - pings[k - 1], 30);
      EXPECT_LE(pings[k] - pings[k - 1], 31);
    }
    if (c.dropAt < 0) {
      EXPECT_LT(droppedAt, 0) << "dropped after " << droppedAt << " s";
      EXPECT_TRUE(NetManager::Instance().isLogined);
      if (Login* left = engine::FindInScenes<Login>()) engine::DestroyImmediate(left->GetSceneObject());
    } else {
      // On the first frame past the mark (times are floats: at the mark itself
      // the difference may come out a hair over).
      EXPECT_GE(droppedAt, c.dropAt - 0.01f);
      EXPECT_LE(droppedAt, c.dropAt + 0.51f);
      EXPECT_TRUE(log.Contains("Connection dropped: no pong"));
      EXPECT_EQ(engine::FindInScenes<Login>(), nullptr) << "torn down as a lost connection";
    }
    NetManager::Instance().Shutdown();
  }
}

// Frames far slower than real time (a loaded machine, a sanitized build):
// the game clock barely moves while the real one runs on. Pings still go out
// by the real clock, so an answering server is never taken for lost.
TEST_F(HubTest, SlowFramesStillPingByTheRealClock) {
  double real = 0;
  engine::HookToken clock = Login::networkClock.Install([&real] { return real; });
  NetManager::Instance().isLogined = false;
  Login* hub = LoggedIn();
  const int teardowns = Login::teardownCount;
  int pings = 0;
  // 200 real seconds in frames of 16 ms of game time and 10 s of real time.
  for (int i = 0; i < 20; ++i) {
    real += 10;
    backend.Frame(16);
    ASSERT_EQ(Login::teardownCount, teardowns) << "dropped at " << real << " s of real time";
    if (std::optional<net::Frame> ping = peer.NextOf(198, 50)) {
      ++pings;
      peer.Send(MsgPong{});
      for (int waited = 0; waited < 3000 && NetManager::Instance().msgCount() == 0; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  EXPECT_GE(pings, 5);
  EXPECT_TRUE(NetManager::Instance().isLogined);
  if (Login* left = engine::FindInScenes<Login>()) engine::DestroyImmediate(left->GetSceneObject());
  NetManager::Instance().Shutdown();
  (void)hub;
}

TEST_F(HubTest, ConnectionFailureShowsTheDialogOnceAndTearsNothingDown) {
  peer.StopListening();
  const int teardowns = Login::teardownCount;
  StartHub(false);
  EXPECT_EQ(TipText(), "无法检测到网络链接");
  const auto view = UITipSimple::Instance().GetView();
  EXPECT_EQ(view.confirmCaption, "刷新");
  EXPECT_EQ(view.cancelCaption, "退出");
  const auto records = log.Records();
  EXPECT_EQ(std::count_if(records.begin(), records.end(),
                          [](const engine::LogRecord& r) { return r.message.find("Connect fail") != std::string::npos; }),
            1);
  for (int i = 0; i < 20; ++i) backend.Frame();
  EXPECT_EQ(Login::teardownCount, teardowns);
  EXPECT_NE(engine::FindInScenes<Login>(), nullptr);
  // "刷新" asks for login step 2 again.
  UITipSimple::Instance().TipConfirm();
  EXPECT_EQ(steps, std::vector<int>{2});
}

TEST_F(HubTest, BrokenDownloadReplyIsNotTakenAndRestartsTheLogin) {
  LoggedIn();
  UserData::Instance().BaseData.clear();
  steps.clear();
  const int teardowns = Login::teardownCount;
  // A count of 1000 entries with no entries behind it.
  KeldMemoryStream s;
  net::WriteHeader(s, 18 + 4, 0, 0, 8002);
  s.WriteInt(1000);
  peer.SendRaw(s.ToArray());
  ASSERT_TRUE(PumpUntil([&] { return Login::teardownCount > teardowns; }));
  EXPECT_TRUE(steps.empty()) << "no step after a broken reply";
  EXPECT_EQ(UserData::Instance().BaseData.size(), 0u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "does not fit its record"));
}

TEST_F(HubTest, ItemReplyIsHandedOnAndLogsItsLengthAndCount) {
  LoggedIn();
  steps.clear();
  MsgItemDataRsp rsp;
  rsp.lenArray = 2;
  rsp.tempBaseData = {{10001, "ab"}, {10002, ""}};
  peer.Send(rsp);
  ASSERT_TRUE(PumpUntil([&] { return !steps.empty(); }));
  EXPECT_EQ(steps, std::vector<int>{6});
  // The body: count 4, then 4 + 2 + 2 and 4 + 2 + 0.
  EXPECT_TRUE(log.Contains("MsgItemDataRsp： Length = 18"));
  EXPECT_TRUE(log.Contains("装备数据： len = 2"));
  const std::string* kept = UserData::Instance().ItemData.find(10001);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(*kept, "ab");
  EXPECT_EQ(UserData::Instance().ItemData.find(10002), nullptr) << "an empty text is no record";
}

TEST_F(HubTest, TeardownRunsOnceAndTheNextAccountSeesNothingOfTheLast) {
  const engine::HookToken restart = ZVK::InstallConnectionRestart();
  Login* hub = LoggedIn();
  NetManager& net = NetManager::Instance();
  net.TempFriendList.push_back(PlayerFriend{});
  net.TempWorldChatList.push_back(ChatData{});
  net.TempApplyList.push_back(PlayerFriend{});
  const int teardowns = Login::teardownCount;
  // Log out, then the loss of that connection is seen on later frames.
  hub->DisConnect();
  EXPECT_EQ(Login::teardownCount, teardowns + 1);
  EXPECT_EQ(engine::FindInScenes<Login>(), nullptr) << "the network object is gone";
  backend.Frame();
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Start");
  EXPECT_FALSE(net.isLogined);
  EXPECT_EQ(net.playerId, 0);
  EXPECT_TRUE(net.TempFriendList.empty());
  EXPECT_TRUE(net.TempWorldChatList.empty());
  EXPECT_TRUE(net.TempApplyList.empty());
  // The next boot's hub finds no connection and no login: nothing to tear down.
  peer.StopListening();
  StartHub(false);
  for (int i = 0; i < 30; ++i) backend.Frame();
  EXPECT_EQ(Login::teardownCount, teardowns + 1);
}

TEST_F(HubTest, LostConnectionAfterLoginTearsDownOnTheNextFrame) {
  LoggedIn();
  const int teardowns = Login::teardownCount;
  peer.ClosePeer();
  ASSERT_TRUE(PumpUntil([&] { return Login::teardownCount > teardowns; }));
  for (int i = 0; i < 30; ++i) backend.Frame();
  EXPECT_EQ(Login::teardownCount, teardowns + 1);
  EXPECT_TRUE(log.Contains("Login.DisConnect"));
}

// Changes made in the log-out frame go up before the connection closes,
// the session's play time among them; what was never sent is not lost.
TEST_F(HubTest, LogOutSendsWhatItsFrameChangedBeforeClosing) {
  const engine::HookToken restart = ZVK::InstallConnectionRestart();
  Login* hub = LoggedIn();
  UserData& store = UserData::Instance();
  AntiAdditionJson adult;
  adult.Age = 30;
  adult.IsFirstPlay = 1;
  adult.IsLockUp = 1;
  adult.CurrentAntiType = AntiAddictionSystemManager::kAdult;
  store.DetailData.Set(AntiAddictionSystemManager::kDetailKey, adult.ToJson());
  AntiAddictionSystemManager::Instance()->DoInit();  // an adult passes at once
  backend.Frame();
  while (peer.Next(50)) {
  }
  // The log-out button, in the frame of a change.
  store.SendBaseData(103, 77);
  store.SendItemData(10001, "{\"l\":10}");
  hub->DisConnect();
  std::vector<uint16_t> got;
  bool value = false, record = false, playTime = false;
  while (auto f = peer.Next(300)) {
    got.push_back(f->msgId);
    if (f->msgId == 8101) value = MsgBaseDataSave::GetProto(f->body).tempBaseData == IntIntTable{{103, 77}};
    if (f->msgId == 8105) record = MsgItemDataSave::GetProto(f->body).tempBaseData.size() == 1;
    if (f->msgId == 8103)
      for (const auto& [k, v] : MsgDetailDataSave::GetProto(f->body).tempBaseData)
        playTime |= k == AntiAddictionSystemManager::kDetailKey;
  }
  EXPECT_TRUE(value) << ::testing::PrintToString(got);
  EXPECT_TRUE(record) << ::testing::PrintToString(got);
  EXPECT_TRUE(playTime) << "the anti-addiction record went up at the log-out";
  EXPECT_EQ(engine::FindInScenes<Login>(), nullptr);
}

// Before a login a lost connection has nothing to tear down, but the player
// sees the no-network dialog once, whose "刷新" asks for login step 2.
TEST_F(HubTest, ConnectionLostBeforeLoginShowsTheDialogOnce) {
  const int teardowns = Login::teardownCount;
  StartHub();
  backend.Frame();
  EXPECT_NE(TipText(), "无法检测到网络链接");
  peer.ClosePeer();
  ASSERT_TRUE(PumpUntil([] { return TipText() == "无法检测到网络链接"; }));
  EXPECT_EQ(UITipSimple::Instance().GetView().confirmCaption, "刷新");
  UITipSimple::Instance().ShowTip(false, "", "", "", false, nullptr, nullptr);
  for (int i = 0; i < 30; ++i) backend.Frame();
  EXPECT_EQ(TipText(), "") << "shown once per loss";
  EXPECT_EQ(Login::teardownCount, teardowns);
  EXPECT_NE(engine::FindInScenes<Login>(), nullptr);
}

// The notice reply goes on to the player data only while the login waits
// between steps 9 and 18; at any other time it changes nothing.
TEST_F(HubTest, NoticeReplyActsOnlyWhileTheLoginWaitsForIt) {
  LoggedIn();
  struct Case {
    int lastStep;  // -1: none since the hub started
    bool goesOn;
  } cases[] = {{3, false}, {9, true}, {18, true}, {20, false}, {19, false}, {8, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("at step " + std::to_string(c.lastStep));
    ZVK::EventManager::Instance().Notify(EventDefine::LOGIN_STATE, c.lastStep);
    steps.clear();
    MsgNoticeRsp notice;
    peer.Send(notice);
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("OnMsgNoticeRsp msgId = 9006"); }));
    log.Clear();
    EXPECT_EQ(steps, c.goesOn ? std::vector<int>{18} : std::vector<int>{});
  }
}

// One entry too long for the protocol, or a batch over the frame limit,
// must not cost the other changes of its kind: the entry is left out with a
// log line and a long batch goes in several messages.
TEST_F(HubTest, OversizeUploadEntriesAreLeftOutAndLongBatchesSplit) {
  LoggedIn();
  UserData& store = UserData::Instance();
  const std::string big(60000, 'x');
  store.SendDetailData("a", "1");
  store.SendDetailData("huge", std::string(70000, 'y'));
  store.SendDetailData("b", "2");
  for (int k = 0; k < 20; ++k) store.SendItemData(20000 + k, big);  // about 1.2 MB
  for (int k = 0; k < 3; ++k) store.SendSceneData(30001, k + 1, big);
  backend.Frame();  // the end-of-frame upload
  StrStrTable details;
  std::vector<int32_t> items;
  size_t itemMessages = 0, sceneEntries = 0;
  // The login itself saves what it changed (the gate's record, a recovered
  // count): only this test's entries are counted.
  while (auto f = peer.Next(500)) {
    if (f->msgId == 8103)
      for (auto& e : MsgDetailDataSave::GetProto(f->body).tempBaseData)
        if (e.first == "a" || e.first == "b" || e.first == "huge") details.push_back(e);
    if (f->msgId == 8105) {
      EXPECT_LE(f->len, net::kMaxFrameLength);
      bool ours = false;
      for (auto& [key, text] : MsgItemDataSave::GetProto(f->body).tempBaseData) {
        if (key < 20000) continue;
        ours = true;
        items.push_back(key);
        EXPECT_EQ(text.size(), big.size());
      }
      if (ours) ++itemMessages;
    }
    if (f->msgId == 8109) sceneEntries += MsgSceneDataSave::GetProto(f->body).tempBaseData.size();
  }
  EXPECT_EQ(details, (StrStrTable{{"a", "1"}, {"b", "2"}}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "entry \"huge\" holds a text over 65535 bytes"));
  std::vector<int32_t> expected;
  for (int k = 0; k < 20; ++k) expected.push_back(20000 + k);
  EXPECT_EQ(items, expected) << "every record, in order";
  EXPECT_EQ(itemMessages, 2u);
  EXPECT_EQ(sceneEntries, 3u);
}

}  // namespace
