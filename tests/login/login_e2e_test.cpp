// The headless game against a real game-server on loopback (temporary
// database), with a relay between them that keeps every frame the game sends:
// a first login into the world and its upload, the end-of-frame upload of a
// change, a second login's download, and the teardown when the server goes.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/device/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "login/Login.h"
#include "net/protocol/Messages.h"
#include "tables/CSVExmap_info.h"
#include "tests/login/GameHarness.h"
#include "tests/login/LoginTestSupport.h"
#include "tests/server/ServerHarness.h"
#include "ui/panels/UITipSimple.h"

namespace {

using namespace logintest;

const fs::path kAccount = fs::path(LOGIN_TEST_DATA) / "account.json";

// Runs an action once, inside the next frame's updates.
class Mutator : public engine::Component {
 public:
  std::function<void()> action;
  void Update() override {
    if (!action) return;
    auto a = std::move(action);
    action = nullptr;
    a();
  }
};

Mutator* MakeMutator() {
  auto go = engine::SceneObject::Create("Mutator");
  engine::KeepAcrossScenes(*go);
  return go->AddComponent<Mutator>();
}

std::vector<uint16_t> DownloadRequests(const std::vector<net::Frame>& frames, size_t from) {
  std::vector<uint16_t> ids;
  for (size_t i = from; i < frames.size(); ++i) {
    const uint16_t id = frames[i].msgId;
    if (id == 8001 || id == 8003 || id == 8005 || id == 8007 || id == 8009 || id == 8011) ids.push_back(id);
  }
  return ids;
}

std::vector<int> ActiveMaps() {
  std::vector<int> maps;
  if (auto all = CSVExmap_info::GetAllDic(true))
    for (const auto& [key, row] : *all)
      if (row && row->priority >= 1) maps.push_back(row->id);
  return maps;
}

class LoginE2E : public ::testing::Test {
 protected:
  void TearDown() override {
    if (HasFailure())
      for (const auto& r : log.Records()) std::printf("  log: %s\n", r.message.c_str());
  }
  engine::LogCapture log;
  harness::TempDir tmp;
  fs::path persistent = FreshDir("e2e");
};

TEST_F(LoginE2E, FirstLoginUploadsChangesGoUpAtTheEndOfTheFrameSecondLoginDownloads) {
  harness::ServerProcess server((tmp / "server.db").string());
  Relay relay(server.port());
  int diamonds = 0;
  size_t secondFrom = 0;
  {
    GameHarness game(relay.port(), kAccount, persistent);
    game.Boot();
    ASSERT_TRUE(game.PumpToWorld()) << "never reached the world";
    // The first login of a new account: registered, then straight from the
    // login to the defaults and the gate, no download.
    EXPECT_EQ(game.player->registrations, 1);
    auto login = std::find(game.steps.begin(), game.steps.end(), 2);
    ASSERT_NE(login, game.steps.end());
    const std::vector<int> after(login, game.steps.end());
    EXPECT_TRUE(InOrder(after, {2, 9, 18, 20, 19})) << ::testing::PrintToString(after);
    for (int s : {3, 4, 5, 6, 7, 8}) EXPECT_EQ(std::count(after.begin(), after.end(), s), 0) << "step " << s;
    EXPECT_EQ(relay.Count(8001), 0u);
    EXPECT_EQ(game.player->gateAnswers, 1);

    // The starting data went up at the end of a frame.
    ASSERT_TRUE(relay.PollUntil([&] { return relay.Count(8101) >= 1; }));
    ASSERT_TRUE(relay.PollUntil([&] { return relay.Count(8103) >= 1; }));
    game.Pump([] { return false; }, 200);

    // Three changes of the player values and two detail flags in one frame:
    // one save of each kind, at the end of that frame.
    Mutator* m = MakeMutator();
    game.Frame();
    UserData& store = UserData::Instance();
    diamonds = store.GetValue(UserData::kDiam) + 8;
    const int exp = store.GetValue(UserData::kExp) + 5;
    const size_t base0 = relay.Count(8101), detail0 = relay.Count(8103);
    m->action = [&store, diamonds, exp] {
      store.SetValue(UserData::kDiam, diamonds - 1, true);
      store.SetValue(UserData::kExp, exp, true);
      store.SetValue(UserData::kDiam, diamonds, true);
      store.SetDetailJson("e2e_flag", "first", true);
      store.SetDetailJson("e2e_flag", "second", true);
    };
    game.Frame();
    // No frame runs while waiting: the messages left in the frame of the change.
    ASSERT_TRUE(relay.PollUntil([&] { return relay.Count(8101) == base0 + 1 && relay.Count(8103) == detail0 + 1; }));
    const auto frames = relay.Frames();
    const auto lastBase = std::find_if(frames.rbegin(), frames.rend(), [](const net::Frame& f) { return f.msgId == 8101; });
    const MsgBaseDataSave save = MsgBaseDataSave::GetProto(lastBase->body);
    EXPECT_EQ(save.tempBaseData, (IntIntTable{{UserData::kDiam, diamonds}, {UserData::kExp, exp}}));
    const auto lastDetail = std::find_if(frames.rbegin(), frames.rend(), [](const net::Frame& f) { return f.msgId == 8103; });
    EXPECT_EQ(MsgDetailDataSave::GetProto(lastDetail->body).tempBaseData, (StrTextTable{{"e2e_flag", "second"}}));
    for (int i = 0; i < 10; ++i) game.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(relay.Count(8101), base0 + 1);
    EXPECT_EQ(relay.Count(8103), detail0 + 1);
    secondFrom = relay.Frames().size();
  }

  // The game starts again: the same account downloads what it saved.
  GameHarness game(relay.port(), kAccount, persistent);
  game.Boot();
  ASSERT_TRUE(game.PumpToWorld()) << "never reached the world";
  EXPECT_EQ(game.player->registrations, 0);
  EXPECT_EQ(game.player->gateAnswers, 0) << "the adult's record lets the second login through at once";
  std::vector<uint16_t> expected = {8001, 8003, 8005, 8007};
  const std::vector<int> maps = ActiveMaps();
  ASSERT_FALSE(maps.empty());
  for (size_t i = 0; i < maps.size(); ++i) expected.push_back(8009);
  for (size_t i = 0; i < maps.size(); ++i) expected.push_back(8011);
  const auto frames = relay.Frames();
  EXPECT_EQ(DownloadRequests(frames, secondFrom), expected);
  // Map by map, in table order.
  std::vector<int> sceneMaps, deleteMaps;
  for (size_t i = secondFrom; i < frames.size(); ++i) {
    if (frames[i].msgId == 8009) sceneMaps.push_back(MsgSceneDataReq::GetProto(frames[i].body).map_id);
    if (frames[i].msgId == 8011) deleteMaps.push_back(MsgDeleteDataReq::GetProto(frames[i].body).map_id);
  }
  EXPECT_EQ(sceneMaps, maps);
  EXPECT_EQ(deleteMaps, maps);
  const auto login = std::find(game.steps.begin(), game.steps.end(), 2);
  EXPECT_TRUE(InOrder({login, game.steps.end()}, {2, 3, 4, 5, 6, 7, 8, 9, 18, 20, 19}));
  // The store holds what the first run saved.
  EXPECT_EQ(UserData::Instance().GetValue(UserData::kDiam), diamonds);
  EXPECT_EQ(UserData::Instance().GetDetailJson("e2e_flag").value_or(""), "second");
  EXPECT_TRUE(UserData::Instance().GetDetailJson("AntiAddition").has_value());
}

TEST_F(LoginE2E, LosingTheServerTearsDownOnceAndBootsFromStart) {
  harness::ServerProcess server((tmp / "server.db").string());
  Relay relay(server.port());
  GameHarness game(relay.port(), kAccount, persistent);
  game.Boot();
  ASSERT_TRUE(game.PumpToWorld());
  NetManager& net = NetManager::Instance();
  ASSERT_TRUE(net.isLogined);
  net.TempFriendList.push_back(PlayerFriend{});
  net.TempPrivateChatList.push_back(ChatData{});
  const int teardowns = Login::teardownCount;
  const size_t statesBefore = game.states.size();

  server.Stop();
  relay.Shutdown();
  ASSERT_TRUE(game.Pump([&] { return Login::teardownCount > teardowns; }, 10000));
  EXPECT_FALSE(net.isLogined);
  EXPECT_TRUE(net.TempFriendList.empty());
  EXPECT_TRUE(net.TempPrivateChatList.empty());
  EXPECT_TRUE(net.roleName.empty());

  // A new boot from "Start": logo, login, and a connection that cannot be made.
  ASSERT_TRUE(game.Pump([] { return UITipSimple::Instance().GetView().text == "无法检测到网络链接"; }, 20000));
  const std::vector<ZVK::StateDefine> since(game.states.begin() + static_cast<std::ptrdiff_t>(statesBefore),
                                             game.states.end());
  EXPECT_EQ(since, (std::vector<ZVK::StateDefine>{ZVK::STATE_LOGO, ZVK::STATE_LOGIN}));
  for (int i = 0; i < 300; ++i) game.Frame(100);
  EXPECT_EQ(Login::teardownCount, teardowns + 1) << "the teardown runs once";
  EXPECT_EQ(ZVK::StateManager::Instance().GetStateType(), ZVK::STATE_LOGIN);
}

}  // namespace
