#pragma once
// The audio middleware as the game sees it: our engine's audio layer. The
// headless engine records every call, so tests (and a run without a sound
// device) can see what the game asked for.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudioEngine.h"

using AudioMiddleware = engine::AudioEngine;
using HeadlessAudioMiddleware = engine::HeadlessAudioEngine;

// The middleware's own small types, as the front passes them.
enum class AKRESULT { AK_Success = 1, AK_Fail = 2, AK_BankNotFound = 3 };
enum class AkCurveInterpolation { Linear = 4 };
enum class AkActionOnEventType { Stop = 0, Pause = 1, Resume = 2 };
enum class AkCallbackType : unsigned { AK_EndOfEvent = 0x1 };

inline AKRESULT ToAkResult(engine::AudioResult r) {
  return r == engine::AudioResult::Success ? AKRESULT::AK_Success
         : r == engine::AudioResult::BankNotFound ? AKRESULT::AK_BankNotFound
                                                  : AKRESULT::AK_Fail;
}
