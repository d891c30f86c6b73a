// The database's write-ahead log: commits stay in it until the server copies
// it back, and what was copied survives a reopen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "ServerHarness.h"
#include "server/Database.h"

namespace {

const std::string kHash = "scrypt$4$8$1$00112233445566778899aabbccddeeff$" + std::string(64, 'a');

TEST(DatabaseLog, CommitsWaitInTheLogUntilACheckpointAndSurviveIt) {
  harness::TempDir dir;
  const std::string path = (dir / "log.db").string();
  constexpr int kAccounts = 1500;
  {
    server::Database db(path);
    for (int i = 0; i < kAccounts; ++i)
      ASSERT_TRUE(db.CreateAccount("p" + std::to_string(i), kHash, 1700000000 + i)) << i;
    // Far past the thousand pages after which SQLite would copy on its own,
    // in the middle of whichever commit crossed them.
    EXPECT_GT(db.LogPages(), 1500u);
    const auto fileBefore = std::filesystem::file_size(path);
    ASSERT_TRUE(db.Checkpoint());
    EXPECT_EQ(db.LogPages(), 0u);
    EXPECT_GT(std::filesystem::file_size(path), fileBefore);
    // The log starts over: one more commit is a few pages, not the whole run again.
    ASSERT_TRUE(db.CreateAccount("late", kHash, 1800000000));
    EXPECT_GT(db.LogPages(), 0u);
    EXPECT_LT(db.LogPages(), 16u);
  }
  server::Database again(path);
  for (int i : {0, 749, kAccounts - 1}) EXPECT_TRUE(again.FindAccount("p" + std::to_string(i))) << i;
  EXPECT_TRUE(again.FindAccount("late"));
  EXPECT_FALSE(again.FindAccount("p" + std::to_string(kAccounts)));
}

// A server that has gone quiet copies its log into the file without waiting
// for the log to grow long (the file grows while the log's length stays).
TEST(DatabaseLog, AQuietServerCopiesItsLogIntoTheFile) {
  harness::TempDir dir;
  const std::string path = (dir / "quiet.db").string();
  harness::ServerProcess srv(path, {"--quiet", "--registrations-per-minute", "100000"});
  const auto startSize = std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0;
  {
    harness::Client c(srv.port());
    for (int i = 0; i < 150; ++i) ASSERT_EQ(c.Register("q" + std::to_string(i), "pw").result, 1) << i;
  }
  // Fewer pages than SQLite's own threshold: only the server's quiet copy moves them.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::filesystem::file_size(path) < startSize + 16 * 1024 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GE(std::filesystem::file_size(path), startSize + 16 * 1024);
  EXPECT_EQ(srv.Stop(), 0);
}

}  // namespace
