// The widget under a lifted item, driven by the mouse: it appears with the
// lift, lies on the item's footprint as it moves, turns red over a building
// and green again (greying the confirm button), and its buttons, tapped on
// screen, place, put back or store the item with their rules; a tutorial
// block refuses the lift and bans the widget's buttons.
#include <gtest/gtest.h>

#include "engine/core/ProjectSettings.h"
#include "mapitems/render/BaseItemRendererScript.h"
#include "tests/city/DragFixture.h"

namespace {

using citytest::Rec;

class Selection : public citytest::DragFixture {
 protected:
  // The widget lies on the footprint's centre, under the item.
  void ExpectOnFootprint(BaseItemScript* item) {
    BaseItemSelectionUIScript* w = Widget(item);
    ASSERT_TRUE(w);
    const Vec3i cell = Cell(item), size = item->GetSizeInt();
    const engine::Vector3 at = w->GetTransform().position();
    EXPECT_NEAR(at.x, cell.x + size.x * 0.5f, 1e-3f);
    EXPECT_NEAR(at.z, cell.z + size.z * 0.5f, 1e-3f);
  }
};

TEST_F(Selection, ShowsOnLiftWithTheFootprintGridAndButtonsAboveTheItem) {
  Load({Rec(100003, 5001, 6, 22), Rec(100020, 5301, 16, 22)});
  BaseItemScript* store = ItemAt(100003);
  ASSERT_TRUE(store);
  EXPECT_EQ(Widget(store), nullptr);
  Lift(store);
  ASSERT_EQ(city->draggedItem, store);
  BaseItemSelectionUIScript* w = Widget(store);
  ASSERT_TRUE(w) << "shown under the item's UIRoot";
  EXPECT_EQ(&w->GetTransform().Parent()->GetSceneObject(), store->UIRoot.Get());
  ExpectOnFootprint(store);
  ASSERT_TRUE(w->Grid);
  EXPECT_EQ(w->Grid->drawMode, engine::SpriteDrawMode::Tiled);
  EXPECT_EQ(w->Grid->size, (engine::Vector2{3, 3})) << "a 3 by 3 storehouse";
  EXPECT_EQ(w->Grid->sprite, w->GridGreen);
  ASSERT_TRUE(w->GridGreen && w->GridRed) << "the grid images are drawn by the art step";
  EXPECT_EQ(w->Grid->sortingLayerValue(), 0) << "the grid lies under the pictures";
  // Buttons: one per type, on the sprite layer, drawn above the map's pictures.
  for (int type : {0, 1, 3}) {
    BaseItemSpriteButton* b = w->Button(type);
    ASSERT_TRUE(b) << type;
    EXPECT_EQ(b->InstanceId, 100003);
    EXPECT_EQ(b->GetSceneObject().Layer(), engine::LayerMask::NameToLayer("BaseItemSprite"));
    EXPECT_EQ(b->image->sortingLayerName(), "Sprite");
    EXPECT_GT(b->image->sortingLayerValue(), w->Grid->sortingLayerValue());
    ASSERT_TRUE(b->image->sprite) << type;
  }
  EXPECT_TRUE(w->Button(0)->isActive);
  EXPECT_FALSE(w->Button(3)->GetSceneObject().ActiveSelf()) << "the storehouse cannot be stored";
  // The buttons hang above the picture and keep their size on screen as the view zooms.
  ASSERT_TRUE(w->Container);
  EXPECT_NEAR(w->Container->GetTransform().localPosition().y, store->renderer->GetHeight(), 1e-4f);
  const float before = w->Container->GetTransform().localScale().x;
  EXPECT_NEAR(before, cameraManager->GetSpriteScaleFactorBySize(), 1e-4f);
  camera->orthographicSize *= 1.5f;
  ZVK::EventManager::Instance().Notify(1001);
  EXPECT_NEAR(w->Container->GetTransform().localScale().x, cameraManager->GetSpriteScaleFactorBySize(), 1e-4f);

  // A storable flowerbed shows its remove button.
  ASSERT_TRUE(city->OnDragButton(1, false, false, false));
  EXPECT_EQ(Widget(store), nullptr) << "handed back when the drag ends";
  cameraManager->SetDragState(nullptr);
  BaseItemScript* bed = ItemAt(100020);
  ASSERT_TRUE(bed);
  Lift(bed);
  ASSERT_EQ(city->draggedItem, bed);
  ASSERT_TRUE(Widget(bed));
  EXPECT_TRUE(Widget(bed)->Button(3)->GetSceneObject().ActiveSelf());
}

TEST_F(Selection, FollowsTheDragRedOverABuildingGreenAgain) {
  Load({Rec(100003, 5001, 6, 22), Rec(100010, 5002, 12, 22)});
  BaseItemScript* store = ItemAt(100003);
  Lift(store);
  BaseItemSelectionUIScript* w = Widget(store);
  ASSERT_TRUE(w);
  struct Step {
    float cx, cz;
    Vec3i cell;
    bool green;
  };
  // From 6,22 (3 by 3): at 8,22 it stops short of the cottage at 12,22; at 10,22 it overlaps it.
  const Step steps[] = {{2, 0, {8, 0, 22}, true}, {2, 0, {10, 0, 22}, false}, {0, -4, {10, 0, 18}, true}};
  for (const Step& s : steps) {
    DragBy(store, s.cx, s.cz);
    ASSERT_EQ(Cell(store), s.cell) << s.cx << "," << s.cz;
    ASSERT_EQ(Widget(store), w) << "one widget for the whole drag";
    ExpectOnFootprint(store);
    EXPECT_EQ(w->IsGreen(), s.green);
    EXPECT_EQ(w->Grid->sprite, s.green ? w->GridGreen : w->GridRed);
    EXPECT_EQ(w->Button(0)->isActive, s.green) << "a blocked footprint greys confirm";
    EXPECT_EQ(w->Button(0)->image->color, s.green ? engine::Color::white() : BaseItemSpriteButton::kGrey);
  }
}

TEST_F(Selection, TappedButtonsPlacePutBackAndStore) {
  Load({Rec(100003, 5001, 6, 22), Rec(100010, 5002, 12, 22), Rec(100020, 5301, 16, 22)});
  BaseItemScript* store = ItemAt(100003);

  // Remove a storable flowerbed: off the map and out of the save, still owned.
  UserData::Instance().SetValue(5301, 1, false);
  BaseItemScript* bed = ItemAt(100020);
  Lift(bed);
  ASSERT_EQ(city->draggedItem, bed);
  auto remove = ButtonAt(bed, 3);
  ASSERT_TRUE(remove);
  Click(*remove);
  EXPECT_EQ(city->draggedItem, nullptr);
  EXPECT_EQ(ItemAt(100020), nullptr);
  EXPECT_EQ(Saved(100020), nullptr);
  EXPECT_EQ(UserData::Instance().GetValue(5301), 1) << "a stored item stays the player's";

  // Confirm over a blocked footprint: the grey button is not taken.
  Lift(store);
  DragBy(store, 4, 0);
  ASSERT_EQ(Cell(store), (Vec3i{10, 0, 22}));
  auto confirm = ButtonAt(store, 0);
  ASSERT_TRUE(confirm);
  Click(*confirm);
  EXPECT_EQ(city->draggedItem, store) << "the drag goes on";
  EXPECT_EQ(Saved(100003)->x, 6);
  EXPECT_TRUE(tips.empty()) << "an inactive button is ignored, not refused";

  // Confirm on a free footprint: placed and saved there, the widget handed back.
  DragBy(store, 0, -4);
  ASSERT_EQ(Cell(store), (Vec3i{10, 0, 18}));
  confirm = ButtonAt(store, 0);
  Click(*confirm);
  EXPECT_EQ(city->draggedItem, nullptr);
  EXPECT_EQ(cameraManager->_dragBaseItem.Get(), nullptr) << "the camera lets go of the item";
  EXPECT_EQ(store->GetProgress(), 10);
  EXPECT_EQ(Saved(100003)->x, 10);
  EXPECT_EQ(Saved(100003)->z, 18);
  EXPECT_EQ(Widget(store), nullptr);
  EXPECT_FALSE(ground->CheckPosActive(11, 19, -1, false, -1, -1));

  // Cancel after a move: back at the placed cell, saved there.
  Lift(store);
  DragBy(store, -3, 0);
  ASSERT_EQ(Cell(store), (Vec3i{7, 0, 18}));
  auto cancel = ButtonAt(store, 1);
  ASSERT_TRUE(cancel);
  Click(*cancel);
  EXPECT_EQ(city->draggedItem, nullptr);
  EXPECT_EQ(Cell(store), (Vec3i{10, 0, 18}));
  EXPECT_EQ(Saved(100003)->x, 10);
  EXPECT_EQ(Saved(100003)->p, 10);
  EXPECT_EQ(Widget(store), nullptr);

}

TEST_F(Selection, TutorialBlockRefusesTheLiftOfOtherItemsAndBansTheActionButtons) {
  Load({Rec(100003, 5001, 6, 22), Rec(100020, 5301, 16, 22)});
  BaseItemScript* store = ItemAt(100003);
  BaseItemScript* bed = ItemAt(100020);
  UserData& user = UserData::Instance();
  struct Case {
    const char* name;
    int task;
    bool force;
    BaseItemScript* item;
    bool lifts;
  };
  // Task 1000010 points at the storehouse (5001); 1000001 at a sapling.
  const Case cases[] = {{"another item under the block", 1000010, false, bed, false},
                        {"the block's own target", 1000010, false, store, true},
                        {"a forced block holds its target too", 1000010, true, store, false},
                        {"a block pointing elsewhere", 1000001, false, store, false}};
  for (const Case& c : cases) {
    user.curBlock = UserData::CurBlock{1, c.task, c.force, false};
    tips.clear();
    Lift(c.item);
    EXPECT_EQ(city->draggedItem == c.item, c.lifts) << c.name;
    EXPECT_EQ(Widget(c.item) != nullptr, c.lifts) << c.name;
    if (!c.lifts) {
      EXPECT_EQ(tips, std::vector<int>{1510}) << c.name;
      EXPECT_EQ(c.item->GetProgress(), 10) << c.name;
      continue;
    }
    // Lifted under the block: confirm and cancel free (this task bans neither).
    BaseItemSelectionUIScript* w = Widget(c.item);
    for (int type : {0, 1, 3}) EXPECT_FALSE(w->Button(type)->ban_sprite_function) << type;
    // A block set now that does not hold the item bans only the action buttons
    // (the widget's side of event 4002; the scene may end the drag on it too).
    w->BlockBroadcast({true});
    EXPECT_TRUE(w->Button(0)->isActive);
    EXPECT_TRUE(w->Button(1)->isActive);
    EXPECT_TRUE(w->Button(3)->ban_sprite_function);
    // A banned remove (shown here to tap it) is refused with tip 1510 and the drag goes on.
    w->Button(3)->GetSceneObject().SetActive(true);
    auto remove = ButtonAt(c.item, 3);
    Click(*remove);
    EXPECT_EQ(tips, std::vector<int>{1510});
    EXPECT_EQ(city->draggedItem, c.item);
    EXPECT_TRUE(ItemAt(100003));
    // The block lifted: no bans.
    user.curBlock.reset();
    w->BlockBroadcast({false});
    EXPECT_FALSE(w->Button(3)->ban_sprite_function);
    ASSERT_TRUE(city->OnDragButton(1, false, false, false));
    cameraManager->SetDragState(nullptr);
  }
}

}  // namespace
