/*
 * Provides the ready-made audio setup that tests get by deriving from AudioFixture. Rows() leads
 * from a sound id to a bank and an event, and the two bank functions define those events, so the
 * names must agree in both places. SetUp() gives the banks to the recording engine, installs it
 * and starts WAudioManager on top; Run() then moves both forward in step.
 */
#pragma once
// A headless engine with the recording audio engine, a small bank and sound
// table rows, and a clock that runs frames and the audio together.
#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/HeadlessAudioEngine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "platform/audio/WAudioManager.h"

namespace audiotest {

// Each entry gives clip, bus, loop, volume and length in seconds. The click's 0.2 seconds take 13
// frames of 16 ms to pass.
inline engine::BankManifest FarmBank() {
  engine::BankManifest m;
  m.name = "Farm_Bank";
  m.events["Play_UI_Click"] = {"Audio/Farm/UI_Click.ogg", "sfx", false, 1.0f, 0.2f};
  m.events["Play_BGM_World"] = {"Audio/Farm/BGM_World.ogg", "music", true, 1.0f, 30.0f};
  m.events["Play_BGM_Login"] = {"Audio/Farm/BGM_Login.ogg", "music", true, 1.0f, 20.0f};
  m.events["Play_Long"] = {"Audio/Farm/Long.ogg", "sfx", false, 1.0f, 2.0f};
  return m;
}

inline engine::BankManifest VoiceBank() {
  engine::BankManifest m;
  m.name = "Voice_Bank";
  m.events["Play_Voice"] = {"Audio/Voice/Line.ogg", "sfx", false, 1.0f, 1.0f};
  m.events["Play_Song"] = {"Audio/Voice/Song.ogg", "music", true, 1.0f, 10.0f};
  return m;
}

// An id without a row gives nullopt, which lets a test ask for an unknown sound.
inline std::optional<WAudioManager::SoundRow> Rows(int id) {
  switch (id) {
    case 100001: return WAudioManager::SoundRow{"Farm_Bank", "Play_BGM_World", 0};
    case 100002: return WAudioManager::SoundRow{"Farm_Bank", "Play_UI_Click", 0};
    case 100003: return WAudioManager::SoundRow{"Farm_Bank", "Play_BGM_Login", 0};
    case 100009: return WAudioManager::SoundRow{"Farm_Bank", "Play_Long", 0};
    case 300: return WAudioManager::SoundRow{"Voice_Bank", "Play_Voice", 3};
    case 301: return WAudioManager::SoundRow{"Voice_Bank", "Play_Song", -1};
    default: return std::nullopt;
  }
}

class AudioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.Init({});
    auto engine = std::make_unique<engine::HeadlessAudioEngine>();
    // Taken before the pointer is moved into Install(), which becomes the owner. The raw pointer
    // may be used until TearDown() installs nullptr.
    audio = engine.get();
    audio->AddBank(FarmBank());
    audio->AddBank(VoiceBank());
    engine::AudioEngine::Install(std::move(engine));
    WAudioManager::SetSoundTable(Rows);
    // The front is a singleton, so it is emptied before Init() in case something used it earlier.
    WAudioManager::Instance().Clear();
    WAudioManager::Instance().Init();
  }
  void TearDown() override {
    // The front is cleared while its engine is still installed; the engine and the backend go
    // after it.
    WAudioManager::Instance().Clear();
    WAudioManager::EmptyInstance();
    WAudioManager::SetSoundTable(nullptr);
    engine::AudioEngine::Install(nullptr);
    backend.Shutdown();
  }
  // Frames of 16 ms with the front's per-frame update, as the application runs them.
  void Run(float seconds) {
    // Whole frames only, so the time is rounded up: Run(0.1f) makes 7 frames, or 112 ms, and
    // Run(0) none.
    for (float t = 0; t < seconds; t += 0.016f) {
      // Frame() takes milliseconds and DoUpdate() seconds, so the two numbers have to be changed
      // together.
      backend.Frame(16.0f);
      WAudioManager::Instance().DoUpdate(0.016f);
    }
  }
  WAudioManager& Front() { return WAudioManager::Instance(); }

  engine::HeadlessBackend backend;
  engine::HeadlessAudioEngine* audio = nullptr;
};

}  // namespace audiotest
