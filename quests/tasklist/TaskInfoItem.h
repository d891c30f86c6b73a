#pragma once
// One target line of the task tip: the target's progress text (coloured),
// its success mark, and the jump that guides the player to the target.
//
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Hook.h"

class CSVTask_info;

struct TaskInfoItem {
  int targetID = 0;
  int processID = 0;
  std::shared_ptr<const CSVTask_info> taskInfo;
  std::string text;  // TaskState
  bool success = false;
  bool skipInteractable = true;
  float skipScale = 1;

  // `state` is the target's progress (-2 finished), `finishedCount` the
  // required value.
  void InitInfo(int state, std::shared_ptr<const CSVTask_info> info, int target, int finishedCount, int process,
                bool justShowInfo, bool isShowEffect);
  // The jump; true when the tip stays open afterwards.
  bool SkipTransform();
  // Unfinished, so the automatic camera move may take it.
  static bool Unfinished(int actionType, int target, int required, int progress);

  // The guides of the main screen (arrow on a HUD button, then the move-to
  // shop or storage guide; the map list guide). Installed by app.
  static inline engine::Hook<void(int actionType, const CSVTask_info& row)> guideToButton{
      engine::Need::required, "TaskInfoItem::guideToButton"};
  static inline engine::Hook<void(int mapID)> guideToMap{engine::Need::required, "TaskInfoItem::guideToMap"};
  // The first placed item of an item id: its instance id (0 for none).
  static inline engine::Hook<int(int itemId)> firstInstance{engine::Need::required, "TaskInfoItem::firstInstance"};
  // The producer of a product: its instance id (0 for none or an unsuited kind).
  static inline engine::Hook<int(int productId)> producer{engine::Need::required, "TaskInfoItem::producer"};
  // An upgrade line's text: the upgrade description of the building with
  // instance id `instanceId` (0: the first placed item of `itemId`); none
  // when no such building is on the map.
  static inline engine::Hook<std::optional<std::string>(int instanceId, int itemId)> upgradeDescription{
      engine::Need::required, "TaskInfoItem::upgradeDescription"};
  // The chain's list entry, whose icon and count the other kinds of line show.
  static inline engine::Hook<std::optional<std::pair<std::string, std::string>>(int processID)> entryIconAndText{
      engine::Need::required, "TaskInfoItem::entryIconAndText"};
  std::string icon;  // resources path of the line's icon; empty: keep the template's
};
