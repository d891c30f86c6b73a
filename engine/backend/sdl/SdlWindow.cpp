/*
 * Open builds things in order of need: SDL video, window, GL context, fonts, renderer, then the
 * hooks through which RenderSystem and FrameReplay call back into this object; Close undoes them.
 * PumpEvents turns SDL events into Input events in screen pixels with y upwards, and window size
 * changes lead to UpdateSize. The presenter draws the frame into the window's back buffer, and
 * Present swaps it into view. Replay and ReadPixels draw through the same renderer, so they need
 * the window open and its context current.
 */
#include "engine/backend/sdl/SdlWindow.h"

#include <chrono>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>

#include "engine/backend/sdl/DevGuiGl.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/RawReplay.h"
#include "engine/backend/sdl/SdlFonts.h"
#include "engine/device/Log.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/SoftwareRaster.h"

namespace engine {
namespace {
// Letters and digits pass through unchanged, as SDL's codes for them are their ASCII values. Zero
// means the key has no mapping, and PumpEvents drops it.
int KeyFromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return k;
  if (k >= SDLK_0 && k <= SDLK_9) return k;
  switch (k) {
    case SDLK_BACKSPACE: return static_cast<int>(Key::Backspace);
    case SDLK_TAB: return static_cast<int>(Key::Tab);
    case SDLK_RETURN: case SDLK_KP_ENTER: return static_cast<int>(Key::Return);
    case SDLK_ESCAPE: return static_cast<int>(Key::Escape);
    case SDLK_SPACE: return static_cast<int>(Key::Space);
    case SDLK_DELETE: return static_cast<int>(Key::Delete);
    case SDLK_UP: return static_cast<int>(Key::UpArrow);
    case SDLK_DOWN: return static_cast<int>(Key::DownArrow);
    case SDLK_RIGHT: return static_cast<int>(Key::RightArrow);
    case SDLK_LEFT: return static_cast<int>(Key::LeftArrow);
    case SDLK_LSHIFT: return static_cast<int>(Key::LeftShift);
    case SDLK_RSHIFT: return static_cast<int>(Key::RightShift);
    case SDLK_LCTRL: return static_cast<int>(Key::LeftControl);
    case SDLK_RCTRL: return static_cast<int>(Key::RightControl);
    case SDLK_LALT: return static_cast<int>(Key::LeftAlt);
    case SDLK_RALT: return static_cast<int>(Key::RightAlt);
    default: break;
  }
  // SDL numbers F1 to F12 consecutively, so the offset carries over as long as Key does the same:
  // F3 becomes Key::F1 + 2.
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<int>(Key::F1) + (k - SDLK_F1);
  return 0;
}
}  // namespace

SdlWindow::SdlWindow() = default;
SdlWindow::~SdlWindow() { Close(); }

// Opening again starts from a closed window. On any failure the parts made so far are torn down
// and error_ holds the reason.
bool SdlWindow::Open(const WindowConfig& config) {
  Close();
  auto fail = [&](const std::string& what) {
    // The SDL error is read before Close, whose own SDL calls could replace it.
    error_ = what + ": " + SDL_GetError();
    Close();
    return false;
  };
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  // Without these two hints SDL also reports mouse input as touches and touches as mouse input,
  // and one press would be queued twice.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no video device");
  // Set right after the start succeeds, so Close balances it with exactly one quit.
  sdlStarted_ = true;
  // The attributes shape the context through the window's pixel format, so they must be set before
  // the window is created.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                             config.height, flags);
  if (!window_) return fail("no window");
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return fail("no OpenGL 3.3 core context");
  // The version is ten times the major number plus the minor: 4.6 reads as 46. SDL_SetError puts
  // the finding where fail looks for its text.
  if (epoxy_gl_version() < 33) {
    SDL_SetError("OpenGL %d.%d is below 3.3", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
    return fail("no OpenGL 3.3 core context");
  }
  SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
  IMG_Init(IMG_INIT_PNG);
  fonts_ = std::make_unique<SdlFonts>();
  Fonts::Install(fonts_.get());
  gl_ = std::make_unique<GlRenderer>();
  devGui_ = std::make_unique<DevGuiGl>();
  gl_->SetFonts(fonts_.get());
  if (!gl_->Init()) {
    SDL_SetError("the sprite shader does not build");
    return fail("no usable OpenGL");
  }
  UpdateSize();
  // Typed text arrives as SDL_TEXTINPUT events while text input is on.
  SDL_StartTextInput();
  // The earlier presenter is kept for Close to put back. The dev GUI draws between Draw, which
  // leaves the frame's framebuffer bound, and PresentTo, so it lands on top of the frame and is
  // copied along with it.
  previous_ = RenderSystem::SetPresenter(
      [this](const DrawList& list) {
        gl_->Draw(list, drawW_, drawH_, Screen::width(), Screen::height());
        devGui_->Draw();
        gl_->PresentTo(drawW_, drawH_);
      });
  previousReplayer_ = FrameReplay::Install(
      [this](const DrawList& list, int frames) -> std::optional<ReplayTimes> { return Replay(list, frames); });
  Log(LogLevel::Info, std::string("Window: ") + std::to_string(drawW_) + "x" + std::to_string(drawH_) + " on " +
                          SDL_GetCurrentVideoDriver() + ", " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

// Each step checks what exists and clears it, so this can run after a partial Open, twice, or on a
// window that was never opened.
void SdlWindow::Close() {
  if (gl_) {
    // The hooks go first, as they capture this object and use the renderer freed below.
    RenderSystem::SetPresenter(std::move(previous_));
    FrameReplay::Install(std::move(previousReplayer_));
  }
  previous_ = nullptr;
  previousReplayer_ = nullptr;
  // GL objects have to be deleted while the context still exists, so their owners go before it.
  devGui_.reset();
  gl_.reset();
  if (fonts_) Fonts::Install(nullptr);
  fonts_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  sdlStarted_ = false;
}

void SdlWindow::UpdateSize() {
  SDL_GetWindowSize(window_, &winW_, &winH_);
  SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
  // If no drawable size is reported, the window's size stands in, which amounts to one pixel per
  // point.
  if (drawW_ <= 0 || drawH_ <= 0) {
    drawW_ = winW_;
    drawH_ = winH_;
  }
  // The game reads the screen each frame; a change of its shape raises the rotation event.
  Screen::SetSize(drawW_, drawH_);
  float ddpi = 0;
  // The display's figure is scaled by pixels per point: 96 with a window 1280 wide and a drawable
  // of 2560 gives 192. If SDL cannot tell, the earlier value stays.
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    Screen::SetDpi(ddpi * (winW_ > 0 ? static_cast<float>(drawW_) / winW_ : 1.0f));
}

bool SdlWindow::PumpEvents() {
  if (!window_) return false;
  // Window points to screen pixels (the drawable's, or fewer when the game lowered its
  // resolution), y from the bottom.
  const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  const float sx = winW_ > 0 ? sw / winW_ : 1, sy = winH_ > 0 ? sh / winH_ : 1;
  // With a window 720 high and a screen of 1440, sy is 2 and a mouse y of 20 becomes 1440 - 40 =
  // 1400.
  auto point = [&](int x, int y) { return Vector2{x * sx, sh - y * sy}; };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // quit_ is not cleared here, so later calls keep returning false. The rest of the queue is
        // still handled.
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateSize();
        break;
      case SDL_MOUSEMOTION:
        Input::Queue({InputEvent::Kind::MouseMove, point(e.motion.x, e.motion.y), 0, {}});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Left is 0 and right is 1; the middle button and any further ones all become 2.
        const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        Input::Queue({e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp,
                      point(e.button.x, e.button.y), b, {}});
        break;
      }
      case SDL_MOUSEWHEEL:
        Input::Queue({InputEvent::Kind::Wheel, {e.wheel.preciseX, e.wheel.preciseY}, 0, {}});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const auto kind = e.type == SDL_FINGERDOWN ? InputEvent::Kind::FingerDown
                          : e.type == SDL_FINGERUP ? InputEvent::Kind::FingerUp
                                                   : InputEvent::Kind::FingerMove;
        // SDL gives finger positions as fractions of the window from the top left, so they scale
        // by the screen size directly: y = 0.25 lands at three quarters of the height.
        Input::Queue({kind, {e.tfinger.x * sw, (1 - e.tfinger.y) * sh}, static_cast<int>(e.tfinger.fingerId), {}});
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (int k = KeyFromSdl(e.key.keysym.sym))
          Input::Queue({e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, {}, k, {}});
        break;
      case SDL_TEXTINPUT:
        Input::Queue({InputEvent::Kind::Text, {}, 0, e.text.text});
        break;
      default:
        break;
    }
  }
  return !quit_;
}

// The size is in window points. The new pixel size is picked up when PumpEvents meets the resize
// event.
void SdlWindow::SetSize(int width, int height) {
  if (!window_) return;
  SDL_SetWindowSize(window_, width, height);
}

void SdlWindow::Present() {
  if (window_) SDL_GL_SwapWindow(window_);
}

// Times the same list through our renderer and through RawReplay, giving milliseconds per frame
// for each. frames must be above zero, since the total is divided by it. If the raw shader fails,
// the raw figures keep their initial values.
ReplayTimes SdlWindow::Replay(const DrawList& list, int frames) {
  ReplayTimes times;
  // Each stretch ends with glFinish, so the GPU's queue is in its time.
  auto stretch = [&](auto&& frame) {
    // Three untimed frames let first-use work such as texture decoding happen before the clock
    // starts, and glFinish empties the queue they leave.
    for (int i = 0; i < 3; ++i) frame();
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
      frame();
      // The swap is part of both measurements, so with vsync on any wait for the display counts in
      // both.
      SDL_GL_SwapWindow(window_);
    }
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
  };
  times.oursMs = stretch([&] {
    gl_->Draw(list, drawW_, drawH_, Screen::width(), Screen::height());
    devGui_->Draw();
    gl_->PresentTo(drawW_, drawH_);
  });
  times.oursDrawCalls = gl_->drawCalls();
  {
    // The inner scope destroys the raw replay, and with it its GL objects, before our renderer
    // draws again.
    RawReplay raw;
    if (raw.Prepare(list, fonts_.get(), drawW_, drawH_)) {
      times.rawMs = stretch([&] { raw.Draw(); });
      times.rawDrawCalls = static_cast<int>(raw.DrawCalls());
    } else {
      Log(LogLevel::Error, "Replay: the raw loop's shader does not build");
    }
  }
  // The raw loop leaves its own bindings: our renderer's next frame sets its state anew.
  gl_->Draw(list, drawW_, drawH_, Screen::width(), Screen::height());
  return times;
}

int SdlWindow::drawCalls() const { return gl_ ? gl_->drawCalls() : 0; }

bool SdlWindow::ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) {
  if (!gl_) return false;
  // The last frame is drawn afresh, since a window's back buffer is undefined after a swap.
  // Nothing is presented, so the window keeps showing what it had.
  gl_->Draw(RenderSystem::LastFrame(), drawW_, drawH_, Screen::width(), Screen::height());
  if (devGui_) devGui_->Draw();
  glFinish();
  w = drawW_;
  h = drawH_;
  return gl_->ReadScreen(w, h, rgba);
}

// False when there is no window to read or when the file cannot be written.
bool SdlWindow::Screenshot(const std::filesystem::path& file) {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) {
    Log(LogLevel::Error, "Screenshot: no window to read " + file.string() + " from");
    return false;
  }
  return WritePng(file, rgba.data(), w, h);
}

bool SdlWindow::WritePng(const std::filesystem::path& file, const std::uint8_t* rgba, int w, int h) {
  return WritePngFile(file, rgba, w, h);
}

}  // namespace engine
