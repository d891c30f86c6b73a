/*
 * Puts time, random picks and outside services under the control of a model test. Models runs the
 * base setup first and then lays its own clock, fixed seeds and hooks over it. The model under
 * test calls those hooks or a FakeItem, and both append to plain vectors that the test reads
 * afterwards. Time moves only through Advance, and a purchase goes ahead only when the test calls
 * pendingConfirm. The hooks and the clock point back into the fixture, so TearDown has to release
 * them before it ends.
 */
#pragma once
// The player data fixture with a clock the test moves, a fake map item that
// records what a model asks of it, and spies on sounds, tips and the popup.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/WallClock.h"
#include "framework/core/Tips.h"
#include "playerdata/models/ModelItem.h"
#include "playerdata/models/RandomList.h"
#include "playerdata/records/DataTools.h"
#include "tests/playerdata/PlayerDataFixture.h"

namespace pdtest {

class FakeItem : public IModelItem {
 public:
  explicit FakeItem(int ind, int itd) : data(ind, itd, 1, 0, 0, 0, 10) {}
  const ::ItemData& Data() const override { return data; }

  // Both arguments go into one string, so a time of "00:10" and a price of 5 are kept as
  // "00:10|5".
  void ShowTimerSprite(const std::string& time, int money) override { timers.push_back(time + "|" + std::to_string(money)); }
  void HideTimerSprite() override { ++timerHides; }
  // The three bubble calls share one list, so a test can check their order as well as their texts.
  void ShowAutoProductSprite(const std::string& t) override { bubbles.push_back("show:" + t); }
  void RefreshAutoProductSprite(const std::string& t) override { bubbles.push_back("refresh:" + t); }
  void HideAutoProductSprite() override { bubbles.push_back("hide"); }
  void RefreshSpriteState(int s) override { spriteState = s; }
  void SetSpriteFacing(int v) override { facing = v; }
  void PlayEffect(int asset) override { effects.push_back(asset); }
  bool HasMatureEffect() const override { return mature; }
  void SetMatureEffect(bool on) override { mature = on; }
  void SetRendererVisible(bool v) override { visible = v; }
  // Returns what did not fit, as the caller expects. The limit counts for each item separately:
  // with storageFits at 3, {1: 5, 2: 2} credits 3 of item 1 and 2 of item 2, and returns {1: 2}.
  IntDict SetCollectValue(const IntDict& collect) override {
    if (!storageFits) return IModelItem::SetCollectValue(collect);
    IntDict rest;
    for (const auto& [k, n] : collect) {
      const int fit = std::min(n, *storageFits);
      // With a limit of 0 nothing is credited and the whole amount comes back as the rest.
      if (fit > 0) UserData::Instance().SetRewardValue(k, fit);
      if (n > fit) rest.insert(k, n - fit);
    }
    return rest;
  }
  void CreateOverBox(const IntDict& over) override { boxes.push_back(over); }
  bool CollectFinish(bool useDiam) override {
    // Recorded before the answer is asked for, so a refused collect shows up too.
    collects.push_back(useDiam);
    return collectAnswer(useDiam);
  }

  ::ItemData data;
  std::vector<std::string> timers, bubbles;
  // -1 means that the model has not set a state or a facing yet.
  int timerHides = 0, spriteState = -1, facing = -1;
  std::vector<int> effects;
  bool mature = false, visible = true;
  std::optional<int> storageFits;  // units of each item that storage takes; unset: the real check
  std::vector<IntDict> boxes;
  std::vector<bool> collects;
  // Accepts by default; a test replaces it to refuse. It must stay filled, because calling an
  // empty std::function throws.
  std::function<bool(bool)> collectAnswer = [](bool) { return true; };
};

class Models : public PlayerData {
 protected:
  void SetUp() override {
    PlayerData::SetUp();
    // The lambda reads now on each call, so Advance takes effect at once. The field holds seconds
    // and the clock wants milliseconds.
    engine::WallClock::SetSource([this] { return static_cast<std::int64_t>(now * 1000.0); });
    // Fixed seeds make the random draws repeat from run to run.
    DataTools::Seed(7);
    playerdata::models::FixPickSeed(11);
    // The sign tells the two kinds of sound apart: 12 is a UI sound and -12 any other, so
    // Played(12) matches only the UI one.
    soundHook = ModelServices::postSound.Install([this](bool ui, int id) { sounds.push_back(ui ? id : -id); });
    tipHook = ZVK::Tips::show.Install([this](int id, const std::string& text) {
      tips.push_back(id);
      tipTexts.push_back(text);
    });
    buyHook = ModelServices::showBuyTips.Install(
        [this](int tip, int price, std::function<void()> confirm, std::function<void()>) {
          buyTips.push_back({tip, price});
          // Kept instead of run, so the purchase stays open until the test confirms it. A second
          // tip replaces the first one's confirm, and the cancel callback is not kept.
          pendingConfirm = std::move(confirm);
        });
    popupHook = UserData::openRewardPopup.Install(
        [this](int type, const std::optional<IntDict>& r, const std::string& title) {
          // A popup without rewards is stored with an empty dictionary, the same as one whose
          // rewards are empty.
          popups.push_back({type, r.value_or(IntDict{}), title});
        });
    Serve("economy", {"id", "value"}, {{"4", "1"}, {"5", "1"}});
  }
  void TearDown() override {
    soundHook.Reset();
    tipHook.Reset();
    buyHook.Reset();
    popupHook.Reset();
    playerdata::models::FixPickSeed(std::nullopt);
    engine::WallClock::Reset();
    PlayerData::TearDown();
  }

  void Advance(double seconds) { now += seconds; }
  bool Played(int uiSound) const { return std::find(sounds.begin(), sounds.end(), uiSound) != sounds.end(); }

  struct Popup {
    int type;
    IntDict rewards;
    std::string title;
  };
  double now = 1'800'000'000.0;  // a fixed local time
  std::vector<int> sounds, tips, buyTipIds;
  std::vector<std::string> tipTexts;
  std::vector<std::pair<int, int>> buyTips;
  std::function<void()> pendingConfirm;
  std::vector<Popup> popups;
  engine::HookToken soundHook, tipHook, buyHook, popupHook;
};

inline IntDict Dict(std::initializer_list<std::pair<int, int>> entries) {
  IntDict d;
  for (auto [k, v] : entries) d.insert(k, v);
  return d;
}

// std::map is sorted and compares by content, so a test need not know the order in which IntDict
// runs through its entries.
inline std::map<int, int> AsMap(const IntDict& d) {
  std::map<int, int> m;
  for (const auto& [k, v] : d) m[k] = v;
  return m;
}

}  // namespace pdtest
