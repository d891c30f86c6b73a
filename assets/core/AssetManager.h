#pragma once
// The one front through which the game gets its assets: by asset id (cached per
// id until the next scene change) or by resources path and suffix (not cached),
// from the bundles first, then the built-in resources. Templates are instantiated
// through the scene-object pool and returned to it by name. Leaving a scene
// clears the caches and the pool and unloads every bundle not marked resident.
// Main thread only.
//
// The same class carries the first-run copy of the packaged bundles to the
// persistent folder (login step 0; AssetManagerCopy.cpp).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/core/AssetBundleManager.h"
#include "assets/core/AssetCallbacks.h"
#include "assets/core/CacheInfo.h"
#include "assets/core/ResourceManager.h"
#include "assets/core/SpriteCollection.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Signal.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/resources/Asset.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "framework/Singleton.h"

namespace ZVK {

class PoolManager;

using SceneObjectRef = engine::Ref<engine::SceneObject>;
using TemplatePtr = std::shared_ptr<engine::TemplateAsset>;

class AssetManager : public ZVK::Singleton<AssetManager> {
 public:
  AssetManager();
  ~AssetManager();

  // ---- lifecycle ----
  // Once per registration: bundle manager (bundle table, root manifest), resource
  // loader, scene-object pool, scene hooks.
  void Register();
  bool IsRegistered() const { return isRegister; }
  void DoStartScene();
  void DoExitScene();
  // Full clean (restart): with resUpdate every bundle (resident ones too), the root
  // manifest, the bundle table and the file-existence answers go as well.
  void Clean(bool resUpdate);
  // Clears the asset and sprite caches at the end of the current frame.
  void ForceClearAssetCache();
  void CleanPoolManager();
  engine::AsyncOperationPtr UnloadUnusedAssets();
  void ActivateVariants(const std::vector<std::string>&) {}

  AssetBundleManager* assetBundleManager() const { return m_AssetBundleManager.get(); }
  ResourceManager* resourceManager() const { return m_ResourceManager.get(); }
  PoolManager* poolManager() const { return m_PoolManager.get(); }
  bool EnableAssetBundle = false;

  // ---- loading ----
  AssetPtr LoadAssetOfType(int assetId, AssetTypeTest test);
  template <class T = engine::Asset>
  std::shared_ptr<T> LoadAsset(int assetId) {
    return std::static_pointer_cast<T>(LoadAssetOfType(assetId, &IsAssetOfType<T>));
  }
  std::vector<AssetPtr> LoadAllAssetOfType(int assetId, AssetTypeTest test);
  template <class T = engine::Asset>
  std::vector<std::shared_ptr<T>> LoadAllAsset(int assetId) {
    return Cast<T>(LoadAllAssetOfType(assetId, &IsAssetOfType<T>));
  }
  AssetPtr LoadAssetByPath(const std::string& resourcesPath, const std::string& suffix, AssetTypeTest test);
  template <class T = engine::Asset>
  std::shared_ptr<T> LoadAsset(const std::string& resourcesPath, const std::string& suffix) {
    return std::static_pointer_cast<T>(LoadAssetByPath(resourcesPath, suffix, &IsAssetOfType<T>));
  }
  std::vector<AssetPtr> LoadAllAssetByPath(const std::string& resourcesPath, const std::string& suffix,
                                           AssetTypeTest test);
  template <class T = engine::Asset>
  std::vector<std::shared_ptr<T>> LoadAllAsset(const std::string& resourcesPath, const std::string& suffix) {
    return Cast<T>(LoadAllAssetByPath(resourcesPath, suffix, &IsAssetOfType<T>));
  }
  void LoadAssetAsync(int assetId, ObjectCallback callBack, IsObjectOldFunc func = {});
  void LoadAssetAsyncFromBuiltIn(int assetId, ObjectCallback callBack, IsObjectOldFunc func);
  void LoadSceneBundle(const std::string& sceneName);
  void LoadSceneBundleAsync(const std::string& sceneName, std::function<void()> callBack);

  // ---- instantiating and returning ----
  SceneObjectRef LoadAssetAndInstantiate(int assetId, bool getFromPool);
  SceneObjectRef LoadAssetAndInstantiate(int assetId, engine::Vector3 position, engine::Quaternion rotation,
                                     bool getFromPool, engine::Transform* parent = nullptr);
  SceneObjectRef Instantiate(const TemplatePtr& tmpl, bool getFromPool);
  SceneObjectRef Instantiate(const TemplatePtr& tmpl, engine::Vector3 position, engine::Quaternion rotation,
                         bool getFromPool);
  SceneObjectRef Instantiate(const TemplatePtr& tmpl, engine::Vector3 position, engine::Quaternion rotation,
                         engine::Transform* parent);
  // At the template's own position and rotation.
  SceneObjectRef InstantiateDefault(const TemplatePtr& tmpl, bool getFromPool);
  void LoadAssetAsyncAndInstantiate(int assetId, SceneObjectCallback callBack, IsObjectOldFunc func,
                                    bool getFromPool);
  void LoadAssetAsyncAndInstantiate(int assetId, engine::Vector3 position, engine::Quaternion rotation,
                                    SceneObjectCallback callBack, IsObjectOldFunc func, bool getFromPool);
  void CacheObject(int assetId, int cacheNum);
  void CacheObjectList(const std::vector<int>& list, int cacheNum);
  void RecycleSceneObject(SceneObjectRef go);
  void RecycleSceneObject(SceneObjectRef go, const std::function<void()>& fun);
  void DestroySceneObject(SceneObjectRef go);

  // ---- sprites ----
  SpritePtr LoadSprite(int assetId, const std::string& spriteName);
  std::shared_ptr<SpriteCollection> LoadSpriteCollection(int assetId);
  const std::vector<SpritePtr>* LoadAllSprite(int assetId);
  std::shared_ptr<SpriteCollection> CacheSprite(int assetId);
  SpritePtr LoadSprite(const std::string& resourcesPath, const std::string& spriteName, const std::string& suffix);
  std::shared_ptr<SpriteCollection> LoadSpriteCollection(const std::string& resourcesPath, const std::string& suffix);
  const std::vector<SpritePtr>* LoadAllSprite(const std::string& resourcesPath, const std::string& suffix);
  std::shared_ptr<SpriteCollection> CacheSprite(const std::string& resourcesPath, const std::string& suffix);

  // ---- data files ----
  static bool IsDataPath(const std::string& path);
  static std::string GetActualDataPath(const std::string& dataPath);
  static std::optional<std::string> GetDataPath(const std::string& path);
  std::optional<std::vector<std::uint8_t>> LoadBytes(const std::string& path);
  std::optional<std::string> LoadJson(const std::string& path);
  static std::string EditorSavePath();

  // ---- first-run copy of the packaged bundles (login step 0) ----
  // Notifies login step 1 when no copy is needed (or the stamps cannot be compared,
  // or the copy failed), step 99 after a complete copy.
  void CopyStreamingFileToPersistentpath();
  void ComparedVersion();
  void NoneComparedVersion();
  // Fills LocalFiles from the packaged file list; false (logged) when it cannot be read.
  bool ReadFileLists();
  engine::Routine Download(std::string name);
  engine::Routine GetSrcDataInfo();
  void GetDesDataInfo();
  void ComparedVersionDone();
  // With the stamps in order: the persistent bundles against their list; any
  // damage is removed and the packaged bundles are copied again, once per
  // packaged stamp (damage found again after that copy goes on with step 1).
  void CheckPersistentBundles();
  // Where the copied files are assembled before they replace their persistent copies.
  std::string StagingFolder() const { return des + ".copying"; }
  // Holds the packaged stamp a repair copy was made for; gone once all is whole.
  std::string RepairMarker() const { return des + ".repaired"; }

  std::vector<std::string> LocalFiles;
  std::string src, des, src_dataFile, des_dataFile, src_text, des_text;

  // Inspection for tools and tests.
  std::size_t CachedAssetCount() const { return m_CacheAssetDict.size(); }
  std::size_t CachedSpriteCollectionCount() const { return m_CacheSpriteDict.size(); }

 private:
  template <class T>
  static std::vector<std::shared_ptr<T>> Cast(const std::vector<AssetPtr>& all) {
    std::vector<std::shared_ptr<T>> out;
    out.reserve(all.size());
    for (const auto& a : all) out.push_back(std::static_pointer_cast<T>(a));
    return out;
  }
  void ClearCaches();
  SceneObjectRef NewInstance(const TemplatePtr& tmpl, engine::Transform* parent);
  // Ends the copy: a failure removes what it assembled and moves on to step 1.
  void FinishCopy(bool ok, const std::string& why);
  // Moves every staged file over its persistent copy, in copy order; false with why.
  bool MoveCopyIntoPlace(std::string& why);

  std::map<int, CacheInfo> m_CacheAssetDict;
  std::map<std::string, std::shared_ptr<SpriteCollection>> m_CacheSpriteDict;
  std::shared_ptr<AssetBundleManager> m_AssetBundleManager;
  std::shared_ptr<ResourceManager> m_ResourceManager;
  std::unique_ptr<PoolManager> m_PoolManager;
  bool isRegister = false;
  engine::Signal<const std::string&>::Id m_SceneLoadedHook = 0;
  engine::Signal<const std::string&>::Id m_SceneUnloadedHook = 0;
  bool m_Copying = false;
  // Names of the copy in copy order (the stamp last): the files moved into place at the end.
  std::vector<std::string> m_CopyNames;
  // The packaged list's size and version of each name, to check each copied file by.
  std::map<std::string, std::pair<std::string, std::int64_t>> m_CopyListed;
};

}  // namespace ZVK
