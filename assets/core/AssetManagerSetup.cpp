#include "assets/core/AssetManagerSetup.h"

#include "assets/core/AssetInfo.h"
#include "assets/core/AssetManager.h"
#include "tables/reader/CSVHelper.h"
#include "tables/CSVAssets.h"

namespace {

// "Data/Table/<name>" is the bundle asset Assets/Res/Data/Table/<name>.bytes, else
// the built-in resource Data/Table/<name>.
std::optional<TableBytes> LoadTableBytes(const std::string& tablePath) {
  auto text = ZVK::AssetManager::Instance().LoadAsset<engine::TextAsset>(tablePath, ".bytes");
  if (!text) return std::nullopt;
  return text->bytes();
}

std::vector<ZVK::AssetInfoPtr> ReadAssetTable() {
  CSVAssets::Load();
  std::vector<ZVK::AssetInfoPtr> list;
  if (auto all = CSVAssets::GetAllDic(true)) {
    list.reserve(all->size());
    for (const auto& [key, row] : *all) {
      if (!row) continue;
      list.push_back(std::make_shared<ZVK::AssetInfo>(row->id, row->dir, row->name, row->suffix));
    }
  }
  CSVAssets::UnLoad(true);
  return list;
}

}  // namespace

void AssetManagerSetup::Setup() {
  // Kept for the program's life; a second setup replaces the first install.
  static engine::HookToken loaderToken, sourceToken;
  loaderToken = CSVHelper::loadBytes.Install(&LoadTableBytes);
  sourceToken = ZVK::AssetInfo::getAssetTable.Install(&ReadAssetTable);
}
