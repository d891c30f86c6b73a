#pragma once
// What the chat and friend handlers ask of the screens and the player data
// store. Those live in higher layers that depend on the network, so the login
// hub plugs them in here; until then nothing counts as open and nothing is marked.
#include <cstdint>
#include <functional>

struct SocialHooks {
  static constexpr int kUIFriend = 100100;
  static constexpr int kUIChat = 100101;

  // UIManager::IsHasUI(type).
  std::function<bool(int uiType)> isHasUI;
  // The friends screen's selected tab (UIFriend curType): -1 none, 0 info, 1 add friend, 2 friend list.
  std::function<int32_t()> friendScreenTab;
  // UserData::AddNotReadMessage(sender id).
  std::function<void(double playerId)> addNotReadMessage;

  static SocialHooks& Get();

  bool IsOpen(int uiType) const { return isHasUI && isHasUI(uiType); }
  int32_t FriendTab() const { return friendScreenTab ? friendScreenTab() : -1; }
};
