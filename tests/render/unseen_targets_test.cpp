// Cameras into textures draw only on frames where something drawn shows their
// texture: a portrait's picture, a quad in view, a receiver of a light's shadow,
// or another texture's pass that is itself shown.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/ProjectSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Widgets.h"

using namespace engine;

namespace {

// Sets up a main camera on the screen and a model camera that films into the portrait texture,
// with a hidden panel picture as the first thing able to show it. Tests change what shows the
// texture, then compare the camera passes of the next frame.
class UnseenTargetsTest : public ::testing::Test {
 public:
  void SetUp() override {
    backend.Init({.screenWidth = 800, .screenHeight = 600});
    RegisterWidgetTypes();
    // No image bytes are needed, since these tests read the list of passes and not pixels.
    texture = std::make_shared<Texture2D>("tex", 64, 32, std::vector<std::uint8_t>{});
    sprite = std::make_shared<Sprite>("spr", texture, SpriteRect{0, 0, 64, 32});
    main = AddCamera("Main Camera", {0, 0, -10}, nullptr);
    AddSprite("ground", {0, 0, 0});
    // A character's model far off the map, filmed into its own texture.
    portrait = RenderTexture::GetTemporary(512, 512, 24);
    // The model stands 100 units away, far beyond the main camera's view, so only the model camera
    // can film it. Its mask holds layer 9 alone, the layer the model sprite is put on.
    model = AddCamera("model camera", {100, 0, -10}, portrait);
    model->cullingMask = 1 << 9;
    AddSprite("model", {100, 0, 0})->GetSceneObject().SetLayer(9);
    // The portrait panel's picture of it, hidden until a portrait shows.
    panel = Instantiate(ObjectTemplate::FromJsonText(R"({"name": "Canvas",
      "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5], "sizeDelta": [800, 600]},
      "components": [{"type": "Canvas"}],
      "children": [{"name": "Portrait", "active": false, "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
        "pivot": [0.5, 0.5], "sizeDelta": [200, 200]}, "components": [{"type": "RawImage"}]}]})", "panel"));
    picture = panel->Find("Portrait");
    // The picture gets a raw pointer; the fixture's shared pointer keeps the texture alive while
    // the panel refers to it.
    picture->Locate<RawImage>()->renderTexture = portrait.get();
  }
  void TearDown() override {
    // The temporary texture goes back while the backend is still up.
    RenderTexture::ReleaseTemporary(portrait);
    backend.Shutdown();
  }

  Camera* AddCamera(const std::string& name, Vector3 at, std::shared_ptr<RenderTexture> target) {
    auto go = SceneObject::Create(name);
    go->GetTransform().SetPosition(at);
    auto* c = go->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = 3;
    // A null target leaves the camera drawing to the screen, as the main camera does.
    c->targetTexture = std::move(target);
    return c;
  }
  SpriteRenderer* AddSprite(const std::string& name, Vector3 at) {
    auto go = SceneObject::Create(name);
    go->GetTransform().SetPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    return r;
  }
  // A quad showing `shown` at `at`.
  SpriteRenderer* AddPictureOf(const std::shared_ptr<RenderTexture>& shown, Vector3 at, int layer = 0) {
    // The table below finds this quad again by the name "picture", so the two must stay the same.
    SpriteRenderer* r = AddSprite("picture", at);
    r->GetSceneObject().SetLayer(layer);
    PropertyBlock block;
    // The property block puts the render texture in place of the sprite's own picture; the sprite
    // still gives the quad its size.
    block.SetTexture("_MainTex", shown);
    r->SetPropertyBlock(block);
    return r;
  }
  // The frame's camera passes, by camera name, in draw order.
  std::vector<std::string> CameraPasses() {
    // Each call runs a whole frame, so a change made before it is already taken into account.
    backend.Frame();
    std::vector<std::string> names;
    for (const DrawPass& p : RenderSystem::LastFrame().passes())
      if (p.camera) names.push_back(p.camera->GetSceneObject().Name());
    return names;
  }

  HeadlessBackend backend;
  std::shared_ptr<Texture2D> texture;
  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<RenderTexture> portrait;
  Camera* main = nullptr;
  Camera* model = nullptr;
  Ref<SceneObject> panel;
  SceneObject* picture = nullptr;
};

TEST_F(UnseenTargetsTest, AModelCameraDrawsOnlyWhileSomethingShowsItsTexture) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* what;
    std::function<void(UnseenTargetsTest&)> change;
    Names passes;
  };
  // The cases run in order on one scene, each starting from what the last one left. The quad added
  // in the fourth case, for example, is the one moved away in the fifth.
  const std::vector<Case> cases = {
      {"no portrait showing", [](UnseenTargetsTest&) {}, {"Main Camera"}},
      {"the portrait shows", [](UnseenTargetsTest& t) { t.picture->SetActive(true); }, {"model camera", "Main Camera"}},
      {"the portrait closes", [](UnseenTargetsTest& t) { t.picture->SetActive(false); }, {"Main Camera"}},
      {"a quad in view shows it", [](UnseenTargetsTest& t) { t.AddPictureOf(t.portrait, {1, 0, 0}); },
       {"model camera", "Main Camera"}},
      {"that quad walks out of view",
       [](UnseenTargetsTest& t) { FindObjectNamed("picture")->GetTransform().SetPosition({40, 0, 0}); }, {"Main Camera"}},
      {"the model camera is off while shown",
       [](UnseenTargetsTest& t) {
         // The picture is shown first, so that the disabled camera is the only reason left for the
         // missing pass.
         t.picture->SetActive(true);
         t.model->SetEnabled(false);
       },
       {"Main Camera"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(*this);
    EXPECT_EQ(CameraPasses(), c.passes);
  }
}

TEST_F(UnseenTargetsTest, AShownTextureThatShowsAnotherDrawsBothInOrder) {
  // A second camera films a quad showing the model's texture; only the portrait shows the second.
  auto framed = RenderTexture::GetTemporary(256, 256, 24);
  // Only this camera is aimed at the quad on layer 10; at x = 200 it is out of the main camera's
  // view.
  AddCamera("frame camera", {200, 0, -10}, framed)->cullingMask = 1 << 10;
  AddPictureOf(portrait, {200, 0, 0}, 10);
  picture->Locate<RawImage>()->renderTexture = framed.get();
  // The quad alone does not count as showing the model's texture, because the camera that films it
  // is itself unseen.
  EXPECT_EQ(CameraPasses(), (std::vector<std::string>{"Main Camera"}));
  picture->SetActive(true);
  // The order follows the use of the textures: the model's must be filled before the frame camera
  // reads it, and the framed one before the screen shows it.
  EXPECT_EQ(CameraPasses(), (std::vector<std::string>{"model camera", "frame camera", "Main Camera"}));
  RenderTexture::ReleaseTemporary(framed);
}

TEST_F(UnseenTargetsTest, ALightsDepthPassDrawsOnlyForAReceiverInView) {
  auto depth = std::make_shared<RenderTexture>(256, 256, 24);
  Camera* light = AddCamera("light camera", {0, 10, 0}, depth);
  light->depthTextureMode = DepthTextureDepth;
  // Receivers find the light's map through these globals rather than through a material, so no
  // object in the scene names the texture directly.
  ShaderGlobals::SetGlobalTexture("_LightWorldPosTex", depth);
  ShaderGlobals::SetGlobalMatrix("_LightProjMatrix", Matrix4x4::identity());
  EXPECT_EQ(CameraPasses(), (std::vector<std::string>{"Main Camera"}));
  EXPECT_EQ(RenderSystem::LastFrame().passes()[0].shadowMap, nullptr);

  // At y = 1 the sprite is inside the main camera's view, which reaches 3 units up and down.
  SpriteRenderer* receiver = AddSprite("receiver", {0, 1, 0});
  receiver->receiveShadows = true;
  EXPECT_EQ(CameraPasses(), (std::vector<std::string>{"light camera", "Main Camera"}));
  const auto passes = RenderSystem::LastFrame().passes();
  EXPECT_TRUE(passes[0].depthOnly);
  // The main pass carries the very texture the light camera has just drawn.
  EXPECT_EQ(passes[1].shadowMap, depth.get());

  // Out of view it shades nothing: no depth pass, no map.
  receiver->GetTransform().SetPosition({0, 40, 0});
  EXPECT_EQ(CameraPasses(), (std::vector<std::string>{"Main Camera"}));
  EXPECT_EQ(RenderSystem::LastFrame().passes()[0].shadowMap, nullptr);
}

}  // namespace
