#include "net/client/ChatHandlers.h"

#include <string>
#include <utility>

#include "engine/device/Log.h"
#include "framework/core/EventManager.h"
#include "net/client/LogLine.h"
#include "net/client/NetManager.h"
#include "net/client/ReceivedRecord.h"
#include "net/client/SocialHooks.h"
#include "net/client/SocketDispatcher.h"

namespace {

void Notify(int id, ZVK::EventArgs args = {}) { ZVK::EventManager::Instance().NotifyEvent(id, args); }

// A body whose list counts do not fit its bytes is not acted on.
bool Refused(const net::DecodeStatus& st, const char* what) {
  if (!st.malformed) return false;
  engine::Debug::LogError(std::string(what) + ": malformed body ignored");
  return true;
}

// Keeps the newest `kMaxLines` of the lines `same` picks out of the list.
template <class Same>
void KeepNewest(std::vector<ChatData>& list, Same same) {
  size_t n = 0;
  for (const ChatData& l : list) n += same(l) ? 1 : 0;
  for (auto it = list.begin(); n > ChatHandlers::kMaxLines && it != list.end();) {
    if (same(*it)) {
      it = list.erase(it);
      --n;
    } else {
      ++it;
    }
  }
}

}  // namespace

void ChatHandlers::PlaceLine(ChatData line) {
  NetManager& nm = NetManager::Instance();
  const int64_t me = nm.playerId;
  switch (line.chattype) {
    case ChatType::eChatChannelWorldNormal:
      // Nothing shows the world channel but the chat screen, which asks for
      // the history when it opens: a line kept meanwhile would only pile up.
      if (!SocialHooks::IsOpen(SocialHooks::kUIChat)) break;
      nm.TempWorldChatList.push_back(std::move(line));
      KeepNewest(nm.TempWorldChatList, [](const ChatData&) { return true; });
      break;
    case ChatType::eChatChannelGangNormal:
      nm.TempGangChatList.push_back(std::move(line));
      KeepNewest(nm.TempGangChatList, [](const ChatData&) { return true; });
      break;
    case ChatType::eChatChannelPMNormal: {
      const int64_t from = line.playerInfo.playerId;
      // One conversation: the other player, whichever way the line went.
      const int64_t other = from == me ? line.toPlayerId : from;
      nm.TempPrivateChatList.push_back(std::move(line));
      KeepNewest(nm.TempPrivateChatList, [me, other](const ChatData& l) {
        return (l.playerInfo.playerId == me ? l.toPlayerId : l.playerInfo.playerId) == other;
      });
      if (!SocialHooks::IsOpen(SocialHooks::kUIChat) && !SocialHooks::IsOpen(SocialHooks::kUIFriend)) {
        SocialHooks::addNotReadMessage(from);
        Notify(EventDefine::ButtonTip, {std::string("FriendBtn")});
      }
      break;
    }
    default:
      break;
  }
}

void ChatHandlers::OnMsgGetChatDataRsp(const Bytes& msg) {
  net::DecodeStatus st;
  const auto data = net::DecodeReceived<MsgGetChatDataRsp>(msg, &st);
  net::LogLine() << "MsgGetChatDataRsp data.msgId = " << MsgGetChatDataRsp::msgId;
  if (Refused(st, "MsgGetChatDataRsp")) return;
  NetManager& nm = NetManager::Instance();
  // The lists and the memory their texts live in change places: the pooled
  // record keeps the old lists' storage for its next message.
  nm.TempWorldChatList.swap(data->worldChatList);
  nm.TempGangChatList.swap(data->gangChatList);
  nm.TempPrivateChatList.swap(data->pmChatList);
  std::swap(nm.chatListTexts, data->textMemory);
  if (SocialHooks::IsOpen(SocialHooks::kUIChat)) Notify(EventDefine::RefreshChatData);
}

void ChatHandlers::OnMsgChatRsp(const Bytes& msg) {
  net::DecodeStatus st;
  const auto data = net::DecodeReceived<MsgChatRsp>(msg, &st);
  net::LogLine() << "OnMsgChatRsp data.msgId = " << MsgChatRsp::msgId;
  if (Refused(st, "MsgChatRsp")) return;
  if (data->result != 1) return;
  PlaceLine(data->chdata);
  if (SocialHooks::IsOpen(SocialHooks::kUIChat))
    Notify(EventDefine::RefreshChatData);
  else
    Notify(EventDefine::ButtonTip, {std::string("FriendListBtn")});
}

void ChatHandlers::OnMsgChatNotify(const Bytes& msg) {
  net::DecodeStatus st;
  const auto data = net::DecodeReceived<MsgChatNotify>(msg, &st);
  // No log line per line received: a busy channel would fill the log.
  if (Refused(st, "MsgChatNotify")) return;
  PlaceLine(data->ToChatData());
  if (SocialHooks::IsOpen(SocialHooks::kUIChat)) Notify(EventDefine::RefreshChatData);
}

void ChatHandlers::OnMsgOneChatDataNotify(const Bytes& msg) {
  (void)net::DecodeReceived<MsgOneChatDataNotify>(msg);
  net::LogLine() << "MsgOneChatDataNotify msgId = " << MsgOneChatDataNotify::msgId;
}

void ChatHandlers::RegisterAll() {
  SocketDispatcher::AddEventListener(MsgGetChatDataRsp::msgId, &ChatHandlers::OnMsgGetChatDataRsp);
  SocketDispatcher::AddEventListener(MsgChatRsp::msgId, &ChatHandlers::OnMsgChatRsp);
  SocketDispatcher::AddEventListener(MsgChatNotify::msgId, &ChatHandlers::OnMsgChatNotify);
  SocketDispatcher::AddEventListener(MsgOneChatDataNotify::msgId, &ChatHandlers::OnMsgOneChatDataNotify);
}

void ChatHandlers::RemoveAll() {
  SocketDispatcher::RemoveEventListener(MsgGetChatDataRsp::msgId, &ChatHandlers::OnMsgGetChatDataRsp);
  SocketDispatcher::RemoveEventListener(MsgChatRsp::msgId, &ChatHandlers::OnMsgChatRsp);
  SocketDispatcher::RemoveEventListener(MsgChatNotify::msgId, &ChatHandlers::OnMsgChatNotify);
  SocketDispatcher::RemoveEventListener(MsgOneChatDataNotify::msgId, &ChatHandlers::OnMsgOneChatDataNotify);
}
