#pragma once
// What the chain model asks of the map and the screens. By default the
// answers come from the player data store (the current map's placed items
// and their building records), so the chains run headless; the city scene
// and the screens install hooks where they know more (a target searched near
// the start point, an open screen) or act (animals, characters, rewards).
//
// Main thread only.
#include <optional>
#include <vector>

#include "tables/CSVManager.h"
#include "engine/core/Hook.h"
#include "framework/core/EventManager.h"

enum class TaskItemKind { Other, Building, Productor, Canteen, Farmland, Trade, Altar, Box, Role, Animal, Resource };

// One placed map item as the task checks see it.
struct TaskMapItem {
  int id = 0;          // item id
  int instanceId = 0;  // unique over all maps
  int progress = 0;    // placement state; 10 placed
  TaskItemKind kind = TaskItemKind::Other;
  std::vector<int> products;  // what it holds or yields (collect by product)
};

// The screens a close-the-screen task looks at.
enum class TaskScreen { Building, Manufactory, Canteen, Farm, ShipTrade, Altar };

class TaskWorld {
 public:
  // The first placed item of that item id on the current map.
  static std::optional<TaskMapItem> GetTarItemById(int itemId);
  static std::optional<TaskMapItem> GetTarItemByInstanceId(int instanceId);
  // The map item an event carries at `index`: as the task checks see it, or
  // the removed item's record the city scene sends; none for anything else.
  static std::optional<TaskMapItem> MapItemArg(const ZVK::EventArgs& args, std::size_t index);
  // A producer of that item id (or one making that product) for the task;
  // tip 1503 when there is none.
  static std::optional<TaskMapItem> GetTargetProductor(int itemId);
  // The level of the item's building record: building, producer, canteen,
  // and, with `withAltar`, altar; none for other kinds.
  static std::optional<int> RecordLevel(const TaskMapItem& item, bool withAltar);
  // Product ids of the producer's queue, in order; whether it is making one.
  static std::vector<int> ProductionQueue(const TaskMapItem& item);
  static bool IsProducing(const TaskMapItem& item);
  // How far the current map's count of a resource kind is from its first layout.
  static int ResourceOffset(int itemId);
  static bool ScreenOpenOn(TaskScreen screen, int buildingId);
  static bool GenerateAnimal(int itemId);
  static bool CreateRole(int itemId);
  static void FinishAllProduction(const TaskMapItem& producer);
  // Finishes the producer's current product at once without changing the
  // player's diamonds (the dialog's free finish).
  static void QuickFinishFree(const TaskMapItem& producer);
  // Grants the rewards and flies their icons from the chain's task entry
  // (chain 0: from the dialog). Unset, the rewards are credited at once.
  static void FlyReward(int processId, const IntDict& rewards);
  static void ShowTip(int tipId);

  // Hooks, installed by the city scene, the screens and the reward fly-out.
  // The finds by id and instance are optional: unset, the player data store
  // answers them as the city would.
  static inline engine::Hook<std::optional<TaskMapItem>(int itemId)> findById{
      engine::Need::optional, "TaskWorld::findById"};
  static inline engine::Hook<std::optional<TaskMapItem>(int instanceId)> findByInstance{
      engine::Need::optional, "TaskWorld::findByInstance"};
  static inline engine::Hook<std::optional<TaskMapItem>(int itemId)> findProductor{
      engine::Need::required, "TaskWorld::findProductor"};
  // How many of a resource the current map lost since its layout: the town's own count.
  static inline engine::Hook<int(int itemId)> resourceOffset{engine::Need::required, "TaskWorld::resourceOffset"};
  static inline engine::Hook<bool(TaskScreen screen, int buildingId)> screenOpen{
      engine::Need::required, "TaskWorld::screenOpen"};
  static inline engine::Hook<bool(int itemId)> generateAnimal{engine::Need::required, "TaskWorld::generateAnimal"};
  static inline engine::Hook<bool(int itemId)> createRole{engine::Need::required, "TaskWorld::createRole"};
  static inline engine::Hook<void(int instanceId)> finishAllProduction{
      engine::Need::required, "TaskWorld::finishAllProduction"};
  static inline engine::Hook<void(int instanceId)> quickFinishFree{
      engine::Need::required, "TaskWorld::quickFinishFree"};
  static inline engine::Hook<void(int processId, const IntDict& rewards)> flyReward{
      engine::Need::required, "TaskWorld::flyReward"};
};
