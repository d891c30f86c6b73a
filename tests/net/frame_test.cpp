// Exact frame bytes, and cutting a byte stream into frames however it arrives.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/device/Log.h"
#include "net/protocol/FrameReader.h"
#include "net/protocol/Messages.h"

namespace {

using Bytes = std::vector<uint8_t>;

// "12 00 2D" -> bytes. Written by hand from the wire layout, not by our writer.
Bytes Hex(const std::string& text) {
  // Extraction with >> skips any run of whitespace, so the trailing space that Frame leaves in
  // front of an empty body adds no byte.
  std::istringstream in(text);
  Bytes out;
  std::string byte;
  while (in >> byte) out.push_back(static_cast<uint8_t>(std::stoul(byte, nullptr, 16)));
  return out;
}

const char* kClientHeaderTail = "02 00 00 00 00 00 00 00 00 00 00 00";  // type 2, sid 0

// The len text is one hex byte padded with three zero bytes, so this spells frames shorter than
// 256 bytes. It is given by hand instead of being counted from body, which lets a wrong length
// show. The id goes low byte first: 9005 is 0x232D, written "2D 23".
std::string Frame(const std::string& len, const std::string& id, const std::string& body) {
  return len + " 00 00 00 " + kClientHeaderTail + " " + id + " " + body;
}

// A refused record comes back as no bytes at all, so a refusal shows as a failed comparison
// instead of a dereference of an empty optional.
template <class R>
Bytes Built(const R& rec) {
  auto f = net::BuildFrame(rec);
  return f ? *f : Bytes{};
}

// The length counts the whole frame, including its own four bytes: 4 length + 4 type + 8 sid + 2
// id make 18, so a request without a body says 0x12 and a ping with one 4-byte int says 0x16 = 22.
TEST(Frames, RequestsHaveTheirExactBytes) {
  struct Case {
    const char* name;
    Bytes built;
    std::string expected;
  };
  MsgPing ping;
  ping.nowtime = 31;
  MsgSceneDataReq scene;
  scene.map_id = 30001;
  // An empty value is still written, as a zero length: 4 bytes of count, 2 + 1 for the key "a" and
  // 2 for the value make 9, and 18 + 9 = 27 = 0x1B.
  MsgDetailDataSave detail;
  detail.tempBaseData = {{"a", ""}};
  MsgSceneDataSave sceneSave;
  sceneSave.map_id = 30001;
  sceneSave.tempBaseData = {{5, "ab"}};
  MsgDeleteDataSave del;
  del.map_id = 30001;
  del.tempDeleteData = {1, 2, 3};
  MsgInitReq init;
  init.entry = "2";
  init.account = "abc";
  init.passwd = "secret";
  init.channelId = "9000";
  init.stime = "2024-01-02 03:04:05";
  init.flag = "1";
  MsgLoginReq login;
  login.playerId = 7;
  login.backId = 1;
  login.account = "abc";
  login.passwd = "secret";
  // String lengths count UTF-8 bytes, not characters: four characters of three bytes each give the
  // prefix 0C 00, and 18 + 2 + 12 = 32.
  MsgChangeNameReq rename;
  rename.playerName = "松果镇长";
  MsgChatReq chat;
  chat.channel = 3;
  chat.chattype = 6;
  chat.chatMessage = "你好";
  chat.toPlayerId = 2;
  // With no text the string shrinks to its two-byte length and the eight bytes of toPlayerId still
  // follow it, so the frame is 44 - 6 = 38 bytes.
  MsgChatReq emptyChat;
  emptyChat.channel = 1;
  emptyChat.chattype = 1;
  CGSearchFriendReq search;
  search.playerName = "abc";
  // This list has a 2-byte count and 8-byte ids, where the delete upload has a 4-byte count and
  // 4-byte ids. The two low bytes of 0x0102 differ, so a swapped byte order would show.
  CGFriendRequestEchoReq echo;
  echo.agree = 1;
  echo.playerIdList = {0x0102};
  CGAddFriendReq add;
  add.playerId = 9;
  CGFriendRecommendReq recommend;
  recommend.operate = 1;

  const Case cases[] = {
      {"notice 9005", Built(MsgNoticeReq{}), Frame("12", "2D 23", "")},
      {"base request 8001", Built(MsgBaseDataReq{}), Frame("12", "41 1F", "")},
      {"ping 198", Built(ping), Frame("16", "C6 00", "1F 00 00 00")},
      {"scene request 30001", Built(scene), Frame("16", "49 1F", "31 75 00 00")},
      {"empty base upload", Built(MsgBaseDataSave{}), Frame("16", "A5 1F", "00 00 00 00")},
      {"detail upload a=''", Built(detail), Frame("1B", "A7 1F", "01 00 00 00 01 00 61 00 00")},
      {"scene upload", Built(sceneSave), Frame("22", "AD 1F", "31 75 00 00 01 00 00 00 05 00 00 00 02 00 61 62")},
      {"delete upload", Built(del),
       Frame("26", "AF 1F", "31 75 00 00 03 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00")},
      {"init 106 (64 bytes)", Built(init),
       Frame("40", "6A 00",
             "01 00 32 03 00 61 62 63 06 00 73 65 63 72 65 74 04 00 39 30 30 30 "
             "13 00 32 30 32 34 2D 30 31 2D 30 32 20 30 33 3A 30 34 3A 30 35 01 00 31")},
      {"login 108 (43 bytes)", Built(login),
       Frame("2B", "6C 00",
             "07 00 00 00 00 00 00 00 01 00 00 00 03 00 61 62 63 06 00 73 65 63 72 65 74")},
      {"rename to four Chinese characters (32 bytes)", Built(rename),
       Frame("20", "29 23", "0C 00 E6 9D BE E6 9E 9C E9 95 87 E9 95 BF")},
      {"private chat line (44 bytes)", Built(chat),
       Frame("2C", "C4 09",
             "03 00 06 00 00 00 00 00 00 00 06 00 E4 BD A0 E5 A5 BD 02 00 00 00 00 00 00 00")},
      {"empty chat line (38 bytes)", Built(emptyChat),
       Frame("26", "C4 09", "01 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00")},
      {"search abc (23 bytes)", Built(search), Frame("17", "26 0C", "03 00 61 62 63")},
      {"request answer, one id (30 bytes)", Built(echo),
       Frame("1E", "36 0C", "01 00 01 00 02 01 00 00 00 00 00 00")},
      {"request answer, no ids (22 bytes)", Built(CGFriendRequestEchoReq{}), Frame("16", "36 0C", "00 00 00 00")},
      {"add friend (26 bytes)", Built(add), Frame("1A", "1E 0C", "09 00 00 00 00 00 00 00")},
      {"recommend (20 bytes)", Built(recommend), Frame("14", "28 0C", "01 00")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.built, Hex(c.expected)) << c.name;
}

// The layout is that of the requests with a zero type, once with a body and once through
// BuildEmptyFrame, where the length is the bare header.
TEST(Frames, ServerRecordsCarryTypeZero) {
  MsgPong pong;
  pong.nowtime = 1;
  EXPECT_EQ(Built(pong), Hex("16 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 C7 00 01 00 00 00"));
  EXPECT_EQ(net::BuildEmptyFrame(ProtoCodeDef::MsgKickRsp, net::kServerType),
            Hex("12 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 64 00"));
}

// A string's length prefix has 16 bits, so 65535 bytes is the longest that fits and 65536 is the
// first size refused. The same record is then built again with a short name, to show that a
// refusal leaves no error state behind.
TEST(Frames, StringOver65535BytesRefusesTheFrame) {
  engine::LogCapture log;
  MsgChangeNameReq m;
  m.playerName = std::string(65536, 'x');
  EXPECT_FALSE(net::BuildFrame(m).has_value());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "字符串超出范围"));
  m.playerName = "fine";
  EXPECT_TRUE(net::BuildFrame(m).has_value());  // later frames are built as usual
}

// Both sides of the limit are checked: 32768 entries no longer fit a signed 16-bit count, 32767
// just do.
TEST(Frames, ListTooLongForAnInt16CountIsRefused) {
  engine::LogCapture log;
  CGFriendRequestEchoReq m;
  m.playerIdList.assign(32768, 1);
  EXPECT_FALSE(net::BuildFrame(m).has_value());
  m.playerIdList.resize(32767);
  EXPECT_TRUE(net::BuildFrame(m).has_value());
}

// Each string has the longest length its prefix allows, so none is refused by itself. It is the
// sum, 17 * 65535 = 1114095 bytes of text, that goes over, and the logged word "maximum" tells
// this refusal from the one for a long string.
TEST(Frames, FrameOverTheProtocolMaximumIsRefused) {
  engine::LogCapture log;
  MsgItemDataSave m;
  for (int i = 0; i < 17; ++i) m.tempBaseData.emplace_back(i, std::string(65535, 'v'));
  EXPECT_FALSE(net::BuildFrame(m).has_value());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "maximum"));
}

// ---- cutting ----

struct Cut {
  // One delivered message, with its own copy of the body so that it outlives the callback it was
  // taken in.
  uint16_t id;
  Bytes body;
  bool operator==(const Cut&) const = default;
};

// Returns five frames joined without gaps and appends to expected what a reader should deliver, in
// order. Each expected body is what follows the 18 header bytes, so a frame has to be at least
// that long.
Bytes MixedStream(std::vector<Cut>* expected) {
  Bytes stream;
  auto add = [&](const Bytes& frame, uint16_t id) {
    stream.insert(stream.end(), frame.begin(), frame.end());
    expected->push_back({id, Bytes(frame.begin() + 18, frame.end())});
  };
  MsgChatNotify line;
  line.chatMessage = "早上好";
  line.playerInfo.name = "阿福";
  MsgItemDataRsp items;
  // The 3000-character row makes this frame larger than the reader's first buffer of 1024 bytes,
  // so the splits also run through buffer growth.
  items.tempBaseData = {{1, "{\"id\":1}"}, {2, RecordText(std::string(3000, 'z'))}};
  items.lenArray = 2;
  MsgPong pong;
  pong.nowtime = 9;
  add(Built(MsgNoticeReq{}), ProtoCodeDef::MsgNoticeReq);
  add(Built(line), ProtoCodeDef::MsgChatNotify);
  add(Built(items), ProtoCodeDef::MsgItemDataRsp);
  add(Built(pong), ProtoCodeDef::MsgPong);
  add(Built(pong), ProtoCodeDef::MsgPong);  // same id twice, kept in order
  return stream;
}

// Feeds one reader the stream piece by piece. The cuts are ascending offsets and the end of the
// stream is added as the last bound, so an empty list means a single Feed with everything.
std::vector<Cut> FeedInPieces(const Bytes& stream, const std::vector<size_t>& cuts, bool* ok = nullptr) {
  net::FrameReader reader;
  std::vector<Cut> got;
  size_t at = 0;
  bool good = true;
  std::vector<size_t> bounds = cuts;
  bounds.push_back(stream.size());
  for (size_t end : bounds) {
    // Feed stands before && so that it runs for each piece even after an earlier one failed. The
    // other way round, a failure would skip the later pieces and hide frames delivered after it.
    good = reader.Feed(std::span<const uint8_t>(stream.data() + at, end - at),
                       [&](const net::Frame& f) { got.push_back({f.msgId, f.body}); }) &&
           good;
    at = end;
  }
  if (ok) *ok = good;
  return got;
}

// Trying each offset puts the split inside every header field, inside bodies and exactly between
// frames. ASSERT in the loop stops at the first bad offset, where EXPECT could report thousands.
TEST(FrameReader, SameMessagesWhereverTheStreamIsSplit) {
  std::vector<Cut> expected;
  const Bytes stream = MixedStream(&expected);
  ASSERT_GT(stream.size(), 3000u);
  EXPECT_EQ(FeedInPieces(stream, {}), expected);
  for (size_t k = 1; k < stream.size(); ++k) ASSERT_EQ(FeedInPieces(stream, {k}), expected) << "split at " << k;
  // Byte by byte.
  std::vector<size_t> every;
  for (size_t k = 1; k < stream.size(); ++k) every.push_back(k);
  EXPECT_EQ(FeedInPieces(stream, every), expected);
}

// The frame is a little over 5000 bytes, so 4096 is too small and 8192 is the first doubling of
// 1024 that holds it.
TEST(FrameReader, LargeFrameGrowsTheBufferByDoubling) {
  MsgTaskDataRsp big;
  big.tempBaseData = {{1, RecordText(std::string(5000, 'q'))}};
  big.lenArray = 1;
  const Bytes frame = Built(big);
  net::FrameReader reader;
  int frames = 0;
  // Receives of at most the room the buffer offers, as the transport does.
  size_t at = 0;
  std::vector<int32_t> capacities;
  while (at < frame.size()) {
    // MakeRoom comes before WriteRoom and WritePtr, because both have to describe the buffer as it
    // is after any growth.
    reader.MakeRoom();
    const size_t n = std::min<size_t>(static_cast<size_t>(reader.WriteRoom()), frame.size() - at);
    std::copy(frame.begin() + static_cast<long>(at), frame.begin() + static_cast<long>(at + n), reader.WritePtr());
    reader.Commit(static_cast<int32_t>(n));
    at += n;
    // A capacity is noted only when it differs from the last one, so the list shows the growth
    // steps and not one entry per receive.
    if (capacities.empty() || capacities.back() != reader.Buffer().capacity)
      capacities.push_back(reader.Buffer().capacity);
    net::Frame f;
    // Next is called until it stops returning Frame, since one receive may complete no frame or
    // several.
    while (reader.Next(f) == net::FrameReader::Status::Frame) {
      ++frames;
      EXPECT_EQ(MsgTaskDataRsp::GetProto(f.body), big);
    }
  }
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(capacities, (std::vector<int32_t>{1024, 2048, 4096, 8192}));
}

// A length of exactly 18 is the smallest valid one. The callback still has to run, with an empty
// body.
TEST(FrameReader, EmptyBodyFrameIsDelivered) {
  bool ok = false;
  auto got = FeedInPieces(Built(MsgClearPlayerReq{}), {}, &ok);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(ok);
  EXPECT_EQ(got[0].id, ProtoCodeDef::MsgClearPlayerReq);
  EXPECT_TRUE(got[0].body.empty());
}

// The lengths lie just outside the valid range or far from it: 17 is one less than a header, and
// the last is one more than the maximum.
TEST(FrameReader, BrokenLengthsStopTheStream) {
  struct Case {
    const char* name;
    int32_t len;
  };
  const Case cases[] = {{"zero", 0}, {"short", 17}, {"negative", -1}, {"over the maximum", net::kMaxFrameLength + 1}};
  for (const Case& c : cases) {
    std::vector<Cut> expected;
    Bytes stream = MixedStream(&expected);
    const size_t good = stream.size();
    KeldMemoryStream h;
    h.WriteInt(c.len);
    const Bytes bad = h.ToArray();
    stream.insert(stream.end(), bad.begin(), bad.end());
    // The filler after the bad length gives the reader more bytes to cut, none of which may come
    // out as a message.
    stream.insert(stream.end(), 40, 0xAB);
    bool ok = true;
    // The cut falls two bytes into the bad length, so the first Feed ends with half a length
    // waiting and the second one completes and rejects it.
    auto got = FeedInPieces(stream, {good + 2}, &ok);
    EXPECT_FALSE(ok) << c.name;
    EXPECT_EQ(got, expected) << c.name << ": frames before the bad one still arrive";
  }
}

// Counterpart of the "over the maximum" case above: the limit itself is still valid.
TEST(FrameReader, LengthAtTheMaximumIsAccepted) {
  net::FrameReader reader;
  KeldMemoryStream h;
  net::WriteHeader(h, net::kMaxFrameLength, 0, 0, 1);
  Bytes stream = h.ToArray();
  // The resize pads up to the total length, header included, so the body is 18 bytes shorter than
  // the maximum.
  stream.resize(static_cast<size_t>(net::kMaxFrameLength), 7);
  int frames = 0;
  EXPECT_TRUE(reader.Feed(stream, [&](const net::Frame& f) {
    ++frames;
    EXPECT_EQ(f.body.size(), static_cast<size_t>(net::kMaxFrameLength - 18));
  }));
  EXPECT_EQ(frames, 1);
  EXPECT_LE(reader.Buffer().capacity, 2 * net::kMaxFrameLength);
}

// A missing last byte is no error: Feed returns true, the 21 bytes received of 22 stay pending,
// and the final byte alone completes the frame.
TEST(FrameReader, TruncatedFrameWaitsAndDeliversNothing) {
  const Bytes frame = Built(MsgPong{});
  net::FrameReader reader;
  int frames = 0;
  EXPECT_TRUE(reader.Feed(std::span<const uint8_t>(frame.data(), frame.size() - 1), [&](const net::Frame&) { ++frames; }));
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(reader.Pending(), static_cast<int32_t>(frame.size() - 1));
  EXPECT_TRUE(reader.Feed(std::span<const uint8_t>(frame.data() + frame.size() - 1, 1), [&](const net::Frame&) { ++frames; }));
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(reader.Pending(), 0);
}

}  // namespace

namespace {

// The header fields as read from hand-written bytes, every byte of each field
// distinct and the top bits set, so a misplaced or sign-extended byte shows.
TEST(FrameReader, HeaderFieldsReadFromTheirBytes) {
  const Bytes frame{
      0x15, 0x00, 0x00, 0x00,                          // len 21
      0xFE, 0xFF, 0xFF, 0xFF,                          // type -2
      0x01, 0x02, 0x03, 0x84, 0x05, 0x06, 0x07, 0x88,  // sid
      0xCD, 0xAB,                                      // msgId
      0x7A, 0x80, 0xFF,                                // body
  };
  net::FrameReader reader;
  std::vector<net::FrameView> got;
  // The body is copied inside the callback because a view only refers to bytes held elsewhere.
  // After Feed, only the plain header fields of the stored views are read.
  Bytes body;
  ASSERT_TRUE(reader.Feed(frame, [&](const net::FrameView& f) {
    got.push_back(f);
    body.assign(f.body.begin(), f.body.end());
  }));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].len, 21);
  EXPECT_EQ(got[0].type, -2);
  // The bytes are read low to high, so 88 ends up on top. The 84 sets the top bit of the lower
  // half: if that half were sign-extended, the upper half would be spoiled. The cast lets the
  // negative value be compared with an unsigned literal.
  EXPECT_EQ(static_cast<uint64_t>(got[0].sid), 0x8807060584030201ULL);
  EXPECT_EQ(got[0].msgId, 0xABCD);
  EXPECT_EQ(body, (Bytes{0x7A, 0x80, 0xFF}));
}

}  // namespace
