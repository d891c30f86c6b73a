#pragma once
// What the chat and friend handlers ask of the screens and the player data
// store. Those live in higher layers that depend on the network, so they
// install their answers here; unset, nothing counts as open and nothing is
// marked.
#include <cstdint>

#include "engine/core/Hook.h"

class SocialHooks {
 public:
  static constexpr int kUIFriend = 100100;
  static constexpr int kUIChat = 100101;

  // Whether the panel of that UI id is open.
  static inline engine::Hook<bool(int uiType)> isHasUI{engine::Need::required, "SocialHooks::isHasUI"};
  // The friends screen's selected tab (UIFriend curType): -1 none, 0 info, 1 add friend, 2 friend list.
  static inline engine::Hook<int32_t()> friendScreenTab{engine::Need::required, "SocialHooks::friendScreenTab"};
  // Marks a private message from that sender as unread (the "nr_<id>" record).
  static inline engine::Hook<void(int64_t playerId)> addNotReadMessage{
      engine::Need::required, "SocialHooks::addNotReadMessage"};

  // The server did not pass on the player's friend request to that player:
  // their inbox is full (`inboxFull`) or the player asks too fast.
  static inline engine::Hook<void(int64_t playerId, bool inboxFull)> friendRequestRefused{
      engine::Need::optional, "SocialHooks::friendRequestRefused"};  // the friends screen, while open

  static bool IsOpen(int uiType) { return isHasUI.CallOr(false, uiType); }
  static int32_t FriendTab() { return friendScreenTab.CallOr(-1); }
};
