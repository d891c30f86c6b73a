/*
 * Checks that log lines reach the innermost LogCapture alive, that calls from several threads are
 * all counted, and that rich-text tags are stripped from the text. The last test swaps file
 * descriptor 2 for a file, so its flush and restore steps must keep their order.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/device/Log.h"

TEST(Log, CaptureRecordsLevelsAndNests) {
  engine::LogCapture outer;
  engine::Debug::Log("outer line");
  {
    engine::LogCapture inner;
    engine::Debug::LogError("表 数据读取出错了");
    // Captures nest like a stack: the inner one takes the error and the outer one sees it neither
    // now nor later.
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
  // 4 threads times 500 lines; a lost update would give fewer.
  EXPECT_EQ(capture.Count(engine::LogLevel::Info), 2000u);
}

TEST(Log, PlainTextDropsRichTextTagsOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"<color=#ff0000>LoginState State = 0</color>", "LoginState State = 0"},
      {"<b>粗</b>与<i>斜</i><size=30>大</size>", "粗与斜大"},
      {"a < b and c > d", "a < b and c > d"},
      {"<unknown>kept</unknown>", "<unknown>kept</unknown>"},
      {"unclosed <color=#fff", "unclosed <color=#fff"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(engine::PlainLogText(in), want) << in;
}

// The error output read back from a file: what a pipe or a redirect receives.
TEST(Log, LinesToAFileCarryNoRichTextTags) {
  const std::string path = ::testing::TempDir() + "log_sink_" + std::to_string(::getpid()) + ".txt";
  // Empties the buffer first, so that earlier text does not land in the file.
  std::fflush(stderr);
  const int saved = ::dup(2);
  ASSERT_GE(saved, 0);
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  ::dup2(::fileno(file), 2);
  engine::Debug::Log("<color=#ff0000>LoginState</color> State = <b>2</b>");
  engine::Debug::LogWarning("a < b");
  // Must come before descriptor 2 is restored, or buffered lines would go to the old target.
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::fclose(file);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(path.c_str());
  EXPECT_EQ(text.str(), "[info] LoginState State = 2\n[warning] a < b\n");
}
