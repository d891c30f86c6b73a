// The reward fly-out: how a reward splits into icons, what the counters are
// told as the icons land, the in-flight cap, and icons lost on the way.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/device/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Widgets.h"
#include "framework/core/EventDefine.h"
#include "tests/playerdata/PlayerDataFixture.h"
#include "ui/feedback/UIEffectSystem.h"
#include "ui/feedback/UIRewardTool.h"
#include "ui/manager/UIBase.h"

namespace {

// Flies rewards through UIRewardTool on a headless effect layer and checks the store, the events
// and the icon counts afterwards. The fixture stands in for the icon pool, sprite paths and sound
// through the tool's hooks, and for the top bar through a listener that answers a request for a
// target position. A test sets a stored value, calls the tool, then steps the runtime so the icons
// travel. What the counters were told is read back from the MenuDoSliderEffect events, while
// IconsInScene shows whether the flights were counted out again. The split arithmetic is checked
// separately, without a scene.
std::string Read(const std::string& rel) {
  std::ifstream in(std::string(GAME_CONTENT_DIR) + "/" + rel);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

constexpr int kNoRow = 9999;  // an item without a data_info row

// Hooks and listeners capture this fixture, so the order in SetUp and TearDown matters: component
// types are registered before a template is instantiated, and the effect layer is started before
// the tool flies anything into its root.
class RewardFlyOut : public pdtest::PlayerData {
 protected:
  void SetUp() override {
    pdtest::PlayerData::SetUp();
    engine::RegisterWidgetTypes();
    engine::ComponentRegistry::Register<UIWidgetBinds>("UIWidgetBinds");
    RegisterRewardIconComponents();
    panel = engine::Instantiate(engine::ObjectTemplate::FromJsonText(Read("templates/ui/panels/UIEffectSystem.prefab"), "fx"));
    ASSERT_TRUE(panel);
    UIEffectSystem::Instance().DoStart(panel->Locate<UIWidgetBinds>());
    ASSERT_NE(UIEffectSystem::Instance().GetRoot(), nullptr);
    target = engine::SceneObject::CreateRect("Diamond");
    target->GetTransform().SetPosition({900, 500, 0});
    iconOne = engine::ObjectTemplate::FromJsonText(Read("templates/ui/UIFlyIcon.prefab"), "fly icon");
    iconTwo = engine::ObjectTemplate::FromJsonText(Read("templates/ui/UIFlyIconExp.prefab"), "exp icon");
    UIRewardTool::Hooks& h = UIRewardTool::hooks;
    // Counts a take before looking at what is handed out, so a broken template is still counted.
    // The bare object carries no icon component and is not parented, which drives the tool down
    // its set-up failure path.
    tokens.push_back(h.takeIcon.Install([this](int asset, engine::Vector3 pos, engine::Transform* parent) {
      ++taken;
      if (brokenTemplate) return engine::Ref<engine::SceneObject>(engine::SceneObject::CreateRect("bare"));
      auto go = engine::Instantiate(asset == UIRewardTool::kIconOneAsset ? iconOne : iconTwo, parent);
      go->GetTransform().SetPosition(pos);
      return go;
    }));
    // Stands in for the pool by switching the icon off instead of destroying it. The count rises
    // even for a null reference; the guard protects just the deactivation.
    tokens.push_back(h.returnIcon.Install([this](engine::Ref<engine::SceneObject> go) {
      ++returned;
      if (go) go->SetActive(false);
    }));
    tokens.push_back(h.iconPath.Install([](int id) -> std::optional<std::string> {
      if (id == kNoRow) return std::nullopt;
      return "Sprites/Items/" + std::to_string(id);
    }));
    tokens.push_back(h.playSound.Install([this](int id) { sounds.push_back(id); }));
    // Plays the top bar's part. The reply is sent from inside the request, so the tool has its
    // target before its own Notify returns. The kind is recorded even when no answer is given,
    // which makes kinds a log of icons asked for, in launch order.
    ZVK::EventManager::Instance().AddEventListener(
        EventDefine::RewardGetFlyIconTargetPos,
        ZVK::EventManager::EventDelegate::Keyed(this, 1, [this](const ZVK::EventArgs& a) {
          kinds.push_back(std::any_cast<eRewardType>(a[0]));
          if (answer && target)
            ZVK::EventManager::Instance().Notify(EventDefine::MenuFlyIconTargetPos, &target->GetTransform());
        }));
    Spy({EventDefine::MenuDoSliderEffect, EventDefine::PreLevelUp});
    tool = UIRewardTool::Instance();
    engine::Runtime::Step(0.016f);  // the tool starts listening
  }
  // The listener and hooks hold a pointer to this fixture and must be gone before it is. The tool
  // is destroyed while the tokens are still held, so anything it does on the way out still meets
  // the test's hooks.
  void TearDown() override {
    ZVK::EventManager::Instance().RemoveAllEventListener(EventDefine::RewardGetFlyIconTargetPos);
    if (tool) engine::DestroyImmediate(tool->GetSceneObject());
    tokens.clear();
    pdtest::PlayerData::TearDown();
  }
  // Steps in fixed 0.02 s frames, so one second is about 50 frames and results do not hang on the
  // machine's speed.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 0.02f) engine::Runtime::Step(0.02f);
  }
  // Gives the values in landing order for every kind of reward since the events were last cleared.
  // Tests that mix kinds filter on the first argument instead.
  std::vector<int> Landed() const {
    std::vector<int> out;
    for (const auto& e : Events(EventDefine::MenuDoSliderEffect)) out.push_back(std::any_cast<int>(e.args[1]));
    return out;
  }

  engine::Ref<engine::SceneObject> panel, target;
  engine::ObjectTemplate iconOne, iconTwo;
  std::vector<engine::HookToken> tokens;
  std::vector<int> sounds;
  std::vector<eRewardType> kinds;
  int taken = 0, returned = 0;
  // Read when a hook or listener runs, not when it is installed, so a test can flip them between
  // cases.
  bool answer = true, brokenTemplate = false;
  UIRewardTool* tool = nullptr;
};

// Values with a stored total count upwards from the old one: 25 diamonds on 50 give a share of 2,
// so nine icons carry 52 to 68 and the tenth jumps to 75 to absorb the remainder. Items have no
// such total: 23 give 2, 4 up to 18, and the last carries 23 - 18 = 5.
TEST(RewardSplit, IconsAndTheValuesTheyCarry) {
  struct Case {
    const char* name;
    int id, n, old, inFlight;
    std::vector<int> values, indexes;
  } cases[] = {
      {"7 diamonds fly as 7 of 1", 103, 7, 50, 0, {51, 52, 53, 54, 55, 56, 57}, {1, 2, 3, 4, 5, 6, 7}},
      {"100 diamonds as 10 of 10", 103, 100, 0, 0, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"25 diamonds: the last carries the stored 75", 103, 25, 50, 0, {52, 54, 56, 58, 60, 62, 64, 66, 68, 75},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"diamonds queue behind icons in flight", 103, 3, 0, 4, {1, 2, 3}, {5, 6, 7}},
      {"energy starts at index 1 whatever flies", 102, 3, 0, 4, {1, 2, 3}, {1, 2, 3}},
      {"crowded: one icon with the stored value", 103, 50, 10, 11, {60}, {12}},
      {"5 items: share 0, the last carries all", 1001, 5, 0, 0, {0, 0, 0, 0, 5}, {1, 2, 3, 4, 5}},
      {"23 items: ten, the last carries the rest", 1001, 23, 0, 0, {2, 4, 6, 8, 10, 12, 14, 16, 18, 5},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    const bool value = c.id <= 103;
    // Ids up to 103 pass the total after the grant, such as 50 + 25 = 75. Items pass 0, because
    // their last icon is worked out from the amount alone.
    const UIRewardTool::Flight f = UIRewardTool::Split(c.id, c.n, c.old, value ? c.old + c.n : 0, c.inFlight, 10);
    EXPECT_EQ(f.values, c.values) << c.name;
    EXPECT_EQ(f.indexes, c.indexes) << c.name;
    EXPECT_EQ(f.count, static_cast<int>(c.values.size())) << c.name;
  }
}

// The store jumps to 75 in the call itself, while the counter climbs as icons land. The last icon
// must carry the stored value, or the counter would stop at 70.
TEST_F(RewardFlyOut, DiamondsAreStoredAtOnceAndTheCounterEndsAtTheStoredValue) {
  store->SetValue(103, 50, false);
  tool->FlyRewardIcon(true, {100, 100, 0}, 103, 25, false);
  EXPECT_EQ(UserData::Diam(), 75);  // before any icon moves
  EXPECT_EQ(tool->IconsInScene, 10);
  Run(4.5f);
  EXPECT_EQ(Landed(), (std::vector<int>{52, 54, 56, 58, 60, 62, 64, 66, 68, 75}));
  EXPECT_EQ(tool->IconsInScene, 0);
  EXPECT_EQ(returned, 10);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), UIRewardTool::kFlySound), 10);
}

TEST_F(RewardFlyOut, ItemsAreBookedOnlyWhenAskedAndNothingBelowOne) {
  struct Case {
    int n;
    bool notify;
    int booked, icons;
  } cases[] = {{5, true, 5, 5}, {5, false, 0, 5}, {0, true, 0, 0}, {-3, true, 0, 0}};
  for (const Case& c : cases) {
    sounds.clear();
    // The store and the take count carry over from case to case, so differences are compared.
    const int before = store->GetValue(1001);
    const int madeBefore = taken;
    tool->FlyRewardIcon(true, {0, 0, 0}, 1001, c.n, c.notify);
    EXPECT_EQ(store->GetValue(1001) - before, c.booked) << c.n << c.notify;
    EXPECT_EQ(taken - madeBefore, c.icons) << c.n;
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), UIRewardTool::kItemSound), c.icons) << c.n;
    // Lands this case's icons before the next one starts; leftovers would count towards the
    // in-flight cap and could cut a later case to one icon.
    Run(4);
  }
  EXPECT_EQ(tool->IconsInScene, 0);
}

// Inserted as 103, 101, 1001 but flown in id order: 20 experience makes ten icons, 5 diamonds make
// five. The value entries are taken out of the caller's dictionary, while the item entry stays in
// it although it has been booked.
TEST_F(RewardFlyOut, ADictionaryFliesByIdAndLeavesTheCallerItsItems) {
  const int exp = UserData::Exp(), diam = UserData::Diam(), items = store->GetValue(1001);
  IntDict rewards;
  rewards.insert(103, 5);
  rewards.insert(101, 20);
  rewards.insert(1001, 3);
  tool->FlyRewardIcon(false, {0, 0, 0}, &rewards);
  std::vector<eRewardType> want(10, eRewardType::Exp);
  want.insert(want.end(), 5, eRewardType::Diamond);
  want.push_back(eRewardType::Item);  // 15 already in flight: the items show as one icon
  EXPECT_EQ(kinds, want);
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_TRUE(rewards.contains(1001));
  EXPECT_GE(UserData::Exp() + (UserData::Level() > 1 ? 1000 : 0), exp);  // levels may roll the exp over
  EXPECT_EQ(UserData::Diam(), diam + 5);
  EXPECT_EQ(store->GetValue(1001), items + 3);  // booked once
  Run(5);
  EXPECT_EQ(tool->IconsInScene, 0);
}

// The stored 40 already includes the 10, so the count has to start from 40 - 10 = 30 and run 31 to
// 40. Ten diamonds in flight do not exceed the cap, so the two items still get an icon each,
// twelve in total.
TEST_F(RewardFlyOut, ShowingBookedRewardsWritesNothing) {
  store->SetValue(103, 40, false);  // a collect already booked 10 of them
  const int items = store->GetValue(1001);
  IntDict rewards;
  rewards.insert(1001, 2);
  rewards.insert(103, 10);
  tool->ShowRewardIcons({0, 0, 0}, rewards);
  EXPECT_EQ(UserData::Diam(), 40);
  EXPECT_EQ(store->GetValue(1001), items);
  EXPECT_EQ(kinds.front(), eRewardType::Diamond);
  Run(5);
  std::vector<int> diamonds;
  for (const auto& e : Events(EventDefine::MenuDoSliderEffect))
    if (std::any_cast<eRewardType>(e.args[0]) == eRewardType::Diamond) diamonds.push_back(std::any_cast<int>(e.args[1]));
  EXPECT_EQ(diamonds, (std::vector<int>{31, 32, 33, 34, 35, 36, 37, 38, 39, 40}));
  EXPECT_EQ(Landed().size(), 12u);
  EXPECT_EQ(tool->IconsInScene, 0);
}

TEST_F(RewardFlyOut, PreLevelUpComesBeforeTheExperienceIsWritten) {
  Serve("level_info", {"id", "exp"}, {{"1", "100"}, {"2", "300"}});
  store->SetValue(100, 1, false);
  const int need = store->GetNextLevelExp();
  ASSERT_EQ(need, 100);
  tool->FlyRewardIcon(true, {0, 0, 0}, 101, 1, false);  // short of the level: nothing raised
  EXPECT_TRUE(Events(EventDefine::PreLevelUp).empty());
  store->SetValue(101, need - 5, false);
  int seen = -1;
  // Samples the experience from inside the event. Seeing 95 proves the event is raised before the
  // write, since 95 + 20 would pass the 100 needed.
  ZVK::EventManager::Instance().AddEventListener(
      EventDefine::PreLevelUp,
      ZVK::EventManager::EventDelegate::Keyed(this, 2, [&seen](const ZVK::EventArgs&) { seen = UserData::Exp(); }));
  tool->FlyRewardIcon(true, {0, 0, 0}, 101, 20, false);
  EXPECT_EQ(seen, need - 5);
  ASSERT_EQ(Events(EventDefine::PreLevelUp).size(), 1u);
  EXPECT_EQ(std::any_cast<bool>(Events(EventDefine::PreLevelUp)[0].args[0]), true);
  // The listener is found by its key, this and 2, so an empty callback is enough to remove it. It
  // must go before the test returns, because it writes to the local variable seen.
  ZVK::EventManager::Instance().RemoveEventListener(EventDefine::PreLevelUp,
                                                    ZVK::EventManager::EventDelegate::Keyed(this, 2, [](const ZVK::EventArgs&) {}));
}

TEST_F(RewardFlyOut, MoreThanTenInFlightShowsOneIcon) {
  store->SetValue(103, 0, false);
  tool->FlyRewardIcon(true, {0, 0, 0}, 102, 10, false);
  // Ten in flight is still within the cap; this eleventh icon is what pushes the next reward down
  // to a single icon.
  tool->FlyRewardIcon(true, {0, 0, 0}, 102, 1, false);
  ASSERT_EQ(tool->IconsInScene, 11);
  const int before = taken;
  tool->FlyRewardIcon(true, {0, 0, 0}, 103, 50, false);
  EXPECT_EQ(taken - before, 1);
  EXPECT_EQ(tool->IconsInScene, 12);
  Run(5);
  EXPECT_EQ(tool->IconsInScene, 0);
  EXPECT_EQ(Landed().back(), 50);
}

// Every icon that never lands is uncounted exactly once: start from a count
// the test owns so a double uncount shows.
TEST_F(RewardFlyOut, IconsLostOnTheWayAreUncountedOnce) {
  struct Case {
    const char* name;
    int id;
    bool answer, broken;
    float takeDownAfter;  // < 0: not taken down
    int landed, pooled;
  } cases[] = {
      {"taken down in mid-flight", 102, true, false, 1.0f, 2, 2},  // the one taken down is not ours to pool
      {"set-up fails without a data_info row", kNoRow, true, false, -1, 0, 3},
      {"no counter answers", 102, false, false, -1, 0, 0},
      {"template without the icon component", 102, true, true, -1, 0, 3},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    answer = c.answer;
    brokenTemplate = c.broken;
    events.clear();
    returned = 0;
    // Seeds the count so that 5 + 3 = 8 icons are in flight. Taking one down must give 7 at once,
    // and the end must be 5 again; a second uncount would show as 4.
    tool->IconsInScene = 5;
    const int energy = store->GetValue(102);
    tool->FlyRewardIcon(true, {0, 0, 0}, c.id, 3, true);
    if (c.id == 102) EXPECT_EQ(store->GetValue(102), energy + 3) << c.name;  // written whatever is shown
    if (c.takeDownAfter >= 0) {
      Run(c.takeDownAfter);
      engine::SceneObject* root = &UIEffectSystem::Instance().GetRoot()->GetSceneObject();
      auto* first = root->LocateInTree<IconFlyTypeOne>(false);
      ASSERT_NE(first, nullptr);
      first->GetSceneObject().SetActive(false);
      EXPECT_EQ(tool->IconsInScene, 7) << c.name;
    }
    Run(4.5f);
    EXPECT_EQ(tool->IconsInScene, 5) << c.name;
    EXPECT_EQ(static_cast<int>(Landed().size()), c.landed) << c.name;
    if (c.landed > 0) EXPECT_EQ(Landed().back(), energy + 3) << c.name;  // the last to land still ends the count
    EXPECT_EQ(returned, c.pooled) << c.name;
    if (c.id == kNoRow) EXPECT_TRUE(log.Contains("IconFlyTypeOne9999  ")) << c.name;
  }
}

// Two arguments are refused with a log entry and no icon is counted. With six, the fifth, 42, is
// the value reported on landing.
TEST_F(RewardFlyOut, WrongArgumentCountsAreRefused) {
  engine::LogCapture log;
  ZVK::EventManager::Instance().Notify(EventDefine::RewardFlyIconTypeOne, eRewardType::Diamond, engine::Vector3{});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "rt args error"));
  EXPECT_EQ(tool->IconsInScene, 0);
  ZVK::EventManager::Instance().Notify(EventDefine::RewardFlyIconTypeOne, eRewardType::Diamond, engine::Vector3{}, 1, 1,
                                       42, 103);
  EXPECT_EQ(tool->IconsInScene, 1);
  Run(4);
  EXPECT_EQ(Landed(), std::vector<int>{42});
  EXPECT_EQ(tool->IconsInScene, 0);
}

TEST_F(RewardFlyOut, AStorageBoxPointIsGrantedOnceEvenWhenTakenDown) {
  struct Case {
    const char* name;
    // Positive is the time in flight before the icon is destroyed, -1 lets it land, and -2 also
    // silences the counter. Experience is reset to 0 for each case, so ending at 1 rules out both
    // a lost and a doubled point.
    float takeDownAfter;
  } cases[] = {{"lands", -1}, {"taken down in mid-flight", 0.5f}, {"no counter", -2}};
  for (const Case& c : cases) {
    answer = c.takeDownAfter != -2;
    store->SetValue(101, 0, false);
    ZVK::EventManager::Instance().Notify(EventDefine::RewardFlyIconTypeTwo, engine::Vector3{10, 10, 0});
    if (c.takeDownAfter > 0) {
      Run(c.takeDownAfter);
      auto* icon = UIEffectSystem::Instance().GetRoot()->GetSceneObject().LocateInTree<IconFlyTypeTwo>(false);
      ASSERT_NE(icon, nullptr);
      engine::Destroy(icon->GetSceneObject());
    }
    Run(3);
    EXPECT_EQ(UserData::Exp(), 1) << c.name;
  }
}

}  // namespace
