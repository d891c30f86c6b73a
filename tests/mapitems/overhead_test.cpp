// The widgets over map items on the sample map: where they stand and how
// they scale as the camera zooms, each shown and hidden by its model's state
// on the test clock, taps on their buttons, the point tip that hands itself
// back, and dropped boxes that stay hidden until their icon lands.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "city/collect/CityKinds.h"
#include "engine/core/WallClock.h"
#include "engine/device/Log.h"
#include "engine/input/Input.h"
#include "engine/widgets/EventSystem.h"
#include "framework/core/Tips.h"
#include "mapitems/overhead/BaseItemAutoProducterUIScript.h"
#include "mapitems/overhead/BaseItemCollectNotificationUIScript.h"
#include "mapitems/overhead/BaseItemProductUIScript.h"
#include "mapitems/overhead/BaseItemTimerScript.h"
#include "mapitems/overhead/OverheadInstall.h"
#include "mapitems/overhead/OverheadMarks.h"
#include "mapitems/overhead/OverheadParts.h"
#include "mapitems/overhead/UIScript.h"
#include "mapitems/render/BaseItemRendererScript.h"
#include "mapitems/selection/BaseItemSpriteButton.h"
#include "playerdata/models/AltarData.h"
#include "playerdata/models/AnimalData.h"
#include "playerdata/models/TradeData.h"
#include "tables/CSVAltar_info.h"
#include "tables/CSVTrade_info.h"
#include "playerdata/models/BuildData.h"
#include "playerdata/models/FarmlandData.h"
#include "playerdata/models/ModelItem.h"
#include "playerdata/models/ModelTools.h"
#include "playerdata/models/ProducterData.h"
#include "playerdata/models/ResourceData.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVEditor.h"
#include "tables/CSVPickup_info.h"
#include "tables/GlobalValues.h"
#include "tests/mapitems/CityFixture.h"

using citytest::CityFixture;
using citytest::Rec;
using citytest::WorldTicker;

namespace {

// Shared setup for these tests. The city runs on a wall clock the test moves by hand, widgets come
// from a pool kept in the fixture, and tips and purchase questions are recorded instead of shown.
// A test normally calls Load, puts a model or item into a state, lets time pass with Seconds, then
// reads the widgets through the item's UIScript.
class Overhead : public CityFixture {
 protected:
  // The base fixture is set up first and these hooks go on top of it. Each hook lasts as long as
  // its token, and since the lambdas capture this, every token is a member that TearDown gives up.
  void SetUp() override {
    CityFixture::SetUp();
    UserData::VolumeMax = 100;
    UserData::CurVolume = 0;
    // now counts seconds and the clock wants milliseconds, so 1,800,000,000.0 is reported as
    // 1,800,000,000,000. That exceeds 32 bits, hence the cast to a 64-bit integer.
    engine::WallClock::SetSource([this] { return static_cast<std::int64_t>(now * 1000.0); });
    // A pool that really hands objects out again, as the asset manager's does.
    spawnOver = MapItemPool::spawnHook.Install([this](int id, engine::Transform* parent) { return Take(id, parent); });
    // Objects handed back go to Give, which keeps those made by Take alive. That is why tests can
    // hold a raw widget pointer and still check after hiding that its object is inactive.
    recycleOver = MapItemPool::recycleHook.Install([this](const engine::Ref<engine::SceneObject>& go) { Give(go); });
    tips = ZVK::Tips::show.Install([this](int id, const std::string&) { tipIds.push_back(id); });
    // The purchase question is stored and not answered. A test plays the player by calling
    // buyConfirm itself, and can check in between that nothing has been paid yet. The last
    // callback is dropped.
    buys = ModelServices::showBuyTips.Install(
        [this](int id, int price, std::function<void()> confirm, std::function<void()>) {
          buyTip = id;
          buyPrice = price;
          buyConfirm = std::move(confirm);
        });
  }
  // Tokens and hooks go before the base fixture is torn down, so none of these lambdas stays
  // installed past the test. The clock is reset too, because its source reads now through this.
  void TearDown() override {
    tokens.clear();
    spawnOver.Reset();
    recycleOver.Reset();
    tips.Reset();
    buys.Reset();
    CityFixture::TearDown();
    engine::WallClock::Reset();
  }

  // Hands out the object returned last for this id, or makes a new one when none is free. Taking
  // from the back means an object just given back is the next one out, which the point tip test
  // relies on. Empty references in the list are dropped on the way.
  engine::Ref<engine::SceneObject> Take(int id, engine::Transform* parent) {
    auto& free = pool[id];
    while (!free.empty()) {
      engine::Ref<engine::SceneObject> go = free.back();
      free.pop_back();
      if (!go) continue;
      // A reused object still carries the place, turn and scale its last holder gave it, so these
      // are put back to neutral under the new parent. It is activated last, once it already stands
      // where it belongs.
      go->GetTransform().SetParent(parent, false);
      go->GetTransform().SetLocalPosition({0, 0, 0});
      go->GetTransform().SetLocalRotation(engine::Quaternion::identity());
      go->GetTransform().SetLocalScale({1, 1, 1});
      go->SetActive(true);
      ++reused[id];
      return go;
    }
    // These ids are built from the game's own prefabs, so that paths such as Container/bg/time can
    // be found in them. Any other id falls through to the base fixture's Spawn.
    static const std::map<int, std::string> mine = {
        {200006, "BaseItemCollectNotification"}, {200007, "BaseItemProduct"}, {200008, "BaseItemProductCell"},
        {200009, "BaseItemTimer"},               {200010, "BaseItemOverBox"}, {200011, "BaseItemPointTips"},
        {200012, "BaseItemAutoProduct"},         {400001, "FxSparkle"}};
    engine::Ref<engine::SceneObject> go;
    if (auto it = mine.find(id); it != mine.end()) {
      // The template is read from disk the first time its id is asked for and kept, so later
      // objects of that id are instantiated without reading the file again.
      auto& tmpl = templates[id];
      if (!tmpl.IsValid())
        tmpl = engine::ObjectTemplate::FromFile(std::string(GAME_TEMPLATES_DIR) + "/" + it->second + ".prefab");
      go = engine::Instantiate(tmpl, parent);
    } else {
      go = Spawn(id, parent);
    }
    // Remembers which id the object was made for, since Give receives only the object and needs
    // the id to find its list.
    if (go) idOf[go.Get()] = id;
    return go;
  }
  // Counts everything handed back except null, then either shelves the object or destroys it if
  // Take did not make it. The count goes up before that choice, so foreign objects are counted as
  // well.
  void Give(const engine::Ref<engine::SceneObject>& go) {
    if (!go) return;
    ++handedBack;
    auto it = idOf.find(go.Get());
    if (it == idOf.end()) {
      engine::Destroy(*go);
      return;
    }
    // Taken off its parent as well as switched off, so that it does not go down with the item it
    // stood on while it waits in the pool.
    go->SetActive(false);
    go->GetTransform().SetParent(nullptr, false);
    pool[it->second].push_back(go);
  }

  // Builds the world and starts the city on the given records. The order matters: BuildWorld comes
  // before the hook on ground, and the map must be saved and made current before DoInit reads it.
  // Every area counts as unlocked. Levels that matter when models are bound have to be in the
  // store before this call.
  void Load(const std::vector<ItemData>& records, int map = 30001) {
    BuildWorld();
    tokens = citykinds::Install();
    tokens.push_back(ground->hooks.areaUnlocked.Install([](int) -> std::optional<bool> { return true; }));
    SaveMap(map, records);
    UserData::Instance().SetCurStayMapId(map);
    city->DoInit(false);
    backend.Advance(2);
  }
  // Finds the item's widget holder, or null if there is no item or no holder. Tests that need a
  // holder before any widget has been shown ask UIScript::Of instead.
  UIScript* Holder(BaseItemScript* item) { return item ? UIScript::Find(*item) : nullptr; }
  // Runs whole steps of 0.1 seconds, rounded to the nearest with halves going up: Seconds(1.05) is
  // 10.5 steps, so 11 frames run and 1.1 seconds pass. Checks near a deadline need a margin larger
  // than one step.
  void Seconds(double s) {
    // The wall clock and the frame clock move together.
    const long frames = std::lround(s / 0.1);
    for (long i = 0; i < frames; ++i) {
      // The wall clock moves before the frame, so code run in that frame already sees the new
      // time.
      now += 0.1;
      backend.Advance(100);
    }
  }
  static engine::SceneObject* Part(engine::Component* w, const char* path) {
    return w ? w->GetSceneObject().Find(path) : nullptr;
  }
  static std::string Text(engine::Component* w, const char* path) {
    engine::SceneObject* go = Part(w, path);
    auto* t = go ? go->Locate<engine::TextRenderer>() : nullptr;
    return t ? t->text : "<none>";
  }
  // Looks at the whole chain of parents, so a part that is switched on inside a hidden group
  // counts as hidden. A missing widget or path gives false too.
  static bool Shown(engine::Component* w, const char* path) {
    engine::SceneObject* go = Part(w, path);
    return go && go->ActiveInHierarchy();
  }

  double now = 1'800'000'000.0;
  std::vector<engine::HookToken> tokens;
  engine::HookToken spawnOver, recycleOver, tips, buys;
  std::map<int, std::vector<engine::Ref<engine::SceneObject>>> pool;
  // Keyed by the object's address. Shelved objects stay referenced by pool, so the addresses of
  // pooled widgets remain good between uses.
  std::map<engine::SceneObject*, int> idOf;
  std::map<int, int> reused;
  int handedBack = 0;
  std::vector<int> tipIds;
  // The starting values mean that nothing was asked: no tip id, and a price of -1 so that a real
  // price of 0 could be told apart.
  int buyTip = 0, buyPrice = -1;
  std::function<void()> buyConfirm;
};

// ---------------- placement and scale ----------------

TEST_F(Overhead, TimerFacesTheCameraAtTheItemsHeightAndKeepsItsScreenSizeUnderZoom) {
  // In a record the first number is the instance id, the one ItemAt, the events and the cells use.
  // The second is the kind of item, followed by its place on the map.
  Load({Rec(100004, 5002, 10, 20)});
  BaseItemScript* house = ItemAt(100004);
  ASSERT_TRUE(house && house->renderer);
  house->ShowTimerSprite("04:59", 12);
  UIScript* ui = Holder(house);
  ASSERT_TRUE(ui && ui->timerUIInstance);
  engine::SceneObject* c = ui->timerUIInstance->Container.Get();
  ASSERT_TRUE(c);
  auto editor = CSVEditor::GetEditor(0);
  ASSERT_TRUE(editor);
  const engine::Quaternion view = engine::Quaternion::Euler({editor->global_view_angle_x, editor->global_view_angle_y, 0});
  // The forward directions are compared instead of the quaternions, since q and -q describe the
  // same rotation and would differ number by number.
  const engine::Vector3 f = c->GetTransform().forward(), want = view * engine::Vector3::forward();
  EXPECT_NEAR(f.x, want.x, 1e-4);
  EXPECT_NEAR(f.y, want.y, 1e-4);
  EXPECT_NEAR(f.z, want.z, 1e-4);
  EXPECT_NEAR(c->GetTransform().localPosition().y, house->renderer->GetHeight(), 1e-5);
  EXPECT_GT(house->renderer->GetHeight(), 1.0f) << "the house's picture is taller than a unit";

  // Landscape: widgets keep their size down to the sprite reference zoom and
  // stop growing at the widest (editor row 0's tuning).
  const float ref = editor->minZoomSpriteFactorHoz, widest = editor->maxZoomFactorHoz;
  // Guards the table below: if the widest zoom were not beyond 1.5 times the reference, the middle
  // case would hit the cap and its expected scale of 1.5 would be wrong.
  ASSERT_GT(widest, ref * 1.5f);
  // The expected scale is size / ref, held between 1 and widest / ref. Half the reference would
  // give 0.5 and is raised to 1; one and a half times gives 1.5; six units past the widest gives
  // the same as the widest.
  struct Case {
    float size, scale;
  } cases[] = {{ref / 2, 1}, {ref, 1}, {ref * 1.5f, 1.5f}, {widest, widest / ref}, {widest + 6, widest / ref}};
  for (const Case& k : cases) {
    camera->orthographicSize = k.size;
    // Event 1001 announces the new zoom. No frame runs between it and the check, so the widget has
    // to rescale on the event itself.
    ZVK::EventManager::Instance().Notify(1001);
    EXPECT_NEAR(c->GetTransform().localScale().x, k.scale, 1e-4) << "zoom " << k.size;
  }
  // A bubble shown later starts at the current scale.
  house->ShowAutoProductSprite("");
  // The loop left the camera beyond the widest zoom, so the new tip is expected at the capped
  // scale and not at 1.
  ui->ShowPointTipUI(true);
  ASSERT_TRUE(ui->pointTipUIInstance);
  EXPECT_NEAR(ui->pointTipUIInstance->Container->GetTransform().localScale().x, widest / ref, 1e-4);
}

// ---------------- shown and hidden by the models ----------------

TEST_F(Overhead, BuildTimerRunsWithTheUpgradeAndGoesWhenItEnds) {
  // Key 100 of the store is the player's level. Later tests use 101 for experience, 102 for energy
  // and 103 for diamonds in the same way.
  UserData::Instance().SetValue(100, 10, false);
  Load({Rec(100004, 5002, 10, 20)});
  BaseItemScript* house = ItemAt(100004);
  ASSERT_TRUE(house && house->CurBuildData);
  BuildData& model = *house->CurBuildData;
  ASSERT_FALSE(Holder(house) && Holder(house)->timerUIInstance) << "no timer before an upgrade";
  // Writing the two fields starts the upgrade without paying for it. Nothing is told to the
  // widget; the timer has to appear because the model notices the upgrade as time passes, hence
  // the wait of just over a second.
  model.uplv = 1;
  model.uplv_st = now;
  Seconds(1.05);
  UIScript* ui = Holder(house);
  ASSERT_TRUE(ui && ui->timerUIInstance) << "the upgrade shows its timer";
  BaseItemTimerScript* timer = ui->timerUIInstance.Get();
  // The model's own text and price of what is left (whole seconds either side).
  const double left = model.CSVBuildInfo->build_time - (now - model.uplv_st);
  // The label changes in whole seconds while now moves in tenths. After 1.1 seconds the time left
  // is build_time - 1.1, so the label may read build_time - 1 or build_time - 2, and the price may
  // belong to either.
  const std::string shown = Text(timer, "Container/bg/time"), money = Text(timer, "Container/price/money");
  EXPECT_TRUE(shown == playerdata::models::TimeText(std::floor(left)) || shown == playerdata::models::TimeText(std::ceil(left)))
      << shown;
  EXPECT_TRUE(money == std::to_string(playerdata::models::QuickFinishPrice(std::floor(left))) ||
              money == std::to_string(playerdata::models::QuickFinishPrice(std::ceil(left))))
      << money;
  EXPECT_TRUE(Shown(timer, "Container/bg/bar"));
  // Taken about a second into the upgrade, as the width to beat after another 150 seconds.
  const float barHalf = timer->BarFill->size.x;
  Seconds(150);
  EXPECT_GT(timer->BarFill->size.x, barHalf) << "the bar fills as the upgrade runs";
  EXPECT_EQ(ui->timerUIInstance.Get(), timer) << "a running timer is refreshed, not replaced";
  // About 311 seconds have now passed since the start, which takes this house past its build time.
  Seconds(160);
  EXPECT_FALSE(ui->timerUIInstance) << "the finished upgrade hides its timer";
  // The holder has let go, yet the pointer kept from before is still good because the pool holds
  // the object.
  EXPECT_FALSE(timer->GetSceneObject().ActiveSelf()) << "and hands it back to the pool";
}

TEST_F(Overhead, ProductBubbleShowsTheProductBeingMadeThenTheFinishedOnes) {
  UserData::Instance().SetValue(100, 10, false);
  Load({Rec(100050, 5103, 26, 24)});
  BaseItemScript* kitchen = ItemAt(100050);
  ASSERT_TRUE(kitchen && kitchen->CurProducterData);
  ProducterData& model = *kitchen->CurProducterData;
  // Each case gives the product queue and the cells it should turn into. State 0 is the product
  // being made and state 1 a finished one; the index is the product's place in the queue, so with
  // nothing being made the finished ones start at 0.
  struct Case {
    const char* name;
    std::vector<std::pair<int, bool>> queue;  // product, done
    bool making;
    std::vector<std::pair<int, int>> cells;  // state, index
    float shift;
    bool time;
  } cases[] = {
      {"one making, two finished", {{5501, false}, {5502, true}, {5503, true}}, true, {{0, 0}, {1, 1}, {1, 2}}, -0.5f, true},
      {"making only", {{5501, false}}, true, {{0, 0}}, 0.5f, true},
      {"finished only", {{5502, true}, {5503, true}}, false, {{1, 0}, {1, 1}}, -0.5f, false},
  };
  const float spacing = Tables::GlobalFloat(3), v = Tables::GlobalFloat(94);
  // With a spacing of zero, cells lying on top of each other would pass the position checks below.
  ASSERT_GT(spacing, 0) << "cells stand apart";
  for (const Case& k : cases) {
    model.pd.clear();
    for (auto [id, done] : k.queue) model.pd.push_back(std::make_shared<ProductData>(id, done));
    model.is_p = k.making;
    // The current product is the queue's first entry itself, sharing the same object, and not a
    // second ProductData with the same id.
    model.cur_pd = k.making ? model.pd.front() : nullptr;
    model.pd_st = now;
    kitchen->ShowProductSprite();
    UIScript* ui = Holder(kitchen);
    ASSERT_TRUE(ui && ui->productUIInstance) << k.name;
    BaseItemProductUIScript* bubble = ui->productUIInstance.Get();
    // The bubble can still be open from the case before, so it is told to read the changed queue
    // before its cells are counted.
    bubble->Refresh();
    ASSERT_EQ(bubble->_baseItemSpriteBtns.size(), k.cells.size()) << k.name;
    for (std::size_t i = 0; i < k.cells.size(); ++i) {
      BaseItemSpriteButton* cell = bubble->_baseItemSpriteBtns[i].Get();
      ASSERT_TRUE(cell) << k.name;
      EXPECT_EQ(cell->state, k.cells[i].first) << k.name << " cell " << i;
      EXPECT_EQ(cell->index, k.cells[i].second) << k.name << " cell " << i;
      EXPECT_EQ(cell->InstanceId, 100050);
      EXPECT_NEAR(cell->GetTransform().localPosition().x, spacing * static_cast<float>(i), 1e-5) << k.name;
    }
    // Dividing by 0.5 turns the shift into a sign for global 94: -0.5 expects -v and 0.5 expects
    // v. Only the case with a single cell goes to the positive side.
    EXPECT_NEAR(bubble->Scale->GetTransform().localPosition().x, k.shift * (v / 0.5f), 1e-5) << k.name;
    EXPECT_EQ(Shown(bubble, "Container/time"), k.time) << k.name;
  }
  // The time label follows the model's reports: progress 1 hides it, type 1 hides it.
  BaseItemProductUIScript* bubble = Holder(kitchen)->productUIInstance.Get();
  model.pd = {std::make_shared<ProductData>(5501, false)};
  model.is_p = true;
  model.cur_pd = model.pd.front();
  bubble->Refresh();
  auto& events = ZVK::EventManager::Instance();
  // Event 2001 carries the kind of report, the instance id, the progress and the text to show.
  // Half way with "00:30" must reach the label as it is.
  events.Notify(2001, 3, 100050, 0.5f, std::string("00:30"));
  EXPECT_EQ(Text(bubble, "Container/time"), "00:30");
  EXPECT_TRUE(Shown(bubble, "Container/time"));
  // Progress 1 would hide the label if the id were not compared, so this report for an unknown
  // item shows that the bubble listens to its own item alone.
  events.Notify(2001, 3, 999999, 1.0f, std::string("00:00"));
  EXPECT_TRUE(Shown(bubble, "Container/time")) << "another item's report changes nothing";
  events.Notify(2001, 3, 100050, 1.0f, std::string("00:00"));
  EXPECT_FALSE(Shown(bubble, "Container/time"));
  // The report before has hidden the label. Refreshing shows it again for the product still being
  // made, so the next check really tests the report of type 1.
  bubble->Refresh();
  events.Notify(2001, 1, 100050);
  EXPECT_FALSE(Shown(bubble, "Container/time"));
  // An upgrade hides the bubble.
  model.uplv = 1;
  kitchen->ShowProductSprite();
  EXPECT_FALSE(Holder(kitchen)->productUIInstance);
}

// Follows the bubble through a selection: shown when the model is bound, taken away by the tap on
// the producer, and back when the selection is reset. A finished product is put in the queue
// first, so that there is something to show at the end.
TEST_F(Overhead, TheProductBubbleStandsAsideWhileTheKitchenIsSelected) {
  UserData::Instance().SetValue(100, 10, false);
  Load({Rec(100050, 5103, 26, 24)});
  BaseItemScript* kitchen = ItemAt(100050);
  ASSERT_TRUE(kitchen && kitchen->CurProducterData);
  ASSERT_TRUE(Holder(kitchen) && Holder(kitchen)->productUIInstance) << "shown once the model is bound";
  kitchen->CurProducterData->pd = {std::make_shared<ProductData>(5502, true)};
  kitchen->Select();
  kitchen->OnProductorTapUp(true);
  EXPECT_FALSE(Holder(kitchen)->productUIInstance) << "the screen shows the products meanwhile";
  kitchen->ResetSelect(true);
  EXPECT_TRUE(Holder(kitchen)->productUIInstance) << "back when the selection ends, products waiting";
}

TEST_F(Overhead, AutoProductionBubbleFacesByTypeAndTheTimerFadesAway) {
  // The house produces nothing by itself, so its model leaves the bubble to the test.
  Load({Rec(100004, 5002, 10, 20)});
  BaseItemScript* house = ItemAt(100004);
  ASSERT_TRUE(house && house->CurBuildData);
  house->CurBuildData->productInfo = CSVPickup_info::GetPickup_info(2101);
  ASSERT_TRUE(house->CurBuildData->productInfo);
  UIScript* ui = UIScript::Of(*house);
  ASSERT_TRUE(ui);
  // Expected face for each type. Type 6 shows a count out of a maximum with the power part, so 3
  // of 5 reads "3/5". Types 8 and 9 show the gift and the amount, so 2 reads "x2". Type 8 with
  // nothing ready and a time shows the timer, and type 7 shows neither face. A null text is not
  // checked.
  struct Case {
    int type, cur, max;
    const char* time;
    bool bg, power, gift, timer;
    const char* text;
  } cases[] = {
      {6, 3, 5, "", true, true, false, false, "3/5"},
      {6, 0, 1, "", true, true, false, false, "0/1"},
      {8, 2, 1, "", true, false, true, false, "x2"},
      {9, 1, 1, "", true, false, true, false, "x1"},
      {8, 0, 1, "01:10", false, false, false, true, nullptr},
      {7, 0, 1, "", false, false, false, false, nullptr},
  };
  for (const Case& k : cases) {
    // Hidden first because showing an open bubble refreshes it in place, as checked further down;
    // each case should go through a fresh showing.
    ui->HideAutoProductUI();
    ui->ShowAutoProductUI(true, k.type, k.cur, k.max, k.time, 3001);
    BaseItemAutoProducterUIScript* w = ui->autoProductUIInstance.Get();
    ASSERT_TRUE(w) << k.type;
    const std::string label = std::to_string(k.type) + " " + k.time;
    EXPECT_EQ(Shown(w, "Container/bg"), k.bg) << label;
    EXPECT_EQ(Shown(w, "Container/bg_timer"), k.timer) << label;
    if (k.bg) {
      EXPECT_EQ(Shown(w, "Container/bg/power"), k.power) << label;
      EXPECT_EQ(Shown(w, "Container/bg/gift"), k.gift) << label;
    }
    if (k.text) EXPECT_EQ(Text(w, "Container/bg/product"), k.text) << label;
    if (k.timer) EXPECT_EQ(Text(w, "Container/bg_timer/time"), k.time) << label;
    // Only the timer face is set to fade by itself; the faces with something to collect stay.
    EXPECT_EQ(w->fade.isAutoHide, k.timer) << label;
  }
  // A refresh of another type changes nothing; a refresh of the counter updates it.
  ui->HideAutoProductUI();
  ui->ShowAutoProductUI(true, 6, 1, 2, "", 3001);
  BaseItemAutoProducterUIScript* w = ui->autoProductUIInstance.Get();
  // The bubble shows type 6, so this report of type 7 with zero counts must leave "1/2" on it.
  ui->RefreshAutoProductUI(7, 0, 0, "", 0);
  EXPECT_EQ(Text(w, "Container/bg/product"), "1/2");
  ui->ShowAutoProductUI(true, 6, 2, 2, "", 3001);
  EXPECT_EQ(ui->autoProductUIInstance.Get(), w) << "shown again: refreshed in place";
  EXPECT_EQ(Text(w, "Container/bg/product"), "2/2");
  BaseItemSpriteButton* button = w->_baseItemSpriteBtns.front();
  EXPECT_EQ(button->state, 1);
  // A tutorial block starting elsewhere bans the bubble's action; its end lifts the ban.
  ZVK::EventManager::Instance().Notify(4002, true);
  EXPECT_TRUE(button->ban_sprite_function);
  EXPECT_FALSE(button->isActive);
  ZVK::EventManager::Instance().Notify(4002, false);
  EXPECT_FALSE(button->ban_sprite_function);
  EXPECT_TRUE(button->isActive);
  ui->HideAutoProductUI();
  // The widget has already gone back to the pool, so a state left on its button would travel to
  // the next item that receives it.
  EXPECT_EQ(button->state, 0) << "hiding clears the button's state";

  // The timer face stays global 0 seconds, then fades over global 2, then the item hands it back.
  ui->ShowAutoProductUI(true, 8, 0, 1, "00:40", 0);
  w = ui->autoProductUIInstance.Get();
  const float stay = Tables::GlobalFloat(0), fadeFor = Tables::GlobalFloat(2);
  // With a stay of S and a fade of F, the three waits end at about S - 0.25, S + F/2 and S + 1.5F:
  // before the fade, in its middle and well after it. The margins are wider than the 0.1 second
  // step.
  Seconds(stay - 0.25);
  ASSERT_TRUE(ui->autoProductUIInstance);
  EXPECT_FLOAT_EQ(w->fade.alpha, 1);
  Seconds(0.25 + fadeFor / 2);
  ASSERT_TRUE(ui->autoProductUIInstance) << "still fading";
  EXPECT_LT(w->fade.alpha, 1);
  Seconds(fadeFor);
  EXPECT_FALSE(ui->autoProductUIInstance) << "gone after its stay and its fade";
  // Refreshing only updates a bubble that is open. Opening one takes ShowAutoProductUI, so a late
  // report cannot bring back a face that has faded.
  ui->RefreshAutoProductUI(8, 0, 1, "00:30", 0);
  EXPECT_FALSE(ui->autoProductUIInstance) << "a later refresh finds no bubble";
}

TEST_F(Overhead, TheWellsCounterAppearsWhenItHasFilledAndItsTapCollects) {
  UserData& store = UserData::Instance();
  store.SetValue(100, 10, false);
  Load({Rec(100007, 5003, 22, 18)});
  BaseItemScript* well = ItemAt(100007);
  ASSERT_TRUE(well && well->CurBuildData && well->CurBuildData->productInfo);
  BuildData& model = *well->CurBuildData;
  // Seconds the well needs for one fill, taken from the building's table row.
  const int every = model.CSVBuildInfo->time_to_bonus;
  UIScript* ui = UIScript::Of(*well);
  EXPECT_FALSE(ui->autoProductUIInstance) << "nothing ready yet";
  // Jumps the wall clock over a whole fill without running its frames. The 1.1 seconds after it
  // give the model time to notice, as it does not look at every frame.
  now += every + 1;
  Seconds(1.1);
  ASSERT_TRUE(ui->autoProductUIInstance) << "one fill shows the counter";
  BaseItemAutoProducterUIScript* w = ui->autoProductUIInstance.Get();
  EXPECT_EQ(Text(w, "Container/bg/product"), "1/" + model.CSVBuildInfo->curProperty);
  EXPECT_TRUE(Shown(w, "Container/bg/power"));
  now += every + 1;
  Seconds(1.1);
  EXPECT_EQ(Text(w, "Container/bg/product"), "2/" + model.CSVBuildInfo->curProperty) << "refreshed in place";
  // A tap on the counter collects the water and the bubble goes.
  ASSERT_TRUE(city->OnTapSprite(&w->_baseItemSpriteBtns.front()->GetSceneObject(), false));
  // The tap on the counter's button went through the city to the item, which emptied the model's
  // count along with hiding the bubble.
  EXPECT_EQ(model.finshed_p_count, 0);
  EXPECT_FALSE(ui->autoProductUIInstance);
}

TEST_F(Overhead, CollectNotificationFaceAndSpriteTypeFollowLevelCostAndKind) {
  UserData& store = UserData::Instance();
  store.SetValue(100, 1, false);
  // A tree that unlocks at level 1, a stone row that needs a higher level, a box and a field.
  Load({Rec(100010, 4203, 20, 12), Rec(100041, 4204, 29, 12), Rec(100023, 3001, 15, 11, 10, 5), Rec(100008, 5201, 8, 12)});
  // The face is an index into the widget's Sprites and spriteType is the code left on the item,
  // which decides what a tap does. For the tree the face stays 1 while the code goes from -2,
  // short of energy, to 1 once there are 50. The box and the field use one global number for both.
  struct Case {
    const char* name;
    int ind, level, energy;
    int face, spriteType;
  } cases[] = {
      {"tree, energy short", 100010, 5, 0, 1, -2},
      {"tree, energy enough", 100010, 5, 50, 1, 1},
      {"box", 100023, 5, 0, Tables::GlobalInt(54), Tables::GlobalInt(54)},
      {"field", 100008, 5, 0, Tables::GlobalInt(72), Tables::GlobalInt(72)},
  };
  for (const Case& k : cases) {
    store.SetValue(100, k.level, false);
    store.SetValue(102, k.energy, false);
    BaseItemScript* item = ItemAt(k.ind);
    ASSERT_TRUE(item) << k.name;
    // A field needs something growing before it has a quick finish to offer. The price of 0 set
    // here also stays on the model for the check of the free text below.
    if (item->isFarmland && item->CurFarmlandData) {
      item->CurFarmlandData->grow = true;
      item->CurFarmlandData->cur_diam = 0;
    }
    // Hiding first matters: ShowNotificationSprite does nothing and returns false while a bubble
    // is open, and would leave the face of an earlier state.
    item->HideNotificationSprite();
    ASSERT_TRUE(item->ShowNotificationSprite({})) << k.name;
    BaseItemCollectNotificationUIScript* w = Holder(item)->collectNotificationUIInstance.Get();
    ASSERT_TRUE(w && w->curSprite) << k.name;
    EXPECT_EQ(w->curSprite.Get(), w->Sprites[static_cast<std::size_t>(k.face)].Get()) << k.name;
    EXPECT_TRUE(w->curSprite->ActiveSelf()) << k.name;
    EXPECT_EQ(item->CurSpriteType, k.spriteType) << k.name;
    // Faces are children that get switched on and off, and pooled widgets come back with the last
    // one used. Counting the active ones catches a face left on from an earlier item.
    int shownFaces = 0;
    for (auto& f : w->Sprites) shownFaces += f && f->ActiveSelf();
    EXPECT_EQ(shownFaces, 1) << k.name << ": one face at a time";
  }
  // The short cost shows the energy icon, its amount and the red frame.
  store.SetValue(102, 0, false);
  BaseItemScript* tree = ItemAt(100010);
  tree->HideNotificationSprite();
  tree->ShowNotificationSprite({});
  BaseItemCollectNotificationUIScript* w = Holder(tree)->collectNotificationUIInstance.Get();
  ASSERT_TRUE(tree->CurResourceData && !tree->CurResourceData->cost.empty());
  // The tree's cost is a map of item to amount, and the bubble shows the amount of its first
  // entry.
  EXPECT_EQ(Text(w, "Container/cost/num"), std::to_string(tree->CurResourceData->cost.begin()->second));
  EXPECT_EQ(w->curSprite->Locate<engine::SpriteRenderer>()->sprite, w->frame[1]);
  // A free field quick finish reads the "free" tip text.
  BaseItemScript* field = ItemAt(100008);
  field->HideNotificationSprite();
  field->ShowNotificationSprite({});
  // The expected text is Chinese for "free".
  EXPECT_EQ(Text(Holder(field)->collectNotificationUIInstance.Get(), "Container/farm/num"), "免费");
  // Shown again: nothing changes, the first callback stays.
  EXPECT_FALSE(field->ShowNotificationSprite({}));
  EXPECT_TRUE(field->HideNotificationSprite());
  EXPECT_FALSE(field->HideNotificationSprite()) << "true only when one was shown";
}

// The level and the feed in the store are set before Load, because the animal decides to show its
// bubble while its model is being bound.
TEST_F(Overhead, AnAnimalShowsItsFeedOnceItsLevelIsReachedAndNeverFades) {
  UserData& store = UserData::Instance();
  store.SetValue(100, 5, false);
  store.SetValue(4001, 3, false);
  Load({Rec(100052, 4500, 12, 18, 10, 1, 3)});
  BaseItemScript* chick = ItemAt(100052);
  ASSERT_TRUE(chick && chick->CurAnimalData);
  UIScript* ui = Holder(chick);
  ASSERT_TRUE(ui && ui->collectNotificationUIInstance) << "shown at binding, the level being reached";
  BaseItemCollectNotificationUIScript* w = ui->collectNotificationUIInstance.Get();
  EXPECT_EQ(chick->CurSpriteType, Tables::GlobalInt(73));
  int need = 0;
  auto feed = chick->CurAnimalData->GetCostItemCSV(need);
  ASSERT_TRUE(feed);
  // The label reads what the player owns over what one feeding needs, both looked up from the
  // model, so the test does not depend on the table's numbers.
  EXPECT_EQ(Text(w, "Container/animal/num"), std::to_string(store.GetValue(feed->id)) + "/" + std::to_string(need));
  EXPECT_TRUE(Shown(w, "Container/animal/num"));
  EXPECT_FALSE(Shown(w, "Container/animal/time")) << "not producing: no time";
  // Waits one second longer than the stay and the fade that make other notifications disappear.
  // The same widget must still be there at full opacity.
  Seconds(Tables::GlobalFloat(0) + Tables::GlobalFloat(2) + 1);
  EXPECT_EQ(ui->collectNotificationUIInstance.Get(), w);
  EXPECT_FLOAT_EQ(w->fade.alpha, 1) << "the animal face does not fade";
}

TEST_F(Overhead, ALockedItemShowsItsLevelWhateverItsKind) {
  Load({Rec(100041, 4204, 29, 12)});
  BaseItemScript* big = ItemAt(100041);
  ASSERT_TRUE(big && big->DataRow());
  // Below the tree's unlock level.
  UserData::Instance().SetValue(100, big->DataRow()->data_unlock_level - 1, false);
  // One below the unlock level is the highest level at which the item is still locked, so this
  // also checks the edge of the comparison.
  big->ShowNotificationSprite({});
  BaseItemCollectNotificationUIScript* w = Holder(big)->collectNotificationUIInstance.Get();
  ASSERT_TRUE(w);
  EXPECT_EQ(big->CurSpriteType, 0);
  // The expected label is Chinese for "level".
  EXPECT_EQ(Text(w, "Container/locked/lv_label"), "等级");
  EXPECT_EQ(Text(w, "Container/locked/lv"), std::to_string(big->DataRow()->data_unlock_level));
}

TEST_F(Overhead, DeselectingHidesTheNotificationOfAllButAnimals) {
  UserData::Instance().SetValue(100, 5, false);
  Load({Rec(100023, 3001, 15, 11, 10, 5), Rec(100052, 4500, 12, 18, 10, 1, 3)});
  BaseItemScript* box = ItemAt(100023);
  BaseItemScript* chick = ItemAt(100052);
  ASSERT_TRUE(box && chick);
  ASSERT_TRUE(box->ShowNotificationSprite({}));
  for (BaseItemScript* item : {box, chick}) {
    // Both items go through the same selection and deselection. The box's bubble was shown by hand
    // above; the animal's came up at binding, as its level is reached.
    item->Select();
    item->ResetSelect(true);
  }
  EXPECT_FALSE(Holder(box)->collectNotificationUIInstance);
  EXPECT_TRUE(Holder(chick)->collectNotificationUIInstance);
}

TEST_F(Overhead, NotificationFadesAfterItsStayAndCallsBackOnce) {
  UserData::Instance().SetValue(100, 5, false);
  Load({Rec(100023, 3001, 15, 11, 10, 5)});
  BaseItemScript* box = ItemAt(100023);
  ASSERT_TRUE(box && box->renderer);
  int calls = 0;
  ASSERT_TRUE(box->ShowNotificationSprite([&calls] { ++calls; }));
  const float stay = Tables::GlobalFloat(0), fadeFor = Tables::GlobalFloat(2);
  // The extra 0.3 seconds cover the rounding to whole steps. The further five seconds leave room
  // for a second callback, which would raise the count to 2.
  Seconds(stay + fadeFor + 0.3);
  EXPECT_EQ(calls, 1);
  Seconds(5);
  EXPECT_EQ(calls, 1) << "called back once";
}

// ---------------- taps ----------------

TEST_F(Overhead, AMouseClickOnTheTimerReachesItsItem) {
  UserData& store = UserData::Instance();
  store.SetValue(100, 10, false);
  // Unlike the other tap tests, this one sends real mouse events instead of calling OnTapSprite,
  // so it needs an event system in the scene.
  engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  Load({Rec(100004, 5002, 16, 14)});
  auto terrain = ground->hooks.loadText.Install([](const std::string& path, const std::string& suffix) -> std::optional<std::string> {
    std::string t = citytest::ReadFile(std::string(GAME_PACKAGED_DIR) + "/Resources/" + path + suffix);
    if (t.empty()) return std::nullopt;
    return t;
  });
  // Drives the world from the frames. The test goes on only when the camera manager is no longer
  // frozen, and fails here if that has not happened within 400 frames.
  engine::SceneObject::Create("World")->AddComponent<WorldTicker>();
  ASSERT_TRUE(backend.RunUntil([&] { return !cameraManager->_isFreeze; }, 400));
  BaseItemScript* house = ItemAt(100004);
  ASSERT_TRUE(house && house->CurBuildData);
  house->CurBuildData->uplv = 1;
  house->CurBuildData->uplv_st = now - 10;
  Seconds(1.1);
  UIScript* ui = Holder(house);
  ASSERT_TRUE(ui && ui->timerUIInstance);
  engine::SceneObject* bg = ui->timerUIInstance->GetSceneObject().Find("Container/bg");
  ASSERT_TRUE(bg);
  // The click is aimed at the middle of the bubble as drawn. The point is worked out after the
  // last wait, since a later camera move would make it miss.
  const engine::Vector3 p = camera->WorldToScreenPoint(bg->GetTransform().position());
  auto mouse = [](engine::InputEvent::Kind kind, engine::Vector2 at) {
    engine::InputEvent e;
    e.kind = kind;
    e.position = at;
    engine::Input::Queue(e);
  };
  mouse(engine::InputEvent::Kind::MouseMove, {p.x, p.y});
  mouse(engine::InputEvent::Kind::MouseDown, {p.x, p.y});
  // Queued events are taken up when a frame runs. The press and the release are put into different
  // frames, so the button is seen held down before it is let go.
  backend.Frame();
  backend.Advance(16);
  mouse(engine::InputEvent::Kind::MouseUp, {p.x, p.y});
  backend.RunFrames(2);
  EXPECT_EQ(buyTip, 1014) << "the click on the bubble offers the quick finish";
  EXPECT_TRUE(house->CurBuildData->isUpgrading()) << "nothing is bought before the confirm";
}

TEST_F(Overhead, TapOnAnUpgradingBuildingsTimerOffersTheQuickFinish) {
  UserData& store = UserData::Instance();
  store.SetValue(100, 10, false);
  Load({Rec(100004, 5002, 10, 20), Rec(100050, 5103, 26, 24)});
  struct Case {
    const char* name;
    int ind;
    double elapsed;
    int diamonds;
    bool finished;
  } cases[] = {
      {"house, enough diamonds", 100004, 10, 500, true},
      {"house, too few diamonds", 100004, 10, 0, false},
      {"kitchen with finished products waiting", 100050, 100, 500, true},
  };
  for (const Case& k : cases) {
    BaseItemScript* item = ItemAt(k.ind);
    ASSERT_TRUE(item) << k.name;
    // A producer keeps its building data in its ProducterData, which derives from BuildData; other
    // buildings use CurBuildData. The rest of the case works on the shared base.
    BuildData* model = item->CurProducterData ? static_cast<BuildData*>(item->CurProducterData.get()) : item->CurBuildData.get();
    ASSERT_TRUE(model) << k.name;
    // A finished product waits in the kitchen on purpose: tapping the timer must still offer the
    // quick finish and not collect the product.
    if (item->CurProducterData) item->CurProducterData->pd = {std::make_shared<ProductData>(5501, true)};
    // The level, its table row and the upgrade are set anew in each case. The house appears twice,
    // and its first case ends with the upgrade finished and a higher level.
    model->lv = 10;
    model->CSVBuildInfo = CSVBuild_info::GetBuild_info(item->id(), 10);
    model->uplv = 1;
    model->uplv_st = now - k.elapsed;
    store.SetValue(103, k.diamonds, false);
    const int lvBefore = model->lv;
    const int price = playerdata::models::QuickFinishPrice(model->GetCurTimeLeast());
    // A price of 0 would finish the upgrade without asking, and there would be no confirm to test.
    ASSERT_GT(price, 0) << k.name;
    item->ShowTimerSprite("--", price);
    BaseItemTimerScript* timer = Holder(item)->timerUIInstance.Get();
    ASSERT_TRUE(timer && !timer->_baseItemSpriteBtns.empty()) << k.name;
    buyTip = 0;
    tipIds.clear();
    ASSERT_TRUE(city->OnTapSprite(&timer->_baseItemSpriteBtns.front()->GetSceneObject(), false)) << k.name;
    EXPECT_EQ(buyTip, 1014) << k.name;
    EXPECT_EQ(buyPrice, price) << k.name;
    ASSERT_TRUE(buyConfirm) << k.name;
    // Answers the question as the player would. Enough diamonds give tip 1003, take the price and
    // raise the level; with none, tip 1002 comes and the upgrade goes on.
    buyConfirm();
    if (k.finished) {
      EXPECT_EQ(store.GetValue(103), k.diamonds - price) << k.name;
      EXPECT_EQ(tipIds, std::vector<int>{1003}) << k.name;
      EXPECT_FALSE(model->isUpgrading()) << k.name;
      EXPECT_GT(model->lv, lvBefore) << k.name;
    } else {
      EXPECT_EQ(store.GetValue(103), k.diamonds) << k.name << ": nothing taken";
      EXPECT_EQ(tipIds, std::vector<int>{1002}) << k.name;
      EXPECT_TRUE(model->isUpgrading()) << k.name;
    }
  }
}

TEST_F(Overhead, AQuickFinishThatCostsNothingRunsAtOnce) {
  UserData& store = UserData::Instance();
  store.SetValue(100, 10, false);
  store.SetValue(103, 3, false);
  Load({Rec(100004, 5002, 10, 20)});
  BaseItemScript* house = ItemAt(100004);
  BuildData& model = *house->CurBuildData;
  model.uplv = 1;
  // The upgrade should have ended five seconds ago, but no frame has run since, so the model still
  // counts as upgrading. With no time left there is nothing to pay.
  model.uplv_st = now - model.CSVBuildInfo->build_time - 5;
  const int xpBefore = store.GetValue(101);
  house->OnBuildingSpriteTapUp();
  EXPECT_EQ(buyTip, 0) << "no confirm for a free finish";
  EXPECT_EQ(store.GetValue(103), 3);
  EXPECT_EQ(tipIds, std::vector<int>{1003});
  EXPECT_FALSE(model.isUpgrading());
  // Level and experience are weighed together, because a level gained may start the experience
  // again: going from level 10 with 50 to level 11 with 20 is 10,050 against 11,020 and still
  // counts as a gain.
  EXPECT_GT(store.GetValue(101) + store.GetValue(100) * 1000, xpBefore + 10 * 1000) << "the upgrade's experience is given";
}

TEST_F(Overhead, ProductCellTapsCollectAFinishedProductOrSelectTheBuilding) {
  UserData& store = UserData::Instance();
  store.SetValue(100, 10, false);
  Load({Rec(100050, 5103, 26, 24)});
  BaseItemScript* kitchen = ItemAt(100050);
  ProducterData& model = *kitchen->CurProducterData;
  model.pd = {std::make_shared<ProductData>(5502, true)};
  model.is_p = false;
  model.cur_pd = nullptr;
  kitchen->ShowProductSprite();
  BaseItemProductUIScript* bubble = Holder(kitchen)->productUIInstance.Get();
  ASSERT_TRUE(bubble);
  bubble->Refresh();
  ASSERT_EQ(bubble->_baseItemSpriteBtns.size(), 1u);
  BaseItemSpriteButton* cell = bubble->_baseItemSpriteBtns.front().Get();
  // A selected producer ignores its cells.
  kitchen->isSelecting = true;
  // While the kitchen is selected a tap on a cell must not collect, so the finished product stays
  // in the queue.
  kitchen->OnSelectItemSpriteClick(*cell);
  EXPECT_EQ(model.pd.size(), 1u);
  kitchen->isSelecting = false;
  // Collected products are counted in the store under their own product id.
  const int before = store.GetValue(5502);
  ASSERT_TRUE(city->OnTapSprite(&cell->GetSceneObject(), false));
  EXPECT_EQ(store.GetValue(5502), before + 1) << "the product is the player's";
  EXPECT_TRUE(model.pd.empty());
  EXPECT_FALSE(Holder(kitchen)->productUIInstance) << "the last product hides the bubble";
}

TEST_F(Overhead, SpriteTapsPerKindAndCode) {
  UserData& store = UserData::Instance();
  store.SetValue(100, 5, false);
  Load({Rec(100010, 4203, 20, 12), Rec(100023, 3001, 15, 11, 10, 5)});
  BaseItemScript* tree = ItemAt(100010);
  BaseItemScript* box = ItemAt(100023);
  ASSERT_TRUE(tree && box);
  int queued = 0;
  // Stands in for the scene's collect queue. It counts the requests and accepts them, so an item
  // behaves as queued while nothing is really collected.
  auto queue = BaseItemScript::Scene().queueCollect.Install([&queued](BaseItemScript&) {
    ++queued;
    return true;
  });
  auto buttonGo = engine::SceneObject::Create("button");
  BaseItemSpriteButton& button = *buttonGo->AddComponent<BaseItemSpriteButton>();
  // Each case sets the item's code by hand and taps. Code 1 queues the item and makes it inactive;
  // the other codes give at most a tip. The same code can mean different things by kind, so 0 on a
  // box is the locked tip.
  struct Case {
    const char* name;
    BaseItemScript* item;
    int code;
    std::vector<int> tips;
    int queued;
    bool inactive;
  } cases[] = {
      {"resource 5: nothing", tree, 5, {}, 0, false},
      {"resource short of energy", tree, -2, {1001}, 0, false},
      {"resource short of an item", tree, -1, {1007}, 0, false},
      {"resource collectable", tree, 1, {}, 1, true},
      {"box collectable", box, 1, {}, 1, true},
      {"box locked", box, 0, {1012}, 0, false},
  };
  for (const Case& k : cases) {
    tipIds.clear();
    queued = 0;
    // A collectable tap leaves the item inactive, and an inactive item does not act on taps, so it
    // is woken before every case.
    k.item->isActive = true;
    k.item->CurSpriteType = k.code;
    k.item->OnSelectItemSpriteClick(button);
    EXPECT_EQ(tipIds, k.tips) << k.name;
    EXPECT_EQ(queued, k.queued) << k.name;
    EXPECT_EQ(!k.item->isActive, k.inactive) << k.name;
  }
  // A box that does not fit the storage says so whatever its bubble shows.
  UserData::CurVolume = UserData::VolumeMax;
  for (int code : {0, 1, -1}) {
    tipIds.clear();
    box->isActive = true;
    box->CurSpriteType = code;
    // The storage is full here, and that check comes before the code: even a box that shows as
    // collectable gives tip 1504 and is not taken.
    EXPECT_FALSE(box->OnBoxSpriteTap());
    EXPECT_EQ(tipIds, std::vector<int>{1504}) << code;
  }
  // An inactive item only bounces; a tutorial ban on the action shows the blocked tip.
  tipIds.clear();
  tree->isActive = true;
  button.ban_sprite_function = true;
  // The tree still has code 1 and would be queued, but the ban on the button wins and tip 1510
  // appears.
  tree->OnSelectItemSpriteClick(button);
  EXPECT_EQ(tipIds, std::vector<int>{1510});
}

TEST_F(Overhead, CallingBackAShipOrAnAltarAndQuickGrowingAFieldAskForDiamonds) {
  UserData& store = UserData::Instance();
  store.SetValue(100, 20, false);
  Load({Rec(100030, 5019, 14, 1), Rec(100040, 5020, 31, 19), Rec(100008, 5201, 8, 12)});
  BaseItemScript* ship = ItemAt(100030);
  BaseItemScript* altar = ItemAt(100040);
  BaseItemScript* field = ItemAt(100008);
  ASSERT_TRUE(ship && ship->CurTradeData && altar && altar->CurAltarData && field && field->CurFarmlandData);
  auto buttonGo = engine::SceneObject::Create("button");
  BaseItemSpriteButton& button = *buttonGo->AddComponent<BaseItemSpriteButton>();
  field->CurFarmlandData->cur_diam = 6;
  // The tip and price are what the question should carry, and done tells whether the call back
  // worked, which for both models means that state is 1.
  struct Case {
    const char* name;
    BaseItemScript* item;
    int tip, price;
    std::function<bool()> done;
  } cases[] = {
      {"ship", ship, 1018, ship->CurTradeData->CSVTradeInfo ? ship->CurTradeData->CSVTradeInfo->callBalc_dia : 0,
       [ship] { return ship->CurTradeData->state == 1; }},
      {"altar", altar, 1016, altar->CurAltarData->CSVAltarInfo ? altar->CurAltarData->CSVAltarInfo->callBalc_dia : 0,
       [altar] { return altar->CurAltarData->state == 1; }},
  };
  // Both are away: the call-back bubble shows only then.
  ship->CurTradeData->state = 0;
  altar->CurAltarData->state = 0;
  for (const Case& k : cases) {
    // The order counts: with no diamonds the call back fails and leaves the item away, so the
    // second round can use the same item with 100.
    for (int diamonds : {0, 100}) {
      k.item->isActive = true;
      k.item->ShowTimerSprite("10:00", k.price);
      EXPECT_FALSE(Shown(Holder(k.item)->timerUIInstance.Get(), "Container/bg/bar")) << k.name << ": no upgrade, no bar";
      store.SetValue(103, diamonds, false);
      buyTip = 0;
      tipIds.clear();
      k.item->OnSelectItemSpriteClick(button);
      EXPECT_EQ(buyTip, k.tip) << k.name;
      EXPECT_EQ(buyPrice, k.price) << k.name;
      ASSERT_TRUE(buyConfirm) << k.name;
      buyConfirm();
      if (diamonds < k.price) {
        EXPECT_EQ(tipIds, std::vector<int>{1002}) << k.name;
        EXPECT_EQ(store.GetValue(103), diamonds) << k.name;
        EXPECT_TRUE(Holder(k.item)->timerUIInstance) << k.name;
      } else {
        EXPECT_EQ(store.GetValue(103), diamonds - k.price) << k.name;
        EXPECT_TRUE(k.done()) << k.name;
        EXPECT_FALSE(Holder(k.item)->timerUIInstance) << k.name << ": called back, its timer goes";
      }
    }
  }
  // The field is deselected at once and grown when the player confirms.
  int released = 0;
  // Counts the requests to drop the selection. One is expected as soon as the field is tapped,
  // before the question is answered.
  auto release = BaseItemScript::Scene().releaseCurSelectItem.Install([&released](BaseItemScript&) { ++released; });
  field->CurFarmlandData->Seed(4001);
  field->CurFarmlandData->cur_diam = 6;  // the price shown
  store.SetValue(103, 1000, false);
  field->isActive = true;
  field->OnSelectItemSpriteClick(button);
  EXPECT_EQ(buyTip, 1508);
  EXPECT_EQ(buyPrice, 6);
  EXPECT_EQ(released, 1) << "deselected before the answer";
  ASSERT_TRUE(buyConfirm);
  // The confirm pays what remains of the timer then.
  const int price = field->CurFarmlandData->QuickFinishPriceNow();
  // The question showed the stored price of 6, while the confirm works out the price again from
  // the time left. The expected balance below therefore uses the second figure.
  EXPECT_GT(price, 0);
  buyConfirm();
  EXPECT_EQ(store.GetValue(103), 1000 - price);
  EXPECT_TRUE(field->CurFarmlandData->is_grow_finish);
}

// ---------------- the point tip that hands itself back ----------------

TEST_F(Overhead, ThePointTipHandsItselfBackAndItsHolderLetsGoOfIt) {
  Load({Rec(100004, 5002, 10, 20), Rec(100007, 5003, 22, 18)});
  BaseItemScript* a = ItemAt(100004);
  BaseItemScript* b = ItemAt(100007);
  ASSERT_TRUE(a && b);
  a->ShowPointTipSprite();
  UIScript* ua = Holder(a);
  ASSERT_TRUE(ua && ua->pointTipUIInstance);
  // Kept as a raw pointer to recognise the object later. It stays good after the tip is handed
  // back because the pool holds on to it.
  BaseItemPointTipsUI* tip = ua->pointTipUIInstance.Get();
  Seconds(Tables::GlobalFloat(51) + 0.2);
  EXPECT_FALSE(ua->pointTipUIInstance) << "the holder learnt that its tip went back to the pool";
  EXPECT_FALSE(tip->GetSceneObject().ActiveSelf());
  // The pool gives the same object to the next item.
  b->ShowPointTipSprite();
  UIScript* ub = Holder(b);
  ASSERT_TRUE(ub && ub->pointTipUIInstance);
  EXPECT_EQ(ub->pointTipUIInstance.Get(), tip) << "the pool reused the tip";
  // From here on the tip belongs to the second item. Hiding it and tearing down through the first
  // holder must return nothing, or the pool would take the tip away while the second item still
  // shows it.
  const int before = handedBack;
  ua->ShowPointTipUI(false);
  ua->DoDestory();
  EXPECT_EQ(handedBack, before) << "the first holder hands back nothing that is not its own";
  EXPECT_TRUE(tip->GetSceneObject().ActiveSelf());
  EXPECT_EQ(ub->pointTipUIInstance.Get(), tip);
  EXPECT_EQ(tip->baseitem.Get(), b);
  // Showing it again restarts it; over a product bubble it stands 2 units higher.
  b->ShowPointTipSprite();
  EXPECT_EQ(ub->pointTipUIInstance->timer, 0);
}

TEST_F(Overhead, ThePointTipStandsHigherOverAProductBubble) {
  UserData::Instance().SetValue(100, 10, false);
  Load({Rec(100050, 5103, 26, 24)});
  BaseItemScript* kitchen = ItemAt(100050);
  UIScript* ui = UIScript::Of(*kitchen);
  // The kitchen shows its product bubble by itself once bound, so it is closed first to measure
  // the tip's normal height.
  ui->ShowProductUI(false);
  ui->ShowPointTipUI(true);
  const float low = ui->pointTipUIInstance->Container->GetTransform().localPosition().y;
  ui->ShowProductUI(true);
  EXPECT_FALSE(ui->pointTipUIInstance) << "the product bubble hides the point tip";
  // The tip has to be asked for again, since opening the product bubble closed it. This time it is
  // placed with the bubble there and stands two units above the height measured before.
  ui->ShowPointTipUI(true);
  EXPECT_NEAR(ui->pointTipUIInstance->Container->GetTransform().localPosition().y, low + 2, 1e-5);
}

// ---------------- overflow boxes ----------------

TEST_F(Overhead, AnOverflowBoxStaysHiddenUntilItsIconLands) {
  UserData& store = UserData::Instance();
  store.SetValue(100, 5, false);
  Load({Rec(100004, 5002, 10, 20)});
  BaseItemScript* house = ItemAt(100004);
  IntDict over;
  over.insert(3001, 2);
  ASSERT_TRUE(house->CreateOverBox(over));
  BaseItemScript* box = nullptr;
  // The list is searched for the box because CreateOverBox does not give it back. The map was
  // loaded with the house alone, so a box found here is the dropped one.
  for (BaseItemScript* i : city->GetAllItems())
    if (i && i->isBox) box = i;
  ASSERT_TRUE(box) << "a box was dropped";
  ASSERT_TRUE(box->Container);
  EXPECT_FALSE(box->Container->ActiveSelf()) << "hidden while the icon flies";
  EXPECT_FALSE(box->boxCollider && static_cast<engine::Component*>(box->boxCollider)->Enabled()) << "and not to be picked";
  // Global 50 is the length of the flight. The first wait stops half way, when the box must still
  // be hidden; the second completes it with 0.3 seconds to spare.
  Seconds(Tables::GlobalFloat(50) * 0.5);
  EXPECT_FALSE(box->Container->ActiveSelf());
  Seconds(Tables::GlobalFloat(50) * 0.5 + 0.3);
  EXPECT_TRUE(box->Container->ActiveSelf()) << "shown once the icon landed";
  EXPECT_TRUE(box->boxCollider && static_cast<engine::Component*>(box->boxCollider)->Enabled());
}

TEST_F(Overhead, ClearingTheMapLandsAFlyingIconOnceAndHandsItBack) {
  Load({Rec(100004, 5002, 10, 20)});
  BaseItemScript* house = ItemAt(100004);
  int landed = 0;
  // Starts the flying icon directly, with the item it shows, where it starts, where it lands and
  // what to call on landing, so no box is involved.
  BaseItemOverUI* box = UIScript::Of(*house)->ShowOverUI(3001, {10, 1, 20}, {12, 0.3f, 22}, [&landed] { ++landed; });
  ASSERT_TRUE(box);
  Seconds(0.5);
  // Event 1000 clears the map while the icon is in the air. The landing must be reported right
  // then, because whatever waits for the callback would otherwise stay unfinished.
  ZVK::EventManager::Instance().Notify(1000);
  EXPECT_EQ(landed, 1);
  EXPECT_FALSE(box->GetSceneObject().ActiveSelf()) << "handed back at once";
  // Long enough for a flight still running to end and call back a second time.
  Seconds(5);
  EXPECT_EQ(landed, 1) << "never twice";
}

}  // namespace
