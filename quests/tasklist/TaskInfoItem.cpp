/*
 * Fills one target line of the task tip and carries out its jump. InitInfo chooses by action type:
 * kinds 2, 3 and 15 work out their own text and icon, while the others take theirs from the entry
 * hook. SkipTransform relies on the task row and target that InitInfo stored, and turns them into
 * a move event or a guide call. Its result tells the caller whether to leave the tip open.
 */
#include "quests/tasklist/TaskInfoItem.h"

#include <tuple>

#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/models/ModelItem.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVData_info.h"
#include "tables/CSVTips_info.h"
#include "tables/CSVGlobal.h"
#include "tables/CSVResource_info.h"
#include "tables/CSVTask_info.h"

namespace {
std::string Coloured(const std::string& two) {
  const std::size_t at = two.find('/');
  // Takes exactly one slash; none or several give an empty string. Without the global row, "2/5"
  // becomes "<color=#FF3B3B>2</color>/5".
  if (at == std::string::npos || two.find('/', at + 1) != std::string::npos) return {};
  auto g = CSVGlobal::GetGlobal(103);
  return "<color=#" + (g ? g->value : std::string("FF3B3B")) + ">" + two.substr(0, at) + "</color>/" + two.substr(at + 1);
}
void Move(bool byItemId, int id, int findWay) {
  ZVK::EventManager::Instance().Notify(EventDefine::MoveToTargetItem, byItemId, id, findWay);
}
}  // namespace

bool TaskInfoItem::Unfinished(int actionType, int target, int required, int progress) {
  // Kind 15 ignores the passed progress and compares what the player owns now. For kind 3 a
  // progress of -2 means finished, although it is below the required value. Other kinds always
  // count as unfinished.
  if (actionType == 15) return UserData::Instance().GetValue(target) < required;
  if (actionType == 3) return progress < required && progress != -2;
  return true;
}

void TaskInfoItem::InitInfo(int state, std::shared_ptr<const CSVTask_info> info, int target, int finishedCount,
                            int process, bool justShowInfo, bool isShowEffect) {
  processID = process;
  targetID = target;
  taskInfo = std::move(info);
  text.clear();
  skipInteractable = !justShowInfo;
  skipScale = 1;
  success = false;
  if (!taskInfo) return;
  const int type = taskInfo->action_type;
  icon.clear();
  if (type == 2 || type == 3 || type == 15)
    if (auto d = CSVData_info::GetData_info(target)) icon = d->path;
  if (type == 2) {
    std::optional<std::string> des;
    // No description means that no such building is on the map; the player then gets tip 1021 with
    // the building's name filled in, and the line has no text.
    if (upgradeDescription.IsSet()) des = upgradeDescription(taskInfo->task_targetPos, target);
    if (des) {
      text = *des;
    } else {
      std::string tip = CSVTips_info::GetTips_info(1021) ? CSVTips_info::GetTips_info(1021)->msg : std::string();
      const auto d = CSVData_info::GetData_info(target);
      const std::string name = d ? d->data_name : std::to_string(target);
      // The search goes on behind the inserted name, so a name that itself contained the marker
      // would not be replaced again and again.
      for (std::size_t at = tip.find("#build#"); at != std::string::npos; at = tip.find("#build#", at + name.size()))
        tip.replace(at, 7, name);
      ModelServices::Tip(1021, tip);
    }
  } else if (type == 3) {
    // A resource target with a required value above 1000 is shown as a single thing to do: with
    // 5001 required and state 0 the line reads "0/1", and only state 1 completes it.
    const bool oneOfMany = CSVResource_info::GetResource_info(target) && finishedCount > 1000;
    success = oneOfMany ? state == 1 : state >= finishedCount;
    if (!success) text = Coloured(std::to_string(state) + "/" + (oneOfMany ? "1" : std::to_string(finishedCount)));
  } else if (type == 15) {
    const int owned = UserData::Instance().GetValue(target);
    success = owned >= finishedCount || state == -2;
    if (!success) text = Coloured(std::to_string(owned) + "/" + std::to_string(finishedCount));
  } else if (entryIconAndText.IsSet()) {
    // The other kinds count as their list entry does ("0/1" for one sowing, not
    // the plant id): the entry's icon and count; without an entry the line keeps its own.
    if (auto entry = entryIconAndText(process)) std::tie(icon, text) = *entry;
  }
  // Filling such a line also changes the player store, except when it is drawn for the success
  // effect.
  if (!isShowEffect && type == 9 && taskInfo->task_autoFill == 1) UserData::Instance().AddFreeProp(target);
  // Comes last so that it overrides what the kinds set above: a finished line has no text and no
  // skip button, only its mark.
  if (isShowEffect || state == -2) {
    skipScale = 0;
    text.clear();
    success = true;
  }
}

bool TaskInfoItem::SkipTransform() {
  if (!taskInfo) {
    engine::Debug::LogError("TaskInfoItem taskInfo == null ");
    return false;
  }
  WAudioManager::Instance().PostEvent(true, 100002, false);
  const CSVTask_info& t = *taskInfo;
  // 0 stands for a task without targets; the cases below then skip their lookup.
  const int first = t.task_targets.empty() ? 0 : t.task_targets[0];
  switch (t.action_type) {
    case 1: case 9: case 19:
      guideToButton(t.action_type, t);
      return false;
    case 2: case 13:
      if (t.task_targetPos > 0) {
        Move(false, t.task_targetPos, 1);
        return true;
      }
      // Without a fixed position the jump goes to the first placed instance of the target item.
      [[fallthrough]];
    case 6: case 8: {
      const int inst = first ? firstInstance(first) : 0;
      // There is nothing to move to, so the tip stays open.
      if (inst == 0) return true;
      Move(false, inst, 1);
      return false;
    }
    case 3:
      if (t.task_targetPos > 0) {
        Move(false, t.task_targetPos, t.task_targetFindWay);
        return false;
      }
      [[fallthrough]];
    case 5: case 15:
      // Here the id is an item id, as the true flag says; the other moves pass an instance id.
      // Kind 3 arrives here when its task has no fixed position.
      Move(true, targetID, t.task_targetFindWay);
      return false;
    case 4:
      if (const int inst = first ? producer(first) : 0; inst != 0) Move(false, inst, t.task_targetFindWay);
      return false;
    case 11: case 12:
      // These kinds go to the first placed item 5201, whatever the task's own targets are.
      if (const int inst = firstInstance(5201); inst != 0) Move(false, inst, 1);
      return false;
    case 14:
      if (const int inst = first ? firstInstance(first) : 0; inst != 0) Move(false, inst, 1);
      return false;
    case 17:
      if (first) guideToMap(first);
      return false;
    default:
      return false;
  }
}
