#pragma once
// Chat: the line record with its sender, the requests and the server's replies and pushes.
#include <cstdint>
#include <string>
#include <vector>

#include "net/protocol/ProtoCodeDef.h"
#include "net/protocol/Proto.h"

class ChatChannel {
 public:
  static constexpr int32_t eChatChannelWorld = 1;
  static constexpr int32_t eChatChannelGang = 2;
  static constexpr int32_t eChatChannelPM = 3;
};

class ChatType {
 public:
  static constexpr int32_t eChatChannelWorldNormal = 1;
  static constexpr int32_t eChatChannelWorldInvite = 2;
  static constexpr int32_t eChatChannelWorldBarrage = 3;
  static constexpr int32_t eChatChannelGangNormal = 4;
  static constexpr int32_t eChatChannelGangPresentHP = 5;
  static constexpr int32_t eChatChannelPMNormal = 6;
  static constexpr int32_t eChatChannelPMPresentHP = 7;
};

// The sender of a chat line.
struct ChatPlayerInfo : net::WireTag {
  int64_t playerId = 0;
  RecordText name;
  int32_t headId = 0;
  int32_t level = 0;
  int64_t gangId = 0;
  RecordText gangName;
  int32_t gangIcon = 0;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.playerId);
    io(s.name);
    io(s.headId);
    io(s.level);
    io(s.gangId);
    io(s.gangName);
    io(s.gangIcon);
  }
  bool operator==(const ChatPlayerInfo&) const = default;
};

// The fields of one chat line, shared by the line record and its push.
struct ChatLine {
  int32_t time = 0;  // seconds since 1970 (UTC)
  int16_t channel = 0;
  int16_t chattype = 0;
  int32_t index = 0;
  uint16_t count = 0;
  RecordText chatMessage;
  int64_t toPlayerId = 0;
  ChatPlayerInfo playerInfo;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.time);
    io(s.channel);
    io(s.chattype);
    io(s.index);
    io(s.count);
    io(s.chatMessage);
    io(s.toPlayerId);
    io(s.playerInfo);
  }
  bool operator==(const ChatLine&) const = default;
};

// One chat line; on the wire its sender always follows it (56 bytes at least).
struct ChatData : net::WireTag, ChatLine {
  bool operator==(const ChatData&) const = default;
};

struct MsgChatReq : Proto<MsgChatReq, ProtoCodeDef::MsgChatReq, net::kClientType> {
  int16_t channel = 0;
  int16_t chattype = 0;
  int32_t index = 0;
  uint16_t count = 0;
  RecordText chatMessage;
  int64_t toPlayerId = 0;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.channel);
    io(s.chattype);
    io(s.index);
    io(s.count);
    io(s.chatMessage);
    io(s.toPlayerId);
  }
  bool operator==(const MsgChatReq&) const = default;
};

// A line pushed to this player: the eight fields of ChatData.
struct MsgChatNotify : Proto<MsgChatNotify, ProtoCodeDef::MsgChatNotify, net::kServerType>, ChatLine {
  bool operator==(const MsgChatNotify&) const = default;

  ChatData ToChatData() const {
    ChatData d;
    static_cast<ChatLine&>(d) = *this;
    return d;
  }
  static MsgChatNotify FromChatData(const ChatData& d) {
    MsgChatNotify m;
    static_cast<ChatLine&>(m) = d;
    return m;
  }
};

struct MsgGetChatDataReq : Proto<MsgGetChatDataReq, ProtoCodeDef::MsgGetChatDataReq, net::kClientType> {
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S&, IO&) {}
  bool operator==(const MsgGetChatDataReq&) const = default;
};

// The history: world, gang and private lists, each an int16 count and its lines.
struct MsgGetChatDataRsp : Proto<MsgGetChatDataRsp, ProtoCodeDef::MsgGetChatDataRsp, net::kServerType> {
  std::vector<ChatData> worldChatList;
  std::vector<ChatData> gangChatList;
  std::vector<ChatData> pmChatList;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    net::List16(io, s.worldChatList);
    net::List16(io, s.gangChatList);
    net::List16(io, s.pmChatList);
  }
  bool operator==(const MsgGetChatDataRsp&) const = default;
};

// The answer to this player's own line.
struct MsgChatRsp : Proto<MsgChatRsp, ProtoCodeDef::MsgChatRsp, net::kServerType> {
  uint32_t result = 0;
  ChatData chdata;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.result);
    io(s.chdata);
  }
  bool operator==(const MsgChatRsp&) const = default;
};

struct MsgOneChatDataNotify : Proto<MsgOneChatDataNotify, ProtoCodeDef::MsgOneChatDataNotify, net::kServerType> {
  uint16_t channel = 0;
  uint16_t chattype = 0;
  uint16_t index = 0;
  uint16_t count = 0;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.channel);
    io(s.chattype);
    io(s.index);
    io(s.count);
  }
  bool operator==(const MsgOneChatDataNotify&) const = default;
};
