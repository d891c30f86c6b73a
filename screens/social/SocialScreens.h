#pragma once
// Registers the social screens (profile, friends, chat, mail) and their row
// components, and the state dump "social" that scenarios wait on.
#include <string>
#include <vector>

#include "engine/core/Hook.h"

namespace social {

void RegisterComponents();
[[nodiscard]] std::vector<engine::HookToken> RegisterScreens();
// JSON: the friends screen's mode, panel and rows, the chat screen's state.
std::string DumpState();

}  // namespace social
