// A corner of the sample town drawn by the window offscreen: the house
// upgrading with its build timer, the kitchen with its product bubble (one
// product being made, two waiting) and a tree with its collect bubble. The
// widgets must stand above their items and show their art and texts. Set
// OVERHEAD_TEST_SHOTS to a folder to keep the picture. Skipped where no
// window can be made.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "city/collect/CityKinds.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/WallClock.h"
#include "mapitems/overhead/BaseItemProductUIScript.h"
#include "mapitems/overhead/BaseItemTimerScript.h"
#include "mapitems/overhead/OverheadInstall.h"
#include "mapitems/overhead/UIScript.h"
#include "playerdata/models/BuildData.h"
#include "playerdata/models/ProducterData.h"
#include "city/scene/SceneContainers.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "tables/CSVBuild_info.h"
#include "tests/mapitems/CityFixture.h"

namespace {

constexpr int W = 960, H = 540;

class OverheadScreenshot : public citytest::CityFixture {
 protected:
  void SetUp() override {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    CityFixture::SetUp();
    engine::WallClock::SetSource([this] { return static_cast<std::int64_t>(now * 1000.0); });
    std::map<int, std::string> mine = {
        {200006, "BaseItemCollectNotification"}, {200007, "BaseItemProduct"}, {200008, "BaseItemProductCell"},
        {200009, "BaseItemTimer"}, {200011, "BaseItemPointTips"}, {200012, "BaseItemAutoProduct"}};
    spawnOver = MapItemPool::spawnHook.Install([this, mine](int id, engine::Transform* parent) {
      auto it = mine.find(id);
      if (it == mine.end()) return Spawn(id, parent);
      auto& tmpl = templates[id];
      if (!tmpl.IsValid())
        tmpl = engine::ObjectTemplate::FromFile(std::string(GAME_TEMPLATES_DIR) + "/" + it->second + ".prefab");
      return engine::Instantiate(tmpl, parent);
    });
    if (!window.Open({.title = "overhead", .width = W, .height = H, .vsync = false, .hidden = true}))
      GTEST_SKIP() << "no window here: " << window.error();
  }
  void TearDown() override {
    tokens.clear();
    spawnOver.Reset();
    window.Close();
    CityFixture::TearDown();
    engine::WallClock::Reset();
  }
  double now = 1'800'000'000.0;
  engine::SdlWindow window;
  engine::HookToken spawnOver;
  std::vector<engine::HookToken> tokens;
};

TEST_F(OverheadScreenshot, TownWithABuildTimerAndAProductBubble) {
  UserData& store = UserData::Instance();
  store.SetValue(100, 10, false);
  store.SetValue(102, 60, false);
  UserData::VolumeMax = 100;
  UserData::CurVolume = 0;
  BuildWorld();
  tokens = citykinds::Install();
  tokens.push_back(ground->sceneHooks.instantiateBackground.Install([this] { return Spawn(200001, nullptr); }));
  SaveMap(30001, {ItemData(100004, 5002, 1, 0, 12, 16, 10), ItemData(100050, 5103, 1, 0, 17, 14, 10),
                  ItemData(100010, 4203, 1, 0, 14, 12, 10), ItemData(100011, 4204, 1, 0, 10, 12, 10),
                  ItemData(100012, 4203, 1, 0, 20, 19, 10)});
  store.SetCurStayMapId(30001);
  city->DoInit(false);
  BaseItemScript* house = ItemAt(100004);
  BaseItemScript* kitchen = ItemAt(100050);
  BaseItemScript* tree = ItemAt(100010);
  ASSERT_TRUE(house && house->CurBuildData && kitchen && kitchen->CurProducterData && tree);

  // The house is half way through its upgrade.
  house->CurBuildData->uplv = 1;
  house->CurBuildData->uplv_st = now - house->CurBuildData->CSVBuildInfo->build_time / 2.0;
  // The kitchen makes bread, with corn cakes and cheese waiting.
  ProducterData& kitchenModel = *kitchen->CurProducterData;
  kitchenModel.pd = {std::make_shared<ProductData>(5501, false), std::make_shared<ProductData>(5502, true),
                     std::make_shared<ProductData>(5503, true)};
  kitchenModel.is_p = true;
  kitchenModel.cur_pd = kitchenModel.pd.front();
  kitchenModel.pd_st = now - 20;
  kitchen->HideProductSprite();
  kitchen->ShowProductSprite();
  ItemAt(100012)->ShowNotificationSprite({});
  // The ground tiles, which the game takes from its bundles.
  for (auto* bg : ground->bg ? ground->bg->LocateAllInTree<BackGroundScript>(true) : std::vector<BackGroundScript*>{})
    for (std::size_t k = 0; k < bg->BGs.size(); ++k) {
      engine::MeshRenderer* mesh = bg->BGs[k]->Locate<engine::MeshRenderer>();
      auto texture = engine::Resources::Load<engine::Texture2D>(BackGroundCell::TileName("Map/Home/bg", static_cast<int>(k) + 1));
      if (!mesh || !texture) continue;
      engine::PropertyBlock block;
      mesh->GetPropertyBlock(block);
      block.SetTexture("_MainTex", texture);
      mesh->SetPropertyBlock(block);
    }

  // The camera looks at the three of them.
  const engine::Vector3 a = house->GetCenterPosition(false), b = kitchen->GetCenterPosition(false);
  cameraManager->MoveScene2Tar({(a.x + b.x) / 2, 0, (a.z + b.z) / 2 - 1});
  for (int i = 0; i < 90; ++i) {
    now += 1.0 / 60;
    backend.Frame(1000.0f / 60);
  }
  // Close enough to read the texts.
  camera->orthographicSize = 4.5f;
  ZVK::EventManager::Instance().Notify(1001);
  for (int i = 0; i < 5; ++i) backend.Frame(1000.0f / 60);
  UIScript* hui = UIScript::Find(*house);
  UIScript* kui = UIScript::Find(*kitchen);
  ASSERT_TRUE(hui && hui->timerUIInstance) << "the upgrade shows its timer";
  ASSERT_TRUE(kui && kui->productUIInstance) << "the kitchen shows its products";
  EXPECT_EQ(kui->productUIInstance->_baseItemSpriteBtns.size(), 3u);

  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(window.ReadPixels(px, w, h));
  ASSERT_EQ(w, W);
  // The timer's panel is light and its price pill orange: both are somewhere above the house.
  int light = 0, orange = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
      const int r = px[i], g = px[i + 1], bl = px[i + 2];
      light += r > 235 && g > 235 && bl > 225;
      orange += r > 230 && g > 120 && g < 170 && bl < 60;
    }
  EXPECT_GT(light, 500) << "the bubbles' light panels are drawn";
  EXPECT_GT(orange, 100) << "the timer's orange price is drawn";
  const std::filesystem::path dir =
      std::getenv("OVERHEAD_TEST_SHOTS") ? std::filesystem::path(std::getenv("OVERHEAD_TEST_SHOTS"))
                                         : std::filesystem::temp_directory_path();
  EXPECT_TRUE(window.Screenshot(dir / "overhead-town.png"));
}

}  // namespace
