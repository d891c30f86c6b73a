// Every message record reads back what it writes; list counts are checked
// against the bytes present.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "framework/utils/Utf8.h"
#include "fuzz/net/RoundTrip.h"
#include "net/protocol/Messages.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Fills every field of a record with distinct values (lists with two entries),
// walking the record's own field list.
struct Filler {
  int n = 0;
  template <class T>
  void operator()(T& v) {
    if constexpr (net::kIsWireScalar<T>) {
      ++n;
      v = static_cast<T>((n % 2 ? -1 : 1) * n * 4099);
    } else if constexpr (net::kIsWireText<T>) {
      v = "字段" + std::to_string(++n);
    } else if constexpr (net::IsPair<T>::value) {
      (*this)(v.first);
      (*this)(v.second);
    } else {
      T::Fields(v, *this);
    }
  }
  template <class N, class C>
  void List(C& items) {
    items.resize(2);
    for (auto& e : items) (*this)(e);
  }
  template <class N, class M>
  void Map(M& items) {
    for (int i = 0; i < 2; ++i) {
      typename M::key_type k{};
      typename M::mapped_type v{};
      (*this)(k);
      (*this)(v);
      items[k] = v;
    }
  }
  template <class N, class C>
  void CountedList(N& count, C& items) {
    List<N>(items);
    count = static_cast<N>(items.size());
  }
};

// A record with every field filled, its values counted on from `from`.
template <class R>
R Filled(int from) {
  R rec{};
  Filler fill;
  fill.n = from;
  R::Fields(rec, fill);
  return rec;
}

int32_t FrameLenField(const Bytes& f) {
  return static_cast<int32_t>(f[0] | (f[1] << 8) | (f[2] << 16) | (static_cast<uint32_t>(f[3]) << 24));
}

TEST(Records, EveryRecordReadsBackWhatItWrites) {
  EXPECT_EQ(net::AllRecords::size, 69u);
  net::AllRecords::ForEach([]<class R>() {
    SCOPED_TRACE(typeid(R).name());
    R rec{};
    Filler fill;
    R::Fields(rec, fill);
    const Bytes body = rec.ToArray();
    ASSERT_EQ(rec.BodySize(), body.size());
    net::DecodeStatus st;
    const R back = R::GetProto(body, &st);
    EXPECT_TRUE(st.ok());
    EXPECT_EQ(back.len, 0);
    EXPECT_TRUE(back == rec);

    const auto frame = net::BuildFrame(rec);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(static_cast<size_t>(FrameLenField(*frame)), frame->size());
    EXPECT_EQ(frame->size(), body.size() + 18);
    EXPECT_EQ((*frame)[4], static_cast<uint8_t>(R::type));
    EXPECT_EQ((*frame)[16] | ((*frame)[17] << 8), R::msgId);
    EXPECT_TRUE(std::equal(body.begin(), body.end(), frame->begin() + 18));
  });
}

TEST(Records, EmptyBufferDecodesToZerosAndEmptyStrings) {
  net::AllRecords::ForEach([]<class R>() {
    SCOPED_TRACE(typeid(R).name());
    const R rec = R::GetProto({});
    EXPECT_TRUE(rec == R{});
    EXPECT_EQ(rec.len, 0);
  });
}

TEST(Records, ClientAndServerTypes) {
  EXPECT_EQ(MsgInitReq::type, 2);
  EXPECT_EQ(MsgPing::type, 2);
  EXPECT_EQ(MsgBaseDataSave::type, 2);
  EXPECT_EQ(CGFriendListReq::type, 2);
  EXPECT_EQ(MsgInitRsp::type, 0);
  EXPECT_EQ(MsgPong::type, 0);
  EXPECT_EQ(MsgError::type, 0);
  EXPECT_EQ(MsgChatNotify::type, 0);
  EXPECT_EQ(GCFriendListRsp::type, 0);
  EXPECT_EQ(MsgError::msgId, 104);
  EXPECT_EQ(GCCreateRoleRsp::msgId, 111);
  EXPECT_EQ(MsgClearAllDataReq::msgId, MsgClearPlayerReq::msgId);
}

// The one list of uploads that client and server share: each id is a record
// the client sends, listed once.
TEST(Records, SaveMessagesAreClientRecords) {
  size_t listed = 0;
  net::AllRecords::ForEach([&]<class R>() {
    if (!ProtoCodeDef::IsSaveMessage(R::msgId)) return;
    EXPECT_EQ(R::type, net::kClientType) << R::msgId;
    ++listed;
  });
  EXPECT_EQ(listed, std::size(ProtoCodeDef::kSaveMessages));
  EXPECT_FALSE(ProtoCodeDef::IsSaveMessage(ProtoCodeDef::MsgBaseDataReq));
}

TEST(Records, FriendRecordSizes) {
  PlayerFriend empty;
  net::WireSizer z;
  z(empty);
  EXPECT_EQ(z.size, 56u);
  EXPECT_EQ(net::MinWireSize<ChatData>(), 56u);

  GCAddFriendRsp m;
  m.m_pf.playerId = 12;
  m.m_pf.roleName = "小梅";
  m.m_pf.decorateData = {3, 4};
  m.m_pf.achieveData = {{1, 9}};
  const Bytes body = m.ToArray();
  EXPECT_EQ(body.size(), 56u + 6 + 8 + 8);
  EXPECT_EQ(GCAddFriendRsp::GetProto(body).m_pf, m.m_pf);
}

TEST(Records, FourZeroBytesAreTwoEmptyFriendLists) {
  const Bytes body(4, 0);
  net::DecodeStatus st;
  const auto rsp = GCFriendListRsp::GetProto(body, &st);
  EXPECT_TRUE(st.ok());
  EXPECT_TRUE(rsp.friendList.empty());
  EXPECT_TRUE(rsp.blackList.empty());
}

TEST(Records, RecommendationReplyWithNoEntriesStillCarriesOperate) {
  const Bytes body{0, 0, 1, 0};
  const auto rsp = GCFriendRecommendRsp::GetProto(body);
  EXPECT_TRUE(rsp.recomendFriendList.empty());
  EXPECT_EQ(rsp.operate, 1);
}

TEST(Records, NoticeReplyWithNoTextsIsFourBytes) {
  MsgNoticeRsp m;
  EXPECT_EQ(m.ToArray(), Bytes(4, 0));
}

TEST(Records, RepeatedAchievementKeyKeepsItsLastValue) {
  // playerId .. roleDescribe of an empty record, then no decorations and two pairs with key 5.
  PlayerFriend base;
  KeldMemoryStream s;
  net::WireWriter w(s);
  PlayerFriend::Fields(base, w);
  Bytes body = s.ToArray();
  body.resize(body.size() - 2);  // drop the empty map count
  const Bytes pairs{2, 0, 5, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0};
  body.insert(body.end(), pairs.begin(), pairs.end());
  const auto rsp = GCSearchFriendRsp::GetProto(body);
  EXPECT_EQ(rsp.m_pf.achieveData, (std::map<int32_t, int32_t>{{5, 2}}));
}

// Decoding into a record that already holds other values (longer lists,
// other texts, other map keys) gives exactly what a fresh decode gives, and
// so does decoding an empty body into it.
TEST(Records, DecodingIntoAKeptRecordOverwritesEveryField) {
  net::AllRecords::ForEach([]<class R>() {
    SCOPED_TRACE(typeid(R).name());
    const R first = Filled<R>(0);
    R second = Filled<R>(1000);
    if constexpr (requires { second.tempBaseData.push_back({}); }) second.tempBaseData.push_back({});
    const Bytes body = first.ToArray();
    R kept = second;
    net::DecodeStatus st;
    R::GetProto(body, kept, &st);
    EXPECT_TRUE(st.ok());
    EXPECT_TRUE(kept == R::GetProto(body));
    R::GetProto(Bytes{}, kept);
    EXPECT_TRUE(kept == R::GetProto(Bytes{}));
  });
}

// A body cut short at every byte, or with one byte changed at each place,
// decoded into a record that held other values: the common read gives up at
// the first field that does not fit or the first text that is not UTF-8, and
// what the record then holds, and the status, are exactly the exact read's.
TEST(Records, BrokenBodiesReadIntoAKeptRecordAsTheExactReadReadsThem) {
  net::AllRecords::ForEach([]<class R>() {
    SCOPED_TRACE(typeid(R).name());
    const R other = Filled<R>(1000);
    const Bytes body = Filled<R>(0).ToArray();
    std::vector<Bytes> broken;
    for (size_t cut = 0; cut < body.size(); ++cut) broken.emplace_back(body.begin(), body.begin() + cut);
    for (size_t at = 0; at < body.size(); ++at)
      for (const uint8_t b : {uint8_t{0xFF}, uint8_t{0x00}, uint8_t{0x80}}) {
        broken.push_back(body);
        broken.back()[at] = b;
      }
    broken.push_back(body);
    broken.back().push_back(7);  // one byte too many
    for (const Bytes& b : broken) {
      R kept = other;
      net::DecodeStatus st;
      R::GetProto(b, kept, &st);
      ASSERT_TRUE(fuzzing::ReadsAsTheExactReader(b, kept, st)) << b.size() << " bytes";
    }
  });
}

TEST(Records, CountsAreCheckedBeforeAnythingIsAllocated) {
  struct Case {
    const char* name;
    Bytes body;
    bool malformed;
  };
  const Case cases[] = {
      {"huge count, eight bytes", {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 2, 0, 0, 0}, true},
      {"count 3, two entries", {3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}, true},
      {"negative count", {0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}, false},
      {"zero count", {0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    net::DecodeStatus st;
    const auto rsp = MsgBaseDataRsp::GetProto(c.body, &st);
    EXPECT_TRUE(rsp.tempBaseData.empty()) << c.name;
    EXPECT_EQ(st.malformed, c.malformed) << c.name;
  }
  // An int16 list of friend records: 1000 claimed, one record's bytes present.
  Bytes friends{0xE8, 0x03};
  friends.resize(2 + 56, 0);
  net::DecodeStatus st;
  EXPECT_TRUE(GCFriendApplyListRsp::GetProto(friends, &st).applyList.empty());
  EXPECT_TRUE(st.malformed);
}

TEST(Records, StringCountPastTheEndIsMalformedAndReadsEmpty) {
  // Two item entries claimed; the second entry's string count runs past the end.
  const Bytes body{2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 'a', 2, 0, 0, 0, 9, 0};
  net::DecodeStatus st;
  const auto rsp = MsgItemDataRsp::GetProto(body, &st);
  ASSERT_EQ(rsp.tempBaseData.size(), 2u);
  EXPECT_EQ(rsp.tempBaseData[0], (std::pair<int32_t, RecordText>{1, "a"}));
  EXPECT_EQ(rsp.tempBaseData[1], (std::pair<int32_t, RecordText>{2, ""}));
  EXPECT_TRUE(st.truncated);
  EXPECT_TRUE(st.malformed);
  EXPECT_EQ(rsp.lenArray, 2);
}

TEST(Records, LongerBodyReadsItsFieldsButIsNotExact) {
  const Bytes body{7, 0, 0, 0, 0xAA, 0xBB};
  net::DecodeStatus st;
  EXPECT_EQ(MsgPong::GetProto(body, &st).nowtime, 7);
  EXPECT_TRUE(st.trailing);
  EXPECT_FALSE(st.malformed);
  EXPECT_FALSE(st.ok());
}

// What the server refuses in a login body, field by field:
// int64 playerId, int32 backId, string account, string passwd.
TEST(Records, LoginBodiesThatAreNotExactlyARecordAreRefused) {
  const Bytes head{7, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  auto body = [&](std::initializer_list<uint8_t> rest) {
    Bytes b = head;
    b.insert(b.end(), rest);
    return b;
  };
  struct Case {
    const char* name;
    Bytes body;
    bool truncated, malformed, invalidText, trailing;
    const char* passwd;
  };
  const Case cases[] = {
      {"exact", body({1, 0, 'a', 2, 0, 'p', 'w'}), false, false, false, false, "pw"},
      {"a byte after the body", body({1, 0, 'a', 2, 0, 'p', 'w', 0}), false, false, false, true, "pw"},
      {"password not UTF-8", body({1, 0, 'a', 2, 0, 0xFF, 'w'}), false, false, true, false, "\xEF\xBF\xBDw"},
      {"another password not UTF-8", body({1, 0, 'a', 2, 0, 0xFE, 'w'}), false, false, true, false,
       "\xEF\xBF\xBDw"},
      {"overlong slash", body({1, 0, 'a', 2, 0, 0xC0, 0xAF}), false, false, true, false,
       "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"password count past the end", body({1, 0, 'a', 0xFF, 0xFF, 'p'}), true, true, false, false, ""},
      {"password missing", body({1, 0, 'a'}), true, false, false, false, ""},
  };
  for (const Case& c : cases) {
    net::DecodeStatus st;
    const auto req = MsgLoginReq::GetProto(c.body, &st);
    EXPECT_EQ(st.truncated, c.truncated) << c.name;
    EXPECT_EQ(st.malformed, c.malformed) << c.name;
    EXPECT_EQ(st.invalidText, c.invalidText) << c.name;
    EXPECT_EQ(st.trailing, c.trailing) << c.name;
    EXPECT_EQ(st.ok(), !c.truncated && !c.malformed && !c.invalidText && !c.trailing) << c.name;
    EXPECT_EQ(req.passwd, c.passwd) << c.name;
  }
}

TEST(Records, DeleteListKeepsRepeatedIds) {
  MsgDeleteDataRsp m;
  m.map_id = 30001;
  m.tempBaseData = {7, 7, 8};
  m.lenArray = 3;
  EXPECT_EQ(MsgDeleteDataRsp::GetProto(m.ToArray()).tempBaseData, (std::vector<int32_t>{7, 7, 8}));
}

}  // namespace

namespace {

// A search reply whose friend record ends in `pairs` achievement entries.
Bytes SearchReplyWithAchievements(const std::vector<std::pair<int32_t, int32_t>>& pairs) {
  PlayerFriend base;
  base.roleName = "阿福";
  KeldMemoryStream s;
  net::WireWriter w(s);
  PlayerFriend::Fields(base, w);
  Bytes body = s.ToArray();
  body.resize(body.size() - 2);  // drop the empty map count
  KeldMemoryStream tail;
  tail.WriteShort(static_cast<int16_t>(pairs.size()));
  for (const auto& [k, v] : pairs) {
    tail.WriteInt(k);
    tail.WriteInt(v);
  }
  const Bytes t = tail.ToArray();
  body.insert(body.end(), t.begin(), t.end());
  return body;
}

}  // namespace

// A kept record's map is read again over its old entries' nodes: repeated
// keys still keep their last value, old keys do not linger, and a body with
// fewer (or no) entries leaves exactly those.
TEST(Records, KeptAchievementMapReadsLikeAFreshOne) {
  const std::vector<std::vector<std::pair<int32_t, int32_t>>> bodies = {
      {{1, 10}, {2, 20}, {3, 30}, {4, 40}},
      {{5, 1}, {5, 2}, {9, 3}},
      {{7, 70}, {1, 11}, {7, 71}, {7, 72}, {2, 21}, {3, 31}},
      {},
      {{8, 80}},
  };
  GCSearchFriendRsp kept;
  for (const auto& pairs : bodies) {
    const Bytes body = SearchReplyWithAchievements(pairs);
    net::DecodeStatus st;
    GCSearchFriendRsp::GetProto(body, kept, &st);
    EXPECT_TRUE(st.ok());
    std::map<int32_t, int32_t> expected;
    for (const auto& [k, v] : pairs) expected[k] = v;
    EXPECT_EQ(kept.m_pf.achieveData, expected);
    EXPECT_TRUE(kept == GCSearchFriendRsp::GetProto(body));
  }
}

// Text is copied and checked in blocks whose last one overlaps the one before
// it: a stray byte, a character split over a block edge or a lead byte at the
// very end must be seen at every length and position, read through the stream
// and through a record alike, into a string that held something else before.
TEST(Records, TextIsCheckedAtEveryLengthAndPosition) {
  struct Mark {
    const char* name;
    std::string bytes;
  };
  const Mark marks[] = {
      {"stray 0xFF", "\xFF"},
      {"lone continuation", "\x80"},
      {"two-byte char", "\xC3\xA9"},
      {"CJK char", "\xE6\x9D\xBE"},
      {"CJK lead without its last byte", "\xE6\x9D"},
      {"surrogate", "\xED\xA0\x80"},
      {"four-byte char", "\xF0\x9F\x8C\xB2"},
      {"overlong slash", "\xC0\xAF"},
  };
  MsgItemDataRsp kept;
  kept.tempBaseData.emplace_back(1, std::string(90, 'q'));
  std::string keptText = "前一段文字";
  for (size_t n = 0; n <= 70; ++n) {
    for (size_t at = 0; at <= n; ++at) {
      for (const Mark& m : marks) {
        if (at + m.bytes.size() > n) continue;
        std::string text(n, 'a');
        for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>('a' + (i % 26));
        text.replace(at, m.bytes.size(), m.bytes);
        const bool valid = ZVK::Utf8::IsValid(text);
        const std::string expected = valid ? text : ZVK::Utf8::Sanitize(text);
        SCOPED_TRACE(std::string(m.name) + " at " + std::to_string(at) + " of " + std::to_string(n));

        KeldMemoryStream w;
        w.WriteUTF8String(text);
        const Bytes str = w.ToArray();
        KeldMemoryStream s(str);
        s.ReadUTF8String(keptText);
        EXPECT_EQ(keptText, expected);
        EXPECT_EQ(s.InvalidText(), !valid);
        EXPECT_EQ(s.Remaining(), 0u);

        Bytes body{1, 0, 0, 0, 7, 0, 0, 0};
        body.insert(body.end(), str.begin(), str.end());
        net::DecodeStatus st;
        MsgItemDataRsp::GetProto(body, kept, &st);
        ASSERT_EQ(kept.tempBaseData.size(), 1u);
        EXPECT_EQ(kept.tempBaseData[0].second, expected);
        EXPECT_EQ(st.invalidText, !valid);
        EXPECT_FALSE(st.malformed || st.truncated || st.trailing);
      }
    }
  }
}
