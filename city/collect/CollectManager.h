#pragma once
// The queue of resources and boxes waiting for a character. A tap queues an
// item (made inactive by the tapper); once per frame while a step is due the
// head of the queue goes to the nearest free character whose role fits it.
// A scene component beside the city scene manager; main thread only.
#include <deque>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/core/EventManager.h"
#include "mapitems/item/BaseItemScript.h"

class CollectManager : public engine::Component {
 public:
  static inline CollectManager* instance = nullptr;

  // What the queue asks of the scene: the characters of the map, and whether
  // an item is still placed on it.
  struct Hooks {
    engine::Hook<std::vector<BaseItemScript*>()> getAllRoles{
        engine::Need::required, "CollectManager::Hooks::getAllRoles"};
    engine::Hook<bool(BaseItemScript& item)> isOnMap{engine::Need::required, "CollectManager::Hooks::isOnMap"};
  };
  static Hooks& GetHooks();

  std::deque<engine::Ref<BaseItemScript>> queue;
  bool refreshDelay = false;
  bool isTaskInit = false;

  void Awake() override;
  void OnDestroy() override;
  void Update() override { DoUpdate(); }

  bool AddQueue(BaseItemScript* target);
  void Refresh();
  void EndTask(bool recycle_item, BaseItemScript* baseItem);
  void ClearQueue();
  void TaskDoInit();
  void TaskDoDestory();
  void TaskFinished(const ZVK::EventArgs& args);
  void RefreshDelay() { refreshDelay = true; }
  void DoInit();
  void DoUpdate();
  void DoLateUpdate() {}
  void DoDisable();

  // Characters in the order a step tries them: ascending squared distance to
  // the target, equal distances kept in their list order.
  static std::vector<BaseItemScript*> SortByDistance(std::vector<BaseItemScript*> roles, const BaseItemScript& target);

 private:
  bool OnMap(BaseItemScript* item) const;
};
