#pragma once
// The loader over the built-in resources (assets shipped outside bundles,
// addressed by resources path without suffix). Asynchronous loads run at most
// two at a time; further requests wait in order of arrival.
#include <deque>
#include <memory>
#include <string>

#include "assets/core/AssetCallbacks.h"
#include "assets/core/AssetInfo.h"
#include "assets/core/IAssetLoader.h"
#include "engine/routine/Routine.h"

namespace ZVK {

class ResourceManager : public IAssetLoader, public std::enable_shared_from_this<ResourceManager> {
 public:
  static constexpr int MAX_ASYNC_LOADING_COUNT = 2;

  struct AssetLoaderTask {
    AssetInfoPtr info;
    ObjectCallback callBack;
    IsObjectOldFunc func;
  };

  void Init() {}
  // Drops the queued loads; running ones still call back.
  void DoExitScene();

  std::shared_ptr<engine::Asset> LoadAssetOfType(int assetId, AssetTypeTest test) override;
  std::vector<std::shared_ptr<engine::Asset>> LoadAllAssetOfType(int assetId, AssetTypeTest test) override;
  std::optional<std::vector<std::uint8_t>> LoadFileData(const std::string& resourcesPath) override;
  using IAssetLoader::LoadAllAsset;
  using IAssetLoader::LoadAsset;

  AssetPtr LoadAssetByPath(const std::string& resourcesPath, AssetTypeTest test = nullptr);
  std::vector<AssetPtr> LoadAllAssetByPath(const std::string& resourcesPath, AssetTypeTest test = nullptr);
  template <class T>
  std::shared_ptr<T> LoadAsset(const std::string& resourcesPath) {
    return std::static_pointer_cast<T>(LoadAssetByPath(resourcesPath, &IsAssetOfType<T>));
  }

  void LoadAssetAsync(int assetId, ObjectCallback callBack, IsObjectOldFunc func);
  void StartLoadAsync(const std::string& resourcesPath, ObjectCallback callBack, IsObjectOldFunc func);
  engine::Routine LoadAssetRoutine(std::string path, ObjectCallback callBack, IsObjectOldFunc func);
  void OnLoadFinishAndCheckNext();

  int CurLoadingCount() const { return m_CurLoadingCount; }
  std::size_t QueuedCount() const { return m_LoaderTaskQueue.size(); }

 private:
  std::deque<AssetLoaderTask> m_LoaderTaskQueue;
  int m_CurLoadingCount = 0;
};

// The editor-side loader: at run time every load yields nothing.
class EditorAssetManager : public IAssetLoader {
 public:
  void Init() {}
  std::shared_ptr<engine::Asset> LoadAssetOfType(int, AssetTypeTest) override { return nullptr; }
  std::vector<std::shared_ptr<engine::Asset>> LoadAllAssetOfType(int, AssetTypeTest) override { return {}; }
  std::optional<std::vector<std::uint8_t>> LoadFileData(const std::string&) override { return std::nullopt; }
};

}  // namespace ZVK
