#pragma once
// The sound device's engine (SDL2_mixer) lives in the module "game-audio.so",
// loaded by the first call here; a headless run never loads it. Without the
// module, or without a device, the game gets the silent engine that still
// times event ends, after one log line.
#include <memory>

#include "engine/audio/AudioEngine.h"

namespace engine {

inline constexpr const char* kAudioModule = "game-audio.so";

std::unique_ptr<AudioEngine> LoadDesktopAudioEngine();

}  // namespace engine
