#include "app/WorldHooks.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/device/Screen.h"
#include "engine/widgets/Selectable.h"

#include "city/collect/CityTargets.h"
#include "city/scene/CitySceneManager.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/models/ModelItem.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/selection/BaseItemSelectionUIScript.h"
#include "screens/menu/UIMenuTop.h"
#include "ui/manager/ScreenBox.h"
#include "playerdata/models/ProducterData.h"
#include "tasks/chains/TaskWorld.h"

namespace {

ProducterData* ProducerModel(int instanceId) {
  CitySceneManager* city = CitySceneManager::Instance;
  BaseItemScript* item = city ? city->GetItem(instanceId) : nullptr;
  return item ? item->CurProducterData.get() : nullptr;
}

}  // namespace

std::vector<engine::HookToken> InstallWorldHooks() {
  std::vector<engine::HookToken> tokens;
  // A lifted item's buttons keep below the top bar: its lowest edge on screen.
  tokens.push_back(BaseItemSelectionUIScript::clearTop.Install([]() -> float {
    float top = static_cast<float>(engine::Screen::height());
    if (!UIMenuTop::HasInstance()) return top;
    const UIMenuTop& bar = UIMenuTop::Instance();
    for (const engine::Button* b : {bar.PlayerInfoBtn.Get(), bar.EnergyBtn.Get(), bar.DiamondBtn.Get()}) {
      const nlohmann::json box = b ? ScreenBox(&b->GetSceneObject()) : nlohmann::json();
      if (box.is_object()) top = std::min(top, box["y"].get<float>());
    }
    return top;
  }));
  tokens.push_back(TaskWorld::finishAllProduction.Install([](int instanceId) {
    if (ProducterData* p = ProducerModel(instanceId)) p->FinishedAllProducingProduct();
  }));
  // A task's producer is the city's: the item, or one that holds or makes the
  // product, nearest the map's start point (TaskWorld tips 1503 when none).
  tokens.push_back(TaskWorld::findProductor.Install([](int itemId) -> std::optional<TaskMapItem> {
    CitySceneManager* city = CitySceneManager::Instance;
    BaseItemScript* item = city ? CityTargets(*city).GetTargetItemNearStartPoint(itemId) : nullptr;
    if (!item) return std::nullopt;
    return TaskWorld::GetTarItemByInstanceId(item->GetInstanceId());
  }));
  tokens.push_back(TaskWorld::quickFinishFree.Install([](int instanceId) {
    if (ProducterData* p = ProducerModel(instanceId)) p->ClickQuickFinish(false);
  }));
  // The gameplay models' sounds (a finished product, a collect) go to the audio front.
  tokens.push_back(ModelServices::postSound.Install([](bool isUI, int id) { WAudioManager::Instance().PostEvent(isUI, id, false); }));
  tokens.push_back(ModelServices::stopAllSounds.Install([](bool isUI) { WAudioManager::Instance().StopAll(isUI); }));
  // No advert service runs beside this game: the advert counts as watched
  // and its reward is paid at once.
  tokens.push_back(BaseItemScript::Scene().showRewardedVideo.Install([](int, std::function<void()> reward) {
    if (reward) reward();
  }));
  return tokens;
}
