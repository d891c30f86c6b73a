// Where a decoded record's texts live: in one block the record holds, which
// moves with it, is not part of its value, and is reused by the next decode
// into the same record; whatever outlives that decode is a copy, or takes the
// block along.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/common/AllocationCount.h"
#include "net/client/ChatHandlers.h"
#include "net/client/FriendHandlers.h"
#include "net/client/NetManager.h"
#include "net/client/SocialHooks.h"
#include "net/client/SocketDispatcher.h"
#include "net/protocol/Messages.h"

namespace {

using Bytes = std::vector<uint8_t>;

MsgChatNotify Chat(const std::string& text, const std::string& name) {
  MsgChatNotify m;
  m.chattype = ChatType::eChatChannelWorldNormal;
  m.channel = ChatChannel::eChatChannelWorld;
  m.chatMessage = text;
  m.playerInfo.name = name;
  m.playerInfo.gangName = name + "的帮会";
  return m;
}

MsgSceneDataRsp Scene(int rows, const std::string& text) {
  MsgSceneDataRsp m;
  m.map_id = 30001;
  for (int i = 0; i < rows; ++i) m.tempBaseData.emplace_back(i, text + std::to_string(i));
  m.lenArray = rows;
  return m;
}

GCFriendListRsp Friends(int count, const std::string& name) {
  GCFriendListRsp m;
  for (int i = 0; i < count; ++i) {
    PlayerFriend f;
    f.playerId = i + 1;
    f.roleName = name + std::to_string(i);
    f.roleDescribe = std::string(40, 'd');
    f.decorateData = {i, i + 1};
    m.friendList.push_back(f);
  }
  PlayerFriend blocked;
  blocked.playerId = 99;
  blocked.roleName = name + "黑";
  m.blackList.push_back(blocked);
  return m;
}

// Overwrites every byte the record's block held, by decoding a body of the
// same size with other texts into it.
template <class R>
void Scribble(R& rec, const R& other) {
  R::GetProto(other.ToArray(), rec);
}

// A decoded record's texts read as sent after the record is moved (into a
// vector that then grows, so it moves again), and a copy of it, or of a part
// of it, still reads as sent after the original is decoded over and then
// destroyed. ASan sees any text left pointing into a freed or reused block.
TEST(RecordTexts, MovedRecordsKeepTheirTextsAndCopiesOutliveTheOriginal) {
  const MsgChatNotify chat = Chat("今天的松果镇天气很好", "阿福");
  const MsgChatNotify otherChat = Chat("大家一起去钓鱼吧！！", "阿禄");
  const MsgSceneDataRsp scene = Scene(30, "{\"ind\":1000,\"itd\":3001,\"x\":12}");
  const MsgSceneDataRsp otherScene = Scene(30, "{\"ind\":2000,\"itd\":4002,\"x\":34}");
  const GCFriendListRsp friends = Friends(5, "玩家");
  const GCFriendListRsp otherFriends = Friends(5, "路人");

  std::vector<MsgChatNotify> chats;
  std::vector<MsgSceneDataRsp> scenes;
  std::vector<GCFriendListRsp> lists;
  for (int i = 0; i < 9; ++i) {
    chats.push_back(MsgChatNotify::GetProto(chat.ToArray()));
    scenes.push_back(MsgSceneDataRsp::GetProto(scene.ToArray()));
    lists.push_back(GCFriendListRsp::GetProto(friends.ToArray()));
  }
  MsgChatNotify movedChat = std::move(chats[3]);
  for (const auto& c : chats) {
    if (&c != &chats[3]) EXPECT_EQ(c, chat);
  }
  EXPECT_EQ(movedChat, chat);
  for (const auto& s : scenes) EXPECT_EQ(s, scene);
  for (const auto& l : lists) EXPECT_EQ(l, friends);

  MsgChatNotify chatCopy = chats[0];
  ChatData line = chats[1].ToChatData();
  std::vector<std::pair<int32_t, RecordText>> rows = scenes[0].tempBaseData;
  PlayerFriend oneFriend = lists[0].friendList[2];
  std::vector<PlayerFriend> friendList = lists[1].friendList;
  Scribble(chats[0], otherChat);
  Scribble(chats[1], otherChat);
  Scribble(scenes[0], otherScene);
  Scribble(lists[0], otherFriends);
  Scribble(lists[1], otherFriends);
  EXPECT_EQ(chats[0], otherChat);
  EXPECT_EQ(scenes[0], otherScene);
  chats.clear();
  scenes.clear();
  lists.clear();

  EXPECT_EQ(chatCopy, chat);
  EXPECT_EQ(line, chat.ToChatData());
  EXPECT_EQ(rows, scene.tempBaseData);
  EXPECT_EQ(oneFriend, friends.friendList[2]);
  EXPECT_EQ(friendList, friends.friendList);
  // Assigned over a record that holds a block: the texts are the other's.
  MsgSceneDataRsp assigned = MsgSceneDataRsp::GetProto(otherScene.ToArray());
  assigned = scene;
  EXPECT_EQ(assigned, scene);
  assigned = MsgSceneDataRsp::GetProto(otherScene.ToArray());
  EXPECT_EQ(assigned, otherScene);
}

// The block is no part of a record's value: a decoded record equals one
// filled in by hand, and a kept record decoded again equals a fresh decode.
TEST(RecordTexts, EqualityIgnoresWhereTheTextsLive) {
  const GCFriendListRsp byHand = Friends(3, "玩家");
  GCFriendListRsp kept = GCFriendListRsp::GetProto(Friends(8, "很长的名字很长的名字").ToArray());
  GCFriendListRsp::GetProto(byHand.ToArray(), kept);
  EXPECT_EQ(kept, byHand);
  EXPECT_EQ(GCFriendListRsp::GetProto(byHand.ToArray()), kept);
  GCFriendListRsp changed = byHand;
  changed.friendList[1].roleName = "别人";
  EXPECT_NE(kept, changed);
}

// Decodes `smaller` and `largest` by turns into a record that has seen both
// once, and counts the allocations.
template <class R>
long long AllocationsOnceWarmed(const R& largest, const R& smaller) {
  const Bytes a = largest.ToArray(), b = smaller.ToArray();
  R kept;
  R::GetProto(a, kept);
  R::GetProto(b, kept);
  const long long before = bench::Allocations();
  for (int i = 0; i < 3; ++i) {
    R::GetProto(b, kept);
    R::GetProto(a, kept);
  }
  const long long made = bench::Allocations() - before;
  EXPECT_EQ(kept, largest);
  return made;
}

// Once a kept record has seen its largest bodies, decoding bodies of its
// kind into it allocates nothing: its texts go to the block it keeps.
TEST(RecordTexts, AKeptRecordAllocatesNothingOnceWarmed) {
  EXPECT_EQ(AllocationsOnceWarmed(Scene(40, std::string(60, 'j')), Scene(25, "{\"ind\":7}")), 0);
  EXPECT_EQ(AllocationsOnceWarmed(Chat(std::string(90, 'c'), "阿福"), Chat("短", "阿禄")), 0);
  MsgNoticeRsp notices, fewer;
  notices.tempBaseData = {"停机维护", RecordText(std::string(300, 'n')), "欢迎"};
  notices.lenArray = 3;
  fewer.tempBaseData = {"新活动"};
  fewer.lenArray = 1;
  EXPECT_EQ(AllocationsOnceWarmed(notices, fewer), 0);
  MsgGetChatDataRsp history, shorter;
  history.worldChatList = {Chat(std::string(80, 'w'), "阿福").ToChatData(), Chat("二", "阿禄").ToChatData()};
  history.gangChatList = {Chat("帮会", "阿寿").ToChatData()};
  shorter.pmChatList = {Chat("悄悄话", "阿喜").ToChatData()};
  EXPECT_EQ(AllocationsOnceWarmed(history, shorter), 0);
}

// A record decoded, read and dropped again and again (a server request, a
// login download) takes the block the last dropped record left on its thread
// instead of a new one; a block too small for the next body is not taken, and
// a thread that ends with a block left frees it (LeakSanitizer sees it
// otherwise). Where a record's texts start says which block it has.
TEST(RecordTexts, FreshRecordsTakeTheBlockTheLastDroppedOneLeft) {
  const Bytes big = Scene(40, std::string(60, 'j')).ToArray();
  const Bytes small = Chat(std::string(90, 'c'), "阿福").ToArray();
  const auto blockOf = [](const Bytes& body) {
    const MsgSceneDataRsp rec = MsgSceneDataRsp::GetProto(body);
    EXPECT_EQ(rec.tempBaseData.size(), 40u);
    EXPECT_EQ(rec.tempBaseData[39].second, std::string(60, 'j') + "39");
    return reinterpret_cast<std::uintptr_t>(rec.tempBaseData[0].second.data());
  };
  std::thread([&] {
    const std::uintptr_t first = blockOf(big);
    EXPECT_EQ(blockOf(big), first);
    // A smaller record takes the big block, and gives it back.
    {
      const MsgChatNotify chat = MsgChatNotify::GetProto(small);
      EXPECT_EQ(chat.playerInfo.name, "阿福");
    }
    EXPECT_EQ(blockOf(big), first);
    // Two records alive at once: the second takes a block of its own.
    const MsgSceneDataRsp held = MsgSceneDataRsp::GetProto(big);
    EXPECT_NE(blockOf(big), reinterpret_cast<std::uintptr_t>(held.tempBaseData[0].second.data()));
  }).join();
  std::thread([&] {
    std::uintptr_t smallBlock = 0;
    {
      const MsgChatNotify chat = MsgChatNotify::GetProto(small);
      EXPECT_EQ(chat.chatMessage.size(), 90u);
      smallBlock = reinterpret_cast<std::uintptr_t>(chat.chatMessage.data());
    }
    const std::uintptr_t bigBlock = blockOf(big);
    EXPECT_NE(bigBlock, smallBlock);
    EXPECT_EQ(blockOf(big), bigBlock);
  }).join();
}

// Broken texts still read repaired, and truncated or hostile bodies as the
// stream reads them, wherever the first text falls.
TEST(RecordTexts, BrokenBodiesReadAsBeforeWithTheirTextsInTheBlock) {
  Bytes body = Scene(3, "abc").ToArray();
  Bytes badText = body;
  badText[8 + 4 + 2] = 0xFF;  // the first row's first text byte
  Bytes truncated = body;
  truncated.resize(body.size() - 2);
  Bytes hostile = body;
  hostile[4 + 4 + 4] = 0xFF;  // the first row's text length past the body
  hostile[4 + 4 + 5] = 0xFF;
  struct Case {
    const char* name;
    Bytes body;
    bool invalidText, truncated, malformed;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"valid", body, false, false, false, {"abc0", "abc1", "abc2"}},
      {"bad byte", badText, true, false, false, {"\uFFFDbc0", "abc1", "abc2"}},
      {"cut short", truncated, false, true, true, {"abc0", "abc1", ""}},
      {"length past the end", hostile, false, true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net::DecodeStatus st;
    MsgSceneDataRsp kept = MsgSceneDataRsp::GetProto(Scene(3, std::string(200, 'w')).ToArray());
    MsgSceneDataRsp::GetProto(c.body, kept, &st);
    EXPECT_EQ(st.invalidText, c.invalidText);
    EXPECT_EQ(st.truncated, c.truncated);
    EXPECT_EQ(st.malformed, c.malformed);
    if (!c.texts.empty()) {
      std::vector<std::string> texts;
      for (const auto& [k, v] : kept.tempBaseData) texts.push_back(v);
      EXPECT_EQ(texts, c.texts);
    }
    EXPECT_EQ(kept, MsgSceneDataRsp::GetProto(c.body));
  }
}

// The body cut inside a text, as far in as that makes it malformed (a body
// the handlers refuse after its first texts were decoded).
template <class R>
Bytes MalformedAfterItsFirstTexts(const R& rec) {
  Bytes body = rec.ToArray();
  for (size_t cut = body.size() * 3 / 4; cut > 0; --cut) {
    net::DecodeStatus st;
    (void)R::GetProto(std::span<const uint8_t>(body.data(), cut), &st);
    if (st.malformed) {
      body.resize(cut);
      return body;
    }
  }
  ADD_FAILURE() << "no cut makes the body malformed";
  return body;
}

// The game keeps lists and lines from pooled records past their handlers:
// what it kept reads as sent however many messages of the same kinds, longer,
// shorter or refused, are decoded after it.
TEST(RecordTexts, WhatTheHandlersKeepOutlivesLaterMessagesOfTheirKind) {
  NetManager& nm = Singleton<NetManager>::EmptyInstance();
  SocketDispatcher::Clear();
  ChatHandlers::RegisterAll();
  FriendHandlers::RegisterAll();
  // World lines are kept while the chat screen shows.
  auto chatOpen = SocialHooks::isHasUI.Install([](int ui) { return ui == SocialHooks::kUIChat; });
  auto deliver = [](const auto& rec) {
    SocketDispatcher::Dispatch(std::remove_cvref_t<decltype(rec)>::msgId, rec.ToArray());
  };
  MsgGetChatDataRsp history;
  history.worldChatList = {Chat("第一句", "阿福").ToChatData(), Chat(std::string(70, 'w'), "阿禄").ToChatData()};
  history.pmChatList = {Chat("悄悄话", "阿寿").ToChatData()};
  deliver(history);
  std::vector<ChatData> lines = history.worldChatList;
  for (int round = 0; round < 4; ++round) {
    const std::string text = std::string(static_cast<size_t>(10 + round * 50), static_cast<char>('a' + round));
    const MsgChatNotify push = Chat(text, "路人" + std::to_string(round));
    deliver(push);
    lines.push_back(push.ToChatData());
    const GCFriendListRsp friends = Friends(2 + round * 3, "玩家" + std::to_string(round));
    deliver(friends);
    SocketDispatcher::Dispatch(GCFriendListRsp::msgId, MalformedAfterItsFirstTexts(Friends(9, "坏人")));
    MsgGetChatDataRsp broken;
    broken.worldChatList.assign(6, Chat(std::string(50, 'x'), "坏人").ToChatData());
    SocketDispatcher::Dispatch(MsgGetChatDataRsp::msgId, MalformedAfterItsFirstTexts(broken));
    EXPECT_EQ(nm.TempFriendList, friends.friendList);
    EXPECT_EQ(nm.TempBlackList, friends.blackList);
    EXPECT_EQ(nm.TempWorldChatList, lines);
    EXPECT_EQ(nm.TempPrivateChatList, history.pmChatList);
  }
  // A second history replaces the lists; the lines pushed after it are kept.
  MsgGetChatDataRsp again;
  again.worldChatList = {Chat("又一句", "阿喜").ToChatData()};
  deliver(again);
  const MsgChatNotify last = Chat("最后", "阿乐");
  deliver(last);
  deliver(history);
  deliver(last);
  std::vector<ChatData> expected = history.worldChatList;
  expected.push_back(last.ToChatData());
  EXPECT_EQ(nm.TempWorldChatList, expected);
  SocketDispatcher::Clear();
  nm.ClearSession();
}

}  // namespace
