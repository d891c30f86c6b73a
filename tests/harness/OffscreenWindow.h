#pragma once
// Drawing layouts in a hidden window: the headless engine at the window's size,
// the window opened offscreen, frames stepped, the pixels read back and the
// picture kept where a person can look at it. The test links the widget toolkit
// and both backends, and defines GAME_CONTENT_DIR and GAME_PACKAGED_RESOURCES.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Widgets.h"

namespace harness {

// A file of the content folder, empty when it is missing.
inline std::string ReadContent(const std::string& rel) {
  std::ifstream in(std::filesystem::path(GAME_CONTENT_DIR) / rel);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A 1920 x 1080 reference canvas filled by a ground of one colour ("#RRGGBBAA").
inline std::string GroundCanvas(const std::string& color) {
  return R"({"name":"Canvas","rect":{"anchorMin":[0,0],"anchorMax":[0,0],"sizeDelta":[1920,1080]},
  "components":[{"type":"Canvas"},{"type":"CanvasScaler","uiScaleMode":"ShortSide"}],
  "children":[{"name":"Ground","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
    "components":[{"type":"Image","color":")" +
         color + R"("}]}]})";
}

// Layouts name game components the widget toolkit does not need to draw them.
class StubBinds final : public engine::Component {
 public:
  void ReadFields(const engine::FieldReader&) override {}
};

inline void RegisterWidgetsWithStubBinds() {
  engine::RegisterWidgetTypes();
  engine::ComponentRegistry::Register<StubBinds>("UIWidgetBinds");
  engine::ComponentRegistry::Register<StubBinds>("ButtonExtension");
}

// The window's pixels as read back: RGBA, the top row first.
struct Pixels {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  std::array<int, 3> FromBottom(int x, int y) const { return At(x, h - 1 - y); }
  std::array<int, 3> FromTop(int x, int y) const { return At(x, y); }

 private:
  std::array<int, 3> At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

class OffscreenWindowTest : public ::testing::Test {
 protected:
  // The engine at the window's size, `registerComponents` run, the window opened
  // hidden; false where no window can be made (the caller decides to skip).
  bool TryOpen(const char* title, int w, int h, const std::function<void()>& registerComponents) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    backend.Init({.resourcesPath = GAME_PACKAGED_RESOURCES, .screenWidth = w, .screenHeight = h});
    started = true;
    if (registerComponents) registerComponents();
    windowed = window.Open({.title = title, .width = w, .height = h, .vsync = false, .hidden = true});
    return windowed;
  }
  // The same, skipping the test where no window can be made.
  void Open(const char* title, int w, int h, const std::function<void()>& registerComponents) {
    if (!TryOpen(title, w, h, registerComponents)) GTEST_SKIP() << "no window here: " << window.error();
  }
  void TearDown() override {
    if (windowed) window.Close();
    windowed = false;
    if (started) backend.Shutdown();
    started = false;
  }

  engine::Ref<engine::SceneObject> Add(const std::string& rel, engine::Transform* parent) {
    return engine::Instantiate(engine::ObjectTemplate::FromJsonText(ReadContent(rel), rel), parent);
  }
  engine::Ref<engine::SceneObject> AddCanvas(const std::string& json) {
    return engine::Instantiate(engine::ObjectTemplate::FromJsonText(json, "canvas"));
  }

  // What the window shows once the layouts have settled (two frames); false
  // when the pixels cannot be read.
  [[nodiscard]] bool Settle(Pixels& out) {
    backend.Frame();
    backend.Frame();
    return Read(out);
  }
  [[nodiscard]] bool Read(Pixels& out) {
    return window.ReadPixels(out.rgba, out.w, out.h) &&
           out.rgba.size() >= static_cast<std::size_t>(out.w) * out.h * 4;
  }
  // Keeps the picture in the folder `envVar` names, when it names one.
  void KeepShot(const char* envVar, const std::string& name) {
    if (const char* dir = std::getenv(envVar)) window.Screenshot(std::filesystem::path(dir) / name);
  }

  engine::HeadlessBackend backend;
  engine::SdlWindow window;
  bool windowed = false;
  bool started = false;
};

}  // namespace harness
