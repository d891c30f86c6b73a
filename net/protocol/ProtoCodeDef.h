/*
 * Names the 16-bit numbers that end a frame header and tell which record its body holds. The
 * record templates take these constants as their Id argument, so they have to be compile-time
 * values, and DecodeById compares an incoming id with the same numbers through each record's
 * msgId. They are wire values: changing one breaks communication with a peer that still uses the
 * old number. A small table and a lookup at the end single out the uploads of saved data.
 */
#pragma once
// Message ids of the game protocol.
#include <cstdint>

class ProtoCodeDef {
 public:
  static constexpr uint16_t UnknownMSG = 0;
  // The kick notice has no record; BuildEmptyFrame makes its frame, which is just a header.
  static constexpr uint16_t MsgKickRsp = 100;
  static constexpr uint16_t MsgInitReq = 106;
  static constexpr uint16_t MsgInitRsp = 107;
  static constexpr uint16_t MsgLoginReq = 108;
  static constexpr uint16_t MsgLoginRsp = 109;
  static constexpr uint16_t MsgCreateRoleReq = 110;
  static constexpr uint16_t MsgCreateRoleRsp = 111;
  static constexpr uint16_t MsgPing = 198;
  static constexpr uint16_t MsgPong = 199;
  static constexpr uint16_t CGHeartBeatReturnReq = 200;
  static constexpr uint16_t MsgChatReq = 2500;
  static constexpr uint16_t MsgChatNotify = 2501;
  static constexpr uint16_t MsgGetChatDataReq = 2504;
  static constexpr uint16_t MsgGetChatDataRsp = 2505;
  static constexpr uint16_t MsgChatRsp = 2506;
  static constexpr uint16_t MsgOneChatDataNotify = 2541;
  // In this range a reply's id is its request's plus one, as with 3100 and 3101, but notices such
  // as 3115 have no request. Parity does not give the direction, since the request 3131 is odd;
  // the record's type does.
  static constexpr uint16_t CGFriendListReq = 3100;
  static constexpr uint16_t GCFriendListRsp = 3101;
  static constexpr uint16_t CGAddFriendReq = 3102;
  static constexpr uint16_t GCAddFriendRsp = 3103;
  static constexpr uint16_t CGAddBlacklistReq = 3104;
  static constexpr uint16_t GCAddBlacklistRsp = 3105;
  static constexpr uint16_t CGRemoveFriendReq = 3106;
  static constexpr uint16_t GCRemoveFriendRsp = 3107;
  static constexpr uint16_t CGRemoveBlacklistReq = 3108;
  static constexpr uint16_t GCRemoveBlacklistRsp = 3109;
  static constexpr uint16_t CGSearchFriendReq = 3110;
  static constexpr uint16_t GCSearchFriendRsp = 3111;
  static constexpr uint16_t CGFriendRecommendReq = 3112;
  static constexpr uint16_t GCFriendRecommendRsp = 3113;
  static constexpr uint16_t GCFriendRequestNotify = 3115;
  static constexpr uint16_t GCFriendApplyRemoveNotify = 3120;
  static constexpr uint16_t CGFriendApplyListReq = 3122;
  static constexpr uint16_t GCFriendApplyListRsp = 3123;
  static constexpr uint16_t CGFriendRequestEchoReq = 3126;
  static constexpr uint16_t GCFriendRequestEchoRsp = 3127;
  static constexpr uint16_t GCFriendRecommendRemoveNotify = 3129;
  static constexpr uint16_t CGSearchFriendByPlayerIdReq = 3131;
  static constexpr uint16_t GCSearchFriendByPlayerIdRsp = 3132;
  // A friend logged in or out: the record with its new online state.
  static constexpr uint16_t GCFriendOnlineNotify = 3133;
  static constexpr uint16_t MsgBaseDataReq = 8001;
  static constexpr uint16_t MsgBaseDataRsp = 8002;
  static constexpr uint16_t MsgDetailDataReq = 8003;
  static constexpr uint16_t MsgDetailDataRsp = 8004;
  static constexpr uint16_t MsgItemDataReq = 8005;
  static constexpr uint16_t MsgItemDataRsp = 8006;
  static constexpr uint16_t MsgTaskDataReq = 8007;
  static constexpr uint16_t MsgTaskDataRsp = 8008;
  static constexpr uint16_t MsgSceneDataReq = 8009;
  static constexpr uint16_t MsgSceneDataRsp = 8010;
  static constexpr uint16_t MsgDeleteDataReq = 8011;
  static constexpr uint16_t MsgDeleteDataRsp = 8012;
  // The upload ids run from 8101 to 8111 in steps of two, and the even numbers between them have
  // no constant here.
  static constexpr uint16_t MsgBaseDataSave = 8101;
  static constexpr uint16_t MsgDetailDataSave = 8103;
  static constexpr uint16_t MsgItemDataSave = 8105;
  static constexpr uint16_t MsgTaskDataSave = 8107;
  static constexpr uint16_t MsgSceneDataSave = 8109;
  static constexpr uint16_t MsgDeleteDataSave = 8111;
  static constexpr uint16_t MsgChangeRoleDescribeReq = 8241;
  static constexpr uint16_t MsgChangeRoleDescribeRsp = 8242;
  static constexpr uint16_t MsgChangeNameReq = 9001;
  static constexpr uint16_t MsgChangeNameRsp = 9002;
  static constexpr uint16_t MsgNoticeReq = 9005;
  static constexpr uint16_t MsgNoticeRsp = 9006;
  static constexpr uint16_t MsgChangeHeadIdReq = 9009;
  static constexpr uint16_t MsgChangeHeadIdRsp = 9010;
  // Two records share this id and two share 9012, so the number alone does not settle the type.
  // DecodeById runs both decoders and reports the status of the one listed first in AllRecords.
  static constexpr uint16_t MsgClearPlayerReq = 9011;
  static constexpr uint16_t MsgClearPlayerRsp = 9012;

  // The error record's id; it has no constant of its own in the catalogue.
  static constexpr uint16_t MsgErrorId = 104;

  // The uploads of saved data: the server stores them and answers none; the
  // client keeps each until a later ping is answered.
  static constexpr uint16_t kSaveMessages[] = {MsgBaseDataSave, MsgDetailDataSave, MsgItemDataSave,
                                               MsgTaskDataSave, MsgSceneDataSave,  MsgDeleteDataSave};
  // Scans the table above, so a new kind of upload has to be added there to be recognised. 8103,
  // the upload of detail data, gives true; 8003, the request for it, gives false.
  static constexpr bool IsSaveMessage(uint16_t id) {
    for (uint16_t save : kSaveMessages)
      if (id == save) return true;
    return false;
  }
};
