// The game binary with --fast runs its simulated clock far ahead of the real
// one; a server that takes 200 ms over each reply must still let it in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/server/ServerHarness.h"

namespace {

TEST(FastLogin, ASlowServerStillLetsAFastClockIntoTheWorld) {
  const auto dir = std::filesystem::temp_directory_path() / ("fast-login-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  harness::ServerProcess server((dir / "server.db").string(), {"--reply-delay-ms", "200"});
  // The run waits for the world on the real clock: a fast build spends any
  // count of frames before the slow server has answered.
  const auto steps = dir / "steps.txt";
  std::ofstream(steps) << "until state game /state STATE_WORLD within 120s\nwait 30\n";
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                          std::string(GAME_BINARY) + " --headless --fast --frame-ms 100 --developer --scenario " + steps.string() +
                          " --account-file " +
                          (std::filesystem::path(GAME_BINARY).parent_path() / "dev-account.json").string() +
                          " --server 127.0.0.1:" +
                          std::to_string(server.port()) + " --persistent " + (dir / "p").string() + " > " +
                          (dir / "out.txt").string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  std::ifstream in(dir / "out.txt");
  const std::string out(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(status, 0) << out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
  EXPECT_NE(out.find("(scene World)"), std::string::npos) << "never reached the world:\n"
                                                         << out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
  EXPECT_EQ(out.find("no pong"), std::string::npos);
  if (!HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
