#include "city/collect/CityKinds.h"

#include "city/collect/CollectManager.h"
#include "city/scene/CitySceneManager.h"
#include "mapitems/kinds/MapItemModelLink.h"
#include "playerdata/models/CanteenData.h"
#include "playerdata/models/RoleData.h"

namespace citykinds {

CollectManager* EnsureCollectManager(CitySceneManager& manager) {
  CollectManager* queue = manager.GetComponent<CollectManager>();
  if (!queue) {
    queue = manager.AddComponent<CollectManager>();
    queue->DoInit();
  }
  return queue;
}

std::vector<engine::HookToken> Install(CitySceneManager& manager) {
  engine::Ref<CitySceneManager> self(&manager);
  std::vector<engine::HookToken> tokens;
  EnsureCollectManager(manager);
  auto roles = [self] {
    std::vector<BaseItemScript*> out;
    if (CitySceneManager* m = self.Get())
      for (BaseItemScript* item : m->GetAllItems())
        if (item && item->isRole()) out.push_back(item);
    return out;
  };
  BaseItemScript::SceneHooks& scene = BaseItemScript::Scene();
  tokens.push_back(scene.addItem.Install([self](int itd, int n, int l, int x, int z, int p) -> BaseItemScript* {
    CitySceneManager* m = self.Get();
    return m ? m->AddItem(itd, n, l, x, z, p) : nullptr;
  }));
  tokens.push_back(scene.removeItem.Install([self](BaseItemScript& item, bool clear_all) {
    if (CitySceneManager* m = self.Get()) m->RemoveItem(&item, clear_all);
  }));
  tokens.push_back(scene.refreshCollectQueue.Install([] {
    if (CollectManager* q = CollectManager::instance) q->Refresh();
  }));
  CollectManager::Hooks& hooks = CollectManager::GetHooks();
  tokens.push_back(hooks.getAllRoles.Install(roles));
  tokens.push_back(hooks.isOnMap.Install([self](BaseItemScript& item) {
    CitySceneManager* m = self.Get();
    return m && m->GetItem(item.instanceId) == &item;
  }));
  tokens.push_back(RoleData::collectQueueEndTask.Install([](IModelItem* target) {
    CollectManager* q = CollectManager::instance;
    if (!q) return;
    q->EndTask(false, target ? MapItemModelLink::ItemOf(*target) : nullptr);
  }));
  tokens.push_back(CanteenData::clearCollectQueue.Install([] {
    if (CollectManager* q = CollectManager::instance) q->ClearQueue();
  }));
  tokens.push_back(CanteenData::getAllRoles.Install([roles] {
    std::vector<ICanteenEater*> out;
    for (BaseItemScript* item : roles())
      if (item->CurRoleData) out.push_back(item->CurRoleData.get());
    return out;
  }));
  return tokens;
}

}  // namespace citykinds
