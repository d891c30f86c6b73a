#pragma once
// The desktop audio engine on SDL2_mixer: music on its own reserved channel
// (the music bus), effects on the other channels, "BR_Music" and "BR_SFX" as
// bus gains, effects placed by their object's position relative to the
// listener. The mixer thread only pushes finished channels into a locked
// queue; Update drains it on the main thread and runs the end callbacks.
// It opens the audio subsystem itself, so no window is needed.
#include <memory>

#include "engine/audio/AudioEngine.h"

namespace engine {

// The SDL2_mixer engine, or, when no audio device opens, the headless one
// (silent, still timing event ends) after one log line.
std::unique_ptr<AudioEngine> CreateDesktopAudioEngine();

// True when the engine made by CreateDesktopAudioEngine really plays.
bool IsDeviceAudioEngine(const AudioEngine& engine);

}  // namespace engine
