#include "app/GameDisplay.h"

#include <cstdio>

#include "engine/audio/AudioEngine.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRaster.h"
#ifdef GAME_HAS_AUDIO
#include "engine/backend/loader/DesktopAudio.h"
#endif

GameDisplay::GameDisplay(bool wantWindow, int width, int height) {
#ifdef GAME_HAS_WINDOW
  if (wantWindow) {
    engine::WindowConfig wc;
    wc.title = "城市农场";
    wc.width = width;
    wc.height = height;
    if (window_.Open(wc))
      std::printf("window %dx%d\n", window_.drawableWidth(), window_.drawableHeight());
    else
      std::fprintf(stderr, "game: no window (%s); running headless\n", window_.error().c_str());
  }
#else
  (void)width;
  (void)height;
  if (wantWindow) std::fprintf(stderr, "game: built without the window backend; running headless\n");
#endif
  // Headless, nothing shows a frame: the draw list is built only for a screenshot or a pick.
  if (!windowed()) engine::RenderSystem::SetBuildEveryFrame(false);
#ifdef GAME_HAS_AUDIO
  // The window plays sound; without a device it stays silent and runs on.
  if (windowed()) engine::AudioEngine::Install(engine::LoadDesktopAudioEngine());
#endif
}

bool GameDisplay::windowed() const {
#ifdef GAME_HAS_WINDOW
  return window_.isOpen();
#else
  return false;
#endif
}

bool GameDisplay::PumpEvents() {
#ifdef GAME_HAS_WINDOW
  if (windowed()) return window_.PumpEvents();
#endif
  return true;
}

void GameDisplay::Present() {
#ifdef GAME_HAS_WINDOW
  if (windowed()) window_.Present();
#endif
}

engine::Scenario::ResizeFn GameDisplay::Resize() {
#ifdef GAME_HAS_WINDOW
  if (windowed()) return [this](int w, int h) { window_.SetSize(w, h); };
#endif
  return {};
}

engine::Scenario::ScreenshotFn GameDisplay::Screenshot() {
  return [this](const std::filesystem::path& file) {
#ifdef GAME_HAS_WINDOW
    if (windowed()) return window_.Screenshot(file);
#endif
    // Headless: the last frame's draw list drawn on the CPU.
    return engine::WriteDrawListPng(engine::RenderSystem::LastFrame(), engine::Screen::width(),
                                    engine::Screen::height(), file);
  };
}

void GameDisplay::Close() {
  engine::AudioEngine::Install(nullptr);
#ifdef GAME_HAS_WINDOW
  window_.Close();
#endif
}
