#pragma once
// The full restart: after an update that needs it, a lost connection or a
// log-out, every subsystem is torn down in its order and the game boots
// again from the scene "Start". The event bus, the eager singletons and the
// routine runner live through it.
#include "engine/core/Hook.h"

namespace ZVK {

enum class RestartCause {
  Update,      // the restart prompt after an update or a first-run copy
  Connection,  // the login hub's teardown: a lost connection or a log-out
};

void FullRestart(RestartCause cause);

// Installs the restart as the login hub's teardown; dropping the token
// removes it again.
[[nodiscard]] engine::HookToken InstallConnectionRestart();

}  // namespace ZVK
