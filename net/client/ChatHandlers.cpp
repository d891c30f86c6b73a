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

}  // namespace

void ChatHandlers::PlaceLine(ChatData line) {
  NetManager& nm = NetManager::Instance();
  switch (line.chattype) {
    case ChatType::eChatChannelWorldNormal:
      nm.TempWorldChatList.push_back(std::move(line));
      break;
    case ChatType::eChatChannelGangNormal:
      nm.TempGangChatList.push_back(std::move(line));
      break;
    case ChatType::eChatChannelPMNormal: {
      const int64_t from = line.playerInfo.playerId;
      nm.TempPrivateChatList.push_back(std::move(line));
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
  net::LogLine() << "OnMsgChatNotify data.msgId = " << MsgChatNotify::msgId;
  if (Refused(st, "MsgChatNotify")) return;
  net::LogLine() << "是他，是他，就是他发的消息: ============== " << data->playerInfo.name;
  net::LogLine(engine::Debug::LogError) << "频道===============" << data->channel
                                        << " chatMessage=============== " << data->chatMessage;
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
