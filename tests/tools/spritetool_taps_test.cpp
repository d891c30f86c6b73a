// The sprite tool's output as the game reads it: a new sprite and the outline
// of a U-shaped picture go through the builder sprite table onto a render quad,
// whose pick mesh takes taps on the arms and none in the hollow between them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "mapitems/builder/BuilderTables.h"
#include "mapitems/render/RenderQuadScript.h"
#include "tools/spritetool/SpriteTool.h"

namespace {

constexpr int kSide = 200;  // px; 2 x 2 world units

// A U: arms 40 px wide from the top to the bottom, joined by a bar at the bottom.
bool LoadU(const std::string& image, std::vector<std::uint8_t>& alpha, int& w, int& h) {
  if (image != "5003_10") return false;
  w = h = kSide;
  alpha.assign(static_cast<std::size_t>(kSide) * kSide, 0);
  for (int y = 20; y < 180; ++y)
    for (int x = 20; x < 180; ++x)
      if (x < 60 || x >= 140 || y >= 140) alpha[static_cast<std::size_t>(y) * kSide + x] = 255;
  return true;
}

class SpriteToolInGame : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.Init();
    images = Sprites::imageLoader.Install([](const std::string& name) -> std::shared_ptr<engine::Sprite> {
      if (name != "5003_10") return nullptr;
      auto tex = std::make_shared<engine::Texture2D>(name, kSide, kSide, std::vector<std::uint8_t>{});
      return std::make_shared<engine::Sprite>(name, tex, engine::SpriteRect{0, 0, kSide, kSide});
    });
  }
  void TearDown() override {
    Sprites::LoadSpritesFromText(std::string("{}"));
    images.Reset();
    backend.Shutdown();
  }
  engine::HeadlessBackend backend;
  engine::HookToken images;
};

}  // namespace

TEST_F(SpriteToolInGame, ANewSpritesOutlineTakesTapsOnThePictureOnly) {
  nlohmann::ordered_json file{{"list", nlohmann::ordered_json::array()}};
  std::string error;
  ASSERT_TRUE(spritetool::AddNewSprite(file, 412, "5003_10", true, error)) << error;
  spritetool::Report report;
  ASSERT_TRUE(spritetool::RefreshOutlines(file, LoadU, report));
  EXPECT_EQ(report.outlined, 1);
  EXPECT_EQ(report.shared, 4) << "every facing names the same picture";

  Sprites::LoadSpritesFromText(file.dump());
  const auto sprite = Sprites::GetSprite(412);
  ASSERT_TRUE(sprite) << "the game's table reads what the tool wrote";
  EXPECT_EQ(sprite->name, "5003_10");
  EXPECT_EQ(sprite->renderingLayer, Common::RenderingLayer::SPRITE);
  const auto& entry = sprite->GetTextureData(Common::Direction::TOP_LEFT);
  ASSERT_TRUE(entry.sprite);
  ASSERT_TRUE(entry.vertices && entry.triangles);

  auto go = engine::SceneObject::Create("quad");
  go->AddComponent<engine::SpriteRenderer>();
  go->AddComponent<engine::MeshCollider>();
  auto* quad = go->AddComponent<RenderQuadScript>();
  quad->SetData(entry, 0, nullptr);
  ASSERT_TRUE(quad->meshCollider && quad->meshCollider->sharedMesh);

  struct Tap {
    const char* where;
    float x, y;  // world units from the picture's centre, y up
    bool hits;
  } taps[] = {
      {"left arm", -0.6f, 0.2f, true}, {"right arm", 0.6f, 0.7f, true},  {"bottom bar", 0, -0.6f, true},
      {"hollow", 0, 0.2f, false},      {"hollow's top", 0, 0.7f, false}, {"beside the arm", -0.9f, 0, false},
  };
  for (const Tap& t : taps) {
    engine::RaycastHit hit;
    const bool hits = engine::Physics::Raycast({t.x, t.y, -5}, {0, 0, 1}, hit);
    EXPECT_EQ(hits, t.hits) << t.where;
    if (hits) EXPECT_EQ(hit.object, go.Get()) << t.where;
  }
}
