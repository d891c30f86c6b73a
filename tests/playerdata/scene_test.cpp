// Placed items: the merge of the server's items with the starting layout, the
// instance-id allocator, adding, updating and removing with what each queues.
#include "map/ground/GroundManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "tests/playerdata/PlayerDataFixture.h"

namespace {

using pdtest::Item;
using pdtest::PlayerData;

// Runs the store's placed-item code on served layouts and checks what each step leaves in memory
// and what it queues for upload. A login merges the server's items, the starting layout and the
// delete records into SceneDataDic; later adds and removals change that map and fill
// tempSceneData, tempItemData and tempDelectData. Changes go to the current map, so
// SetCurSceneData has to come before them, and NetInit empties the queues so that a check sees
// just the step after it.
class Scene : public PlayerData {
 protected:
  // A returning player whose server copy is given.
  void Login() {
    // Cleared before InitData so that the data handed over by the Process calls is taken as the
    // player's; those calls must come before Login.
    net->isFirstLogin = false;
    store->InitData();
    store->DoInit();
  }
  // Gives the ids in the map's own order, unsorted, so that a test can check the merge order. An
  // absent map gives an empty list, just as an empty one does.
  std::vector<int> Placed(int map) {
    std::vector<int> ids;
    if (auto* items = store->SceneDataDic.find(map))
      for (const auto& [ind, item] : *items) ids.push_back(ind);
    return ids;
  }
};

TEST_F(Scene, TheServersCopyWinsAndDeletedLayoutItemsStayDeleted) {
  // The value 1 for 10003 makes that character owned, which keeps its layout item off the map.
  store->ProcessBaseDataData({{100, 2}, {10003, 1}});
  // The storehouse moved, a new field was bought, the tree was chopped.
  store->ProcessSceneData(30001, {{100003, Item(100003, 5001, 30, 30)}, {200001, Item(200001, 5201, 2, 2)}});
  // With no server items and no deletions, map 30002 ends up as its layout alone.
  store->ProcessSceneData(30002, {});
  store->ProcessDelectData(30001, {100006});
  store->ProcessDelectData(30002, {});
  Login();

  const ItemDataPtr* storehouse = store->SceneDataDic.find(30001)->find(100003);
  ASSERT_TRUE(storehouse);
  EXPECT_EQ((*storehouse)->x, 30) << "the server's copy, not the layout's";
  EXPECT_EQ((*storehouse)->z, 30);
  // Server items first, then the layout in file order; the chopped tree and
  // the owned character 10003 stay off the map.
  EXPECT_EQ(Placed(30001), (std::vector<int>{100003, 200001, 100001, 100002, 100004, 100005, 100007}));
  EXPECT_EQ(Placed(30002), (std::vector<int>{101001, 101002}));

  // The layout is still known as the layout, all of it.
  EXPECT_TRUE(store->CheckInOriginalScene(100006));
  EXPECT_EQ(store->GetOriginalItemDataNum(30001, 4203), 1);
  EXPECT_EQ(store->GetOriginalItemDataNum(30001, 5001), 1);
  EXPECT_EQ(store->GetItemDataNumInScene(10001), 2);  // one on each map
  // Counts over both maps: the tree of 30001 is chopped, so the one left stands on 30002.
  EXPECT_EQ(store->GetItemDataNumInScene(4203), 1);
  // Seven items on 30001 and two on 30002.
  EXPECT_EQ(store->ItemDataList.size(), 9u);
  ASSERT_TRUE(store->ItemDataIdDic.find(200001));
  EXPECT_EQ(*store->ItemDataIdDic.find(200001), 5201);
}

TEST_F(Scene, AnUnreadableServerItemIsSkippedAndTheRestOfItsMapLoads) {
  // The broken text sits between two good ones, so skipping it and stopping at it give different
  // results.
  store->ProcessSceneData(30001, {{200001, Item(200001, 5201)}, {200002, "{broken"}, {200003, Item(200003, 5201)}});
  engine::LogCapture log;
  Login();
  auto placed = Placed(30001);
  EXPECT_EQ(placed.front(), 200001);
  EXPECT_EQ(std::count(placed.begin(), placed.end(), 200003), 1) << "the item after the unreadable one";
  EXPECT_EQ(std::count(placed.begin(), placed.end(), 100003), 1) << "the layout is still merged";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UserData Load error:"));
}

TEST_F(Scene, AMapWithoutALayoutIsLoggedAndSkipped) {
  // Without a text for its path the map has no layout, and it is then left out of SceneDataDic
  // rather than entered empty.
  texts.erase("Data/Terrain/30002.json");
  engine::LogCapture log;
  FirstLogin();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "初始地图信息为空！"));
  EXPECT_FALSE(store->SceneDataDic.contains(30002));
  EXPECT_TRUE(store->SceneDataDic.contains(30001));
}

TEST_F(Scene, ALayoutReadsUpToItsFirstBrokenEntry) {
  // The second of three entries has a string as its ind. 101001 before it is kept and 101002 after
  // it is lost, unlike the server's items, where reading goes on after a bad one.
  texts["Data/Terrain/30002.json"] =
      pdtest::Layout(30002, {Item(101001, 10001), "{\"ind\":\"x\"}", Item(101002, 4203)});
  engine::LogCapture log;
  auto layout = store->LoadOriginMapEditor(30002);
  ASSERT_EQ(layout.size(), 1u);
  EXPECT_EQ(layout[0]->ind, 101001);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "30002"));
  texts["Data/Terrain/30002.json"] = "[not a layout";
  EXPECT_TRUE(store->LoadOriginMapEditor(30002).empty());
  EXPECT_TRUE(store->LoadOriginMapEditor(31234).empty());
}

TEST_F(Scene, InstanceIdsStartAboveTheFloorAndAreNeverReused) {
  // A negative id is refused, and the result says so.
  EXPECT_FALSE(store->AddInstanceId(-1));
  store->MinInstanceId = 200000;
  // The next id is one above the larger of the highest registered id and the floor: here 200000 +
  // 1.
  EXPECT_EQ(store->GetInstanceId(), 200001) << "the floor holds before any item was registered";
  FirstLogin();  // registers the layouts (ids 1000xx, below the floor)
  const int a = store->GetInstanceId();
  const int b = store->GetInstanceId();
  EXPECT_GT(a, 200001);
  EXPECT_EQ(b, a + 1);
  // Registering a higher id lifts the counter, so 250001 follows. Registering 10 afterwards must
  // not pull it back, so the next is 250002.
  store->AddInstanceId(250000);
  EXPECT_EQ(store->GetInstanceId(), 250001);
  store->AddInstanceId(10);
  EXPECT_EQ(store->GetInstanceId(), 250002);
}

TEST_F(Scene, ANewItemGetsAnIdAndIsQueuedEvenWithoutApply) {
  FirstLogin();
  ASSERT_TRUE(store->SetCurSceneData(30001));
  store->NetInit();
  // The same sum the allocator makes. It has to be read before the add, which raises the highest
  // id.
  const int next = std::max(store->curMaxInstanceId, store->MinInstanceId) + 1;
  // The id -1 asks for a new instance. The last argument is apply; even when it is off, a new item
  // is queued, because the server does not know its id yet.
  ItemDataPtr item = store->AddOrUpdateItemData(false, false, 5201, -1, 1, 0, 3, 4, 0, false);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->ind, next);
  EXPECT_EQ(store->GetItemDataNumInScene(5201), 1) << "add_scene_num false: only the layout field";
  const auto* queued = store->tempSceneData.find(30001);
  ASSERT_TRUE(queued);
  ASSERT_TRUE(queued->find(next));
  EXPECT_EQ(*queued->find(next), Item(next, 5201, 3, 4, 1, 0, 0));

  // Updating with apply off changes the stored item and queues nothing more.
  store->NetInit();
  // An existing id updates the stored object itself, so the pointer got from the first call sees x
  // = 5. The two leading flags are now true and raise the counts, the scene's from 1 to 2.
  store->AddOrUpdateItemData(true, true, 5201, next, 1, 0, 5, 6, 10, false);
  EXPECT_EQ(item->x, 5);
  EXPECT_EQ(item->p, 10);
  EXPECT_TRUE(store->tempSceneData.empty());
  EXPECT_EQ(store->GetItemDataNumInScene(5201), 2);
  EXPECT_EQ(store->GetValue(5201), 1);

  // With no current map there is nowhere to place the item, so the call returns null.
  store->CurMapId = -1;
  EXPECT_FALSE(store->AddOrUpdateItemData(true, true, 5201, -1, 1, 0, 0, 0, 10, true));
}

TEST_F(Scene, RemovingALayoutDecorationRecordsItsDeletionOnce) {
  FirstLogin();
  ASSERT_TRUE(store->SetCurSceneData(30001));
  store->NetInit();
  // A copy of the pointer, so the item can be passed in again after the map has dropped it.
  ItemDataPtr deco = *store->SceneDataDic.find(30001)->find(100007);
  store->RemoveItemData(true, false, deco);
  EXPECT_EQ(store->DelectData, std::vector<int>{100007});
  ASSERT_TRUE(store->tempDelectData.find(30001));
  EXPECT_EQ(*store->tempDelectData.find(30001), std::vector<int>{100007});
  EXPECT_FALSE(store->tempSceneData.contains(30001)) << "a layout decoration never was scene data";
  EXPECT_FALSE(store->ItemDataDic.contains(100007));
  // The second removal finds the id already recorded and adds nothing, and the count stops at 0
  // instead of going to -1.
  store->RemoveItemData(true, false, deco);
  EXPECT_EQ(*store->tempDelectData.find(30001), std::vector<int>{100007});
  EXPECT_EQ(store->GetItemDataNumInScene(5301), 0) << "never below 0";

  // At the next login the decoration is left out of the map.
  store->DoDestory();
  store->ProcessDelectData(30001, {100007});
  Login();
  EXPECT_FALSE(store->SceneDataDic.find(30001)->contains(100007));
}

// A fog patch is neither a decoration nor scene data the server keeps once
// gone: without its delete record the layout put it back at every login.
TEST_F(Scene, AClearedLayoutFogStaysClearedAtTheNextLogin) {
  // Replaces the usual layout of 30001 and must come before the login that reads it.
  ServeLayout(30001, {Item(100003, 5001, 6, 22), Item(100019, 9201, 24, 11)});
  FirstLogin();
  ASSERT_TRUE(store->SetCurSceneData(30001));
  store->NetInit();
  ItemDataPtr fog = *store->SceneDataDic.find(30001)->find(100019);
  store->RemoveItemData(true, false, fog);
  EXPECT_EQ(store->DelectData, std::vector<int>{100019});
  ASSERT_TRUE(store->tempDelectData.find(30001));
  EXPECT_EQ(*store->tempDelectData.find(30001), std::vector<int>{100019});

  store->DoDestory();
  store->ProcessDelectData(30001, {100019});
  Login();
  EXPECT_FALSE(store->SceneDataDic.find(30001)->contains(100019));
  // The storehouse shows that the layout was merged at all, so the fog is missing because of its
  // delete record.
  EXPECT_TRUE(store->SceneDataDic.find(30001)->contains(100003));
}

TEST_F(Scene, RemovingABuildingDropsItsRecordButNotOneKeptByItemId) {
  FirstLogin();
  ASSERT_TRUE(store->SetCurSceneData(30001));
  ItemDataPtr storehouse = *store->SceneDataDic.find(30001)->find(100003);
  ItemDataPtr windmill = store->AddOrUpdateItemData(true, true, 5302, -1, 1, 0, 1, 1, 10, true);
  store->SaveBuildData(*windmill, BuildJson(5302), true);
  // Drops the upload queued by the windmill's save, so that an entry for 5302 further down could
  // come only from its removal.
  store->NetInit();

  store->RemoveItemData(true, true, storehouse);
  EXPECT_FALSE(store->GetJson(100003));
  // A removed record is queued as an empty text under its key; leaving the key out would tell the
  // server nothing.
  EXPECT_EQ(*store->tempItemData.find(100003), "");
  EXPECT_TRUE(store->tempDelectData.empty()) << "not a deletable layout item";

  store->RemoveItemData(true, true, windmill);
  EXPECT_TRUE(store->GetJson(5302)) << "kept under the item id for the next copy";
  EXPECT_FALSE(store->tempItemData.contains(5302));
}

TEST_F(Scene, OnlyItemsThePlayerMayKeepAreSaved) {
  FirstLogin();
  ASSERT_TRUE(store->SetCurSceneData(30001));
  // A ground grid whose cells (0..9, *) lie in the locked area type 3.
  auto go = engine::SceneObject::Create("ground");
  GroundManager* grid = go->AddComponent<GroundManager>();
  grid->ResetAreaNodes(40, 40);
  // Only x decides the area: 0 to 9 is type 3, 10 to 39 is type 1. So x = 5 below is locked and x
  // = 20 is open.
  for (int x = 0; x < 40; ++x)
    for (int z = 0; z < 40; ++z) grid->areaNodes[x][z] = x < 10 ? 3 : 1;
  store->NetInit();

  struct Case {
    const char* name;
    int itd, x;
    bool saved;
  };
  const Case cases[] = {
      {"unlocked area", 5201, 20, true},
      {"locked area", 5201, 5, false},
      {"saved anywhere (type 23)", 5303, 5, true},
      {"above the player's level", 5400, 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The item is placed on the map in each case, even when it may not be saved; the cases differ
    // in whether it is queued.
    ItemDataPtr item = store->AddOrUpdateItemData(true, false, c.itd, -1, 1, 0, c.x, 1, 10, false);
    const auto* queued = store->tempSceneData.find(30001);
    EXPECT_EQ(queued && queued->contains(item->ind), c.saved);
  }
  // Unlocking area 103 opens the cells of type 3, so the same item at x = 5 that was held back
  // above is now queued.
  store->AddCurMapArea(103);
  ItemDataPtr late = store->AddOrUpdateItemData(true, false, 5201, -1, 1, 0, 5, 1, 10, false);
  EXPECT_TRUE(store->tempSceneData.find(30001)->contains(late->ind)) << "unlocked now";
  // Destroyed at once, not at the end of a frame, so that the grid's area lookup is gone from
  // UserData before the next test.
  engine::DestroyImmediate(*go);
  EXPECT_FALSE(UserData::cellAreaType.IsSet());
}

TEST_F(Scene, TheSceneListsAreRebuiltOncePerFrame) {
  FirstLogin();
  ASSERT_TRUE(store->SetCurSceneData(30001));
  store->SceneData.clear();
  // Without a map id the call just asks for a rebuild, which runs in the next frame. With a map
  // id, as further down, it writes at once and returns whether it did.
  store->SaveSceneData();
  store->SaveSceneData();
  EXPECT_FALSE(store->SceneData.contains(30001));
  backend.Frame();
  const ::SceneData* lists = store->SceneData.find(30001);
  ASSERT_TRUE(lists);
  // Everything of the map but the layout decoration (data type 25).
  EXPECT_EQ(lists->ind.size(), store->SceneDataDic.find(30001)->size() - 1);
  // ind and value are parallel lists: entry i of one belongs to entry i of the other.
  EXPECT_EQ(lists->ind.size(), lists->value.size());

  // A map below its unlock level keeps what it had.
  store->SceneData.Set(30002, ::SceneData(30002, {7}, {"x"}));
  EXPECT_FALSE(store->SaveSceneData(30002));
  EXPECT_EQ(store->SceneData.find(30002)->ind, std::vector<int>{7});
}

TEST_F(Scene, TheSceneListFollowsEachChangeAsAFullWriteWould) {
  FirstLogin();
  ASSERT_TRUE(store->SetCurSceneData(30001));
  ASSERT_TRUE(store->SaveSceneData(30001));
  ItemDict* map = store->SceneDataDic.find(30001);
  ASSERT_TRUE(map && map->size() > 2);
  // Shares the stored item, so a change made through it reaches the map without a call to the
  // store.
  const ItemDataPtr first = map->begin()->second;
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The steps run in this order on one map, each starting from what the last one left. The move
  // changes the item behind the store's back, so the save itself has to notice it. The last step
  // puts in a list the store did not build, which must not be patched as if it were its own.
  const Step steps[] = {
      {"nothing changed", [] {}},
      {"an item moved", [&] { first->x += 1; }},
      {"an item added", [&] { store->AddOrUpdateItemData(true, false, 5201, -1, 1, 0, 20, 1, 10, false); }},
      {"an item removed", [&] { store->RemoveItemData(true, false, first); }},
      {"the list replaced", [&] { store->SceneData.Set(30001, ::SceneData(30001, {7}, {"x"})); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    ASSERT_TRUE(store->SaveSceneData(30001));
    // A copy, because the second save writes to the same entry.
    const ::SceneData patched = *store->SceneData.find(30001);
    // With its sources forgotten the list is built anew from the map, which gives the result the
    // patched one must equal.
    store->sceneListSources.erase(30001);  // what a first write gives
    ASSERT_TRUE(store->SaveSceneData(30001));
    const ::SceneData* full = store->SceneData.find(30001);
    EXPECT_EQ(patched.ind, full->ind);
    EXPECT_EQ(patched.value, full->value);
  }
}

}  // namespace
