#include "server/GameService.h"

#include <algorithm>
#include <exception>

#include "engine/device/Log.h"
#include "net/protocol/Messages.h"

namespace server {
namespace {

void Info(const std::string& s) { engine::Debug::Log(s); }
void Warn(const std::string& s) { engine::Debug::LogWarning(s); }

std::string Who(const Peer& p) {
  return "connection " + std::to_string(p.id) + (p.playerId ? " (player " + std::to_string(p.playerId) + ")" : "");
}

template <class R>
bool Decode(const net::Frame& f, R& out) {
  net::DecodeStatus st;
  out = R::GetProto(f.body, &st);
  return st.ok();
}

// Requests that have a reply of their own (or get the error record); uploads
// and the heartbeat answer do not.
bool ExpectsReply(uint16_t id) {
  switch (id) {
    case ProtoCodeDef::MsgBaseDataSave:
    case ProtoCodeDef::MsgDetailDataSave:
    case ProtoCodeDef::MsgItemDataSave:
    case ProtoCodeDef::MsgTaskDataSave:
    case ProtoCodeDef::MsgSceneDataSave:
    case ProtoCodeDef::MsgDeleteDataSave:
    case ProtoCodeDef::CGHeartBeatReturnReq:
      return false;
    default:
      return true;
  }
}

bool ChatTypeFitsChannel(int16_t channel, int16_t type) {
  switch (channel) {
    case ChatChannel::eChatChannelWorld:
      return type >= ChatType::eChatChannelWorldNormal && type <= ChatType::eChatChannelWorldBarrage;
    case ChatChannel::eChatChannelGang:
      return type == ChatType::eChatChannelGangNormal || type == ChatType::eChatChannelGangPresentHP;
    case ChatChannel::eChatChannelPM:
      return type == ChatType::eChatChannelPMNormal || type == ChatType::eChatChannelPMPresentHP;
    default:
      return false;
  }
}

ChatData ToChatData(const ChatRow& r) {
  ChatData d;
  d.time = r.time;
  d.channel = r.channel;
  d.chattype = r.chattype;
  d.index = r.index;
  d.count = r.count;
  d.chatMessage = r.message;
  d.toPlayerId = r.toId;
  d.playerInfo.playerId = r.fromId;
  d.playerInfo.name = r.fromName;
  d.playerInfo.headId = r.fromHead;
  d.playerInfo.level = r.fromLevel;
  return d;
}

// A reply or push that carries one player's record.
template <class R>
R About(PlayerFriend record) {
  R r;
  r.m_pf = std::move(record);
  return r;
}

}  // namespace

GameService::GameService(Database& db, ServiceConfig cfg) : db_(db), cfg_(std::move(cfg)) {}

int64_t GameService::Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

template <class R>
void GameService::Reply(Peer& peer, const R& rec) {
  std::optional<Bytes> frame = net::BuildFrame(rec);
  if (!frame) {
    // Cannot happen for stored data (saves are refused before a reply could
    // outgrow a frame); answer anyway so the client is not left waiting.
    engine::Debug::LogError("Reply " + std::to_string(R::msgId) + " to " + Who(peer) + " could not be built");
    Error(peer, ErrorCode::ServerFailure, R::msgId);
    return;
  }
  ++peer.framesSent;
  peer.Send(std::move(*frame));
}

void GameService::Error(Peer& peer, int32_t code, uint16_t msgId) {
  MsgError e;
  e.m_errcode = code;
  e.m_param = msgId;
  ++peer.framesSent;
  peer.Send(*net::BuildFrame(e));
}

Peer* GameService::Online(int64_t playerId) {
  auto it = online_.find(playerId);
  return it == online_.end() ? nullptr : it->second;
}

template <class R>
void GameService::Push(int64_t playerId, const R& rec) {
  if (Peer* p = Online(playerId)) Reply(*p, rec);
}

PlayerFriend GameService::Record(int64_t playerId) {
  PlayerFriend f;
  f.playerId = playerId;
  const auto p = db_.GetProfile(playerId);
  if (!p) return f;
  f.isOnline = Online(playerId) ? 1 : 0;
  f.roleName = p->roleName;
  f.level = db_.Level(playerId);
  f.headId = p->headId;
  f.lastLogoutTime = p->lastLogout;
  f.roleDescribe = p->roleDescribe;
  return f;
}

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
        rsp.tempBaseData = cfg_.notices;
        rsp.lenArray = static_cast<int32_t>(rsp.tempBaseData.size());
        Reply(peer, rsp);
        return std::nullopt;
      }
      default:
        break;
    }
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
    if (ExpectsReply(f.msgId) && peer.framesSent == before) Error(peer, ErrorCode::ServerFailure, f.msgId);
  }
  return std::nullopt;
}

void GameService::HandleLoggedIn(Peer& peer, const net::Frame& f) {
  switch (f.msgId) {
    case ProtoCodeDef::MsgBaseDataSave:
    case ProtoCodeDef::MsgDetailDataSave:
    case ProtoCodeDef::MsgItemDataSave:
    case ProtoCodeDef::MsgTaskDataSave:
    case ProtoCodeDef::MsgSceneDataSave:
    case ProtoCodeDef::MsgDeleteDataSave:
      return OnSave(peer, f);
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
  if (f.msgId >= ProtoCodeDef::CGFriendListReq && f.msgId <= ProtoCodeDef::GCSearchFriendByPlayerIdRsp)
    return OnFriend(peer, f);
  Warn("Unknown message " + std::to_string(f.msgId) + " from " + Who(peer));
  Error(peer, ErrorCode::UnknownMessage, f.msgId);
}

// ---- accounts ----

std::optional<Deferred> GameService::OnInit(Peer& peer, const net::Frame& f) {
  MsgInitReq req;
  if (!Decode(f, req)) {
    Error(peer, ErrorCode::MalformedBody, f.msgId);
    return std::nullopt;
  }
  MsgInitRsp rsp;
  rsp.entry = req.entry;
  rsp.account = req.account;
  auto answer = [this, &peer, rsp](int32_t result) mutable {
    rsp.result = result;
    Reply(peer, rsp);
  };
  if (req.account.empty()) {
    answer(LoginResult::AccountEmpty);
    return std::nullopt;
  }
  if (req.passwd.empty()) {
    answer(LoginResult::PasswordEmpty);
    return std::nullopt;
  }
  if (req.account.size() > TextLimits::Account || req.passwd.size() > TextLimits::Password ||
      (req.entry != "1" && req.entry != "2")) {
    answer(ServerResult::Failed);
    return std::nullopt;
  }

  if (req.entry == "1") {
    if (db_.FindAccount(req.account)) {
      answer(LoginResult::AccountExists);
      return std::nullopt;
    }
    const ScryptCost cost = cfg_.cost;
    Peer* p = &peer;
    return Deferred{[this, p, rsp, cost, account = req.account, password = req.passwd]() mutable {
      std::string hash = HashPassword(password, cost);
      return std::function<void()>([this, p, rsp, account, hash]() mutable {
        try {
          if (hash.empty()) {
            engine::Debug::LogError("Password hashing failed for a registration");
            rsp.result = ServerResult::Failed;
          } else if (const auto id = db_.CreateAccount(account, hash, Now())) {
            Info("Registered player " + std::to_string(*id));
            rsp.playerId = *id;
            rsp.result = LoginResult::Success;
          } else {
            rsp.result = LoginResult::AccountExists;  // taken while we were hashing
          }
        } catch (const std::exception& e) {
          engine::Debug::LogError(std::string("Registration failed: ") + e.what());
          rsp.result = ServerResult::Failed;
        }
        Reply(*p, rsp);
      });
    }, false};
  }

  const auto account = db_.FindAccount(req.account);
  if (!account) {
    answer(LoginResult::AccountNotFound);
    return std::nullopt;
  }
  Peer* p = &peer;
  return Deferred{[this, p, rsp, stored = account->passHash, id = account->playerId, password = req.passwd]() mutable {
    const bool ok = VerifyPassword(password, stored);
    return std::function<void()>([this, p, rsp, ok, id]() mutable {
      if (!ok) {
        rsp.result = LoginResult::WrongPassword;
        Reply(*p, rsp);
        return;
      }
      // The password never comes back: the client returns this ticket in its login request.
      p->ticket = NewTicket();
      p->ticketPlayer = id;
      p->ticketExpiry = std::chrono::steady_clock::now() + cfg_.ticketLife;
      rsp.playerId = id;
      rsp.passwd = p->ticket;
      rsp.result = p->ticket.empty() ? ServerResult::Failed : LoginResult::Success;
      Reply(*p, rsp);
    });
  }, true};
}

void GameService::OnLogin(Peer& peer, const net::Frame& f) {
  MsgLoginReq req;
  MsgLoginRsp rsp;
  if (!Decode(f, req)) {
    Error(peer, ErrorCode::MalformedBody, f.msgId);
    return;
  }
  const bool valid = !peer.ticket.empty() && SameSecret(req.passwd, peer.ticket) && req.playerId == peer.ticketPlayer &&
                     std::chrono::steady_clock::now() < peer.ticketExpiry;
  peer.ticket.clear();  // one use, right or wrong
  if (!valid) {
    rsp.result = LoginResult::WrongPassword;
    Reply(peer, rsp);
    return;
  }
  const auto profile = db_.GetProfile(req.playerId);
  if (!profile) {
    rsp.result = LoginResult::AccountNotFound;
    Reply(peer, rsp);
    return;
  }
  if (peer.playerId != 0 && peer.playerId != req.playerId) OnClosed(peer);  // switching players on one connection
  if (Peer* older = Online(req.playerId); older && older != &peer) {
    Info("Player " + std::to_string(req.playerId) + " logged in again; kicking " + Who(*older));
    older->playerId = 0;
    older->Kick();
  }
  peer.playerId = req.playerId;
  online_[req.playerId] = &peer;
  db_.SetLastLogin(req.playerId, Now());
  Info("Player " + std::to_string(req.playerId) + " logged in on " + Who(peer));

  rsp.result = LoginResult::Success;
  rsp.isFirstLogin = db_.HasBaseData(req.playerId) ? 0 : 1;
  rsp.nowtime = static_cast<int32_t>(Now());
  rsp.roleName = profile->roleName;
  rsp.level = db_.Level(req.playerId);
  rsp.headId = profile->headId;
  Reply(peer, rsp);
}

void GameService::OnClosed(Peer& peer) {
  if (peer.playerId == 0) return;
  auto it = online_.find(peer.playerId);
  if (it != online_.end() && it->second == &peer) {
    online_.erase(it);
    try {
      db_.SetLastLogout(peer.playerId, Now());
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("Recording a logout failed: ") + e.what());
    }
  }
  peer.playerId = 0;
}

// ---- saved data ----

void GameService::OnSave(Peer& peer, const net::Frame& f) {
  const int64_t me = peer.playerId;
  std::string why;
  bool ok = false;
  bool decoded = false;
  // Decodes the upload as the type of `m` and stores it; a broken body saves nothing.
  auto upload = [&](auto m, auto save) {
    if ((decoded = Decode(f, m))) ok = save(m);
  };
  switch (f.msgId) {
    case ProtoCodeDef::MsgBaseDataSave:
      upload(MsgBaseDataSave{}, [&](auto& m) { return db_.SaveBase(me, m.tempBaseData, &why); });
      break;
    case ProtoCodeDef::MsgDetailDataSave:
      upload(MsgDetailDataSave{}, [&](auto& m) { return db_.SaveDetail(me, m.tempBaseData, &why); });
      break;
    case ProtoCodeDef::MsgItemDataSave:
      upload(MsgItemDataSave{}, [&](auto& m) { return db_.SaveItem(me, m.tempBaseData, &why); });
      break;
    case ProtoCodeDef::MsgTaskDataSave:
      upload(MsgTaskDataSave{}, [&](auto& m) { return db_.SaveTask(me, m.tempBaseData, &why); });
      break;
    case ProtoCodeDef::MsgSceneDataSave:
      upload(MsgSceneDataSave{}, [&](auto& m) { return db_.SaveScene(me, m.map_id, m.tempBaseData, &why); });
      break;
    case ProtoCodeDef::MsgDeleteDataSave:
      upload(MsgDeleteDataSave{}, [&](auto& m) { return db_.SaveDeleted(me, m.map_id, m.tempDeleteData, &why); });
      break;
    default:
      return;
  }
  if (!decoded)
    Warn("Upload " + std::to_string(f.msgId) + " of " + Who(peer) + " has a broken body; nothing saved");
  else if (!ok)
    Warn("Upload " + std::to_string(f.msgId) + " of " + Who(peer) + ": " + why);
}

void GameService::OnDownload(Peer& peer, const net::Frame& f) {
  const int64_t me = peer.playerId;
  switch (f.msgId) {
    case ProtoCodeDef::MsgBaseDataReq:
      return Reply(peer, net::TableRecord<MsgBaseDataRsp>(db_.BaseData(me)));
    case ProtoCodeDef::MsgDetailDataReq:
      return Reply(peer, net::TableRecord<MsgDetailDataRsp>(db_.DetailData(me)));
    case ProtoCodeDef::MsgItemDataReq:
      return Reply(peer, net::TableRecord<MsgItemDataRsp>(db_.ItemData(me)));
    case ProtoCodeDef::MsgTaskDataReq:
      return Reply(peer, net::TableRecord<MsgTaskDataRsp>(db_.TaskData(me)));
    case ProtoCodeDef::MsgSceneDataReq: {
      MsgSceneDataReq req;
      if (!Decode(f, req)) return Error(peer, ErrorCode::MalformedBody, f.msgId);
      auto rsp = net::TableRecord<MsgSceneDataRsp>(db_.SceneData(me, req.map_id));
      rsp.map_id = req.map_id;
      return Reply(peer, rsp);
    }
    case ProtoCodeDef::MsgDeleteDataReq: {
      MsgDeleteDataReq req;
      if (!Decode(f, req)) return Error(peer, ErrorCode::MalformedBody, f.msgId);
      auto rsp = net::TableRecord<MsgDeleteDataRsp>(db_.DeletedData(me, req.map_id));
      rsp.map_id = req.map_id;
      return Reply(peer, rsp);
    }
    default:
      return;
  }
}

// ---- profile ----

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
      if (req.playerName.empty() || req.playerName.size() > TextLimits::RoleName) {
        rsp.result = ServerResult::NameInvalid;
      } else if (req.playerName == profile->roleName) {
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

// ---- chat ----

void GameService::OnChat(Peer& peer, const net::Frame& f) {
  MsgChatReq req;
  if (!Decode(f, req)) return Error(peer, ErrorCode::MalformedBody, f.msgId);
  const int64_t me = peer.playerId;
  const auto profile = db_.GetProfile(me);
  if (!profile) return Error(peer, ErrorCode::ServerFailure, f.msgId);

  // The line as given: its text is stored and forwarded byte for byte, never read as markup.
  ChatRow row;
  row.time = static_cast<int32_t>(Now());
  row.channel = req.channel;
  row.chattype = req.chattype;
  row.index = req.index;
  row.count = req.count;
  row.message = req.chatMessage;
  row.fromId = me;
  row.fromName = profile->roleName;
  row.fromHead = profile->headId;
  row.fromLevel = db_.Level(me);
  const bool isPrivate = req.channel == ChatChannel::eChatChannelPM;
  if (isPrivate) row.toId = req.toPlayerId;

  MsgChatRsp rsp;
  rsp.chdata = ToChatData(row);
  if (!ChatTypeFitsChannel(req.channel, req.chattype)) {
    rsp.result = ServerResult::ChatBadChannel;
  } else if (req.chatMessage.size() > TextLimits::Chat) {
    rsp.result = ServerResult::ChatTooLong;
  } else if (isPrivate && (req.toPlayerId == me || !db_.Exists(req.toPlayerId))) {
    rsp.result = ServerResult::ChatNoSuchPlayer;
  } else if (isPrivate && db_.IsBlocked(req.toPlayerId, me)) {
    rsp.result = ServerResult::ChatBlocked;
  } else {
    rsp.result = ServerResult::ChatOk;
  }
  Reply(peer, rsp);
  if (rsp.result != ServerResult::ChatOk) return;

  const MsgChatNotify push = MsgChatNotify::FromChatData(rsp.chdata);
  if (isPrivate) {
    db_.AddChat(row);
    Push(req.toPlayerId, push);
  } else if (req.channel == ChatChannel::eChatChannelWorld) {
    db_.AddChat(row);
    std::vector<Peer*> audience;
    for (const auto& [id, other] : online_)
      if (id != me && !db_.IsBlocked(id, me)) audience.push_back(other);
    for (Peer* other : audience) Reply(*other, push);
  }
  // Gang lines have no audience: players belong to no gang on this server.
}

void GameService::OnChatHistory(Peer& peer) {
  const int64_t me = peer.playerId;
  MsgGetChatDataRsp rsp;
  const auto blocked = db_.Blocked(me);
  auto isBlocked = [&](int64_t id) { return std::find(blocked.begin(), blocked.end(), id) != blocked.end(); };
  for (const ChatRow& r : db_.WorldHistory(TextLimits::WorldHistoryReply))
    if (!isBlocked(r.fromId)) rsp.worldChatList.push_back(ToChatData(r));
  for (const ChatRow& r : db_.PrivateHistory(me, TextLimits::PrivateHistoryReply))
    if (r.fromId == me || !isBlocked(r.fromId)) rsp.pmChatList.push_back(ToChatData(r));
  Reply(peer, rsp);
}

// ---- friends ----

void GameService::OnFriend(Peer& peer, const net::Frame& f) {
  const int64_t me = peer.playerId;
  switch (f.msgId) {
    case ProtoCodeDef::CGFriendListReq: {
      GCFriendListRsp rsp;
      for (int64_t id : db_.Friends(me)) rsp.friendList.push_back(Record(id));
      for (int64_t id : db_.Blocked(me)) rsp.blackList.push_back(Record(id));
      return Reply(peer, rsp);
    }
    case ProtoCodeDef::CGAddFriendReq: {
      CGAddFriendReq req;
      if (!Decode(f, req)) return Error(peer, ErrorCode::MalformedBody, f.msgId);
      return AddFriend(peer, req.playerId);
    }
    case ProtoCodeDef::CGAddBlacklistReq: {
      CGAddBlacklistReq req;
      if (!Decode(f, req)) return Error(peer, ErrorCode::MalformedBody, f.msgId);
      return BlockPlayer(peer, req.playerId);
    }
    case ProtoCodeDef::CGRemoveFriendReq: {
      CGRemoveFriendReq req;
      if (!Decode(f, req)) return Error(peer, ErrorCode::MalformedBody, f.msgId);
      return RemoveFriend(peer, req.playerId);
    }
    case ProtoCodeDef::CGRemoveBlacklistReq: {
      CGRemoveBlacklistReq req;
      if (!Decode(f, req)) return Error(peer, ErrorCode::MalformedBody, f.msgId);
      db_.Unblock(me, req.playerId);
      return Reply(peer, About<GCRemoveBlacklistRsp>(Record(req.playerId)));
    }
    case ProtoCodeDef::CGSearchFriendReq: {
      CGSearchFriendReq req;
      if (!Decode(f, req)) return Error(peer, ErrorCode::MalformedBody, f.msgId);
      GCSearchFriendRsp rsp;  // playerId 0: nobody by that name
      const auto id = db_.FindByName(req.playerName);
      if (id && *id != me) rsp.m_pf = Record(*id);
      return Reply(peer, rsp);
    }
    case ProtoCodeDef::CGSearchFriendByPlayerIdReq: {
      CGSearchFriendByPlayerIdReq req;
      if (!Decode(f, req)) return Error(peer, ErrorCode::MalformedBody, f.msgId);
      GCSearchFriendByPlayerIdRsp rsp;
      if (req.playerId != me && db_.Exists(req.playerId)) rsp.m_pf = Record(req.playerId);
      return Reply(peer, rsp);
    }
    case ProtoCodeDef::CGFriendRecommendReq: {
      CGFriendRecommendReq req;
      if (!Decode(f, req)) return Error(peer, ErrorCode::MalformedBody, f.msgId);
      GCFriendRecommendRsp rsp;
      rsp.operate = req.operate;
      // Online players first, each group by most recent login.
      auto ids = db_.RecommendCandidates(me, TextLimits::Recommendations * 4);
      std::stable_partition(ids.begin(), ids.end(), [this](int64_t id) { return Online(id) != nullptr; });
      if (ids.size() > static_cast<size_t>(TextLimits::Recommendations)) ids.resize(TextLimits::Recommendations);
      for (int64_t id : ids) rsp.recomendFriendList.push_back(Record(id));
      return Reply(peer, rsp);
    }
    case ProtoCodeDef::CGFriendApplyListReq: {
      GCFriendApplyListRsp rsp;
      for (int64_t id : db_.RequestsTo(me, db_.limits().maxPendingRequests))
        if (!db_.IsBlocked(me, id)) rsp.applyList.push_back(Record(id));
      return Reply(peer, rsp);
    }
    case ProtoCodeDef::CGFriendRequestEchoReq: {
      CGFriendRequestEchoReq req;
      if (!Decode(f, req)) return Error(peer, ErrorCode::MalformedBody, f.msgId);
      return AnswerRequests(peer, req.agree, req.playerIdList);
    }
    default:
      Warn("Message " + std::to_string(f.msgId) + " from " + Who(peer) + " is not a request");
      return Error(peer, ErrorCode::UnknownMessage, f.msgId);
  }
}

void GameService::AddFriend(Peer& peer, int64_t target) {
  const int64_t me = peer.playerId;
  const auto& lim = db_.limits();
  // A request the server cannot or will not pass on still gets an answer: the
  // player leaves the asker's recommendations.
  auto noFriendship = [&](PlayerFriend record) {
    Reply(peer, About<GCFriendRecommendRemoveNotify>(std::move(record)));
  };
  if (target == me || !db_.Exists(target)) {
    PlayerFriend stub;
    stub.playerId = target;
    return noFriendship(stub);
  }
  if (db_.AreFriends(me, target)) return Reply(peer, About<GCAddFriendRsp>(Record(target)));
  if (db_.IsBlocked(me, target) || db_.IsBlocked(target, me)) return noFriendship(Record(target));
  if (db_.HasRequest(target, me)) {
    // They asked first: both asked, so they are friends now.
    if (db_.FriendCount(me) >= lim.maxFriends || db_.FriendCount(target) >= lim.maxFriends)
      return noFriendship(Record(target));
    db_.RemoveRequest(target, me);
    db_.RemoveRequest(me, target);
    db_.AddFriendship(me, target, Now());
    return TellNewFriends(peer, target);
  }
  if (!db_.HasRequest(me, target)) {
    if (db_.PendingCount(target) >= lim.maxPendingRequests) return noFriendship(Record(target));
    db_.AddRequest(me, target, Now());
    Push(target, About<GCFriendRequestNotify>(Record(me)));
  }
  noFriendship(Record(target));
}

void GameService::AnswerRequests(Peer& peer, uint16_t agree, const std::vector<int64_t>& ids) {
  const int64_t me = peer.playerId;
  GCFriendRequestEchoRsp rsp;
  rsp.agree = agree;
  rsp.playerIdList = ids;
  std::vector<int64_t> accepted;
  const size_t n = std::min(ids.size(), TextLimits::AnswerIds);
  for (size_t i = 0; i < n; ++i) {
    const int64_t from = ids[i];
    if (!db_.HasRequest(from, me)) continue;
    db_.RemoveRequest(from, me);
    if (agree != 1 || db_.IsBlocked(me, from) || db_.IsBlocked(from, me)) continue;
    if (db_.FriendCount(me) >= db_.limits().maxFriends || db_.FriendCount(from) >= db_.limits().maxFriends) continue;
    db_.RemoveRequest(me, from);
    db_.AddFriendship(me, from, Now());
    accepted.push_back(from);
  }
  Reply(peer, rsp);
  for (int64_t from : accepted) TellNewFriends(peer, from);
}

void GameService::TellNewFriends(Peer& peer, int64_t other) {
  Reply(peer, About<GCAddFriendRsp>(Record(other)));
  Push(other, About<GCAddFriendRsp>(Record(peer.playerId)));
}

void GameService::BlockPlayer(Peer& peer, int64_t target) {
  const int64_t me = peer.playerId;
  GCAddBlacklistRsp rsp;
  if (target == me || !db_.Exists(target)) {
    rsp.m_pf.playerId = target;
    return Reply(peer, rsp);
  }
  const bool wereFriends = db_.AreFriends(me, target);
  const bool hadAsked = db_.HasRequest(me, target);
  if (!db_.IsBlocked(me, target) && db_.BlockedCount(me) < db_.limits().maxBlocked) db_.Block(me, target, Now());
  if (db_.IsBlocked(me, target)) {
    db_.RemoveFriendship(me, target);
    db_.RemoveRequest(me, target);
    db_.RemoveRequest(target, me);
  }
  rsp.m_pf = Record(target);
  Reply(peer, rsp);
  if (!db_.IsBlocked(me, target)) return;
  if (wereFriends) Push(target, About<GCRemoveFriendRsp>(Record(me)));
  if (hadAsked) {
    GCFriendApplyRemoveNotify withdrawn;
    withdrawn.playerId = me;
    Push(target, withdrawn);
  }
}

void GameService::RemoveFriend(Peer& peer, int64_t target) {
  const int64_t me = peer.playerId;
  const bool wereFriends = db_.AreFriends(me, target);
  db_.RemoveFriendship(me, target);
  Reply(peer, About<GCRemoveFriendRsp>(Record(target)));
  if (wereFriends) Push(target, About<GCRemoveFriendRsp>(Record(me)));
}

}  // namespace server
