// The ship board played in the game binary against a real game-server: a
// first run logs the development account in and saves the town; the server
// then holds a docked ship with known orders, the goods for the first one and
// the story at its ship task; a second run taps the ship, hands the first
// order in and waits for the board to show it. The pictures are kept beside
// the test for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "net/protocol/SaveDataMessages.h"
#include "tests/server/ServerHarness.h"

namespace {

namespace fs = std::filesystem;
using harness::Client;
using harness::ServerProcess;

struct GameRun {
  int status = -1;
  std::string output;
};

GameRun PlayGame(const fs::path& dir, const ServerProcess& server, const std::string& name, const std::string& steps,
             int exitInWorld) {
  std::ofstream(dir / (name + ".txt")) << steps;
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                          std::string(GAME_BINARY) + " --window --fast --size 1280x720 --frames 9000 --developer --account-file " +
                          (fs::path(GAME_BINARY).parent_path() / "dev-account.json").string() + " --server 127.0.0.1:" +
                          std::to_string(server.port()) + " --persistent " + (dir / "p").string() + " --exit-in-world " +
                          std::to_string(exitInWorld) + " --scenario " + (dir / (name + ".txt")).string() + " > " +
                          (dir / (name + ".out")).string() + " 2>&1";
  GameRun r;
  r.status = std::system(cmd.c_str());
  std::ifstream in(dir / (name + ".out"));
  r.output.assign(std::istreambuf_iterator<char>(in), {});
  return r;
}

std::string Card(int sort, int item, int need, int state) {
  return std::to_string(sort) + "|" + std::to_string(item) + "|" + std::to_string(need) + "|" + std::to_string(state) + "|0";
}

}  // namespace

TEST(TradeWindow, APlayerHandsInAShipOrderByHand) {
  const fs::path dir = fs::temp_directory_path() / ("trade-window-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  ServerProcess server((dir / "server.db").string());

  const GameRun first = PlayGame(dir, server, "first",
                             "until state city /map 30001 within 90s\nwait 3s\nquit\n",
                             100000);
  if (first.output.find("no window") != std::string::npos) GTEST_SKIP() << first.output;
  ASSERT_EQ(first.status, 0) << first.output;

  auto seed = [&server] {
    // The saved town gets a docked ship with four orders on display and one waiting.
    Client c(server.port());
    ASSERT_EQ(c.Login("dev", "cityfarm-dev-2026").result, 1);
    const double now = static_cast<double>(std::time(nullptr));
    nlohmann::json ship = {{"id", 5019},
                           {"state", 1},
                           {"o_st", now},
                           {"t_st", now},
                           {"pd", {Card(0, 3001, 3, 1), Card(1, 4001, 2, 1), Card(2, 3002, 4, 1), Card(3, 5501, 2, 1),
                                   Card(4, 4002, 2, 0)}},
                           {"curOrder", {0, 1, 2, 3}},
                           {"randomReward", {"3003_2", "3001_1", "5506_1"}},
                           {"tradeLv", 1}};
    c.Send(net::TableRecord<MsgItemDataSave>(IntStrTable{{100030, ship.dump()}}));
    c.Send(net::TableRecord<MsgBaseDataSave>(IntIntTable{{3001, 8}, {103, 20}}));
    // The story waits at its altar task: no tutorial block holds the ship, and
    // a ship order does not end the task (whose next block would take the screen).
    c.Send(net::TableRecord<MsgTaskDataSave>(IntStrTable{
        {1, R"({"PID":1,"PIndex":15,"PSubTaskID":1000012,"PSubTaskProcess":[0],"isNewProcess":0})"}}));
    c.Send(MsgBaseDataReq{});
    ASSERT_GT(c.Expect<MsgBaseDataRsp>(5000).lenArray, 0) << "the saves went in before the reply";
  };
  seed();

  // The town is zoomed out as a player would with the wheel (about the
  // screen's middle); the ship and the first card's hand-in button are tapped by name.
  const std::string zoomOut = "until state city /map 30001 within 90s\nuntil still within 30s\nmove 640 360\n"
                              "wheel -3\nwait 0.5s\nwheel -3\nwait 0.5s\nwheel -3\nuntil still within 30s\n";
  const std::string firstCard = "UIRoot/Canvas_MainFront/UIShipTrade/BG/TradeCardSV/Viewport/OrderContent/TradeItem";
  const fs::path opened = dir / "ship_board.png", handed = dir / "ship_handed_in.png";
  std::ostringstream steps;
  steps << zoomOut << "tap item 5019\n"
        << "until state ship_board /open true within 20s\nuntil still within 30s\n"
        << "dump state ship_board " << (dir / "before.json").string() << "\n"
        << "screenshot " << opened.string() << "\n"
        << "tap object " << firstCard << "/TradeBtn\nuntil state ship_board /finishedOrderNum 1 within 10s\n"
        << "until still within 30s\n"
        << "dump state ship_board " << (dir / "after.json").string() << "\n"
        << "screenshot " << handed.string() << "\nquit\n";
  const GameRun second = PlayGame(dir, server, "second", steps.str(), 100000);
  ASSERT_EQ(second.status, 0) << second.output;

  const auto before = nlohmann::json::parse(std::ifstream(dir / "before.json"));
  const auto after = nlohmann::json::parse(std::ifstream(dir / "after.json"));
  ASSERT_EQ(before["cards"].size(), 4u);
  EXPECT_EQ(before["cards"][0]["item"], 3001);
  EXPECT_EQ(before["cards"][0]["owned"], 8);
  EXPECT_EQ(before["counter"], "可领订单:<size=48>1</size>  ");
  EXPECT_EQ(after["stock"]["3001"], 5) << "the wood count dropped by the order's 3";
  EXPECT_EQ(after["cards"][0]["item"], 4002) << "the waiting order took the card";
  EXPECT_EQ(after["slots"][0], "finished");
  EXPECT_EQ(after["lastOrderCount"], 0);
  EXPECT_TRUE(fs::exists(opened) && fs::exists(handed));
}
