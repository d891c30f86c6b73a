#pragma once
// The drag-following widgets as a scenario sees them: where each enabled one
// stands on the screen, and where the finger is.
#include "engine/core/Hook.h"

[[nodiscard]] engine::HookToken InstallFollowDragDump();
