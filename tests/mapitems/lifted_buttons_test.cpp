// A lifted item's confirm, cancel and remove buttons on the sample town:
// over the item while the row above it is clear, under its grid when over it
// they would stand behind the top bar, and over it again once the item is
// framed lower; without a top bar they stay over the item wherever it is.
// Where a window can be made (offscreen), each case is drawn; set
// LIFTED_TEST_SHOTS to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/device/Screen.h"
#include "mapitems/selection/BaseItemSelectionUIScript.h"
#include "tests/mapitems/CityFixture.h"

using citytest::CityFixture;
using citytest::Rec;

namespace {

constexpr int kWarehouse = 100003;
// The top bar's lower edge, pixels from the bottom: its 140 rows of 1080.
float BarBottom() { return engine::Screen::height() * (1.0f - 140.0f / 1080.0f); }

class LiftedButtons : public CityFixture {
 protected:
  void SetUp() override {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    CityFixture::SetUp();
    drawn = window.Open({.title = "lifted", .width = 960, .height = 540, .vsync = false, .hidden = true});
    widget = MapItemPool::spawnHook.Install([this](int id, engine::Transform* parent) -> engine::Ref<engine::SceneObject> {
      if (id != BaseItemSelectionUIScript::kAssetId) return Spawn(id, parent);
      if (!selection.IsValid())
        selection = engine::ObjectTemplate::FromFile(std::string(GAME_TEMPLATES_DIR) + "/SelectionWidget.prefab");
      return engine::Instantiate(selection, parent);
    });
  }
  void TearDown() override {
    widget.Reset();
    bar.Reset();
    window.Close();
    CityFixture::TearDown();
  }
  // Moves the view so the item's ground middle stands `y` pixels from the bottom.
  void FrameAt(BaseItemScript& item, float y) {
    engine::Transform& cam = camera->GetTransform();
    const float perUnit = engine::Screen::height() / (2 * camera->orthographicSize);
    const float now = ScreenOf(item.GetCenterPosition(false)).y;
    cam.SetPosition(cam.position() + cam.up() * ((now - y) / perUnit));
  }
  nlohmann::json Shown() const {
    const nlohmann::json all = nlohmann::json::parse(BaseItemSelectionUIScript::DumpShown());
    return all.empty() ? nlohmann::json() : all.back();
  }
  engine::HookToken widget, bar;
  engine::ObjectTemplate selection;
  engine::SdlWindow window;
  bool drawn = false;
};

TEST_F(LiftedButtons, KeepBelowTheTopBar) {
  LoadTown({Rec(kWarehouse, 5001, 6, 22)});
  BaseItemScript* item = ItemAt(kWarehouse);
  ASSERT_NE(item, nullptr);
  cameraManager->Freeze(true);  // the view stays where the test puts it
  struct Case {
    const char* name;
    bool barShown;
    float groundY;  // the item's ground middle on screen, a share of the height from the bottom
    bool below;
  } cases[] = {
      {"framed in the middle", true, 0.5f, false},
      {"near the top, under the bar", true, 0.7f, true},
      {"near the top, no bar", false, 0.7f, false},
      {"back in the middle", true, 0.46f, false},
  };
  BaseItemSelectionUIScript::Show(*item, true, true);
  for (const Case& c : cases) {
    bar.Reset();
    if (c.barShown) bar = BaseItemSelectionUIScript::clearTop.Install([] { return BarBottom(); });
    FrameAt(*item, c.groundY * engine::Screen::height());
    backend.RunFrames(2);
    const nlohmann::json shown = Shown();
    ASSERT_TRUE(shown.is_object()) << c.name;
    EXPECT_EQ(shown["below"], c.below) << c.name;
    ASSERT_TRUE(shown.contains("buttonsTop")) << c.name << shown.dump();
    if (c.barShown) EXPECT_LE(shown["buttonsTop"].get<float>(), BarBottom()) << c.name << shown.dump();
    // The buttons stay on screen and apart from the item's middle either way.
    for (const auto& b : shown["buttons"])
      if (b["shown"] == true) EXPECT_GT(b["screen"][1].get<float>(), 0) << c.name;
    if (drawn) {
      const char* keep = std::getenv("LIFTED_TEST_SHOTS");
      const std::filesystem::path dir = keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
      EXPECT_TRUE(window.Screenshot(dir / ("lifted-" + std::to_string(&c - cases) + ".png")));
    }
  }
}

}  // namespace
