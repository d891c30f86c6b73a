// Wire encodings of the byte stream and the receive buffer's growth rules.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "net/protocol/ByteArray.h"
#include "net/protocol/KeldMemoryStream.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Written(void (*write)(KeldMemoryStream&)) {
  KeldMemoryStream s;
  write(s);
  return s.ToArray();
}

TEST(KeldMemoryStream, FixedWidthEncodingsAreLittleEndian) {
  struct Case {
    const char* name;
    void (*write)(KeldMemoryStream&);
    Bytes expected;
  };
  // Lowest byte first: 1.0f is 0x3F800000, so it goes out as 00 00 80 3F. A string starts with a
  // two-byte length that counts bytes, so two characters of three bytes each give 6, 0.
  const Case cases[] = {
      {"int -2", [](KeldMemoryStream& s) { s.WriteInt(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"long 1", [](KeldMemoryStream& s) { s.WriteLong(1); }, {1, 0, 0, 0, 0, 0, 0, 0}},
      {"short -1", [](KeldMemoryStream& s) { s.WriteShort(-1); }, {0xFF, 0xFF}},
      {"ushort 0x1234", [](KeldMemoryStream& s) { s.WriteUShort(0x1234); }, {0x34, 0x12}},
      {"uint 0x01020304", [](KeldMemoryStream& s) { s.WriteUInt(0x01020304u); }, {4, 3, 2, 1}},
      {"ulong max", [](KeldMemoryStream& s) { s.WriteULong(~0ull); }, Bytes(8, 0xFF)},
      {"float 1.0", [](KeldMemoryStream& s) { s.WriteFloat(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
      {"double -2.0", [](KeldMemoryStream& s) { s.WriteDouble(-2.0); }, {0, 0, 0, 0, 0, 0, 0, 0xC0}},
      {"bool true", [](KeldMemoryStream& s) { s.WriteBool(true); }, {1}},
      {"bool false", [](KeldMemoryStream& s) { s.WriteBool(false); }, {0}},
      {"empty string", [](KeldMemoryStream& s) { s.WriteUTF8String(""); }, {0, 0}},
      {"abc", [](KeldMemoryStream& s) { s.WriteUTF8String("abc"); }, {3, 0, 'a', 'b', 'c'}},
      {"two Chinese characters count bytes", [](KeldMemoryStream& s) { s.WriteUTF8String("你好"); },
       {6, 0, 0xE4, 0xBD, 0xA0, 0xE5, 0xA5, 0xBD}},
  };
  for (const Case& c : cases) EXPECT_EQ(Written(c.write), c.expected) << c.name;
}

TEST(KeldMemoryStream, ReadsBackWhatWasWritten) {
  KeldMemoryStream w;
  // The unsigned values exceed the largest signed value of their width, so they set the top bit
  // that a signed read takes as the sign.
  w.WriteShort(-300);
  w.WriteUShort(65000);
  w.WriteInt(std::numeric_limits<int32_t>::min());
  w.WriteUInt(4000000000u);
  w.WriteLong(-5);
  w.WriteULong(18000000000000000000ull);
  w.WriteFloat(3.5f);
  w.WriteDouble(-0.25);
  w.WriteBool(true);
  w.WriteUTF8String("松果镇");
  const Bytes bytes = w.ToArray();
  KeldMemoryStream r(bytes);
  // The encodings carry no type marks, so the reads must follow the order of the writes.
  EXPECT_EQ(r.ReadShort(), -300);
  EXPECT_EQ(r.ReadUShort(), 65000);
  EXPECT_EQ(r.ReadInt(), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(r.ReadUInt(), 4000000000u);
  EXPECT_EQ(r.ReadLong(), -5);
  EXPECT_EQ(r.ReadULong(), 18000000000000000000ull);
  EXPECT_EQ(r.ReadFloat(), 3.5f);
  EXPECT_EQ(r.ReadDouble(), -0.25);
  EXPECT_TRUE(r.ReadBool());
  EXPECT_EQ(r.ReadUTF8String(), "松果镇");
  // Reading up to the very last byte does not count as truncation.
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_FALSE(r.Truncated());
}

TEST(KeldMemoryStream, StringOfExactly65535BytesIsWritten) {
  KeldMemoryStream s;
  s.WriteUTF8String(std::string(65535, 'x'));
  const Bytes b = s.ToArray();
  // Two length bytes plus 65535 of text; FF FF is the largest count the prefix can hold.
  ASSERT_EQ(b.size(), 65537u);
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[1], 0xFF);
}

TEST(KeldMemoryStream, LongerStringIsRefusedAndLeavesTheStreamUnchanged) {
  std::string ninetyThousandBytes;
  for (int i = 0; i < 30000; ++i) ninetyThousandBytes += "中";  // fewer than 65536 characters
  // 65536 is the first length the prefix cannot hold. 30000 characters of three bytes make 90000
  // bytes, which a check that counted characters would let through.
  for (const std::string& text : {std::string(65536, 'x'), ninetyThousandBytes}) {
    KeldMemoryStream s;
    s.WriteInt(7);
    try {
      s.WriteUTF8String(text);
      ADD_FAILURE() << "no error for " << text.size() << " bytes";
    } catch (const StringTooLongError& e) {
      EXPECT_STREQ(e.what(), "字符串超出范围");
    }
    // Just the int's four bytes remain, with no prefix or partial text from the refused write.
    EXPECT_EQ(s.ToArray(), (Bytes{7, 0, 0, 0}));
    s.WriteUTF8String("ok");  // the stream goes on
    EXPECT_EQ(s.Length(), 8u);
  }
}

// A byte of 2 reads as false, so the rule is equality with 1, not non-zero.
TEST(KeldMemoryStream, BoolIsTrueOnlyForOne) {
  const Bytes b{2, 1, 0};
  KeldMemoryStream s(b);
  EXPECT_FALSE(s.ReadBool());
  EXPECT_TRUE(s.ReadBool());
  EXPECT_FALSE(s.ReadBool());
  EXPECT_FALSE(s.ReadBool());  // past the end
}

TEST(KeldMemoryStream, MissingBytesReadAsZero) {
  {
    const Bytes b{0x05, 0x01};
    KeldMemoryStream s(b);
    // 5 + 1 * 256 = 261, with the two missing high bytes taken as zero.
    EXPECT_EQ(s.ReadInt(), 261);
    EXPECT_TRUE(s.Truncated());
    EXPECT_EQ(s.ReadInt(), 0);
  }
  {
    const Bytes b(8, 0xFF);
    KeldMemoryStream s(b);
    EXPECT_EQ(s.ReadULong(), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(s.Position(), 8u);
  }
  {
    // A 64-bit read always consumes 8 bytes, even when fewer are left.
    const Bytes b{1, 2, 3};
    KeldMemoryStream s(b);
    EXPECT_EQ(s.ReadLong(), 0x030201);
    EXPECT_EQ(s.Position(), 8u);
    EXPECT_EQ(s.ReadUTF8String(), "");
  }
  {
    // A count running past the end: the body is broken; nothing is read for
    // it and what follows reads as zero.
    const Bytes b{9, 0, 'h', 'i', 1, 0, 0, 0};
    KeldMemoryStream s(b);
    EXPECT_EQ(s.ReadUTF8String(), "");
    EXPECT_TRUE(s.Truncated());
    EXPECT_TRUE(s.Malformed());
    // The trailing 1, 0, 0, 0 would read as 1 if the reader resumed after "hi"; zero shows the
    // rest is given up.
    EXPECT_EQ(s.ReadInt(), 0);
  }
}

TEST(KeldMemoryStream, MalformedUtf8BecomesReplacementCharacters) {
  const Bytes b{6, 0, 'a', 0xFF, 0xE4, 0xBD, 'b', 0xC0};
  KeldMemoryStream s(b);
  // The lone FF, the cut-off pair E4 BD and the final C0 give one U+FFFD each. The literal is
  // split before "b" because a hex escape would otherwise take that letter as another digit.
  EXPECT_EQ(s.ReadUTF8String(), "a\xEF\xBF\xBD\xEF\xBF\xBD" "b\xEF\xBF\xBD");
  // The length prefix fits the data, so the text is flagged but the body is not counted as broken.
  EXPECT_TRUE(s.InvalidText());
  EXPECT_FALSE(s.Malformed());
}

TEST(KeldMemoryStream, BlockReadsStopAtTheEnd) {
  const Bytes b{1, 2, 3};
  KeldMemoryStream s(b);
  // The nines are markers: dst[3] keeping its 9 shows that nothing is written beyond the three
  // bytes read.
  uint8_t dst[5] = {9, 9, 9, 9, 9};
  EXPECT_EQ(s.Read(dst), 3u);
  EXPECT_EQ(dst[2], 3);
  EXPECT_EQ(dst[3], 9);
  EXPECT_EQ(s.ReadByte(), -1);
}

TEST(ByteArray, ResizeGrowsToPowersOfTwoAndMovesUnreadBytes) {
  ByteArray a(1024);
  for (int i = 0; i < 20; ++i) a.bytes[static_cast<size_t>(100 + i)] = static_cast<uint8_t>(i);
  a.readIdx = 100;
  a.writeIdx = 120;
  // 1500 rounds up to 2048. The 20 unread bytes at 100 to 119 move to 0 to 19, and both indices
  // shift down with them.
  a.ReSize(1500);
  EXPECT_EQ(a.capacity, 2048);
  EXPECT_EQ(a.bytes.size(), 2048u);
  EXPECT_EQ(a.readIdx, 0);
  EXPECT_EQ(a.writeIdx, 20);
  EXPECT_EQ(a.bytes[19], 19);

  a.ReSize(900);  // below the initial size
  EXPECT_EQ(a.capacity, 2048);
  a.ReSize(10);  // below the unread data
  EXPECT_EQ(a.capacity, 2048);
  EXPECT_EQ(a.length(), 20);
}

// An exact power of two is kept, not doubled: 1024 stays, while 1025 goes to 2048.
TEST(ByteArray, ResizeRoundsUpFromOne) {
  ByteArray small(1);
  small.ReSize(1);
  EXPECT_EQ(small.capacity, 1);
  small.ReSize(3);
  EXPECT_EQ(small.capacity, 4);
  ByteArray big(1024);
  big.ReSize(1024);
  EXPECT_EQ(big.capacity, 1024);
  big.ReSize(1025);
  EXPECT_EQ(big.capacity, 2048);
}

// The limit lies between 7 and 8 unread bytes: 500 to 507 is moved to the front, 500 to 508 stays
// where it is.
TEST(ByteArray, CheckAndMoveBytesMovesOnlyShortLeftovers) {
  ByteArray a(1024);
  a.readIdx = 500;
  a.writeIdx = 507;
  a.bytes[500] = 42;
  a.CheckAndMoveBytes();
  EXPECT_EQ(a.readIdx, 0);
  EXPECT_EQ(a.writeIdx, 7);
  EXPECT_EQ(a.bytes[0], 42);

  a.readIdx = 500;
  a.writeIdx = 508;
  a.CheckAndMoveBytes();
  EXPECT_EQ(a.readIdx, 500);
  EXPECT_EQ(a.writeIdx, 508);
}

// The buffer starts full: all 22 bytes are readable and there is no room left to write.
TEST(ByteArray, WrapsAFrameAsUnreadData) {
  ByteArray a(Bytes(22, 1));
  EXPECT_EQ(a.length(), 22);
  EXPECT_EQ(a.remain(), 0);
  EXPECT_EQ(a.initSize, 22);
}

}  // namespace

namespace {

TEST(KeldMemoryStream, RepairedTextStillFitsAString) {
  // 65535 bytes that are not UTF-8: each becomes a three-byte U+FFFD, cut to fit.
  std::vector<uint8_t> b{0xFF, 0xFF};
  b.insert(b.end(), 65535, 0xFF);
  KeldMemoryStream s(b);
  // Unlimited, the repair would give 65535 * 3 = 196605 bytes. The cut at 65535 keeps 21845 whole
  // characters, so none is split.
  const std::string text = s.ReadUTF8String();
  EXPECT_EQ(text.size(), 65535u);
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBF\xBD");
  KeldMemoryStream w;
  // Without the cut this write would throw StringTooLongError, and text that had been received
  // could not be sent on.
  EXPECT_NO_THROW(w.WriteUTF8String(text));
}

}  // namespace
