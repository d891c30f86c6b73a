// Cutting a connection's bytes into frames within the server's receive budget,
// and the login throttle's turns.
#include <gtest/gtest.h>

#include <cstring>

#include "net/protocol/Messages.h"
#include "server/LoginThrottle.h"
#include "server/ReceiveBuffer.h"

namespace {

using server::ReceiveBudget;
using server::ReceiveBuffer;
using Status = ReceiveBuffer::Status;

std::vector<uint8_t> Frame(uint16_t msgId, size_t bodyBytes, uint8_t fill = 0x5a) {
  const auto len = static_cast<uint32_t>(18 + bodyBytes);
  std::vector<uint8_t> f{static_cast<uint8_t>(len), static_cast<uint8_t>(len >> 8), static_cast<uint8_t>(len >> 16),
                         static_cast<uint8_t>(len >> 24),
                         2, 0, 0, 0,
                         0, 0, 0, 0, 0, 0, 0, 0,
                         static_cast<uint8_t>(msgId), static_cast<uint8_t>(msgId >> 8)};
  f.resize(len, fill);
  return f;
}

// Writes `bytes` through the receive span in pieces of at most `piece`,
// collecting every frame; stops at anything but NeedMore and Frame.
Status Pour(ReceiveBuffer& rb, const std::vector<uint8_t>& bytes, size_t piece, std::vector<net::Frame>& out,
            int32_t maxFrame = 1 << 20) {
  size_t at = 0;
  for (;;) {
    net::Frame f;
    Status st;
    while ((st = rb.Next(f, maxFrame)) == Status::Frame) out.push_back(f);
    if (st != Status::NeedMore || at == bytes.size()) return st;
    const auto room = rb.WriteSpan();
    EXPECT_FALSE(room.empty());
    const size_t n = std::min({piece, room.size(), bytes.size() - at});
    std::memcpy(room.data(), bytes.data() + at, n);
    rb.Commit(n);
    at += n;
  }
}

TEST(ReceiveBuffer, FramesOfEverySizeArriveWholeInAnyPieces) {
  std::vector<uint8_t> stream;
  const size_t sizes[] = {0, 4, 4096 - 18, 4096 - 17, 70000, 3};
  for (size_t i = 0; i < std::size(sizes); ++i) {
    const auto f = Frame(static_cast<uint16_t>(8000 + i), sizes[i], static_cast<uint8_t>(i));
    stream.insert(stream.end(), f.begin(), f.end());
  }
  for (size_t piece : {1u, 7u, 4096u, 1u << 20}) {
    ReceiveBudget budget(1 << 20);
    ReceiveBuffer rb(budget);
    std::vector<net::Frame> got;
    EXPECT_EQ(Pour(rb, stream, piece, got), Status::NeedMore) << piece;
    ASSERT_EQ(got.size(), std::size(sizes)) << piece;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].msgId, 8000 + i);
      EXPECT_EQ(got[i].body, std::vector<uint8_t>(sizes[i], static_cast<uint8_t>(i)));
    }
    EXPECT_EQ(rb.Partial(), 0u);
    EXPECT_EQ(rb.Extra(), 0u) << "the large frame's buffer is given back";
    EXPECT_EQ(budget.used(), 0u);
  }
}

TEST(ReceiveBuffer, LargeFrameWaitsForTheSharedBudget) {
  ReceiveBudget budget(100000);
  ReceiveBuffer a(budget), b(budget);
  std::vector<net::Frame> got;
  const auto big = Frame(8105, 60000);
  const std::vector<uint8_t> firstHalf(big.begin(), big.begin() + 30000);
  EXPECT_EQ(Pour(a, firstHalf, 4096, got), Status::NeedMore);
  EXPECT_EQ(budget.used(), big.size());
  // The second connection's frame does not fit beside the first.
  EXPECT_EQ(Pour(b, big, 4096, got), Status::AwaitBudget);
  EXPECT_EQ(b.Extra(), 0u);
  const std::vector<uint8_t> rest(big.begin() + 30000, big.end());
  EXPECT_EQ(Pour(a, rest, 4096, got), Status::NeedMore);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(budget.used(), 0u);
  // Budget back: the waiting frame goes on from where it stopped.
  EXPECT_EQ(Pour(b, std::vector<uint8_t>(big.begin() + 4096, big.end()), 4096, got), Status::NeedMore);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].body, got[0].body);
  // A connection that goes away mid-frame gives its budget back too.
  EXPECT_EQ(Pour(a, firstHalf, 4096, got), Status::NeedMore);
  a.Drop();
  EXPECT_EQ(budget.used(), 0u);
}

TEST(ReceiveBuffer, LengthsOutsideTheCapBreakTheStream) {
  struct Case {
    const char* name;
    int32_t len;
    int32_t cap;
  };
  const Case cases[] = {
      {"zero", 0, 4096}, {"under a header", 17, 4096}, {"negative", -5, 4096},
      {"over the cap before login", 4097, 4096}, {"over the protocol maximum", (1 << 20) + 1, 1 << 20},
  };
  for (const Case& k : cases) {
    ReceiveBudget budget(1 << 20);
    ReceiveBuffer rb(budget);
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &k.len, 4);
    std::vector<net::Frame> got;
    EXPECT_EQ(Pour(rb, bytes, 4, got, k.cap), Status::BadLength) << k.name;
    EXPECT_EQ(rb.BadLength(), k.len) << k.name;
    EXPECT_EQ(budget.used(), 0u) << k.name << ": nothing taken for a refused frame";
  }
  // The cap is the caller's at each frame: the same length passes after login.
  ReceiveBudget budget(1 << 20);
  ReceiveBuffer rb(budget);
  std::vector<net::Frame> got;
  EXPECT_EQ(Pour(rb, Frame(8105, 5000), 512, got, 1 << 20), Status::NeedMore);
  EXPECT_EQ(got.size(), 1u);
}

// ---- the login throttle ----

using server::LoginThrottle;
using std::chrono::milliseconds;

TEST(LoginThrottle, ChecksInFlightTakeTurnsAsIfTheyFailed) {
  server::ThrottleConfig cfg;
  cfg.freeFailures = 2;
  cfg.firstDelay = milliseconds(100);
  cfg.maxDelay = milliseconds(1000);
  LoginThrottle t(cfg);
  const auto now = LoginThrottle::Clock::now();
  // Many connections of one address guessing one account at once: two run,
  // the rest queue behind them with growing gaps, and those past the maximum
  // are refused.
  std::vector<int64_t> waits;
  for (int i = 0; i < 8; ++i) {
    const auto w = t.Admit("acct", "addr", now);
    waits.push_back(w ? std::chrono::duration_cast<milliseconds>(*w).count() : -1);
  }
  EXPECT_EQ(waits, (std::vector<int64_t>{0, 0, 100, 300, 700, -1, -1, -1}));
  EXPECT_EQ(t.DelayAfter(30), milliseconds(1000));  // capped, no overflow
}

TEST(LoginThrottle, ManyPlayersBehindOneAddressLogInTogether) {
  LoginThrottle t;
  const auto now = LoginThrottle::Clock::now();
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(t.Admit("p" + std::to_string(i), "shared", now), LoginThrottle::Clock::duration::zero()) << i;
  for (int i = 0; i < 50; ++i) t.Succeeded("p" + std::to_string(i), "shared");
  // Failures of that address do slow it, whichever account they were for.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(t.Admit("q" + std::to_string(i), "shared", now));
    t.Failed("q" + std::to_string(i), "shared", now);
  }
  EXPECT_GT(*t.Admit("p0", "shared", now), LoginThrottle::Clock::duration::zero());
}

TEST(LoginThrottle, FailuresAreForgottenAfterAQuietWhile) {
  server::ThrottleConfig cfg;
  cfg.freeFailures = 0;
  cfg.forgetAfter = std::chrono::seconds(60);
  LoginThrottle t(cfg);
  auto now = LoginThrottle::Clock::now();
  ASSERT_TRUE(t.Admit("a", "x", now));
  EXPECT_EQ(t.Failed("a", "x", now), 1);
  EXPECT_GT(*t.Admit("a", "x", now), LoginThrottle::Clock::duration::zero());
  t.Failed("a", "x", now);
  now += std::chrono::seconds(200);
  EXPECT_EQ(*t.Admit("a", "x", now), LoginThrottle::Clock::duration::zero());
  EXPECT_EQ(t.Failed("a", "x", now), 1);
}

TEST(LoginThrottle, StaysBoundedUnderManyNames) {
  server::ThrottleConfig cfg;
  cfg.maxTracked = 100;
  cfg.forgetAfter = std::chrono::seconds(60);
  LoginThrottle t(cfg);
  auto now = LoginThrottle::Clock::now();
  int admitted = 0;
  for (int i = 0; i < 10000; ++i) {
    const std::string name = "n" + std::to_string(i);
    const std::string addr = "a" + std::to_string(i);
    if (!t.Admit(name, addr, now)) continue;
    ++admitted;
    t.Failed(name, addr, now);
  }
  // The names did not grow the memory past its bound, and no recent failure
  // was forgotten to make room: the newcomers were refused instead.
  EXPECT_LE(t.Tracked(), 3 * cfg.maxTracked);
  EXPECT_LT(admitted, 200);
  EXPECT_EQ(t.Failed("n0", "a0", now), 2);
  // Once those failures are old, room is made again.
  now += std::chrono::seconds(120);
  EXPECT_TRUE(t.Admit("late", "elsewhere", now));
}

}  // namespace
