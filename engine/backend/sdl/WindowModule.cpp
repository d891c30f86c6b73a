// The entry of the window module "game-window.so": the SDL window behind the
// interface the game opens it through. Everything of the engine it calls is
// the game's own, bound when the game loads the module.
#include "engine/backend/loader/BackendModule.h"
#include "engine/backend/loader/DesktopWindow.h"
#include "engine/backend/sdl/SdlWindow.h"

namespace {

class ModuleWindow final : public engine::WindowBackend {
 public:
  bool Open(const engine::WindowConfig& config) override { return window_.Open(config); }
  void Close() override { window_.Close(); }
  bool IsOpen() const override { return window_.isOpen(); }
  std::string Error() const override { return window_.error(); }
  bool PumpEvents() override { return window_.PumpEvents(); }
  void Present() override { window_.Present(); }
  bool Screenshot(const std::filesystem::path& file) override { return window_.Screenshot(file); }
  void SetSize(int width, int height) override { window_.SetSize(width, height); }
  int DrawableWidth() const override { return window_.drawableWidth(); }
  int DrawableHeight() const override { return window_.drawableHeight(); }

 private:
  engine::SdlWindow window_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) int cityfarm_backend_abi() { return engine::kBackendModuleAbi; }

extern "C" __attribute__((visibility("default"))) engine::WindowBackend* cityfarm_make_window() {
  return new ModuleWindow();
}
