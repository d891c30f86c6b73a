#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>

#include "engine/device/Log.h"
#include "framework/utils/EncryptTool.h"

using ZVK::Bytes;
using ZVK::EncryptTool;

namespace {

const std::uint8_t K = static_cast<std::uint8_t>(TEST_CIPHER_KEY[0]);

Bytes Sequence(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return b;
}

// The byte walk as the file format defines it: a 256-byte work buffer filled
// per block with mirrored, XORed bytes, copied back when the walk enters the
// next block, and the partial last block copied back after the walk.
Bytes Reference(Bytes input, std::uint8_t key) {
  const std::size_t L = input.size();
  std::uint8_t cache[256] = {};
  std::size_t blockStart = 0;
  for (std::size_t j = 0; j < L; ++j) {
    const std::size_t b = j / 256 * 256;
    if (b != blockStart) {
      std::memcpy(input.data() + blockStart, cache, 256);
      blockStart = b;
    }
    const std::size_t n = (b + 256 <= L) ? 256 : L % 256;
    const std::size_t p = j - b;
    cache[p] = input[b + n - 1 - p] ^ key;
  }
  if (L % 256 != 0) std::memcpy(input.data() + blockStart, cache, L % 256);
  return input;
}

}  // namespace

TEST(CustomEncrypt, KeyComesFromTheBuild) {
  EXPECT_STREQ(ZVK::CustomEncrypt::BuildKey(), TEST_CIPHER_KEY);
  EXPECT_EQ(EncryptTool::encryptAlg().KeyByte(), K);
  EXPECT_EQ(ZVK::CustomEncrypt("abcdefgh12345678").KeyByte(), 'a');
}

TEST(CustomEncrypt, TenBytesAreMirroredAndXored) {
  Bytes in = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};
  const Bytes expected = {
      static_cast<std::uint8_t>(0x09 ^ K), static_cast<std::uint8_t>(0x08 ^ K), static_cast<std::uint8_t>(0x07 ^ K),
      static_cast<std::uint8_t>(0x06 ^ K), static_cast<std::uint8_t>(0x05 ^ K), static_cast<std::uint8_t>(0x04 ^ K),
      static_cast<std::uint8_t>(0x03 ^ K), static_cast<std::uint8_t>(0x02 ^ K), static_cast<std::uint8_t>(0x01 ^ K),
      static_cast<std::uint8_t>(0x00 ^ K)};
  EXPECT_EQ(EncryptTool::Encrypt(in, ""), expected);
}

TEST(CustomEncrypt, DefaultKeyFixture) {
  // Hand-written for the shipped key "zvk2019cityfarm1" (key byte 'z' = 0x7A).
  if (std::strcmp(TEST_CIPHER_KEY, "zvk2019cityfarm1") != 0) GTEST_SKIP() << "built with another key";
  const Bytes in = {'g', 'a', 'm', 'e'};
  const Bytes expected = {0x1F, 0x17, 0x1B, 0x1D};  // "emag" ^ 0x7A
  EXPECT_EQ(EncryptTool::Encrypt(in, ""), expected);
}

TEST(CustomEncrypt, WholeBlockAtTheEndStaysAsItIs) {
  const Bytes in256 = Sequence(256);
  EXPECT_EQ(EncryptTool::Encrypt(in256, ""), in256);

  const Bytes in512 = Sequence(512);
  const Bytes out512 = EncryptTool::Encrypt(in512, "");
  for (std::size_t p = 0; p < 256; ++p) ASSERT_EQ(out512[p], in512[255 - p] ^ K) << p;
  for (std::size_t p = 256; p < 512; ++p) ASSERT_EQ(out512[p], in512[p]) << p;
}

TEST(CustomEncrypt, PartialLastBlockIsMirroredWithinItself) {
  const Bytes in = Sequence(300);
  const Bytes out = EncryptTool::Encrypt(in, "");
  for (std::size_t p = 0; p < 256; ++p) ASSERT_EQ(out[p], in[255 - p] ^ K) << p;
  for (std::size_t p = 0; p < 44; ++p) ASSERT_EQ(out[256 + p], in[299 - p] ^ K) << p;
}

TEST(CustomEncrypt, EmptyStaysEmpty) {
  EXPECT_TRUE(EncryptTool::Encrypt({}, "").empty());
  EXPECT_TRUE(EncryptTool::Decrypt({}, "").empty());
}

TEST(CustomEncrypt, MatchesTheByteWalkAndIsItsOwnInverse) {
  for (std::size_t n : {1u, 2u, 10u, 255u, 256u, 257u, 300u, 511u, 512u, 513u, 768u, 1000u, 4096u}) {
    const Bytes in = Sequence(n);
    const Bytes sealed = EncryptTool::Encrypt(in, "ignored/path");
    EXPECT_EQ(sealed, Reference(in, K)) << n;
    EXPECT_EQ(EncryptTool::Decrypt(sealed, ""), in) << n;
  }
}

TEST(ABEncrypt, PrefixesThreeBytesAndCannotDecrypt) {
  EXPECT_EQ(EncryptTool::ABEncrypt({}, ""), (Bytes{0x00, 0x09, 0x08}));
  EXPECT_EQ(EncryptTool::ABEncrypt({0xAA}, ""), (Bytes{0x00, 0x09, 0x08, 0xAA}));
  engine::LogCapture log;
  EXPECT_TRUE(EncryptTool::abEncrypt().Decrypt({0x00, 0x09, 0x08}, "").empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST(EncryptTool, LogKeepsLinesAndWritesErrors) {
  EncryptTool::ClearLog();
  engine::LogCapture log;
  EncryptTool::Log(static_cast<const char*>(nullptr));
  EXPECT_EQ(EncryptTool::LogText(), "");
  EXPECT_EQ(log.Records().size(), 0u);
  EncryptTool::Log("first");
  EncryptTool::Log(std::string("second"));
  EXPECT_EQ(EncryptTool::LogText(), "first\nsecond\n");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "second"));
}

TEST(EncryptTool, ByteDump) {
  Bytes sixty(60);
  std::iota(sixty.begin(), sixty.end(), 0);
  const std::string dump = EncryptTool::GetStrByByteList(sixty, false, false);
  EXPECT_EQ(dump.rfind("长度：60\n", 0), 0u);
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '|'), 50);
  EXPECT_NE(dump.find("|24|35|"), std::string::npos);  // first run ends at 24, last starts at 35
  const std::string full = EncryptTool::GetStrByByteList(sixty, true, false);
  EXPECT_EQ(std::count(full.begin(), full.end(), '|'), 60);

  Bytes fortyNine(49, 1);
  const std::string all = EncryptTool::GetStrByByteList(fortyNine, false, false);
  EXPECT_EQ(std::count(all.begin(), all.end(), '|'), 49);

  EXPECT_EQ(EncryptTool::GetStrByByteList(Bytes{5, 0, 255}, false, true), "长度：3\n101|0|11111111|");
  EXPECT_EQ(EncryptTool::GetStrByByteList(Bytes{5, 0, 255}, false, false), "长度：3\n5|0|255|");
}
