/*
 * Joins the game's subsystems at start: lower ones expose hooks, and the constructor installs
 * lambdas that answer them by calling the screens, managers and task code above. Each installation
 * or screen registration yields a token, and the member list holds them all, so the wiring lasts
 * as long as the object. The lambdas look up their managers and screens when called, not when
 * installed, so most of them can be set before those exist. Groups with their own install function
 * hand over a list of tokens, which is moved into the same list.
 */
#include "app/GameHooks.h"

#include "app/AccountHooks.h"
#include "app/FollowDragHooks.h"
#include "app/PortraitHooks.h"
#include "app/SocialWiring.h"

#include "city/scene/CitySceneManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Selectable.h"
#include "mapitems/item/BaseItemScript.h"
#include "framework/core/TipPrompt.h"
#include "net/client/SocialHooks.h"
#include "platform/antiaddiction/AntiAddictionSystemManager.h"
#include "playerdata/store/UserData.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "net/client/NetManager.h"
#include "quests/awards/UIAwardSystem.h"
#include "quests/awards/UIMission.h"
#include "tasks/chains/ProcessInfo.h"
#include "quests/dialog/UIDialog.h"
#include "quests/dialog/UIDialogControl.h"
#include "quests/reward/UIReward.h"
#include "quests/tasklist/UITaskControl.h"
#include "screens/buildings/BuildingScreens.h"
#include "screens/buildings/UIBuilding.h"
#include "screens/catalogue/CatalogueScreens.h"
#include "screens/catalogue/CatalogueScreens.h"
#include "screens/catalogue/InfiniteScrollView.h"
#include "screens/menu/UIMenu.h"
#include "screens/menu/UIMenuControl.h"
#include "screens/menu/UIMenuTop.h"
#include "screens/trade/TradeBoards.h"
#include "tables/CSVTask_info.h"
#include "ui/feedback/UIEffectSystem.h"
#include "ui/guide/TutorialTipFollow.h"
#include "ui/guide/UIGuide.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIManager.h"
#include "ui/panels/UITipSimple.h"
#include "ui/manager/UIBase.h"

namespace {

// The manager keeps its own copies of these two panel ids and passes them through openPanel as
// plain ints. The build stops if a copy drifts from EUIType, where otherwise the wrong panel would
// open.
static_assert(AntiAddictionSystemManager::kUITipSimple == EUIType::UITipSimple);
static_assert(AntiAddictionSystemManager::kUIAntiAddictionSystem == EUIType::UIAntiAddictionSystem);

// Opening a panel that is open already does nothing.
void OpenPanel(int uiType) {
  // With no UI manager the request is dropped silently.
  if (UIManager* ui = UIManager::Instance()) ui->OpenUI(uiType);
}

}  // namespace

GameHooks::GameHooks() {
  // The HUD: its control starts the chains when the map's opening view ends (1200008).
  tokens.push_back(RegisterScreenOf<UIMenu>());
  tokens.push_back(RegisterScreenOf<UIMenuTop>());
  // The building screens and the quests' question which of them is open.
  for (auto& t : InstallBuildingScreens()) tokens.push_back(std::move(t));
  // The storage box's upgrade button: leaving the upgrade screen reopens the storage box.
  tokens.push_back(UIBuildingControl::takeReturnAction.Install([] {
    // The action is handed over once: the caller gets it and the stored one is cleared, so a
    // second take returns an empty function. The explicit nullptr is needed because a moved-from
    // std::function is not guaranteed to be empty.
    std::function<void()> back = std::move(UIStoreBoxControl::buildingExitAction);
    UIStoreBoxControl::buildingExitAction = nullptr;
    return back;
  }));
  tokens.push_back(UIAwardSystem::refreshBadge.Install([] { UIMenuControl::Instance().ShowRewardTip(); }));
  tokens.push_back(UIDialog::RegisterScreen());
  tokens.push_back(UIAwardSystem::RegisterScreen());
  tokens.push_back(UIMission::RegisterScreen());
  for (auto& t : UIDialog::InstallControlHooks()) tokens.push_back(std::move(t));
  // The name is read at each call, so one that arrives or changes after installation is still
  // shown.
  tokens.push_back(UIDialog::playerName.Install([] { return NetManager::Instance().roleName; }));
  for (auto& t : InstallPortraitHooks()) tokens.push_back(std::move(t));
  tokens.push_back(InstallFollowDragDump());
  tokens.push_back(UIDialogControl::refreshProcessDialog.Install(
      [](int processID, bool isChoose, int chainId, int subTaskId, const std::vector<int>& callBack) {
        UITaskControl::Instance().RefreshProcessDialog(processID, isChoose, chainId, subTaskId, callBack);
      }));
  tokens.push_back(UITaskControl::showTutorialTips.Install([](int processID, int taskID) {
    // A task id without a table row shows no tips.
    if (auto row = CSVTask_info::GetTask_info(taskID)) UIGuide::ShowTutorialTips(processID, *row);
  }));
  // Tutorial tips stand over their map item on the effect layer.
  tokens.push_back(UIGuide::showTutorialObject.Install([](int asset, int instance, int item) {
    return UIGuide::Instance().ShowTutorialObjectOn(UIEffectSystem::Instance().GetRoot(), asset, instance, item);
  }));
  tokens.push_back(TutorialTipFollow::screenPoint.Install([](int instance) -> std::optional<engine::Vector2> {
    CitySceneManager* city = CitySceneManager::Instance;
    BaseItemScript* item = city ? city->GetTarItemByInstanceId(instance) : nullptr;
    engine::Camera* camera = engine::Camera::main();
    // No city, no such item or no main camera all give nullopt, which tells the tip that there is
    // no point to follow.
    if (!item || !camera) return std::nullopt;
    const engine::Vector3 p = camera->WorldToScreenPoint(item->GetSceneObject().GetTransform().position());
    return engine::Vector2{p.x, p.y};
  }));
  tokens.push_back(UITaskControl::resetMoveToGuide.Install([] { UIGuide::Instance().ResetMoveToShopOrStoreBoxItem(); }));
  // The guide's arrow and click area cover the main screen's buttons, and
  // its follow-up opens their screens.
  tokens.push_back(UIGuide::control.Install([](GuideControl c) -> std::optional<UIGuide::ControlRect> {
    // Stays null for a control not listed here and for a button that is not there; both end in
    // nullopt below.
    engine::Button* b = nullptr;
    switch (c) {
      case GuideControl::BuildBtn: b = UIMenu::Instance().BuildBtn.Get(); break;
      case GuideControl::StoreBoxBtn: b = UIMenu::Instance().StoreBoxBtn.Get(); break;
      case GuideControl::MapBtn: b = UIMenu::Instance().MapBtn.Get(); break;
      case GuideControl::EnergyBtn: b = UIMenuTop::Instance().EnergyBtn.Get(); break;
      case GuideControl::DiamondBtn: b = UIMenuTop::Instance().DiamondBtn.Get(); break;
      default: break;
    }
    if (!b) return std::nullopt;
    engine::Transform& t = b->GetSceneObject().GetTransform();
    const engine::RectTransform* r = t.AsRect();
    // A button without a rect transform gets a fixed size of 150 by 200, so the guide still has an
    // area to cover.
    const engine::Vector2 size = r ? engine::Vector2{r->rect().width, r->rect().height} : engine::Vector2{150, 200};
    return UIGuide::ControlRect{t.position(), size};
  }));
  tokens.push_back(UIGuide::openShopAt.Install(catalogue::OpenAt));
  tokens.push_back(UIGuide::openMapAt.Install([](int mapID) {
    UIManager* ui = UIManager::Find();
    if (!(ui && ui->IsHasUI(EUIType::Map))) UIMenuControl::Instance().OpenMap();
    // Asked again after OpenMap, since the list can be moved only if the map screen is now open
    // and its list exists.
    if (ui && ui->IsHasUI(EUIType::Map))
      if (InfiniteScrollView* list = InfiniteScrollView::Instance.Get()) list->MoveToMapItem(mapID);
  }));
  tokens.push_back(UIGuide::isOpen.Install([](int uiType) {
    UIManager* ui = UIManager::Find();
    return ui && ui->IsHasUI(uiType);
  }));
  // Comes after the guide's own hooks above, so they have their answers before the guide starts to
  // listen.
  UIGuide::Instance().Listen(true);
  tokens.push_back(TaskInfoItem::guideToButton.Install([](int actionType, const CSVTask_info& row) {
    // Action type 1 points at the build button and 9 at the energy button; every other value falls
    // to the storage box button.
    const GuideControl c = actionType == 1 ? GuideControl::BuildBtn
                           : actionType == 9 ? GuideControl::EnergyBtn
                                             : GuideControl::StoreBoxBtn;
    // The second argument is true only for a build task that has a tutorial: type 1 with
    // task_tutorialID 5 gives true, type 1 with 0 gives false, and type 9 gives false whatever the
    // id.
    UIGuide::Instance().ShowArrowTip(c, actionType == 1 && row.task_tutorialID > 0, true);
    UIGuide::Instance().MoveToShopOrStoreBoxItem(row);
  }));
  tokens.push_back(TaskInfoItem::guideToMap.Install([](int mapID) { UIGuide::Instance().MoveToMapItem(mapID); }));
  tokens.push_back(TaskInfoItem::firstInstance.Install([](int itemId) {
    auto item = TaskWorld::GetTarItemById(itemId);
    // 0 stands for no such item on the map.
    return item ? item->instanceId : 0;
  }));
  tokens.push_back(TaskInfoItem::producer.Install([](int productId) {
    auto item = TaskWorld::GetTargetProductor(productId);
    if (!item) return 0;
    // Only these kinds count as producers. An item of another kind gives 0, the same answer as no
    // item at all, so a new producing kind has to be added to this list.
    switch (item->kind) {
      case TaskItemKind::Box: case TaskItemKind::Canteen: case TaskItemKind::Productor:
      case TaskItemKind::Altar: case TaskItemKind::Trade: case TaskItemKind::Farmland:
        return item->instanceId;
      default:
        return 0;
    }
  }));
  tokens.push_back(ProcessInfo::refreshTaskEntry.Install([](int processId) {
    UITaskControl& tasks = UITaskControl::Instance();
    MenuTaskItem* item = tasks.GetMenuTaskItem(processId);
    auto pi = TaskChains::Find(processId);
    // Needs both the menu entry and the chain; if either is gone there is nothing to refresh.
    if (item && pi) item->RefreshTaskInfo(*pi);
  }));
  tokens.push_back(ZVK::TipPrompt::panel.Install([](const ZVK::TipPrompt& p) {
    // The panel is opened before ShowTip fills it. When it is open already, ShowTip still runs and
    // passes the new prompt to the same panel.
    OpenPanel(EUIType::UITipSimple);
    UITipSimple::Instance().ShowTip(p.can_exit, p.des, p.confirm_btn_des, p.cancel_btn_des, p.use_empty_exit, p.fun,
                                    p.cancelFun);
  }));
  tokens.push_back(AntiAddictionSystemManager::openPanel.Install(OpenPanel));
  for (auto& t : InstallAccountHooks()) tokens.push_back(std::move(t));
  tokens.push_back(UIReward::RegisterScreen());
  tokens.push_back(UIReward::RegisterPanel());
  for (auto& t : TradeBoards::Install()) tokens.push_back(std::move(t));
  tokens.push_back(SocialHooks::isHasUI.Install([](int uiType) {
    UIManager* ui = UIManager::Find();
    // Without a UI manager the answer is false: no screen counts as open.
    return ui && ui->IsHasUI(uiType);
  }));
  // Unlike the other groups, this one is given the list itself and adds its tokens there.
  InstallSocialHooks(tokens);
  for (auto& t : catalogue::RegisterCatalogueScreens()) tokens.push_back(std::move(t));
}
