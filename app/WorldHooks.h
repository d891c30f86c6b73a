#pragma once
// The task chains' and map items' calls into the running town that used to
// land on empty hook slots: a task's "finish all production" (result code 9)
// and the dialog's free finish on the producer's model, the rewarded advert
// of a map item, and the gameplay models' sounds. Installed once by
// InstallGameServices.
#include <vector>

#include "engine/core/Hook.h"

[[nodiscard]] std::vector<engine::HookToken> InstallWorldHooks();
