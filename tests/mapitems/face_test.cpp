// A character's face drawn by its model: the model camera's picture, put on
// the screen and drawn by the CPU rasteriser, changes over the head when the
// expression changes, and only there. Set RENDER_TEST_SHOTS to a folder to
// keep the pictures.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/core/AssetManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/render/SpriteRenderer.h"
#include "mapitems/render/BaseItemModelScript.h"
#include "playerdata/models/RoleData.h"
#include "tests/mapitems/CityFixture.h"

using citytest::CityFixture;
using citytest::Rec;

namespace {

// Draw rasterises at this size and Box indexes, clips and flips rows with the same two numbers, so
// they have to change together.
constexpr int W = 1920, H = 1080;

// A test calls Place, then Draw, then reads colours with Box or At. Both read the picture of the
// latest Draw, so a box to be compared with a later picture has to be taken before the next Draw.
class ModelFace : public CityFixture {
 protected:
  void SetUp() override {
    CityFixture::SetUp();
    // The pictures come from the built-in resources, as in a run without bundles.
    ZVK::AssetManager::Instance().Clean(true);
    ZVK::AssetManager::Instance().Register();
  }
  void TearDown() override {
    // The asset manager is one instance shared by the whole process. Cleaning it here keeps the
    // pictures a test loaded from reaching the next one.
    ZVK::AssetManager::Instance().Clean(true);
    CityFixture::TearDown();
  }

  // The character placed, its model camera filming onto the screen alone.
  BaseItemModelScript* Place(int ind, int roleId) {
    BuildWorld();
    // The record is saved and its map made the current one before DoInit, which places the items
    // from it. After the ids, the numbers are cell x 16, cell z 14, p 10 and, last, l 3.
    SaveMap(30001, {Rec(ind, roleId, 16, 14, 10, 1, 3)});
    UserData::Instance().SetCurStayMapId(30001);
    city->DoInit(false);
    BaseItemScript* item = ItemAt(ind);
    // A missing item, model or camera gives null instead of a crash, so callers have to assert on
    // the result before using it.
    if (!item || !item->modelObject) return nullptr;
    auto* model = item->modelObject->Locate<BaseItemModelScript>();
    if (!model || !model->RenderCamera) return nullptr;
    // The cameras are gathered first and switched off in a second loop, so nothing walks the
    // engine's camera list while cameras are changing state.
    std::vector<engine::Camera*> others;
    for (engine::Camera* c : engine::Camera::AllCameras())
      if (c != model->RenderCamera) others.push_back(c);
    for (engine::Camera* c : others) c->SetEnabled(false);
    model->RenderCamera->targetTexture = nullptr;
    return model;
  }

  void Draw(const std::string& shot) {
    // Two frames run before the picture is taken, so what the first frame's updates change is in
    // the draw list that gets rasterised.
    backend.Frame();
    backend.Frame();
    engine::RasteriseDrawList(engine::RenderSystem::LastFrame(), W, H, pixels);
    if (const char* dir = std::getenv("RENDER_TEST_SHOTS"))
      engine::WritePngFile(std::filesystem::path(dir) / (shot + ".png"), pixels.data(), W, H);
  }
  // Pixels of a box around a world point as the camera sees it.
  std::vector<std::uint8_t> Box(const engine::Camera& cam, engine::Vector3 world, int half) const {
    const engine::Vector3 s = cam.WorldToScreenPoint(world);
    std::vector<std::uint8_t> out;
    // Screen y counts up from the bottom while the rows of the picture count down from the top,
    // hence the flip: s.y = 0 becomes row 1079.
    const int cx = static_cast<int>(s.x), cy = H - 1 - static_cast<int>(s.y);
    for (int y = cy - half; y <= cy + half; ++y)
      for (int x = cx - half; x <= cx + half; ++x) {
        // Cells off the screen are skipped, so a box at the edge is shorter. Two boxes compare
        // pixel by pixel as long as they share their centre and half size.
        if (x < 0 || y < 0 || x >= W || y >= H) continue;
        // Four bytes per pixel, of which the first three are copied. Pixel (960, 540) starts at
        // (540 * 1920 + 960) * 4 = 4151040.
        const std::size_t i = (static_cast<std::size_t>(y) * W + x) * 4;
        out.insert(out.end(), pixels.begin() + i, pixels.begin() + i + 3);
      }
    return out;
  }
  // A half size of 0 leaves a single pixel. The point has to be on the screen, because off it Box
  // returns an empty vector and there is nothing to index.
  std::array<int, 3> At(const engine::Camera& cam, engine::Vector3 world) const {
    const std::vector<std::uint8_t> one = Box(cam, world, 0);
    return {one[0], one[1], one[2]};
  }

  std::vector<std::uint8_t> pixels;
};

engine::SpriteRenderer* FaceOf(BaseItemModelScript& model) {
  engine::SceneObject* face = model.GetSceneObject().Find("Bip001 Head/Face");
  return face ? face->Locate<engine::SpriteRenderer>() : nullptr;
}

}  // namespace

TEST_F(ModelFace, AnExpressionChangesTheFacePixelsAndNothingElse) {
  BaseItemModelScript* model = Place(100002, 10002);
  ASSERT_TRUE(model);
  engine::SpriteRenderer* face = FaceOf(*model);
  ASSERT_TRUE(face);
  const engine::Camera& cam = *model->RenderCamera;
  Draw("face-normal");
  EXPECT_EQ(model->emojiTexture, "Emoji/normal") << "a new character wears the default face";
  ASSERT_TRUE(face->sprite) << "the face quad shows the face picture";
  const engine::Vector3 faceAt = face->GetTransform().position();
  // The offset is turned by the camera's rotation, so the point lies 0.6 units up the picture from
  // the model's origin, however the camera is tilted.
  const engine::Vector3 bodyAt = model->GetTransform().position() + cam.GetTransform().rotation() * engine::Vector3(0, 0.6f, 0);
  // The face box is 81 pixels square and the body box 41. Both are taken from the first picture
  // and serve as the reference for the comparisons below.
  const auto normalFace = Box(cam, faceAt, 40), normalBody = Box(cam, bodyAt, 20);
  // The face lies on the frame's head: without a picture the head is bare skin there.
  engine::PropertyBlock none;
  face->SetPropertyBlock(none);
  Draw("face-none");
  EXPECT_EQ(At(cam, faceAt), (std::array<int, 3>{0xff, 0xd8, 0xb5})) << "the head's skin under the face";
  const auto bare = Box(cam, faceAt, 40);
  EXPECT_NE(bare, normalFace) << "the normal face draws its eyes and mouth";

  struct Case {
    int type;
    const char* texture;
  } cases[] = {{1002, "Emoji/smile"}, {1003, "Emoji/surprise"}, {1004, "Emoji/sad"}};
  for (const Case& c : cases) {
    model->SetEmoji(c.type);
    // The + 6 skips the six characters of "Emoji/", so "Emoji/smile" is drawn under the shot name
    // "face-smile".
    Draw(std::string("face-") + (c.texture + 6));
    EXPECT_EQ(model->emojiTexture, c.texture);
    EXPECT_NE(Box(cam, faceAt, 40), normalFace) << c.texture << " shows on the face";
    EXPECT_EQ(Box(cam, bodyAt, 20), normalBody) << c.texture << " leaves the body as it was";
  }
  model->SetEmoji(1001);
  Draw("face-normal-again");
  EXPECT_EQ(Box(cam, faceAt, 40), normalFace) << "back to the default face";
}

TEST_F(ModelFace, TheFaceFollowsTheFacingAndHidesFromBehind) {
  BaseItemModelScript* model = Place(100002, 10002);
  ASSERT_TRUE(model);
  engine::SpriteRenderer* face = FaceOf(*model);
  ASSERT_TRUE(face);
  engine::Transform& stage = *model->GetTransform().Parent();
  // Each turn is applied to this starting rotation, not to the previous case's. Otherwise -90
  // after 90 would bring the model back to the front.
  const engine::Quaternion front = stage.rotation();
  const engine::Vector3 right = model->RenderCamera->GetTransform().right();
  struct Case {
    const char* name;
    float turn;       // degrees about the vertical from facing the camera
    bool shows;
    bool aside;       // the face shifts the way the model looks
  } cases[] = {{"front", 0, true, false}, {"side", 90, true, true}, {"other side", -90, true, true}, {"back", 180, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stage.SetRotation(engine::Quaternion::Euler(0, c.turn, 0) * front);
    // The frames inside Draw let the face react to the new facing, so the sprite and position
    // below are read after it.
    Draw(std::string("facing-") + c.name);
    EXPECT_EQ(face->sprite != nullptr, c.shows);
    // Both numbers are signed lengths along the camera's right. Their product is positive when the
    // face moved to the side the model looks to: a shift of -0.2 with looks at -1 gives 0.2, above
    // the 0.1 asked for.
    const float shift = engine::Vector3::Dot(face->GetTransform().position() - model->GetTransform().position(), right);
    const float looks = engine::Vector3::Dot(model->GetTransform().forward(), right);
    if (!c.aside) EXPECT_NEAR(shift, 0, 1e-3f);
    else EXPECT_GT(shift * looks, 0.1f);
  }
}

TEST(ModelFrames, TheSideFramesLookTheWayTheModelLooks) {
  // Seen along +z: the screen's right is +x. The side pictures look right.
  struct Case {
    engine::Vector3 forward;
    // 0 is the front, 1 a side and 2 the back. The larger part of the direction decides in the
    // slanted rows: (-0.6, 0, -0.8) still counts as front, (0.9, 0, -0.3) as a side.
    int view;
    bool mirror;
  } cases[] = {{{0, 0, -1}, 0, false}, {{0, 0, 1}, 2, false}, {{1, 0, 0}, 1, false}, {{-1, 0, 0}, 1, true},
               {{0.9f, 0, -0.3f}, 1, false}, {{-0.9f, 0, 0.3f}, 1, true}, {{-0.6f, 0, -0.8f}, 0, true}};
  for (const Case& c : cases) {
    // The flag starts as the opposite of what is expected, so a side view passes only if ViewOf
    // really writes it.
    bool mirror = !c.mirror;
    EXPECT_EQ(ModelFrameScript::ViewOf(c.forward, {0, 0, 1}, mirror), c.view) << c.forward.x << " " << c.forward.z;
    if (c.view == 1) EXPECT_EQ(mirror, c.mirror) << c.forward.x << " " << c.forward.z;
  }
}

TEST_F(ModelFace, AHeadTurnedToTheCameraStaysTurned) {
  BaseItemModelScript* model = Place(100002, 10002);
  ASSERT_TRUE(model && model->spineBone);
  auto camObject = engine::SceneObject::Create("MainCamera");
  camObject->SetTag("MainCamera");
  auto* sceneCam = camObject->AddComponent<engine::Camera>();
  sceneCam->cullingMask = 0;  // the scene camera's view; it draws nothing here
  // The scene camera is tilted and turned, so the head has a real turn to make before the rotation
  // is sampled.
  camObject->GetTransform().SetRotation(engine::Quaternion::Euler(30, 45, 0));
  ASSERT_EQ(engine::Camera::main(), sceneCam);
  engine::SpriteRenderer* face = FaceOf(*model);
  ASSERT_TRUE(face);
  // Its turn done (the unowned turn their heads in every state), frame after frame.
  for (int i = 0; i < 120; ++i) backend.Frame();
  const engine::Quaternion once = model->spineBone->GetTransform().rotation();
  const engine::Vector3 faceOnce = face->GetTransform().position();
  for (int i = 0; i < 30; ++i) backend.Frame();
  const engine::Quaternion again = model->spineBone->GetTransform().rotation();
  // The absolute dot product of two unit quaternions is 1 when they are the same rotation. The
  // absolute value is needed because q and -q describe the same turn.
  EXPECT_NEAR(std::fabs(once.x * again.x + once.y * again.y + once.z * again.z + once.w * again.w), 1, 1e-4f)
      << "no spin";
  EXPECT_NEAR((face->GetTransform().position() - faceOnce).Magnitude(), 0, 1e-4f);
  EXPECT_NEAR(face->GetTransform().lossyScale().y, 1, 1e-3f);
  // The tagged camera is taken out again, so it does not remain as the main camera for whatever
  // runs afterwards.
  engine::DestroyImmediate(*camObject);
}

TEST_F(ModelFace, EveryShippedExpressionHasItsPicture) {
  BaseItemModelScript* model = Place(100001, 10001);
  ASSERT_TRUE(model);
  std::vector<std::string> names = {"Emoji/normal"};
  // Four types for four roles, plus the default picture, make 17 names. The same name may occur
  // twice, which costs nothing but a second load.
  for (int type : {1001, 1002, 1003, 1004})
    for (int role : {10001, 10002, 10003, 10004}) names.push_back(BaseItemModelScript::EmojiTextureName(role, type));
  for (const std::string& name : names) {
    ASSERT_FALSE(name.empty());
    auto picture = ZVK::AssetManager::Instance().LoadAsset<engine::Texture2D>(name, ".png");
    ASSERT_TRUE(picture) << name;
    EXPECT_EQ(picture->width(), 128) << name;
  }
}
