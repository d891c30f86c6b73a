/*
 * Declares the friend messages as plain records whose static Fields template names the wire
 * members once. Encoding, decoding and size counting all walk that one list, so the order of the
 * io calls is the byte order on the wire. Body shapes that several messages share are templates in
 * net that take the concrete record as Derived; a message built on one adds its id and its
 * equality. ToArray, GetProto and BodySize come from the Proto base, which also fixes the
 * direction through its Type argument.
 */
#pragma once
// Friends, blocked players, friend requests, recommendations and searches.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "net/protocol/ProtoCodeDef.h"
#include "net/protocol/Proto.h"

// One other player; two records describe the same player when their playerIds are equal.
struct PlayerFriend : net::WireTag {
  int64_t playerId = 0;
  uint16_t isOnline = 0;
  RecordText roleName;
  int32_t level = 0;
  int32_t headId = 0;
  int64_t lastLogoutTime = 0;
  int32_t relationValue = 0;
  int32_t cityProsperity = 0;
  int64_t gangId = 0;
  RecordText gangName;
  uint32_t gangIcon = 0;
  RecordText roleDescribe;
  std::vector<int32_t> decorateData;
  std::map<int32_t, int32_t> achieveData;  // a repeated key keeps its last value
  // The order of these calls, not that of the declarations, decides the layout. Moving or
  // inserting one shifts the fields behind it, so both ends of the connection have to change
  // together.
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.playerId);
    io(s.isOnline);
    io(s.roleName);
    io(s.level);
    io(s.headId);
    io(s.lastLogoutTime);
    io(s.relationValue);
    io(s.cityProsperity);
    io(s.gangId);
    io(s.gangName);
    io(s.gangIcon);
    io(s.roleDescribe);
    // Lists are preceded by a count field. One with too many elements for it makes BodySize return
    // nullopt, and BuildFrame then refuses the whole message.
    net::List16(io, s.decorateData);
    net::Map16(io, s.achieveData);
  }
  // Compares every field, so two snapshots of one player taken at level 10 and level 11 are
  // unequal. To find a player in a list, compare playerId instead.
  bool operator==(const PlayerFriend&) const = default;
};

// Summary of another player; no message carries it.
struct PlayerInterData {
  int64_t playerId = 0;
  // A std::string owns its characters, so this summary can outlive a decoded record it was filled
  // from, whereas a decoded RecordText lives in that record's memory.
  std::string roleName;
  int32_t level = 0;
  int32_t headId = 0;
  int64_t gangId = 0;
  std::string gangName;
  uint32_t gangIcon = 0;
  int32_t kind = 0;
};

namespace net {

// A request that is fully told by its id: Fields visits nothing, so BuildFrame yields the 18-byte
// header alone.
template <class Derived, uint16_t Id>
struct FriendEmptyRequest : Proto<Derived, Id, kClientType> {
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S&, IO&) {}
  // Two requests of one type compare equal even if their len differs, since the Proto base leaves
  // header fields out.
  bool operator==(const FriendEmptyRequest&) const = default;
};

// One body for requests whose meaning lies in msgId: 3102 and 3106 with the same playerId have
// identical body bytes.
template <class Derived, uint16_t Id>
struct PlayerIdRequest : Proto<Derived, Id, kClientType> {
  int64_t playerId = 0;
  // The encoder and the size counter pass a const record and the decoder a mutable one; S is
  // deduced as either, so one list serves all three.
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.playerId);
  }
  bool operator==(const PlayerIdRequest&) const = default;
};

// A server message carrying one friend record.
template <class Derived, uint16_t Id>
struct FriendRecordMessage : Proto<Derived, Id, kServerType> {
  // After a decode its texts live in the textMemory of the enclosing message, so copy them out
  // before decoding into that message again.
  PlayerFriend m_pf;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.m_pf);
  }
  bool operator==(const FriendRecordMessage&) const = default;
};

// Type is a parameter because the client's answer and the server's reply share this layout; a
// change to Fields alters both 3126 and 3127.
template <class Derived, uint16_t Id, int32_t Type>
struct RequestEchoBody : Proto<Derived, Id, Type> {
  uint16_t agree = 0;  // 1 accepted, 0 refused
  // One agree value covers the whole list, so accepting some players and refusing others takes two
  // messages.
  std::vector<int64_t> playerIdList;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.agree);
    net::List16(io, s.playerIdList);
  }
  bool operator==(const RequestEchoBody&) const = default;
};

}  // namespace net

// Takes the type name because a defaulted member operator== must name its own class as the
// parameter. The comparison includes the base, where the Proto part returns true and the body
// fields decide.
#define NET_RECORD_EQ(T) \
  bool operator==(const T&) const = default;

// The struct and its id constant share a name; the ProtoCodeDef qualifier selects the number,
// 3100.
struct CGFriendListReq : net::FriendEmptyRequest<CGFriendListReq, ProtoCodeDef::CGFriendListReq> {
  NET_RECORD_EQ(CGFriendListReq)
};

struct GCFriendListRsp : Proto<GCFriendListRsp, ProtoCodeDef::GCFriendListRsp, net::kServerType> {
  std::vector<PlayerFriend> friendList;
  std::vector<PlayerFriend> blackList;
  // Declared by the record but not on the wire; the reader leaves them empty.
  std::vector<int64_t> canReceiveGiftPlayerIdList;
  // Fields does not visit these lists but operator== compares them, so a record with an id in one
  // differs from a fresh decode of its own bytes.
  std::vector<int64_t> sendGiftPlayerIdList;
  std::vector<int64_t> receivePlayerIdList;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    // Both lists have the same element type and are told apart by order alone. With these two
    // lines swapped on one end, a body would still decode, but blocked players would land in
    // friendList.
    net::List16(io, s.friendList);
    net::List16(io, s.blackList);
  }
  NET_RECORD_EQ(GCFriendListRsp)
};

struct CGAddFriendReq : net::PlayerIdRequest<CGAddFriendReq, ProtoCodeDef::CGAddFriendReq> {
  NET_RECORD_EQ(CGAddFriendReq)
};
// The body is the friend record alone, with no result code beside it.
struct GCAddFriendRsp : net::FriendRecordMessage<GCAddFriendRsp, ProtoCodeDef::GCAddFriendRsp> {
  NET_RECORD_EQ(GCAddFriendRsp)
};
struct CGAddBlacklistReq : net::PlayerIdRequest<CGAddBlacklistReq, ProtoCodeDef::CGAddBlacklistReq> {
  NET_RECORD_EQ(CGAddBlacklistReq)
};
struct GCAddBlacklistRsp : net::FriendRecordMessage<GCAddBlacklistRsp, ProtoCodeDef::GCAddBlacklistRsp> {
  NET_RECORD_EQ(GCAddBlacklistRsp)
};
struct CGRemoveFriendReq : net::PlayerIdRequest<CGRemoveFriendReq, ProtoCodeDef::CGRemoveFriendReq> {
  NET_RECORD_EQ(CGRemoveFriendReq)
};
// Has the same layout as GCAddFriendRsp; id 3107 against 3103 is what tells a removal from an
// addition.
struct GCRemoveFriendRsp : net::FriendRecordMessage<GCRemoveFriendRsp, ProtoCodeDef::GCRemoveFriendRsp> {
  NET_RECORD_EQ(GCRemoveFriendRsp)
};
struct CGRemoveBlacklistReq : net::PlayerIdRequest<CGRemoveBlacklistReq, ProtoCodeDef::CGRemoveBlacklistReq> {
  NET_RECORD_EQ(CGRemoveBlacklistReq)
};
struct GCRemoveBlacklistRsp
    : net::FriendRecordMessage<GCRemoveBlacklistRsp, ProtoCodeDef::GCRemoveBlacklistRsp> {
  NET_RECORD_EQ(GCRemoveBlacklistRsp)
};

struct CGSearchFriendReq : Proto<CGSearchFriendReq, ProtoCodeDef::CGSearchFriendReq, net::kClientType> {
  // The limit counts UTF-8 bytes, not characters: 21845 three-byte characters make 65535 bytes and
  // fit, one more makes ToArray throw and BuildFrame refuse.
  RecordText playerName;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.playerName);
  }
  NET_RECORD_EQ(CGSearchFriendReq)
};
// playerId 0 in the record: no player matched.
struct GCSearchFriendRsp : net::FriendRecordMessage<GCSearchFriendRsp, ProtoCodeDef::GCSearchFriendRsp> {
  NET_RECORD_EQ(GCSearchFriendRsp)
};

struct CGFriendRecommendReq
    : Proto<CGFriendRecommendReq, ProtoCodeDef::CGFriendRecommendReq, net::kClientType> {
  int16_t operate = 0;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.operate);
  }
  NET_RECORD_EQ(CGFriendRecommendReq)
};

struct GCFriendRecommendRsp
    : Proto<GCFriendRecommendRsp, ProtoCodeDef::GCFriendRecommendRsp, net::kServerType> {
  std::vector<PlayerFriend> recomendFriendList;
  int16_t operate = 0;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    net::List16(io, s.recomendFriendList);
    // Comes after the list, so its offset varies with the records before it and it cannot be read
    // without walking them.
    io(s.operate);
  }
  NET_RECORD_EQ(GCFriendRecommendRsp)
};

struct GCFriendRequestNotify
    : net::FriendRecordMessage<GCFriendRequestNotify, ProtoCodeDef::GCFriendRequestNotify> {
  NET_RECORD_EQ(GCFriendRequestNotify)
};

// Has the one-id body of PlayerIdRequest, but that template is fixed to kClientType, so the field
// is spelled out here for a server message.
struct GCFriendApplyRemoveNotify
    : Proto<GCFriendApplyRemoveNotify, ProtoCodeDef::GCFriendApplyRemoveNotify, net::kServerType> {
  int64_t playerId = 0;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.playerId);
  }
  NET_RECORD_EQ(GCFriendApplyRemoveNotify)
};

struct CGFriendApplyListReq : net::FriendEmptyRequest<CGFriendApplyListReq, ProtoCodeDef::CGFriendApplyListReq> {
  NET_RECORD_EQ(CGFriendApplyListReq)
};

struct GCFriendApplyListRsp
    : Proto<GCFriendApplyListRsp, ProtoCodeDef::GCFriendApplyListRsp, net::kServerType> {
  std::vector<PlayerFriend> applyList;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    net::List16(io, s.applyList);
  }
  NET_RECORD_EQ(GCFriendApplyListRsp)
};

struct CGFriendRequestEchoReq
    : net::RequestEchoBody<CGFriendRequestEchoReq, ProtoCodeDef::CGFriendRequestEchoReq, net::kClientType> {
  NET_RECORD_EQ(CGFriendRequestEchoReq)
};
struct GCFriendRequestEchoRsp
    : net::RequestEchoBody<GCFriendRequestEchoRsp, ProtoCodeDef::GCFriendRequestEchoRsp, net::kServerType> {
  NET_RECORD_EQ(GCFriendRequestEchoRsp)
};

struct GCFriendRecommendRemoveNotify
    : net::FriendRecordMessage<GCFriendRecommendRemoveNotify, ProtoCodeDef::GCFriendRecommendRemoveNotify> {
  NET_RECORD_EQ(GCFriendRecommendRemoveNotify)
};

// Holds a number where CGSearchFriendReq holds text, so the two searches need separate ids, 3131
// and 3110.
struct CGSearchFriendByPlayerIdReq
    : net::PlayerIdRequest<CGSearchFriendByPlayerIdReq, ProtoCodeDef::CGSearchFriendByPlayerIdReq> {
  NET_RECORD_EQ(CGSearchFriendByPlayerIdReq)
};
struct GCSearchFriendByPlayerIdRsp
    : net::FriendRecordMessage<GCSearchFriendByPlayerIdRsp, ProtoCodeDef::GCSearchFriendByPlayerIdRsp> {
  NET_RECORD_EQ(GCSearchFriendByPlayerIdRsp)
};

struct GCFriendOnlineNotify : net::FriendRecordMessage<GCFriendOnlineNotify, ProtoCodeDef::GCFriendOnlineNotify> {
  NET_RECORD_EQ(GCFriendOnlineNotify)
};

#undef NET_RECORD_EQ
