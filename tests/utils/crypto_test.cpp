// Digests and hex against published vectors (RFC 1321), random bytes.
#include "framework/utils/Crypto.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace {

using ZVK::Crypto;

TEST(Crypto, Md5OfTheRfcVectors) {
  struct Case {
    std::string input, digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Crypto::Md5Hex(std::string_view(c.input)), c.digest) << c.input;
    std::istringstream in(c.input);
    EXPECT_EQ(Crypto::Md5Hex(in), c.digest) << c.input;
  }
}

TEST(Crypto, StreamDigestSpansManyBlocks) {
  // Longer than the stream reader's block, so the pieces must add up to one digest.
  const std::string big(200 * 1024 + 7, 'x');
  std::istringstream in(big);
  EXPECT_EQ(Crypto::Md5Hex(in), Crypto::Md5Hex(std::string_view(big)));
}

TEST(Crypto, HexBothWays) {
  const std::string bytes("\x00\x01\x7f\x80\xab\xff", 6);
  EXPECT_EQ(Crypto::ToHex(std::string_view(bytes)), "00017f80abff");
  EXPECT_EQ(Crypto::ToHex(std::string_view(bytes), true), "00017F80ABFF");
  auto back = Crypto::FromHex("00017F80abFF");
  ASSERT_TRUE(back);
  EXPECT_EQ(std::string(back->begin(), back->end()), bytes);
  EXPECT_EQ(Crypto::ToHex(std::string_view()), "");
  for (const char* bad : {"0", "0g", "zz", "12 4", "-1"}) EXPECT_FALSE(Crypto::FromHex(bad)) << bad;
}

TEST(Crypto, RandomBytesDiffer) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    auto hex = Crypto::RandomHex(16);
    ASSERT_TRUE(hex);
    EXPECT_EQ(hex->size(), 32u);
    seen.insert(*hex);
  }
  EXPECT_EQ(seen.size(), 20u);
  EXPECT_TRUE(Crypto::RandomBytes(nullptr, 0));
}

}  // namespace
