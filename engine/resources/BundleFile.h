#pragma once
// Asset bundles: zip archives of asset files by path (the bundle packer writes them).
// Entry names that are not safe relative names are skipped with a log line. Assets
// loaded from a bundle stay usable after the bundle is unloaded unless it was unloaded
// with its objects. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/resources/Asset.h"

namespace engine {

class BundleFile;

// Asynchronous loads complete when they are made; callers still poll isDone.
class BundleLoadRequest : public AsyncOperation {
 public:
  explicit BundleLoadRequest(std::shared_ptr<BundleFile> b) : bundle_(std::move(b)) { Complete(); }
  const std::shared_ptr<BundleFile>& assetBundle() const { return bundle_; }

 private:
  std::shared_ptr<BundleFile> bundle_;
};

class BundleAssetRequest : public AsyncOperation {
 public:
  explicit BundleAssetRequest(std::shared_ptr<Asset> a) : asset_(std::move(a)) { Complete(); }
  const std::shared_ptr<Asset>& asset() const { return asset_; }

 private:
  std::shared_ptr<Asset> asset_;
};

class BundleFile {
 public:
  // Null when the file is missing or not a bundle; a file that exists but does not open
  // is logged.
  static std::shared_ptr<BundleFile> Open(const std::filesystem::path& path);
  static std::shared_ptr<BundleFile> LoadFromMemory(std::vector<std::uint8_t> bytes, std::string name = {});
  static std::shared_ptr<BundleLoadRequest> OpenAsync(const std::filesystem::path& path);

  ~BundleFile();
  BundleFile(const BundleFile&) = delete;
  BundleFile& operator=(const BundleFile&) = delete;

  const std::string& name() const { return name_; }
  bool IsLoaded() const;
  // Entry names in archive order (image slicing files are not assets and are left out).
  std::vector<std::string> GetAllAssetNames() const;
  bool Contains(std::string_view assetName) const;

  // By entry name (exact, then ignoring case), else by file name or file name without
  // extension. Null when unloaded or absent.
  template <class T = Asset>
  std::shared_ptr<T> LoadAsset(std::string_view assetName) {
    for (auto& a : AssetsOf(assetName)) {
      if (auto t = std::dynamic_pointer_cast<T>(a)) return t;
    }
    return nullptr;
  }
  template <class T = Asset>
  std::vector<std::shared_ptr<T>> LoadAllAssets() {
    std::vector<std::shared_ptr<T>> out;
    for (auto& a : AllAssets()) {
      if (auto t = std::dynamic_pointer_cast<T>(a)) out.push_back(std::move(t));
    }
    return out;
  }
  std::shared_ptr<BundleAssetRequest> LoadAssetAsync(std::string_view assetName);
  // Every asset of the entry that LoadAsset would pick, in order (an image gives its
  // texture, then its sprites).
  std::vector<std::shared_ptr<Asset>> AssetsOf(std::string_view assetName);
  std::vector<std::shared_ptr<Asset>> AllAssets();
  // The raw bytes of an entry by exact name.
  std::optional<std::vector<std::uint8_t>> ReadEntry(std::string_view entryName) const;

  // Closes the archive. With true, every asset loaded from it is destroyed as well.
  void Unload(bool unloadAllLoadedObjects);

  struct Impl;

 private:
  BundleFile();
  std::string name_;
  std::unique_ptr<Impl> impl_;
};

// Largest entry a bundle may hold (a bigger one is skipped as corrupt or hostile).
inline constexpr std::uint64_t kMaxBundleEntryBytes = 256ull << 20;

}  // namespace engine
