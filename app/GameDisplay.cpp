#include "app/GameDisplay.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/device/Screen.h"
#include "engine/render/FrameReplay.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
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
  RegisterMeasures();
#ifdef GAME_HAS_AUDIO
  // The window plays sound; without a device it stays silent and runs on.
  if (windowed()) engine::AudioEngine::Install(engine::LoadDesktopAudioEngine());
#endif
}

// What a benchmark's scenario measures with (each prints one line):
//   command frame-rate start        counts the frames shown from here
//   command frame-rate stop NAME    "frame-rate NAME F fps (N frames, M ms a frame)"
//   command unseen-targets on|off   cameras into textures draw whether or not anything shows them
//   command clear-items on|off      the window draws items that leave no pixel too
//   command replay N NAME           the last frame's list drawn N times by our renderer and by a
//                                   raw GL loop: "replay NAME ours A ms raw B ms (C / D draw calls, P passes, I items)",
//                                   then a line a pass
void GameDisplay::RegisterMeasures() {
  commands_.push_back(engine::Scenario::RegisterCommand("frame-rate", [this](const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "start") {
      rateFrom_ = presented_;
      rateStart_ = std::chrono::steady_clock::now();
      return true;
    }
    if (args.size() != 2 || args[0] != "stop" || rateFrom_ < 0 || presented_ == rateFrom_) return false;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - rateStart_).count();
    const long long n = presented_ - rateFrom_;
    std::printf("frame-rate %s %.2f fps (%lld frames, %.2f ms a frame)\n", args[1].c_str(), 1000.0 * n / ms, n, ms / n);
    std::fflush(stdout);
    rateFrom_ = -1;
    return true;
  }));
  commands_.push_back(engine::Scenario::RegisterCommand("unseen-targets", [](const std::vector<std::string>& args) {
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) return false;
    engine::RenderSystem::SetDrawUnseenTargets(args[0] == "on");
    return true;
  }));
  commands_.push_back(engine::Scenario::RegisterCommand("clear-items", [](const std::vector<std::string>& args) {
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) return false;
    engine::RenderSystem::SetDrawClearItems(args[0] == "on");
    return true;
  }));
  commands_.push_back(engine::Scenario::RegisterCommand("replay", [](const std::vector<std::string>& args) {
    const int frames = args.size() == 2 ? std::atoi(args[0].c_str()) : 0;
    if (frames < 1) return false;
    const engine::DrawList& list = engine::RenderSystem::LastFrame();
    const auto times = engine::FrameReplay::Run(list, frames);
    if (!times) return false;
    std::printf("replay %s ours %.2f ms raw %.2f ms (%d / %d draw calls, %zu passes, %zu items)\n", args[1].c_str(),
                times->oursMs, times->rawMs, times->oursDrawCalls, times->rawDrawCalls, list.passes().size(),
                list.ItemCount());
    for (const engine::DrawPass& pass : list.passes())
      std::printf("  pass %s %dx%d%s: %zu items\n", pass.target ? pass.target->name().c_str() : "screen",
                  pass.target ? pass.target->width() : engine::Screen::width(),
                  pass.target ? pass.target->height() : engine::Screen::height(), pass.depthOnly ? " depth" : "",
                  pass.size());
    std::fflush(stdout);
    return true;
  }));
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
  ++presented_;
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
