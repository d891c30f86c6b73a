#pragma once
// The three sources behind the asset manager (bundles, built-in resources, the
// editor loader) share this shape. Loads are by id; T is the engine asset type.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/Asset.h"

namespace ZVK {

// Tests whether an asset is of the requested type.
using AssetTypeTest = bool (*)(const engine::Asset&);
template <class T>
bool IsAssetOfType(const engine::Asset& a) {
  return dynamic_cast<const T*>(&a) != nullptr;
}

class IAssetLoader {
 public:
  virtual ~IAssetLoader() = default;
  virtual std::shared_ptr<engine::Asset> LoadAssetOfType(int assetId, AssetTypeTest test) = 0;
  virtual std::vector<std::shared_ptr<engine::Asset>> LoadAllAssetOfType(int assetId, AssetTypeTest test) = 0;
  virtual std::optional<std::vector<std::uint8_t>> LoadFileData(const std::string& filePath) = 0;

  template <class T = engine::Asset>
  std::shared_ptr<T> LoadAsset(int assetId) {
    return std::static_pointer_cast<T>(LoadAssetOfType(assetId, &IsAssetOfType<T>));
  }
  template <class T = engine::Asset>
  std::vector<std::shared_ptr<T>> LoadAllAsset(int assetId) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& a : LoadAllAssetOfType(assetId, &IsAssetOfType<T>)) out.push_back(std::static_pointer_cast<T>(a));
    return out;
  }
};

// Filters assets by type, keeping order.
std::vector<std::shared_ptr<engine::Asset>> FilterAssets(const std::vector<std::shared_ptr<engine::Asset>>& all,
                                                         AssetTypeTest test);

}  // namespace ZVK
