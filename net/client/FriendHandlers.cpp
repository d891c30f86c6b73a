/*
 * Handles the server's friend messages by updating the lists in NetManager and raising events for
 * the screens that show them. A handler decodes the body into a pooled record, drops it if
 * malformed, changes the list and then notifies, so listeners see the new state. Full-list replies
 * swap whole lists with the record, while single-player messages edit the lists by playerId. The
 * queue of unanswered friend requests is shared state: answers take a player out of it by id, and
 * the error handler takes the oldest. RegisterAll and RemoveAll walk one table of ids and
 * functions.
 */
#include "net/client/FriendHandlers.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/device/Log.h"
#include "framework/core/EventManager.h"
#include "net/client/LogLine.h"
#include "net/client/NetManager.h"
#include "net/client/ReceivedRecord.h"
#include "net/client/SocialHooks.h"
#include "net/client/SocketDispatcher.h"
#include "net/protocol/AccountMessages.h"
#include "net/protocol/FriendMessages.h"

namespace {

void Notify(int id, ZVK::EventArgs args = {}) { ZVK::EventManager::Instance().NotifyEvent(id, args); }

using Log = net::LogLine;

// Decodes the body into its kind's pooled record; a body whose list counts do
// not fit its bytes changes no list.
template <class R>
bool Decode(const FriendHandlers::Bytes& msg, net::Received<R>& out) {
  // The record is handed to the caller even when the body is malformed, so the result must be
  // checked before its contents are used. Callers keep the result in a variable in order to log
  // the message id first, which leaves a trace of refused messages too.
  net::DecodeStatus st;
  out = net::DecodeReceived<R>(msg, &st);
  if (!st.malformed) return true;
  engine::Debug::LogError("Friend message " + std::to_string(R::msgId) + ": malformed body ignored");
  return false;
}

// Takes out every entry with that id and keeps the order of the others; an id that is not in the
// list changes nothing.
void RemoveById(std::vector<PlayerFriend>& list, int64_t playerId) {
  std::erase_if(list, [playerId](const PlayerFriend& f) { return f.playerId == playerId; });
}

bool Contains(const std::vector<PlayerFriend>& list, int64_t playerId) {
  return std::any_of(list.begin(), list.end(), [playerId](const PlayerFriend& f) { return f.playerId == playerId; });
}

// A friend request to that player has its answer.
void Answered(int64_t playerId) {
  // Removes the first match only and leaves the rest in sending order, which OnMsgError depends on
  // when it takes the front. A player with no pending request is ignored.
  auto& sent = NetManager::Instance().unansweredAdds;
  if (auto it = std::find(sent.begin(), sent.end(), playerId); it != sent.end()) sent.erase(it);
}

}  // namespace

void FriendHandlers::OnGCFriendListRsp(const Bytes& msg) {
  net::Received<GCFriendListRsp> data;
  const bool ok = Decode<GCFriendListRsp>(msg, data);
  Log() << "OnGCFriendListRsp msgId = " << GCFriendListRsp::msgId;
  if (!ok) return;
  NetManager& nm = NetManager::Instance();
  // The lists and the memory their texts live in change places: the pooled
  // record keeps the old lists' storage for its next message.
  nm.TempFriendList.swap(data->friendList);
  nm.TempBlackList.swap(data->blackList);
  // The text memory has to move together with the lists. Left behind, it would stay with the
  // pooled record while the lists in NetManager still refer to texts inside it.
  std::swap(nm.friendListTexts, data->textMemory);
  Log() << "TempFriendList:" << nm.TempFriendList.size();
  Notify(EventDefine::FriendRefreshList);
}

void FriendHandlers::OnGCAddFriendRsp(const Bytes& msg) {
  net::Received<GCAddFriendRsp> data;
  const bool ok = Decode<GCAddFriendRsp>(msg, data);
  Log() << "GCAddFriendRsp msgId = " << GCAddFriendRsp::msgId;
  if (!ok) return;
  Log() << "已经通过验证,这个人是我好友了: " << data->m_pf.playerId;
  NetManager& nm = NetManager::Instance();
  Answered(data->m_pf.playerId);
  // The player may already be listed, for instance from a full list received earlier, so the check
  // keeps the entry from appearing twice.
  if (!Contains(nm.TempFriendList, data->m_pf.playerId)) nm.TempFriendList.push_back(data->m_pf);
  // A new friend is no longer an applicant, so both lists are brought in step before the events
  // below make the screens read them.
  RemoveById(nm.TempApplyList, data->m_pf.playerId);
  Notify(EventDefine::FriendRefreshList);
  Notify(EventDefine::ButtonTipReset, {std::string("all")});
  Notify(EventDefine::FriendWaitForCheckFriendsList);
}

void FriendHandlers::OnGCFriendRequestNotify(const Bytes& msg) {
  net::Received<GCFriendRequestNotify> data;
  const bool ok = Decode<GCFriendRequestNotify>(msg, data);
  Log() << "GCFriendRequestNotify msgId = " << GCFriendRequestNotify::msgId;
  if (!ok) return;
  Log() << "这个人要添加你为好友: " << data->m_pf.playerId;
  Log() << "这个人要添加你为好友: " << data->m_pf.roleName;
  // The applicant is not added to TempApplyList here: the list is requested from the server, and
  // OnGCFriendApplyListRsp replaces it as a whole.
  NetManager::Instance().SendCGFriendApplyListReq();
  std::string button = "FriendBtn";
  // Picks the button closest to what the player sees: "FriendBtn" with the friends screen closed,
  // "BtnTwo" when it is open on tab 1, and "AddFriendBtn" when it is open on another tab.
  if (SocialHooks::IsOpen(SocialHooks::kUIFriend)) button = SocialHooks::FriendTab() == 1 ? "BtnTwo" : "AddFriendBtn";
  Notify(EventDefine::ButtonTip, {button});
}

void FriendHandlers::OnGCAddBlacklistRsp(const Bytes& msg) {
  net::Received<GCAddBlacklistRsp> data;
  const bool ok = Decode<GCAddBlacklistRsp>(msg, data);
  Log() << "GCAddBlacklistRsp msgId = " << GCAddBlacklistRsp::msgId;
  if (!ok) return;
  Log() << "这个人被我拉到黑名单: " << data->m_pf.playerId;
  NetManager& nm = NetManager::Instance();
  if (!Contains(nm.TempBlackList, data->m_pf.playerId)) nm.TempBlackList.push_back(data->m_pf);
  // No event is raised here. The screen is refreshed by OnGCFriendListRsp, which replaces both the
  // friend list and the blacklist with the server's.
  nm.SendCGFriendListReq();
}

void FriendHandlers::OnGCRemoveBlacklistRsp(const Bytes& msg) {
  net::Received<GCRemoveBlacklistRsp> data;
  const bool ok = Decode<GCRemoveBlacklistRsp>(msg, data);
  Log() << "GCRemoveBlacklistRsp msgId = " << GCRemoveBlacklistRsp::msgId;
  if (!ok) return;
  // Unlike adding to the blacklist, this asks for no new list: the local removal is the whole
  // update, so the events go out at once.
  RemoveById(NetManager::Instance().TempBlackList, data->m_pf.playerId);
  Notify(EventDefine::FriendRefreshList);
  Notify(EventDefine::FriendBlockFriendsList);
}

void FriendHandlers::OnGCRemoveFriendRsp(const Bytes& msg) {
  net::Received<GCRemoveFriendRsp> data;
  const bool ok = Decode<GCRemoveFriendRsp>(msg, data);
  Log() << "GCRemoveFriendRsp msgId = " << GCRemoveFriendRsp::msgId;
  if (!ok) return;
  Log() << "这个人被我删除好友: " << data->m_pf.playerId;
  NetManager& nm = NetManager::Instance();
  RemoveById(nm.TempFriendList, data->m_pf.playerId);
  // The local removal takes effect immediately; the requested list then replaces it and raises the
  // refresh event in OnGCFriendListRsp.
  nm.SendCGFriendListReq();
}

void FriendHandlers::OnGCSearchFriendRsp(const Bytes& msg) {
  net::Received<GCSearchFriendRsp> data;
  const bool ok = Decode<GCSearchFriendRsp>(msg, data);
  Log() << "GCSearchFriendRsp msgId = " << GCSearchFriendRsp::msgId;
  if (!ok) return;
  Log() << "这个人被我搜索好友: " << data->m_pf.playerId;
  // The found player travels in the event itself and is stored in no NetManager list.
  Notify(EventDefine::FriendSearchResult, {data->m_pf});
}

// Raises the same event as OnGCSearchFriendRsp, so listeners cannot tell which search produced the
// result.
void FriendHandlers::OnGCSearchFriendByPlayerIdRsp(const Bytes& msg) {
  net::Received<GCSearchFriendByPlayerIdRsp> data;
  const bool ok = Decode<GCSearchFriendByPlayerIdRsp>(msg, data);
  Log() << "GCSearchFriendByPlayerIdRsp msgId = " << GCSearchFriendByPlayerIdRsp::msgId;
  if (!ok) return;
  Log() << "这个人被我搜索好友: " << data->m_pf.playerId;
  Notify(EventDefine::FriendSearchResult, {data->m_pf});
}

void FriendHandlers::OnGCFriendRecommendRsp(const Bytes& msg) {
  net::Received<GCFriendRecommendRsp> data;
  const bool ok = Decode<GCFriendRecommendRsp>(msg, data);
  Log() << "GCFriendRecommendRsp msgId = " << GCFriendRecommendRsp::msgId;
  if (!ok) return;
  Log() << "这么多推荐好友: " << data->recomendFriendList.size();
  NetManager& nm = NetManager::Instance();
  nm.TempRecommendList.swap(data->recomendFriendList);
  // Same pairing as for the friend list: the texts follow the list they belong to.
  std::swap(nm.recommendListTexts, data->textMemory);
  Notify(EventDefine::FriendRecommondFriendsList);
}

void FriendHandlers::OnGCFriendRecommendRemoveNotify(const Bytes& msg) {
  net::Received<GCFriendRecommendRemoveNotify> data;
  const bool ok = Decode<GCFriendRecommendRemoveNotify>(msg, data);
  Log() << "GCFriendRecommendRemoveNotify msgId = " << GCFriendRecommendRemoveNotify::msgId;
  if (!ok) return;
  // A player leaving the recommendations also counts as an answer to a pending request, so a later
  // error is not matched to that player.
  Answered(data->m_pf.playerId);
  RemoveById(NetManager::Instance().TempRecommendList, data->m_pf.playerId);
}

void FriendHandlers::OnGCFriendApplyListRsp(const Bytes& msg) {
  net::Received<GCFriendApplyListRsp> data;
  const bool ok = Decode<GCFriendApplyListRsp>(msg, data);
  Log() << "GCFriendApplyListRsp msgId = " << GCFriendApplyListRsp::msgId;
  if (!ok) return;
  NetManager& nm = NetManager::Instance();
  // The reply replaces the list, so applicants missing from it disappear without a separate
  // removal.
  nm.TempApplyList.swap(data->applyList);
  std::swap(nm.applyListTexts, data->textMemory);
  Notify(EventDefine::FriendWaitForCheckFriendsList);
}

void FriendHandlers::OnGCFriendApplyRemoveNotify(const Bytes& msg) {
  net::Received<GCFriendApplyRemoveNotify> data;
  const bool ok = Decode<GCFriendApplyRemoveNotify>(msg, data);
  Log() << "GCFriendApplyRemoveNotify msgId = " << GCFriendApplyRemoveNotify::msgId;
  if (!ok) return;
  RemoveById(NetManager::Instance().TempApplyList, data->playerId);
}

void FriendHandlers::OnGCFriendRequestEchoRsp(const Bytes& msg) {
  net::Received<GCFriendRequestEchoRsp> data;
  const bool ok = Decode<GCFriendRequestEchoRsp>(msg, data);
  Log() << "GCFriendRequestEchoRsp msgId = " << GCFriendRequestEchoRsp::msgId;
  if (!ok) return;
  NetManager& nm = NetManager::Instance();
  // One reply can settle several applicants; the event waits until all are removed, so the screen
  // redraws once. Ids that are not listed do no harm.
  for (int64_t id : data->playerIdList) RemoveById(nm.TempApplyList, id);
  Notify(EventDefine::FriendWaitForCheckFriendsList);
}

void FriendHandlers::OnGCFriendOnlineNotify(const Bytes& msg) {
  net::Received<GCFriendOnlineNotify> data;
  if (!Decode<GCFriendOnlineNotify>(msg, data)) return;
  NetManager& nm = NetManager::Instance();
  bool changed = false;
  for (PlayerFriend& f : nm.TempFriendList)
    if (f.playerId == data->m_pf.playerId) {
      // The whole record is replaced in place, so the friend keeps the same position in the list.
      // A notice about someone who is not a friend adds nothing and raises no event.
      f = data->m_pf;
      changed = true;
    }
  if (changed) Notify(EventDefine::FriendRefreshList);
}

void FriendHandlers::OnMsgError(const Bytes& msg) {
  net::DecodeStatus st;
  const MsgError e = MsgError::GetProto(msg, &st);
  // Error records can answer other requests as well; m_param tells which one, and only those for a
  // friend request are handled here.
  if (!st.ok() || e.m_param != ProtoCodeDef::CGAddFriendReq) return;
  auto& sent = NetManager::Instance().unansweredAdds;
  if (sent.empty()) return;
  // The refused player is not read from the record, so the oldest unanswered request is taken to
  // be the one meant. With 5, 9 and 12 waiting, an answer for 9 leaves 5 and 12, and the next
  // error is put down to 5. This holds as long as requests are queued in sending order.
  const int64_t to = sent.front();
  sent.pop_front();
  NetManager::Instance().requestsSent.erase(to);
  const std::string why = e.m_errcode == kInboxFull        ? "their requests are full"
                          : e.m_errcode == kRequestsTooFast ? "too many requests sent"
                                                            : "error " + std::to_string(e.m_errcode);
  engine::Debug::LogWarning("Friend request to player " + std::to_string(to) + " not passed on: " + why);
  // The flag is true for code 7 alone; code 8 and all other codes pass false.
  SocialHooks::friendRequestRefused(to, e.m_errcode == kInboxFull);
}

namespace {

struct Entry {
  uint16_t id;
  void (*fn)(const FriendHandlers::Bytes&);
};

// Both registration and removal read this table, so a handler added here is also removed.
// OnGCSearchFriendByPlayerIdRsp is left out on purpose of the header's rule.
const Entry kRegistered[] = {
    {ProtoCodeDef::GCFriendListRsp, &FriendHandlers::OnGCFriendListRsp},
    {ProtoCodeDef::GCAddFriendRsp, &FriendHandlers::OnGCAddFriendRsp},
    {ProtoCodeDef::GCFriendRequestNotify, &FriendHandlers::OnGCFriendRequestNotify},
    {ProtoCodeDef::GCAddBlacklistRsp, &FriendHandlers::OnGCAddBlacklistRsp},
    {ProtoCodeDef::GCRemoveBlacklistRsp, &FriendHandlers::OnGCRemoveBlacklistRsp},
    {ProtoCodeDef::GCRemoveFriendRsp, &FriendHandlers::OnGCRemoveFriendRsp},
    {ProtoCodeDef::GCSearchFriendRsp, &FriendHandlers::OnGCSearchFriendRsp},
    {ProtoCodeDef::GCFriendRecommendRsp, &FriendHandlers::OnGCFriendRecommendRsp},
    {ProtoCodeDef::GCFriendRecommendRemoveNotify, &FriendHandlers::OnGCFriendRecommendRemoveNotify},
    {ProtoCodeDef::GCFriendApplyListRsp, &FriendHandlers::OnGCFriendApplyListRsp},
    {ProtoCodeDef::GCFriendApplyRemoveNotify, &FriendHandlers::OnGCFriendApplyRemoveNotify},
    {ProtoCodeDef::GCFriendRequestEchoRsp, &FriendHandlers::OnGCFriendRequestEchoRsp},
    {ProtoCodeDef::GCFriendOnlineNotify, &FriendHandlers::OnGCFriendOnlineNotify},
    {ProtoCodeDef::MsgErrorId, &FriendHandlers::OnMsgError},
};

}  // namespace

void FriendHandlers::RegisterAll() {
  for (const Entry& e : kRegistered) SocketDispatcher::AddEventListener(e.id, e.fn);
}

void FriendHandlers::RemoveAll() {
  // Removal goes by equality, which holds because the same function pointers are passed as in
  // RegisterAll.
  for (const Entry& e : kRegistered) SocketDispatcher::RemoveEventListener(e.id, e.fn);
}
