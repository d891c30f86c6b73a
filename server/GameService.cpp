// The service's entry: one frame in, its reply out, and what every part shares.
#include "server/ServiceInternal.h"

#include <exception>

namespace server {

using namespace svc;

namespace {

// Requests that have a reply of their own (or get the error record); uploads
// and the heartbeat answer do not.
bool ExpectsReply(uint16_t id) { return !ProtoCodeDef::IsSaveMessage(id) && id != ProtoCodeDef::CGHeartBeatReturnReq; }

}  // namespace

// The initializers read cfg_, not cfg, which has been moved from by then. That relies on cfg_
// being declared before throttle_ and registrations_ in the class, since members are built in
// declaration order.
GameService::GameService(Database& db, ServiceConfig cfg)
    : db_(db),
      cfg_(std::move(cfg)),
      throttle_(cfg_.throttle),
      registrations_(cfg_.registrationsPerMinute, cfg_.throttle.maxTracked) {}

// Wall-clock seconds since 1970, for times that are stored or sent. Ticket expiry and throttling
// use the steady clock instead, so the two must not be compared.
int64_t GameService::Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void GameService::Error(Peer& peer, int32_t code, uint16_t msgId) {
  MsgError e;
  e.m_errcode = code;
  e.m_param = msgId;
  // Counted here because Handle compares framesSent to tell whether a request has been answered.
  ++peer.framesSent;
  peer.Send(*net::BuildFrame(e));
}

// Null when the player is not logged in. The pointer is borrowed: OnClosed drops the entry and a
// newer login overwrites it, so look it up again rather than keep it.
Peer* GameService::Online(int64_t playerId) {
  auto it = online_.find(playerId);
  return it == online_.end() ? nullptr : it->second;
}

size_t GameService::OnlineAt(const std::string& address) const {
  auto it = onlineAt_.find(address);
  return it == onlineAt_.end() ? 0 : it->second;
}

// Only the sign of step matters; the count moves by one either way. An entry is erased when it
// reaches zero (2, then 1, then gone), so the map holds just addresses with players logged in.
void GameService::CountOnline(const Peer& peer, int step) {
  if (step > 0) {
    ++onlineAt_[peer.address];
    return;
  }
  auto it = onlineAt_.find(peer.address);
  if (it != onlineAt_.end() && --it->second == 0) onlineAt_.erase(it);
}

PlayerFriend GameService::Record(int64_t playerId) {
  PlayerFriend f;
  f.playerId = playerId;
  const auto p = db_.GetProfile(playerId);
  // An unknown player yields a record with nothing but its id filled in.
  if (!p) return f;
  f.isOnline = Online(playerId) ? 1 : 0;
  f.roleName = p->roleName;
  f.level = db_.Level(playerId);
  f.headId = p->headId;
  f.lastLogoutTime = p->lastLogout;
  f.roleDescribe = p->roleDescribe;
  return f;
}

// Only an init can return deferred work. That work runs after this call has returned, so the catch
// below does not cover it.
std::optional<Deferred> GameService::Handle(Peer& peer, const net::Frame& f) {
  const size_t before = peer.framesSent;
  try {
    switch (f.msgId) {
      case ProtoCodeDef::MsgInitReq:
        return OnInit(peer, f);
      case ProtoCodeDef::MsgLoginReq:
        OnLogin(peer, f);
        return std::nullopt;
      case ProtoCodeDef::MsgPing: {
        MsgPong pong;
        pong.nowtime = static_cast<int32_t>(Now());
        Reply(peer, pong);
        return std::nullopt;
      }
      case ProtoCodeDef::CGHeartBeatReturnReq:
        return std::nullopt;
      case ProtoCodeDef::MsgNoticeReq: {
        MsgNoticeRsp rsp;
        rsp.tempBaseData.assign(cfg_.notices.begin(), cfg_.notices.end());
        rsp.lenArray = static_cast<int32_t>(rsp.tempBaseData.size());
        Reply(peer, rsp);
        return std::nullopt;
      }
      default:
        break;
    }
    // Also stops a connection replaced by a newer login, since OnLogin sets its playerId back to
    // 0.
    if (peer.playerId == 0) {
      if (ExpectsReply(f.msgId))
        Error(peer, ErrorCode::NotLoggedIn, f.msgId);
      else
        Warn("Upload " + std::to_string(f.msgId) + " from " + Who(peer) + " before login dropped");
      return std::nullopt;
    }
    HandleLoggedIn(peer, f);
  } catch (const std::exception& e) {
    engine::Debug::LogError("Request " + std::to_string(f.msgId) + " of " + Who(peer) + " failed: " + e.what());
    // OnLogin, for one, replies before its last database writes; a throw from those must not add a
    // second reply.
    if (ExpectsReply(f.msgId) && peer.framesSent == before) Error(peer, ErrorCode::ServerFailure, f.msgId);
  }
  return std::nullopt;
}

void GameService::HandleLoggedIn(Peer& peer, const net::Frame& f) {
  if (ProtoCodeDef::IsSaveMessage(f.msgId)) return OnSave(peer, f);
  switch (f.msgId) {
    case ProtoCodeDef::MsgBaseDataReq:
    case ProtoCodeDef::MsgDetailDataReq:
    case ProtoCodeDef::MsgItemDataReq:
    case ProtoCodeDef::MsgTaskDataReq:
    case ProtoCodeDef::MsgSceneDataReq:
    case ProtoCodeDef::MsgDeleteDataReq:
      return OnDownload(peer, f);
    case ProtoCodeDef::MsgChangeNameReq:
    case ProtoCodeDef::MsgChangeHeadIdReq:
    case ProtoCodeDef::MsgChangeRoleDescribeReq:
    case ProtoCodeDef::MsgClearPlayerReq:
      return OnProfile(peer, f);
    case ProtoCodeDef::MsgChatReq:
      return OnChat(peer, f);
    case ProtoCodeDef::MsgGetChatDataReq:
      return OnChatHistory(peer);
    default:
      break;
  }
  // Takes every id between the two bounds, reply ids included, so OnFriend has to cope with ids
  // that are no request. A new message numbered outside the range needs a case above, or it is
  // answered as unknown.
  if (f.msgId >= ProtoCodeDef::CGFriendListReq && f.msgId <= ProtoCodeDef::GCSearchFriendByPlayerIdRsp)
    return OnFriend(peer, f);
  Warn("Unknown message " + std::to_string(f.msgId) + " from " + Who(peer));
  Error(peer, ErrorCode::UnknownMessage, f.msgId);
}

}  // namespace server
