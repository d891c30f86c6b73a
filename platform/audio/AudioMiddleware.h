#pragma once
// The audio middleware as the game sees it: our engine's audio layer. The
// headless engine records every call, so tests (and a run without a sound
// device) can see what the game asked for.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudioEngine.h"

using AudioMiddleware = engine::AudioEngine;
using HeadlessAudioMiddleware = engine::HeadlessAudioEngine;

// The audio front's small types: fade curves, event actions and callback kinds.
enum class FadeCurve { Linear = 4 };
enum class EventAction { Stop = 0, Pause = 1, Resume = 2 };
enum class SoundCallbackType : unsigned { EndOfEvent = 0x1 };
