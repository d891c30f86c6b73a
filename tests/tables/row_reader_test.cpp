// The generated decoders' reader against the row's own sequential reads: the
// same values, the same errors and the same cursor afterwards, on the fast
// paths (room to spare) and at the row's end alike; and the one-pass text
// check against the exact text repair.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tables/reader/CSVBytesData.h"
#include "framework/utils/RecordMemory.h"
#include "tables/reader/RowReader.h"
#include "tests/tables/TestBytes.h"

using testbytes::Hex;

namespace {

CSVBytesData RowOf(std::vector<std::uint8_t> bytes) {
  CSVBytesData row;
  row.Init(std::move(bytes), {}, "test");
  return row;
}

// What a read gave: the value as text, or which error; and where the cursor is.
struct Outcome {
  std::string value;
  int cursor = 0;
  bool operator==(const Outcome&) const = default;
};

Outcome Run(CSVBytesData& row, const std::function<std::string()>& read) {
  Outcome out;
  try {
    out.value = read();
  } catch (const TableReadError& e) {
    out.value = std::string("read error: ") + e.what();
  } catch (const TableRangeError&) {
    out.value = "range error";
  }
  out.cursor = row.cursor;
  return out;
}

// Both readers over the same bytes, with and without spare bytes after them.
void ExpectAlike(const std::string& hex, const std::function<std::string(CSVBytesData&)>& rowRead,
                 const std::function<std::string(TableRowReader&)>& readerRead) {
  for (int spare : {0, 8, 48}) {
    SCOPED_TRACE(hex + " with " + std::to_string(spare) + " spare bytes");
    std::vector<std::uint8_t> bytes = Hex(hex);
    bytes.insert(bytes.end(), static_cast<std::size_t>(spare), std::uint8_t{0x01});
    CSVBytesData a = RowOf(bytes);
    CSVBytesData b = RowOf(bytes);
    const Outcome byRow = Run(a, [&] { return rowRead(a); });
    const Outcome byReader = Run(b, [&] {
      TableRowReader in(b);
      return readerRead(in);
    });
    EXPECT_EQ(byReader, byRow) << "reader gave " << byReader.value << " at " << byReader.cursor << ", row "
                               << byRow.value << " at " << byRow.cursor;
  }
}

}  // namespace

TEST(TableRowReader, IntsOfEveryTagAlike) {
  const char* cases[] = {
      "01",          "02 80",          "02 7F",          "03 FF FF",       "03 00 80",       "04 FF FF FF 7F",
      "04 00 00 00 80", "04 FE FF FF FF", "07 FF",       "08 FF FF",       "08 00 80",       "00",
      "05 00 00 00 00 00 00 00 00",    "06 01 00 00 00 00 00 00 00",       "09 FF FF FF FF", "0A 00",
      "0F 00",       "10 00",          "14 00",          "FF 00",          "04 01 02",       "03 01",
      "",
  };
  for (const char* hex : cases) {
    ExpectAlike(
        hex, [](CSVBytesData& r) { return std::to_string(r.ReadIntValue()); },
        [](TableRowReader& in) { return std::to_string(in.Int()); });
  }
}

TEST(TableRowReader, IntsAtTheEndOfALongerRowAlike) {
  // After some one-byte zeros: the last values of a row are read from its
  // last word, which must give the same values and stop at the same place.
  const char* cases[] = {
      "01", "02 80", "02 7F", "03 FF FF", "03 00 80", "04 FF FF FF 7F", "04 00 00 00 80", "07 FF", "08 FF FF",
      "08 00 80", "00", "05 00", "09 FF FF", "04 01 02", "04 01", "03 01", "02", "07", "08 01", "",
  };
  for (const char* tail : cases) {
    for (int zeros : {3, 5}) {
      std::string hex;
      for (int i = 0; i < zeros; ++i) hex += "01 ";
      hex += tail;
      ExpectAlike(
          hex,
          [zeros](CSVBytesData& r) {
            for (int i = 0; i < zeros; ++i) r.ReadIntValue();
            return std::to_string(r.ReadIntValue());
          },
          [zeros](TableRowReader& in) {
            for (int i = 0; i < zeros; ++i) in.Int();
            return std::to_string(in.Int());
          });
    }
  }
}

TEST(TableRowReader, FloatsStringsAndCountsAlike) {
  auto text = [](std::string s) {
    std::string shown;
    for (unsigned char c : s) shown += std::to_string(c) + " ";
    return shown;
  };
  const char* floats[] = {"00 00 80 3F", "00 00 80", ""};
  for (const char* hex : floats) {
    ExpectAlike(
        hex, [](CSVBytesData& r) { return std::to_string(r.ReadToSingle()); },
        [](TableRowReader& in) { return std::to_string(in.Float()); });
  }
  const char* strings[] = {
      "00 00 00 00",             "02 00 00 00 68 69",       "02 00 00 00 68",       "FF FF FF FF 68",
      "03 00 00 00 E6 9D BE",    "03 00 00 00 E6 9D",       "02 00 00 00 5C 6E",    "02 00 00 00 C0 AF",
      "01 00 00 00 80",          "04 00 00 00 ED A0 80 41", "00 00 00",             "00 00 00 80",
  };
  for (const char* hex : strings) {
    ExpectAlike(
        hex,
        [&](CSVBytesData& r) {
          std::string s = "kept";
          r.ReadStringTo(s);
          return text(s);
        },
        [&](TableRowReader& in) {
          std::string s = "kept";
          in.String(s);
          return text(s);
        });
  }
  const char* counts[] = {"02 00 00 00 01 01", "03 00 00 00 01 01", "FF FF FF FF", "00 00 00 00", "01 00"};
  for (int minBytes : {1, 4}) {
    for (const char* hex : counts) {
      ExpectAlike(
          hex, [&](CSVBytesData& r) { return std::to_string(r.ReadListCount(minBytes)); },
          [&](TableRowReader& in) { return std::to_string(in.Count(minBytes)); });
    }
  }
}

TEST(TableRowReader, IntListsOfEveryLengthAlike) {
  // Lists of 0 to 11 values of every tag width, whole, with a bad tag at
  // each place in turn, and cut short inside each value; then a value after
  // the list, to see that the reader stops where the row does.
  const char* values[] = {"01", "02 85", "03 34 F2", "04 78 56 34 12", "07 C8", "08 10 27"};
  const char* bad[] = {"05", "10", "00"};
  std::vector<std::string> lists;
  for (int n = 0; n <= 11; ++n) {
    std::vector<std::string> elements;
    for (int k = 0; k < n; ++k) elements.push_back(values[(k * 5 + n) % 6]);
    const auto join = [](const std::vector<std::string>& e, int count) {
      char head[16];
      std::snprintf(head, sizeof head, "%02X 00 00 00", count);
      std::string hex = head;
      for (const std::string& x : e) hex += " " + x;
      return hex;
    };
    lists.push_back(join(elements, n));
    for (int at = 0; at < n; ++at) {
      for (const char* tag : bad) {
        std::vector<std::string> broken = elements;
        broken[static_cast<std::size_t>(at)] = std::string(tag) + " 00 00 00 00";
        lists.push_back(join(broken, n));
      }
    }
    std::string whole = join(elements, n);
    for (std::size_t cut = 12; cut + 3 <= whole.size(); cut += 9) lists.push_back(whole.substr(0, cut));
    lists.push_back(join(elements, n + 20));  // more promised than the row holds
  }
  const auto byRow = [](CSVBytesData& r) {
    std::string got;
    for (int n = r.ReadListCount(1); n > 0; --n) got += std::to_string(r.ReadIntValue()) + ",";
    return got + " then " + std::to_string(r.ReadIntValue());
  };
  for (const std::string& list : lists) {
    ExpectAlike(list + " 02 07", byRow, [](TableRowReader& in) {
      RecordArena arena;
      RecordArenaCursor cursor(arena, 64);
      std::string got;
      for (int v : in.IntList(cursor)) got += std::to_string(v) + ",";
      return got + " then " + std::to_string(in.Int());
    });
    ExpectAlike(list + " 02 07", byRow, [](TableRowReader& in) {
      std::string got;
      in.Ints(in.Count(1), [&got](int, int v, int live) {
        if (live) got += std::to_string(v) + ",";
      });
      return got + " then " + std::to_string(in.Int());
    });
  }
}

TEST(TableRowReader, CursorIsWrittenBackAfterEveryRead) {
  // id 7 (short tag), "hi", [1, 2] as bytes and shorts: the reader stops
  // where the row's own reads stop, and a failure leaves the cursor where
  // the row's own read would.
  CSVBytesData row = RowOf(Hex("07 07  02 00 00 00 68 69  02 00 00 00 07 01 03 02 00  04 01"));
  {
    TableRowReader in(row);
    EXPECT_EQ(in.Int(), 7);
    std::string s;
    in.String(s);
    EXPECT_EQ(s, "hi");
    EXPECT_EQ(in.Count(1), 2);
    EXPECT_EQ(in.Int(), 1);
    EXPECT_EQ(in.Int(), 2);
  }
  EXPECT_EQ(row.cursor, 17);
  EXPECT_THROW(
      {
        TableRowReader in(row);
        in.Int();
      },
      TableRangeError);
  EXPECT_EQ(row.cursor, 18);  // the tag is taken, its value is cut short
}

// The one-pass check may only pass texts the exact repair leaves as they are.
TEST(TableText, OnePassCheckAgreesWithTheExactRepair) {
  auto expectAgree = [](const std::string& text) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    std::string exact;
    DecodeTableTextTo(p, text.size(), exact);
    std::string stored = "old";
    StoreTableText(p, text.size(), stored);
    // With bytes readable after the text (the rest of a row), which the
    // block-wise check may load but must not judge.
    const std::string padded = text + std::string(16, '\xC0');
    const auto* q = reinterpret_cast<const std::uint8_t*>(padded.data());
    std::string storedPadded = "old";
    StoreTableText(q, text.size(), storedPadded, padded.size());
    // With room for whole blocks of three (and more for longer texts).
    const std::string wide = text + std::string(48, '\xE6');
    const auto* w = reinterpret_cast<const std::uint8_t*>(wide.data());
    std::string storedWide = "old";
    StoreTableText(w, text.size(), storedWide, wide.size());
    if (stored != exact || storedPadded != exact || storedWide != exact ||
        (IsPlainTableText(p, text.size()) && exact != text) ||
        (IsPlainTableText(q, text.size(), padded.size()) && exact != text) ||
        (IsPlainTableText(w, text.size(), wide.size()) && exact != text)) {
      std::string hex;
      for (unsigned char c : text) hex += std::to_string(c) + " ";
      ADD_FAILURE() << "text bytes " << hex;
      return false;
    }
    return true;
  };
  // Every pair of bytes, alone and after contexts that put it on either side
  // of an eight-byte word boundary, after ASCII and after CJK.
  const std::string contexts[] = {"", "abcdefg", "ab松"};
  for (const std::string& before : contexts) {
    for (int a = 0; a < 256; ++a) {
      for (int b = 0; b < 256; ++b) {
        std::string t = before;
        t += static_cast<char>(a);
        t += static_cast<char>(b);
        if (!expectAgree(t) || !expectAgree(t + "xyz")) return;
      }
    }
  }
  // Every lead byte with the continuation bytes at the edges of the ranges.
  const int edges[] = {0x00, 0x41, 0x5C, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
  for (int lead = 0xC0; lead < 0x100; ++lead) {
    for (int c1 : edges) {
      for (int c2 : edges) {
        for (int c3 : edges) {
          std::string t{static_cast<char>(lead), static_cast<char>(c1), static_cast<char>(c2), static_cast<char>(c3)};
          if (!expectAgree(t) || !expectAgree("abcdefg" + t + "松")) return;
        }
      }
    }
  }
  // Runs of CJK and of ASCII long enough for whole blocks, with a wrong
  // byte (or a backslash) put at every place in turn.
  for (int chars = 1; chars <= 14; ++chars) {
    std::string cjk;
    // 小 has a second byte of B0: after ED it is a surrogate, after E0 fine.
    for (int c = 0; c < chars; ++c) cjk += c % 3 == 0 ? "松" : (c % 3 == 1 ? "小" : "镇");
    const std::string mixed = "abcdefghijklmnopq" + cjk;
    for (const std::string& base : {cjk, mixed, cjk + "xyz", std::string(chars * 3, 'a')}) {
      if (!expectAgree(base)) return;
      for (std::size_t at = 0; at < base.size(); ++at) {
        for (char bad : {'\x80', '\xC0', '\xE0', '\xED', '\xF0', '\\', 'a'}) {
          std::string t = base;
          t[at] = bad;
          if (!expectAgree(t)) return;
        }
      }
    }
  }
  // A backslash anywhere in texts of 1 to 24 bytes, ASCII or CJK around it.
  for (std::size_t n = 1; n <= 24; ++n) {
    for (std::size_t at = 0; at < n; ++at) {
      std::string ascii(n, 'a');
      ascii[at] = '\\';
      if (!expectAgree(ascii) || !expectAgree(ascii + "n") || !expectAgree("松" + ascii + "果")) return;
    }
  }
}

// The common texts stand as they are, however much may be read after them:
// a check that turned them away would be right but copy every text.
TEST(TableText, CommonTextsPassTheCheck) {
  std::vector<std::string> texts = {"",         "a",         "icon_12",      "UI/Texture/Icon/100001",
                                    "升到10级", "café 松果", "103_5~102_12", "第一章：松果镇的早晨"};
  for (std::size_t n : {15u, 16u, 17u, 31u, 32u, 33u, 47u, 48u, 49u, 100u}) {
    texts.push_back(std::string(n, 'x'));
    std::string cjk;
    while (cjk.size() + 3 <= n) cjk += "镇";
    texts.push_back(cjk);
    texts.push_back("ab" + cjk.substr(0, cjk.size() >= 3 ? cjk.size() - 3 : 0) + "c");
  }
  for (const std::string& text : texts) {
    for (std::size_t after : {0u, 16u, 48u}) {
      const std::string bytes = text + std::string(after, '\xC0');
      EXPECT_TRUE(IsPlainTableText(reinterpret_cast<const std::uint8_t*>(bytes.data()), text.size(), bytes.size()))
          << text << " with " << after << " bytes after it";
    }
  }
}

TEST(RecordMemory, BlocksOfEverySizeAreWritableAndAligned) {
  for (std::size_t bytes : {std::size_t{1}, std::size_t{4096}, RecordMemory::kHugeBlock - 1, RecordMemory::kHugeBlock,
                            RecordMemory::kHugeBlock * 3 + 17}) {
    SCOPED_TRACE(bytes);
    auto* p = static_cast<unsigned char*>(RecordMemory::Allocate(bytes));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u);
    std::memset(p, 0xAB, bytes);
    EXPECT_EQ(p[bytes - 1], 0xAB);
    RecordMemory::Free(p, bytes);
  }
}
