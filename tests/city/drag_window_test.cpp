// Moving a building of the sample town in the offscreen window, as a player
// does with the mouse: a held press on the canteen lifts it, a press on it
// drags it three cells along +x (a screenshot while the grid and buttons
// show), and a click on the confirm button places it; its saved cell moved by
// three. The presses go through scenario steps that name the canteen and its
// button, found where the game's taps reach them. Skipped where no window can
// be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/ScenarioQueries.h"
#include "engine/backend/headless/Scenario.h"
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
  // Plays scenario steps frame by frame until they are done; their error, or "".
  std::string Play(const std::string& steps) {
    std::string error;
    auto sc = engine::Scenario::Parse(steps, "drag", &error);
    if (!sc) return error;
    for (int frame = 0; frame < 5000; ++frame) {
      const auto st = sc->BeforeFrame(backend.ElapsedMs(), {});
      if (st == engine::Scenario::Status::Failed) return sc->error();
      if (st == engine::Scenario::Status::Done) return "";
      backend.Frame();
    }
    return "steps not done in 5000 frames: " + sc->Unfinished();
  }
  // Where a tap reaches the canteen's lifted-item button of `type`.
  engine::Vector2 ButtonPoint(int type) {
    std::string why;
    const auto p = engine::Scenario::queries().itemButtonPoint(std::to_string(kCanteen), type, &why);
    EXPECT_TRUE(p) << why;
    return p.value_or(engine::Vector2{0, 0});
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
  const ScenarioQueries queries;  // what the steps ask of the town
  BaseItemScript* canteen = ItemAt(kCanteen);
  ASSERT_TRUE(canteen);
  const Vec3i from = Cell(canteen);
  const std::string id = std::to_string(kCanteen);
  ASSERT_EQ(Play("down item " + id + "\n"), "");
  ASSERT_TRUE(backend.RunUntil([&] { return city->draggedItem == canteen; }, 300)) << "the held press lifted it";
  ASSERT_EQ(Play("up\n"), "");
  ASSERT_TRUE(backend.RunUntil([&] { return Widget(canteen) != nullptr; }, 300));

  // A press on the lifted canteen, moved three cells along x; the finger stays down.
  ASSERT_EQ(Play("down item " + id + "\nmove cells 3 0\n"), "");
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
  // The buttons drawn where a tap reaches them: the tick's green and the cross's red, a little off their middles.
  const engine::Vector2 ok = ButtonPoint(0), no = ButtonPoint(1);
  const auto g = Pixel(px, pw, ph, {ok.x, ok.y + 18});
  EXPECT_TRUE(g[1] > g[0] + 40 && g[1] > g[2] + 40) << g[0] << "," << g[1] << "," << g[2];
  const auto r = Pixel(px, pw, ph, {no.x, no.y + 18});
  EXPECT_TRUE(r[0] > r[1] + 60 && r[0] > r[2] + 60) << r[0] << "," << r[1] << "," << r[2];
  ASSERT_EQ(Play("up\n"), "");

  ASSERT_EQ(Play("tap item " + id + " confirm\n"), "");
  backend.RunFrames(2);
  EXPECT_EQ(city->draggedItem, nullptr);
  EXPECT_EQ(Widget(canteen), nullptr) << "handed back";
  const ItemDataPtr saved = Saved(kCanteen);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->x, from.x + 3);
  EXPECT_EQ(saved->z, from.z);
  EXPECT_EQ(saved->p, 10);
}

}  // namespace
