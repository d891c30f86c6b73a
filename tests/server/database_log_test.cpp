// The database's write-ahead log: commits stay in it until the server copies
// it back, and what was copied survives a reopen.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "ServerHarness.h"
#include "net/protocol/Proto.h"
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

// Commits until the log holds at least `pages` pages; each account's hash
// text spans a few pages, so the long logs stay quick to write.
void FillLog(server::Database& db, size_t pages, const std::string& prefix = "f") {
  const std::string bulky = kHash + std::string(12000, 'b');
  for (int i = 0; db.LogPages() < pages; ++i)
    ASSERT_TRUE(db.CreateAccount(prefix + std::to_string(i), bulky, 1700000000 + i)) << i;
}

// The copy aside takes the whole log into the file and starts the log over
// with its own commit: the serving connection committed nothing meanwhile,
// and the log is a page or two long, not its 1,500.
TEST(DatabaseLog, ACopyAsideTakesTheLogAndStartsItOver) {
  harness::TempDir dir;
  const std::string path = (dir / "aside.db").string();
  constexpr int kAccounts = 1500;
  {
    server::Database db(path);
    for (int i = 0; i < kAccounts; ++i)
      ASSERT_TRUE(db.CreateAccount("p" + std::to_string(i), kHash, 1700000000 + i)) << i;
    ASSERT_GT(db.LogPages(), 1500u);
    const auto fileBefore = std::filesystem::file_size(path);
    ASSERT_TRUE(db.CopyLogAside());
    db.AwaitLogCopy();
    EXPECT_FALSE(db.CopyingLog());
    EXPECT_GT(std::filesystem::file_size(path), fileBefore);
    EXPECT_LT(db.LogPages(), 4u);
    // The next commit goes on in the fresh log.
    ASSERT_TRUE(db.CreateAccount("late", kHash, 1800000000));
    EXPECT_LT(db.LogPages(), 16u);
  }
  server::Database again(path);
  for (int i : {0, 749, kAccounts - 1}) EXPECT_TRUE(again.FindAccount("p" + std::to_string(i))) << i;
  EXPECT_TRUE(again.FindAccount("late"));
}

// Commits go on while a copy runs aside; those it did not take stay in the
// log for the next one, and none is lost.
TEST(DatabaseLog, CommitsDuringACopyAsideAreKept) {
  harness::TempDir dir;
  const std::string path = (dir / "during.db").string();
  int made = 0;
  {
    server::Database db(path);
    for (; made < 1500; ++made) ASSERT_TRUE(db.CreateAccount("p" + std::to_string(made), kHash, 1));
    ASSERT_TRUE(db.CopyLogAside());
    const int before = made;
    while (db.CopyingLog() || made < before + 50)
      ASSERT_TRUE(db.CreateAccount("p" + std::to_string(made++), kHash, 2));
    db.CopyLogAside();
    db.AwaitLogCopy();
  }
  server::Database again(path);
  for (int i = 0; i < made; ++i) ASSERT_TRUE(again.FindAccount("p" + std::to_string(i))) << i << " of " << made;
}

// When the server asks for a copy, by the log's length and whether the server
// is quiet; past the last length it holds writes back while a copy aside
// takes the whole log, and the login times asked for meanwhile wait.
TEST(DatabaseLog, TheLogIsCopiedAtItsLengths) {
  using server::Database;
  struct Case {
    const char* name;
    size_t pages;
    bool quiet;
    enum { None, Aside, Held } copy;
  };
  const Case cases[] = {
      {"short, quiet", Database::kLogPagesWhenQuiet - 40, true, Case::None},
      {"long enough when quiet", Database::kLogPagesWhenQuiet, true, Case::Aside},
      {"as long, busy", Database::kLogPagesWhenQuiet, false, Case::None},
      {"long enough when busy", Database::kLogPagesWhenBusy, false, Case::Aside},
      {"never started over under load", Database::kLogPagesAnyway, false, Case::Held},
  };
  for (const Case& k : cases) {
    harness::TempDir dir;
    const std::string path = (dir / "len.db").string();
    server::Database db(path);
    FillLog(db, k.pages);
    const auto id = db.CreateAccount("timed", kHash, 1);
    ASSERT_TRUE(id);
    const auto fileBefore = std::filesystem::file_size(path);
    db.KeepLogShort(k.quiet);
    EXPECT_EQ(db.WritesHeld(), k.copy == Case::Held) << k.name;
    if (k.copy == Case::Held) {
      db.SetLastLogout(*id, 42);
      EXPECT_EQ(db.GetProfile(*id)->lastLogout, 0) << k.name << ": not written while held";
      for (int i = 0; i < 10 && db.WritesHeld(); ++i) {
        db.AwaitLogCopy();
        db.KeepLogShort(k.quiet);
      }
      EXPECT_FALSE(db.WritesHeld()) << k.name;
      EXPECT_EQ(db.GetProfile(*id)->lastLogout, 42) << k.name << ": written once let go";
    }
    db.AwaitLogCopy();
    if (k.copy == Case::None) {
      EXPECT_EQ(std::filesystem::file_size(path), fileBefore) << k.name;
      EXPECT_GE(db.LogPages(), k.pages) << k.name;
    } else {
      EXPECT_GT(std::filesystem::file_size(path), fileBefore) << k.name;
      // Then the copying thread started the log over.
      EXPECT_LT(db.LogPages(), 4u) << k.name;
    }
  }
}

// One server per file: a second one is refused at once while the first has
// it open, and welcome once it is gone.
TEST(DatabaseLog, ASecondServerOnOneFileIsRefused) {
  harness::TempDir dir;
  const std::string path = (dir / "one.db").string();
  {
    server::Database first(path);
    ASSERT_TRUE(first.CreateAccount("first", kHash, 1));
    try {
      server::Database second(path);
      ADD_FAILURE() << "a second database on one file opened";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("in use by another server"), std::string::npos) << e.what();
    }
    EXPECT_THROW(harness::ServerProcess(path, {"--quiet"}), std::runtime_error);
    // The first goes on unharmed.
    ASSERT_TRUE(first.CreateAccount("after", kHash, 2));
  }
  harness::ServerProcess srv(path, {"--quiet"});
  harness::Client c(srv.port());
  EXPECT_EQ(c.Register("third", "pw").result, 1);
  EXPECT_EQ(srv.Stop(), 0);
  server::Database reopened(path);
  EXPECT_TRUE(reopened.FindAccount("after"));
}

#ifdef SLOW_SYNC_PATH
// On a disk whose every sync takes a second and a half, the copy that takes
// the whole log holds saves back for a few syncs; a login, which writes
// nothing, is answered meanwhile, and the held save is stored after.
TEST(DatabaseLog, ALoginIsAnsweredWhileTheLogCopyHoldsASave) {
  harness::TempDir dir;
  const std::string path = (dir / "slow.db").string();
  harness::ServerProcess srv(path, {"--quiet"}, true, {"LD_PRELOAD=" SLOW_SYNC_PATH, "FLOOD_SYNC_MS=1500"});
  {
    harness::Client c(srv.port());
    ASSERT_EQ(c.Register("returning", "pw").result, 1);
  }
  harness::Client saver(srv.port());
  saver.waitMs = 60000;
  ASSERT_EQ(saver.Register("saver", "pw").result, 1);
  ASSERT_EQ(saver.Login("saver", "pw").result, 1);
  // A save and the ping after it; true when the pong came within `ms`.
  auto saved = [&](int round, size_t valueBytes, int keys, int ms) {
    MsgItemDataSave save;
    for (int k = 0; k < keys; ++k)
      save.tempBaseData.emplace_back(k, RecordText(std::string(valueBytes, static_cast<char>('a' + round % 26))));
    saver.Send(save);
    saver.Send(MsgPing{});
    const auto f = saver.Next(ms);
    if (f) EXPECT_EQ(f->msgId, ProtoCodeDef::MsgPong);
    return f.has_value();
  };
  // Past the log's last length (each upload rewrites about 220 pages), then
  // small saves until one waits longer than a save ever takes but a sync: the
  // copy that holds writes is under way (once the copy aside running then ends).
  int round = 0;
  for (; round < 45; ++round) ASSERT_TRUE(saved(round, 56000, 16, 60000)) << round;
  bool held = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (; !held && std::chrono::steady_clock::now() < until; ++round) held = !saved(round, 2000, 1, 1000);
  ASSERT_TRUE(held) << "no save waited for the log's copy";
  harness::Client returning(srv.port());
  EXPECT_EQ(returning.Login("returning", "pw").result, 1);
  EXPECT_FALSE(saver.Next(100).has_value()) << "the save was let go before the login was answered";
  ASSERT_TRUE(saver.Next(60000).has_value()) << "the held save is handled once the copy is done";
  saver.Send(MsgItemDataReq{});
  const auto items = saver.Expect<MsgItemDataRsp>();
  ASSERT_FALSE(items.tempBaseData.empty());
  EXPECT_EQ(std::string(items.tempBaseData.front().second),
            std::string(2000, static_cast<char>('a' + (round - 1) % 26)));
}
#endif

// A server killed the moment it has answered keeps every save it answered:
// saves before, during and after copies of the log, the log started over
// in between.
TEST(DatabaseLog, AServerKilledRightAfterAnsweringKeepsEverySave) {
  harness::TempDir dir;
  const std::string path = (dir / "kill.db").string();
  harness::ServerProcess srv(path, {"--quiet"});
  harness::Client c(srv.port());
  ASSERT_EQ(c.Register("saver", "pw").result, 1);
  ASSERT_EQ(c.Login("saver", "pw").result, 1);
  const int64_t me = c.playerId;
  std::map<int32_t, std::string> sent;
  for (int i = 0; i < 1200; ++i) {
    MsgItemDataSave save;
    const int32_t key = i % 40;
    const std::string text = "{\"ind\":" + std::to_string(i) + ",\"itd\":3001,\"x\":4,\"z\":9,\"p\":" +
                             std::string(static_cast<size_t>(200 + i % 7 * 300), '1') + "}";
    save.tempBaseData = {{key, RecordText(text)}};
    sent[key] = text;
    c.Send(save);
    // Now and then a pause long enough for a quiet copy.
    if (i % 300 == 299) {
      c.Send(MsgPing{});
      c.Expect<MsgPong>();
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
  }
  // The answer after the last save: it has been handled.
  c.Send(MsgPing{});
  c.Expect<MsgPong>();
  ASSERT_EQ(::kill(srv.pid(), SIGKILL), 0);
  srv.Stop();
  server::Database db(path);
  std::map<int32_t, std::string> kept;
  for (auto& [k, v] : db.ItemData(me)) kept[k] = v;
  EXPECT_EQ(kept.size(), sent.size());
  EXPECT_TRUE(kept == sent);
}

}  // namespace
