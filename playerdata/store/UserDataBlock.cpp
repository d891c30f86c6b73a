// The tutorial block: one record naming the chain and task that lock input to
// the task's targets. Not saved; the next tutorial tip sets it again.
#include <algorithm>

#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVTask_info.h"

namespace {
// Ban type that allows a single tap on a map item during the block.
constexpr int kBanAfterOneTap = 12;

void Broadcast(bool on) { ZVK::EventManager::Instance().Notify(EventDefine::BlockBroadcast, on); }
}  // namespace

void UserData::BlockEvent(const ZVK::EventArgs& args) {
  const bool* on = ZVK::EventArg<bool>(args, 0);
  if (!on) return;
  if (!*on) {
    RemoveBlock();
    return;
  }
  const int* process = ZVK::EventArg<int>(args, 1);
  const int* task = ZVK::EventArg<int>(args, 2);
  if (process && task) AddBlock(*process, *task);
}

void UserData::AddBlock(int processId, int taskId) {
  if (curBlock) return;
  curBlock = CurBlock{processId, taskId, false, false};
  Broadcast(true);
}

void UserData::RemoveBlock() {
  if (!curBlock) return;
  curBlock.reset();
  Broadcast(false);
}

void UserData::ForceBlock() {
  if (!curBlock) return;
  curBlock->isForce = true;
  Broadcast(true);
}

void UserData::ClearBlock() {
  curBlock.reset();
  Broadcast(false);
}

int UserData::GetCurBlockProcessId() const { return curBlock ? curBlock->process : -1; }

bool UserData::CheckBlock() const { return curBlock.has_value(); }

bool UserData::CheckBlock(int* taskId) const {
  if (taskId) *taskId = curBlock ? curBlock->task : -1;
  return curBlock.has_value();
}

std::shared_ptr<const CSVTask_info> UserData::GetCurBlockTaskInfo() const {
  return curBlock ? CSVTask_info::GetTask_info(curBlock->task) : nullptr;
}

bool UserData::CheckBlock(int item_id) const {
  if (!curBlock) return false;
  if (curBlock->isForce) return true;
  auto info = GetCurBlockTaskInfo();
  if (!info) return true;  // a block on a task without a row lets nothing through
  const auto& targets = info->task_targets;
  return std::find(targets.begin(), targets.end(), item_id) == targets.end();
}

bool UserData::CheckBlock(const std::optional<std::vector<int>>& item_id) const {
  if (!curBlock) return false;
  if (!item_id || curBlock->isForce) return true;
  auto info = GetCurBlockTaskInfo();
  if (!info) return true;
  return !CSVManager::ComparedArray(*item_id, info->task_targets);
}

bool UserData::CheckCurBlockIsClickedBlock() const {
  if (!curBlock || !curBlock->isClicked) return false;
  auto info = GetCurBlockTaskInfo();
  if (!info) return false;
  const auto& bans = info->task_tutorialBanTypes;
  return std::find(bans.begin(), bans.end(), kBanAfterOneTap) != bans.end();
}

void UserData::SetCurBlockClicked() {
  if (curBlock) curBlock->isClicked = true;
}
