#pragma once
// Every message record of the protocol, and the list of them.
#include <cstdint>
#include <span>

#include "net/protocol/AccountMessages.h"
#include "net/protocol/ChatMessages.h"
#include "net/protocol/FriendMessages.h"
#include "net/protocol/SaveDataMessages.h"

namespace net {

template <class... T>
struct TypeList {
  template <class F>
  static void ForEach(F&& f) {
    (f.template operator()<T>(), ...);
  }
  static constexpr size_t size = sizeof...(T);
};

using AllRecords = TypeList<
    // account and profile
    MsgError, MsgInitReq, MsgInitRsp, MsgLoginReq, MsgLoginRsp, GCCreateRoleRsp, MsgPing, MsgPong,
    CGHeartBeatReturnReq, MsgChangeRoleDescribeReq, MsgChangeRoleDescribeRsp, MsgChangeNameReq, MsgChangeNameRsp,
    MsgNoticeReq, MsgNoticeRsp, MsgChangeHeadIdReq, MsgChangeHeadIdRsp, MsgClearPlayerReq, MsgClearPlayerRsp,
    MsgClearAllDataReq, MsgClearAllDataRsp,
    // save data
    MsgBaseDataReq, MsgBaseDataRsp, MsgDetailDataReq, MsgDetailDataRsp, MsgItemDataReq, MsgItemDataRsp,
    MsgTaskDataReq, MsgTaskDataRsp, MsgSceneDataReq, MsgSceneDataRsp, MsgDeleteDataReq, MsgDeleteDataRsp,
    MsgBaseDataSave, MsgDetailDataSave, MsgItemDataSave, MsgTaskDataSave, MsgSceneDataSave, MsgDeleteDataSave,
    // chat
    MsgChatReq, MsgChatNotify, MsgGetChatDataReq, MsgGetChatDataRsp, MsgChatRsp, MsgOneChatDataNotify,
    // friends
    CGFriendListReq, GCFriendListRsp, CGAddFriendReq, GCAddFriendRsp, CGAddBlacklistReq, GCAddBlacklistRsp,
    CGRemoveFriendReq, GCRemoveFriendRsp, CGRemoveBlacklistReq, GCRemoveBlacklistRsp, CGSearchFriendReq,
    GCSearchFriendRsp, CGFriendRecommendReq, GCFriendRecommendRsp, GCFriendRequestNotify, GCFriendApplyRemoveNotify,
    CGFriendApplyListReq, GCFriendApplyListRsp, CGFriendRequestEchoReq, GCFriendRequestEchoRsp,
    GCFriendRecommendRemoveNotify, CGSearchFriendByPlayerIdReq, GCSearchFriendByPlayerIdRsp,
    GCFriendOnlineNotify>;

// Decodes the body with every record of that id (9011 and 9012 have two);
// false when no record has the id. For fuzzing and diagnostics.
bool DecodeById(uint16_t msgId, std::span<const uint8_t> body, DecodeStatus* status = nullptr);

}  // namespace net
