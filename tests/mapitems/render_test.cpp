// Map items on the sample map: binding, kinds, quads and their placement, the
// model quad, sheet frames, the registries of the scene manager, the map load
// and switch, and the camera's bounds and zoom.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/device/Preferences.h"
#include "engine/render/PropertyBlock.h"
#include "framework/core/EventDefine.h"
#include "mapitems/render/BaseItemEditorScript.h"
#include "mapitems/render/BaseItemModelScript.h"
#include "mapitems/render/BaseItemRendererScript.h"
#include "mapitems/render/RenderQuadScript.h"
#include "mapitems/render/TimedObjects.h"
#include "tests/mapitems/CityFixture.h"
#include <cmath>
#include "engine/scene/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "mapitems/kinds/MapItemModelLink.h"
#include "playerdata/models/RoleData.h"
#include "framework/core/EventManager.h"

using citytest::CityFixture;
using citytest::Rec;

namespace {

// Fixture for the tests that need a loaded map. It adds only Load, so a test that has to prepare
// player data or a log capture does so before calling it.
class MapItems : public CityFixture {
 protected:
  // The order matters: BuildWorld sets up the city that the last line uses, and the records and
  // the current map id have to be in the user data before DoInit loads from them. A record put in
  // the save after this call does not appear until the map is loaded again.
  void Load(const std::vector<ItemData>& records, int map = 30001) {
    BuildWorld();
    SaveMap(map, records);
    UserData::Instance().SetCurStayMapId(map);
    city->DoInit(false);
  }
};

}  // namespace

// Three of the five records carry a state of 0, 11 or 1 as the fifth argument and are dropped. The
// two that leave it at its default are kept.
TEST_F(MapItems, LoadKeepsOnlyPlacedItemsAndDropsTheRestFromTheSave) {
  Load({Rec(100003, 5001, 6, 22), Rec(100004, 5002, 10, 22, 0), Rec(100005, 5103, 14, 22, 11),
        Rec(100010, 4203, 20, 12), Rec(100011, 4203, 22, 10, 1)});
  EXPECT_EQ(city->GetAllItems().size(), 2u);
  EXPECT_TRUE(ItemAt(100003));
  EXPECT_TRUE(ItemAt(100010));
  EXPECT_FALSE(ItemAt(100004));
  // The load prunes the stored records as well as the live items, so a dropped item cannot come
  // back on the next load. find gives a pointer here, and the assertion guards the uses of it
  // below.
  const ItemDict* saved = UserData::Instance().SceneDataDic.find(30001);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->size(), 2u) << "new, moving and bought items do not survive a load";
  EXPECT_FALSE(saved->find(100005));
  EXPECT_EQ(UserData::Instance().CurMapId, 30001);
}

// One item of each kind is checked against a table, so a new kind needs a record in Load and a row
// in cases.
TEST_F(MapItems, KindsStatesAndCellsOfTheSampleItems) {
  Load({Rec(100003, 5001, 6, 22), Rec(100008, 5201, 8, 12), Rec(100010, 4203, 20, 12), Rec(100019, 9201, 24, 11),
        Rec(100023, 3001, 15, 11, 10, 5), Rec(100030, 5019, 14, 1), Rec(100040, 5020, 31, 19)});
  struct Case {
    int ind;
    const char* kind;
    // A pointer to member lets each row name the one flag that must be set for its kind. The loop
    // reads it with item->*c.flag.
    bool BaseItemScript::*flag;
    int state;
    int sizeX, sizeZ;
  };
  const Case cases[] = {
      {100003, "storehouse", &BaseItemScript::isBuild, 10, 3, 3}, {100008, "farmland", &BaseItemScript::isFarmland, 0, 2, 2},
      {100010, "tree", &BaseItemScript::isResource, 0, 1, 1},     {100019, "fog", &BaseItemScript::isFog, 0, 2, 2},
      {100023, "box", &BaseItemScript::isBox, 0, 1, 1},           {100030, "ship", &BaseItemScript::isTrade, 10, 4, 3},
      {100040, "altar", &BaseItemScript::isAltar, 0, 3, 3},
  };
  for (const Case& c : cases) {
    BaseItemScript* item = ItemAt(c.ind);
    ASSERT_TRUE(item) << c.kind;
    EXPECT_TRUE(item->*c.flag) << c.kind;
    EXPECT_EQ(item->state, c.state) << c.kind;
    EXPECT_EQ(item->GetSizeInt().x, c.sizeX) << c.kind;
    EXPECT_EQ(item->GetSizeInt().z, c.sizeZ) << c.kind;
    EXPECT_FALSE(item->renderer->GetRenderQuads().empty()) << c.kind << " is drawn";
    // The container stands in the middle of the footprint while the item itself stands on its
    // corner cell. The 4 x 3 ship has its container at (2, 0, 1.5), the 3 x 3 storehouse at (1.5,
    // 0, 1.5).
    EXPECT_EQ(item->Container->GetTransform().localPosition(),
              engine::Vector3(c.sizeX * 0.5f, 0, c.sizeZ * 0.5f)) << c.kind;
  }
  EXPECT_EQ(ItemAt(100003)->GetTransform().position(), engine::Vector3(6, 0, 22));
  EXPECT_EQ(city->GetStoreHouseItem(5001), ItemAt(100003));
  // A 3 x 3 footprint from (6, 22) covers x 6 to 8 and z 22 to 24, so (7, 23) is its middle cell.
  // Checking a cell other than the origin shows that the whole area is claimed and not just the
  // corner.
  EXPECT_FALSE(ground->CheckPosActive(7, 23, -1, false, -1, -1)) << "the storehouse claims its cells";
}

TEST_F(MapItems, QuadOfASampleBuildingStandsOnItsFootprint) {
  Load({Rec(100003, 5001, 6, 22)});
  BaseItemScript* item = ItemAt(100003);
  ASSERT_TRUE(item);
  ASSERT_EQ(item->renderer->GetRenderQuads().size(), 1u);
  RenderQuadScript* quad = item->renderer->GetRenderQuads().front();
  backend.Frame();  // the depth is put on one frame after the quads
  auto sprite = Sprites::GetSprite(500110);
  ASSERT_TRUE(sprite);
  const auto& t = sprite->bottomTexture;
  const engine::Vector3 p = quad->GetTransform().localPosition();
  // Sprite offsets are in pixels and a world unit is 100 pixels, hence the division.
  EXPECT_FLOAT_EQ(p.x, t.offsetX / 100);
  EXPECT_FLOAT_EQ(p.y, t.offsetY / 100);
  // The depth uses a thousandth of the sprite's height, while GetHeight below uses a hundredth.
  // The two factors are separate and must not be merged.
  EXPECT_FLOAT_EQ(p.z, sprite->height * 0.001f) << "depth inside the billboard";
  EXPECT_EQ(quad->GetTransform().localScale(), engine::Vector3(1, 1, 1)) << "scale 100";
  EXPECT_EQ(quad->spriteRenderer->sortingOrder, 20) << "order 0 on the SPRITE layer";
  EXPECT_FLOAT_EQ(item->renderer->GetHeight(), sprite->height * 0.01f) << "overhead widgets stand this high";
  // The image's front corner falls on the footprint's front corner.
  const engine::Vector3 container = item->RendererContainer->GetTransform().position();
  const engine::Vector3 up = item->RendererContainer->GetTransform().up();
  const engine::Vector3 right = item->RendererContainer->GetTransform().right();
  const float h = quad->spriteRenderer->sprite->rect().height / 100.0f;
  // The quad's position is the centre of its image, so half the image height leads down to the
  // bottom edge. The 0.1 added is the strip between that edge and the point that must meet the
  // footprint's corner.
  const engine::Vector3 imageBottom = container + up * (p.y - h / 2 + 0.1f);
  const engine::Vector3 corner(6, 0, 22);
  // The distance is measured along the billboard's own up and right axes. A shift along the view
  // direction, such as the depth above, does not move the image on screen and is left out on
  // purpose.
  EXPECT_NEAR(engine::Vector3::Dot(imageBottom - corner, up), 0, 0.02f);
  EXPECT_NEAR(engine::Vector3::Dot(imageBottom - corner, right), 0, 0.02f);

  // Raising adds 10000 to the order, which lifts the quad above the normal layers. The reset has
  // to give back exactly 20, or the item would keep drawing over its neighbours.
  item->renderer->SetRenderQuadsOrder();
  EXPECT_EQ(quad->spriteRenderer->sortingOrder, 10020);
  item->renderer->ResetRenderQuadsOrder();
  EXPECT_EQ(quad->spriteRenderer->sortingOrder, 20);
}

// The second argument of IsMirrored tells a role from a building. The two differ in one facing:
// BOTTOM_LEFT is mirrored for a role and not for a building.
TEST_F(MapItems, FacingsMirrorTheLeftHandSideOnly) {
  using D = Common::Direction;
  struct Case {
    D facing;
    bool building, role;
  };
  const Case cases[] = {{D::BOTTOM, false, false},      {D::BOTTOM_RIGHT, false, false}, {D::RIGHT, false, false},
                        {D::TOP_RIGHT, false, false},   {D::TOP, false, false},          {D::TOP_LEFT, true, true},
                        {D::LEFT, true, true},          {D::BOTTOM_LEFT, false, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(BaseItemRendererScript::IsMirrored(c.facing, false), c.building) << static_cast<int>(c.facing);
    EXPECT_EQ(BaseItemRendererScript::IsMirrored(c.facing, true), c.role) << static_cast<int>(c.facing);
  }
  Load({Rec(100008, 5201, 8, 12)});
  BaseItemScript* field = ItemAt(100008);
  ASSERT_TRUE(field);
  // The state goes into the sprite's name next to the facing, so it is set first: 5201 in state
  // 4001 facing LEFT gives 5201_4001_s2.
  field->SetState(4001);
  field->SetDirection(D::LEFT);
  EXPECT_EQ(field->RendererContainer->GetTransform().localScale().x, -1);
  EXPECT_EQ(field->renderer->GetRenderQuads().front()->spriteRenderer->sprite->name(), "5201_4001_s2");
  field->SetDirection(D::TOP);
  // The mirror is an x scale of -1 on the container. Turning to a facing that is not mirrored must
  // write 1 back, or the flip would stay from the facing before.
  EXPECT_EQ(field->RendererContainer->GetTransform().localScale().x, 1);
  EXPECT_EQ(field->renderer->GetRenderQuads().front()->spriteRenderer->sprite->name(), "5201_4001_s4");
}

// 359 goes to RIGHT although 25.5 gives BOTTOM_RIGHT, so a large angle does not reach the facings
// of the small ones across zero.
TEST_F(MapItems, FacingOfAnAngleTakesTheNearestKeyWithoutWrapping) {
  Load({Rec(100010, 4203, 20, 12)});
  BaseItemScript* item = ItemAt(100010);
  using D = Common::Direction;
  const std::pair<float, D> cases[] = {{25.5f, D::BOTTOM_RIGHT}, {180, D::TOP_LEFT}, {359, D::RIGHT},
                                       {52, D::BOTTOM},          {300, D::TOP_RIGHT}};
  // The same item is turned again for each angle with no reset between, so every call has to
  // replace the facing left by the one before.
  for (auto [angle, facing] : cases) {
    item->SetAngle(angle);
    EXPECT_EQ(item->direction, facing) << angle;
  }
}

TEST_F(MapItems, CharacterIsAModelQuadOfItsRenderTexture) {
  // This makes the player own character 10001. It comes before Load because the load decides which
  // characters TryGetRole can find. Character 10002 gets no such value and is the counter-example.
  UserData::Instance().SetValue(10001, 1, false);
  Load({Rec(100001, 10001, 16, 14, 10, 1, 3), Rec(100002, 10002, 18, 14, 10, 1, 3)});
  BaseItemScript* lead = ItemAt(100001);
  ASSERT_TRUE(lead);
  EXPECT_TRUE(lead->isRole());
  EXPECT_EQ(city->TryGetRole(100001), lead);
  EXPECT_EQ(city->TryGetRole(100002), nullptr) << "a character the player does not own is placed but not listed";
  ASSERT_TRUE(lead->renderer->_renderMesh);
  auto* model = lead->modelObject->Locate<BaseItemModelScript>();
  ASSERT_TRUE(model && model->RenderCamera);
  const float ortho = model->RenderCamera->orthographicSize;
  engine::Transform& quad = lead->renderer->_renderMesh->GetTransform();
  // An orthographic camera sees twice its size from bottom to top, so a quad of 2 * ortho shows
  // the render texture at the model's true size. With a size of 2 the quad would measure 4 and
  // stand at a height of 1.
  EXPECT_EQ(quad.localScale(), engine::Vector3(2 * ortho, 2 * ortho, 2 * ortho));
  EXPECT_FLOAT_EQ(quad.localPosition().y, 2 / ortho);
  EXPECT_EQ(lead->renderer->_renderMesh->sortingOrder, 20);
  ASSERT_TRUE(model->RenderCamera->targetTexture);
  EXPECT_EQ(model->RenderCamera->targetTexture->width(), 512);
  // The camera draws the Role layer alone, so the map's sprites never get into the texture. Other
  // models on that layer are kept apart by their stage positions, checked next.
  EXPECT_EQ(model->RenderCamera->cullingMask, 1 << engine::LayerMask::NameToLayer("Role"));
  // Two characters five ids apart stand five spacings apart on each axis.
  const engine::Vector3 a = BaseItemModelScript::StagePosition(10001, 1, true);
  const engine::Vector3 b = BaseItemModelScript::StagePosition(10006, 1, true);
  EXPECT_FLOAT_EQ(b.x - a.x, 5 * 20.0f);
  EXPECT_EQ(lead->ModelContainer->GetTransform().position(), BaseItemModelScript::StagePosition(10001, 1, true));
  // The shadow is the builder sprite of the character (SHADOW layer).
  ASSERT_EQ(lead->renderer->GetRenderQuads().size(), 1u);
  // The shadow's 10 is below the model quad's 20, so the character is drawn over its own shadow.
  EXPECT_EQ(lead->renderer->GetRenderQuads().front()->spriteRenderer->sortingOrder, 10);
}

TEST_F(MapItems, FailedBindLeavesNothingRegisteredAndRecyclesTheObject) {
  // The capture has to exist before Load, since the message it looks for is written during the
  // load.
  engine::LogCapture log;
  Load({Rec(100003, 5001, 6, 22), Rec(100099, 77777, 12, 12)});
  EXPECT_TRUE(log.Contains("------------------- +77777"));
  EXPECT_FALSE(ItemAt(100099));
  // The bad record does not stop the load: the storehouse is registered and stays the only entry.
  EXPECT_EQ(city->GetItemInstancesList().size(), 1u);
  EXPECT_EQ(city->ItemCountOf(77777), 0);
  // An id of -1 means that no item holds the cell on that layer. Every layer is checked, because a
  // failed item could leave its claim on any one of them.
  for (int id : ground->GetAllLayerItemInstanceId(12, 12)) EXPECT_EQ(id, -1) << "its cell stays free";
  EXPECT_EQ(recycledItems, 1);
}

TEST_F(MapItems, RemovingTheFirstOfAnIdPointsItsEntryAtAnotherOne) {
  Load({Rec(100010, 4203, 20, 12), Rec(100011, 4203, 22, 10), Rec(100003, 5001, 6, 22)});
  BaseItemScript* first = ItemAt(100010);
  BaseItemScript* second = ItemAt(100011);
  EXPECT_EQ(city->ItemCountOf(4203), 2);
  // This registry answers with the item that was added first, unlike the storehouse registry in
  // the next test, which holds the one added last.
  EXPECT_EQ(city->GetTarItemById(4203), first);
  EXPECT_EQ(second->index, 2);
  city->RemoveItem(first, true);
  // The entry must move on to the remaining item at once. If it kept the removed one, later
  // lookups by id would return an item that has left the map.
  EXPECT_EQ(city->GetTarItemById(4203), second);
  city->RemoveItem(second, true);
  EXPECT_EQ(city->GetTarItemById(4203), nullptr);
  EXPECT_EQ(city->ItemCountOf(4203), 0) << "the count stays at 0";
  city->RemoveItem(ItemAt(100003), true);
  EXPECT_EQ(city->GetStoreHouseItem(5001), nullptr);
}

// Both storehouses share id 5001, and the registry has room for one. Removing the held one has to
// bring the other back instead of clearing the entry.
TEST_F(MapItems, TwoStorehousesKeepTheEntryWhenOneLeaves) {
  Load({Rec(100003, 5001, 6, 22), Rec(100050, 5001, 30, 24)});
  BaseItemScript* later = ItemAt(100050);
  EXPECT_EQ(city->GetStoreHouseItem(5001), later) << "the last added of an id is held";
  city->RemoveItem(later, true);
  EXPECT_EQ(city->GetStoreHouseItem(5001), ItemAt(100003));
}

// The clock is moved in milliseconds. The old map is still there after 400 and the new one is in
// place after 600, so the first delay ends between them. The closing event follows within the next
// 600.
TEST_F(MapItems, SwitchLoadsTheNewMapAfterTheDelaysAndBack) {
  Load({Rec(100003, 5001, 6, 22)});
  // The second map is saved before the switch, because the load that follows the first delay takes
  // its items from the save.
  SaveMap(30002, {Rec(101001, 10001, 12, 6, 10, 1, 3), Rec(101003, 4203, 5, 4)});
  std::vector<std::pair<int, bool>> changing;
  // The delegate is keyed and kept in a variable so that the same one can be removed at the end.
  // The lambda refers to the local vector, so the listener must not outlive this test.
  auto listener = ZVK::EventManager::EventDelegate::Keyed(this, 1, [&](const ZVK::EventArgs& a) {
    changing.push_back({static_cast<int>(engine::Time::frameCount()), ZVK::EventArgOr<bool>(a, 0, false)});
  });
  ZVK::EventManager::Instance().AddEventListener(EventDefine::MapIsChanging, listener);
  city->ChangeMap(30002);
  EXPECT_TRUE(ItemAt(100003)) << "the old map stays until the first delay (global 76) ends";
  backend.Advance(400);
  EXPECT_TRUE(ItemAt(100003));
  backend.Advance(200);
  EXPECT_FALSE(ItemAt(100003));
  EXPECT_TRUE(ItemAt(101003));
  EXPECT_EQ(UserData::Instance().CurMapId, 30002);
  ASSERT_EQ(changing.size(), 1u) << "true at the start; false only after the second delay (global 75)";
  backend.Advance(600);
  ASSERT_EQ(changing.size(), 2u);
  EXPECT_FALSE(changing[1].second);
  city->MapUIClick({30002});
  // 1200 ms is longer than both delays together, so a switch started by mistake would have sent
  // its events by now.
  backend.Advance(1200);
  EXPECT_EQ(changing.size(), 2u) << "choosing the current map does nothing";
  city->MapUIClick({30001});
  backend.Advance(1200);
  EXPECT_TRUE(ItemAt(100003));
  EXPECT_EQ(UserData::Instance().CurMapId, 30001);
  ZVK::EventManager::Instance().RemoveEventListener(EventDefine::MapIsChanging, listener);
}

TEST_F(MapItems, CameraStartsAtTheSavedPositionOrTheMapStart) {
  struct Case {
    const char* name;
    // An empty optional means that nothing is written at all, which differs from writing (0, 0)
    // even though both end at the map's start.
    std::optional<engine::Vector2> saved;
    engine::Vector3 expected;
  };
  const Case cases[] = {{"nothing saved", std::nullopt, {1, 11, 0}},
                        {"exactly (0, 0) counts as none", engine::Vector2{0, 0}, {1, 11, 0}},
                        {"a saved position", engine::Vector2{3.5f, 12}, {3.5f, 12, 0}}};
  for (const Case& c : cases) {
    // Preferences are not part of the world that is destroyed below, so without this a position
    // written by an earlier case would be read by the next one.
    engine::Preferences::DeleteKey("CameraLastPos30001");
    if (c.saved) {
      // The position is stored under a key that ends in the map id, so the current map must be set
      // before SetCameraLastPos runs.
      UserData::Instance().CurMapId = 30001;
      UserData::Instance().SetCameraLastPos(*c.saved);
    }
    BuildWorld();
    // This has to come after BuildWorld and before DoInit, which places the camera.
    cameraManager->cameraBoundScript = nullptr;  // the position as given, unclamped
    SaveMap(30001, {Rec(100003, 5001, 6, 22)});
    UserData::Instance().SetCurStayMapId(30001);
    city->DoInit(false);
    EXPECT_EQ(camera->GetTransform().localPosition(), c.expected) << c.name;
    // Each pass builds its own world, so the old one is taken down here: first disabled while its
    // objects still exist, then destroyed. The camera manager goes with its parent, the rig.
    city->DoDisable();
    engine::DestroyImmediate(city->GetSceneObject());
    engine::DestroyImmediate(cameraManager->GetTransform().Parent()->GetSceneObject());
    engine::DestroyImmediate(ground->GetSceneObject());
    // The object behind this pointer has just been destroyed, so it is cleared rather than left
    // dangling.
    city = nullptr;
  }
}

TEST_F(MapItems, RegistryDumpListsTheItems) {
  Load({Rec(100003, 5001, 6, 22), Rec(100010, 4203, 20, 12)});
  const auto dump = nlohmann::json::parse(city->DumpRegistries());
  EXPECT_EQ(dump["map"], 30001);
  ASSERT_EQ(dump["items"].size(), 2u);
  EXPECT_EQ(dump["items"][0]["itd"], 5001);
  EXPECT_EQ(dump["items"][0]["x"], 6);
  EXPECT_EQ(dump["items"][0]["state"], 10);
  // The braces make an array with one element, not the number 20, because an item lists one order
  // for each of its quads.
  EXPECT_EQ(dump["items"][0]["sortingOrders"], nlohmann::json({20}));
  // JSON object keys are text, so the storehouse id is looked up as a string. The value is the id
  // of the single item, not of its type.
  EXPECT_EQ(dump["storehouses"]["5001"], 100003);
}

TEST_F(MapItems, TheWindmillTurnsItsSailsOnAOneFrameQuad) {
  // The shipped windmill is a 4 x 2 sheet at 8 frames a second: its quad is one
  // frame big, stands on its footprint like a single picture, is tapped on the
  // frame's outline and moves through the frames as time passes.
  Load({Rec(100050, 5302, 12, 12)});
  BaseItemScript* item = ItemAt(100050);
  ASSERT_TRUE(item);
  ASSERT_EQ(item->renderer->GetRenderQuads().size(), 1u);
  RenderQuadScript* quad = item->renderer->GetRenderQuads().front();
  auto sprite = Sprites::GetSprite(530200);
  ASSERT_TRUE(sprite);
  const auto& t = sprite->bottomTexture;
  ASSERT_EQ(t.textureType, Common::SpriteTextureType::Animation);
  ASSERT_EQ(t.numberOfColumns * t.numberOfRows, 8);
  ASSERT_TRUE(t.sprite && t.sprite->texture());
  const auto& frame = quad->spriteRenderer->sprite->rect();
  // The renderer's sprite is cut down to a single cell of the sheet: a quarter of the width and
  // half of the height for 4 columns and 2 rows.
  EXPECT_FLOAT_EQ(frame.width, t.sprite->rect().width / t.numberOfColumns);
  EXPECT_FLOAT_EQ(frame.height, t.sprite->rect().height / t.numberOfRows);
  // Rectangles count y upwards, so the top row is the one whose upper edge meets the sheet's upper
  // edge.
  EXPECT_FLOAT_EQ(frame.y + frame.height, t.sprite->rect().y + t.sprite->rect().height) << "frame 0 is the top row";
  ASSERT_TRUE(t.vertices && !t.vertices->empty());
  for (const auto& v : *t.vertices) {
    // The outline is centred on the frame and uses units of ten pixels, so half a frame is its
    // width divided by 20. For a frame 200 pixels wide the limit is 10, plus 0.1 for rounding.
    EXPECT_LE(std::fabs(v.x), frame.width / 20 + 0.1f) << "the tap outline is one frame's";
    EXPECT_LE(std::fabs(v.y), frame.height / 20 + 0.1f);
  }
  backend.Frame();
  const engine::Vector3 p = quad->GetTransform().localPosition();
  const engine::Vector3 container = item->RendererContainer->GetTransform().position();
  const engine::Vector3 up = item->RendererContainer->GetTransform().up();
  const engine::Vector3 imageBottom = container + up * (p.y - frame.height / 200.0f + 0.1f);
  EXPECT_NEAR(engine::Vector3::Dot(imageBottom - engine::Vector3(12, 0, 12), up), 0, 0.02f)
      << "the frame's front corner is on the footprint's";
  auto* sheet = quad->Locate<TextureSheetAnimationScript>();
  ASSERT_TRUE(sheet);
  // Reads the texture transform the renderer holds at this moment: x and y are the scale, z and w
  // the offset. It is called anew after each advance, since a block read earlier does not follow
  // the animation.
  auto offset = [&] {
    engine::PropertyBlock block;
    quad->spriteRenderer->GetPropertyBlock(block);
    return block.GetVector("_MainTex_ST");
  };
  const engine::Vector4 first = offset();
  EXPECT_FLOAT_EQ(first.x, 1.0f) << "the one-frame sprite is not shrunk again";
  EXPECT_FLOAT_EQ(first.z, 0.0f);
  // A frame lasts 125 ms. One and a half of them land in the middle of frame 1, so a small
  // difference in timing cannot change the result.
  backend.Advance(1000.0f / 8 * 1.5f);
  const engine::Vector4 second = offset();
  EXPECT_NEAR(second.z, 0.25f, 1e-4f) << "one frame on: the next column";
  EXPECT_NEAR(second.w, first.w, 1e-4f);
  // Four more frames lead from frame 1 to frame 5, which is in the same column one row down. Only
  // the vertical offset is compared.
  backend.Advance(1000.0f / 8 * 4);
  EXPECT_LT(offset().w, first.w - 0.1f) << "frames 4 to 7 are the bottom row";
}

TEST(SheetAnimation, FramesRunLeftToRightFromTheTopRow) {
  engine::HeadlessBackend backend;
  backend.Init();
  auto go = engine::SceneObject::Create("quad");
  auto* sprite = go->AddComponent<engine::SpriteRenderer>();
  auto* sheet = go->AddComponent<TextureSheetAnimationScript>();
  // The arguments are columns, rows, frame count and frames per second, so a full turn takes 0.8
  // seconds.
  sheet->SetTextureSheetData(4, 2, 8, 10);
  struct Case {
    float seconds;
    int frame;
  };
  // The frame is the time multiplied by the rate, rounded down and wrapped at 8: 0.79 gives 7.9
  // and stays on 7, 0.85 gives 8.5 and returns to 0, 1.25 gives 12.5 and ends on 4.
  for (Case c : {Case{0.0f, 0}, Case{0.55f, 5}, Case{0.79f, 7}, Case{0.85f, 0}, Case{1.25f, 4}})
    EXPECT_EQ(sheet->FrameAt(c.seconds), c.frame) << c.seconds;
  // Frame 5 of 4 columns is column 1 in row 1. The offset is 1/4 across, and as rows count from
  // the top while the offset counts from the bottom, it is 1 - 2/2 = 0 upwards.
  sheet->SetFrame(5);
  engine::PropertyBlock block;
  sprite->GetPropertyBlock(block);
  const engine::Vector4 st = block.GetVector("_MainTex_ST");
  EXPECT_FLOAT_EQ(st.x, 0.25f);
  EXPECT_FLOAT_EQ(st.y, 0.5f);
  EXPECT_FLOAT_EQ(st.z, 0.25f) << "column 1";
  EXPECT_FLOAT_EQ(st.w, 0.0f) << "row 1 is the bottom one";
  sheet->SetTextureSheetData(1, 1, 1, 10);
  EXPECT_EQ(sheet->FrameAt(3.3f), 0) << "one frame stays on frame 0";
  EXPECT_FLOAT_EQ(BaseItemEditorScript::BoxSide(6), 6);
  // Past 6 the side stops growing one for one: 7 gives only 6.5.
  EXPECT_FLOAT_EQ(BaseItemEditorScript::BoxSide(7), 6.5f);
  backend.Shutdown();
}

// ---------------------------------------------------------------- camera

class CameraRig : public CityFixture {
 protected:
  // The base set-up has to run before BuildWorld. The frame at the end lets the rig settle before
  // a test reads positions or screen points.
  void SetUp() override {
    CityFixture::SetUp();
    BuildWorld();
    cameraManager->DoInit(0, 14, 57, 29);
    backend.Frame();
  }
};

TEST_F(CameraRig, RigSitsBehindTheOriginAlongItsView) {
  engine::Transform* rig = cameraManager->GetTransform().Parent();
  EXPECT_NEAR(engine::Vector3::Distance(rig->position(), engine::Vector3::zero()), 50, 1e-3f);
  const engine::Vector3 f = rig->forward();
  // A downward part of 0.5 is the sine of a 30 degree pitch, and equal x and z parts mean a turn
  // of 45 degrees.
  EXPECT_NEAR(f.y, -0.5f, 1e-4f);
  EXPECT_NEAR(f.x, f.z, 1e-4f);
  // The map's centre cell (20, 0, 20) is seen at the bounds' centre (0, 14).
  camera->GetTransform().SetLocalPosition({0, 14.14f, 0});
  // 14.14 is how far (20, 0, 20) lies along the view's up axis: 20 * sin 30 * sin 45, once for x
  // and once for z. The expected point is the centre of a 1920 x 1080 screen.
  const engine::Vector3 s = camera->WorldToScreenPoint({20, 0, 20});
  EXPECT_NEAR(s.x, 960, 2);
  EXPECT_NEAR(s.y, 540, 2);
}

TEST_F(CameraRig, ClampPullsTheViewInsideAndCentresWhenTheBoundsAreNarrower) {
  struct Case {
    const char* name;
    float size;
    engine::Vector3 start;
    bool moves;
  };
  const Case cases[] = {
      {"inside", 4, {0, 14, 0}, false},
      {"past the left edge", 4, {-40, 14, 0}, true},
      {"past the top", 4, {0, 60, 0}, true},
      {"bounds narrower and shorter than the view", 20, {5, 10, 0}, true},
  };
  for (const Case& c : cases) {
    camera->orthographicSize = c.size;
    camera->GetTransform().SetLocalPosition(c.start);
    // The clamp offset is cleared so that one case cannot shift the limits of the next.
    cameraManager->cameraBoundScript->curClampOffset = {0, 0};
    EXPECT_EQ(cameraManager->ClampCamera(), c.moves) << c.name;
    engine::Vector3 tl, br;
    // The corners come back in screen pixels. Bounds that cover the view have their top left at or
    // beyond (0, 1080) and their bottom right at or beyond (1920, 0), with half a pixel of
    // tolerance.
    cameraManager->cameraBoundScript->GetCameraClampPos(*camera, tl, br);
    if (c.size < 10) {
      EXPECT_LE(tl.x, 0.5f) << c.name;
      EXPECT_GE(br.x, 1919.5f) << c.name;
      EXPECT_GE(tl.y, 1079.5f) << c.name;
      EXPECT_LE(br.y, 0.5f) << c.name;
    } else {
      // At size 20 the view is 40 units high and about 71 wide, more than the bounds can fill. No
      // position covers the screen, so the bounds' middle is put on the screen's middle.
      EXPECT_NEAR((tl.x + br.x) / 2, 960, 1) << c.name;
      EXPECT_NEAR((tl.y + br.y) / 2, 540, 1) << c.name;
      const engine::Vector3 before = camera->GetTransform().localPosition();
      EXPECT_FALSE(cameraManager->ClampCamera()) << c.name << ": a centred view stays put (no jitter)";
      EXPECT_EQ(camera->GetTransform().localPosition(), before);
    }
  }
}

TEST_F(CameraRig, PinchStopsAtTheSoftLimitsAndTweensBack) {
  // The shipped landscape range is 5 to 16, with a soft margin of 1.
  ASSERT_FLOAT_EQ(cameraManager->CurMinZoom(), 5);
  ASSERT_FLOAT_EQ(cameraManager->CurMaxZoom(), 16);
  camera->orthographicSize = 9;
  // The step is far larger than the range, so it is the limit that decides the result and not the
  // speed of the zoom.
  cameraManager->UpdateSceneZoom(-100);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 5 - 1) << "landscape minimum less the soft margin";
  cameraManager->UpdateSceneZoomStop();
  // The tween back begins when the pinch stops and is stepped by hand here. 70 steps of 0.016 add
  // up to 1.12 seconds, enough for it to finish.
  for (int i = 0; i < 70; ++i) cameraManager->StepTweens(0.016f);
  EXPECT_NEAR(camera->orthographicSize, 5, 1e-4f);
  cameraManager->UpdateSceneZoom(1000);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 16 + 1);
  cameraManager->UpdateSceneZoomStop();
  for (int i = 0; i < 70; ++i) cameraManager->StepTweens(0.016f);
  EXPECT_NEAR(camera->orthographicSize, 16, 1e-4f);
}

TEST_F(CameraRig, WidgetScaleFollowsTheZoomBetweenReferenceAndMaximum) {
  // Reference 8 (the sprite factor), maximum 16.
  const std::pair<float, float> cases[] = {{3, 1}, {8, 1}, {12, 1.5f}, {16, 2.0f}, {20, 2.0f}};
  // The factor is the size held between 8 and 16, divided by 8. So 12 gives 1.5, 3 is raised to 8
  // and gives 1, and 20 is cut to 16 and gives 2.
  for (auto [size, factor] : cases) {
    camera->orthographicSize = size;
    EXPECT_FLOAT_EQ(cameraManager->GetSpriteScaleFactorBySize(), factor) << size;
  }
}

TEST_F(MapItems, BuildingScreensGetTheImageOfALevelAndOfTheNextOne) {
  Load({Rec(100003, 5001, 6, 22), Rec(100010, 4203, 20, 12)});
  BaseItemScript* house = ItemAt(100003);
  BaseItemScript* tree = ItemAt(100010);
  ASSERT_TRUE(house && tree);
  struct Case {
    int level;
    int sprite;  // 0: none
  };
  // A sprite's id is the item's id times 100 plus the level, so 5001 at level 20 is 500120. A
  // level without a picture must give none, not the nearest one.
  for (const Case& c : {Case{10, 500110}, Case{20, 500120}, Case{30, 500130}, Case{40, 0}, Case{-1, 0}}) {
    auto image = house->renderer->GetSpriteByLevel(c.level);
    if (c.sprite == 0) {
      EXPECT_FALSE(image) << c.level;
    } else {
      ASSERT_TRUE(image) << c.level;
      EXPECT_EQ(image, Sprites::GetSprite(c.sprite)->bottomTexture.sprite) << c.level;
    }
  }
  EXPECT_EQ(house->renderer->GetNextLevelImage(), Sprites::GetSprite(500120)->bottomTexture.sprite)
      << "the storehouse at level 10 goes to 20";
  EXPECT_FALSE(tree->renderer->GetNextLevelImage()) << "a tree has no building row";
}

TEST_F(MapItems, ACharacterKeepsAHiddenPortraitCopyForTheDialog) {
  UserData::Instance().SetValue(10001, 1, false);
  Load({Rec(100001, 10001, 16, 14, 10, 1, 3)});
  BaseItemScript* lead = ItemAt(100001);
  ASSERT_TRUE(lead && lead->CurRoleData);
  // The role data hands out its view through a base type. The cast gets at the scene object behind
  // it, and fails cleanly if another kind of view was attached.
  auto* view = dynamic_cast<MapItemModelView*>(lead->CurRoleData->uiRole_model());
  ASSERT_TRUE(view && view->object);
  engine::SceneObject& copy = *view->object;
  EXPECT_FALSE(copy.ActiveSelf()) << "hidden until the dialog asks";
  EXPECT_EQ(copy.GetTransform().Parent(), &lead->Container->GetTransform());
  EXPECT_EQ(copy.GetTransform().position(), lead->ModelContainer->GetTransform().position());
  EXPECT_EQ(copy.Layer(), 18);
  // A layer is not inherited from the parent, so each child has to be moved to 18 itself or the
  // portrait camera would miss it. The child that carries a camera is exempt.
  for (engine::Transform* c : copy.GetTransform().Children())
    if (!c->GetSceneObject().Locate<engine::Camera>()) EXPECT_EQ(c->GetSceneObject().Layer(), 18) << c->GetSceneObject().Name();
  auto* portrait = copy.Locate<BaseItemModelScript>();
  ASSERT_TRUE(portrait && portrait->IsUI && portrait->UIRoleRenderCamera);
  EXPECT_EQ(portrait->UIRoleRenderCamera->cullingMask, 1 << 18);

  // Asking for the texture is what wakes the copy and its camera. Passing true also puts the
  // camera at UIRoleCamPosL.
  const engine::RenderTexture* rt = lead->CurRoleData->GetUIRoleRenderTexture(true);
  ASSERT_TRUE(rt);
  EXPECT_EQ(rt->width(), 768);
  EXPECT_TRUE(copy.ActiveSelf());
  EXPECT_TRUE(portrait->UIRoleRenderCamera->GetSceneObject().ActiveSelf());
  EXPECT_EQ(portrait->UIRoleRenderCamera->GetTransform().localPosition(), portrait->UIRoleCamPosL);
  // The dialog closes by event, with the character's id as the argument. Both the copy and its
  // camera must go off, so that nothing is rendered while no dialog shows it.
  ZVK::EventManager::Instance().Notify(EventDefine::CloseUIRoleModelRT, 10001);
  EXPECT_FALSE(copy.ActiveSelf());
  EXPECT_FALSE(portrait->UIRoleRenderCamera->GetSceneObject().ActiveSelf());
}

TEST_F(MapItems, TheMapModelPlaysWhatTheCharacterDoes) {
  UserData::Instance().SetValue(10001, 1, false);
  Load({Rec(100001, 10001, 16, 14, 10, 1, 3)});
  BaseItemScript* lead = ItemAt(100001);
  ASSERT_TRUE(lead && lead->CurRoleData && lead->modelObject);
  auto* frames = lead->modelObject->Locate<ModelFrameScript>();
  ASSERT_TRUE(frames);
  RoleData& role = *lead->CurRoleData;
  struct Step {
    void (RoleData::*act)();
    const char* state;
  } steps[] = {{&RoleData::PlayWalk, "walk"}, {&RoleData::PlayRun, "run"}, {&RoleData::PlayIdle, "idle"},
               {&RoleData::PlayCollect, "collect"}};
  // No frame runs between the call and the check, so the model has to take over the state within
  // the call itself.
  for (const Step& s : steps) {
    (role.*s.act)();
    EXPECT_EQ(frames->stateName, s.state);
  }
}

// The lookup falls back in steps: the character's own face, the default of the expression, then
// the normal face. An id that is no character gives an empty name. Neither character is on the
// loaded map, so no item is needed.
TEST_F(MapItems, AnExpressionTakesTheCharactersOwnFaceElseTheDefault) {
  Load({Rec(100003, 5001, 6, 22)});
  struct Case {
    int role, type;
    const char* texture;
  } cases[] = {
      {10001, 1002, "Emoji/lead_smile"},  // its own smile
      {10002, 1002, "Emoji/smile"},       // the type's default
      {10001, 1001, "Emoji/normal"},      // a default below 1
      {10002, 4242, "Emoji/normal"},      // an unknown expression
      {77777, 1002, ""},                  // not a character
  };
  for (const Case& c : cases)
    EXPECT_EQ(BaseItemModelScript::EmojiTextureName(c.role, c.type), c.texture) << c.role << " " << c.type;
}

TEST_F(MapItems, AnIdleOwnedCharacterTurnsItsHeadToTheCamera) {
  UserData::Instance().SetValue(10001, 1, false);
  Load({Rec(100001, 10001, 16, 14, 10, 1, 3)});
  BaseItemScript* lead = ItemAt(100001);
  ASSERT_TRUE(lead && lead->CurRoleData && lead->modelObject);
  // The scene camera, looking down the view angle as the world's does.
  auto camObject = engine::SceneObject::Create("MainCamera");
  camObject->SetTag("MainCamera");
  camObject->AddComponent<engine::Camera>();
  camObject->GetTransform().SetRotation(engine::Quaternion::Euler(30, 45, 0));
  // The main camera is found by its tag, so the tag must be set. The head turn is measured against
  // this camera.
  ASSERT_TRUE(engine::Camera::main());
  // The player's model carries the simpler head turn (its rotate lock is set).
  auto* head = lead->modelObject->Locate<BaseItemRoleScript>();
  ASSERT_TRUE(head && head->spineBone);
  RoleData& role = *lead->CurRoleData;
  // Only state 1 turns the head. States 0, 2 and 4 set the timer to 1, state 3 sets it to 0 and
  // state 5 leaves it alone. A negative lerpAfter means that the timer is not checked.
  struct Case {
    int state;
    float lerpAfter;  // lerp_timer after a frame starting from 0.5
    bool turns;
  } cases[] = {{0, 1, false}, {2, 1, false}, {4, 1, false}, {3, 0, false}, {5, 0.5f, false}, {1, -1, true}};
  for (const Case& c : cases) {
    role.animator_state = c.state;
    head->lerp_timer = 0.5f;
    // The bone starts straight in each case, or the turn from an earlier state would be counted
    // again.
    head->spineBone->GetTransform().SetLocalRotation(engine::Quaternion::identity());
    const engine::Quaternion before = head->spineBone->GetTransform().rotation();
    // LateUpdate is called directly, so the difference between the two rotations comes from this
    // one call.
    head->LateUpdate();
    if (c.lerpAfter >= 0) EXPECT_FLOAT_EQ(head->lerp_timer, c.lerpAfter) << c.state;
    const engine::Quaternion after = head->spineBone->GetTransform().rotation();
    const bool turned = std::fabs(after.x - before.x) + std::fabs(after.y - before.y) + std::fabs(after.z - before.z) > 1e-4f;
    EXPECT_EQ(turned, c.turns) << c.state;
  }
  // The camera was made by the test and not by the fixture, so the test removes it. Left alive, it
  // could still be found as the main camera.
  engine::DestroyImmediate(*camObject);
}

// Nothing makes the player own 10002 here, and the turn is done by BaseItemModelScript itself.
// States 0, 2 and 5 leave an owned character's head still but turn this one.
TEST_F(MapItems, ACharacterThePlayerDoesNotOwnTurnsItsHeadWhateverItDoes) {
  Load({Rec(100002, 10002, 18, 14, 10, 1, 3)});
  BaseItemScript* fu = ItemAt(100002);
  ASSERT_TRUE(fu && fu->CurRoleData && fu->modelObject);
  auto camObject = engine::SceneObject::Create("MainCamera");
  camObject->SetTag("MainCamera");
  camObject->AddComponent<engine::Camera>();
  camObject->GetTransform().SetRotation(engine::Quaternion::Euler(30, 45, 0));
  auto* model = fu->modelObject->Locate<BaseItemModelScript>();
  ASSERT_TRUE(model && model->spineBone);
  for (int state : {0, 1, 2, 5}) {
    fu->CurRoleData->animator_state = state;
    // Starting halfway through the blend gives every state the same conditions, whatever the call
    // before left in the timer.
    model->lerp_timer = 0.5f;
    engine::Transform& head = model->spineBone->GetTransform();
    head.SetLocalRotation(engine::Quaternion::identity());
    const engine::Quaternion before = head.rotation();
    model->LateUpdate();
    const engine::Quaternion after = head.rotation();
    EXPECT_GT(std::fabs(after.x - before.x) + std::fabs(after.y - before.y) + std::fabs(after.z - before.z), 1e-4f)
        << state;
  }
  engine::DestroyImmediate(*camObject);
}
