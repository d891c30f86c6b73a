#pragma once
// The game's window, whose backend (SDL2 + OpenGL) lives in the module
// "game-window.so" and is opened by the first Open(). Until then, or when the
// module is missing, nothing of SDL or GL is loaded, the window reads as
// closed and the game runs headless. Main thread only.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/loader/WindowConfig.h"

namespace engine {

// What the window module hands over: the SDL window behind a plain interface.
class WindowBackend {
 public:
  virtual ~WindowBackend() = default;
  virtual bool Open(const WindowConfig& config) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual std::string Error() const = 0;
  virtual bool PumpEvents() = 0;
  virtual void Present() = 0;
  virtual bool Screenshot(const std::filesystem::path& file) = 0;
  virtual void SetSize(int width, int height) = 0;
  virtual int DrawableWidth() const = 0;
  virtual int DrawableHeight() const = 0;
};

class DesktopWindow {
 public:
  static constexpr const char* kModule = "game-window.so";

  DesktopWindow();
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Loads the module on first use. False, with the reason in error(), when the
  // module, SDL, the window or the GL context fails.
  bool Open(const WindowConfig& config = {});
  void Close();
  bool isOpen() const { return backend_ && backend_->IsOpen(); }
  const std::string& error() const { return error_; }

  bool PumpEvents() { return backend_ && backend_->PumpEvents(); }
  void Present() {
    if (backend_) backend_->Present();
  }
  bool Screenshot(const std::filesystem::path& file);
  void SetSize(int width, int height) {
    if (backend_) backend_->SetSize(width, height);
  }
  int drawableWidth() const { return backend_ ? backend_->DrawableWidth() : 0; }
  int drawableHeight() const { return backend_ ? backend_->DrawableHeight() : 0; }

 private:
  std::unique_ptr<WindowBackend> backend_;
  std::string error_;
};

}  // namespace engine
