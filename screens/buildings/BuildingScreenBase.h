#pragma once
// What every building screen (upgrade, manufactory, canteen, farm, the two
// order boards) shares: the tutorial bans read from the active block, the
// exit button that honours the exit ban and reports the closed screen to the
// quests while it is still open, the top-bar shortcuts at opening, the
// release of the map item's selection at closing, the delayed re-layout on
// rotation and the show-by-scale helpers.
//
// A screen's control derives from it, calls OpenBuildingScreen from its Init
// and CloseBuildingScreen from its destroy operation. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "framework/core/EventManager.h"
#include "screens/ScreenDecls.h"
#include "tasks/chains/TaskWorld.h"

class BuildData;
class IModelItem;

class BuildingScreenBase {
 public:
  static constexpr int kClickSound = 100002;
  static constexpr int kBannedTip = 1510;
  static constexpr int kNoDiamondTip = 1002;
  static constexpr int kLastLevelTip = 1010;
  static constexpr int kNotUpgradableTip = 1012;
  static constexpr int kBusyTip = 1015;
  static constexpr int kTopLevelTip = 1515;
  // The quest action of a closed building screen.
  static constexpr int kCloseScreenAction = 13;
  // Seconds between a rotation and the re-layout.
  static constexpr float kRelayoutDelay = 0.5f;

  BuildingScreenBase(int uiId, TaskScreen screen);
  virtual ~BuildingScreenBase();
  BuildingScreenBase(const BuildingScreenBase&) = delete;
  BuildingScreenBase& operator=(const BuildingScreenBase&) = delete;

  int UIId() const { return uiId_; }
  TaskScreen Screen() const { return screen_; }

  // Tutorial bans: 3 exit, 4 hand-in and upgrade, 5 the main function, 6 search and guide.
  bool ban_exit = false, ban_upgrade = false, ban_function = false, ban_search = false;

  // Opening: bans cleared, 4002 listened and applied with [false], 800001 and
  // 800002 listened; 200011 [true, false] when `topBarShortcuts`. Without
  // `tutorialBans` the screen never listens to 4002: no block closes it and
  // its bans stay false (the altar board).
  void OpenBuildingScreen(bool topBarShortcuts, bool tutorialBans = true);
  // Closing: stops listening, stops a pending re-layout, clears the bans and
  // raises 2010 so the map item releases its selection.
  void CloseBuildingScreen();
  bool Listening() const { return listening_; }

  // The exit button: banned, the click and tip 1510; otherwise 1200001 [13]
  // while the screen is still open, then ExitUI(false).
  void ExitUI();
  // The click, then the panel closes. The argument is not looked at.
  virtual void ExitUI(bool isforce);
  // The upgrade button of a building with its own screen (manufactory,
  // canteen): the ban, the last level, a busy building (tip 1015), then
  // `start` or why not. `lockLevelIsNotYet`: the canteen counts a next level
  // at the lock level as "not yet" (1012) rather than the top (1515).
  void ClickUpgrade(const BuildData* model, bool busy, bool lockLevelIsNotYet, const std::function<void()>& start);
  // The quick guide to where item `id` comes from: under the search ban the
  // click and tip 1510; otherwise the screen closes (ExitUI()) and the camera
  // goes to the nearest map item that yields it (3002 [true, id, 1]).
  void QuickGuide(int id);
  // The screen is open and shows the building of that item id.
  bool CheckCurOpenUIMatchID(int id) const;
  bool IsOpen() const;

  // Event 4002: no arguments, nothing; a block starting ([true]) that targets
  // the shown item closes the screen; otherwise the bans follow the block.
  void BlockBroadcast(const ZVK::EventArgs& args);

  // The quests' "is this screen open on that building" for every live
  // building screen; installed once by app/.
  [[nodiscard]] static engine::HookToken InstallTaskCheck();

  // ---- helpers the screens share
  static void Click();
  static void Tip(int tipId);
  // Shown and hidden by scale 1 or 0.
  static void Show(engine::SceneObject* obj, bool shown);
  static bool Shown(const engine::SceneObject* obj);
  // A pop-in: scale 0, up to `peak` in 0.2 s, then back to 1 in 0.1 s.
  static void PopIn(engine::SceneObject* obj, float peak);
  // A stored level (ten times the shown one) as shown: 15 "1.5", 20 "2".
  static std::string LevelText(int storedLevel);
  // A widget's place in both orientations; `portrait` false keeps it where it is.
  struct Placement {
    const char* widget;
    engine::Vector2 landscapePos, landscapeSize, portraitPos, portraitSize;
    bool portrait = true;
  };
  // Each bound widget gets its local position (x times the hand factor) and rect size.
  static void ApplyLayout(UIWidgetBinds* view, const std::vector<Placement>& table, bool isHorizontal);

 protected:
  // The item id of the building shown, 0 when none.
  virtual int ShownBuildingId() const = 0;
  // The map item of the shown model, or none.
  virtual IModelItem* ShownMapItem() const = 0;
  // 0.5 s after a rotation (a newer one replaces a pending one).
  virtual void ReactScreenRotate(bool /*isHorizontal*/) {}
  virtual void RecoveryScrollView() {}

 private:
  void Listen(bool on, bool block = true);
  void OnRotate(const ZVK::EventArgs& args);
  // The map item of the shown model is not held back by the active block.
  bool TargetedByBlock() const;

  int uiId_;
  TaskScreen screen_;
  bool listening_ = false;
  bool blockListened_ = false;
  engine::RoutineHandle relayout_;
};

// The shown building of a control that shows one model through its view
// `ui`: the model's item id and map item. With `relayout` a rotation lays the
// view out again (the upgrade and farm screens keep their opening layout).
// The control names its model in ShownModel().
template <class Control, bool relayout>
class ShownModelScreen : public BuildingScreenBase {
 public:
  using BuildingScreenBase::BuildingScreenBase;

 protected:
  int ShownBuildingId() const override {
    const auto* model = Self().ShownModel();
    return model ? model->id : 0;
  }
  IModelItem* ShownMapItem() const override {
    const auto* model = Self().ShownModel();
    return model ? model->baseItem : nullptr;
  }
  void ReactScreenRotate(bool isHorizontal) override {
    if constexpr (relayout)
      if (auto* view = Self().ui) view->ReactScreenRotate(isHorizontal);
  }

 private:
  const Control& Self() const { return static_cast<const Control&>(*this); }
};
