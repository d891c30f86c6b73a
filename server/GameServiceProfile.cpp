// Renaming, the portrait, the self-description and the wipe.
#include "server/ServiceInternal.h"

#include "net/protocol/RoleName.h"

namespace server {

using namespace svc;

// Answers profile requests in one pattern: the stored profile is loaded first, the reply starts
// out with the stored value, and the new value replaces it only on the success path. The client
// can therefore read that field as the current state whatever the result says. Refusals by rule
// travel in the reply's result, while a missing profile or a body that does not decode is answered
// with an Error.
void GameService::OnProfile(Peer& peer, const net::Frame& f) {
  const int64_t me = peer.playerId;
  const auto profile = db_.GetProfile(me);
  if (!profile) return Error(peer, ErrorCode::ServerFailure, f.msgId);
  switch (f.msgId) {
    case ProtoCodeDef::MsgChangeNameReq: {
      MsgChangeNameReq req;
      if (!Decode(f, req)) return Error(peer, ErrorCode::MalformedBody, f.msgId);
      MsgChangeNameRsp rsp;
      rsp.roleName = profile->roleName;
      // The client's own rule: a name it would have stripped never came from it.
      if (req.playerName.empty() || req.playerName.size() > TextLimits::RoleName ||
          !net::rolename::Acceptable(req.playerName) || net::rolename::Fold(req.playerName).empty()) {
        rsp.result = ServerResult::NameInvalid;
      } else if (req.playerName == profile->roleName) {
        // Tested before the write, so that a player sending their own name does not reach
        // SetRoleName, whose false is reported as a taken name.
        rsp.result = LoginResult::NameUnchanged;
      } else if (!db_.SetRoleName(me, req.playerName)) {
        rsp.result = ServerResult::NameTaken;
      } else {
        rsp.result = LoginResult::Success;
        rsp.roleName = req.playerName;
      }
      return Reply(peer, rsp);
    }
    case ProtoCodeDef::MsgChangeHeadIdReq: {
      MsgChangeHeadIdReq req;
      if (!Decode(f, req)) return Error(peer, ErrorCode::MalformedBody, f.msgId);
      MsgChangeHeadIdRsp rsp;
      rsp.headId = profile->headId;
      // Zero and up are accepted. With 3 stored, -1 is invalid, 3 is unchanged and 4 is saved.
      if (req.headId < 0) {
        rsp.result = ServerResult::HeadIdInvalid;
      } else if (req.headId == profile->headId) {
        rsp.result = LoginResult::HeadIdUnchanged;
      } else {
        db_.SetHeadId(me, req.headId);
        rsp.result = LoginResult::Success;
        rsp.headId = req.headId;
      }
      return Reply(peer, rsp);
    }
    case ProtoCodeDef::MsgChangeRoleDescribeReq: {
      MsgChangeRoleDescribeReq req;
      if (!Decode(f, req)) return Error(peer, ErrorCode::MalformedBody, f.msgId);
      MsgChangeRoleDescribeRsp rsp;
      rsp.roleDescribe = profile->roleDescribe;
      // An empty text is within the limit, so it clears a stored description.
      if (req.roleDescribe.size() > TextLimits::Describe) {
        rsp.result = ServerResult::DescribeTooLong;
      } else if (req.roleDescribe == profile->roleDescribe) {
        rsp.result = LoginResult::DescribeUnchanged;
      } else {
        db_.SetDescribe(me, req.roleDescribe);
        rsp.result = LoginResult::Success;
        rsp.roleDescribe = req.roleDescribe;
      }
      return Reply(peer, rsp);
    }
    case ProtoCodeDef::MsgClearPlayerReq: {
      if (!cfg_.developer) {
        Warn("Clear-saves request of " + Who(peer) + " refused: the server was not started with --developer");
        MsgClearPlayerRsp refused;
        refused.result = ServerResult::Failed;
        return Reply(peer, refused);
      }
      // The request body is not decoded: the player wiped is the one this connection belongs to,
      // so nothing in the message can name another.
      db_.ClearPlayerData(me);
      Info("Saved data of player " + std::to_string(me) + " wiped on request");
      MsgClearPlayerRsp rsp;
      rsp.result = LoginResult::Success;
      return Reply(peer, rsp);
    }
    default:
      return;
  }
}

}  // namespace server
