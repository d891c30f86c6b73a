/*
 * Declares the account records as plain structs, each tied by its Proto base to a message id and a
 * sending side. A record's Fields hands its members to io one after another, and that order is the
 * order on the wire, so adding, dropping or swapping a call changes the format for both ends. S
 * and IO are template parameters, so one list can serve different passes over a record. The result
 * codes are plain int32 values that travel in the replies' result members.
 */
#pragma once
// Registration and login, keep-alive, notices, profile changes and the wipe
// of a player's saved data. Direction: type 2 client to server, 0 server to client.
#include <cstdint>
#include <string>
#include <vector>

#include "net/protocol/ProtoCodeDef.h"
#include "net/protocol/Proto.h"

// Result codes of the init and login replies and of the profile replies.
struct LoginResult {
  // Success is 1 and not 0, so a reply left at its default result of 0 does not read as a success.
  static constexpr int32_t Success = 1;
  static constexpr int32_t AccountEmpty = 103;
  static constexpr int32_t PasswordEmpty = 104;
  static constexpr int32_t AccountNotFound = 105;
  static constexpr int32_t AccountExists = 106;
  static constexpr int32_t WrongPassword = 113;
  // From here on there is one code for each thing the change requests below carry: name, head id
  // and description.
  static constexpr int32_t NameUnchanged = 30004;
  static constexpr int32_t HeadIdUnchanged = 30005;
  static constexpr int32_t DescribeUnchanged = 30006;
};

// Two int32 members make a body of 8 bytes, so the whole frame has len 18 + 8 = 26. Neither member
// is a message id, so the body alone does not name the request that failed.
struct MsgError : Proto<MsgError, ProtoCodeDef::MsgErrorId, net::kServerType> {
  int32_t m_errcode = 0;
  int32_t m_param = 0;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.m_errcode);
    io(s.m_param);
  }
  bool operator==(const MsgError&) const = default;
};

// One request serves both registering and logging in, and entry picks between them. It is a text,
// so it is compared with "1" and not with the number 1. An empty text still takes 2 bytes on the
// wire, so the smallest body is 6 * 2 = 12 bytes.
struct MsgInitReq : Proto<MsgInitReq, ProtoCodeDef::MsgInitReq, net::kClientType> {
  RecordText entry;  // "1" register, "2" log in
  RecordText account;
  RecordText passwd;
  RecordText channelId;
  RecordText stime;
  RecordText flag;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.entry);
    io(s.account);
    io(s.passwd);
    io(s.channelId);
    io(s.stime);
    io(s.flag);
  }
  bool operator==(const MsgInitReq&) const = default;
};

// The result comes last, behind three texts of varying length, so it has no fixed offset: the
// members before it must be read first. With empty texts the body is 2 + 8 + 2 + 2 + 4 = 18 bytes.
struct MsgInitRsp : Proto<MsgInitRsp, ProtoCodeDef::MsgInitRsp, net::kServerType> {
  RecordText entry;
  int64_t playerId = 0;
  RecordText account;
  RecordText passwd;  // our server puts a one-time login ticket here, never the password
  int32_t result = 0;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.entry);
    io(s.playerId);
    io(s.account);
    io(s.passwd);
    io(s.result);
  }
  bool operator==(const MsgInitRsp&) const = default;
};

// Carries the player id beside the account. With both texts empty the body is 8 + 4 + 2 + 2 = 16
// bytes.
struct MsgLoginReq : Proto<MsgLoginReq, ProtoCodeDef::MsgLoginReq, net::kClientType> {
  int64_t playerId = 0;
  int32_t backId = 0;
  RecordText account;
  RecordText passwd;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.playerId);
    io(s.backId);
    io(s.account);
    io(s.passwd);
  }
  bool operator==(const MsgLoginReq&) const = default;
};

// Here the result comes first, unlike in MsgInitRsp, so the two replies cannot share a Fields
// list. The smallest body is 36 bytes: six int32 members (24), gangId (8) and two empty texts (4).
struct MsgLoginRsp : Proto<MsgLoginRsp, ProtoCodeDef::MsgLoginRsp, net::kServerType> {
  int32_t result = 0;
  // A flag held as int32: the member's type sets its width on the wire, so narrowing it would
  // shift what follows.
  int32_t isFirstLogin = 0;
  int32_t nowtime = 0;
  RecordText roleName;
  int32_t level = 0;
  int32_t headId = 0;
  int64_t gangId = 0;
  RecordText gangName;
  int32_t gangIcon = 0;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.result);
    io(s.isFirstLogin);
    io(s.nowtime);
    io(s.roleName);
    io(s.level);
    io(s.headId);
    io(s.gangId);
    io(s.gangName);
    io(s.gangIcon);
  }
  bool operator==(const MsgLoginRsp&) const = default;
};

// There is no result member; the reply holds only the name and the id. The id constant is called
// MsgCreateRoleRsp, so a search for the struct's name does not find it.
struct GCCreateRoleRsp : Proto<GCCreateRoleRsp, ProtoCodeDef::MsgCreateRoleRsp, net::kServerType> {
  RecordText roleName;
  int64_t playerId = 0;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.roleName);
    io(s.playerId);
  }
  bool operator==(const GCCreateRoleRsp&) const = default;
};

// The body is one int32, which makes a frame of 18 + 4 = 22 bytes.
struct MsgPing : Proto<MsgPing, ProtoCodeDef::MsgPing, net::kClientType> {
  int32_t nowtime = 0;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.nowtime);
  }
  bool operator==(const MsgPing&) const = default;
};

// Same body as MsgPing, but a type of its own, because the message id and the direction are part
// of the Proto base.
struct MsgPong : Proto<MsgPong, ProtoCodeDef::MsgPong, net::kServerType> {
  int32_t nowtime = 0;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.nowtime);
  }
  bool operator==(const MsgPong&) const = default;
};

// The result is unsigned here, while the other records in this header use int32_t for theirs.
struct CGHeartBeatReturnReq : Proto<CGHeartBeatReturnReq, ProtoCodeDef::CGHeartBeatReturnReq, net::kClientType> {
  uint32_t result = 0;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.result);
  }
  bool operator==(const CGHeartBeatReturnReq&) const = default;
};

struct MsgChangeRoleDescribeReq
    : Proto<MsgChangeRoleDescribeReq, ProtoCodeDef::MsgChangeRoleDescribeReq, net::kClientType> {
  RecordText roleDescribe;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.roleDescribe);
  }
  bool operator==(const MsgChangeRoleDescribeReq&) const = default;
};

// Returns the text along with the result, so a handler can take the description from the reply
// itself.
struct MsgChangeRoleDescribeRsp
    : Proto<MsgChangeRoleDescribeRsp, ProtoCodeDef::MsgChangeRoleDescribeRsp, net::kServerType> {
  int32_t result = 0;
  RecordText roleDescribe;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.result);
    io(s.roleDescribe);
  }
  bool operator==(const MsgChangeRoleDescribeRsp&) const = default;
};

struct MsgChangeNameReq : Proto<MsgChangeNameReq, ProtoCodeDef::MsgChangeNameReq, net::kClientType> {
  RecordText playerName;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.playerName);
  }
  bool operator==(const MsgChangeNameReq&) const = default;
};

// The request calls its text playerName and this reply roleName. Member names never reach the
// wire; only order and types must match the other end.
struct MsgChangeNameRsp : Proto<MsgChangeNameRsp, ProtoCodeDef::MsgChangeNameRsp, net::kServerType> {
  int32_t result = 0;
  RecordText roleName;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.result);
    io(s.roleName);
  }
  bool operator==(const MsgChangeNameRsp&) const = default;
};

// An empty Fields means an empty body: the frame is the header alone, with len 18, the smallest
// that FrameReader accepts.
struct MsgNoticeReq : Proto<MsgNoticeReq, ProtoCodeDef::MsgNoticeReq, net::kClientType> {
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S&, IO&) {}
  bool operator==(const MsgNoticeReq&) const = default;
};

struct MsgNoticeRsp : Proto<MsgNoticeRsp, ProtoCodeDef::MsgNoticeRsp, net::kServerType> {
  int32_t lenArray = 0;
  std::vector<RecordText> tempBaseData;  // the notice texts
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    // The count and the list go through one call, so they are handled together. The defaulted
    // comparison includes lenArray too: two records with equal texts but different counts are
    // unequal.
    io.CountedList(s.lenArray, s.tempBaseData);
  }
  bool operator==(const MsgNoticeRsp&) const = default;
};

struct MsgChangeHeadIdReq : Proto<MsgChangeHeadIdReq, ProtoCodeDef::MsgChangeHeadIdReq, net::kClientType> {
  int32_t headId = 0;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.headId);
  }
  bool operator==(const MsgChangeHeadIdReq&) const = default;
};

// Both members are int32 of equal width, so swapping the two calls would still decode, but with
// the values exchanged.
struct MsgChangeHeadIdRsp : Proto<MsgChangeHeadIdRsp, ProtoCodeDef::MsgChangeHeadIdRsp, net::kServerType> {
  int32_t result = 0;
  int32_t headId = 0;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.result);
    io(s.headId);
  }
  bool operator==(const MsgChangeHeadIdRsp&) const = default;
};

// The body is empty, so no player id travels in it.
struct MsgClearPlayerReq : Proto<MsgClearPlayerReq, ProtoCodeDef::MsgClearPlayerReq, net::kClientType> {
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S&, IO&) {}
  bool operator==(const MsgClearPlayerReq&) const = default;
};

struct MsgClearPlayerRsp : Proto<MsgClearPlayerRsp, ProtoCodeDef::MsgClearPlayerRsp, net::kServerType> {
  int32_t result = 0;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.result);
  }
  bool operator==(const MsgClearPlayerRsp&) const = default;
};

// Second records for 9011 and 9012, same bodies; not used by the game.
struct MsgClearAllDataReq : Proto<MsgClearAllDataReq, ProtoCodeDef::MsgClearPlayerReq, net::kClientType> {
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S&, IO&) {}
  bool operator==(const MsgClearAllDataReq&) const = default;
};

// Shares its message id with MsgClearPlayerRsp, so a dispatch by id cannot tell them apart, and a
// layout change must be made in both.
struct MsgClearAllDataRsp : Proto<MsgClearAllDataRsp, ProtoCodeDef::MsgClearPlayerRsp, net::kServerType> {
  int32_t result = 0;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.result);
  }
  bool operator==(const MsgClearAllDataRsp&) const = default;
};
