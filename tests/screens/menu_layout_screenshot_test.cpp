// The HUD's two layouts drawn by the window backend offscreen over a grass
// ground, with the function panel open and energy short of its maximum, so
// the parts that are hidden or empty after login are seen too. The picture is
// kept beside the test for a person to look at. Skipped where no window can
// be made.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Widgets.h"

namespace {

constexpr int W = 1280, H = 720;

std::string Read(const std::string& rel) {
  std::ifstream in(std::filesystem::path(GAME_CONTENT_DIR) / rel);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

constexpr const char* kCanvas = R"({"name":"Canvas","rect":{"anchorMin":[0,0],"anchorMax":[0,0],"sizeDelta":[1920,1080]},
  "components":[{"type":"Canvas"},{"type":"CanvasScaler","uiScaleMode":"ShortSide"}],
  "children":[{"name":"Ground","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
    "components":[{"type":"Image","color":"#8BC34AFF"}]}]})";

class StubBinds final : public engine::Component {
 public:
  void ReadFields(const engine::FieldReader&) override {}
};

class MenuLayoutScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    backend.Init({.resourcesPath = GAME_PACKAGED_RESOURCES, .screenWidth = W, .screenHeight = H});
    engine::RegisterWidgetComponents();
    engine::ComponentRegistry::Register<StubBinds>("UIWidgetBinds");
    engine::ComponentRegistry::Register<StubBinds>("ButtonExtension");
    if (!window.Open({.title = "menu", .width = W, .height = H, .vsync = false, .hidden = true}))
      GTEST_SKIP() << "no window here: " << window.error();
  }
  void TearDown() override {
    window.Close();
    backend.Shutdown();
  }
  engine::Ref<engine::SceneObject> Add(const std::string& rel, engine::Transform* parent) {
    return engine::Instantiate(engine::ObjectTemplate::FromJsonText(Read(rel), rel), parent);
  }
  void SetText(engine::SceneObject& root, const char* path, const char* text) {
    engine::SceneObject* o = root.Find(path);
    ASSERT_NE(o, nullptr) << path;
    o->GetComponent<engine::Text>()->SetText(text);
  }
  engine::HeadlessBackend backend;
  engine::SdlWindow window;
};

TEST_F(MenuLayoutScreenshot, FunctionPanelOpenAndEnergyCountingDown) {
  auto canvas = engine::Instantiate(engine::ObjectTemplate::FromJsonText(kCanvas, "canvas"));
  ASSERT_TRUE(canvas);
  auto menu = Add("templates/ui/panels/Menu.prefab", &canvas->GetTransform());
  auto top = Add("templates/ui/panels/UIMenuTop.prefab", &canvas->GetTransform());
  ASSERT_TRUE(menu && top);
  menu->Find("FunctionPanel")->GetTransform().SetLocalScale({1, 1, 1});
  menu->Find("StoreBoxBtn/StoreBoxTip")->GetTransform().SetLocalScale({1, 1, 1});
  menu->Find("TrophyAwardBtn/TrophyAwardTip")->SetActive(true);
  SetText(*menu, "TrophyAwardBtn/TrophyAwardTip/TrophyAwardTipDes", "3");
  SetText(*menu, "StoreBoxBtn/StoreBoxVolume/StoreBoxVolumeTip", "96 / 100");
  SetText(*top, "NameExp/PlayerID", "松果镇长");
  SetText(*top, "PlayerInfoBtn/LevelBadge/PlayerLevel", "12");
  SetText(*top, "NameExp/ExpBar/PlayerExp", "75 / 160");
  SetText(*top, "EnergyBtn/EnergyBar/PlayerEnergy", "42 / 60");
  SetText(*top, "EnergyBtn/EnergyCountDownBg/EnergyCountDown", "04:37");
  SetText(*top, "DiamondBtn/PlayerDiamond", "1280");
  top->Find("EnergyBtn/EnergyBar/PlayerEnergySlider")->GetComponent<engine::Image>()->SetFillAmount(0.7f);
  top->Find("NameExp/ExpBar/PlayerExpSlider")->GetComponent<engine::Image>()->SetFillAmount(75.0f / 160);
  backend.Frame();
  backend.Frame();
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(window.ReadPixels(px, w, h));
  auto at = [&](int x, int y) {  // from the top left
    const std::size_t i = (static_cast<std::size_t>(y) * W + x) * 4;
    return std::array<int, 3>{px[i], px[i + 1], px[i + 2]};
  };
  auto grass = [](std::array<int, 3> p) { return p[1] > p[0] + 25 && p[1] > p[2] + 25; };
  // The function panel's light box, left of the "more" button.
  const auto panel = at(1280 - (200 + 900) * 2 / 3, (700 - 95 + 12) * 2 / 3);
  EXPECT_GT(panel[0], 200) << "function panel";
  // The countdown's line in the energy pill, and the near-full warning over the storage button.
  EXPECT_FALSE(grass(at((960 - 110) * 2 / 3, (14 + 96 - 20) * 2 / 3))) << "energy countdown";
  EXPECT_FALSE(grass(at(1280 - 440 * 2 / 3, 720 - (110 + 96) * 2 / 3))) << "storage warning";
  window.Screenshot(std::filesystem::path(MENU_LAYOUT_SHOT_OUT));
}

}  // namespace
