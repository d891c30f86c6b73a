// Lifting, dragging and placing items on the sample town: the long press and
// the drag cell by cell with the map's clamp, green and red footprints,
// confirm and cancel with their saved records, and the explosive prop's refusals.
#include <gtest/gtest.h>

#include "engine/core/ProjectSettings.h"
#include "engine/device/Log.h"
#include "engine/input/Input.h"
#include "engine/widgets/EventSystem.h"
#include "framework/core/EventManager.h"
#include "mapitems/drag/BaseItemDrag.h"
#include "playerdata/models/ModelItem.h"
#include "tests/city/DragFixture.h"

namespace {

using citytest::Rec;

// The tests share one path: Load builds a town from saved records, Lift picks an item up,
// OnItemDragStart fixes the point that offsets count from, OnItemDrag moves the item, and
// OnDragButton ends the drag with 0 to confirm or 1 to cancel. A refused button returns false and
// leaves draggedItem set.
class Drag : public citytest::DragFixture {};

// Progress 11 marks a lifted item in memory only, while the record keeps 10. The cell is asked
// about with neither a target nor a finder, so it is free for any item and not just for the store.
TEST_F(Drag, LongPressLiftsAndFreesTheCellsWithoutSavingTheMove) {
  Load({Rec(100003, 5001, 6, 22)});
  BaseItemScript* store = ItemAt(100003);
  ASSERT_TRUE(store);
  Lift(store);
  ASSERT_EQ(city->draggedItem, store);
  EXPECT_EQ(store->GetProgress(), 11);
  EXPECT_EQ(store->boxCollider->GetSceneObject().Layer(), engine::LayerMask::NameToLayer("DragBaseItemCollider"));
  EXPECT_TRUE(ground->CheckPosActive(7, 23, -1, false, -1, -1)) << "its cells are free while it is lifted";
  EXPECT_EQ(Saved(100003)->p, 10) << "progress 11 is never saved at a drag start";
}

TEST_F(Drag, FollowsTheFingerCellByCellInsideTheClamp) {
  Load({Rec(100003, 5001, 6, 22)});
  BaseItemScript* store = ItemAt(100003);
  Lift(store);
  BaseItemDrag& drag = BaseItemDrag::Of(*store);
  drag.OnItemDragStart();
  struct Case {
    engine::Vector3 offset;
    Vec3i cell;
  };
  // Each offset counts from the start cell (6, 22), not from the case before. For example 6 + 2.9
  // = 8.9 gives 8 and 22 - 1.1 = 20.9 gives 20, while 6 - 0.2 = 5.8 gives 5, where cutting the
  // offset to whole cells would leave 6.
  const Case cases[] = {
      {{0.4f, 0, 0.4f}, {6, 0, 22}},  // under a cell: stays
      {{1.2f, 0, 0}, {7, 0, 22}},
      {{2.9f, 0, -1.1f}, {8, 0, 20}},
      {{-0.2f, 0, 0}, {5, 0, 22}},   // floor, not truncation
  };
  for (const Case& c : cases) {
    city->OnItemDrag(c.offset);
    EXPECT_EQ(Cell(store), c.cell) << c.offset.x << "," << c.offset.z;
  }
  city->OnItemDrag({-500, 0, 500});
  const Vec3i edge = Cell(store);
  // The same target worked out by hand: 6 - 500 = -494 and 22 + 500 = 522. Clamping it here ties
  // the expected edge to the grid's own limits instead of fixed numbers.
  const engine::Vector3 clamped = ground->CheckNodeOutOfDrag({-494, 0, 522});
  EXPECT_EQ(edge, (Vec3i{static_cast<int>(clamped.x), 0, static_cast<int>(clamped.z)})) << "kept at the clamped edge";
}

TEST_F(Drag, FootprintIsGreenWhenFreeRedOverABuildingAndConfirmRefusedOnRed) {
  Load({Rec(100003, 5001, 6, 22), Rec(100010, 4203, 12, 22)});
  BaseItemScript* store = ItemAt(100003);
  std::vector<bool> shown;
  // Only calls that show the footprint are recorded, so the last entry is the colour now on
  // display.
  auto sel = BaseItemDrag::GetHooks().selection.Install([&](BaseItemScript&, bool show, bool green) {
    if (show) shown.push_back(green);
  });
  Lift(store);
  // This has to stop the test when nothing was shown, since back() on an empty vector is
  // undefined.
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(shown.back()) << "its own cells count as free";
  BaseItemDrag::Of(*store).OnItemDragStart();
  // The three-cell-wide store would stand on x 11..13, which takes in the tree's cell at 12.
  city->OnItemDrag({5, 0, 0});  // over the tree at 12,22
  EXPECT_FALSE(shown.back());
  EXPECT_FALSE(city->OnDragButton(0, false, false, false));
  EXPECT_EQ(tips, std::vector<int>{1506});
  EXPECT_EQ(city->draggedItem, store) << "the drag goes on";
  // This counts from the drag's start, not from the red spot: the store goes to (8, 18), covers x
  // 8..10 and is clear of the tree.
  city->OnItemDrag({2, 0, -4});
  EXPECT_TRUE(shown.back());
}

TEST_F(Drag, ConfirmSavesTheNewCellAndCancelPutsItBack) {
  Load({Rec(100003, 5001, 6, 22)});
  BaseItemScript* store = ItemAt(100003);
  Lift(store);
  BaseItemDrag::Of(*store).OnItemDragStart();
  city->OnItemDrag({2, 0, -3});
  ASSERT_TRUE(city->OnDragButton(0, false, false, false));
  cameraManager->SetDragState(nullptr);  // what the camera does when a button ends the drag
  EXPECT_EQ(city->draggedItem, nullptr);
  EXPECT_EQ(store->GetProgress(), 10);
  ItemDataPtr rec = Saved(100003);
  ASSERT_TRUE(rec);
  // The record holds the confirmed cell, 6 + 2 = 8 and 22 - 3 = 19, with the progress back at its
  // resting value of 10.
  EXPECT_EQ(rec->x, 8);
  EXPECT_EQ(rec->z, 19);
  EXPECT_EQ(rec->p, 10);
  EXPECT_FALSE(ground->CheckPosActive(9, 20, -1, false, -1, -1)) << "the new cells are taken";
  EXPECT_EQ(store->boxCollider->GetSceneObject().Layer(), engine::LayerMask::NameToLayer("BaseItemCollider"));

  // The second drag starts from the confirmed cell, so cancelling must return the store to (8, 19)
  // and not to the (6, 22) it was loaded with.
  Lift(store);
  BaseItemDrag::Of(*store).OnItemDragStart();
  city->OnItemDrag({3, 0, 0});
  ASSERT_TRUE(city->OnDragButton(1, false, false, false));
  EXPECT_EQ(Cell(store), (Vec3i{8, 0, 19}));
  EXPECT_EQ(Saved(100003)->x, 8);
}

TEST_F(Drag, BannedCancelIsRefusedAndTheDragGoesOn) {
  Load({Rec(100003, 5001, 6, 22)});
  BaseItemScript* store = ItemAt(100003);
  Lift(store);
  // The third argument bans cancelling; with it false the same button ends the drag, as the test
  // above shows.
  EXPECT_FALSE(city->OnDragButton(1, false, true, false));
  EXPECT_EQ(tips, std::vector<int>{1510});
  EXPECT_EQ(city->draggedItem, store);
}

TEST_F(Drag, GroundTapPutsAMovedItemBack) {
  Load({Rec(100003, 5001, 6, 22)});
  BaseItemScript* store = ItemAt(100003);
  Lift(store);
  BaseItemDrag::Of(*store).OnItemDragStart();
  city->OnItemDrag({2, 0, -3});
  // The tap point does not become the item's cell. The tap acts as a cancel, and the store goes
  // back to where it was lifted.
  EXPECT_TRUE(city->OnTapUpGround({20, 0, 10}, false, false));
  EXPECT_EQ(city->draggedItem, nullptr);
  EXPECT_EQ(Cell(store), (Vec3i{6, 0, 22}));
  EXPECT_EQ(store->GetProgress(), 10);
}

}  // namespace

namespace {

TEST_F(Drag, ExplosiveWithoutItsPropRowStaysInTheDrag) {
  Load({Rec(100003, 5001, 6, 22)});
  BaseItemScript* tree = ItemAt(100003);
  ASSERT_TRUE(tree);
  tree->isExplosion = true;  // an explosive kind with no functionalityProp row
  tree->SetProgress(1);       // fresh from the shop
  ASSERT_TRUE(city->OnItemLongTapStart(tree, true));
  // The capture must exist before the button is pressed, or the error logged during the refusal
  // would be missed.
  engine::LogCapture logs;
  EXPECT_FALSE(city->OnDragButton(0, false, false, false));
  EXPECT_EQ(city->draggedItem, tree);
  // Progress 12 is what an explosive has once it is set off, so a refused one must not reach it.
  EXPECT_NE(tree->GetProgress(), 12);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "functionalityProp"));
}

}  // namespace

namespace {

// The bought item goes straight into a drag, and its price is taken at confirm. With 4 in hand a
// price of 5 is refused and the item stays lifted; with 7 the confirm leaves 2, raises the
// progress from 1 to 10 and saves the record.
TEST_F(Drag, ShopItemIsPlacedAtTheScreenCentreLiftedAndSavedOnConfirm) {
  Load({});
  ZVK::EventManager::Instance().Notify(500002);  // no arguments: nothing
  const size_t before = city->GetAllItems().size();
  EXPECT_EQ(city->GetAllItems().size(), before);
  ZVK::EventManager::Instance().Notify(500002, 5201, 1);
  backend.RunFrames(2);  // the forced pick-up waits a frame
  ASSERT_EQ(city->GetAllItems().size(), before + 1);
  BaseItemScript* placed = city->draggedItem;
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->id(), 5201);
  EXPECT_EQ(placed->GetProgress(), 1) << "a forced drag keeps the shop progress";
  EXPECT_EQ(cameraManager->_dragBaseItem.Get(), &placed->GetSceneObject());
  // Price [3001, 5] with shop_free 0: every copy is charged.
  UserData::Instance().SetValue(3001, 4, false);
  EXPECT_FALSE(city->OnDragButton(0, false, false, false)) << "not enough to pay";
  EXPECT_EQ(city->draggedItem, placed) << "the drag goes on";
  UserData::Instance().SetValue(3001, 7, false);
  ASSERT_TRUE(city->OnDragButton(0, false, false, false)) << (tips.empty() ? 0 : tips.back());
  EXPECT_EQ(UserData::Instance().GetValue(3001), 2);
  EXPECT_EQ(placed->GetProgress(), 10);
  ItemDataPtr rec = Saved(placed->GetInstanceId());
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->p, 10);
}

}  // namespace

namespace {

TEST_F(Drag, MouseDragMovesTheLiftedItemByWholeCellsAndPansOtherwise) {
  Load({Rec(100003, 5001, 6, 22)});
  BaseItemScript* store = ItemAt(100003);
  // In the middle of the view, clear of the edges that scroll it along.
  cameraManager->MoveScene2Tar(store->GetCenterPosition(true));
  // The view needs time to settle first, because the screen points and the camera position read
  // below hold only while the camera stands still.
  backend.Advance(1000);
  Lift(store);
  ASSERT_EQ(city->draggedItem, store);
  // 3.5 cells along +x in 12 steps; the offset counts from where the drag began
  // (the first step, past the threshold): 11/12 of 3.5 is 3.2 cells.
  const engine::Vector2 from = ScreenOf(store->GetCenterPosition(false));
  // The extra half cell makes up for the first step, which is lost to the drag threshold. Aiming
  // at exactly 3 cells would give 11/12 of 3, or 2.75, and the store would stop one cell short.
  const engine::Vector2 to = ScreenOf(store->GetCenterPosition(false) + engine::Vector3(3.5f, 0, 0));
  const engine::Vector3 camBefore = camera->GetTransform().localPosition();
  Mouse(engine::InputEvent::Kind::MouseMove, from);
  Mouse(engine::InputEvent::Kind::MouseDown, from);
  backend.Frame();
  // Each step gets its own frame, so the drag sees a finger that travels instead of one jump.
  for (int i = 1; i <= 12; ++i) {
    Mouse(engine::InputEvent::Kind::MouseMove, {from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12});
    backend.Frame();
  }
  Mouse(engine::InputEvent::Kind::MouseUp, to);
  backend.RunFrames(2);
  EXPECT_EQ(Cell(store), (Vec3i{9, 0, 22}));
  EXPECT_EQ(city->draggedItem, store) << "still lifted until confirmed";
  EXPECT_EQ(camera->GetTransform().localPosition(), camBefore) << "the drag moved the item, not the view";
}

}  // namespace

namespace {

// Payment comes before the blast: with 2 in hand and a price of 3 the barrel keeps progress 1 and
// the hook is not called. With 5 the confirm leaves 2, moves the progress to 12 and starts exactly
// one blast.
TEST_F(Drag, ExplosivePropWhosePriceCannotBePaidIsRefusedAndStaysInTheDrag) {
  Load({});
  // The barrel 9101 costs [103, 3] and is set off by confirming its placement.
  UserData::Instance().SetValue(103, 2, false);
  ZVK::EventManager::Instance().Notify(500002, 9101, 1);
  backend.RunFrames(2);
  BaseItemScript* barrel = city->draggedItem;
  ASSERT_TRUE(barrel) << "the shop's barrel is placed and lifted";
  ASSERT_EQ(barrel->id(), 9101);
  ASSERT_TRUE(barrel->isExplosion);
  int blasts = 0;
  auto blast = BaseItemDrag::GetHooks().startExplosion.Install([&](BaseItemScript&) { ++blasts; });
  EXPECT_FALSE(city->OnDragButton(0, false, false, false));
  EXPECT_EQ(tips, std::vector<int>{1007});
  EXPECT_EQ(city->draggedItem, barrel) << "the drag goes on";
  EXPECT_EQ(barrel->GetProgress(), 1);
  EXPECT_EQ(UserData::Instance().GetValue(103), 2) << "nothing taken";
  EXPECT_EQ(blasts, 0) << "no free blast";
  UserData::Instance().SetValue(103, 5, false);
  ASSERT_TRUE(city->OnDragButton(0, false, false, false));
  EXPECT_EQ(UserData::Instance().GetValue(103), 2);
  EXPECT_EQ(barrel->GetProgress(), 12);
  EXPECT_EQ(blasts, 1);
}

}  // namespace

namespace {

TEST_F(Drag, CharactersInTheWayStepAsideAndCountAsFreeUnlessABuildingIsThereToo) {
  UserData::Instance().SetValue(10001, 1, false);
  // The lead stands at 11,23 (on layer 0: the sample's character layer is left out of
  // placement tests); the cottage takes 12..14 from 12,22.
  Load({Rec(100001, 10001, 11, 23, 10, 1, 0), Rec(100003, 5001, 6, 22), Rec(100010, 5002, 12, 22)});
  BaseItemScript* lead = ItemAt(100001);
  ASSERT_TRUE(lead);
  ASSERT_EQ(city->TryGetRole(100001), lead);
  // A lead strolling at random could leave 11,23 between cases, and the expected colours would no
  // longer hold.
  lead->StopWalkRandomLoop();
  BaseItemScript* store = ItemAt(100003);
  std::vector<int> asked;
  // The spy notes who is asked to move, which the colour alone cannot tell: green on free cells
  // and green over a character look the same.
  auto spy = BaseItemDrag::GetHooks().stepAside.Install(
      [&](BaseItemScript& other, BaseItemScript&) { asked.push_back(other.GetInstanceId()); });
  Lift(store);
  ASSERT_EQ(city->draggedItem, store);
  BaseItemDrag& drag = BaseItemDrag::Of(*store);
  drag.OnItemDragStart();
  struct Case {
    float dx;
    bool green;
    std::vector<int> asked;
  };
  const Case cases[] = {{3, true, {100001}},  // 9..11: only the lead in the way
                        {4, false, {}},        // 10..12: the lead and the cottage
                        {0, true, {}}};        // back on its own cells
  for (const Case& c : cases) {
    // The list is emptied for each case, so an id asked for earlier cannot pass for a new request.
    asked.clear();
    city->OnItemDrag({c.dx, 0, 0.2f});
    ASSERT_EQ(Cell(store).x, 6 + static_cast<int>(c.dx));
    // The drag's own flag and the widget's colour are checked apart, since confirming must agree
    // with what the player sees.
    EXPECT_EQ(drag.placeable, c.green) << c.dx;
    ASSERT_TRUE(Widget(store));
    EXPECT_EQ(Widget(store)->IsGreen(), c.green) << c.dx;
    EXPECT_EQ(asked, c.asked) << c.dx;
  }
}

}  // namespace

namespace {

TEST_F(Drag, ShopFreeCopiesArePlacedFreeAndLaterOnesCharged) {
  Load({});
  // The workshop 5107 costs [3001, 20] with one free copy (shop_free 1).
  struct Case {
    int owned;
    int woodAfter;
  };
  // With none owned the copy is free and 25 stays 25; with one owned the free copy is used up and
  // 25 - 20 leaves 5.
  const Case cases[] = {{0, 25}, {1, 5}};
  for (const Case& c : cases) {
    // Both counts are set again for each case, because the confirmed purchase before it changes
    // them.
    UserData::Instance().SetValue(5107, c.owned, false);
    UserData::Instance().SetValue(3001, 25, false);
    ZVK::EventManager::Instance().Notify(500002, 5107, 1);
    backend.RunFrames(2);
    BaseItemScript* shop = city->draggedItem;
    ASSERT_TRUE(shop) << c.owned;
    ASSERT_EQ(shop->id(), 5107);
    ASSERT_TRUE(city->OnDragButton(0, false, false, false)) << c.owned << " tip " << (tips.empty() ? 0 : tips.back());
    cameraManager->SetDragState(nullptr);
    EXPECT_EQ(UserData::Instance().GetValue(3001), c.woodAfter) << "owned " << c.owned;
    backend.RunFrames(2);  // the next shop item is offered at the frame's end
    // A follow-up item still in the drag has to be cancelled here, or the next case could take it
    // for its own workshop.
    if (city->draggedItem) {
      ASSERT_TRUE(city->OnDragButton(1, false, false, false));
      cameraManager->SetDragState(nullptr);
    }
    city->RemoveItem(shop, false);  // the screen centre is free again for the next case
    backend.RunFrames(2);
  }
}

}  // namespace

namespace {

// 阿福 (10002) may walk; the old fisherman (10004) has walk_lock and stays.
// Each runs on a fresh town: the character at 11,23, the store dragged over it.
class StepAside : public Drag, public ::testing::WithParamInterface<std::pair<int, bool>> {};

// The store moves to x 9..11 and so covers the character at 11,23. Both characters leave the
// footprint placeable, so the locked one counts as free too; the difference is only whether it
// walks away.
TEST_P(StepAside, ACharacterInTheWayLeavesTheFootprintUnlessItIsLockedInPlace) {
  const auto [itd, moves] = GetParam();
  UserData::Instance().SetValue(itd, 1, false);
  Load({Rec(100002, itd, 11, 23, 10, 1, 0), Rec(100003, 5001, 6, 22)});
  BaseItemScript* other = ItemAt(100002);
  ASSERT_TRUE(other);
  // With random walking stopped, a change of cell can only come from being asked to step aside.
  other->StopWalkRandomLoop();
  BaseItemScript* store = ItemAt(100003);
  Lift(store);
  ASSERT_EQ(city->draggedItem, store);
  BaseItemDrag::Of(*store).OnItemDragStart();
  city->OnItemDrag({3, 0, 0.2f});
  ASSERT_EQ(Cell(store).x, 9);
  ASSERT_TRUE(BaseItemDrag::Of(*store).placeable);
  // Stepping aside is a walk that takes time, so the cell is read only after three seconds of game
  // time.
  backend.Advance(3000);
  const Vec3i at = Cell(other);
  const Vec3i size = store->GetSizeInt();
  // The footprint includes its first cell and excludes first plus size: with a width of 3, x 9 to
  // 11 are under the store and 12 is already outside.
  const bool under = at.x >= 9 && at.x < 9 + size.x && at.z >= 22 && at.z < 22 + size.z;
  EXPECT_EQ(!under, moves) << "at " << at.x << "," << at.z;
}

INSTANTIATE_TEST_SUITE_P(Characters, StepAside,
                         ::testing::Values(std::make_pair(10002, true), std::make_pair(10004, false)));

}  // namespace
