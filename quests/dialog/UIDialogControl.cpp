#include "quests/dialog/UIDialogControl.h"

#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/RoutineRunner.h"
#include "playerdata/store/UserData.h"
#include "tasks/chains/ProcessInfo.h"
#include "tables/CSVDialog_info.h"
#include "tables/CSVTask_info.h"
#include "ui/manager/UIManager.h"

namespace {
constexpr int kDialogScreen = 100029;

ZVK::EventManager& Bus() { return ZVK::EventManager::Instance(); }

using Listener = void (UIDialogControl::*)(const ZVK::EventArgs&);
struct Subscription {
  int id;
  Listener fn;
};
// Listen walks this table both to add and to remove, so a listener entered here is also taken off
// again when the dialog exits.
constexpr Subscription kSubscriptions[] = {
    {EventDefine::TaskStop, &UIDialogControl::DialogControl},
    {EventDefine::ScreenRotate, &UIDialogControl::ReactScreenRotate},
    {EventDefine::EnforceCloseDialog, &UIDialogControl::EnforceClsoeUI},
};
}  // namespace

void UIDialogControl::Listen(bool on) {
  for (const Subscription& s : kSubscriptions) {
    if (on)
      Bus().AddEventListener(s.id, {this, s.fn});
    else
      Bus().RemoveEventListener(s.id, {this, s.fn});
  }
  listening = on;
}

void UIDialogControl::StartDialog(int processID_, int dialogID) {
  // Cleared before the lookup, so after a missing row ContinueDialog, CloseShow and Choose stop at
  // their null checks instead of working on the previous dialog.
  chooseDialogFinalChoice = 0;
  dialogInfo = nullptr;
  // Look the row up before anything is hidden or dimmed: a missing row must
  // leave the top bar and the blur layer as they were.
  auto row = CSVDialog_info::GetDialog_info(dialogID);
  if (!row) {
    engine::Debug::LogError(" dialogInfo == null ");
    return;
  }
  Listen(true);
  Bus().Notify(EventDefine::MenuHideTopUI, true);
  Bus().Notify(EventDefine::ChangeBlurLayer, 7000);
  Bus().Notify(EventDefine::HideUIArrowTip);
  dialogInfo = row;
  processID = processID_;
  // Arms SpecialAction again for this run; left true, the new dialog would end without its
  // results.
  resultsApplied = false;
  curDialogOrder = 0;
  const bool opened = openScreen ? openScreen() : UIManager::Instance()->OpenUI(kDialogScreen) != nullptr;
  if (!opened) {
    engine::Debug::LogError("guide ui == null");
    return;
  }
  const auto& subs = row->subdialogID;
  try {
    if (!subs.empty()) {
      if (row->differentCharacter == 1) {
        showLine(-1, -1, subs[0], true, true);
      } else if (row->differentCharacter >= 2) {
        // The opening two-portrait line takes its left and right ids from this list, so it needs
        // at least two entries.
        if (row->initCharacterPosID.size() < 2) return;
        showLine(row->initCharacterPosID[0], row->initCharacterPosID[1], subs[0], true, false);
      }
    }
  } catch (const std::exception& e) {
    // A line that throws while being drawn is logged and the dialog still counts as showing, so
    // the player can go on to the next line.
    engine::Debug::LogError(std::to_string(row->id) + "   " + std::to_string(curDialogOrder) + "    " +
                            std::to_string(subs.size()) + e.what());
  }
  isShowingDialog = true;
}

void UIDialogControl::ContinueDialog() {
  if (!dialogInfo) {
    engine::Debug::LogError("ContinueDialog dialogInfo == null");
    return;
  }
  // While the TaskStop event holds the dialog, a Continue is dropped before the order moves, so no
  // line is skipped.
  if (isStop) return;
  const CSVDialog_info& row = *dialogInfo;
  // With three sub-dialogs, StartDialog shows index 0, two calls show 1 and 2, and the next makes
  // the order 3, which is not below the count and so falls through to the ending.
  curDialogOrder += 1;
  const int count = static_cast<int>(row.subdialogID.size());
  if (curDialogOrder < count) {
    const int id = row.subdialogID[static_cast<std::size_t>(curDialogOrder)];
    try {
      // Later lines send -1 for both portraits in either mode; the last flag alone tells one
      // character from two.
      if (row.differentCharacter == 1)
        showLine(-1, -1, id, false, true);
      else if (row.differentCharacter >= 2)
        showLine(-1, -1, id, false, false);
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::to_string(row.id) + "   " + std::to_string(count) + e.what());
    }
    return;
  }
  const int type = row.choose_invokeType;
  if (type <= 0 || type == 3 || type == 4 || type == 5) {
    // Closed ends: the close routine applies the results, once.
    ExitUI();
    // Stops a hand-back still waiting from an earlier close before CloseShow overwrites its
    // handle; otherwise the old one could no longer be stopped and would run as well.
    RecycleCloseShowCor();
    CloseShow(type <= 0);
    return;
  }
  // For the choice types the results are applied on reaching the panel, before a button is
  // pressed. Choose adds only what belongs to the button.
  SpecialAction();
  engine::Debug::Log("<color=#2bb2f6>触发选择型对话 " + std::to_string(row.id) + "</color>");
  if (type == 2) {
    if (row.buttonA_Action.size() != 2) {
      engine::Debug::LogError("dialogInfo.buttonA_Action.Count != 2");
      return;
    }
    auto task = CSVTask_info::GetTask_info(row.buttonA_Action[1]);
    if (!task || task->task_targets.empty()) return;
    auto producer = TaskWorld::GetTargetProductor(task->task_targets[0]);
    if (!producer) return;
    // A type 2 choice is about a producer that is still working. If the first target's producer is
    // already idle there is nothing to choose, so the dialog closes and the chain moves on at
    // once.
    if (!TaskWorld::IsProducing(*producer)) {
      ExitUI();
      if (processID != 0) HandBack(false, 0, 0, {});
      return;
    }
  } else if (type != 1 && type != 6) {
    return;
  }
  showChoice(row.choose_typeDes, row.button_A, row.button_B);
}

void UIDialogControl::CloseShow(bool finalStop) {
  (void)finalStop;
  if (!dialogInfo) return;
  SpecialAction();
  // Copied so that the delayed lambda keeps its own list even if StartDialog replaces dialogInfo
  // within the second.
  const std::vector<int> callBack = dialogInfo->callBack_Action;
  CloseShowRoutine = ZVK::RoutineRunner::Delay(1.0f, [this, callBack] {
    // Forget the handle first: the routine is already running, and RecycleCloseShowCor should not
    // try to stop it later.
    CloseShowRoutine = {};
    if (processID == 0) {
      engine::Debug::LogError(" processID  == 0 ");
      return;
    }
    HandBack(false, 0, 0, callBack);
  });
}

void UIDialogControl::RecycleCloseShowCor() {
  if (CloseShowRoutine) ZVK::RoutineRunner::Stop(CloseShowRoutine);
  CloseShowRoutine = {};
}

void UIDialogControl::AButtonAction() { Choose(1); }
void UIDialogControl::BButtonAction() { Choose(2); }

void UIDialogControl::Choose(int choice) {
  chooseDialogFinalChoice = choice;
  if (!dialogInfo) return;
  const CSVDialog_info& row = *dialogInfo;
  // A reward tied to one button. With task_resultTarget[0] 1 and task_resultValue {5, 20}, the
  // first button grants 20 of item 5 and the second grants nothing here.
  if (row.task_resultValue.size() == 2 && !row.task_resultTarget.empty() && row.task_resultTarget[0] == choice) {
    reward.clear();
    reward.insert(row.task_resultValue[0], row.task_resultValue[1]);
    TaskWorld::FlyReward(0, reward);
  }
  // ExitUI leaves dialogInfo set, so the row can still be read for the steps below.
  ExitUI();
  const int type = row.choose_invokeType;
  if (type < 1) return;
  if (processID == 0) engine::Debug::LogError(" processID  == 0 ");
  // What the pair means depends on the type: for 1 it is the chain and sub-task to go to, for 6 an
  // item and its count. Type 2 reads buttonA_Action whichever button was pressed.
  const auto& own = choice == 1 ? row.buttonA_Action : row.buttonB_Action;
  if (type == 1) {
    if (own.size() != 2) {
      engine::Debug::LogError("dialog " + std::to_string(row.id) + ": choice " + std::to_string(choice) +
                              " has no [chain, sub-task]");
      return;
    }
    if (processID != 0) HandBack(true, own[0], own[1], {});
    return;
  }
  if (type == 6) {
    if (own.size() != 2) {
      engine::Debug::LogError("dialog " + std::to_string(row.id) + ": choice " + std::to_string(choice) +
                              " has no [item, count]");
      return;
    }
    IntDict grant;
    grant.insert(own[0], own[1]);
    TaskWorld::FlyReward(0, grant);
  } else if (type == 2) {
    // The first button of type 2 needs no work of its own and goes straight to the hand-back.
    if (choice == 2) {
      if (row.buttonA_Action.size() != 2) return;
      auto task = CSVTask_info::GetTask_info(row.buttonA_Action[1]);
      if (!task) return;
      if (task->action_type == 5 && !task->task_targets.empty()) {
        auto producer = TaskWorld::GetTargetProductor(task->task_targets[0]);
        if (!producer) return;
        // Asked again here because the producer may have finished while the panel was open. The
        // move to the target is sent in either case.
        if (TaskWorld::IsProducing(*producer)) TaskWorld::QuickFinishFree(*producer);
        Bus().Notify(EventDefine::MoveToTargetItem, true, producer->instanceId, task->task_targetFindWay, true);
      }
    }
  } else {
    return;
  }
  if (processID != 0) HandBack(false, 0, 0, {});
}

// A set hook takes over completely. Otherwise the chain is moved directly, provided it exists, its
// PIndex is not negative and its current step has subTaskType 1. The chain and sub-task ids count
// only when isChoose is true; other callers pass 0 for both.
void UIDialogControl::HandBack(bool isChoose, int chainId, int subTaskId, const std::vector<int>& callBack) {
  if (refreshProcessDialog) {
    refreshProcessDialog(processID, isChoose, chainId, subTaskId, callBack);
    return;
  }
  auto chain = TaskChains::Find(processID);
  if (!chain || chain->json.PIndex < 0 || chain->subTaskType != 1) return;
  if (isChoose)
    chain->RefreshTaskProcessChooseType(chainId, subTaskId);
  else
    chain->UpdateNextProcessSubTask(callBack);
}

void UIDialogControl::SpecialAction() {
  if (!dialogInfo) {
    engine::Debug::LogError("special action dialogInfo == null");
    return;
  }
  if (resultsApplied) return;  // rewards, animals and characters come once per run
  // Set before the results are applied, so a call that comes back here meanwhile finds them
  // already given.
  resultsApplied = true;
  const CSVDialog_info& row = *dialogInfo;
  TaskChains::ApplyResults(row.task_result, row.task_resultTarget, row.task_resultValue, processID, true);
}

// Undoes what StartDialog did to the surroundings: top bar, blur layer, screen and listeners. A
// row with banUI 1 also gets its input lock released.
void UIDialogControl::ExitUI() {
  if (dialogInfo && dialogInfo->banUI == 1) {
    if (stopDialogInput)
      stopDialogInput();
    else
      UIManager::Instance()->StopUIEvent(UIManager::OpenDialog);
  }
  isShowingDialog = false;
  Bus().Notify(EventDefine::MenuHideTopUI, false);
  Bus().Notify(EventDefine::ChangeBlurLayer, 4050);
  if (closeScreen)
    closeScreen();
  else
    UIManager::Instance()->CloseUI(kDialogScreen);
  DestoryInstance();
}

void UIDialogControl::EnforceClsoeUI(const ZVK::EventArgs&) { ExitUI(); }

void UIDialogControl::DialogControl(const ZVK::EventArgs& args) {
  // Expects exactly one bool, true to hold the dialog and false to release it; other shapes are
  // ignored and leave isStop as it was.
  if (args.size() != 1) return;
  const bool* stop = ZVK::EventArg<bool>(args, 0);
  if (!stop) return;
  isStop = *stop;
  continueInteractable(!*stop);
}

void UIDialogControl::ReactScreenRotate(const ZVK::EventArgs& args) {
  if (const bool* landscape = ZVK::EventArg<bool>(args, 0)) layout(*landscape);
}

void UIDialogControl::DestoryInstance() {
  // The flag makes a second call do nothing. The singleton itself stays alive, ready for the next
  // StartDialog.
  if (listening) Listen(false);
}
