#pragma once
// The welcome line shown on the tip panel (100027) when the player arrives in
// the world: tip 1030 (1032 for a player new to the town) with "#name#"
// replaced by the role name, or by tip 1031 when there is no name. It fades
// out by itself.
#include <optional>
#include <string>

#include "engine/core/Hook.h"

class UILoginTip {
 public:
  struct Hooks {
    engine::Hook<std::string()> roleName{
        engine::Need::required, "UILoginTip::Hooks::roleName"};                       // the network client's role name
    engine::Hook<std::optional<std::string>(int tipId)> tipText{
        engine::Need::required, "UILoginTip::Hooks::tipText"};  // a tips_info row's msg
    engine::Hook<bool()> isFirstLogin{
        engine::Need::required, "UILoginTip::Hooks::isFirstLogin"};                          // this login made the account
    // The server kept the player's story, so they have been in the town. An
    // account is saved before its first arrival (at the real-name gate): one
    // that left there comes back to a login that did not make it, still new.
    engine::Hook<bool()> storyKept{engine::Need::required, "UILoginTip::Hooks::storyKept"};
  };
  static Hooks hooks;  // defined after the class, once the slots' initialisers are parsed
  static constexpr int kWelcomeTip = 1030;
  static constexpr int kNoNameTip = 1031;
  // A brand-new player is welcomed, not welcomed back.
  static constexpr int kFirstWelcomeTip = 1032;
  static constexpr float kShowSeconds = 2.5f;

  // Every "#name#" of msg replaced by name, or by fallback when name is empty.
  static std::string Compose(const std::string& msg, const std::string& name, const std::string& fallback);
  // Shows the tip on the open tip panel; false when the panel or its tip is missing.
  static bool ShowLoginTips();
};
inline UILoginTip::Hooks UILoginTip::hooks;
