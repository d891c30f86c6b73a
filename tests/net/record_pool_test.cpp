// Records handed out by a pool: what a pooled record reads, and what the pool
// keeps between frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/protocol/Messages.h"
#include "net/protocol/RecordPool.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ItemBody(int rows, const std::string& text) {
  MsgItemDataRsp rec;
  for (int i = 0; i < rows; ++i) rec.tempBaseData.emplace_back(i, text + std::to_string(i));
  rec.lenArray = rows;
  return rec.ToArray();
}

bool SameStatus(const net::DecodeStatus& a, const net::DecodeStatus& b) {
  return a.truncated == b.truncated && a.malformed == b.malformed && a.invalidText == b.invalidText &&
         a.trailing == b.trailing;
}

// One record goes round and round a pool of one: after long rows, broken
// bodies and short rows it reads each body exactly as a fresh record does,
// with the same status.
TEST(RecordPool, ARecordTakenAgainReadsLikeAFreshOne) {
  Bytes truncated = ItemBody(3, "{\"id\":3001,\"lv\":2,\"st\":1700000000}");
  truncated.resize(truncated.size() - 5);
  Bytes hostileCount = ItemBody(2, "x");
  hostileCount[0] = 0xFF;
  hostileCount[3] = 0x7F;
  Bytes badText = ItemBody(1, "ab");
  badText.back() = 0xFF;
  const struct {
    const char* name;
    Bytes body;
  } bodies[] = {
      {"long rows", ItemBody(20, "{\"id\":3001,\"lv\":2,\"st\":1700000000}")},
      {"truncated", truncated},
      {"count past the end", hostileCount},
      {"not UTF-8", badText},
      {"short rows", ItemBody(2, "甲")},
      {"empty", Bytes{}},
      {"long rows again", ItemBody(20, "{\"id\":3002}")},
  };
  net::RecordPool<MsgItemDataRsp> pool(1);
  for (const auto& b : bodies) {
    SCOPED_TRACE(b.name);
    net::DecodeStatus pooledSt, freshSt;
    const auto h = pool.Decode(b.body, &pooledSt);
    const MsgItemDataRsp fresh = MsgItemDataRsp::GetProto(b.body, &freshSt);
    EXPECT_TRUE(*h == fresh);
    EXPECT_EQ(h->lenArray, fresh.lenArray);
    EXPECT_TRUE(SameStatus(pooledSt, freshSt));
  }
}

// The second frame of a kind decodes into the first one's storage: the same
// record, its list and its long strings where they were.
TEST(RecordPool, StorageIsReusedAndIdleRecordsAreBounded) {
  const Bytes body = ItemBody(8, "{\"id\":3001,\"lv\":2,\"st\":1700000000}");
  net::RecordPool<MsgItemDataRsp> pool(2);
  const MsgItemDataRsp* rec;
  const void* rows;
  const char* text;
  {
    const auto h = pool.Decode(body);
    rec = h.get();
    rows = h->tempBaseData.data();
    text = h->tempBaseData[5].second.data();
  }
  EXPECT_EQ(pool.Idle(), 1u);
  {
    const auto h = pool.Decode(body);
    EXPECT_EQ(h.get(), rec);
    EXPECT_EQ(h->tempBaseData.data(), rows);
    EXPECT_EQ(h->tempBaseData[5].second.data(), text);
    EXPECT_EQ(pool.Idle(), 0u);
  }
  // Five at once are five records; two of them wait afterwards.
  {
    std::vector<net::RecordPool<MsgItemDataRsp>::Handle> held;
    for (int i = 0; i < 5; ++i) held.push_back(pool.Decode(body));
    for (size_t i = 0; i < held.size(); ++i)
      for (size_t j = i + 1; j < held.size(); ++j) EXPECT_NE(held[i].get(), held[j].get());
    auto moved = std::move(held[0]);
    EXPECT_FALSE(held[0]);
    EXPECT_TRUE(*moved == MsgItemDataRsp::GetProto(body));
  }
  EXPECT_EQ(pool.Idle(), 2u);
}

}  // namespace
