#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context (libepoxy), high-DPI
// aware and resizable. It feeds window events to engine Input and the screen size
// to Screen (the game's orientation check follows it), and draws every frame's
// draw list as the render phase finishes it. With SDL_VIDEODRIVER=offscreen it
// renders through EGL without a display. Open() fails with a clear message when
// no window or context can be made; the caller then runs headless.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/loader/WindowConfig.h"
#include "engine/render/FrameReplay.h"
#include "engine/render/RenderSystem.h"

typedef struct SDL_Window SDL_Window;
typedef void* SDL_GLContext;

namespace engine {

class DevGuiGl;
class GlRenderer;
class SdlFonts;

class SdlWindow {
 public:
  SdlWindow();
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // False, with the reason in error(), when SDL, the window or the GL context fails.
  bool Open(const WindowConfig& config = {});
  void Close();
  bool isOpen() const { return window_ != nullptr; }
  const std::string& error() const { return error_; }

  // Window and input events to Input and Screen; false once the window was asked to close.
  bool PumpEvents();
  // Shows the frame drawn in the render phase.
  void Present();
  // Draws the last frame's list again and writes it as PNG. False (logged) on failure.
  bool Screenshot(const std::filesystem::path& file);
  // The last frame drawn again, as RGBA rows top first (tests).
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);

  // The held list drawn `frames` times by our renderer, then by a raw GL loop, each
  // shown in the window as a frame is (see FrameReplay).
  ReplayTimes Replay(const DrawList& list, int frames);

  // Resizes the window (as a person dragging its edge would); the screen follows at the next PumpEvents.
  void SetSize(int width, int height);
  int drawableWidth() const { return drawW_; }
  int drawableHeight() const { return drawH_; }
  int drawCalls() const;
  GlRenderer& renderer() { return *gl_; }
  SdlFonts* fonts() { return fonts_.get(); }

  // RGBA rows top first to a PNG file.
  static bool WritePng(const std::filesystem::path& file, const std::uint8_t* rgba, int width, int height);

 private:
  void UpdateSize();
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<GlRenderer> gl_;
  std::unique_ptr<SdlFonts> fonts_;
  std::unique_ptr<DevGuiGl> devGui_;
  RenderSystem::Presenter previous_;
  FrameReplay::Replayer previousReplayer_;
  std::string error_;
  int drawW_ = 0, drawH_ = 0, winW_ = 0, winH_ = 0;
  bool quit_ = false;
  bool sdlStarted_ = false;
};

}  // namespace engine
