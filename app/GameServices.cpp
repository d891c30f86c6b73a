#include "app/GameServices.h"

#include "assets/core/AssetInfo.h"
#include "assets/core/AssetManager.h"
#include "engine/resources/Asset.h"
#include "tables/CSVUi.h"
#include "ui/manager/UIManager.h"

namespace {
constexpr int kUIRootAssetId = 101;
}  // namespace

void InstallGameServices() {
  UIManager::Services& s = UIManager::GetServices();
  s.row = [](int id) -> std::optional<UIRow> {
    if (!ZVK::AssetInfo::GetAssetInfo(id)) return std::nullopt;
    std::shared_ptr<const CSVUi> r = CSVUi::GetUi(id);
    if (!r) return std::nullopt;
    UIRow row;
    row.id = r->id;
    row.layer_order = r->layer_order;
    row.sortingLayerName = r->sortingLayerName;
    row.OpenEffect = r->OpenEffect;
    row.dontDestroy = r->dontDestroy;
    row.isPopWindow = r->isPopWindow;
    row.isUseAutoResetLayer = r->isUseAutoResetLayer;
    row.isMain = r->isMain;
    row.clearAsset = r->clearAsset;
    row.needMask = r->needMask;
    row.noNeedCache = r->noNeedCache;
    row.needMaskClose = r->needMaskClose;
    row.openAnimated = r->openAnimated;
    row.closeAnimated = r->closeAnimated;
    row.ignoreStack = r->ignoreStack;
    row.hideOther = r->hideOther;
    row.fullFillScreen = r->fullFillScreen;
    row.isClearSpriteCache = r->isClearSpriteCache;
    return row;
  };
  s.loadTemplate = [](int id) -> engine::ObjectTemplate {
    auto asset = ZVK::AssetManager::Instance().LoadAsset<engine::TemplateAsset>(id);
    return asset ? asset->Template() : engine::ObjectTemplate{};
  };
  s.createRoot = []() -> engine::Ref<engine::SceneObject> {
    return ZVK::AssetManager::Instance().LoadAssetAndInstantiate(kUIRootAssetId, false);
  };
}
