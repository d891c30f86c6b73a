#pragma once
// Bundles: the bundle table finds the bundle of an asset key (an asset path, or a
// scene name), bundles load with their dependencies from the root manifest, stay
// open until the next scene change unless resident, and unload keeping the assets
// already taken from them. The persistent copy of a bundle file is preferred to the
// packaged one. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/core/AssetCallbacks.h"
#include "assets/core/IAssetLoader.h"
#include "engine/resources/BundleFile.h"
#include "engine/routine/Routine.h"

namespace ZVK {

class AssetBundleManager;

enum class eAssetBundleState { State_Loaded = 0, State_UnLoad = 1 };

class AssetBundleInfo {
 public:
  AssetBundleInfo(std::string bundleName, std::shared_ptr<engine::BundleFile> bundle) { Set(std::move(bundleName), std::move(bundle)); }
  void Set(std::string bundleName, std::shared_ptr<engine::BundleFile> bundle);

  AssetPtr LoadAsset(std::string_view assetName, AssetTypeTest test = nullptr);
  template <class T>
  std::shared_ptr<T> LoadAsset(std::string_view assetName) {
    return std::static_pointer_cast<T>(LoadAsset(assetName, &IsAssetOfType<T>));
  }
  std::vector<AssetPtr> LoadAllAsset(AssetTypeTest test = nullptr);
  // False when not loaded; otherwise closes the bundle keeping loaded assets.
  bool UnLoadBundle();
  void SetDontDestroyOnLoad() { DontDestroyOnLoad = true; }
  // Loads one asset over frames and hands it to OnFinish (not called without a bundle).
  engine::Routine LoadAssetAsync(std::string assetName, std::function<void(AssetPtr)> OnFinish);

  std::string BundleName;
  std::shared_ptr<engine::BundleFile> Bundle;
  eAssetBundleState State = eAssetBundleState::State_Loaded;
  int RefCount = 1;
  bool DontDestroyOnLoad = false;
};
using AssetBundleInfoPtr = std::shared_ptr<AssetBundleInfo>;

// One load of a bundle (and its dependencies).
class AssetBundleLoader : public std::enable_shared_from_this<AssetBundleLoader> {
 public:
  explicit AssetBundleLoader(std::weak_ptr<AssetBundleManager> manager) : m_Manager(std::move(manager)) {}

  AssetBundleInfoPtr LoadBundle(const std::string& bundleName, bool isMainBundle);
  void LoadDepBundle(const std::string& mainBundleName);
  engine::Routine LoadAssetAsync(std::string bundleName, bool isSceneBundle, std::string assetName);
  engine::Routine LoadDepBundleAsync(std::string mainBundleName);
  engine::Routine LoadDepBundleRoutine(std::string depPath);
  void Deliver(const AssetPtr& asset);

  std::weak_ptr<AssetBundleManager> m_Manager;
  std::vector<std::function<void(AssetPtr)>> loadCompleteCallback;
  bool IsOverLoad = false;
  bool IsVaild = true;
  int m_DepLoadingCount = 0;
};
using AssetBundleLoaderPtr = std::shared_ptr<AssetBundleLoader>;

class AssetBundleTable {
 public:
  static inline const std::string NAME = "bundletable";
  static inline const std::string ASSET_NAME = "BundleTable.asset";

  struct BundleTableInfo {
    std::string id;   // asset path, or scene name
    std::string abn;  // bundle file, relative to the bundle folder
    std::string path; // the asset's name inside the bundle
  };

  // Reads "BundleTable.asset" from the bundle "bundletable".
  bool Init(AssetBundleManager& manager);
  const BundleTableInfo* GetBundleTableInfo(std::string_view assetId) const;
  std::optional<std::string> GetAssetNameByID(std::string_view assetId) const;
  std::optional<std::string> GetAssetNameWithoutExtensionByID(std::string_view assetId) const;
  void CleanAssetBundleTable();
  bool IsInit() const { return m_IsInit; }
  std::size_t Count() const { return m_AllBundleDict.size(); }

  // The rows of the table text: {"listBundleTable": [{"id", "abn", "path"}]}. False (and
  // why) when the text is not such an object; rows that lack a text field or name an
  // unsafe bundle file are logged and left out.
  static bool ParseRows(std::string_view json, std::vector<BundleTableInfo>& rows, std::string& error);
  // Fills the map from rows in order; a key seen before is logged and skipped.
  void AddRows(const std::vector<BundleTableInfo>& rows);

 private:
  std::map<std::string, BundleTableInfo, std::less<>> m_AllBundleDict;
  bool m_IsInit = false;
};

class AssetBundleManager : public IAssetLoader, public std::enable_shared_from_this<AssetBundleManager> {
 public:
  static inline const std::string ROOT_BUNDLE = "AssetBundles";
  static inline const std::string MANIFEST_ASSET = "AssetBundleManifest";
  static std::string BUNDLE_EXTENSION();

  void Init();

  std::shared_ptr<engine::Asset> LoadAssetOfType(int assetId, AssetTypeTest test) override;
  std::vector<std::shared_ptr<engine::Asset>> LoadAllAssetOfType(int assetId, AssetTypeTest test) override;
  std::optional<std::vector<std::uint8_t>> LoadFileData(const std::string& assetPath) override;
  using IAssetLoader::LoadAllAsset;
  using IAssetLoader::LoadAsset;

  AssetPtr LoadAssetByPath(const std::string& assetPath, AssetTypeTest test = nullptr);
  std::vector<AssetPtr> LoadAllAssetByPath(const std::string& assetPath, AssetTypeTest test = nullptr);
  template <class T>
  std::shared_ptr<T> LoadAsset(const std::string& assetPath) {
    return std::static_pointer_cast<T>(LoadAssetByPath(assetPath, &IsAssetOfType<T>));
  }

  AssetBundleInfoPtr GetAssetBundleInfo(const std::string& assetKey);
  void LoadSceneBundle(const std::string& sceneName) { GetAssetBundleInfo(sceneName); }

  void LoadAssetAsync(int assetId, ObjectCallback callBack, IsObjectOldFunc func);
  void LoadAssetAsync(int assetId, bool isSceneBundle, std::function<void(AssetPtr)> callBack);
  void LoadAssetAsync(const std::string& assetKey, bool isSceneBundle, std::function<void(AssetPtr)> callBack);
  void LoadSceneBundleAsync(const std::string& sceneName, std::function<void()> callBack);

  void SetAssetBundleDontDestroyOnLoad(const std::string& assetKey);
  void SetAssetBundleDontDestroyOnLoadByBundleName(const std::string& bundleName);
  void PreLoadResidentBundle();
  std::optional<std::vector<std::uint8_t>> LoadBundleFileData(const std::string& bundleName);

  void UnLoadAllAssetBundle(bool isResetRootManifest);
  void DoExitScene() { UnLoadAllAssetBundle(false); }
  bool UnLoadAssetBundle(const std::string& assetID);
  void UnloadResidentBundle();
  void CleanCacheBeforeResUpdate();

  const std::map<std::string, AssetBundleInfoPtr>& GetAllAssetBundles() const { return m_AllAssetBundleDict; }
  AssetBundleInfoPtr GetAssetBundleByBundleName(const std::string& bundleName) const;
  void AddBundleInfo(const std::string& bundleName, AssetBundleInfoPtr info);
  void RemoveBundleInfo(const std::string& bundleName);
  bool IsInLoadingDic(const std::string& bundleName) const;
  void AddToLoadingDic(const std::string& bundleName, AssetBundleLoaderPtr loader);
  void RemoveFromLoadingDic(const std::string& bundleName);
  AssetBundleLoaderPtr GetLoaderFromLoadingDic(const std::string& bundleName) const;

  std::string GetPackageAssetsPath();
  std::string GetPackageAssetsPath(const std::string& bundleName);
  std::string GetPersistentAssetsPath();
  std::string GetPersistentAssetsPath(const std::string& bundleName);
  std::string GetAssetsBundleFullPath(const std::string& bundleName);
  void InitAssetBundleFolder();
  void LoadRootAssetBundle();

  std::string RemapVariantName(const std::string& bundleName) const { return bundleName; }
  void ActivateVariants(const std::vector<std::string>&) {}

  const std::shared_ptr<engine::AssetBundleManifest>& RootManifest() const { return m_RootManifest; }
  const AssetBundleTable* BundleTable() const { return m_BundleTable.get(); }
  // A bundle with a live handle under this name.
  bool IsRegisteredWithHandle(const std::string& bundleName) const;

 private:
  std::map<std::string, AssetBundleInfoPtr> m_AllAssetBundleDict;
  std::map<std::string, AssetBundleLoaderPtr> m_LoadingDic;
  std::shared_ptr<engine::AssetBundleManifest> m_RootManifest;
  std::string m_PackageAssetBundleFolder;
  std::string m_PersistentAssetBundleFolder;
  std::unique_ptr<AssetBundleTable> m_BundleTable;
};

}  // namespace ZVK
