/*
 * Fills the hooks that map items, player models and the collect queue expose with lambdas that
 * reach the live city scene. A lambda that needs a scene object looks it up when it is called, not
 * when it is installed, so a missing one gives null, false, an empty list or no effect. A tapped
 * item goes through queueCollect into the collect queue, which asks back through its own hooks for
 * the characters and for whether an item is still on the map. The hooks last as long as the
 * returned tokens, so the caller has to keep them.
 */
#include "city/collect/CityKinds.h"

#include "map/camera/CameraManager.h"
#include "city/collect/CityTargets.h"
#include "city/collect/CollectManager.h"
#include "mapitems/drag/BaseItemDrag.h"
#include "framework/core/ApplicationUtils.h"
#include "framework/core/EventManager.h"
#include "ui/tween/UITapAnimation.h"
#include <cmath>
#include "map/ground/GroundManager.h"
#include "city/scene/CitySceneManager.h"
#include "ui/manager/UIManager.h"
#include "mapitems/kinds/MapItemModelLink.h"
#include "playerdata/models/CanteenData.h"
#include "playerdata/models/RoleData.h"

namespace citykinds {

// DoInit runs only for a queue created here. It clears the queue, so running it on one that was
// found would drop the items waiting there.
CollectManager* Queue() {
  CitySceneManager* manager = CitySceneManager::Instance;
  if (!manager) return nullptr;
  CollectManager* queue = manager->Locate<CollectManager>();
  if (!queue) {
    queue = manager->AddComponent<CollectManager>();
    queue->DoInit();
  }
  return queue;
}

std::vector<engine::HookToken> Install() {
  std::vector<engine::HookToken> tokens;
  auto roles = [] {
    std::vector<BaseItemScript*> out;
    if (CitySceneManager* m = CitySceneManager::Instance) out = m->GetAllRoles();
    return out;
  };
  // Goes through instance rather than Queue(), so a request to clear does not create a queue just
  // to empty it.
  tokens.push_back(CitySceneManager::clearCollectQueue.Install([] {
    if (CollectManager* queue = CollectManager::instance) queue->ClearQueue();
  }));
  BaseItemScript::SceneHooks& scene = BaseItemScript::Scene();
  tokens.push_back(scene.addItem.Install([](int itd, int n, int l, int x, int z, int p) -> BaseItemScript* {
    CitySceneManager* m = CitySceneManager::Instance;
    return m ? m->AddItem(itd, n, l, x, z, p) : nullptr;
  }));
  tokens.push_back(scene.removeItem.Install([](BaseItemScript& item, bool clear_all) {
    if (CitySceneManager* m = CitySceneManager::Instance) m->RemoveItem(&item, clear_all);
  }));
  tokens.push_back(scene.refreshCollectQueue.Install([] {
    if (CollectManager* q = Queue()) q->Refresh();
  }));
  tokens.push_back(BaseItemScript::tapUpHook.Install([](BaseItemScript& item) { item.KindsTapUp(); }));
  tokens.push_back(scene.checkAndReplaceSelectItem.Install([](BaseItemScript& item) {
    CitySceneManager* m = CitySceneManager::Instance;
    return m && m->CheckAndReplaceSelectItem(&item, false);
  }));
  tokens.push_back(scene.openUI.Install([](int uiId) {
    UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    return ui && ui->OpenUI(uiId) != nullptr;
  }));
  tokens.push_back(scene.queueCollect.Install([](BaseItemScript& item) {
    CollectManager* q = Queue();
    if (!q) return false;
    // The item goes inactive before it is queued, and the queue makes it active again when it
    // gives the item up. A refused item, such as one without a path to the start point, gets its
    // flag back here; otherwise it would stay inactive with nothing to release it.
    item.isActive = false;
    if (q->AddQueue(&item)) return true;
    item.isActive = true;
    return false;
  }));
  tokens.push_back(scene.getItem.Install([](int instanceId) -> BaseItemScript* {
    CitySceneManager* m = CitySceneManager::Instance;
    return m ? m->GetItem(instanceId) : nullptr;
  }));
  tokens.push_back(scene.closeUI.Install([](int uiId) {
    if (UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr) ui->CloseUI(uiId);
  }));
  tokens.push_back(scene.pickItem.Install([](engine::Vector2 at) -> BaseItemScript* {
    CameraManager* camera = CameraManager::instance;
    engine::SceneObject* hit = camera ? camera->_TryGetRaycastHitBaseItem(at, true) : nullptr;
    return hit ? hit->Locate<BaseItemScript>() : nullptr;
  }));
  tokens.push_back(BaseItemDrag::GetHooks().startExplosion.Install([](BaseItemScript& item) { item.ShowExplosion(); }));
  // The bus listener stays once added; it acts only while this hook is installed.
  static engine::Hook<void(const ZVK::EventArgs&)> moveToTarget;
  // Static, so a second Install call does not add a second listener that would handle each event
  // twice.
  static bool listening = false;
  if (!listening) {
    listening = true;
    ZVK::EventManager::Instance().AddEventListener(
        EventDefine::MoveToTargetItem,
        ZVK::EventManager::EventDelegate::Keyed(&moveToTarget, 1, [](const ZVK::EventArgs& a) { moveToTarget(a); }));
  }
  // A new CityTargets for each event has its own scratch lists, so one event's search cannot
  // disturb another's.
  tokens.push_back(moveToTarget.Install([](const ZVK::EventArgs& args) {
    if (CitySceneManager* m = CitySceneManager::Instance) CityTargets(*m).ClickMoveToTargetItem(args);
  }));
  CollectManager::Hooks& hooks = CollectManager::GetHooks();
  tokens.push_back(hooks.getAllRoles.Install(roles));
  // Comparing addresses as well as ids rejects an item that has left the map even if its id now
  // finds another one.
  tokens.push_back(hooks.isOnMap.Install([](BaseItemScript& item) {
    CitySceneManager* m = CitySceneManager::Instance;
    return m && m->GetItem(item.instanceId) == &item;
  }));
  tokens.push_back(RoleData::collectQueueEndTask.Install([](IModelItem* target) {
    CollectManager* q = CollectManager::instance;
    if (!q) return;
    // With a null target no item is made active again, but EndTask still lets the queue take its
    // next step.
    q->EndTask(false, target ? MapItemModelLink::ItemOf(*target) : nullptr);
  }));
  tokens.push_back(CanteenData::clearCollectQueue.Install([] {
    if (CollectManager* q = CollectManager::instance) q->ClearQueue();
  }));
  // Copies roles into the lambda, because the local is gone once Install returns. The pointers
  // handed out are borrowed from the items' role data.
  tokens.push_back(CanteenData::getAllRoles.Install([roles] {
    std::vector<ICanteenEater*> out;
    for (BaseItemScript* item : roles())
      if (item->CurRoleData) out.push_back(item->CurRoleData.get());
    return out;
  }));
  return tokens;
}

}  // namespace citykinds
