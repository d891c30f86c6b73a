#pragma once
// The social screens' hooks and those of the net layer they answer: pooled
// rows, the chat and friend message handlers, the rename answer and the
// unread marks.
#include <vector>

#include "engine/core/Hook.h"

void InstallSocialHooks(std::vector<engine::HookToken>& tokens);
