// Handler log lines built in the thread's kept buffer: the text that comes
// out, its level, and a line started while another is being built.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/device/Log.h"
#include "net/client/LogLine.h"

namespace {

int LoggingOperand() {
  net::LogLine() << "inner " << 7;
  return 3;
}

TEST(LogLine, WritesTheLineItWasGivenAtItsLevel) {
  engine::LogCapture log;
  net::LogLine() << "NetManager receive msgId = " << uint16_t{2501};
  net::LogLine(engine::Debug::LogError) << "频道===============" << int16_t{-1} << " chatMessage=============== "
                                        << std::string("今天");
  net::LogLine() << "TempFriendList:" << size_t{0};
  net::LogLine() << "这个人要添加你为好友: " << int64_t{-9007199254740993};
  net::LogLine() << "outer " << LoggingOperand() << " end";
  const auto lines = log.Records();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].message, "NetManager receive msgId = 2501");
  EXPECT_EQ(lines[1].message, "频道===============-1 chatMessage=============== 今天");
  EXPECT_EQ(lines[1].level, engine::LogLevel::Error);
  EXPECT_EQ(lines[2].message, "TempFriendList:0");
  EXPECT_EQ(lines[3].message, "这个人要添加你为好友: -9007199254740993");
  EXPECT_EQ(lines[4].message, "inner 7");
  EXPECT_EQ(lines[5].message, "outer 3 end");
  EXPECT_EQ(lines[0].level, lines[2].level);
}

}  // namespace
