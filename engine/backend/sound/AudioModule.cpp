// The entry of the sound module "game-audio.so": the SDL2_mixer engine, or
// the silent one when no device opens. Everything of the engine it calls is
// the game's own, bound when the game loads the module.
#include "engine/audio/SdlMixerAudioEngine.h"
#include "engine/backend/loader/BackendModule.h"

extern "C" __attribute__((visibility("default"))) int cityfarm_backend_abi() { return engine::kBackendModuleAbi; }

extern "C" __attribute__((visibility("default"))) engine::AudioEngine* cityfarm_make_audio_engine() {
  return engine::CreateDesktopAudioEngine().release();
}
