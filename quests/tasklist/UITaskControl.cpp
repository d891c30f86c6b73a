/*
 * Keeps the list of quest chains on the task panel, turns game events into progress on them and
 * presents each completion. An action event goes through RefreshProcessTask and Route to
 * RefreshTaskProcessDataTask, which moves the chain on and calls PresentCompletion for the tip and
 * the reward. While hasTaskFinished is set, further actions wait in pendingActions_; the step held
 * in HideTaskTipCallBack, run after the tip closes, rebuilds the list and replays them.
 * RefreshTaskList then picks one chain and, after a delay, RunStep opens its tip or dialog. Init
 * has to run first, since the list is not refreshed without a view, and DestroyInstance stops the
 * routines that still refer to this object.
 */
#include "quests/tasklist/UITaskControl.h"

#include <algorithm>

#include "engine/device/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/EventDefine.h"
#include "framework/core/RoutineRunner.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/store/UserData.h"
#include "quests/dialog/UIDialogControl.h"
#include "tables/CSVData_info.h"
#include "tables/CSVDialog_info.h"
#include "tables/CSVExmap_info.h"
#include "tables/CSVGlobal.h"
#include "tables/CSVResource_info.h"
#include "tables/CSVMap_taskInfo.h"
#include "tables/CSVTask_info.h"
#include "tables/CSVTask_process.h"
#include "ui/manager/UIManager.h"

namespace {
// On this map Route drops its filter by task id range, and tasks flagged task_showDeafultMap are
// listed as well.
constexpr int kDefaultMap = 30001;
constexpr int kDialogScreen = 100029;
constexpr int kManufactory = 100020;
constexpr float kTipOpenSeconds = 2.0f;
constexpr int kTipSound = 100035;
// A tutorial id above it is the asset of a ring placed on the task's target.
constexpr int kPointerAssetFloor = 299999;
void Sound(int id) { WAudioManager::Instance().PostEvent(true, id, false); }
// Far more than a person can do during one completion display; beyond it the
// oldest action is the one that goes.
constexpr std::size_t kMaxPendingActions = 256;

ZVK::EventManager& Bus() { return ZVK::EventManager::Instance(); }

using Listener = void (UITaskControl::*)(const ZVK::EventArgs&);
struct Subscription {
  int id;
  Listener fn;
};
// Listen uses this one table both to add and to remove, so the two sets cannot drift apart. A new
// event needs only a row here.
constexpr Subscription kSubscriptions[] = {
    {EventDefine::CheckTask, &UITaskControl::RefreshProcessTask},
    {EventDefine::CheckProcess, &UITaskControl::RefreshProcessSpecial},
    {EventDefine::PreLevelUp, &UITaskControl::ListenLvUpdate},
    {EventDefine::TaskStop, &UITaskControl::TaskControl},
    {EventDefine::RerfreshTask, &UITaskControl::DOStart},
    {EventDefine::HideTaskInfoTip, &UITaskControl::ResetTaskInfoTip},
    {EventDefine::MapIsChanging, &UITaskControl::ListenMapState},
    {EventDefine::BanAllButton, &UITaskControl::BanMenuAllButton},
};

int ArgInt(const ZVK::EventArgs& args, std::size_t i) { return ZVK::EventArgOr<int>(args, i, 0); }

// The flag comes from the dialog row for a dialog chain and from the task row otherwise; a missing
// row counts as 0, meaning no auto start.
int AutoStartOf(const ProcessInfo& pi) {
  if (pi.subTaskType == 1) return pi.dialogInfo ? pi.dialogInfo->autoStart : 0;
  return pi.taskInfo ? pi.taskInfo->autoStart : 0;
}

// The subTaskType test matters because a dialog chain may still carry the row of an earlier task;
// such a chain is not hidden.
bool IsHiddenTask(const ProcessInfo& pi) { return pi.subTaskType == 0 && pi.taskInfo && pi.taskInfo->task_type == 2; }

void LogFinished(int processID, int subTaskID) {
  engine::Debug::Log("<color=#78ff91>任务完成" + std::to_string(processID) + " " + std::to_string(subTaskID) +
                     "</color>");
}
}  // namespace

// ---------------------------------------------------------------- entries

std::string MenuTaskItem::ProgressText(const ProcessInfo& pi) {
  if (pi.subTaskType != 0 || !pi.taskInfo || pi.taskInfo->task_finishedCndition.empty()) return {};
  const int required = pi.taskInfo->task_finishedCndition[0];
  const auto& p = pi.json.PSubTaskProcess;
  int count = (!p || p->empty()) ? 0 : (*p)[0];
  // A stored -2 marks a finished target, so it is shown as full: with 5 required, -2 gives "5/5".
  // The clamp below turns other negative counts into 0, so -1 gives "0/5".
  if (count == -2) count = required;
  return std::to_string(std::max(0, count)) + "/" + std::to_string(required);
}

// Colours only the part before the slash, and only when there is exactly one slash: in "3/5" the 3
// is coloured. Text with no slash or with several comes back unchanged.
std::string MenuTaskItem::Coloured(const std::string& text) {
  const std::size_t at = text.find('/');
  if (at == std::string::npos || text.find('/', at + 1) != std::string::npos) return text;
  auto g = CSVGlobal::GetGlobal(103);
  return "<color=#" + (g ? g->value : std::string("FF3B3B")) + ">" + text.substr(0, at) + "</color>/" +
         text.substr(at + 1);
}

// Returns the text for the first unfinished target and hands back its id through iconTarget, which
// must not be null. For action types 3 and 15 an empty text with iconTarget 0 means every target
// is done; the other types leave iconTarget at 0.
std::string MenuTaskItem::BuildProgress(const ProcessInfo& pi, int* iconTarget) {
  *iconTarget = 0;
  if (!pi.taskInfo) return {};
  const CSVTask_info& t = *pi.taskInfo;
  const std::vector<int> none;
  const std::vector<int>& p = pi.json.PSubTaskProcess ? *pi.json.PSubTaskProcess : none;
  // Reading past the end gives 0, so a progress or condition list shorter than the target list
  // counts as no progress or no requirement.
  auto at = [](const std::vector<int>& v, std::size_t i) { return i < v.size() ? v[i] : 0; };
  switch (t.action_type) {
    case 3:
      for (std::size_t i = 0; i < t.task_targets.size(); ++i) {
        const int target = t.task_targets[i], required = at(t.task_finishedCndition, i), done = at(p, i);
        // A resource target with more than 1000 required is shown as a single step: 1001 required
        // and 0 done gives "0/1", and a stored 1 finishes it. Exactly 1000 still takes the
        // ordinary path below.
        if (CSVResource_info::GetResource_info(target) && required > 1000) {
          if (done == 1 || done == -2) continue;
          *iconTarget = target;
          return std::to_string(done) + "/1";
        }
        // With requirements {2, 3} and progress {2, 1} the first target is passed over and the
        // text is "1/3".
        if (done >= required || done == -2) continue;
        *iconTarget = target;
        return std::to_string(done) + "/" + std::to_string(required);
      }
      return {};
    case 15:
      for (std::size_t i = 0; i < t.task_targets.size(); ++i) {
        const int target = t.task_targets[i], required = at(t.task_finishedCndition, i);
        // This type compares the amount UserData holds now with the requirement, so the text can
        // fall again when the player spends some. Stored progress matters only for the -2 mark.
        const int owned = UserData::Instance().GetValue(target);
        if (owned >= required || at(p, i) == -2) continue;
        *iconTarget = target;
        return std::to_string(owned) + "/" + std::to_string(required);
      }
      return {};
    case 5: case 8: case 19:
      return std::to_string(at(p, 0)) + "/" + std::to_string(at(t.task_finishedCndition, 0));
    default:
      return "0/1";
  }
}

void MenuTaskItem::InitProcessInfo(const ProcessInfo& pi) {
  if (!pi.taskInfo) {
    progress.clear();
    return;
  }
  int iconTarget = 0;
  const std::string built = BuildProgress(pi, &iconTarget);
  // A finished target list builds no text: the entry keeps what it showed.
  if (built.find('/') != std::string::npos) progress = built;
  const CSVTask_info& t = *pi.taskInfo;
  if (t.action_type == 3 || t.action_type == 15) {
    // With every target done there is no id to look up, and the entry keeps the icon it had.
    if (iconTarget != 0)
      if (auto d = CSVData_info::GetData_info(iconTarget)) taskIcon = d->path;
  } else if (t.action_type == 17) {
    if (auto m = CSVExmap_info::GetExmap_info(t.task_iconID)) taskIcon = m->icon_path;
  } else if (auto d = CSVData_info::GetData_info(t.task_iconID)) {
    taskIcon = d->path;
  }
}

void MenuTaskItem::RefreshTaskInfo(const ProcessInfo& pi) {
  processID = pi.json.PID;
  subTaskID = pi.json.PSubTaskID;
  hidden = IsHiddenTask(pi);
  dialog = pi.subTaskType == 1;
  if (!dialog) {
    InitProcessInfo(pi);
    // Falls back to the table by sub-task id when the chain has no row attached; if that fails
    // too, the old character icon stays.
    auto row = pi.taskInfo ? pi.taskInfo : CSVTask_info::GetTask_info(subTaskID);
    if (row) characterIcon = row->task_smallIcon;
  } else {
    if (auto dia = CSVDialog_info::GetDialog_info(subTaskID)) taskIcon = dia->Icon;
    characterIcon = "UI/Texture/Character/SmallIcon/dialog";
  }
  Draw();
}

// ---------------------------------------------------------------- life

void UITaskControl::Listen(bool on) {
  // A repeated call with the same state does nothing, so calling Init twice does not register the
  // handlers twice.
  if (on == listening_) return;
  for (const Subscription& s : kSubscriptions) {
    if (on)
      Bus().AddEventListener(s.id, {this, s.fn});
    else
      Bus().RemoveEventListener(s.id, {this, s.fn});
  }
  listening_ = on;
}

void UITaskControl::Init() {
  hasView_ = true;
  isPlayingUpgradeAni = false;
  isStop = false;
  cantCloseUI = {100012, 100017, 100027, 100015, 100016, 100026};
  StartTaskScrollViewTimer = false;
  TaskScrollViewTimer = 0.0f;
  Listen(true);
  // Needs hasView_ set above, since RefreshTaskList returns at once without a view. Per-frame
  // updates are let in only after this first list is built.
  RefreshTaskList(0, false, true);
  isStartUpdate = true;
}

void UITaskControl::UpdateInstance(float seconds) {
  if (!isStartUpdate || !hasView_) return;
  if (engine::SceneObject* root = view_.TaskRoot.Get()) {
    // The player scrolled the list: the tip no longer sits by its entry.
    const engine::Vector3 at = root->GetTransform().position();
    // The recorded position moves only when the threshold is reached, so slow scrolling adds up:
    // two steps of 0.3 in one direction make 0.6 and close the tip.
    if (engine::Vector3::Distance(at, TaskScrollViewRecordPos) >= 0.5f) {
      TaskScrollViewRecordPos = at;
      ShopTaskTip(false, 0, false);
    }
  }
  if (StartTaskScrollViewTimer) {
    TaskScrollViewTimer += seconds;
    // Closing an open tip also stops and zeroes the timer, so the close and its follow-ups run
    // once for each opened tip.
    if (TaskScrollViewTimer > kTipOpenSeconds) ShopTaskTip(false, 0, false);
  }
}

void UITaskControl::DestroyInstance() {
  // These routines hold this object, and the delayed ones also the address of their slot, so they
  // are stopped before anything they use is torn down.
  for (engine::RoutineHandle* h : {&DelayActionRoutine, &DelayActionRoutine2, &ShopTaskTipRoutine,
                                   &DelayRefreshTaskListRoutine}) {
    if (*h) ZVK::RoutineRunner::Stop(*h);
    *h = {};
  }
  presentQueue_.clear();
  isPlayingUpgradeAni = false;
  isStop = false;
  // Also resets listening_, which lets a later Init subscribe again.
  Listen(false);
  HideTipView();
  // A tip node is destroyed only when this control made it; one that came with the view is merely
  // released.
  if (madeTip_)
    if (engine::SceneObject* tip = tipNode_.Get()) engine::Destroy(*tip);
  tipNode_.Reset();
  madeTip_ = false;
  view_ = {};
  // The entries stay in the dictionary and lose only their scene nodes, which belong to the view
  // being dropped.
  for (auto& [id, item] : taskListDict) item.node.Reset();
  hasView_ = false;
  isStartUpdate = false;
  tipOpen_ = false;
  StartTaskScrollViewTimer = false;
}

// The pointer leads into taskListDict and dies when RefreshTaskList next clears it, so look it up
// again rather than keep it. Null means the chain has no entry.
MenuTaskItem* UITaskControl::GetMenuTaskItem(int processID) {
  auto it = taskListDict.find(processID);
  return it == taskListDict.end() ? nullptr : &it->second;
}

std::shared_ptr<ProcessInfo> UITaskControl::GetCurTask(int processID) const {
  for (const auto& [id, pi] : CurTasksDict)
    if (id == processID) return pi;
  return nullptr;
}

void UITaskControl::DelayAction(engine::RoutineHandle& slot, float seconds, std::function<void()> action) {
  // The replaced routine stops now, so it can never run after its successor
  // was asked for, even when its wait would have ended first.
  if (slot) ZVK::RoutineRunner::Stop(slot);
  slot = {};
  // The callback empties the slot before it runs the action. An action may itself schedule into
  // the same slot, as a tip follow-up that opens another tip can; clearing afterwards would wipe
  // the new handle. The slot must outlive the wait, which holds for the member handles used here.
  engine::RoutineHandle* where = &slot;
  // A wait of zero or less becomes 0.1 seconds, so the action is put off rather than run inside
  // the caller.
  slot = ZVK::RoutineRunner::Delay(seconds <= 0.0f ? 0.1f : seconds, [where, action = std::move(action)] {
    *where = {};
    if (action) action();
  });
}

// ---------------------------------------------------------------- task tip

bool UITaskControl::ShopTaskTip(bool isShow, int processID, bool isShowEffect, std::function<void()> then,
                                std::shared_ptr<const CSVTask_info> row) {
  if (!isShow) {
    // Closing when nothing is open reports false and runs no follow-ups, so callers may ask for a
    // close without checking first.
    if (!tipOpen_) return false;
    Sound(kTipSound);
    // The open state is cleared before the follow-ups, because they may complete another task and
    // open a new tip, which must not be taken for a swap.
    tipOpen_ = false;
    StartTaskScrollViewTimer = false;
    TaskScrollViewTimer = 0.0f;
    HideTipView();
    hideTip();
    TipClosedFollowUps();
    return true;
  }
  // PresentCompletion relies on this false result to pay a reward without a tip during a map
  // change.
  if (isChangingMap) return false;
  // The chain is looked up in the full store, not in CurTasksDict, so it need not be among the
  // chains listed for this map.
  auto stored = UserData::Instance().ProcessData.find(processID);
  if (stored == UserData::Instance().ProcessData.end() || !stored->second) {
    engine::Debug::LogError(" UserData.Instance.TaskProcessJsonDic.ContainsKey(processID) == false ");
    return false;
  }
  auto pi = stored->second;
  // A completion shows the row it fulfilled, even when the chain has moved
  // on to a dialog; otherwise the chain's current task.
  if (!row) row = pi->subTaskType == 0 ? pi->taskInfo : nullptr;
  if (!row) return false;
  // The tip of a hidden task appears only to announce its completion.
  if (row->task_type == 2 && !isShowEffect) return false;

  // This runs either at once or 0.2 seconds later, so it captures everything by value and looks
  // the list entry up again when it runs.
  auto show = [this, processID, isShowEffect, then] {
    tipOpen_ = true;
    tipChain_ = processID;
    StartTaskScrollViewTimer = true;
    TaskScrollViewTimer = 0.0f;
    if (isShowEffect) {
      if (MenuTaskItem* item = GetMenuTaskItem(processID)) item->ShowSuccessTip();
    }
    DrawTip(processID, isShowEffect);
    if (isShowEffect) InitTaskInfoTipAni();
    showTip(processID, isShowEffect);
    // For a completion this starts the reward flight, so the reward leaves once the tip is on
    // screen.
    if (then) then();
  };
  // Built before the branch, so during a swap tipLines already holds the new tip while the old one
  // fades.
  BuildTipLines(pi, row, isShowEffect);
  if (tipOpen_) {
    // Fade out and reopen a moment later at the new entry; the close's
    // follow-ups are not run by this swap.
    Sound(kTipSound);
    tipOpen_ = false;
    StartTaskScrollViewTimer = false;
    TaskScrollViewTimer = 0.0f;
    HideTipView();
    hideTip();
    // The same slot serves the follow-ups of a close, so a newer tip request replaces whatever was
    // still waiting there.
    DelayAction(ShopTaskTipRoutine, 0.2f, show);
  } else {
    show();
  }
  pi->ChangeProcessNewState();
  return true;
}

void UITaskControl::BuildTipLines(const std::shared_ptr<ProcessInfo>& pi,
                                  const std::shared_ptr<const CSVTask_info>& info, bool isShowEffect) {
  tipLines.clear();
  const CSVTask_info& row = *info;
  // Targets and conditions are paired by index, so unequal lengths leave the tip without lines and
  // with its previous title.
  if (row.task_targets.size() != row.task_finishedCndition.size()) {
    engine::Debug::LogError(" taskInfo.task_targets.Count != taskInfo.task_finishedCndition.Count ");
    return;
  }
  tipTitle = row.task_des;
  const std::vector<int> progress = pi->json.PSubTaskProcess ? *pi->json.PSubTaskProcess : std::vector<int>{};
  // The system moves the camera by itself for tasks that ban everything else,
  // and for those that point a ring at their target: the ring must be seen.
  bool tryMove = !isShowEffect &&
                 (LastClickShowTaskID != -1 || row.task_BanOperate == 1 || row.task_tutorialID > kPointerAssetFloor);
  for (std::size_t i = 0; i < row.task_targets.size(); ++i) {
    // A completion marks every target as done, whatever the stored progress says, since that may
    // already belong to the chain's next step.
    const int state = isShowEffect ? -2 : (i < progress.size() ? progress[i] : 0);
    TaskInfoItem line;
    line.InitInfo(state, info, row.task_targets[i], row.task_finishedCndition[i], pi->json.PID, false,
                  isShowEffect);
    tipLines.push_back(line);
    if (!tryMove) continue;
    const int p = progress.empty() ? 0 : (i < progress.size() ? progress[i] : 0);
    // Only the first unfinished target moves the camera. Clearing tryMove keeps later lines from
    // pulling it elsewhere while they are still built.
    if (TaskInfoItem::Unfinished(row.action_type, row.task_targets[i], row.task_finishedCndition[i], p)) {
      tipLines.back().SkipTransform();
      tryMove = false;
    }
  }
}

void UITaskControl::TipClosedFollowUps() {
  // A waiting step runs 0.3 seconds after the close, followed by the check for tasks already met;
  // without a step that check runs at once.
  if (HideTaskTipCallBack) {
    DelayAction(ShopTaskTipRoutine, 0.3f, [this] {
      // The step is taken out only when the wait ends. If a newer tip replaces this routine first,
      // the step is still stored and the next close picks it up.
      if (auto step = std::exchange(HideTaskTipCallBack, nullptr)) step();
      if (AutoCheckTaskFinished) CheckAlreadyFinished();
    });
  } else if (AutoCheckTaskFinished) {
    CheckAlreadyFinished();
  }
}

// Closes the tip without the follow-ups of ShopTaskTip, so a stored HideTaskTipCallBack stays
// where it is.
void UITaskControl::ResetTaskInfoTip(const ZVK::EventArgs&) {
  Sound(kTipSound);
  tipOpen_ = false;
  StartTaskScrollViewTimer = false;
  TaskScrollViewTimer = 0.0f;
  HideTipView();
  hideTip();
}

void UITaskControl::ShowTaskDetailInfo(int processID) {
  if (!GetMenuTaskItem(processID)) return;
  // -1 marks a tip the system opened: JumpToNextTarget then finds no chain, and BuildTipLines
  // moves the camera only for rows that call for it.
  LastClickShowTaskID = -1;
  ShopTaskTip(true, processID, false);
}

// ---------------------------------------------------------------- actions

void UITaskControl::RefreshProcessTask(const ZVK::EventArgs& args) {
  if (args.empty()) return;
  if (hasTaskFinished) {
    // Counted once the completion on screen has refreshed the list.
    if (pendingActions_.size() >= kMaxPendingActions) {
      engine::Debug::LogWarning("UITaskControl: too many actions during a completion; the oldest is dropped");
      pendingActions_.pop_front();
    }
    pendingActions_.push_back(args);
    return;
  }
  Route(args);
}

bool UITaskControl::Route(const ZVK::EventArgs& args) {
  const int actionType = ArgInt(args, 0);
  // RefreshCurTasksDict clears CurTasksDict, so the loop walks a copy that stays valid if a call
  // inside it refreshes the list.
  ChainList snapshot = CurTasksDict;
  alreadyCheckProcess.clear();
  auto mapRow = CSVMap_taskInfo::GetMap_taskInfo(UserData::Instance().CurMapId);
  const bool onDefaultMap = UserData::Instance().CurMapId == kDefaultMap;
  for (const auto& [id, pi] : snapshot) {
    // The call that finished a task has already offered this action to the remaining chains; going
    // on would count it twice for them.
    if (hasTaskFinished) return true;
    if (!pi || pi->subTaskType != 0 || !pi->taskInfo || pi->taskInfo->action_type != actionType) continue;
    // With a map row covering tasks 100 to 199, a chain at task 200 ignores the action. Without a
    // map row nothing is filtered.
    if (!onDefaultMap && mapRow &&
        (pi->json.PSubTaskID < mapRow->task_start || pi->json.PSubTaskID > mapRow->task_end))
      continue;
    const std::size_t n = args.size();
    switch (actionType) {
      case 1: case 2: case 4: case 13: case 15:
        RefreshTaskProcessDataTask(actionType, id, 0, nullptr, 0);
        break;
      case 3:
        // The argument count tells the three forms apart: the bare action, one with a map item,
        // and one with an item id and a further operation value.
        if (n == 1) {
          RefreshTaskProcessDataTask(3, id, 0, nullptr, 0);
        } else if (n == 2) {
          const std::optional<TaskMapItem> item = TaskWorld::MapItemArg(args, 1);
          RefreshTaskProcessDataTask(3, id, 0, item ? &*item : nullptr, 0);
        } else if (n == 3) {
          RefreshTaskProcessDataTask(3, id, ArgInt(args, 1), nullptr, ArgInt(args, 2));
        }
        break;
      case 5: case 6: case 8: case 9: case 14: case 17: case 19:
        // An action of the wrong shape skips the chain altogether, without marking it as checked.
        if (n != 2) continue;
        RefreshTaskProcessDataTask(actionType, id, ArgInt(args, 1), nullptr, 0);
        break;
      case 11: case 12:
        if (n != 3) continue;
        RefreshTaskProcessDataTask(actionType, id, ArgInt(args, 1), nullptr, ArgInt(args, 2));
        break;
      default:
        break;
    }
    // Must follow the check, because RefreshTaskProcessDataTask refuses a chain that is already in
    // this list.
    alreadyCheckProcess.push_back(id);
  }
  // Only the argument count is looked at: any two-argument action moves the
  // camera on to the next target of the tip the player opened.
  if (!isPlayingUpgradeAni && args.size() == 2 && !hasTaskFinished) JumpToNextTarget();
  return false;
}

// Acts only for the chain in LastClickShowTaskID, and only when its current task has action type 3
// and task_targetPos below 1.
void UITaskControl::JumpToNextTarget() {
  auto pi = GetCurTask(LastClickShowTaskID);
  if (!pi || pi->subTaskType != 0 || !pi->taskInfo) return;
  const CSVTask_info& t = *pi->taskInfo;
  if (t.action_type != 3 || t.task_targetPos >= 1) return;
  const auto& p = pi->json.PSubTaskProcess;
  std::optional<int> next;
  for (std::size_t i = 0; i < t.task_targets.size(); ++i) {
    const int done = p && i < p->size() ? (*p)[i] : 0;
    const int required = i < t.task_finishedCndition.size() ? t.task_finishedCndition[i] : 0;
    // With requirements {2, 4} and progress {2, 1} the second target is chosen. A target marked -2
    // is skipped whatever its requirement.
    if (done < required && done != -2) {
      next = t.task_targets[i];
      break;
    }
  }
  if (!next) return;
  DelayAction(DelayActionRoutine2, 0.1f, [this, target = *next] {
    // A copy: closing the tip may refresh the list and rebuild the lines.
    std::vector<TaskInfoItem> lines = tipLines;
    for (TaskInfoItem& line : lines) {
      if (line.targetID != target) continue;
      if (!line.SkipTransform()) ShopTaskTip(false, 0, false);
    }
  });
}

// Applies one action to one chain and returns true if that fulfils its task. In that case the same
// action is also offered to the other listed chains, so one action can finish several tasks.
bool UITaskControl::RefreshTaskProcessDataTask(int actionType, int processID, int ItemId, const TaskMapItem* resBsi,
                                               int farmOP) {
  // While the TaskStop event holds this flag, actions reach this point but make no progress.
  if (isStop) return false;
  otherFinishedProcess.clear();
  auto pi = GetCurTask(processID);
  if (!pi || std::find(alreadyCheckProcess.begin(), alreadyCheckProcess.end(), processID) != alreadyCheckProcess.end())
    return false;
  // RefreshCurTasksDict leaves out chains at index -2, but this chain may have got there since the
  // list was built. Dialog steps move on through RefreshProcessDialog instead.
  if (pi->json.PIndex == -2 || pi->subTaskType != 0) return false;
  if (!pi->processInfo) {
    engine::Debug::LogError("  pi.processInfo == null ");
    return false;
  }
  if (static_cast<int>(pi->processInfo->taskProcess_subTasks.size()) != pi->processInfo->taskProcess_subTasksCount)
    return false;
  if (!pi->taskInfo) {
    engine::Debug::LogError("  taskInfo == null ");
    return false;
  }
  if (!pi->IsFulfilled(pi->CheckSubTaskFinished(actionType, ItemId, resBsi, farmOP))) return false;

  hasTaskFinished = true;
  LogFinished(processID, pi->json.PSubTaskID);
  // Held before the chain moves on, because the tip and the reward need the finished row and
  // pi->taskInfo may change in the next call.
  auto row = pi->taskInfo;
  if (pi->UpdateNextProcessSubTask(row->callBack_Action)) {
    FinishedTaskEnforceCloseUI(actionType);
    // Has to be stored before PresentCompletion, which runs the follow-ups itself when no tip can
    // open and would otherwise find no step.
    HideTaskTipCallBack = RefreshStep(processID);
    PresentCompletion(processID, row);
  }
  Bus().Notify(EventDefine::ReturnMoveToTargetItem);
  Bus().Notify(EventDefine::TaskFinished);
  UserData::Instance().ForceBlock();

  if (CurTasksDict.size() > 1) {
    ChainList snapshot = CurTasksDict;
    for (const auto& [id, other] : snapshot) {
      if (id == processID || !other || other->subTaskType != 0 || other->json.PIndex == -2 || !other->taskInfo) continue;
      // Chains that Route offered this action to earlier are left out, so it counts once for each
      // chain.
      if (std::find(alreadyCheckProcess.begin(), alreadyCheckProcess.end(), id) != alreadyCheckProcess.end()) continue;
      if (std::any_of(otherFinishedProcess.begin(), otherFinishedProcess.end(),
                      [other = id](const auto& e) { return e.first == other; }))
        continue;
      if (other->taskInfo->action_type != actionType) continue;
      if (!other->IsFulfilled(other->CheckSubTaskFinished(actionType, ItemId, resBsi, farmOP))) continue;
      LogFinished(id, other->json.PSubTaskID);
      auto otherRow = other->taskInfo;
      otherFinishedProcess.emplace_back(id, otherRow);
      if (other->UpdateNextProcessSubTask(otherRow->callBack_Action)) {
        FinishedTaskEnforceCloseUI(actionType);
        HideTaskTipCallBack = nullptr;
      }
    }
  }
  if (otherFinishedProcess.empty()) return true;
  // The list must not be rebuilt between the queued tips, so the refresh step is withdrawn here;
  // DelayRefreshTaskList stores it again after the last one.
  HideTaskTipCallBack = nullptr;
  // A presentation already running takes these chains on its queue, so each
  // still shows its tip and pays its reward.
  for (const auto& e : otherFinishedProcess) presentQueue_.push_back(e);
  // One presenter runs at a time. If it is already active, its loop reaches the chains just added.
  if (!DelayRefreshTaskListRoutine) DelayRefreshTaskListRoutine = ZVK::RoutineRunner::Run(DelayRefreshTaskList(processID));
  return true;
}

engine::Routine UITaskControl::DelayRefreshTaskList(int firstProcessID) {
  while (!presentQueue_.empty()) {
    // The wait comes before each tip, so two queued chains appear about 2 and 4 seconds after the
    // start, leaving the first completion time on screen.
    co_await engine::WaitSeconds{2.0f};
    if (presentQueue_.empty()) break;
    // This copies the pair, so the row stays alive after the pop.
    auto [id, row] = presentQueue_.front();
    presentQueue_.pop_front();
    PresentCompletion(id, row);
  }
  // Stored once the last tip has been requested, so its close brings the refresh. Focus goes back
  // to the chain that finished first.
  HideTaskTipCallBack = RefreshStep(firstProcessID);
  // An empty handle is what allows the next multiple completion to start a new presenter.
  DelayRefreshTaskListRoutine = {};
}

void UITaskControl::PresentCompletion(int processID, const std::shared_ptr<const CSVTask_info>& row) {
  if (!GetMenuTaskItem(processID)) {
    // The list was rebuilt without it (a finished chain): no tip, but the
    // reward is still the player's.
    FlyTaskReward(processID, row);
    return;
  }
  LastClickShowTaskID = -1;
  auto fly = [this, processID, row] { FlyTaskReward(processID, row); };
  if (ShopTaskTip(true, processID, true, fly, row)) return;
  // No tip to close (a map change, a lost record): pay, and run what the
  // close would have run, so the list is not left waiting.
  fly();
  TipClosedFollowUps();
}

void UITaskControl::FlyTaskReward(int processID, const std::shared_ptr<const CSVTask_info>& row) {
  // No row, an empty reward text or an empty parsed table pays nothing and leaves
  // lastRewardedTask_ as it was.
  if (!row || row->task_reward.empty()) return;
  auto rewards = CSVManager::GetDictionary(row->task_reward, 0);
  if (!rewards || rewards->empty()) return;
  TaskWorld::FlyReward(processID, *rewards);
  lastRewardedTask_ = row->task_id;
}

std::function<void()> UITaskControl::RefreshStep(int processID) {
  return [this, processID] {
    // Comes first because GetCurTask below must see the new list: a chain that has ended is gone
    // from it, and 0 then lets RefreshTaskList choose freely.
    RefreshCurTasksDict();
    // ReplayPending stops at once while this is set, so it is cleared before the replay.
    hasTaskFinished = false;
    HideTaskTipCallBack = nullptr;
    RefreshTaskList(GetCurTask(processID) ? processID : 0, true, true);
    ReplayPending();
  };
}

void UITaskControl::ReplayPending() {
  // Guards against a nested call made while Route is running, which would replay later actions
  // ahead of the current one.
  if (replaying_) return;
  replaying_ = true;
  // If the first of three waiting actions finishes a task, the loop ends and the other two wait
  // for the next refresh.
  while (!pendingActions_.empty() && !hasTaskFinished) {
    ZVK::EventArgs args = std::move(pendingActions_.front());
    pendingActions_.pop_front();
    Route(args);
  }
  replaying_ = false;
}

void UITaskControl::FinishedTaskEnforceCloseUI(int actionType) {
  // Only these two action types close screens, and only while the kManufactory screen is open; the
  // ids in cantCloseUI are handed over as exceptions.
  if (actionType != 4 && actionType != 5) return;
  UIManager* ui = UIManager::Instance();
  if (!ui || !ui->IsHasUI(kManufactory)) return;
  ui->CloseAllUI(UIManager::Normal, &cantCloseUI);
  if (!isPlayingUpgradeAni) Bus().Notify(EventDefine::BlurHide, true);
}

// Completes listed tasks whose condition is already met without a new action, in the same order as
// an ordinary completion: keep the row, move the chain on, store the step, present.
void UITaskControl::CheckAlreadyFinished() {
  ChainList snapshot = CurTasksDict;
  for (const auto& [id, pi] : snapshot) {
    if (!pi || pi->subTaskType != 0 || !pi->taskInfo) continue;
    if (!pi->CheckIsAlredayFinished()) continue;
    LogFinished(id, pi->json.PSubTaskID);
    auto row = pi->taskInfo;
    if (pi->UpdateNextProcessSubTask(row->callBack_Action)) {
      hasTaskFinished = true;
      HideTaskTipCallBack = RefreshStep(id);
      PresentCompletion(id, row);
    }
    Bus().Notify(EventDefine::ReturnMoveToTargetItem);
    Bus().Notify(EventDefine::TaskFinished);
    UserData::Instance().ForceBlock();
  }
  // RunStep sets this again, so the check runs once for each step started rather than after every
  // tip.
  AutoCheckTaskFinished = false;
}

// ---------------------------------------------------------------- other events

void UITaskControl::RefreshProcessSpecial(const ZVK::EventArgs& args) {
  if (args.empty() || isChangingMap) return;
  const int kind = ArgInt(args, 0), v1 = ArgInt(args, 1), v2 = ArgInt(args, 2);
  // These defaults stand for "not given"; each kind fills only its own fields. Arguments {3, 12,
  // 7} give resID 12 and resInsID 7, while {3, 12} leaves resInsID at 0.
  int resID = 0, resInsID = 0, productID = -1, buildingID = -1;
  switch (kind) {
    case 1: break;
    case 3: resID = v1; resInsID = args.size() == 2 ? 0 : v2; break;
    case 6: buildingID = v1; break;
    case 7: productID = v1; break;
    default: return;
  }
  TaskChains::RefreshTaskProcess(resID, resInsID, -1, -1, -1, -1, productID, buildingID,
                                 [this] { RefreshTaskList(0, false, true); });
}

void UITaskControl::ListenLvUpdate(const ZVK::EventArgs& args) {
  // During the animation RefreshTaskList and RunStep only note the requested chain in
  // blockProcessID; the call with false resumes it.
  if (ZVK::EventArgOr<bool>(args, 0, false)) {
    isPlayingUpgradeAni = true;
    return;
  }
  // The end of the animation does the work of a waiting refresh step itself, so the stored one is
  // dropped to avoid a second refresh.
  HideTaskTipCallBack = nullptr;
  hasTaskFinished = false;
  isPlayingUpgradeAni = false;
  RefreshTaskList(blockProcessID, true, true);
  blockProcessID = 0;
  // Last, so the waiting actions meet the rebuilt list and not the old one.
  ReplayPending();
}

void UITaskControl::TaskControl(const ZVK::EventArgs& args) {
  isStop = ZVK::EventArgOr<bool>(args, 0, false);
  engine::Debug::Log(std::string("TaskControl  ") + (isStop ? "True" : "False"));
}

void UITaskControl::DOStart(const ZVK::EventArgs&) { RefreshTaskList(0, false, true); }

// Only records the state. While it is set, tips do not open and list refreshes return early; the
// end of a map change does not refresh the list from here.
void UITaskControl::ListenMapState(const ZVK::EventArgs& args) { isChangingMap = ZVK::EventArgOr<bool>(args, 0, false); }

void UITaskControl::RefreshProcessDialog(int processID, bool isChooseDialog, int chooseChangeProcessID,
                                         int chooseChangeTaskID, const std::vector<int>& callBack) {
  auto pi = GetCurTask(processID);
  if (!pi || pi->subTaskType != 1) return;
  if (isChooseDialog) {
    pi->RefreshTaskProcessChooseType(chooseChangeProcessID, chooseChangeTaskID);
  } else {
    // Saved first, because moving the chain on may replace its sub-task id, and the call below
    // needs the id of the dialog just passed.
    const int passed = pi->json.PSubTaskID;
    if (pi->UpdateNextProcessSubTask(callBack)) {
      const int chainId = pi->processInfo ? pi->processInfo->taskProcess_id : processID;
      TaskChains::RefreshTaskProcess(0, 0, -1, -1, chainId, passed, -1, -1);
    }
  }
  RefreshTaskList(processID, true, true);
}

// ---------------------------------------------------------------- current chains

void UITaskControl::RefreshCurTasksDict() {
  auto& store = UserData::Instance();
  auto mapRow = CSVMap_taskInfo::GetMap_taskInfo(store.CurMapId);
  CurTasksDict.clear();
  SortCurTaskList.clear();
  ProcessDataKeys.clear();
  for (const auto& [id, pi] : store.ProcessData) ProcessDataKeys.push_back(id);
  const bool onDefaultMap = store.CurMapId == kDefaultMap;
  for (int id : ProcessDataKeys) {
    // 0 means "no chain" in the calls to RefreshTaskList, so it cannot be listed as one.
    if (id == 0) continue;
    auto it = store.ProcessData.find(id);
    if (it == store.ProcessData.end() || !it->second) continue;
    const auto& pi = it->second;
    // Both index values keep a chain out of the list; -2 is also the value for which
    // RefreshTaskProcessDataTask refuses progress.
    if (pi->json.PIndex == -1 || pi->json.PIndex == -2) continue;
    const int sub = pi->json.PSubTaskID;
    bool shown = false;
    if (pi->subTaskType == 0) {
      shown = (mapRow && sub >= mapRow->task_start && sub <= mapRow->task_end) ||
              (pi->taskInfo && pi->taskInfo->task_showDeafultMap == 1 && onDefaultMap);
    } else {
      auto dia = CSVDialog_info::GetDialog_info(sub);
      shown = (mapRow && sub >= mapRow->dia_start && sub <= mapRow->dia_end) ||
              (dia && dia->dia_showDeafultMap == 1);
    }
    if (!shown) continue;
    CurTasksDict.emplace_back(id, pi);
    SortCurTaskList.push_back(pi);
  }
  const int blockChain = store.GetCurBlockProcessId();
  auto priority = [blockChain](const std::shared_ptr<ProcessInfo>& p) {
    const int base = p->processInfo ? p->processInfo->taskProcess_priority : 0;
    // The extra point lets the blocking chain win a tie: at 5 against 5 it counts as 6 and goes
    // first. Against a chain of priority 6 it only draws level.
    return base + (p->json.PID == blockChain ? 1 : 0);
  };
  // Insertion sort, highest priority first. The strict comparison keeps equal chains in store
  // order, and CurTasksDict itself is not reordered.
  for (std::size_t i = 1; i < SortCurTaskList.size(); ++i) {
    for (std::size_t j = i; j > 0 && priority(SortCurTaskList[j]) > priority(SortCurTaskList[j - 1]); --j)
      std::swap(SortCurTaskList[j], SortCurTaskList[j - 1]);
  }
}

void UITaskControl::RefreshTaskList(int processID, bool forceMode, bool autoClick) {
  // Returns before anything is cleared, so the previous list stays in use during a map change.
  if (isChangingMap || !hasView_) return;
  RefreshCurTasksDict();
  taskListDict.clear();
  if (CurTasksDict.empty()) {
    DrawEntries();
    return;
  }
  for (const auto& [id, pi] : CurTasksDict) {
    if (taskListDict.count(id)) continue;
    taskListDict[id].RefreshTaskInfo(*pi);
  }
  DrawEntries();

  std::shared_ptr<ProcessInfo> chosen;
  // The chain is chosen in falling order: the requested one, the first new one, the first ordinary
  // task, then a sole remaining chain. With autoClick a requested chain that has an auto-start
  // flag is passed over here.
  if (forceMode && processID != 0) {
    auto pi = GetCurTask(processID);
    if (pi && !(autoClick && AutoStartOf(*pi) != 0)) chosen = pi;
  }
  if (!chosen) {
    for (const auto& [id, pi] : CurTasksDict) {
      if (!pi->isNewProcess) continue;
      // A new chain with flag 1 is held back in autoClick mode, and a hidden task is not picked
      // here either.
      const bool held = autoClick && AutoStartOf(*pi) == 1;
      if (pi->subTaskType == 1 ? !held : (!IsHiddenTask(*pi) && !held)) {
        chosen = pi;
        break;
      }
    }
  }
  if (!chosen) {
    for (const auto& [id, pi] : CurTasksDict) {
      // Dialog chains are no candidates in this pass; they can come in through the passes before
      // it or as the only chain.
      if (pi->subTaskType == 0 && AutoStartOf(*pi) != 1 && !IsHiddenTask(*pi)) {
        chosen = pi;
        break;
      }
    }
  }
  // A single chain is taken even if the passes above turned it down as hidden or held back.
  if (!chosen && CurTasksDict.size() == 1) chosen = CurTasksDict.front().second;
  if (!chosen) {
    UIManager::Instance()->PlayUIEvent(false, UIManager::OpenDialog);
    engine::Debug::Log("找不到需要刷新的任务");
    return;
  }
  // A hidden choice gives way to the highest-ranked chain that is a dialog, has no row or has
  // task_type 1. If there is none, the hidden one stays.
  if (IsHiddenTask(*chosen)) {
    // Read the chain's kind, not its task row: a dialog chain keeps the row
    // of the task it passed.
    for (const auto& p : SortCurTaskList) {
      if (p->subTaskType == 1 || !p->taskInfo || p->taskInfo->task_type == 1) {
        chosen = p;
        break;
      }
    }
  }
  if (isPlayingUpgradeAni) {
    // Keeps the requested id, not the chosen chain, so the choice is made afresh when the
    // animation ends.
    blockProcessID = processID;
    return;
  }
  float delay = 0.0f;
  if (chosen->subTaskType == 1) {
    auto dia = CSVDialog_info::GetDialog_info(chosen->json.PSubTaskID);
    if (dia && dia->banUI == 1)
      UIManager::Instance()->StopUIEvent(UIManager::OpenDialog);
    else
      UIManager::Instance()->PlayUIEvent(false, UIManager::OpenDialog);
    delay = dia ? dia->delay : 0.0f;
  } else {
    UIManager::Instance()->PlayUIEvent(false, UIManager::OpenDialog);
    showTutorialTips(chosen->json.PID, chosen->json.PSubTaskID);
    delay = chosen->taskInfo ? chosen->taskInfo->delay : 0.0f;
  }
  const int chainId = chosen->json.PID;
  // Captures the id and reads the chain from the store when the wait ends, so RunStep sees its
  // state at that time; a chain gone by then gives a null pointer, which RunStep turns away.
  DelayAction(DelayActionRoutine, delay, [this, processID, chainId] {
    RunStep(processID, UserData::Instance().ProcessData[chainId]);
  });
}

void UITaskControl::RunStep(int processID, const std::shared_ptr<ProcessInfo>& chain) {
  // Tested again because the animation may have begun during the delay.
  if (isPlayingUpgradeAni) {
    blockProcessID = processID;
    return;
  }
  if (!chain) return;
  if (chain->subTaskType == 0) {
    ShowTaskDetailInfo(chain->json.PID);
  } else if (!UIManager::Instance()->IsHasUI(kDialogScreen)) {
    // A dialog screen that is already open is left alone. When startDialog is set it takes the
    // place of the default dialog control.
    if (startDialog)
      startDialog(chain->json.PID, chain->json.PSubTaskID);
    else
      UIDialogControl::Instance().StartDialog(chain->json.PID, chain->json.PSubTaskID);
  }
  // Set even if nothing was opened, so the next tip to close looks for tasks that are already met.
  AutoCheckTaskFinished = true;
}
