#pragma once
// The two order boards' entry points for app/: their screen hooks, the
// quests' "is this board open on that building" answer, and the component
// types their templates carry.
#include <vector>

#include "engine/core/Hook.h"

namespace TradeBoards {
// Component types of the boards' templates (cards, slots, placeholders, tip lines).
void RegisterComponents();
// The screens 100025 and 100030 and the quests' open-board check.
[[nodiscard]] std::vector<engine::HookToken> Install();
}  // namespace TradeBoards
