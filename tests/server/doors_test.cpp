// What one host can do to the others through the login doors, in-process:
// its own players' cap, its registrations, a guessing storm against someone
// else's account, a spray of made-up names, and the log lines refusals leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerHarness.h"
#include "ServiceHarness.h"
#include "engine/device/Log.h"
#include "server/Database.h"
#include "server/GameService.h"

namespace {

using harness::FakePeer;
using harness::Handle;
using harness::InitReq;
using server::LoginThrottle;
using std::chrono::milliseconds;

struct Fixture {
  explicit Fixture(server::ServiceConfig c) : db((dir / "doors.db").string()), svc(db, Cheap(std::move(c))) {}
  static server::ServiceConfig Cheap(server::ServiceConfig c) {
    c.cost.log2N = 4;  // cheap: the format is the same
    return c;
  }
  // Registers from a peer of its own address.
  void Register(const std::string& account) {
    FakePeer p;
    p.address = "198.51.100.1";
    Handle(svc, p, InitReq("1", account, "pw"));
    ASSERT_EQ(p.Take<MsgInitRsp>().result, 1) << account;
  }
  // Init and login on `peer`; the login reply's result (or the init's when it failed).
  int32_t LogIn(FakePeer& peer, const std::string& account) {
    Handle(svc, peer, InitReq("2", account, "pw"));
    const MsgInitRsp init = peer.Take<MsgInitRsp>();
    if (init.result != 1) return init.result;
    MsgLoginReq req;
    req.playerId = init.playerId;
    req.backId = 1;
    req.account = account;
    req.passwd = init.passwd;
    Handle(svc, peer, req);
    return peer.Take<MsgLoginRsp>().result;
  }
  harness::TempDir dir;
  server::Database db;
  server::GameService svc;
};

TEST(LoginDoors, OneAddressLogsInAFewPlayersAndOthersStillGetIn) {
  server::ServiceConfig cfg;
  cfg.maxPlayersPerAddress = 2;
  Fixture fx(cfg);
  for (const char* name : {"ada", "bo", "cy", "di"}) fx.Register(name);
  FakePeer a1, a2, a3, a4, b1;
  for (FakePeer* p : {&a1, &a2, &a3, &a4}) p->address = "203.0.113.5";
  b1.address = "203.0.113.6";
  EXPECT_EQ(fx.LogIn(a1, "ada"), 1);
  EXPECT_EQ(fx.LogIn(a2, "bo"), 1);
  EXPECT_EQ(fx.LogIn(a3, "cy"), 0) << "a third player from the same address";
  EXPECT_EQ(a3.playerId, 0);
  EXPECT_EQ(fx.LogIn(b1, "cy"), 1) << "another address";
  // The same player again from the full address takes its own place.
  EXPECT_EQ(fx.LogIn(a4, "ada"), 1);
  EXPECT_TRUE(a1.kicked);
  EXPECT_EQ(fx.svc.OnlineAt("203.0.113.5"), 2u);
  // A player who leaves frees a place.
  fx.svc.OnClosed(a2);
  EXPECT_EQ(fx.LogIn(a3, "di"), 1);
  EXPECT_EQ(fx.svc.OnlineAt("203.0.113.5"), 2u);
}

TEST(LoginDoors, RegistrationsAreRationedPerAddress) {
  server::ServiceConfig cfg;
  cfg.registrationsPerMinute = 3;
  Fixture fx(cfg);
  FakePeer hog, other;
  hog.address = "203.0.113.9";
  other.address = "203.0.113.10";
  std::vector<int32_t> results;
  for (int i = 0; i < 5; ++i) {
    Handle(fx.svc, hog, InitReq("1", "hog" + std::to_string(i), "pw"));
    results.push_back(hog.Take<MsgInitRsp>().result);
  }
  EXPECT_EQ(results, (std::vector<int32_t>{1, 1, 1, 0, 0}));
  EXPECT_FALSE(fx.db.FindAccount("hog3").has_value());
  Handle(fx.svc, other, InitReq("1", "fair", "pw"));
  EXPECT_EQ(other.Take<MsgInitRsp>().result, 1);
}

TEST(LoginThrottleStorm, TheOwnerGetsInWhileManyAddressesGuess) {
  server::ThrottleConfig cfg;
  cfg.freeFailures = 3;
  cfg.firstDelay = milliseconds(1000);
  cfg.maxDelay = milliseconds(60000);
  LoginThrottle t(cfg);
  auto now = LoginThrottle::Clock::now();
  // Twenty addresses guess for 100 s, each as often as the throttle lets it;
  // the owner tries every few seconds from home.
  std::vector<LoginThrottle::Clock::time_point> next(20, now);
  int ownerTries = 0;
  int ownerAtOnce = 0;
  int guesses = 0;
  for (int step = 0; step < 1000; ++step, now += milliseconds(100)) {
    for (int i = 0; i < 20; ++i) {
      if (now < next[i]) continue;
      const std::string addr = "guess" + std::to_string(i);
      const auto w = t.Admit("owner", addr, now);
      if (!w) {
        next[i] = now + std::chrono::seconds(1);
        continue;
      }
      ++guesses;
      t.Failed("owner", addr, now + *w);
      next[i] = now + *w + milliseconds(10);
    }
    if (step % 45 == 0) {
      ++ownerTries;
      const auto w = t.Admit("owner", "home", now, true);
      ASSERT_TRUE(w.has_value());
      if (*w == LoginThrottle::Clock::duration::zero()) ++ownerAtOnce;
      t.Succeeded("owner", "home");
    }
  }
  EXPECT_EQ(ownerAtOnce, ownerTries);
  // The guessers were still slowed: far fewer than one guess each a second.
  EXPECT_LT(guesses, 20 * 20);
  // A guessing address waits even with the right password.
  const auto w = t.Admit("owner", "guess0", now);
  EXPECT_TRUE(!w || *w > LoginThrottle::Clock::duration::zero());
}

TEST(LoginThrottleStorm, GuessingFromManyAddressesStillTakesTurnsOnTheAccount) {
  server::ThrottleConfig cfg;
  cfg.freeFailures = 1;
  cfg.firstDelay = milliseconds(1000);
  cfg.maxDelay = milliseconds(60000);
  LoginThrottle t(cfg);
  const auto now = LoginThrottle::Clock::now();
  // A new address gets no check outside the account's pace: only the
  // account's free failure goes at once, then each address waits its turn.
  std::vector<int64_t> waits;
  for (int i = 0; i < 5; ++i) {
    const std::string addr = "g" + std::to_string(i);
    const auto w = t.Admit("acct", addr, now);
    waits.push_back(w ? std::chrono::duration_cast<milliseconds>(*w).count() : -1);
    if (w) t.Failed("acct", addr, now + *w);
  }
  ASSERT_EQ(waits[0], 0);
  for (size_t i = 1; i < waits.size(); ++i)
    EXPECT_TRUE(waits[i] == -1 || waits[i] >= waits[i - 1] + 1000) << "address " << i << " waited " << waits[i];
  // The owner from a host it logged in from before is not held back.
  EXPECT_EQ(t.Admit("acct", "home", now, true), LoginThrottle::Clock::duration::zero());
}

TEST(LoginThrottleMemory, ForgetsTheIdleBeforeAnyoneWithRecentFailures) {
  server::ThrottleConfig cfg;
  cfg.freeFailures = 1;
  cfg.firstDelay = milliseconds(5000);
  cfg.maxDelay = milliseconds(60000);
  cfg.maxTracked = 8;
  LoginThrottle t(cfg);
  auto now = LoginThrottle::Clock::now();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(t.Admit("target", "guesser", now));
    t.Failed("target", "guesser", now);
  }
  const auto before = *t.Admit("target", "guesser", now);
  t.Failed("target", "guesser", now);
  ASSERT_GT(before, LoginThrottle::Clock::duration::zero());
  // A crowd of players logs in from new addresses: the idle ones make room
  // for each other.
  for (int i = 0; i < 200; ++i) {
    now += milliseconds(10);
    const std::string addr = "player" + std::to_string(i);
    ASSERT_TRUE(t.Admit("p" + std::to_string(i), addr, now)) << i;
    t.Succeeded("p" + std::to_string(i), addr);
  }
  // Then a crowd that fails at one account, each from an address of its own:
  // once nothing idle is left, the newcomers are not remembered rather than
  // the guesser's failures forgotten, and go at the account's pace.
  int crowdAdmitted = 0;
  for (int i = 0; i < 200; ++i) {
    const std::string addr = "crowd" + std::to_string(i);
    if (!t.Admit("crowded", addr, now)) continue;
    ++crowdAdmitted;
    t.Failed("crowded", addr, now);
  }
  EXPECT_LT(crowdAdmitted, 200);
  EXPECT_LE(t.Tracked(), 3 * cfg.maxTracked);
  // Nothing more of a new address can be remembered, but a player of an
  // account nobody guessed still gets in at once; one of the guessed account
  // goes at that account's pace.
  const auto late = t.Admit("p0", "newcomer", now);
  ASSERT_TRUE(late.has_value());
  EXPECT_EQ(*late, LoginThrottle::Clock::duration::zero());
  t.Succeeded("p0", "newcomer");
  const auto guessed = t.Admit("target", "newcomer2", now);
  EXPECT_TRUE(!guessed || *guessed > LoginThrottle::Clock::duration::zero());
  const auto after = t.Admit("target", "guesser", now);
  EXPECT_TRUE(!after || *after >= before);
}

TEST(LoginThrottleMemory, MadeUpNamesDoNotResetAnAccountsWait) {
  server::ServiceConfig cfg;
  cfg.throttle.freeFailures = 1;
  cfg.throttle.firstDelay = milliseconds(20000);
  cfg.throttle.maxDelay = milliseconds(60000);
  cfg.throttle.maxTracked = 10;
  Fixture fx(cfg);
  fx.Register("tia");
  FakePeer guesser, sprayer;
  guesser.address = "203.0.113.20";
  sprayer.address = "203.0.113.21";
  for (int i = 0; i < 2; ++i) {
    Handle(fx.svc, guesser, InitReq("2", "tia", "wrong"));
    ASSERT_EQ(guesser.Take<MsgInitRsp>().result, 113);
  }
  // Unknown names count against the address that sends them; a thousand of
  // them do not push the guessed account out of the throttle.
  for (int i = 0; i < 1000; ++i) {
    Handle(fx.svc, sprayer, InitReq("2", "nobody" + std::to_string(i), "x"));
    sprayer.got.clear();
  }
  const auto wait = Handle(fx.svc, guesser, InitReq("2", "tia", "wrong"));
  ASSERT_TRUE(wait.has_value());
  EXPECT_GE(wait->count(), 15000);
  // The sprayer itself is slowed to a stop.
  EXPECT_FALSE(Handle(fx.svc, sprayer, InitReq("2", "tia", "pw")).has_value());
  EXPECT_EQ(sprayer.Take<MsgInitRsp>().result, 0);
}

TEST(LoginDoors, RefusalsAreSummedUpNotLoggedOneByOne) {
  struct Case {
    const char* name;
    server::ServiceConfig cfg;
    const char* line;
  };
  server::ServiceConfig throttled;
  throttled.throttle.freeFailures = 0;
  throttled.throttle.firstDelay = milliseconds(60000);
  throttled.throttle.maxDelay = milliseconds(1000);
  server::ServiceConfig rationed;
  rationed.registrationsPerMinute = 1;
  // Every check answered: each made-up name fails on its own, none is refused.
  server::ServiceConfig lenient;
  lenient.throttle.freeFailures = 1000;
  const Case cases[] = {
      {"failed attempts", throttled, "Login refused from 203.0.113.30"},
      {"registrations", rationed, "Registration refused from 203.0.113.30"},
      {"made-up names", lenient, "Login failed from 203.0.113.30: no such account"},
  };
  for (const Case& k : cases) {
    Fixture fx(k.cfg);
    FakePeer peer;
    peer.address = "203.0.113.30";
    engine::LogCapture log;
    for (int i = 0; i < 300; ++i) {
      Handle(fx.svc, peer, InitReq(k.cfg.registrationsPerMinute == 1 ? "1" : "2", "n" + std::to_string(i), "x"));
      peer.got.clear();
    }
    size_t lines = 0;
    for (const auto& r : log.Records())
      if (r.message.find(k.line) != std::string::npos) ++lines;
    EXPECT_GE(lines, 1u) << k.name;
    EXPECT_LE(lines, 3u) << k.name << ": one line a second at most";
  }
}

}  // namespace
