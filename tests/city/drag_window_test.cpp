// Moving a building of the sample town in the offscreen window, as a player
// does with the mouse: a held press on the canteen lifts it, a press on it
// drags it three cells along +x (a screenshot while the grid and buttons
// show), and a click on the confirm button places it; its saved cell moved by
// three. Skipped where no window can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/backend/sdl/SdlWindow.h"
#include "tests/city/DragFixture.h"

namespace {

namespace fs = std::filesystem;
using citytest::Rec;

constexpr int kCanteen = 100006;  // 5120, 3 by 3

class DragWindow : public citytest::DragFixture {
 protected:
  void SetUp() override {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    DragFixture::SetUp();
    if (!window.Open({.title = "drag", .width = 1920, .height = 1080, .vsync = false, .hidden = true}))
      GTEST_SKIP() << "no window here: " << window.error();
  }
  void TearDown() override {
    window.Close();
    DragFixture::TearDown();
  }
  // The home map as a new player gets it at login.
  static std::vector<ItemData> Town() {
    const auto doc = nlohmann::json::parse(citytest::ReadFile(std::string(GAME_TEST_DATA) + "/town_30001.json"));
    std::vector<ItemData> out;
    for (const auto& r : doc["items"]) out.push_back(Rec(r[0], r[1], r[2], r[3], 10, 1, r[4]));
    return out;
  }
  std::array<int, 3> Pixel(const std::vector<std::uint8_t>& px, int w, int h, engine::Vector2 at) const {
    const int x = static_cast<int>(at.x), y = h - 1 - static_cast<int>(at.y);
    const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  engine::SdlWindow window;
};

TEST_F(DragWindow, HeldPressLiftsTheCanteenDragsItThreeCellsAndConfirmPlacesIt) {
  Load(Town());
  camera->backgroundColor = {0.55f, 0.78f, 0.42f, 1};  // grass, as the map's ground would show
  BaseItemScript* canteen = ItemAt(kCanteen);
  ASSERT_TRUE(canteen);
  const Vec3i from = Cell(canteen);
  Lift(canteen);
  ASSERT_EQ(city->draggedItem, canteen) << "the held press lifted it";
  ASSERT_TRUE(Widget(canteen));

  const engine::Vector2 finger = DragHeld(canteen, 3, 0);
  backend.RunFrames(2);
  ASSERT_EQ(Cell(canteen), (Vec3i{from.x + 3, 0, from.z}));
  BaseItemSelectionUIScript* w = Widget(canteen);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->IsGreen()) << "three cells on is free ground";
  const fs::path dir = std::getenv("UI_TEST_SHOTS") ? fs::path(std::getenv("UI_TEST_SHOTS")) : fs::temp_directory_path();
  EXPECT_TRUE(window.Screenshot(dir / "drag-canteen.png"));
  std::vector<std::uint8_t> px;
  int pw = 0, ph = 0;
  ASSERT_TRUE(window.ReadPixels(px, pw, ph));
  ASSERT_EQ(pw, 1920);
  // The buttons drawn where they are: the tick's green and the cross's red, a little off their middles.
  const engine::Vector2 ok = *ButtonAt(canteen, 0), no = *ButtonAt(canteen, 1);
  const auto g = Pixel(px, pw, ph, {ok.x, ok.y + 18});
  EXPECT_TRUE(g[1] > g[0] + 40 && g[1] > g[2] + 40) << g[0] << "," << g[1] << "," << g[2];
  const auto r = Pixel(px, pw, ph, {no.x, no.y + 18});
  EXPECT_TRUE(r[0] > r[1] + 60 && r[0] > r[2] + 60) << r[0] << "," << r[1] << "," << r[2];
  Release(finger);

  Click(*ButtonAt(canteen, 0));
  EXPECT_EQ(city->draggedItem, nullptr);
  EXPECT_EQ(Widget(canteen), nullptr) << "handed back";
  const ItemDataPtr saved = Saved(kCanteen);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->x, from.x + 3);
  EXPECT_EQ(saved->z, from.z);
  EXPECT_EQ(saved->p, 10);
}

}  // namespace
