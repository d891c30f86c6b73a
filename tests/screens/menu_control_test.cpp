// The HUD control's rules: locked buttons, tutorial locks, the energy tick
// on the test clock, the trophy badge, the counters' count-up, the function
// panel's timer, and the task start behind the server notice.
#include "engine/device/DeveloperGate.h"
#include <functional>

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/device/DeveloperGate.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventManager.h"
#include "framework/core/TimeUtil.h"
#include "playerdata/store/GameSettingData.h"
#include "tests/screens/MenuFixture.h"
#include "ui/feedback/UIRewardTool.h"
#include "ui/manager/EUIType.h"

namespace {

using menutest::Hud;
using ZVK::EventManager;

// Seconds, while the clock source below returns milliseconds. The energy cases write their saved
// start times as distances back from this moment.
constexpr std::int64_t kNow = 1'800'000'000;  // local seconds of the test clock

// The HUD fixture with a stopped clock and a record of the shop tabs asked for.
class HudRules : public Hud {
 protected:
  void SetUp() override {
    Hud::SetUp();
    // The source returns the same moment however many frames run, so elapsed times in the energy
    // tests are exact.
    engine::WallClock::SetSource([] { return kNow * 1000; });
    // Catches the tab change that the energy and diamond shortcuts request, so it can be checked
    // without looking into the shop.
    tokens.push_back(UIMenuControl::hooks.changeShopTab.Install([this](int tab) { tabs.push_back(tab); }));
  }
  std::vector<int> tabs;
};

// ---------------------------------------------------------------- buttons

TEST_F(HudRules, LockedButtonsFollowTheirKeyAndTheBlock) {
  OpenHud();
  // One press of one button, with the effects it should have. The setup changes the lock state
  // from "everything usable"; the counts then cover the press alone.
  struct Case {
    const char* name;
    std::function<void(UIMenuControl&)> setup;
    std::function<void(UIMenuControl&)> press;
    int sounds, tips;
    int opens;  // the screen now open; 0: none
    int arrowHides;
    int shopType;  // -1: unchanged
    std::vector<int> tabs;
  };
  // Locking sets the key to false. That differs from erasing it: a false key answers with the tip,
  // a missing one with just the click sound, and neither opens a screen.
  auto lock = [](const char* key) { return [key](UIMenuControl& c) { c.BtnState[key] = false; }; };
  auto none = [](UIMenuControl&) {};
  // The shortcuts go through the shop's own opening, hence two sounds and two arrow hides. With
  // "Shop" locked, the shortcut clicks, the shop clicks and shows the tip, and no tab is
  // requested. With "TopEnergy" locked, it stops at its own check after one click and one tip.
  const Case cases[] = {
      {"shop", none, [](UIMenuControl& c) { c.OpenShop(); }, 1, 0, 100013, 1, 1, {}},
      {"build", none, [](UIMenuControl& c) { c.OpenBuild(); }, 1, 0, 100013, 1, 0, {}},
      {"build while Shop is locked", lock("Shop"), [](UIMenuControl& c) { c.OpenBuild(); }, 1, 1, 0, 0, -1, {}},
      {"storage", none, [](UIMenuControl& c) { c.OpenStoreBox(); }, 1, 0, 100014, 1, -1, {}},
      {"map", none, [](UIMenuControl& c) { c.OpenMap(); }, 1, 0, 100018, 1, -1, {}},
      {"missions", none, [](UIMenuControl& c) { c.OpenMission(); }, 1, 0, 100034, 1, 0, {}},
      {"trophies", none, [](UIMenuControl& c) { c.OpenTrophy(); }, 1, 0, 100099, 1, 0, {}},
      {"missions locked", lock("Mission"), [](UIMenuControl& c) { c.OpenMission(); }, 1, 1, 0, 0, -1, {}},
      {"a key never added: sound only", [](UIMenuControl& c) { c.BtnState.erase("Map"); },
       [](UIMenuControl& c) { c.OpenMap(); }, 1, 0, 0, 0, -1, {}},
      {"blocked by another tutorial", [](UIMenuControl& c) { c.is_block_btn = true; },
       [](UIMenuControl& c) { c.OpenStoreBox(); }, 1, 1, 0, 0, -1, {}},
      {"mail ignores the block", [](UIMenuControl& c) { c.is_block_btn = true; },
       [](UIMenuControl& c) { c.OpenMail(); }, 1, 0, 0, 0, -1, {}},
      {"energy shortcut", none, [](UIMenuControl& c) { c.OpenEnergy(); }, 2, 0, 100013, 2, 1, {2006}},
      {"diamond shortcut", none, [](UIMenuControl& c) { c.OpenDiamond(); }, 2, 0, 100013, 2, 1, {2007}},
      {"energy shortcut while Shop is locked", lock("Shop"), [](UIMenuControl& c) { c.OpenEnergy(); }, 2, 1, 0, 0,
       -1, {}},
      {"energy shortcut locked itself", lock("TopEnergy"), [](UIMenuControl& c) { c.OpenEnergy(); }, 1, 1, 0, 0, -1,
       {}},
      {"alliance: click only", none, [](UIMenuControl& c) { c.OpenAlliance(); }, 1, 0, 0, 0, -1, {}},
      {"discount: nothing", none, [](UIMenuControl& c) { c.OpenDiscount(); }, 0, 0, 0, 0, -1, {}},
  };
  for (const Case& c : cases) {
    UIMenuControl& ctl = control();
    for (const std::string& key : UIMenuControl::LockKeys()) ctl.BtnState[key] = true;
    ctl.is_block_btn = false;
    // A value no button sets, so a case that expects "unchanged" can tell.
    UIMenuControl::shopType = 7;
    c.setup(ctl);
    // Cleared after the setup and before the press, so nothing from the setup or the previous case
    // is counted.
    sounds.clear();
    tips.clear();
    tabs.clear();
    events.clear();
    c.press(ctl);
    EXPECT_EQ(static_cast<int>(sounds.size()), c.sounds) << c.name;
    for (int s : sounds) EXPECT_EQ(s, 100002) << c.name;
    EXPECT_EQ(static_cast<int>(tips.size()), c.tips) << c.name;
    for (int t : tips) EXPECT_EQ(t, 1510) << c.name;
    // Checks the five screens each time, so opening the wrong one, or a second one, fails as well.
    for (int id : {100013, 100014, 100018, 100034, 100099}) EXPECT_EQ(Open(id), id == c.opens) << c.name << " " << id;
    EXPECT_EQ(Count(EventDefine::HideUIArrowTip), c.arrowHides) << c.name;
    EXPECT_EQ(UIMenuControl::shopType, c.shopType < 0 ? 7 : c.shopType) << c.name;
    EXPECT_EQ(tabs, c.tabs) << c.name;
    // Closes whatever the case opened; otherwise the next case would find it still open.
    for (int id : {100013, 100014, 100018, 100034, 100099}) ui()->CloseUI(id);
  }
}

// Goes through the widgets' click events, which proves the wiring that the table above bypasses by
// calling the control directly.
TEST_F(HudRules, TheHudsButtonsCallTheirOperations) {
  OpenHud();
  view().MissionBtn->onClick.Invoke();
  EXPECT_TRUE(Open(100034));
  view().TrophyAwardBtn->onClick.Invoke();
  EXPECT_TRUE(Open(100099));
  top().EnergyBtn->onClick.Invoke();
  EXPECT_TRUE(Open(100013));
  EXPECT_EQ(tabs, (std::vector<int>{2006}));
  // One click each for missions and trophies, two for the energy shortcut, which also opens the
  // shop.
  EXPECT_EQ(sounds.size(), 4u);
}

// ---------------------------------------------------------------- tutorial locks

TEST_F(HudRules, TutorialBlocksSetTheLockStates) {
  // Rows: a tutorial-100000 task per ban list, and one of another tutorial.
  Serve("task_info", {"task_id", "action_type", "task_targets", "task_finishedCndition", "task_tutorialID",
                      "task_tutorialBanTypes"},
        {{"1000001", "3", "[1001]", "[5]", "0", "[]"},
         {"1100000", "3", "[1001]", "[1]", "100000", "[0]"},
         {"1100007", "3", "[1001]", "[1]", "100000", "[7]"},
         {"1100078", "3", "[1001]", "[1]", "100000", "[7, 8]"},
         {"1100079", "3", "[1001]", "[1]", "100000", "[7, 4]"},
         {"1100010", "3", "[1001]", "[1]", "100000", "[10]"},
         {"1100003", "3", "[1001]", "[1]", "100000", "[3]"},
         {"1100099", "3", "[1001]", "[1]", "100000", "[]"},
         {"1200003", "3", "[1001]", "[1]", "100005", "[3]"},
         {"1200099", "3", "[1001]", "[1]", "100005", "[]"}});
  OpenHud();
  using State = std::map<std::string, bool>;
  auto all = [](bool v) {
    State s;
    for (const std::string& k : UIMenuControl::LockKeys()) s[k] = v;
    return s;
  };
  // The state in which a tutorial leaves a single button usable.
  auto only = [&](const char* key) {
    State s = all(false);
    s[key] = true;
    return s;
  };
  // Neither all true nor all false, so "unchanged" can't be confused with a reset in either
  // direction.
  State mixed = all(true);
  mixed["Map"] = false;
  mixed["Trophy"] = false;
  // The shop has one category row per case, while the storage keeps the fixture's types 3 and 8.
  // With shop type [9], the ban list [7, 8] finds 7 nowhere and 8 in the storage, so just StoreBox
  // stays usable; [7, 4] finds no holder and locks everything.
  struct Case {
    const char* name;
    int task;  // 0: no block
    const char* shopTypes;  // the one shop category's types
    State want;
    bool blocked;
  };
  const Case cases[] = {
      {"no block: every button usable", 0, "[7]", all(true), false},
      {"ban list with 0", 1100000, "[7]", all(false), false},
      {"7 held by a shop category", 1100007, "[7]", only("Shop"), false},
      {"7 and 8: the shop first", 1100078, "[7]", only("Shop"), false},
      {"7 and 8 held by a storage category", 1100078, "[9]", only("StoreBox"), false},
      {"7 held by nobody", 1100079, "[9]", all(false), false},
      {"ban list with 10", 1100010, "[7]", all(false), false},
      {"other ban types: unchanged", 1100003, "[7]", mixed, false},
      {"no ban list: unchanged", 1100099, "[7]", mixed, false},
      {"another tutorial: blocked, states kept", 1200003, "[7]", mixed, true},
      {"another tutorial with an empty ban list: blocked", 1200099, "[7]", mixed, true},
  };
  for (const Case& c : cases) {
    // Served before the block is added, because adding it sets the lock states at once from these
    // categories.
    Serve("stuffs_shop", {"id", "type"}, {{"2001", c.shopTypes}});
    store->ClearBlock();
    // Planted after the old block is gone and before the new one arrives, so the result is this
    // case's work.
    control().BtnState = mixed;
    // Starts as true, so the cases that want false prove that the flag is cleared.
    control().is_block_btn = true;
    if (c.task)
      store->AddBlock(1, c.task);
    else
      control().BlockBroadcast({false});
    EXPECT_EQ(control().BtnState, c.want) << c.name;
    EXPECT_EQ(control().is_block_btn, c.blocked) << c.name;
  }
  // An empty broadcast only clears the block flag.
  control().is_block_btn = true;
  control().BtnState = mixed;
  // No argument at all, unlike the {false} above, which also resets the button states.
  control().BlockBroadcast({});
  EXPECT_FALSE(control().is_block_btn);
  EXPECT_EQ(control().BtnState, mixed);
  store->ClearBlock();
}

TEST_F(HudRules, BanTypesAreHeldByTheShopBeforeTheStorage) {
  // The fixture's shop categories hold types 7 and 9, the storage's 3 and 8.
  using R = std::optional<std::string>;
  // 8 comes first in the list but belongs to the storage. The shop still wins through 7, because
  // the whole list is tried against the shop before the storage.
  EXPECT_EQ(UIMenuControl::CheckTaskInStuff({8, 7}), R("Shop"));
  EXPECT_EQ(UIMenuControl::CheckTaskInStuff({8}), R("StoreBox"));
  EXPECT_EQ(UIMenuControl::CheckTaskInStuff({4, 5}), std::nullopt);
  EXPECT_EQ(UIMenuControl::CheckTaskInStuff({}), std::nullopt);
}

// ---------------------------------------------------------------- energy

TEST_F(HudRules, EnergyRegeneratesOnTheClock) {
  // A point is due every 300 seconds. 900 seconds give 3 points, so 10 becomes 13. 3000 seconds
  // give 10, but 58 stops at 60. After 100 seconds 200 remain, shown as 03:20.
  OpenHud();
  struct Case {
    const char* name;
    int energy, max;
    const char* start;  // the saved detail; null: none
    int want;
    const char* countdown;  // null: unchanged
    bool restarted;         // start set to now
  };
  // The last of these is a start with a fraction: kNow - 301 + 0.75 lies 300.25 seconds back, just
  // over one interval.
  const std::string ago900 = std::to_string(kNow - 900), ago100 = std::to_string(kNow - 100),
                    ago3000 = std::to_string(kNow - 3000), ago300 = std::to_string(kNow - 301) + ".75";
  // When points are given, the start moves to now and the countdown to a full 05:00, so the
  // leftover quarter second of the "just past" case is dropped. An unreadable start counts as 0,
  // which makes the elapsed time huge, and the maximum caps the gain.
  const Case cases[] = {
      {"full: nothing moves", 60, 60, ago900.c_str(), 60, nullptr, false},
      {"three points due", 10, 60, ago900.c_str(), 13, "05:00", true},
      {"capped at the maximum", 58, 60, ago3000.c_str(), 60, "05:00", true},
      {"not due yet", 10, 60, ago100.c_str(), 10, "03:20", false},
      {"just past one interval", 10, 60, ago300.c_str(), 11, "05:00", true},
      {"no start saved: filled at once", 10, 60, nullptr, 60, "05:00", true},
      {"unreadable start counts as 0", 10, 60, "abc", 60, "05:00", true},
  };
  for (const Case& c : cases) {
    store->SetValue(UserData::kPowerMax, c.max, false);
    store->SetValue(UserData::kPower, c.energy, false);
    // A null start is saved as empty text, which the control treats as no start at all.
    store->SetDetailJson("101_recovry", c.start ? c.start : "", false);
    // A marker, so a case can tell a countdown left alone from one rewritten with the same text.
    top().EnergyCountDown->SetText("kept");
    events.clear();
    Frames(1);
    EXPECT_EQ(UserData::Power(), c.want) << c.name;
    EXPECT_EQ(top().EnergyCountDown->text(), c.countdown ? c.countdown : "kept") << c.name;
    // An exact comparison works because the test clock stands still between the tick and this
    // check.
    EXPECT_EQ(store->GetPowerRecovryStartTime() == static_cast<double>(kNow), c.restarted) << c.name;
    if (c.restarted) EXPECT_GT(Count(EventDefine::MenuRefreshInfo), 0) << c.name;
    if (c.restarted)
      EXPECT_EQ(top().PlayerEnergy->text(), std::to_string(c.want) + " / " + std::to_string(c.max)) << c.name;
  }
}

// The interval comes from row 0 of the economy table. With zero, a negative number or text there,
// no points are given, although 900 seconds have passed, which would be worth three at the usual
// interval.
TEST_F(HudRules, EnergyWaitsForAUsableInterval) {
  OpenHud();
  store->SetValue(UserData::kPowerMax, 60, false);
  store->SetValue(UserData::kPower, 10, false);
  store->SetDetailJson("101_recovry", std::to_string(kNow - 900), false);
  for (const char* bad : {"0", "-5", "x"}) {
    Serve("economy", {"id", "value"}, {{"0", bad}});
    engine::LogCapture quiet;
    Frames(2);
    EXPECT_EQ(UserData::Power(), 10) << bad;
  }
}

// ---------------------------------------------------------------- trophy badge

TEST_F(HudRules, TrophyBadgeCountsReachedUnclaimedTrophies) {
  // The badge counts trophies whose threshold is at most the base level's row plus the current
  // experience, less the claimed ones. The base is the level below, or level 1 itself at level 1.
  // Level 2 with 35 gives 20 + 35 = 55 and reaches 10 and 50. Level 4 gives exactly 100, which
  // reaches the trophy at 100 too.
  OpenHud();
  // Trophies at 10, 50, 100 and 400; level rows 1: 20, 2: 40, 3: 100.
  struct Case {
    const char* name;
    int level, exp;
    std::vector<int> claimed;
    bool shown;
    // Null where the badge is hidden, as its text is then not checked.
    const char* count;
  };
  const Case cases[] = {
      {"level 2: level 1's 20 plus 35", 2, 35, {}, true, "2"},
      {"one of them claimed", 2, 35, {1}, true, "1"},
      {"both claimed", 2, 35, {1, 2}, false, nullptr},
      {"level 1 counts level 1's row", 1, 0, {}, true, "1"},
      {"level 4: level 3's 100 plus 0", 4, 0, {}, true, "3"},
  };
  for (const Case& c : cases) {
    store->SetValue(UserData::kLevel, c.level, false);
    store->SetValue(UserData::kExp, c.exp, false);
    // Takes back the claims of the previous case before setting this one's. The check after the
    // loop relies on the last case having left none.
    for (int id : {1, 2, 3, 4}) store->SetDetailJson("TA_" + std::to_string(id), "0", false);
    for (int id : c.claimed) store->SetDetailJson("TA_" + std::to_string(id), "1", false);
    control().ShowRewardTip();
    EXPECT_EQ(view().TrophyAwardTip->ActiveSelf(), c.shown) << c.name;
    if (c.count) EXPECT_EQ(view().TrophyAwardTipDes->text(), c.count) << c.name;
  }
  // Without the base level's row the badge keeps what it shows.
  store->SetValue(UserData::kLevel, 2, false);
  store->SetValue(UserData::kExp, 35, false);
  // Puts a known "2" on the badge first. Level 9 then needs level 8's row, which the table lacks,
  // and the badge must stay as it is.
  control().ShowRewardTip();
  store->SetValue(UserData::kLevel, 9, false);
  control().ShowRewardTip();
  EXPECT_TRUE(view().TrophyAwardTip->ActiveSelf());
  EXPECT_EQ(view().TrophyAwardTipDes->text(), "2");
}

// ---------------------------------------------------------------- counters

TEST_F(HudRules, CountersCountUpAsIconsLand) {
  // The second argument is the value to show. It replaces the number on the label when it is
  // higher: 11 over 10 is taken, 12 over 15 is ignored, so icons landing late can't make the
  // counter run backwards. Messages with fewer than three arguments are ignored.
  OpenHud();
  store->SetValue(UserData::kPowerMax, 60, false);
  struct Case {
    const char* name;
    const char* showing;  // the counter's text before
    ZVK::EventArgs args;
    const char* want;
  };
  const Case cases[] = {
      {"energy", "10 / 60", {eRewardType::Energy, 11, 12}, "11 / 60"},
      {"a late energy icon", "15 / 60", {eRewardType::Energy, 12, 11}, "15 / 60"},
      {"two arguments (the cost path)", "15 / 60", {eRewardType::Energy, 12}, "15 / 60"},
      {"diamonds", "3", {eRewardType::Diamond, 5, 7}, "5"},
      {"late diamonds", "5", {eRewardType::Diamond, 2, 2}, "5"},
      {"an item changes no counter", "10 / 60", {eRewardType::Item, 11, 12}, "10 / 60"},
  };
  for (const Case& c : cases) {
    // Item cases watch the energy label, where a wrong update would show.
    engine::Text* label = c.args.empty() || ZVK::EventArgOr(c.args, 0, eRewardType::Item) != eRewardType::Diamond
                              ? top().PlayerEnergy.Get()
                              : top().PlayerDiamond.Get();
    label->SetText(c.showing);
    EventManager::Instance().NotifyEvent(EventDefine::MenuDoSliderEffect, c.args);
    EXPECT_EQ(label->text(), c.want) << c.name;
  }
  // The energy bar moves to shown / maximum over 0.2 s (the store, as the
  // fly-out leaves it, already holds the final value).
  store->SetValue(UserData::kPower, 30, false);
  top().PlayerEnergy->SetText("29 / 60");
  EventManager::Instance().Notify(EventDefine::MenuDoSliderEffect, eRewardType::Energy, 30, 30);
  // 20 frames of 16 ms are 0.32 seconds, enough for the 0.2 second move to finish.
  Frames(20);
  EXPECT_NEAR(top().PlayerEnergySlider->fillAmount(), 0.5f, 1e-4);
  // Experience: both bars.
  const int next = UserData::Instance().GetNextLevelExp();
  // The integer half may be rounded down, so the bars are compared with the same rounded value
  // over the total and not with 0.5.
  store->SetValue(UserData::kExp, next / 2, false);
  top().PlayerExp->SetText("0 / " + std::to_string(next));
  EventManager::Instance().Notify(EventDefine::MenuDoSliderEffect, eRewardType::Exp, next / 2, next / 2);
  Frames(20);
  EXPECT_EQ(top().PlayerExp->text(), std::to_string(next / 2) + " / " + std::to_string(next));
  EXPECT_NEAR(top().PlayerExpSlider->fillAmount(), static_cast<float>(next / 2) / next, 1e-4);
  EXPECT_NEAR(top().PlayerExpSlider2->value(), static_cast<float>(next / 2) / next, 1e-4);
}

// Whatever changed a value (a meal, a harvest, a grant past the energy
// maximum, a spend), the top bar shows the store once no icon is on its way.
TEST_F(HudRules, TheTopBarComesBackToTheStoreOnceNoIconFlies) {
  OpenHud();
  store->SetValue(UserData::kPowerMax, 60, false);
  store->SetValue(UserData::kPower, 60, false);
  // Energy below the maximum would otherwise regenerate in the frames below and spoil the expected
  // numbers.
  store->RefreshPowerRecovryStartTime();  // no energy comes back during the cases
  Frames(2);
  struct Case {
    const char* name;
    int energy, exp;
    bool iconFlying, levelUp;
    const char* energyShown;
    float fill;
    bool countdown;
  };
  // The order matters. The two cases that leave the bar alone expect the "30 / 60" that the spend
  // before them put up, although the store already holds 40. The text may pass the maximum, but
  // the fill stops at 1, and the countdown shows while energy is below the maximum.
  const Case cases[] = {
      {"a meal past the maximum", 65, 0, false, false, "65 / 60", 1.0f, false},
      {"level-up energy past the maximum", 95, 0, false, false, "95 / 60", 1.0f, false},
      {"a spend below the maximum", 30, 0, false, false, "30 / 60", 0.5f, true},
      {"an icon still flying: left to the icon", 40, 0, true, false, "30 / 60", 0.5f, true},
      {"the level-up playing: left to it", 40, 0, false, true, "30 / 60", 0.5f, true},
      {"a harvest's experience", 30, 7, false, false, "30 / 60", 0.5f, true},
  };
  UIRewardTool* tool = UIRewardTool::Instance();
  ASSERT_NE(tool, nullptr);
  for (const Case& c : cases) {
    store->SetValue(UserData::kPower, c.energy, false);
    store->SetValue(UserData::kExp, c.exp, false);
    // Both flags are set before any frame runs. A frame with neither would redraw the bar from the
    // store and lose the old value the held cases expect.
    tool->IconsInScene = c.iconFlying ? 1 : 0;
    control().isPlayingUpgradeAni = c.levelUp;
    Frames(2);
    EXPECT_EQ(top().PlayerEnergy->text(), c.energyShown) << c.name;
    EXPECT_NEAR(top().PlayerEnergySlider->fillAmount(), c.fill, 1e-4) << c.name;
    EXPECT_EQ(top().EnergyCountDown->GetSceneObject().ActiveSelf(), c.countdown) << c.name;
    // Experience is compared where the bar follows the store; in the held cases its label may lag
    // behind.
    if (!c.iconFlying && !c.levelUp)
      EXPECT_EQ(top().PlayerExp->text(),
                std::to_string(c.exp) + " / " + std::to_string(UserData::Instance().GetNextLevelExp()))
          << c.name;
  }
  // The reward tool is a shared instance, so the count must not stay set for later tests.
  tool->IconsInScene = 0;
  control().isPlayingUpgradeAni = false;
}

// A locked button is drawn dark and still answers a tap with the tutorial's tip.
TEST_F(HudRules, LockedButtonsLookLockedAndSayWhy) {
  OpenHud();
  engine::Image* settings = view().SettingBtn->GetSceneObject().Locate<engine::Image>();
  engine::Image* mail = view().MailBtn->GetSceneObject().Locate<engine::Image>();
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(mail, nullptr);
  // Taken before any lock, as the measure for both the greying and the return to normal.
  const engine::Color normal = settings->color;
  control().is_block_btn = true;
  control().BlockBroadcast({});  // an empty broadcast clears the block flag and redraws
  EXPECT_EQ(settings->color.r, normal.r) << "not blocked: as drawn";
  // A task of a tutorial other than 100000, so it raises the general block flag instead of setting
  // the buttons one by one.
  Serve("task_info", {"task_id", "action_type", "task_targets", "task_finishedCndition", "task_tutorialID",
                      "task_tutorialBanTypes"},
        {{"1200003", "2", "[5020]", "[10]", "300101", "[]"}});
  // Adding the block makes the control redraw by itself, so no broadcast by hand is needed here.
  store->AddBlock(1, 1200003);
  ASSERT_TRUE(control().is_block_btn);
  EXPECT_LT(settings->color.r, normal.r) << "blocked: greyed";
  EXPECT_EQ(mail->color.r, normal.r) << "mail is never locked";
  // Drops earlier tips, so the one found below comes from this tap.
  tips.clear();
  view().SettingBtn->onClick.Invoke();
  EXPECT_EQ(tips, (std::vector<int>{1510})) << "the tap says why";
  EXPECT_FALSE(Open(EUIType::UISetting));
  store->ClearBlock();
  // Clearing the store is followed by a broadcast by hand, which is what restores the colours.
  control().BlockBroadcast({false});
  EXPECT_EQ(settings->color.r, normal.r) << "the block gone: as drawn again";
}

// While the flag is up, counter messages are dropped and not kept for later: "3" stays, and the
// message has to be sent again once the flag is down. No frame runs in between, so the
// frame-by-frame redraw from the store can't touch the label.
TEST_F(HudRules, TheLevelUpAnimationSilencesTheCounters) {
  OpenHud();
  top().PlayerDiamond->SetText("3");
  EventManager::Instance().Notify(EventDefine::PreLevelUp, true);
  EXPECT_TRUE(control().isPlayingUpgradeAni);
  EventManager::Instance().Notify(EventDefine::MenuDoSliderEffect, eRewardType::Diamond, 5, 5);
  EXPECT_EQ(top().PlayerDiamond->text(), "3");
  // Two arguments instead of one leave the flag as it was, neither raised nor lowered.
  EventManager::Instance().Notify(EventDefine::PreLevelUp, 1, 2);  // malformed: kept
  EXPECT_TRUE(control().isPlayingUpgradeAni);
  EventManager::Instance().Notify(EventDefine::PreLevelUp, false);
  EventManager::Instance().Notify(EventDefine::MenuDoSliderEffect, eRewardType::Diamond, 5, 5);
  EXPECT_EQ(top().PlayerDiamond->text(), "5");
}

TEST_F(HudRules, RefreshModesRedrawTheirCountersAndTheName) {
  OpenHud();
  // The marker text shows which labels a refresh has rewritten, even where the value itself hasn't
  // changed.
  for (engine::Text* t : {top().PlayerDiamond.Get(), top().PlayerLevel.Get(), top().PlayerEnergy.Get(),
                          top().PlayerExp.Get(), top().PlayerID.Get()})
    t->SetText("old");
  // Mode 1 redraws the diamonds and the name and leaves level, energy and experience alone. Mode
  // 0, sent below, redraws those three.
  EventManager::Instance().Notify(EventDefine::MenuRefreshInfo, 1);
  EXPECT_EQ(top().PlayerDiamond->text(), std::to_string(UserData::Diam()));
  EXPECT_EQ(top().PlayerID->text(), "小麦");
  for (engine::Text* t : {top().PlayerLevel.Get(), top().PlayerEnergy.Get(), top().PlayerExp.Get()})
    EXPECT_EQ(t->text(), "old");
  EventManager::Instance().Notify(EventDefine::MenuRefreshInfo, 0);
  EXPECT_EQ(top().PlayerLevel->text(), std::to_string(UserData::Level()));
  EXPECT_NE(top().PlayerEnergy->text(), "old");
  EXPECT_NE(top().PlayerExp->text(), "old");
}

// ---------------------------------------------------------------- function panel

TEST_F(HudRules, FunctionPanelPopsAndClosesByItself) {
  // At 16 ms a frame, the panel is fully open after 22 frames and still open after 142, about 2.27
  // seconds. By frame 162, about 2.59 seconds, it has closed and its timer has stopped, with no
  // second tap.
  OpenHud();
  engine::Transform& panel = view().FunctionPanel->GetTransform();
  view().MoreBtn->onClick.Invoke();
  EXPECT_EQ(sounds, (std::vector<int>{100002}));
  Frames(22);  // 0.35 s
  EXPECT_NEAR(panel.localScale().x, 1.0f, 1e-4);
  EXPECT_TRUE(control().StartSettingPanelTimer);
  Frames(120);  // 1.92 s more: still open
  EXPECT_NEAR(panel.localScale().x, 1.0f, 1e-4);
  Frames(20);
  EXPECT_FALSE(control().StartSettingPanelTimer);
  EXPECT_NEAR(panel.localScale().x, 0.0f, 1e-4);
}

TEST_F(HudRules, DeveloperKeysOpenTheCatalogueAndLog) {
  engine::DeveloperGate::Set(true);
  // Switches the gate off again on any way out of the test, including a failed assertion; the gate
  // is global and would stay on for the tests that follow.
  struct GateOff {
    ~GateOff() { engine::DeveloperGate::Set(false); }
  } gateOff;
  OpenHud();
  UIMenuControl::shopType = 0;
  engine::LogCapture log;
  // Press and release are queued in separate frames, so the control sees the key go down in one
  // frame and up in the next.
  auto press = [this](engine::Key k) {
    engine::Input::Queue({engine::InputEvent::Kind::KeyDown, {}, static_cast<int>(k), {}});
    Frames(1);
    engine::Input::Queue({engine::InputEvent::Kind::KeyUp, {}, static_cast<int>(k), {}});
    Frames(1);
  };
  press(engine::Key::V);
  EXPECT_TRUE(Open(100013));
  // The shop button would set the mode to 1; the key leaves it alone and, as checked next, plays
  // no click.
  EXPECT_EQ(UIMenuControl::shopType, 0) << "in whatever mode it holds";
  EXPECT_TRUE(sounds.empty());
  press(engine::Key::M);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "添加多个任务"));
  press(engine::Key::B);
  // B isn't a shortcut for the storage box, even with the gate on.
  EXPECT_FALSE(Open(100014));
  engine::DeveloperGate::Set(false);
}

// The counterpart to the test above: the same V and M presses must neither open the shop nor log
// the task message.
TEST_F(HudRules, DeveloperKeysDoNothingWithTheGateOff) {
  engine::DeveloperGate::Set(false);
  OpenHud();
  engine::LogCapture log;
  for (engine::Key k : {engine::Key::V, engine::Key::M}) {
    engine::Input::Queue({engine::InputEvent::Kind::KeyDown, {}, static_cast<int>(k), {}});
    Frames(1);
    engine::Input::Queue({engine::InputEvent::Kind::KeyUp, {}, static_cast<int>(k), {}});
    Frames(1);
  }
  EXPECT_FALSE(Open(100013));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "添加多个任务"));
}

// In a player's run (the gate off) the developer keys do nothing and the
// top bar shows no GM button; with the gate on the button is there.
class DeveloperGate : public HudRules, public ::testing::WithParamInterface<bool> {};

// Runs once with the gate on and once with it off, and expects the shop, the log line and the
// button to follow it. The gate is set before the HUD opens, so the top bar is built under the
// value being tested.
TEST_P(DeveloperGate, HidesTheGMButtonAndKillsTheKeysWhenOff) {
  const bool developer = GetParam();
  engine::DeveloperGate::Set(developer);
  struct GateOff {
    ~GateOff() { engine::DeveloperGate::Set(false); }
  } gateOff;
  OpenHud();
  engine::LogCapture log;
  for (engine::Key k : {engine::Key::V, engine::Key::M}) {
    engine::Input::Queue({engine::InputEvent::Kind::KeyDown, {}, static_cast<int>(k), {}});
    Frames(1);
    engine::Input::Queue({engine::InputEvent::Kind::KeyUp, {}, static_cast<int>(k), {}});
    Frames(1);
  }
  EXPECT_EQ(Open(100013), developer);
  EXPECT_EQ(log.Contains(engine::LogLevel::Error, "添加多个任务"), developer);
  // The button must exist in both runs; with the gate off it is inactive, not absent.
  ASSERT_TRUE(top().GMButton);
  EXPECT_EQ(top().GMButton->GetSceneObject().ActiveSelf(), developer);
}

// Names the two runs On and Off in the test report.
INSTANTIATE_TEST_SUITE_P(OnAndOff, DeveloperGate, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

// ---------------------------------------------------------------- task start

class TaskStart : public HudRules {
 protected:
  // Starts from a fresh settings object, so its remembered notice is empty. The service notice is
  // static, so its value is kept here and put back in TearDown.
  void SetUp() override {
    HudRules::SetUp();
    UserData::Data = std::make_shared<GameSettingData>();
    savedNotice = UserData::ServiceNotice;
  }
  void TearDown() override {
    UserData::ServiceNotice = savedNotice;
    HudRules::TearDown();
  }
  // Needs the tip panel to be open, as the result of the lookup is used directly. The test that
  // closes the panel therefore doesn't call it.
  engine::SceneObject* NoticeBox() {
    return ui()->GetUIByType(EUIType::UITip)->GetSceneObject().Find("NoticeTip");
  }
  std::string savedNotice;
};

TEST_F(TaskStart, WithoutANoticeTheListStartsAtOnce) {
  UserData::ServiceNotice.clear();
  OpenHud();
  // Opening the HUD alone must not start the task list; the StartTask message does.
  EXPECT_FALSE(UITaskControl::Instance().HasView());
  EventManager::Instance().Notify(EventDefine::StartTask);
  EXPECT_TRUE(UITaskControl::Instance().HasView());
  EXPECT_TRUE(UITaskControl::Instance().isStartUpdate);
  EXPECT_TRUE(store->ProcessData.count(1)) << "chain 1 started at the first login";
}

TEST_F(TaskStart, AnUnseenNoticeComesFirstAndIsRemembered) {
  UserData::ServiceNotice = "今晚十点停服维护";
  // An older, different notice: the new one counts as unseen because the texts differ, not because
  // nothing was remembered.
  UserData::Data->notice = "上周的公告";
  OpenHud();
  EventManager::Instance().Notify(EventDefine::StartTask);
  EXPECT_FALSE(UITaskControl::Instance().HasView()) << "waits for the notice to be dismissed";
  // The text is remembered when the box is shown, before the player dismisses it.
  EXPECT_EQ(UserData::Data->notice, "今晚十点停服维护");
  // Lets the box finish its opening move; its scale runs from 0 when shut to 1 when open, which
  // the checks here use to tell the two apart.
  Frames(20);
  engine::SceneObject* box = NoticeBox();
  ASSERT_NE(box, nullptr);
  EXPECT_NEAR(box->GetTransform().localScale().x, 1.0f, 1e-4);
  // Dismissing the box runs the task start that was held back.
  UITipSystem::Instance().ConfirmNotice();
  EXPECT_TRUE(UITaskControl::Instance().HasView());

  // The next login with the same notice: no box, the list starts at once.
  UITaskControl::Instance().DestroyInstance();
  // Gives the dismissed box time to shrink away, so a box seen afterwards would be a new one.
  Frames(20);
  EventManager::Instance().Notify(EventDefine::StartTask);
  EXPECT_TRUE(UITaskControl::Instance().HasView());
  Frames(20);
  EXPECT_NEAR(box->GetTransform().localScale().x, 0.0f, 1e-4);
}

TEST_F(TaskStart, WithTheTipPanelClosedTheListStillStarts) {
  UserData::ServiceNotice = "新版本上线";
  OpenHud();
  // With nowhere to show the notice, waiting for its dismissal would hold the task list back for
  // good, so the list has to start without it.
  ui()->CloseUI(EUIType::UITip);
  engine::LogCapture log;
  EventManager::Instance().Notify(EventDefine::StartTask);
  EXPECT_TRUE(UITaskControl::Instance().HasView());
  // The fresh settings began with an empty notice, so empty here means that nothing was written.
  EXPECT_EQ(UserData::Data->notice, "") << "not shown, so not seen";
}

}  // namespace
