// The frame-rate tools, the double back press, and the channel logging.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "devtools/debug/DebugUtil.h"
#include "devtools/fps/FPSTools.h"
#include "devtools/fps/FPSUtils.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/scene/SceneObject.h"

namespace {

class Tools : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.Init({});
    backend.Frame();
    go = engine::SceneObject::Create("tools");
  }
  void TearDown() override { backend.Shutdown(); }
  template <class T>
  T& Add() {
    return *go->AddComponent<T>();
  }
  engine::HeadlessBackend backend;
  engine::Ref<engine::SceneObject> go;
};

TEST(FrameRate, TheSmoothedRateFollowsFixedFrameTimes) {
  struct Case {
    float dt;
    int frames;
    float start, expected, tolerance;
  } const cases[] = {
      {1.0f / 60, 2000, 0, 60, 0.01f},  // converges on the steady rate
      {1.0f / 30, 2000, 90, 30, 0.01f},
      {0.1f, 1, 0, 10.0f * 0.1f / 0.6f, 1e-4f},  // one step: 0 + (10 - 0) * 0.1 / 0.6
      {0.0f, 5, 42, 42, 0},                     // a zero-length frame leaves it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    FPSUtils::fps = c.start;
    for (int i = 0; i < c.frames; ++i) FPSUtils::Step(c.dt);
    EXPECT_NEAR(FPSUtils::FPS(), c.expected, c.tolerance);
  }
  FPSUtils::fps = 0;
}

TEST_F(Tools, TheLabelShowsOneDecimalOrZero) {
  FPSShow& show = Add<FPSShow>();
  EXPECT_EQ(show.Step(0), "0");
  EXPECT_EQ(show.fps, 90.0f) << "a zero frame does not smooth";
  // 90 + (50 - 90) * 0.02 / 0.52
  EXPECT_EQ(show.Step(0.02f), "88.5");
}

TEST_F(Tools, TheLockCountsFramesEveryHalfSecond) {
  const float start = engine::Time::realtimeSinceStartup();
  TestLockFPS& lock = Add<TestLockFPS>();
  // The first period ends half a second after the lock was made.
  std::string shown;
  for (int i = 0; i < 28; ++i) shown += lock.Count(start + 0.01f * static_cast<float>(i + 1));
  EXPECT_EQ(shown, "") << "still inside the period";
  EXPECT_EQ(lock.Count(start + 0.51f), "58 FPS") << "29 frames in the half second";
  EXPECT_EQ(lock.CurrentFps(), 58);
}

TEST_F(Tools, TwoBackPressesWithinTwoSecondsQuit) {
  struct Press {
    float at;
    bool quits;
  };
  struct Case {
    const char* name;
    std::vector<Press> presses;
  } const cases[] = {
      {"second press after 1 s quits", {{0, false}, {1, true}}},
      {"a press at game time 0 counts", {{0, false}, {0.1f, true}}},
      {"2.5 s later is a new first press", {{1, false}, {3.5f, false}, {5, true}}},
      {"exactly 2 s still quits", {{1, false}, {3, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExitGame& guard = Add<ExitGame>();
    float now = 0;
    for (const Press& p : c.presses) {
      // Frames run every 0.1 s between the presses, as the game's would.
      for (; now + 0.1f < p.at; now += 0.1f) EXPECT_FALSE(guard.Step(now, false));
      now = p.at;
      EXPECT_EQ(guard.Step(now, true), p.quits) << "press at " << p.at;
    }
  }
}

TEST(ChannelLog, MasksTagsAndFormats) {
  using BTUtils::DebugUtil;
  using BTUtils::LogMask;
  engine::LogCapture log;
  DebugUtil::showMask = 2;
  DebugUtil::Log(LogMask::NETWORK, "net {0}", 7);
  DebugUtil::Log(LogMask::COMMON, "common line");
  DebugUtil::LogError("broken {0}", "x");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, ">net 7"));
  EXPECT_FALSE(log.Contains("common line")) << "channel 0 is masked out";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, ">broken x")) << "errors ignore the mask";

  log.Clear();
  DebugUtil::showMask = -1;
  DebugUtil::Log(LogMask::COMMON, "keeps {0} as it is");
  DebugUtil::LogWarning(LogMask::COMMON, "careful");
  EXPECT_TRUE(log.Contains(">keeps {0} as it is"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, ">[警告]careful")) << "a plain line with the tag";
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);

  DebugUtil::isLog = false;
  log.Clear();
  DebugUtil::Log(LogMask::COMMON, "silent");
  EXPECT_FALSE(log.Contains("silent"));
  DebugUtil::isLog = true;

  try {
    DebugUtil::Assert(false, "bad {0}", 3);
    ADD_FAILURE() << "no throw";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    EXPECT_EQ(what.rfind("<Assert :", 0), 0u) << what;
    EXPECT_EQ(what.substr(what.find('>') + 1), "bad 3");
  }
  EXPECT_NO_THROW(DebugUtil::Assert(true, "fine"));
}

}  // namespace
