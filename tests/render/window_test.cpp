// The window backend offscreen: a small scene drawn through OpenGL and checked at
// chosen pixels. Skipped where no window can be made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/ProjectSettings.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

constexpr int W = 320, H = 240;

// A PNG of w x h pixels, each from f(x, y) with y = 0 the top row.
template <class F>
std::shared_ptr<Texture2D> Png(const char* name, int w, int h, F f) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = f(x, y);
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = c >> 24, p[1] = c >> 16, p[2] = c >> 8, p[3] = c;
    }
  const auto file = std::filesystem::temp_directory_path() / (std::string("render-test-") + std::to_string(::getpid()) + "-" + name + ".png");
  EXPECT_TRUE(SdlWindow::WritePng(file, rgba.data(), w, h));
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(file);
  return std::make_shared<Texture2D>(name, w, h, std::move(bytes));
}

struct Rgb {
  int r, g, b;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    backend.Init({.screenWidth = W, .screenHeight = H});
    if (!window.Open({.title = "test", .width = W, .height = H, .vsync = false, .hidden = true}))
      GTEST_SKIP() << "no window here: " << window.error();
  }
  void TearDown() override {
    window.Close();
    backend.Shutdown();
  }

  Rgb At(int x, int y) {  // y from the bottom, as screen points count
    const std::size_t i = (static_cast<std::size_t>(H - 1 - y) * W + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  void ExpectColour(int x, int y, Rgb want, int tolerance = 24) {
    const Rgb got = At(x, y);
    EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
  }
  SpriteRenderer* AddSprite(const char* name, std::shared_ptr<Texture2D> tex, Vector3 pos, const char* layer) {
    auto go = SceneObject::Create(name);
    go->GetTransform().SetPosition(pos);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = std::make_shared<Sprite>(name, tex, SpriteRect{0, 0, static_cast<float>(tex->width()),
                                                               static_cast<float>(tex->height())});
    r->SetSortingLayerName(layer);
    return r;
  }

  HeadlessBackend backend;
  SdlWindow window;
  std::vector<std::uint8_t> pixels;
};

TEST_F(WindowTest, TestSceneDrawsLayersTilesMeshRenderTextureAndChineseText) {
  // One world unit is 100 pixels: the camera sees 3.2 x 2.4 units around the origin.
  auto camObj = SceneObject::Create("Main Camera");
  camObj->GetTransform().SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = H / 200.0f;
  cam->backgroundColor = {0, 0, 0.5f, 1};
  cam->cullingMask = ~LayerMask::GetMask({"Role"});

  auto red = Png("red", 40, 40, [](int, int) { return 0xff0000ffu; });
  auto green = Png("green", 40, 40, [](int, int) { return 0x00ff00ffu; });
  auto halves = Png("halves", 20, 10, [](int x, int) { return x < 10 ? 0xffffffffu : 0x000000ffu; });
  auto yellow = Png("yellow", 64, 64, [](int, int) { return 0xffff00ffu; });

  // Two layers: the "Sprite" layer draws over "Default" although it lies farther away.
  AddSprite("red", red, {-1.2f, 0.7f, -5}, "Default");
  AddSprite("green", green, {-1.0f, 0.7f, 5}, "Sprite");
  // Half-transparent blue over the red's left edge: blended.
  auto white = Png("white", 40, 40, [](int, int) { return 0xffffffffu; });
  auto* glass = AddSprite("glass", white, {-1.5f, 0.7f, 0}, "VFX");
  glass->color = {0, 0, 1, 0.5f};

  // Tiled: 20 x 10 px tiles over 1.0 x 0.1 units from x = 0.
  auto* tiled = AddSprite("tiled", halves, {0.5f, 0.8f, 0}, "Default");
  tiled->drawMode = SpriteDrawMode::Tiled;
  tiled->size = {1.0f, 0.1f};

  // A mesh with vertex colours: a cyan triangle.
  auto meshObj = SceneObject::Create("mesh");
  auto& mesh = meshObj->AddComponent<MeshFilter>()->EnsureMesh();
  mesh.SetVertices({{0.2f, -1.0f, 0}, {0.2f, -0.2f, 0}, {1.0f, -1.0f, 0}});
  mesh.SetColors({{0, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 1, 1}});
  mesh.SetTriangles({0, 1, 2});
  meshObj->AddComponent<MeshRenderer>();

  // A model camera films a yellow sprite on "Role" into a texture, shown on a quad.
  auto rt = RenderTexture::GetTemporary(64, 64, 24);
  auto modelCam = SceneObject::Create("model camera");
  modelCam->GetTransform().SetPosition({50, 0, -10});
  auto* mc = modelCam->AddComponent<Camera>();
  mc->orthographic = true;
  mc->orthographicSize = 0.32f;
  mc->cullingMask = LayerMask::GetMask({"Role"});
  mc->backgroundColor = {0, 0, 0, 0};
  mc->targetTexture = rt;
  AddSprite("model", yellow, {50, 0, 0}, "Default")->GetSceneObject().SetLayer(LayerMask::NameToLayer("Role"));
  auto* quad = AddSprite("model quad", red, {1.2f, -0.6f, 0}, "Default");
  PropertyBlock block;
  block.SetTexture("_MainTex", rt);
  quad->SetPropertyBlock(block);

  // Chinese text, white, 40 px high around (-0.8, -0.6).
  auto textObj = SceneObject::Create("text");
  textObj->GetTransform().SetPosition({-0.8f, -0.6f, 0});
  auto* text = textObj->AddComponent<TextRenderer>();
  text->text = "金币农场";
  text->fontSize = 40;
  text->characterSize = 0.01f;

  backend.Frame();
  int w = 0, h = 0;
  ASSERT_TRUE(window.ReadPixels(pixels, w, h));
  ASSERT_EQ(w, W);
  ASSERT_EQ(h, H);

  ExpectColour(5, 5, {0, 0, 128});             // background
  ExpectColour(160 - 130, 120 + 70, {255, 0, 0});  // red alone (left part, under no other)
  ExpectColour(160 - 100, 120 + 70, {0, 255, 0});  // green over red
  ExpectColour(5, 120 + 70, {0, 0, 191});     // half-transparent blue over the dark blue background
  ExpectColour(25, 120 + 70, {128, 0, 128});  // over red: blended half and half
  // Tiles: white then black halves every 20 px from x = 160.
  ExpectColour(165, 200, {255, 255, 255});
  ExpectColour(175, 200, {0, 0, 0});
  ExpectColour(245, 200, {255, 255, 255});
  ExpectColour(255, 200, {0, 0, 0});
  ExpectColour(185, 200, {255, 255, 255});
  ExpectColour(190, 40, {0, 255, 255});   // inside the triangle
  ExpectColour(250, 90, {0, 0, 128});     // beyond its slanted edge
  ExpectColour(280, 60, {255, 255, 0});   // the render-texture quad shows the yellow model

  // The CPU rasteriser of headless screenshots draws the same list alike (text aside).
  std::vector<std::uint8_t> soft;
  RasteriseDrawList(RenderSystem::LastFrame(), W, H, soft);
  for (auto [x, y] : {std::pair{5, 5}, {30, 190}, {60, 190}, {5, 190}, {25, 190}, {165, 200}, {175, 200}, {190, 40},
                      {250, 90}, {280, 60}}) {
    const std::size_t i = (static_cast<std::size_t>(H - 1 - y) * W + x) * 4;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(soft[i + c], pixels[i + c], 24) << "channel " << c << " at " << x << "," << y;
  }

  // Text: ink inside its box, none far outside it.
  int ink = 0;
  for (int y = 40; y < 80; ++y)
    for (int x = 0; x < 160; ++x) ink += At(x, y).r > 200 && At(x, y).g > 200 ? 1 : 0;
  EXPECT_GT(ink, 200);
  EXPECT_LT(ink, 40 * 160 / 2);
  if (const char* dir = std::getenv("RENDER_TEST_SHOTS")) window.Screenshot(std::filesystem::path(dir) / "test-scene.png");
  RenderTexture::ReleaseTemporary(rt);
}

TEST_F(WindowTest, BatchesConsecutiveQuadsOfOneTexture) {
  auto camObj = SceneObject::Create("Main Camera");
  camObj->GetTransform().SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographic = true;
  auto a = Png("a", 4, 4, [](int, int) { return 0xff0000ffu; });
  auto b = Png("b", 4, 4, [](int, int) { return 0x00ff00ffu; });
  // a a b a: three batches, the sorted order kept.
  for (int i = 0; i < 4; ++i) AddSprite("s", i == 2 ? b : a, {i * 0.1f, 0, 0}, "Default")->sortingOrder = i;
  backend.Frame();
  EXPECT_EQ(window.drawCalls(), 3);
}

TEST_F(WindowTest, AClearQuadIsLeftOutAndBreaksNoBatch) {
  auto camObj = SceneObject::Create("Main Camera");
  camObj->GetTransform().SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = H / 200.0f;  // one unit is 100 pixels
  auto red = Png("red3", 40, 40, [](int, int) { return 0xff0000ffu; });
  auto green = Png("green3", W, H, [](int, int) { return 0x00ff00ffu; });
  // red, a clear screen-wide panel (a tap catcher), red: one draw call, and no green.
  AddSprite("under", red, {-0.3f, 0, 0}, "Default")->sortingOrder = 0;
  SpriteRenderer* panel = AddSprite("panel", green, {0, 0, 0}, "Default");
  panel->sortingOrder = 1;
  panel->color = Color::clear();
  AddSprite("over", red, {0.3f, 0, 0}, "Default")->sortingOrder = 2;
  backend.Frame();
  EXPECT_EQ(window.drawCalls(), 1);
  int w = 0, h = 0;
  ASSERT_TRUE(window.ReadPixels(pixels, w, h));
  ExpectColour(W / 2 - 30, H / 2, {255, 0, 0});
  ExpectColour(W / 2 + 30, H / 2, {255, 0, 0});
  ExpectColour(10, 10, {49, 77, 120});  // the camera's background, untouched by the panel
  // Seen at all, the panel draws.
  panel->color = Color{1, 1, 1, 0.5f};
  backend.Frame();
  EXPECT_EQ(window.drawCalls(), 3);
}

TEST_F(WindowTest, ResizingTheWindowResizesTheScreen) {
  window.SetSize(200, 400);
  for (int i = 0; i < 10 && Screen::width() != 200; ++i) {
    window.PumpEvents();
    backend.Frame();
  }
  EXPECT_EQ(Screen::width(), 200);
  EXPECT_EQ(Screen::height(), 400);  // portrait now: the game's rotation check sees it
}

TEST_F(WindowTest, WindowEventsReachInputWithYFromTheBottom) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 20;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseY = 2;
  SDL_PushEvent(&e);
  ASSERT_TRUE(window.PumpEvents());
  backend.Frame();
  EXPECT_TRUE(Input::MousePressed(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(10, H - 20, 0));
  EXPECT_TRUE(Input::KeyPressed(Key::Escape));
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
  e = {};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_FALSE(window.PumpEvents());  // asked to close
}

TEST_F(WindowTest, ALowerScreenResolutionIsStretchedToTheWindow) {
  // The game's quality preset lowers the screen resolution below the window's.
  Screen::SetSize(W / 2, H / 2);
  auto camObj = SceneObject::Create("Main Camera");
  camObj->GetTransform().SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = H / 400.0f;  // one unit is 100 screen pixels
  auto red = Png("red2", 40, 40, [](int, int) { return 0xff0000ffu; });
  AddSprite("red", red, {0.6f, 0.4f, 0}, "Default");  // 40 px square at screen (140, 100)
  backend.Frame();
  int w = 0, h = 0;
  ASSERT_TRUE(window.ReadPixels(pixels, w, h));
  ASSERT_EQ(w, W);
  ExpectColour(280, 200, {255, 0, 0});  // twice the screen pixel, in the window
  ExpectColour(280 - 45, 200, {49, 77, 120});  // outside the stretched square: the background
}

TEST_F(WindowTest, UndecodableTextureDrawsThePlaceholder) {
  auto camObj = SceneObject::Create("Main Camera");
  camObj->GetTransform().SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = H / 200.0f;
  auto broken = std::make_shared<Texture2D>("broken", 100, 100, std::vector<std::uint8_t>{1, 2, 3});
  AddSprite("broken", broken, {0, 0, 0}, "Default");
  backend.Frame();
  int w = 0, h = 0;
  ASSERT_TRUE(window.ReadPixels(pixels, w, h));
  // Magenta and black squares cover the sprite's 100 x 100 pixels.
  int magenta = 0;
  for (int y = 80; y < 160; ++y)
    for (int x = 120; x < 200; ++x) magenta += At(x, y).r > 200 && At(x, y).b > 200 && At(x, y).g < 50 ? 1 : 0;
  EXPECT_GT(magenta, 1000);
}

}  // namespace
