// Chat and friends.
#include "server/ServiceInternal.h"

#include <algorithm>

namespace server {

using namespace svc;

namespace {

// Handles chat, its history, friends, friend requests and blocks. A chat line is built once,
// checked in a fixed order, answered to its sender and only then stored and sent on. Friendships
// grow out of requests kept in the database: asking a player who has already asked, or answering a
// request with agree 1, makes the two friends and tells both. Friend changes are written before
// the messages that report them. Chat lines and new friend requests are each paced per player.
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

// UTF-8 characters (bytes that do not continue a sequence).
size_t CharCount(const std::string& text) {
  // Each character has exactly one byte outside the pattern 10xxxxxx, so counting those counts
  // characters: the bytes 61 C3 A9 hold two, because only A9 is skipped.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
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
  // The sender's fields come from the connection and the stored profile, so a request cannot speak
  // in another player's name.
  row.fromId = me;
  row.fromName = profile->roleName;
  row.fromHead = profile->headId;
  row.fromLevel = db_.Level(me);
  const bool isPrivate = req.channel == ChatChannel::eChatChannelPM;
  // Set for private lines only; a target sent along with a world line is ignored.
  if (isPrivate) row.toId = req.toPlayerId;

  MsgChatRsp rsp;
  rsp.chdata = ToChatData(row);
  // The pace check has to stay last, because TakeChatLine spends allowance when it succeeds. A
  // line refused for its channel, length or recipient costs the sender nothing.
  if (!ChatTypeFitsChannel(req.channel, req.chattype)) {
    rsp.result = ServerResult::ChatBadChannel;
  } else if (req.chatMessage.size() > TextLimits::Chat || CharCount(req.chatMessage) > TextLimits::ChatChars) {
    rsp.result = ServerResult::ChatTooLong;
  } else if (isPrivate && (req.toPlayerId == me || !db_.Exists(req.toPlayerId))) {
    rsp.result = ServerResult::ChatNoSuchPlayer;
  } else if (isPrivate && db_.IsBlocked(req.toPlayerId, me)) {
    // This is the recipient's block on the sender. A sender who did the blocking ends up at the
    // friends test instead, since BlockPlayer removes the friendship.
    rsp.result = ServerResult::ChatBlocked;
  } else if (isPrivate && !db_.AreFriends(me, req.toPlayerId)) {
    rsp.result = ServerResult::ChatNotFriends;
  } else if (!TakeChatLine(me)) {
    rsp.result = ServerResult::ChatTooFast;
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
    // The audience is collected before anything is sent, so the walk over online_ is finished by
    // then and cannot be disturbed by what a send does.
    std::vector<Peer*> audience;
    for (const auto& [id, other] : online_)
      if (id != me && !db_.IsBlocked(id, me)) audience.push_back(other);
    for (Peer* other : audience) Reply(*other, push);
  }
  // Gang lines have no audience: players belong to no gang on this server.
}

bool GameService::TakeChatLine(int64_t player) {
  // The steady clock measures gaps, so setting the system time neither grants nor withholds
  // allowance.
  return chatPace_.Take(player, cfg_.chatLineEvery, cfg_.chatBurst, std::chrono::steady_clock::now());
}

// Keeps one time per player, the moment the allowance is full again, and each accepted take moves
// it on by `every`. With 2 s and a burst of 3, an idle player at second 0 moves it to 2, 4 and 6;
// a fourth take would reach 8, more than 6 s ahead, and is refused. At second 2 that same take
// fits again.
bool PacePerPlayer::Take(int64_t player, Clock::duration every, int burst, Clock::time_point now) {
  // Players whose allowance is full again need no entry: the map holds only
  // those who sent lately.
  if (fullAt_.size() >= 4096) std::erase_if(fullAt_, [now](const auto& e) { return e.second <= now; });
  // A new entry starts at the clock's epoch, which max lifts to now, so a first-time sender has
  // the whole burst.
  auto& fullAt = fullAt_[player];
  const auto next = std::max(fullAt, now) + every;
  // Returns before the entry is changed, so refused attempts do not push the next turn further
  // away.
  if (next - now > every * burst) return false;
  fullAt = next;
  return true;
}

void GameService::OnChatHistory(Peer& peer) {
  const int64_t me = peer.playerId;
  MsgGetChatDataRsp rsp;
  const auto blocked = db_.Blocked(me);
  // Searches the list loaded once above instead of asking the database about each row.
  auto isBlocked = [&](int64_t id) { return std::find(blocked.begin(), blocked.end(), id) != blocked.end(); };
  for (const ChatRow& r : db_.WorldHistory(TextLimits::WorldHistoryReply))
    if (!isBlocked(r.fromId)) rsp.worldChatList.push_back(ToChatData(r));
  // The player's own lines are kept even when they went to someone blocked since; only what the
  // blocked player wrote is left out.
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
      // Lifts the block only. The friendship and requests that BlockPlayer removed do not come
      // back, so the two have to ask again.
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
      // Guarded because resize would pad a shorter list with zeros, and each would go out as a
      // player.
      if (ids.size() > static_cast<size_t>(TextLimits::Recommendations)) ids.resize(TextLimits::Recommendations);
      for (int64_t id : ids) rsp.recomendFriendList.push_back(Record(id));
      return Reply(peer, rsp);
    }
    case ProtoCodeDef::CGFriendApplyListReq: {
      DropExpiredRequests(me);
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

// A repeated request gets the same answer as the first, but is not stored, paced or pushed again.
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
  // Answered like a new friendship, so a client whose list lacks this friend gets the record; the
  // other side is not told again.
  if (db_.AreFriends(me, target)) return Reply(peer, About<GCAddFriendRsp>(Record(target)));
  // Both inboxes matter below: the asker's for a request from the target that makes a match, the
  // target's for an earlier request and for its pending count.
  DropExpiredRequests(me);
  DropExpiredRequests(target);
  // A block in either direction gets the same reply as a request that was passed on, so the reply
  // does not reveal it.
  if (db_.IsBlocked(me, target) || db_.IsBlocked(target, me)) return noFriendship(Record(target));
  if (db_.HasRequest(target, me)) {
    // They asked first: both asked, so they are friends now.
    if (db_.FriendCount(me) >= lim.maxFriends || db_.FriendCount(target) >= lim.maxFriends)
      return noFriendship(Record(target));
    // Cleared in both directions, or a leftover request would still be listed after the two are
    // friends.
    db_.RemoveRequest(target, me);
    db_.RemoveRequest(me, target);
    db_.AddFriendship(me, target, Now());
    return TellNewFriends(peer, target);
  }
  if (!db_.HasRequest(me, target)) {
    // Refused honestly: the asker hears why, and may ask again later.
    if (db_.PendingCount(target) >= lim.maxPendingRequests)
      return Error(peer, ErrorCode::FriendInboxFull, ProtoCodeDef::CGAddFriendReq);
    // Taken after the inbox check, since a successful Take spends allowance: asking a player whose
    // inbox is full costs nothing.
    if (!requestPace_.Take(me, cfg_.friendRequestEvery, cfg_.friendRequestBurst, std::chrono::steady_clock::now()))
      return Error(peer, ErrorCode::FriendRequestsTooFast, ProtoCodeDef::CGAddFriendReq);
    db_.AddRequest(me, target, Now());
    Push(target, About<GCFriendRequestNotify>(Record(me)));
  }
  noFriendship(Record(target));
}

// Uses up each request before deciding on it, so an acceptance that fails on a block or a full
// list has to be asked for anew. Friendships are written inside the loop and count at once: with a
// limit of 100 and 99 friends, accepting two requests makes one friend.
void GameService::AnswerRequests(Peer& peer, uint16_t agree, const std::vector<int64_t>& ids) {
  const int64_t me = peer.playerId;
  DropExpiredRequests(me);
  GCFriendRequestEchoRsp rsp;
  rsp.agree = agree;
  rsp.playerIdList = ids;
  std::vector<int64_t> accepted;
  // Bounds the database work one message can cause; requests beyond this count stay pending.
  const size_t n = std::min(ids.size(), TextLimits::AnswerIds);
  for (size_t i = 0; i < n; ++i) {
    const int64_t from = ids[i];
    // Skips players who did not ask or whose request expired, and also an id listed twice, as its
    // request is gone by the second round.
    if (!db_.HasRequest(from, me)) continue;
    db_.RemoveRequest(from, me);
    // Only 1 accepts. Any other value is a refusal, and the asker is not told of it.
    if (agree != 1 || db_.IsBlocked(me, from) || db_.IsBlocked(from, me)) continue;
    if (db_.FriendCount(me) >= db_.limits().maxFriends || db_.FriendCount(from) >= db_.limits().maxFriends) continue;
    db_.RemoveRequest(me, from);
    db_.AddFriendship(me, from, Now());
    accepted.push_back(from);
  }
  Reply(peer, rsp);
  for (int64_t from : accepted) TellNewFriends(peer, from);
}

// Both sides get the same message type, each with the other's record. Call it after AddFriendship,
// so that the news is already true when it arrives.
void GameService::TellNewFriends(Peer& peer, int64_t other) {
  Reply(peer, About<GCAddFriendRsp>(Record(other)));
  Push(other, About<GCAddFriendRsp>(Record(peer.playerId)));
}

// Looks for online friends first, so the player's record is built only if someone will receive it,
// and then once for all of them.
void GameService::TellFriendsOnline(int64_t playerId) {
  std::vector<Peer*> told;
  for (int64_t id : db_.Friends(playerId))
    if (Peer* p = Online(id)) told.push_back(p);
  if (told.empty()) return;
  const auto notice = About<GCFriendOnlineNotify>(Record(playerId));
  for (Peer* p : told) Reply(*p, notice);
}

// A life of zero or less turns expiry off. With a life of 600 and the time at 10000, the cutoff is
// 9400. Callers run this before they look at requests, so that stale ones neither match nor fill
// an inbox.
void GameService::DropExpiredRequests(int64_t to) {
  const int64_t life = db_.limits().requestLifeSeconds;
  if (life > 0) db_.RemoveRequestsBefore(to, Now() - life);
}

void GameService::BlockPlayer(Peer& peer, int64_t target) {
  const int64_t me = peer.playerId;
  GCAddBlacklistRsp rsp;
  if (target == me || !db_.Exists(target)) {
    rsp.m_pf.playerId = target;
    return Reply(peer, rsp);
  }
  // Both are read before the removals below, which would turn them false; they decide what the
  // target is told.
  const bool wereFriends = db_.AreFriends(me, target);
  const bool hadAsked = db_.HasRequest(me, target);
  // A player already blocked skips the limit, so repeating the request works even with a full
  // list.
  if (!db_.IsBlocked(me, target) && db_.BlockedCount(me) < db_.limits().maxBlocked) db_.Block(me, target, Now());
  // Asked again because the limit may have prevented the block. In that case the friendship and
  // requests stay as they were.
  if (db_.IsBlocked(me, target)) {
    db_.RemoveFriendship(me, target);
    db_.RemoveRequest(me, target);
    db_.RemoveRequest(target, me);
  }
  rsp.m_pf = Record(target);
  Reply(peer, rsp);
  if (!db_.IsBlocked(me, target)) return;
  // The target learns of a lost friendship or a withdrawn request, but gets no word of the block
  // itself.
  if (wereFriends) Push(target, About<GCRemoveFriendRsp>(Record(me)));
  if (hadAsked) {
    GCFriendApplyRemoveNotify withdrawn;
    withdrawn.playerId = me;
    Push(target, withdrawn);
  }
}

// The asker is answered even when there was no friendship, which lets a client drop a stale entry.
// The target is told only if one really ended.
void GameService::RemoveFriend(Peer& peer, int64_t target) {
  const int64_t me = peer.playerId;
  const bool wereFriends = db_.AreFriends(me, target);
  db_.RemoveFriendship(me, target);
  Reply(peer, About<GCRemoveFriendRsp>(Record(target)));
  if (wereFriends) Push(target, About<GCRemoveFriendRsp>(Record(me)));
}


}  // namespace server
