// A new player in the game window against a real game-server, as a person
// plays it: registers on the account screen, logs in, answers the real-name
// entry and reaches the town (the log-out is the headless account road's:
// the opening's tutorial holds the settings button for a new player). Waits
// on the screens' dumped states; the screenshots stay beside the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/server/ServerHarness.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
  int status = -1;
  std::string output;
};

GameRun Play(const fs::path& dir, const std::string& steps) {
  harness::ServerProcess server((dir / "server.db").string());
  std::ofstream(dir / "steps.txt") << steps;
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                          std::string(GAME_BINARY) + " --window --fast --size 1280x720 --server 127.0.0.1:" +
                          std::to_string(server.port()) + " --persistent " + (dir / "p").string() + " --scenario " +
                          (dir / "steps.txt").string() + " > " + (dir / "out.txt").string() + " 2>&1";
  GameRun r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(dir / "out.txt");
  r.output.assign(std::istreambuf_iterator<char>(in), {});
  return r;
}

// Points on a 1280 x 720 window (canvas 1920 x 1080 at 2/3), from the bottom left.
const char* kSteps = R"(# a first start: the account screen
until state login /open true within 90s
wait 20
screenshot SHOTS/1-title.png
click 640 193
wait 30
click 753 207
wait 40
click 693 453
wait 3
text newplayer1
wait 3
click 693 390
wait 3
text abc123
wait 3
click 693 327
wait 3
text abc123
wait 3
click 473 267
wait 5
screenshot SHOTS/2-register.png
click 527 197
until state login /tip 注册成功 within 30s
until state login /loginFace true within 10s
wait 20
screenshot SHOTS/3-registered.png
click 640 260
wait 30
click 693 440
wait 3
text newplayer1
wait 3
click 693 367
wait 3
text abc123
wait 3
click 473 293
click 527 207
# the gate: a new account is a visitor on its first play
until state anti /firstPlay true within 60s
wait 20
# the login's result box stands over it until it is answered
screenshot SHOTS/4-logged-in.png
click 640 260
wait 20
screenshot SHOTS/4-first-play.png
click 636 234
until state anti /entry true within 10s
click 693 427
wait 3
text 李四
wait 3
click 693 353
wait 3
text 110101199601151233
wait 5
screenshot SHOTS/5-entry.png
click 636 234
until state anti /tip 1 within 10s
wait 10
screenshot SHOTS/6-passed.png
click 636 234
until state anti /antiType 0 within 10s
until state anti /waiting false within 10s
wait 600
screenshot SHOTS/7-town.png
quit
)";

TEST(AccountWindow, NewPlayerRegistersAndPassesTheGateIntoTheTown) {
  const fs::path dir = fs::temp_directory_path() / ("account-window-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "shots");
  std::string steps = kSteps;
  for (std::size_t at; (at = steps.find("SHOTS")) != std::string::npos;) steps.replace(at, 5, (dir / "shots").string());
  const GameRun r = Play(dir, steps);
  if (r.output.find("no window") != std::string::npos) GTEST_SKIP() << "no offscreen window here";
  ASSERT_EQ(r.status, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
  EXPECT_NE(r.output.find("no development account"), std::string::npos);
  EXPECT_NE(r.output.find("state STATE_WORLD"), std::string::npos);
  for (const char* shot : {"1-title", "2-register", "4-first-play", "5-entry", "7-town"})
    EXPECT_TRUE(fs::exists(dir / "shots" / (std::string(shot) + ".png"))) << shot;
  std::ifstream settings(dir / "p" / "GameSetting.json");
  const std::string text((std::istreambuf_iterator<char>(settings)), {});
  EXPECT_NE(text.find("newplayer1"), std::string::npos) << "the account name is kept";
  EXPECT_EQ(text.find("abc123"), std::string::npos) << "the password is not";
  fs::remove_all(dir);
}

}  // namespace
