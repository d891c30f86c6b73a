#pragma once
// Whether the game runs as a player, cached from the engine on first use.
// Tools and tests that want the editor-time behaviour (event bus and routine
// runner do nothing) clear it.
#include "engine/device/Application.h"

namespace ZVK {

class ApplicationUtils {
 public:
  static inline bool IsPlaying = engine::Application::isPlaying();
};

}  // namespace ZVK
