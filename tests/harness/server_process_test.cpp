// A game-server started by a test goes away with the test, also when the test
// crashes and no destructor runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "tests/server/ServerHarness.h"

namespace {

// Gone, or a zombie that nobody has reaped yet.
bool Gone(pid_t pid) {
  if (::kill(pid, 0) != 0) return true;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidText, name, state;
  stat >> pidText >> name >> state;
  return !stat || state == "Z";
}

bool GoneWithin(pid_t pid, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (Gone(pid)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return Gone(pid);
}

TEST(ServerProcess, DiesWithATestThatCrashes) {
  harness::TempDir tmp;
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t test = ::fork();
  ASSERT_GE(test, 0);
  if (test == 0) {
    // The "test": starts a server, says which, and crashes without cleaning up.
    ::close(report[0]);
    pid_t server = 0;
    try {
      harness::ServerProcess s((tmp / "crash.db").string());
      server = s.pid();
      (void)!::write(report[1], &server, sizeof server);
      ::signal(SIGABRT, SIG_DFL);
      std::abort();
    } catch (...) {
      ::_exit(3);
    }
  }
  ::close(report[1]);
  pid_t server = 0;
  const bool told = ::read(report[0], &server, sizeof server) == static_cast<ssize_t>(sizeof server);
  ::close(report[0]);
  int st = 0;
  ::waitpid(test, &st, 0);
  ASSERT_TRUE(told) << "the server did not start";
  ASSERT_GT(server, 0);
  EXPECT_TRUE(WIFSIGNALED(st));
  const bool gone = GoneWithin(server, std::chrono::seconds(5));
  if (!gone) ::kill(server, SIGKILL);
  EXPECT_TRUE(gone) << "game-server " << server << " outlived its test";
}

TEST(ServerProcess, StopsWithItsOwner) {
  harness::TempDir tmp;
  pid_t server = 0;
  {
    harness::ServerProcess s((tmp / "plain.db").string());
    server = s.pid();
    ASSERT_GT(s.port(), 0);
  }
  EXPECT_TRUE(Gone(server));
}

}  // namespace
