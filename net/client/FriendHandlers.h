#pragma once
// The handlers of the friend messages the server sends: they keep the friend,
// blacklist, recommendation and pending-request lists of NetManager and tell
// the friends screen and the red points what changed. Main thread only.
#include <cstdint>
#include <vector>

class FriendHandlers {
 public:
  using Bytes = std::vector<uint8_t>;

  static void OnGCFriendListRsp(const Bytes& msg);                // 3101
  static void OnGCAddFriendRsp(const Bytes& msg);                 // 3103
  static void OnGCFriendRequestNotify(const Bytes& msg);          // 3115
  static void OnGCAddBlacklistRsp(const Bytes& msg);              // 3105
  static void OnGCRemoveBlacklistRsp(const Bytes& msg);           // 3109
  static void OnGCRemoveFriendRsp(const Bytes& msg);              // 3107
  static void OnGCSearchFriendRsp(const Bytes& msg);              // 3111
  static void OnGCFriendRecommendRsp(const Bytes& msg);           // 3113
  static void OnGCFriendRecommendRemoveNotify(const Bytes& msg);  // 3129
  static void OnGCFriendApplyListRsp(const Bytes& msg);           // 3123
  static void OnGCFriendApplyRemoveNotify(const Bytes& msg);      // 3120
  static void OnGCFriendRequestEchoRsp(const Bytes& msg);         // 3127
  static void OnGCSearchFriendByPlayerIdRsp(const Bytes& msg);    // 3132, never registered
  static void OnGCFriendOnlineNotify(const Bytes& msg);           // 3133
  // The error record (104) answering a friend request.
  static void OnMsgError(const Bytes& msg);

  // Error codes of a friend request the server did not pass on.
  static constexpr int32_t kInboxFull = 7, kRequestsTooFast = 8;

  // Registers the hub's twelve in its order, then the online notice and the
  // error record; 3132 stays unregistered.
  static void RegisterAll();
  static void RemoveAll();
};
