#include <gtest/gtest.h>

#include <thread>

#include "engine/device/Log.h"

TEST(Log, CaptureRecordsLevelsAndNests) {
  engine::LogCapture outer;
  engine::Debug::Log("outer line");
  {
    engine::LogCapture inner;
    engine::Debug::LogError("表 数据读取出错了");
    EXPECT_TRUE(inner.Contains(engine::LogLevel::Error, "数据读取出错了"));
    EXPECT_FALSE(outer.Contains("数据读取出错了"));
  }
  engine::Debug::LogWarning("after");
  EXPECT_EQ(outer.Count(engine::LogLevel::Info), 1u);
  EXPECT_EQ(outer.Count(engine::LogLevel::Warning), 1u);
}

TEST(Log, SafeFromSeveralThreads) {
  engine::LogCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] { for (int i = 0; i < 500; ++i) engine::Debug::Log("x"); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(capture.Count(engine::LogLevel::Info), 2000u);
}
