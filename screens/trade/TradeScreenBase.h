#pragma once
// What the two order boards share with every building screen, kept thin
// until the common building-screen base takes it over: the tutorial bans of
// the active block, the exit that honours the exit ban and reports the
// closed screen to the quests while it is still open, the top-bar shortcuts
// at opening, the release of the map item's selection at closing and the
// delayed re-layout after a rotation.
//
// A board's control derives from it, calls OpenBoard from Init and CloseBoard
// from its destroy operation. Main thread only.
#include <vector>

#include "engine/tween/Tween.h"
#include "framework/core/EventManager.h"
#include "ui/core/EventUtil.h"

namespace engine {
class SceneObject;
}

class TradeScreenBase {
 public:
  static constexpr int kClickSound = 100002;
  static constexpr int kBannedTip = 1510;
  static constexpr int kNoDiamondTip = 1002;
  static constexpr int kCloseScreenAction = 13;
  static constexpr int kDeliveryAction = 8;
  static constexpr float kRelayoutDelay = 0.5f;

  explicit TradeScreenBase(int uiId) : uiId_(uiId) {}
  virtual ~TradeScreenBase();
  TradeScreenBase(const TradeScreenBase&) = delete;
  TradeScreenBase& operator=(const TradeScreenBase&) = delete;

  bool ban_exit = false, ban_upgrade = false, ban_function = false, ban_search = false;

  int UIId() const { return uiId_; }
  bool IsOpen() const;
  bool Listening() const { return !listens_.empty(); }

  // Listens to rotation, the list recovery and (with `bans`) the tutorial
  // block; raises 200011 [true, false] so the top bar offers diamonds.
  void OpenBoard(bool bans);
  // Stops listening and a pending re-layout, clears the bans, raises 2010.
  void CloseBoard();
  // Adds a bus listener that CloseBoard removes.
  void Listen(int eventId, std::function<void(const ZVK::EventArgs&)> fn);

  // Event 4002: no arguments, nothing; [true] while the board's map item is
  // free of the block closes the board; otherwise the bans follow the block.
  void BlockBroadcast(const ZVK::EventArgs& args);
  // Event 800001 [landscape]: the re-layout 0.5 s later, the newest rotation winning.
  void ReactScreenRotate(const ZVK::EventArgs& args);

  static void Click();
  static void Tip(int tipId);
  // Widgets are shown and hidden by scale 1 or 0.
  static void Show(engine::SceneObject* obj, bool shown);
  static bool Shown(const engine::SceneObject* obj);
  static void RaiseCheckTask(int action);
  static void RaiseCheckTask(int action, int target);

 protected:
  // The item id of the board's map item, 0 without a model.
  virtual int ShownItemId() const = 0;
  // The close steps (no exit ban, no task event).
  virtual void CloseSteps() = 0;
  virtual void Relayout(bool isHorizontal) = 0;
  virtual void RecoveryScrollView() = 0;

 private:
  void ReadBans();

  int uiId_;
  std::vector<UndoAction> listens_;
  engine::TweenRef relayout_;
};
