#include "app/GameServices.h"
#include "app/PlayHooks.h"

#include <vector>

#include "app/DeviceHooks.h"
#include "app/WorldHooks.h"

#include "assets/core/AssetInfo.h"
#include "assets/core/AssetBundleManager.h"
#include "assets/core/AssetManager.h"
#include "assets/setup/SettingManager.h"
#include "engine/render/Camera.h"
#include "framework/core/CameraHooks.h"
#include "city/collect/CityKinds.h"
#include "city/scene/CitySceneManager.h"
#include "framework/core/Tips.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/overhead/OverheadInstall.h"
#include "engine/core/Hook.h"
#include "engine/resources/Asset.h"
#include "net/client/NetManager.h"
#include "platform/audio/VoiceMouthManager.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVData_info.h"
#include "tables/CSVGlobal.h"
#include "tables/CSVUi.h"
#include "playerdata/models/ModelItem.h"
#include "tasks/chains/TaskWorld.h"
#include "quests/tasklist/UITaskControl.h"
#include "tables/CSVTips_info.h"
#include "ui/adapt/UIScreenAdaptive.h"
#include "ui/feedback/UIBlur.h"
#include "ui/feedback/UIEffectSystem.h"
#include "ui/feedback/UILoginTip.h"
#include "ui/feedback/UIRewardTool.h"
#include "ui/feedback/UITipSystem.h"
#include "ui/core/ButtonExtension.h"
#include "ui/manager/UIManager.h"
#include "ui/tween/UIUtility.h"
#include "ui/panels/UILoading.h"
#include "ui/panels/UITipSimple.h"

namespace {
constexpr int kUIRootAssetId = 101;
// What a tip's "#item#" names when its caller named nothing: the diamonds.
const std::string kDiamondsName = "钻石";

std::vector<engine::HookToken>& Tokens() {
  static std::vector<engine::HookToken> tokens;
  return tokens;
}
}  // namespace

void InstallGameServices() {
  std::vector<engine::HookToken>& tokens = Tokens();
  tokens.clear();
  UIManager::Hooks& ui = UIManager::hooks;
  tokens.push_back(ui.row.Install([](int id) -> std::optional<UIRow> {
    if (!ZVK::AssetInfo::GetAssetInfo(id)) return std::nullopt;
    std::shared_ptr<const CSVUi> r = CSVUi::GetUi(id);
    if (!r) return std::nullopt;
    return *r;
  }));
  tokens.push_back(ui.loadTemplate.Install([](int id) -> engine::ObjectTemplate {
    auto asset = ZVK::AssetManager::Instance().LoadAsset<engine::TemplateAsset>(id);
    return asset ? asset->Template() : engine::ObjectTemplate{};
  }));
  tokens.push_back(ui.createRoot.Install([]() -> engine::Ref<engine::SceneObject> {
    return ZVK::AssetManager::Instance().LoadAssetAndInstantiate(kUIRootAssetId, false);
  }));
  tokens.push_back(ui.releaseUIResource.Install([](int id) { UIUtility::ReleaseUIResource(&id); }));
  // A dontDestroy panel's template stays loaded across scene loads: with
  // bundles in use, its bundle is kept.
  tokens.push_back(ui.keepTemplateLoaded.Install([](int id) {
    ZVK::AssetManager& assets = ZVK::AssetManager::Instance();
    if (!ZVK::SettingManager::Instance().UseAB() || !assets.EnableAssetBundle || !assets.assetBundleManager()) return;
    if (ZVK::AssetInfoPtr info = ZVK::AssetInfo::GetAssetInfo(id))
      assets.assetBundleManager()->SetAssetBundleDontDestroyOnLoad(info->assetPath());
  }));
  tokens.push_back(ui.clearAssetCache.Install([] { ZVK::AssetManager::Instance().ForceClearAssetCache(); }));
  // Screen points onto the main canvas's plane through its camera; a canvas
  // without a camera stands on the screen itself.
  tokens.push_back(ZVK::CameraHooks::UIScreenToWorld.Install([](engine::Vector3 screen) {
    UIManager* manager = UIManager::Find();
    UIRoot* root = manager ? manager->Root() : nullptr;
    engine::SceneObject* holder = root ? root->camera_canvas_main_front.Get() : nullptr;
    engine::Camera* camera = holder ? holder->Locate<engine::Camera>() : nullptr;
    return camera ? camera->ScreenToWorldPoint(screen) : screen;
  }));
  tokens.push_back(UIUtility::hooks.loadSprite.Install([](int assetId, const std::string& name) {
    return std::shared_ptr<engine::Sprite>(ZVK::AssetManager::Instance().LoadSprite(assetId, name));
  }));

  tokens.push_back(UITipSimple::RegisterScreen());
  tokens.push_back(UILoading::RegisterScreen());
  tokens.push_back(UITransition::RegisterScreen());
  tokens.push_back(UILogo::RegisterScreen());
  tokens.push_back(UIBlur::RegisterScreen());
  tokens.push_back(UIEffectSystem::RegisterScreen());
  tokens.push_back(UITipSystem::RegisterScreen());
  tokens.push_back(UILoginTip::hooks.roleName.Install([] { return NetManager::Instance().roleName; }));
  tokens.push_back(UILoginTip::hooks.tipText.Install([](int tipId) -> std::optional<std::string> {
    auto row = CSVTips_info::GetTips_info(tipId);
    return row ? std::optional<std::string>(row->msg) : std::nullopt;
  }));
  // Reward icons: pooled through the asset manager, drawn with the item's data_info image.
  tokens.push_back(UIRewardTool::hooks.takeIcon.Install(
      [](int assetId, engine::Vector3 pos, engine::Transform* parent) -> engine::Ref<engine::SceneObject> {
        return ZVK::AssetManager::Instance().LoadAssetAndInstantiate(assetId, pos, engine::Quaternion::identity(), true,
                                                                     parent);
      }));
  tokens.push_back(UIRewardTool::hooks.returnIcon.Install(
      [](engine::Ref<engine::SceneObject> icon) { ZVK::AssetManager::Instance().RecycleSceneObject(icon); }));
  tokens.push_back(UIRewardTool::hooks.iconPath.Install([](int id) -> std::optional<std::string> {
    auto row = CSVData_info::GetData_info(id);
    return row ? std::optional<std::string>(row->path) : std::nullopt;
  }));
  // Made now, not on the first reward: its start step subscribes to the
  // single-icon events (100004, 100005), which any screen may raise first.
  UIRewardTool::Instance();
  // Task rewards fly from their chain's list entry (the dialog's from the middle of the screen).
  tokens.push_back(TaskWorld::flyReward.Install([](int processId, const IntDict& rewards) {
    IntDict copy = rewards;
    engine::Transform* root = UIEffectSystem::Instance().GetRoot();
    engine::Vector3 from = root ? root->position() : engine::Vector3{};
    if (MenuTaskItem* entry = UITaskControl::Instance().GetMenuTaskItem(processId); entry && entry->node)
      from = entry->node->GetTransform().position();
    UIRewardTool::Instance()->FlyRewardIcon(true, from, &copy);
  }));
  // Map items' kind models: scene hooks, the collect queue, and the icons of
  // what a collect credited (already booked, so the flight only shows it).
  for (auto& t : citykinds::Install()) tokens.push_back(std::move(t));
  for (auto& t : InstallPlayHooks()) tokens.push_back(std::move(t));
  // Quests and dialogs give characters and animals through the town's scene.
  tokens.push_back(TaskWorld::generateAnimal.Install([](int id) {
    CitySceneManager* m = CitySceneManager::Instance;
    return m && m->GenerateAnimal(id);
  }));
  // Collect tasks count what this map's scene lost since its layout.
  tokens.push_back(TaskWorld::resourceOffset.Install([](int id) {
    CitySceneManager* m = CitySceneManager::Instance;
    return m ? m->GetItemNumOffsetCompareToOrigalData(id) : 0;
  }));
  tokens.push_back(TaskWorld::createRole.Install([](int id) {
    CitySceneManager* m = CitySceneManager::Instance;
    if (!m) return false;
    m->CreateRole(id);
    return m->GetTarItemById(id) != nullptr;
  }));
  tokens.push_back(BaseItemScript::Scene().flyReward.Install([](engine::Vector3 from, const IntDict& reward) {
    if (UIRewardTool* tool = UIRewardTool::Instance()) tool->ShowRewardIcons(from, reward);
  }));
  for (auto& t : InstallWorldHooks()) tokens.push_back(std::move(t));
  for (auto& t : InstallDeviceHooks()) tokens.push_back(std::move(t));
  // Mouth-sync files come from the built-in resources.
  tokens.push_back(VoiceMouthSetup::Setup());
  // Floating tips and the buy confirm of the layers below go to the tip panel.
  auto tipText = [](int tipId) {
    auto row = CSVTips_info::GetTips_info(tipId);
    return row ? row->msg : std::to_string(tipId);
  };
  tokens.push_back(ZVK::Tips::show.Install([tipText](int tipId, const std::string& text) {
    UITipSystem::ShowTips(ZVK::Tips::NameItem(text.empty() ? tipText(tipId) : text, kDiamondsName));
  }));
  tokens.push_back(ModelServices::showBuyTips.Install(
      [tipText](int tipId, int price, std::function<void()> confirm, std::function<void()> cancel) {
        UITipSystem::ShowBuyTips(tipText(tipId), price, std::move(confirm), std::move(cancel));
      }));
  tokens.push_back(UILoading::hooks.pumpNetwork.Install([] { NetManager::Instance().Update(); }));
  tokens.push_back(UILoading::hooks.isHorizontal.Install([] { return UserData::isHorizontal; }));
  tokens.push_back(UIScreenAdaptive::isHorizontal.Install([] { return UserData::isHorizontal; }));
  tokens.push_back(ButtonExtension::hooks.globalValue.Install([](int id) -> std::optional<std::string> {
    auto row = CSVGlobal::GetGlobal(id);
    return row ? std::optional<std::string>(row->value) : std::nullopt;
  }));
  tokens.push_back(ButtonExtension::hooks.itemExists.Install([](int id) { return CSVData_info::GetData_info(id) != nullptr; }));
}
