#include <gtest/gtest.h>

#include "framework/utils/DataUtil.h"

using ZVK::DataUtil;

TEST(DataUtil, Bits) {
  int state = 0;
  DataUtil::SetBit(state, 0b0101);
  EXPECT_TRUE(DataUtil::IsBit(state, 0b0001));
  EXPECT_TRUE(DataUtil::IsBit(state, 0b0011));  // any of the bits
  EXPECT_FALSE(DataUtil::IsBit(state, 0b1010));
  DataUtil::SetBit(state, 0b0100, false);
  EXPECT_EQ(state, 0b0001);
  DataUtil::SetBit(state, 0b1000, true);
  DataUtil::ClearBit(state, 0b0001);
  EXPECT_EQ(state, 0b1000);
}

TEST(DataUtil, MinMaxBound) {
  EXPECT_EQ(DataUtil::Bound(5, 10, 3), 3);
  EXPECT_EQ(DataUtil::Bound(-1, 0, 9), 0);
  EXPECT_EQ(DataUtil::Bound(4, 0, 9), 4);
  EXPECT_EQ(DataUtil::Max(3, 9, -2, 7), 9);
  EXPECT_EQ(DataUtil::Max(std::int64_t{1} << 40, std::int64_t{5}), std::int64_t{1} << 40);
  EXPECT_EQ(DataUtil::Min(3, -4), -4);
}

TEST(DataUtil, RandomRanges) {
  DataUtil::SetSeed(7);
  EXPECT_EQ(DataUtil::Random(5, 2), 5);
  EXPECT_EQ(DataUtil::Random(4, 4), 4);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = DataUtil::Random(1, 4);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 4);
    sawLow |= v == 1;
    sawHigh |= v == 3;
  }
  EXPECT_TRUE(sawLow && sawHigh);
  const int extreme = DataUtil::Random(INT32_MIN, INT32_MAX);
  EXPECT_LT(extreme, INT32_MAX);

  int threes = 0;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) {
    const int v = DataUtil::RandomInt(2.3f);
    ASSERT_TRUE(v == 2 || v == 3) << v;
    threes += v == 3;
  }
  EXPECT_NEAR(static_cast<double>(threes) / draws, 0.3, 0.03);
}

TEST(DataUtil, TextToNumbers) {
  EXPECT_EQ(DataUtil::StrToInt("42", -1), 42);
  EXPECT_EQ(DataUtil::StrToInt(" -7 ", -1), -7);
  EXPECT_EQ(DataUtil::StrToInt("4.2", -1), -1);
  EXPECT_EQ(DataUtil::StrToInt("", -1), -1);
  EXPECT_EQ(DataUtil::StrToInt(std::nullopt, -1), -1);
  EXPECT_EQ(DataUtil::StrToInt("99999999999", -1), -1);
  EXPECT_FLOAT_EQ(DataUtil::StrToFloat("2.5", 0), 2.5f);
  EXPECT_FLOAT_EQ(DataUtil::StrToFloat("x", 1.5f), 1.5f);
  EXPECT_FLOAT_EQ(DataUtil::StrToFloat(std::nullopt, 1.5f), 1.5f);
}

TEST(DataUtil, StrToVector3) {
  struct Case {
    std::optional<std::string_view> text;
    engine::Vector3 expected;
  } cases[] = {
      {"1,2,3", {1, 2, 3}},      {"1,x,3", {1, 0, 3}}, {"1", {0, 0, 0}}, {"1,2", {0, 0, 0}},
      {"1,2,3,4", {1, 2, 0}},    {std::nullopt, {}},   {",,", {0, 0, 0}}, {" 1.5 , -2 ,0.25", {1.5f, -2, 0.25f}},
  };
  for (const auto& c : cases) {
    const auto v = DataUtil::StrToVector3(c.text);
    EXPECT_FLOAT_EQ(v.x, c.expected.x) << c.text.value_or("null");
    EXPECT_FLOAT_EQ(v.y, c.expected.y) << c.text.value_or("null");
    EXPECT_FLOAT_EQ(v.z, c.expected.z) << c.text.value_or("null");
  }
}
