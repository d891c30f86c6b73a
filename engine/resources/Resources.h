#pragma once
// Built-in resources: the assets shipped in one folder outside bundles, addressed by
// their path below the folder without the file extension ("Data/Table/assets" is
// "<folder>/Data/Table/assets.bytes"). Paths compare ignoring letter case.
// Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/resources/Asset.h"

namespace engine {

// An asynchronous load; the built-in folder is local, so it is done when made.
class ResourceRequest : public AsyncOperation {
 public:
  explicit ResourceRequest(std::shared_ptr<Asset> asset) : asset_(std::move(asset)) { Complete(); }
  const std::shared_ptr<Asset>& asset() const { return asset_; }

 private:
  std::shared_ptr<Asset> asset_;
};

class Resources {
 public:
  // The folder; until one is set, the application's resources folder.
  static void SetFolder(std::filesystem::path folder);
  static std::filesystem::path Folder();
  // Forget the file index and the loaded objects, e.g. after files changed.
  static void Refresh();

  template <class T = Asset>
  static std::shared_ptr<T> Load(std::string_view path) {
    for (auto& a : LoadAt(path)) {
      if (auto t = std::dynamic_pointer_cast<T>(a)) return t;
    }
    return nullptr;
  }

  // Every asset of type T of the file at `path`, or of every file below the folder `path`.
  template <class T = Asset>
  static std::vector<std::shared_ptr<T>> LoadAll(std::string_view path) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& a : LoadAllAt(path)) {
      if (auto t = std::dynamic_pointer_cast<T>(a)) out.push_back(std::move(t));
    }
    return out;
  }

  static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path);
  // Every asset of the file(s) at `path`, in order (an image: its texture, then its sprites).
  static std::vector<std::shared_ptr<Asset>> AssetsAt(std::string_view path) { return LoadAt(path); }
  // Drops loaded objects that nobody holds any more.
  static void UnloadUnusedAssets();

 private:
  static std::vector<std::shared_ptr<Asset>> LoadAt(std::string_view path);
  static std::vector<std::shared_ptr<Asset>> LoadAllAt(std::string_view path);
};

}  // namespace engine
