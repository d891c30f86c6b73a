// The login steps of the whole headless game against a scripted server: the
// download ends even when a reply does not count for the map asked for, a
// retry after a failed connection reuses the network object, and steps
// outside the login state do nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/device/Log.h"
#include "engine/scene/Object.h"
#include "login/Login.h"
#include "login/NetManagerMono.h"
#include "net/protocol/Messages.h"
#include "tests/login/GameHarness.h"
#include "tests/login/LoginTestSupport.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIManager.h"
#include "ui/panels/UITipSimple.h"

namespace {

using namespace logintest;

const fs::path kAccount = fs::path(LOGIN_TEST_DATA) / "account.json";

// Answers what the game asks, as the server would; scene data replies can
// name another map than the one asked for.
struct ScriptedServer {
  explicit ScriptedServer(ScriptedPeer& p) : peer(p) {}
  ScriptedPeer& peer;
  bool wrongSceneMap = false;
  int firstLogin = 0;
  std::vector<int> sceneAsks, deleteAsks;
  std::vector<uint16_t> asked;

  void Serve() {
    while (auto f = peer.Next(0)) {
      asked.push_back(f->msgId);
      switch (f->msgId) {
        case 106: {
          const MsgInitReq req = MsgInitReq::GetProto(f->body);
          MsgInitRsp r;
          r.entry = req.entry;
          r.playerId = 5;
          r.account = req.account;
          r.passwd = "ticket";
          r.result = 1;
          peer.Send(r);
          break;
        }
        case 108: {
          MsgLoginRsp r;
          r.result = 1;
          r.isFirstLogin = firstLogin;
          r.roleName = "玩家5";
          peer.Send(r);
          break;
        }
        case 8001: {
          MsgBaseDataRsp r;
          r.tempBaseData = {{100, 3}, {103, 50}};
          peer.Send(r);
          break;
        }
        case 8003: peer.Send(MsgDetailDataRsp{}); break;
        case 8005: peer.Send(MsgItemDataRsp{}); break;
        case 8007: peer.Send(MsgTaskDataRsp{}); break;
        case 8009: {
          const int map = MsgSceneDataReq::GetProto(f->body).map_id;
          sceneAsks.push_back(map);
          MsgSceneDataRsp r;
          r.map_id = wrongSceneMap ? 99999 : map;
          peer.Send(r);
          break;
        }
        case 8011: {
          const int map = MsgDeleteDataReq::GetProto(f->body).map_id;
          deleteAsks.push_back(map);
          MsgDeleteDataRsp r;
          r.map_id = map;
          peer.Send(r);
          break;
        }
        default: break;  // pings and saves
      }
    }
  }
};

class StepsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (HasFailure())
      for (const auto& r : log.Records()) std::printf("  log: %s\n", r.message.c_str());
  }
  engine::LogCapture log;
  fs::path persistent = FreshDir("steps");
};

TEST_F(StepsTest, DownloadAsksForEveryMapOnceEvenWhenAReplyCountsForAnotherMap) {
  ScriptedPeer peer;
  ScriptedServer server{peer};
  server.wrongSceneMap = true;
  GameHarness game(peer.port(), kAccount, persistent);
  game.onFrame = [&] {
    if (!NetManager::Instance().IsConnected()) return;
    server.Serve();
  };
  game.Boot();
  // The peer accepts as soon as the hub connects.
  ASSERT_TRUE(game.Pump([&] { return peer.Accept(0); }, 20000));
  ASSERT_TRUE(game.PumpToWorld(20000)) << "the download never ended";
  // Each map once, then on: the replies named another map every time.
  std::vector<int> unique = server.sceneAsks;
  std::sort(unique.begin(), unique.end());
  unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
  EXPECT_EQ(unique.size(), server.sceneAsks.size()) << ::testing::PrintToString(server.sceneAsks);
  EXPECT_FALSE(server.sceneAsks.empty());
  EXPECT_EQ(server.deleteAsks, server.sceneAsks);
  const auto login = std::find(game.steps.begin(), game.steps.end(), 3);
  EXPECT_TRUE(InOrder({login, game.steps.end()}, {3, 4, 5, 6, 7, 7, 8, 8, 9, 18, 20, 19}));

  // Outside the login state a step reaches nobody: no request goes out.
  const size_t asked = server.asked.size();
  ZVK::EventManager::Instance().Notify(EventDefine::LOGIN_STATE, 3);
  for (int i = 0; i < 20; ++i) game.Frame();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.Serve();
  for (size_t i = asked; i < server.asked.size(); ++i) EXPECT_NE(server.asked[i], 8001);
}

TEST_F(StepsTest, RetryAfterAFailedConnectionReusesTheNetworkObject) {
  ScriptedPeer dead;
  dead.StopListening();
  GameHarness game(dead.port(), kAccount, persistent);
  game.Boot();
  ASSERT_TRUE(game.Pump([] { return UITipSimple::Instance().GetView().text == "无法检测到网络链接"; }, 20000));
  ScriptedPeer live;
  GameServerEndpoint::SetOverride(GameServerEndpoint{"127.0.0.1", live.port()});
  UITipSimple::Instance().TipConfirm();  // "刷新": login step 2 again
  EXPECT_TRUE(live.Accept(3000));
  game.Frame();
  EXPECT_EQ(engine::FindAllInScenes<NetManagerMono>().size(), 1u);
  EXPECT_EQ(engine::FindAllInScenes<Login>().size(), 1u);
  EXPECT_TRUE(NetManager::Instance().IsConnected());
}

// The loading bar follows the login steps with their own values, and the
// world is asked for exactly once.
TEST_F(StepsTest, ProgressValuesOfEachStepAndExactlyOneWorldRequest) {
  ScriptedPeer peer;
  ScriptedServer server{peer};
  GameHarness game(peer.port(), kAccount, persistent);
  std::vector<int> progress;
  auto& bus = ZVK::EventManager::Instance();
  const auto recorder = ZVK::EventManager::EventDelegate::Keyed(this, 100, [&](const ZVK::EventArgs& a) {
    if (const int* p = ZVK::EventArg<int>(a, 0)) progress.push_back(*p);
  });
  bus.AddEventListener(EventDefine::LoadingProgress, recorder);
  int worldRequests = 0;
  bool wasRequested = false;
  game.onFrame = [&] {
    const bool requested =
        ZVK::StateTransform::IsTransform() && ZVK::StateTransform::Instance().GetNextState() == ZVK::STATE_WORLD;
    if (requested && !wasRequested) ++worldRequests;
    wasRequested = requested;
    if (NetManager::Instance().IsConnected()) server.Serve();
  };
  game.Boot();
  ASSERT_TRUE(game.Pump([&] { return peer.Accept(0); }, 20000));
  ASSERT_TRUE(game.PumpToWorld(20000));
  for (int i = 0; i < 120; ++i) game.Frame();
  bus.RemoveEventListener(EventDefine::LoadingProgress, recorder);

  // Before the login: the copy, the update check (50 twice) and the connection.
  EXPECT_TRUE(InOrder(progress, {30, 50, 50, 70})) << ::testing::PrintToString(progress);
  // From the login on, one value per step (7 and 8 once per map and once
  // more to move on), then the world: 94, the request with 100, and the
  // world's own loading 30 and 100.
  const auto from = std::find(progress.begin(), progress.end(), 77);
  ASSERT_NE(from, progress.end()) << ::testing::PrintToString(progress);
  const int maps = static_cast<int>(server.sceneAsks.size());
  ASSERT_GT(maps, 0);
  std::vector<int> expected = {77, 79, 80, 84};
  expected.insert(expected.end(), maps + 1, 87);
  expected.insert(expected.end(), maps + 1, 88);
  for (int v : {89, 90, 94, 100, 30, 100}) expected.push_back(v);
  EXPECT_EQ(std::vector<int>(from, progress.end()), expected);
  EXPECT_EQ(worldRequests, 1);
  EXPECT_EQ(std::count(game.states.begin(), game.states.end(), ZVK::STATE_WORLD), 1);
  EXPECT_EQ(std::count(game.steps.begin(), game.steps.end(), 19), 1);
}

TEST_F(StepsTest, TheLoginResultBoxDoesNotFollowThePlayerIntoTheTown) {
  // "登录成功" goes up as the login goes on; once the town is entered it has
  // nothing left to answer, first login or not.
  for (int first : {1, 0}) {
    SCOPED_TRACE("first login " + std::to_string(first));
    ScriptedPeer peer;
    ScriptedServer server{peer};
    server.firstLogin = first;
    GameHarness game(peer.port(), kAccount, FreshDir("steps-box-" + std::to_string(first)));
    bool boxShown = false;
    game.onFrame = [&] {
      if (NetManager::Instance().IsConnected()) server.Serve();
      boxShown |= UITipSimple::Instance().GetView().text == "登录成功";
    };
    game.Boot();
    ASSERT_TRUE(game.Pump([&] { return peer.Accept(0); }, 20000));
    ASSERT_TRUE(game.PumpToWorld(20000));
    for (int i = 0; i < 120; ++i) game.Frame();
    EXPECT_TRUE(boxShown);
    UIManager* ui = UIManager::Find();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->IsHasUI(EUIType::UITipSimple)) << "no login box over the town";
  }
}

// A server that goes away after the connection and before the login: the
// no-network dialog, and its "刷新" connects again with the same hub.
TEST_F(StepsTest, ConnectionLostBeforeLoginShowsTheDialogAndRefreshConnectsAgain) {
  ScriptedPeer peer;
  GameHarness game(peer.port(), kAccount, persistent);
  game.Boot();
  ASSERT_TRUE(game.Pump([&] { return peer.Accept(0); }, 20000));
  ASSERT_TRUE(game.Pump([] { return NetManager::Instance().IsConnected(); }, 3000));
  peer.ClosePeer();
  ASSERT_TRUE(game.Pump([] { return UITipSimple::Instance().GetView().text == "无法检测到网络链接"; }, 5000));
  EXPECT_FALSE(NetManager::Instance().IsConnected());
  UITipSimple::Instance().TipConfirm();  // "刷新"
  EXPECT_TRUE(peer.Accept(3000));
  ASSERT_TRUE(game.Pump([] { return NetManager::Instance().IsConnected(); }, 3000));
  EXPECT_EQ(engine::FindAllInScenes<Login>().size(), 1u);
  // The account screen's init request goes out on the new connection.
  EXPECT_TRUE(game.Pump([&] { return peer.NextOf(106, 1).has_value(); }, 3000));
}

// The server goes away while the login moves on to the world: the teardown
// restarts the game in the middle of that transition, and the new boot gets
// through the logo to the login again and connects.
TEST_F(StepsTest, ServerLostDuringTheWorldTransitionBootsTheGameAgain) {
  ScriptedPeer peer;
  ScriptedServer server{peer};
  GameHarness game(peer.port(), kAccount, persistent);
  bool dropped = false;
  game.onFrame = [&] {
    if (dropped) return;
    if (ZVK::StateTransform::IsTransform() && ZVK::StateTransform::Instance().GetNextState() == ZVK::STATE_WORLD) {
      peer.ClosePeer();
      dropped = true;
      return;
    }
    if (NetManager::Instance().IsConnected()) server.Serve();
  };
  const int teardowns = Login::teardownCount;
  game.Boot();
  ASSERT_TRUE(game.Pump([&] { return peer.Accept(0); }, 20000));
  ASSERT_TRUE(game.Pump([&] { return dropped; }, 20000));
  const size_t from = game.states.size();
  ASSERT_TRUE(game.Pump([&] { return peer.Accept(0); }, 20000)) << "the new boot never connected";
  EXPECT_EQ(Login::teardownCount, teardowns + 1);
  std::vector<ZVK::StateDefine> since(game.states.begin() + static_cast<std::ptrdiff_t>(from), game.states.end());
  // The world may have become the active state before the teardown ran.
  if (!since.empty() && since.front() == ZVK::STATE_WORLD) since.erase(since.begin());
  EXPECT_EQ(since, (std::vector<ZVK::StateDefine>{ZVK::STATE_LOGO, ZVK::STATE_LOGIN}));
  EXPECT_EQ(engine::FindAllInScenes<Login>().size(), 1u);
}

}  // namespace
