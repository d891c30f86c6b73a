#include "engine/backend/loader/DesktopWindow.h"

#include <backends/imgui_impl_opengl3.h>

#include "engine/backend/loader/BackendModule.h"
#include "engine/device/Log.h"

namespace engine {
namespace {

// The window module draws the developer window with Dear ImGui's GL renderer,
// which must share the game's ImGui context: the game keeps that renderer (it
// loads GL only when the module first calls it) and the module binds to it.
[[gnu::used]] void* const kGlRendererForTheModule[] = {
    reinterpret_cast<void*>(&ImGui_ImplOpenGL3_Init),
    reinterpret_cast<void*>(&ImGui_ImplOpenGL3_Shutdown),
    reinterpret_cast<void*>(&ImGui_ImplOpenGL3_NewFrame),
    reinterpret_cast<void*>(&ImGui_ImplOpenGL3_RenderDrawData),
    reinterpret_cast<void*>(&ImGui_ImplOpenGL3_CreateFontsTexture),
    reinterpret_cast<void*>(&ImGui_ImplOpenGL3_DestroyFontsTexture),
};

}  // namespace

DesktopWindow::DesktopWindow() = default;
DesktopWindow::~DesktopWindow() { Close(); }

bool DesktopWindow::Open(const WindowConfig& config) {
  if (!backend_) {
    std::string why;
    const auto module = BackendModule::Open(kModule, &why);
    auto* make = module ? reinterpret_cast<WindowBackend* (*)()>(module->Find("cityfarm_make_window")) : nullptr;
    if (module && !make) why = module->file().string() + ": no cityfarm_make_window";
    if (!make) {
      error_ = std::string("the window module ") + kModule + " does not load (" + why + ")";
      Log(LogLevel::Warning, "window: " + error_);
      return false;
    }
    backend_.reset(make());
  }
  if (backend_->Open(config)) {
    error_.clear();
    return true;
  }
  error_ = backend_->Error();
  return false;
}

void DesktopWindow::Close() {
  if (backend_) backend_->Close();
}

bool DesktopWindow::Screenshot(const std::filesystem::path& file) {
  if (backend_ && backend_->IsOpen()) return backend_->Screenshot(file);
  Log(LogLevel::Error, "Screenshot: no window to read " + file.string() + " from");
  return false;
}

}  // namespace engine
