#pragma once
// The controller behind the main screen's task list: which chains are current
// on this map, game actions routed to their checks, the completion of a
// sub-task presented (entry tip, rewards flown, list refreshed), and the one
// chain that runs next without a tap (a dialog, or a tutorial tip and the
// detail tip).
//
// The task tip's open/close state lives here, so the flow runs headless; the
// main screen draws the tip and the entries through the hooks below.
// Main thread only.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/Singleton.h"
#include "framework/core/EventManager.h"
#include "tasks/chains/ProcessInfo.h"
#include "quests/tasklist/TaskInfoItem.h"

namespace engine {
class SceneObject;
}

// One list entry: the chain it shows, its progress text and icons, and the
// drawn entry (template 300010) when the list has a view.
struct MenuTaskItem {
  int processID = 0;
  int subTaskID = 0;
  bool hidden = false;  // a hidden task's entry has no size
  bool dialog = false;
  std::string progress;       // "count/required"; drawn with the count coloured
  std::string taskIcon;       // target or dialog icon (resources path)
  std::string characterIcon;  // the small character picture
  int successShown = 0;
  float y = 233;  // where the list content scrolls to bring the entry in
  engine::Ref<engine::SceneObject> node;
  engine::TweenRef t;  // the running list scroll
  engine::TweenRef successTween;

  void RefreshTaskInfo(const ProcessInfo& pi);
  // The progress text and the target icon of a task entry.
  void InitProcessInfo(const ProcessInfo& pi);
  // "count/required" of the current task's first target; empty for dialogs.
  static std::string ProgressText(const ProcessInfo& pi);
  // The text the entry builds before colouring, and the target whose icon
  // it shows (0: keep the icon).
  static std::string BuildProgress(const ProcessInfo& pi, int* iconTarget);
  // The count before the "/" in the colour of global row 103.
  static std::string Coloured(const std::string& text);
  void Draw();
  void ShowSuccessTip();
};

// The main screen's parts the task list draws into. TaskRoot holds the
// entries; the markers bound the visible part of the list. Without a tip of
// its own the screen gets one (template 300103) beside the list.
struct UIMenuTaskView {
  engine::Ref<engine::SceneObject> TaskRoot;
  engine::Ref<engine::SceneObject> TaskScrollViewTop;
  engine::Ref<engine::SceneObject> TaskScrollViewBottom;
  engine::Ref<engine::SceneObject> TaskTip;  // optional: title "TaskTipTitle", lines under "TaskInfoTipRoot"
  // Finds the parts by name under a screen's root.
  static UIMenuTaskView FindIn(engine::SceneObject& root);
};

class UITaskControl : public Singleton<UITaskControl> {
 public:
  using ChainList = std::vector<std::pair<int, std::shared_ptr<ProcessInfo>>>;

  std::function<void()> HideTaskTipCallBack;
  engine::Vector3 TaskScrollViewRecordPos;
  float TaskScrollViewTimer = 0.0f;
  bool StartTaskScrollViewTimer = false;
  ChainList CurTasksDict;  // insertion order = the player's chain order
  std::map<int, MenuTaskItem> taskListDict;
  std::vector<std::shared_ptr<ProcessInfo>> SortCurTaskList;
  engine::RoutineHandle DelayRefreshTaskListRoutine;
  bool hasTaskFinished = false;
  int LastClickShowTaskID = -1;
  bool AutoCheckTaskFinished = false;
  bool isPlayingUpgradeAni = false;
  bool isChangingMap = false;
  bool isStop = false;
  bool isStartUpdate = false;
  std::vector<int> cantCloseUI;
  std::vector<int> alreadyCheckProcess;
  std::vector<std::pair<int, std::shared_ptr<const CSVTask_info>>> otherFinishedProcess;
  std::vector<int> ProcessDataKeys;
  engine::RoutineHandle ShopTaskTipRoutine;
  int blockProcessID = 0;
  engine::RoutineHandle DelayActionRoutine;
  engine::RoutineHandle DelayActionRoutine2;

  // The view is the main screen's; headless callers pass none and the tip is
  // kept as state only.
  void Init();
  // The drawn list: entries under the view's TaskRoot, the tip beside them.
  void Init(const UIMenuTaskView& view);
  const UIMenuTaskView& View() const { return view_; }
  // JSON of what the list shows: entries with their screen rectangles, the
  // tip and its lines, the dialog, the tutorial block and the guide.
  std::string DumpShown();
  engine::SceneObject* TipNode() const { return tipNode_.Get(); }
  static constexpr int kEntryAsset = 300010;
  static constexpr int kTipLineAsset = 300023;
  static constexpr int kTipAsset = 300103;
  void UpdateInstance(float seconds);
  void DestroyInstance();
  bool HasView() const { return hasView_; }

  MenuTaskItem* GetMenuTaskItem(int processID);
  std::shared_ptr<ProcessInfo> GetCurTask(int processID) const;
  void ShowTaskDetailInfo(int processID);
  void RefreshProcessDialog(int processID, bool isChooseDialog, int chooseChangeProcessID, int chooseChangeTaskID,
                            const std::vector<int>& callBack);
  void RefreshCurTasksDict();
  void RefreshTaskList(int processID, bool forceMode, bool autoClick);

  // The task tip (UI of the main screen): open for a chain (showing `row`,
  // by default its current task), or close. False when nothing happened.
  bool ShopTaskTip(bool isShow, int processID, bool isShowEffect, std::function<void()> then = {},
                   std::shared_ptr<const CSVTask_info> row = nullptr);
  bool TaskTipOpen() const { return tipOpen_; }
  // The open tip's title and target lines.
  std::string tipTitle;
  std::vector<TaskInfoItem> tipLines;
  int TaskTipChain() const { return tipChain_; }
  void ResetTaskInfoTip(const ZVK::EventArgs& args);

  // Handlers.
  void RefreshProcessTask(const ZVK::EventArgs& args);
  void RefreshProcessSpecial(const ZVK::EventArgs& args);
  void ListenLvUpdate(const ZVK::EventArgs& args);
  void TaskControl(const ZVK::EventArgs& args);
  void DOStart(const ZVK::EventArgs& args);
  void ListenMapState(const ZVK::EventArgs& args);
  // 200012: the entries' buttons do not react while a map item is dragged.
  void BanMenuAllButton(const ZVK::EventArgs& args);

  // Runs `action` after `seconds` (0 counts as 0.1) in place of `slot`'s
  // routine, which stops at once.
  void DelayAction(engine::RoutineHandle& slot, float seconds, std::function<void()> action);

  // Action events that arrived while a completion was presented, replayed
  // after the refresh.
  std::size_t PendingActionCount() const { return pendingActions_.size(); }

  // ---- what the controller asks of the screens
  // The task's tutorial guide (arrow, finger), shown when the task runs.
  static inline engine::Hook<void(int processID, int taskID)> showTutorialTips{
      engine::Need::required, "UITaskControl::showTutorialTips"};
  // UIDialogControl::StartDialog, unless the dialog screen is open. Unset: that
  // call itself (tests install their own).
  static inline engine::Hook<void(int processID, int dialogID)> startDialog{
      engine::Need::optional, "UITaskControl::startDialog"};
  // The tip panel drops a prepared move-to guide (an entry's tip opens).
  static inline engine::Hook<void()> resetMoveToGuide{engine::Need::required, "UITaskControl::resetMoveToGuide"};

 private:
  bool RefreshTaskProcessDataTask(int actionType, int processID, int ItemId, const TaskMapItem* resBsi, int farmOP);
  bool Route(const ZVK::EventArgs& args);
  void FinishedTaskEnforceCloseUI(int actionType);
  std::function<void()> RefreshStep(int processID);
  void FlyTaskReward(int processID, const std::shared_ptr<const CSVTask_info>& row);
  void PresentCompletion(int processID, const std::shared_ptr<const CSVTask_info>& row);
  void CheckAlreadyFinished();
  void TipClosedFollowUps();
  void BuildTipLines(const std::shared_ptr<ProcessInfo>& pi, const std::shared_ptr<const CSVTask_info>& row,
                     bool isShowEffect);
  void RunStep(int processID, const std::shared_ptr<ProcessInfo>& chain);
  void ReplayPending();
  void Listen(bool on);
  engine::Routine DelayRefreshTaskList(int firstProcessID);
  void JumpToNextTarget();
  // The drawn parts; all do nothing without a view.
  void DrawEntries();
  void DrawTip(int processID, bool isShowEffect);
  void HideTipView();
  // The tip's completion cue.
  void InitTaskInfoTipAni();
  void OnEntryTapped(int processID);
  void OpenEntryTip(int processID, bool justShowInfo, bool isShowEffect, std::function<void()> then);

  bool hasView_ = false;
  UIMenuTaskView view_;
  engine::Ref<engine::SceneObject> tipNode_;
  bool madeTip_ = false;
  bool entriesBanned_ = false;
  bool listening_ = false;
  bool tipOpen_ = false;
  int tipChain_ = 0;
  bool replaying_ = false;
  std::deque<ZVK::EventArgs> pendingActions_;
  // The running presentation's queue; later completions join it.
  std::deque<std::pair<int, std::shared_ptr<const CSVTask_info>>> presentQueue_;
  // The last task whose reward was handed out (its icons may still fly).
  int lastRewardedTask_ = 0;
};
