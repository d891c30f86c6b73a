#pragma once
// The handlers of the four chat messages the server sends: they fill the chat
// lists of NetManager and tell the chat screen and the red points what changed.
// Main thread only (run by the inbox pump).
#include <cstdint>
#include <vector>

#include "net/protocol/ChatMessages.h"

class ChatHandlers {
 public:
  using Bytes = std::vector<uint8_t>;

  static void OnMsgGetChatDataRsp(const Bytes& msg);    // 2505
  static void OnMsgChatRsp(const Bytes& msg);           // 2506
  static void OnMsgChatNotify(const Bytes& msg);        // 2501
  static void OnMsgOneChatDataNotify(const Bytes& msg);  // 2541

  // Registers the four with SocketDispatcher, in the hub's order (2505, 2506, 2501, 2541).
  static void RegisterAll();
  static void RemoveAll();

  // Lines kept per conversation (the world, the gang, each other player):
  // the oldest go first.
  static constexpr size_t kMaxLines = 100;

  // Appends the line to its list by chat type (1 world, 4 gang, 6 private;
  // others are not kept). A world line is kept only while the chat screen is
  // open (it asks for the history when it opens). A private line while
  // neither the chat nor the friends screen is open marks its sender unread
  // and lights "FriendBtn".
  static void PlaceLine(ChatData line);
};
