// The service in-process on a temporary database: the login throttle and
// what failed logins leave in the log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "ServerHarness.h"
#include "ServiceHarness.h"
#include "engine/device/Log.h"
#include "server/Database.h"
#include "server/GameService.h"

namespace {

using harness::FakePeer;
using harness::Handle;
using harness::InitReq;
using std::chrono::milliseconds;

struct Fixture {
  explicit Fixture(server::ThrottleConfig t = {}) : db((dir / "svc.db").string()), svc(db, Config(t)) {}
  static server::ServiceConfig Config(server::ThrottleConfig t) {
    server::ServiceConfig c;
    c.cost.log2N = 4;  // cheap: the format is the same
    c.throttle = t;
    return c;
  }
  harness::TempDir dir;
  server::Database db;
  server::GameService svc;
};

server::ThrottleConfig Throttle(int freeFailures, int firstMs, int maxMs) {
  server::ThrottleConfig t;
  t.freeFailures = freeFailures;
  t.firstDelay = milliseconds(firstMs);
  t.maxDelay = milliseconds(maxMs);
  return t;
}

TEST(GameServiceLogin, WrongGuessesWaitLongerEachTimeAndAreRefusedPastTheMaximum) {
  Fixture fx(Throttle(2, 100, 800));
  FakePeer peer;
  peer.address = "10.0.0.7";
  Handle(fx.svc, peer, InitReq("1", "uma", "correct horse"));
  ASSERT_EQ(peer.Take<MsgInitRsp>().result, 1);

  // Two free failures, then gaps of 100, 200, 400 ms. The checks here run at
  // once instead of waiting, so each wait is the sum of the gaps before it.
  for (int64_t want : {0, 0, 100, 300, 700}) {
    const auto delay = Handle(fx.svc, peer, InitReq("2", "uma", "guess"));
    ASSERT_TRUE(delay.has_value());
    EXPECT_NEAR(static_cast<double>(delay->count()), static_cast<double>(want), 30.0);
    EXPECT_EQ(peer.Take<MsgInitRsp>().result, 113);
  }
  // The next would wait 1500 ms, past the maximum: refused at once without a
  // check (even the right password), with the generic failure.
  EXPECT_FALSE(Handle(fx.svc, peer, InitReq("2", "uma", "correct horse")).has_value());
  const auto refused = peer.Take<MsgInitRsp>();
  EXPECT_EQ(refused.result, 0);
  EXPECT_EQ(refused.passwd, "");
}

TEST(GameServiceLogin, TheTwoRejectionCodesStayAndUnknownAccountsCountForTheAddress) {
  Fixture fx(Throttle(1, 200, 5000));
  FakePeer peer;
  peer.address = "10.0.0.8";
  Handle(fx.svc, peer, InitReq("1", "vera", "pw"));
  peer.Take<MsgInitRsp>();
  EXPECT_FALSE(Handle(fx.svc, peer, InitReq("2", "nobody", "x")).has_value());  // free: answered at once
  EXPECT_EQ(peer.Take<MsgInitRsp>().result, 105);
  // The address has used its free failure: the next check waits, whatever the account.
  const auto delay = Handle(fx.svc, peer, InitReq("2", "vera", "wrong"));
  ASSERT_TRUE(delay.has_value());
  EXPECT_GE(delay->count(), 150);
  EXPECT_EQ(peer.Take<MsgInitRsp>().result, 113);
  const auto unknown = Handle(fx.svc, peer, InitReq("2", "nobody2", "x"));
  ASSERT_TRUE(unknown.has_value());  // held back too, then answered with its own code
  EXPECT_GE(unknown->count(), 150);
  EXPECT_EQ(peer.Take<MsgInitRsp>().result, 105);
}

TEST(GameServiceLogin, OtherAddressesAndAccountsAreNotSlowedAndSuccessClearsTheAccount) {
  Fixture fx(Throttle(1, 1000, 60000));
  FakePeer a, b;
  a.address = "10.0.0.1";
  b.address = "10.0.0.2";
  for (const char* name : {"wes", "xia"}) {
    Handle(fx.svc, a, InitReq("1", name, "pw"));
    a.Take<MsgInitRsp>();
  }
  Handle(fx.svc, a, InitReq("2", "wes", "bad"));
  a.Take<MsgInitRsp>();
  Handle(fx.svc, a, InitReq("2", "wes", "bad"));
  a.Take<MsgInitRsp>();
  // Another address, another account: no wait.
  EXPECT_EQ(Handle(fx.svc, b, InitReq("2", "xia", "pw")), milliseconds(0));
  EXPECT_EQ(b.Take<MsgInitRsp>().result, 1);
  // The guessed account waits from the guessing address, even with the right
  // password; from an address with no failures of its own it runs at once.
  const auto d = Handle(fx.svc, a, InitReq("2", "wes", "pw"));
  ASSERT_TRUE(d.has_value());
  EXPECT_GT(d->count(), 500);
  EXPECT_EQ(a.Take<MsgInitRsp>().result, 1);
  EXPECT_EQ(Handle(fx.svc, b, InitReq("2", "wes", "pw")), milliseconds(0));
  EXPECT_EQ(b.Take<MsgInitRsp>().result, 1);
  // Cleared: the account's next check from a clean address runs at once.
  FakePeer c;
  c.address = "10.0.0.3";
  EXPECT_EQ(Handle(fx.svc, c, InitReq("2", "wes", "pw")), milliseconds(0));
  EXPECT_EQ(c.Take<MsgInitRsp>().result, 1);
}

TEST(GameServiceLogin, FailuresAreLoggedWithPlayerAndAddressButNeverThePassword) {
  Fixture fx;
  FakePeer peer;
  peer.address = "192.0.2.44";
  Handle(fx.svc, peer, InitReq("1", "yuri", "RightPassword-1"));
  const int64_t id = peer.Take<MsgInitRsp>().playerId;
  engine::LogCapture log;
  Handle(fx.svc, peer, InitReq("2", "yuri", "WrongGuess-77"));
  Handle(fx.svc, peer, InitReq("2", "SecretTypedAsName", "WrongGuess-78"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "player " + std::to_string(id) + " from 192.0.2.44"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "192.0.2.44: no such account"));
  for (const auto& r : log.Records()) {
    EXPECT_EQ(r.message.find("WrongGuess"), std::string::npos) << r.message;
    EXPECT_EQ(r.message.find("SecretTypedAsName"), std::string::npos) << r.message;
  }
}

// ---- the database file ----

int Mode(const std::filesystem::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 0777);
}

TEST(GameServerDatabase, FileAndItsLogsAreOwnerOnly) {
  struct Case {
    const char* name;
    int existingMode;  // -1: no file before
  };
  const Case cases[] = {{"new file", -1}, {"file left readable by an older server", 0644}};
  // Left readable, as an older server created them, beside the file of the second case.
  const char* oldSides[] = {"-wal", "-shm"};
  const mode_t oldMask = ::umask(022);
  for (const Case& k : cases) {
    harness::TempDir dir;
    const auto path = dir / "perm.db";
    if (k.existingMode >= 0) {
      { server::Database seed(path.string()); }
      ::chmod(path.c_str(), static_cast<mode_t>(k.existingMode));
      for (const char* side : oldSides) {
        const std::string p = path.string() + side;
        std::ofstream(p).flush();
        ::chmod(p.c_str(), static_cast<mode_t>(k.existingMode));
      }
    }
    server::Database db(path.string());
    ASSERT_TRUE(db.CreateAccount("zoe", "scrypt$hash", 1).has_value());
    for (const char* suffix : {"", "-wal"}) {
      const auto file = std::filesystem::path(path.string() + suffix);
      ASSERT_TRUE(std::filesystem::exists(file)) << k.name << suffix;
      EXPECT_EQ(Mode(file), 0600) << k.name << suffix;
    }
    // The shared-memory index, when there is one, is as private.
    const auto shm = std::filesystem::path(path.string() + "-shm");
    if (std::filesystem::exists(shm)) EXPECT_EQ(Mode(shm), 0600) << k.name;
  }
  ::umask(oldMask);
}

}  // namespace
