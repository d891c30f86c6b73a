/*
 * Gets the sound engine from its module and falls back to a HeadlessAudioEngine when the module,
 * its entry or the engine itself is lacking, so callers receive an engine either way.
 */
#include "engine/backend/loader/DesktopAudio.h"

#include <string>

#include "engine/audio/HeadlessAudioEngine.h"
#include "engine/backend/loader/BackendModule.h"
#include "engine/device/Log.h"

namespace engine {

std::unique_ptr<AudioEngine> LoadDesktopAudioEngine() {
  std::string why;
  const auto module = BackendModule::Open(kAudioModule, &why);
  auto* make = module ? reinterpret_cast<AudioEngine* (*)()>(module->Find("cityfarm_make_audio_engine")) : nullptr;
  if (module && !make) why = module->file().string() + ": no cityfarm_make_audio_engine";
  if (make) {
    // Ownership passes to the caller; the engine's code stays mapped because the library is not
    // closed.
    if (AudioEngine* engine = make()) return std::unique_ptr<AudioEngine>(engine);
    why = "it made no engine";
  }
  Log(LogLevel::Warning, std::string("audio: the sound module ") + kAudioModule + " does not load (" + why +
                             "); the game stays silent");
  return std::make_unique<HeadlessAudioEngine>();
}

}  // namespace engine
