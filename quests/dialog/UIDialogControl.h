#pragma once
// The story and guide dialog flow: shows a dialog row's sub-dialogs one per
// Continue, ends it the way `choose_invokeType` says (close, or a choice
// panel), applies the row's results once per run, and hands the chain back
// to the task list. The screen (UI 100029) draws; this class decides.
//
// Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "tables/CSVManager.h"
#include "engine/core/Hook.h"
#include "engine/routine/Routine.h"
#include "framework/Singleton.h"
#include "framework/core/EventManager.h"

class CSVDialog_info;

class UIDialogControl : public Singleton<UIDialogControl> {
 public:
  std::shared_ptr<const CSVDialog_info> dialogInfo;
  int curDialogOrder = 0;
  bool isShowingDialog = false;
  int processID = 0;
  int chooseDialogFinalChoice = 0;  // 0 none, 1 first, 2 second
  bool isStop = false;
  IntDict reward;
  engine::RoutineHandle CloseShowRoutine;

  void StartDialog(int processID, int dialogID);
  void ContinueDialog();
  void AButtonAction();
  void BButtonAction();
  // The row's results; once per dialog run, however the dialog ends.
  void SpecialAction();
  void ExitUI();
  void EnforceClsoeUI(const ZVK::EventArgs& args);
  void DialogControl(const ZVK::EventArgs& args);
  void ReactScreenRotate(const ZVK::EventArgs& args);
  void RecycleCloseShowCor();
  void DestoryInstance();

  // ---- what the flow asks of the dialog screen and the task list
  // Opens UI 100029; false when its view does not exist. Unset: the panel manager.
  static inline engine::Hook<bool()> openScreen;
  static inline engine::Hook<void()> closeScreen;
  // The OpenDialog input-lock reason. Unset: the panel manager.
  static inline engine::Hook<void()> stopDialogInput;
  // One-character line (left and right -1) or two-portrait line.
  static inline engine::Hook<void(int left, int right, int subDialogId, bool start, bool single)> showLine;
  static inline engine::Hook<void(const std::string& title, const std::string& a, const std::string& b)> showChoice;
  static inline engine::Hook<void(bool interactable)> continueInteractable;
  static inline engine::Hook<void(bool landscape)> layout;
  // UITaskControl::RefreshProcessDialog. Unset: the chain store moves the
  // chain itself (when its current step is a dialog).
  static inline engine::Hook<void(int processID, bool isChooseDialog, int chainId, int subTaskId,
                                  const std::vector<int>& callBack)>
      refreshProcessDialog;

 private:
  void Choose(int choice);
  void HandBack(bool isChoose, int chainId, int subTaskId, const std::vector<int>& callBack);
  void CloseShow(bool finalStop);
  void Listen(bool on);
  bool resultsApplied = false;
  bool listening = false;
};
