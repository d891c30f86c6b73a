// The farm screen on its shipped layout over a small field: the seed cells
// and the sickle, the drag protocol a cell speaks to the field's map item
// (2013 [0|1] at the start, [4, point] each step, [2] at the end, then the
// panel closes), the seed above the player's level that cannot be planted,
// and the info tip.
#include <gtest/gtest.h>

#include "engine/widgets/EventSystem.h"
#include "playerdata/models/FarmlandData.h"
#include "screens/buildings/UIFarm.h"
#include "tests/screens/buildings/ScreensFixture.h"

namespace {

// Fixture for the farm panel. A test hands a field to OpenOn, takes the cells from Cells, calls
// their drag handlers or presses their buttons, then reads what reached the map through Protocol
// and what the player was told through tips.
class Farm : public bstest::Screens {
 protected:
  void SetUp() override {
    Screens::SetUp();
    Serve("farm_info", {"id", "produte"}, {{"5201", "4001~4002~4006"}});
    Serve("plant_info", {"id", "name", "growth_time", "pick_up_id"},
          {{"4001", "小麦", "30", "30"}, {"4002", "玉米", "120", "30"}, {"4006", "草莓", "1800", "30"}});
    Serve("pickup_info", {"id", "dropped_item", "ch", "q"}, {{"30", "4001", "1", "3"}});
    // The player is level 3 below, so the seeds unlocked at level 1 can be planted and the one at
    // level 12 stays locked.
    Serve("data_info", {"id", "data_name", "path", "data_unlock_level"},
          {{"4001", "小麦", "UI/Texture/Icon/4001", "1"},
           {"4002", "玉米", "UI/Texture/Icon/4002", "1"},
           {"4006", "草莓", "UI/Texture/Icon/4006", "12"}});
    Serve("global", {"id", "value"}, {{"74", "0_1~30_2~70_3~100_4"}, {"80", "200000"}, {"92", "1.5"}});
    store->SetValue(UserData::kLevel, 3, false);
    store->SetValue(4001, 6, false);
  }
  // The field goes first, while the tables, store and event manager that the base fixture set up
  // are still there for its destructor.
  void TearDown() override {
    field.reset();
    Screens::TearDown();
  }
  // Each call replaces the previous field, so a reference from an earlier call dangles and a panel
  // still showing that field has to be closed first.
  FarmlandData& Field() {
    field = std::make_unique<FarmlandData>();
    field->DoInit(5201, FarmlandJson(8001), &item);
    return *field;
  }
  // The panel is opened before the event goes out, because the event is what hands it the field
  // and the mode. The result is null when the panel did not open.
  engine::SceneObject* OpenOn(FarmlandData& f, int mode) {
    UIWidgetBinds* panel = Open(100023);
    ZVK::EventManager::Instance().Notify(EventDefine::CurFarmlandUpdate, mode, &f);
    return panel ? &panel->GetSceneObject() : nullptr;
  }
  // Seeds come before the sickle, in child order, so index 0 is the wheat in mode 0 and the sickle
  // in mode 1. Only direct children of the two lists count: a cell moved to MoveRoot by a drag is
  // no longer found.
  std::vector<FarmItem*> Cells() {
    std::vector<FarmItem*> out;
    UIFarm& view = UIFarm::Instance();
    for (auto* root : {view.ScrollViewContainer.Get(), view.CollectRoot.Get()}) {
      if (!root) continue;
      engine::Transform& t = root->GetTransform();
      for (int i = 0; i < t.ChildCount(); ++i)
        if (auto* c = t.GetChild(i)->GetSceneObject().Locate<FarmItem>()) out.push_back(c);
    }
    return out;
  }
  // What the cells said on 2013, as "mode" or "mode:argument" entries.
  std::vector<std::string> Protocol() {
    std::vector<std::string> out;
    for (auto& e : Events(EventDefine::CurFarmlandUIAction)) {
      std::string s = std::to_string(e.Int(0));
      // The second argument is read by type, so an entry gets an id, a point or no suffix: 0 with
      // 4001 gives "0:4001", 4 with (100, 200) gives "4:100,200", and a lone 2 stays "2".
      if (const int* id = ZVK::EventArg<int>(e.args, 1)) s += ":" + std::to_string(*id);
      if (const auto* at = ZVK::EventArg<engine::Vector2>(e.args, 1))
        s += ":" + std::to_string(static_cast<int>(at->x)) + "," + std::to_string(static_cast<int>(at->y));
      out.push_back(s);
    }
    return out;
  }

  // Declared before the field that keeps company with it in DoInit, so it is destroyed after that
  // field.
  bstest::Item item{8001, 5201};
  std::unique_ptr<FarmlandData> field;
};

TEST_F(Farm, AnEmptyFieldListsItsSeedsAndARipeOneTheSickle) {
  OpenOn(Field(), 0);
  auto cells = Cells();
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0]->productId, 4001);
  EXPECT_EQ(TextAt(&cells[0]->GetSceneObject(), "ItemCount/Text"), "6");
  // Strawberries need level 12: grey and without a count.
  EXPECT_TRUE(cells[2]->Locked());
  EXPECT_FALSE(cells[2]->GetSceneObject().Find("ItemCount")->ActiveSelf());
  // A close takes effect at the end of a frame, so one frame has to pass before the panel is
  // opened again on the ripe field.
  UIManager::Instance()->CloseUI(100023);
  Frames(1);

  OpenOn(Field(), 1);
  cells = Cells();
  ASSERT_EQ(cells.size(), 1u);
  // The sickle has no product, which its cell shows as -1.
  EXPECT_EQ(cells[0]->productId, -1);
  EXPECT_TRUE(cells[0]->isCrop);
  EXPECT_TRUE(UIFarm::Instance().CollectPanel->ActiveSelf());
  EXPECT_FALSE(UIFarm::Instance().PlantPanel->ActiveSelf());
}

TEST_F(Farm, ADraggedCellSpeaksTheProtocolAndTheReleaseClosesThePanel) {
  struct Case {
    const char* name;
    int mode;   // the field's 2003 mode: 0 seeds, 1 sickle
    int cell;
    std::vector<std::string> said;
  } cases[] = {
      {"a seed", 0, 0, {"0:4001", "4:100,200", "4:300,200", "4:500,220", "2"}},
      {"the sickle", 1, 0, {"1:-1", "4:100,200", "4:300,200", "4:500,220", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Recorded events pile up over the loop, and Protocol reads them all, so the first case's
    // entries would show up in the second.
    events.clear();
    OpenOn(Field(), c.mode);
    // The pointer is taken before the drag starts, since Cells will not return this cell once it
    // hangs under MoveRoot.
    FarmItem* cell = Cells()[c.cell];
    engine::PointerEventData e;
    cell->OnBeginDrag(e);
    EXPECT_FALSE(UIFarm::Instance().StaticRoot->ActiveSelf()) << "the resting panel hides while dragging";
    EXPECT_TRUE(UIFarm::Instance().MoveRoot->ActiveSelf());
    EXPECT_EQ(&cell->GetTransform().Parent()->GetSceneObject(), UIFarm::Instance().MoveRoot.Get());
    EXPECT_FALSE(Cells().empty()) << "a fresh cell stands in the list";
    for (engine::Vector2 at : {engine::Vector2{100, 200}, engine::Vector2{300, 200}, engine::Vector2{500, 220}}) {
      e.position = at;
      cell->OnDrag(e);
    }
    cell->OnEndDrag(e);
    EXPECT_EQ(Protocol(), c.said);
    EXPECT_TRUE(IsOpen(100023)) << "the close waits for the end of the frame";
    Frames(2);
    EXPECT_FALSE(IsOpen(100023));
  }
}

// The strawberry is the third seed. The whole gesture is played, not just its start, to show that
// a refused cell stays silent through the later steps too and gives one tip, not one per step.
TEST_F(Farm, ASeedAboveThePlayersLevelIsNotPlanted) {
  OpenOn(Field(), 0);
  FarmItem* strawberry = Cells()[2];
  engine::PointerEventData e;
  strawberry->OnBeginDrag(e);
  e.position = {300, 300};
  strawberry->OnDrag(e);
  strawberry->OnEndDrag(e);
  EXPECT_EQ(tips, std::vector<int>{1017});
  EXPECT_TRUE(Protocol().empty()) << "no field hears of it";
  EXPECT_TRUE(UIFarm::Instance().StaticRoot->ActiveSelf());
  // A release closes the panel only after the frame ends, so the frames must pass before an open
  // panel proves anything.
  Frames(2);
  EXPECT_TRUE(IsOpen(100023));
}

// Cell 1 is the corn, whose 120 seconds of growth read as "02:00".
TEST_F(Farm, TheInfoButtonShowsNameAndGrowingTime) {
  OpenOn(Field(), 0);
  ASSERT_TRUE(Press(&Cells()[1]->GetSceneObject(), "MsgBtn"));
  EXPECT_EQ(UIFarm::Instance().ProductName->text(), "玉米");
  EXPECT_EQ(UIFarm::Instance().ProductTime->text(), "02:00");
  EXPECT_TRUE(UIFarm::Instance().ProductTime->GetSceneObject().ActiveSelf());
  Frames(20);
  EXPECT_TRUE(BuildingScreenBase::Shown(UIFarm::Instance().ProductInfoTip.Get()));
  EXPECT_TRUE(BuildingScreenBase::Shown(&UIFarm::Instance().CloseProductInfoTipBtn->GetSceneObject()));
}

TEST_F(Farm, ThePanelSitsOneUnitAboveTheBottomInLandscape) {
  // Set before the open, so that the panel is already in landscape when it is placed.
  UserData::isHorizontal = true;
  OpenOn(Field(), 0);
  auto* plant = UIFarm::Instance().PlantPanel->GetTransform().AsRect();
  ASSERT_NE(plant, nullptr);
  EXPECT_FLOAT_EQ(plant->anchoredPosition().y, 60.f);
}

}  // namespace
