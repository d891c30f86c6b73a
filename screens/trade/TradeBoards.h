#pragma once
// The two order boards' entry points for app/: their screen hooks, their
// state dumps and the component types their templates carry. The quests'
// open-screen check comes with the building screens' base.
#include <vector>

#include "engine/core/Hook.h"

namespace TradeBoards {
// Component types of the boards' templates (cards, slots, placeholders, tip lines).
void RegisterComponents();
// The screens 100025 and 100030 and their state dumps.
[[nodiscard]] std::vector<engine::HookToken> Install();
}  // namespace TradeBoards
