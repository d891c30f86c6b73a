// Items the town places by itself on the sample map: lead characters put back
// at load, a character or an animal given by a quest, the next shop item after
// a confirm; the developer layout test; the ground-tap marker; and the bounce
// of a tapped building, all through the headless game.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "city/collect/CityKinds.h"
#include "engine/device/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/widgets/EventSystem.h"
#include "framework/core/EventManager.h"
#include "mapitems/render/MapItemPool.h"
#include "playerdata/models/ModelItem.h"
#include "playerdata/models/TradeData.h"
#include "tables/CSVData_info.h"
#include "tests/mapitems/CityFixture.h"

using citytest::CityFixture;
using citytest::Rec;

namespace {

constexpr int kMain = 10001, kXiaomei = 10003;

class Placing : public CityFixture {
 protected:
  void SetUp() override {
    CityFixture::SetUp();
    UserData::Instance().GetLeadsList().clear();
    for (int id : {kMain, kXiaomei, 5301, 5201, 5107, 3001}) UserData::Instance().SetValue(id, 0, false);
  }
  // Loads the map; `leads` are the player's lead characters at that moment.
  void Load(const std::vector<ItemData>& records, std::vector<int> leads = {}, int map = 30001) {
    LoadTown(records, map, [&] {
      // The placed counts, as the login's load of the maps leaves them.
      UserData::Instance().ItemDataNumDic.clear();
      for (const ItemData& r : records)
        if (r.p == 10) UserData::Instance().ItemDataNumDic[r.itd] += 1;
      UserData::Instance().GetLeadsList() = std::move(leads);
    });
  }
  static int Chebyshev(Vec3i a, Vec3i b) { return std::max(std::abs(a.x - b.x), std::abs(a.z - b.z)); }
  void Click(engine::Vector2 pos) {
    Mouse(engine::InputEvent::Kind::MouseMove, pos);
    Mouse(engine::InputEvent::Kind::MouseDown, pos);
    backend.Frame();
    Mouse(engine::InputEvent::Kind::MouseUp, pos);
    backend.Frame();
  }
};

const ItemData kMainAt16_14 = Rec(100001, kMain, 16, 14, 10, 1, 3);

// ---------------------------------------------------------------- characters at load

TEST_F(Placing, MissingLeadsArePutBackNearTheMainCharacterAtLoad) {
  struct Case {
    const char* name;
    std::vector<ItemData> records;
    std::vector<int> leads;
    int mains, xiaomeis;
    bool movedNearMain;  // Xiaomei placed beside the main character (not where she stood)
    bool error;
  };
  const Case cases[] = {
      {"missing lead placed", {kMainAt16_14}, {kMain, kXiaomei}, 1, 1, true, false},
      {"lead already on the map stays", {kMainAt16_14, Rec(100032, kXiaomei, 20, 5, 10, 1, 3)}, {kMain, kXiaomei}, 1, 1, false, false},
      {"main only: nothing new", {kMainAt16_14}, {kMain}, 1, 0, false, false},
      {"no leads", {kMainAt16_14}, {}, 1, 0, false, false},
      {"no main character: an error, nothing placed", {}, {kMain, kXiaomei}, 0, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    Load(c.records, c.leads);
    EXPECT_EQ(ItemsOf(kMain).size(), static_cast<size_t>(c.mains)) << "the main character is never created here";
    const auto xiaomei = ItemsOf(kXiaomei);
    ASSERT_EQ(xiaomei.size(), static_cast<size_t>(c.xiaomeis));
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "无法获取主角色!检查初始化存档!"), c.error);
    if (c.movedNearMain) {
      BaseItemScript* x = xiaomei[0];
      EXPECT_LE(Chebyshev(x->GetPositionInt(), {16, 0, 14}), 2) << x->GetPositionX() << "," << x->GetPositionZ();
      EXPECT_NE(x->GetPositionInt(), (Vec3i{16, 0, 14})) << "beside, not on, the main character";
      EXPECT_EQ(x->GetLayer(), 3);
      EXPECT_EQ(x->GetProgress(), 10);
      EXPECT_EQ(SavedCount(kXiaomei), 1) << "placed and saved";
    } else if (c.xiaomeis == 1) {
      EXPECT_EQ(xiaomei[0]->GetPositionInt(), (Vec3i{20, 0, 5}));
    }
    TearDown();
    SetUp();
  }
}

// ---------------------------------------------------------------- a character given by a quest

TEST_F(Placing, GivenCharacterLeavesItsHomeSaveAndStandsBesideTheMainCharacter) {
  Load({kMainAt16_14, Rec(100032, kXiaomei, 20, 5, 10, 1, 3)});
  ASSERT_TRUE(ItemAt(100032));
  city->CreateRole(kXiaomei);
  EXPECT_EQ(ItemAt(100032), nullptr) << "the dock's Xiaomei is gone";
  const auto xiaomei = ItemsOf(kXiaomei);
  ASSERT_EQ(xiaomei.size(), 1u);
  EXPECT_NE(xiaomei[0]->GetInstanceId(), 100032);
  EXPECT_LE(Chebyshev(xiaomei[0]->GetPositionInt(), {16, 0, 14}), 2);
  EXPECT_EQ(xiaomei[0]->GetLayer(), 3);
  EXPECT_EQ(SavedCount(kXiaomei), 1) << "one record: the old one left the save";
}

TEST_F(Placing, GivenCharacterIsRefusedWhenOwnedOrWithoutTheMainCharacter) {
  struct Case {
    const char* name;
    bool withMain;
    int owned;
    const char* error;
  };
  const Case cases[] = {
      {"already owned", true, 1, "角色已拥有,请勿重复拥有角色!"},
      {"no main character", false, 0, "无法获取主角色!检查初始化存档!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ItemData> records{Rec(100032, kXiaomei, 20, 5, 10, 1, 3)};
    if (c.withMain) records.push_back(kMainAt16_14);
    Load(records);
    UserData::Instance().SetValue(kXiaomei, c.owned, false);
    engine::LogCapture log;
    city->CreateRole(kXiaomei);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
    ASSERT_TRUE(ItemAt(100032)) << "nothing changed";
    EXPECT_EQ(ItemAt(100032)->GetPositionInt(), (Vec3i{20, 0, 5}));
    EXPECT_EQ(ItemsOf(kXiaomei).size(), 1u);
    TearDown();
    SetUp();
  }
}

// ---------------------------------------------------------------- animals

TEST_F(Placing, AnimalsAppearAtTheirTableCellOnlyInTheTown) {
  struct Case {
    const char* name;
    int itd, map;
    bool placed;
    Vec3i near;  // the animal table's origal_pos
  };
  const Case cases[] = {
      {"chicken 1x1", 4500, 30001, true, {21, 0, 11}},
      {"cow 2x2", 4501, 30001, true, {8, 0, 16}},
      {"another map", 4500, 30002, false, {}},
      {"not an animal", 5001, 30001, false, {}},
  };
  Load({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserData::Instance().CurMapId = c.map;
    const size_t before = ItemsOf(c.itd).size();
    EXPECT_EQ(city->GenerateAnimal(c.itd), c.placed);
    UserData::Instance().CurMapId = 30001;
    const auto now = ItemsOf(c.itd);
    ASSERT_EQ(now.size(), before + (c.placed ? 1 : 0));
    if (!c.placed) continue;
    BaseItemScript* a = now.back();
    EXPECT_LE(Chebyshev(a->GetPositionInt(), c.near), 2);
    EXPECT_EQ(a->GetLayer(), 0);
    EXPECT_EQ(a->GetProgress(), 10);
    EXPECT_TRUE(a->isAnimal());
  }
  // A second chicken goes beside the first: the start cell is taken.
  ASSERT_TRUE(city->GenerateAnimal(4500));
  const auto chickens = ItemsOf(4500);
  ASSERT_EQ(chickens.size(), 2u);
  EXPECT_NE(chickens[0]->GetPositionInt(), chickens[1]->GetPositionInt());
}

// ---------------------------------------------------------------- the next shop item

TEST_F(Placing, NextShopItemIsOfferedByProgressCountsAndPrice) {
  struct Case {
    const char* name;
    int itd;
    int progress;
    int extraPlaced;  // copies already on the map besides the last one
    int owned;
    int wood;         // item 3001, the price of the flowerbed and the workshop
    int workshopMax;  // raises the workshop's limit to reach its price rule (0: as the table has it)
    bool offered;
  };
  const Case cases[] = {
      {"new: below the limit", 5201, 0, 0, 0, 0, 0, true},
      {"new: the map holds the limit", 5201, 0, 3, 0, 0, 0, false},
      {"bought: owned below the limit", 5201, 1, 0, 2, 0, 0, true},
      {"bought: owned reaches the limit", 5201, 1, 0, 4, 0, 0, false},
      {"bought beyond the free ones, unpaid", 5107, 1, 0, 1, 19, 3, false},
      {"bought beyond the free ones, paid", 5107, 1, 0, 1, 20, 3, true},
      {"storage: more owned than placed", 5301, 2, 0, 3, 0, 0, true},
      {"storage: all owned are placed", 5301, 2, 1, 2, 0, 0, false},
      {"storage: owned reaches the limit", 5301, 2, 0, 10, 0, 0, false},
      {"unknown progress", 5301, 7, 0, 0, 0, 0, false},
      {"not a shop item", 5001, 0, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ItemData> records{Rec(100050, c.itd, 10, 8)};
    for (int i = 0; i < c.extraPlaced; ++i) records.push_back(Rec(100060 + i, c.itd, 2 + 3 * i, 28));
    Load(records);
    if (c.workshopMax) const_cast<CSVData_info&>(*CSVData_info::GetData_info(c.itd)).shop_itemMaxNum = c.workshopMax;
    UserData::Instance().SetValue(c.itd, c.owned, false);
    UserData::Instance().SetValue(3001, c.wood, false);
    BaseItemScript* last = ItemAt(100050);
    ASSERT_TRUE(last);
    const size_t before = ItemsOf(c.itd).size();
    city->CheckandPostNextShopItem(last, c.progress);
    const auto now = ItemsOf(c.itd);
    ASSERT_EQ(now.size(), before + (c.offered ? 1 : 0));
    if (c.offered) {
      BaseItemScript* next = nullptr;
      for (BaseItemScript* i : now)
        if (i->GetProgress() != 10) next = i;
      ASSERT_TRUE(next);
      EXPECT_EQ(next->GetProgress(), c.progress);
      backend.RunFrames(2);  // lifted on the next frame
      EXPECT_EQ(city->draggedItem, next);
      EXPECT_EQ(cameraManager->_dragBaseItem.Get(), &next->GetSceneObject());
    } else {
      backend.RunFrames(2);
      EXPECT_EQ(city->draggedItem, nullptr);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(Placing, ConfirmOffersTheNextFlowerbedBesideTheFirstAtTheFrameEnd) {
  Load({});
  UserData::Instance().SetValue(3001, 100, false);
  ZVK::EventManager::Instance().Notify(500002, 5301, 0);
  backend.RunFrames(2);
  BaseItemScript* first = city->draggedItem;
  ASSERT_TRUE(first);
  // The confirm button is a sprite tap: accepted, it drops the camera's selection too.
  ASSERT_TRUE(city->OnDragButton(0, false, false, false));
  cameraManager->SetDragState(nullptr);
  EXPECT_EQ(city->draggedItem, nullptr);
  EXPECT_EQ(ItemsOf(5301).size(), 1u) << "nothing before the frame ends";
  backend.RunFrames(2);
  const auto flowerbeds = ItemsOf(5301);
  ASSERT_EQ(flowerbeds.size(), 2u);
  BaseItemScript* next = flowerbeds[0] == first ? flowerbeds[1] : flowerbeds[0];
  EXPECT_EQ(next->GetProgress(), 0);
  EXPECT_EQ(city->draggedItem, next) << "lifted for placing";
  // A 1x1 item: one of the four cells beside the first, not under it.
  const Vec3i a = first->GetPositionInt(), b = next->GetPositionInt();
  EXPECT_EQ(std::abs(a.x - b.x) + std::abs(a.z - b.z), 1) << b.x << "," << b.z;
  // Cancelling the offered one offers nothing more.
  ASSERT_TRUE(city->OnDragButton(1, false, false, false));
  cameraManager->SetDragState(nullptr);
  backend.RunFrames(2);
  EXPECT_EQ(city->draggedItem, nullptr);
}

// ---------------------------------------------------------------- developer actions

TEST_F(Placing, LayoutTestRefusesAnAngleWithoutATangent) {
  Load({Rec(100003, 5001, 6, 22), Rec(100024, 5301, 16, 18)});
  city->op_dis = 1;
  city->center_x = 4;
  city->center_z = 20;
  city->x_plus = 0.25f;
  city->z_plus = 0.5f;
  city->rota_y = 0;
  for (float refused : {0.0f, 180.0f, -180.0f, 360.0f, 540.0f}) {
    SCOPED_TRACE(refused);
    city->angle = refused;
    engine::LogCapture log;
    EXPECT_FALSE(city->Test());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(ItemAt(100003)->GetTransform().Parent(), &city->ItemsContainer->GetTransform()) << "nothing moved";
    EXPECT_TRUE(std::isfinite(ItemAt(100003)->GetTransform().position().x));
  }
  city->angle = 45;
  const engine::Vector3 p0 = ItemAt(100003)->GetTransform().position();
  ASSERT_TRUE(city->Test());
  const float x1 = p0.x + (p0.z - 20);  // tan 45 = 1
  const float z1 = p0.z + 0.5f * (p0.z - 20);
  const float x2 = x1 + 0.25f * (x1 - 4);
  const engine::Vector3 p = ItemAt(100003)->GetTransform().position();
  EXPECT_NEAR(p.x, x2, 1e-4f);
  EXPECT_NEAR(p.y, 0, 1e-6f);
  EXPECT_NEAR(p.z, z1, 1e-4f);
  EXPECT_EQ(ItemAt(100003)->GetTransform().Parent(), nullptr) << "detached, keeping the world position";
}

TEST_F(Placing, ShipCallBackPutsTheShipBackInPort) {
  Load({Rec(100030, 5019, 14, 1)});
  BaseItemScript* ship = ItemAt(100030);
  ASSERT_TRUE(ship && ship->CurTradeData);
  ship->CurTradeData->state = 3;
  city->CallBackShip();
  EXPECT_EQ(ship->CurTradeData->state, 1) << "back in port with new orders";
}

// ---------------------------------------------------------------- the ground-tap marker

TEST_F(Placing, GroundTapShowsTheMarkerOnTheCellAndItGoesAway) {
  UserData::Instance().SetValue(kMain, 1, false);
  Load({kMainAt16_14}, {kMain});
  engine::ObjectTemplate markerTemplate =
      engine::ObjectTemplate::FromFile(std::string(GAME_TEMPLATES_DIR) + "/FxGroundTap.prefab");
  ASSERT_TRUE(markerTemplate.IsValid());
  std::vector<engine::Ref<engine::SceneObject>> markers;
  auto pool = MapItemPool::spawnHook.Install([&](int id, engine::Transform* parent) -> engine::Ref<engine::SceneObject> {
    if (id != 400004) return Spawn(id, parent);
    markers.push_back(engine::Instantiate(markerTemplate, parent));
    return markers.back();
  });
  Click(ScreenOf({19.5f, 0, 15.5f}));
  ASSERT_EQ(markers.size(), 1u);
  engine::SceneObject* m = markers[0].Get();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->GetTransform().Parent(), &city->GetTransform());
  EXPECT_NEAR(m->GetTransform().position().x, 19, 1e-4f);
  EXPECT_NEAR(m->GetTransform().position().z, 15, 1e-4f);
  // Lying on the ground: the picture faces up and covers the tapped cell's middle.
  engine::Transform* ring = m->GetTransform().Find("Ring");
  ASSERT_TRUE(ring);
  const engine::Vector3 centre = ring->position();
  EXPECT_NEAR(centre.x, 19.5f, 1e-3f);
  EXPECT_NEAR(centre.z, 15.5f, 1e-3f);
  EXPECT_NEAR(centre.y, 0, 0.05f);
  EXPECT_NEAR(ring->forward().y, -1, 1e-3f) << "its face (-forward) looks up";
  auto* sprite = ring->GetSceneObject().Locate<engine::SpriteRenderer>();
  ASSERT_TRUE(sprite && sprite->sprite) << "the marker has its art";
  if (const char* dir = std::getenv("CITY_TEST_SHOTS")) {
    backend.Frame();
    engine::WriteDrawListPng(engine::RenderSystem::LastFrame(), 1920, 1080, std::filesystem::path(dir) / "ground-tap.png");
  }
  // It returns to its pool by itself after its time.
  backend.Advance(1200);
  EXPECT_FALSE(markers[0]);
}

// ---------------------------------------------------------------- the tap bounce

TEST_F(Placing, ClickedBuildingBouncesAndEndsAtItsRestScale) {
  Load({Rec(100003, 5001, 6, 22)});
  auto kinds = citykinds::Install();
  BaseItemScript* store = ItemAt(100003);
  ASSERT_TRUE(store && store->RendererContainer);
  engine::Transform& box = store->RendererContainer->GetTransform();
  box.SetLocalScale({1.2f, 1.2f, 1.2f});  // a random-size item
  const engine::Vector2 at = ScreenOf(store->GetCenterPosition(false));
  float smallest = 10, largest = 0;
  auto watch = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      backend.Frame();
      smallest = std::min(smallest, box.localScale().x);
      largest = std::max(largest, box.localScale().x);
    }
  };
  Click(at);
  watch(20);
  EXPECT_LT(smallest, 1.2f * 0.93f) << "squashed";
  EXPECT_GT(largest, 1.2f * 1.02f) << "sprang past its size";
  EXPECT_NEAR(box.localScale().x, 1.2f, 1e-4f);
  EXPECT_NEAR(box.localScale().y, 1.2f, 1e-4f);
  // Tapped again mid-bounce: both bounces end at the rest scale, not the squash.
  Click(at);
  watch(3);
  Click(at);
  watch(30);
  EXPECT_NEAR(box.localScale().x, 1.2f, 1e-4f);
  EXPECT_NEAR(box.localScale().y, 1.2f, 1e-4f);
  EXPECT_NEAR(box.localScale().z, 1.2f, 1e-4f);
}

// ---------------------------------------------------------------- what a collect task counts

// The saplings gone from this map since its layout: its own scene's saplings
// and big trees (each of which splits into one), not the store's tally, which
// counts every loaded map's saplings together.
TEST_F(Placing, ClearedSaplingsAreCountedOnThisMapAlone) {
  Load({kMainAt16_14, Rec(100012, 4203, 10, 10), Rec(100013, 4203, 12, 10), Rec(100014, 4204, 14, 4)});
  UserData& user = UserData::Instance();
  user.OriginalItemDataNum[30001][4203] = 6 + 1;  // six saplings and the big tree's one in the layout
  user.ItemDataNumDic[4203] = 2 + 4;              // these two and the isle's four
  EXPECT_EQ(city->GetItemNumOffsetCompareToOrigalData(4203), 7 - (2 + 1));
}

}  // namespace
