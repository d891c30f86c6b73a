/*
 * Serves assets from the bundles first and the built-in resources second, with a cache in front
 * for ids, and turns templates into scene objects that the pool can take back. Register builds the
 * three helpers and connects the scene signals; Clean disconnects them so that Register can run
 * again. Asset and sprite caches are separate maps but are emptied together. New instances go
 * through NewInstance, which names them and makes them known to the pool, then get their pose and
 * the pool's CallRecycleInterface.
 */
#include "assets/core/AssetManager.h"

#include <algorithm>

#include "assets/core/AssetInfo.h"
#include "assets/core/AssetPathDefine.h"
#include "assets/core/PersistentRoutines.h"
#include "engine/device/Application.h"
#include "engine/device/DeveloperGate.h"
#include "engine/device/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "framework/core/GameSetting.h"
#include "framework/core/PoolManager.h"
#include "framework/utils/EncryptTool.h"
#include "framework/utils/FileUtil.h"
#include "framework/utils/StringUtil.h"

namespace ZVK {

using engine::Debug::LogError;

AssetManager::AssetManager() { Register(); }

// The connected lambdas capture this, so a signal raised after destruction would call into a dead
// object. An id of 0 means not connected.
AssetManager::~AssetManager() {
  if (m_SceneLoadedHook) engine::SceneManager::sceneLoaded.Disconnect(m_SceneLoadedHook);
  if (m_SceneUnloadedHook) engine::SceneManager::sceneUnloaded.Disconnect(m_SceneUnloadedHook);
}

// ---- lifecycle ----

void AssetManager::Register() {
  // The constructor already registers, so a further call does nothing until Clean has reset the
  // flag. The helpers are then built anew, and pointers fetched earlier must be fetched again.
  if (isRegister) return;
  EnableAssetBundle = true;
  isRegister = true;
  m_AssetBundleManager = std::make_shared<AssetBundleManager>();
  m_AssetBundleManager->Init();
  m_ResourceManager = std::make_shared<ResourceManager>();
  m_ResourceManager->Init();
  m_PoolManager = std::make_unique<PoolManager>();
  m_SceneLoadedHook = engine::SceneManager::sceneLoaded.Connect([this](const std::string&) { DoStartScene(); });
  m_SceneUnloadedHook = engine::SceneManager::sceneUnloaded.Connect([this](const std::string&) { DoExitScene(); });
}

void AssetManager::DoStartScene() {
  if (m_PoolManager) m_PoolManager->Init();
}

void AssetManager::ClearCaches() {
  m_CacheAssetDict.clear();
  m_CacheSpriteDict.clear();
}

void AssetManager::DoExitScene() {
  // The caches go first, so that this class no longer holds the scene's assets when the pool, the
  // bundles and the resource loader are told to let go of theirs.
  ClearCaches();
  if (m_PoolManager) m_PoolManager->DoDestroy();
  if (EnableAssetBundle && m_AssetBundleManager) m_AssetBundleManager->UnLoadAllAssetBundle(false);
  if (m_ResourceManager) m_ResourceManager->DoExitScene();
}

void AssetManager::Clean(bool resUpdate) {
  isRegister = false;
  if (m_SceneLoadedHook) engine::SceneManager::sceneLoaded.Disconnect(m_SceneLoadedHook);
  if (m_SceneUnloadedHook) engine::SceneManager::sceneUnloaded.Disconnect(m_SceneUnloadedHook);
  m_SceneLoadedHook = m_SceneUnloadedHook = 0;
  ClearCaches();
  if (m_PoolManager) m_PoolManager->DoDestroy();
  if (EnableAssetBundle && m_AssetBundleManager) {
    if (resUpdate)
      m_AssetBundleManager->CleanCacheBeforeResUpdate();
    else
      m_AssetBundleManager->UnLoadAllAssetBundle(false);
  }
  if (m_ResourceManager) m_ResourceManager->DoExitScene();
}

void AssetManager::ForceClearAssetCache() {
  PersistentRoutines::EndOfFrame([this] { ClearCaches(); });
}

void AssetManager::CleanPoolManager() {
  if (m_PoolManager) m_PoolManager->DoDestroy();
}

engine::AsyncOperationPtr AssetManager::UnloadUnusedAssets() {
  engine::Resources::UnloadUnusedAssets();
  auto op = std::make_shared<engine::AsyncOperation>();
  op->Complete();
  return op;
}

// ---- loading ----

AssetPtr AssetManager::LoadAssetOfType(int assetId, AssetTypeTest test) {
  if (assetId < 1) {
    LogError("资源ID无效 _asset_id=" + std::to_string(assetId));
    return nullptr;
  }
  AssetPtr result;
  auto cached = m_CacheAssetDict.find(assetId);
  if (cached != m_CacheAssetDict.end()) {
    // A cached asset counts only while it is alive and passes the requested type. If id 7 is
    // cached as a texture and then asked for as a sprite, the test fails, the loaders run, and a
    // sprite they return replaces the texture in the cache. LoadAsset<T> casts statically, so an
    // asset that failed the test must not be returned from here.
    cached->second.Use();
    const AssetPtr& a = cached->second.asset();
    if (engine::Alive(a) && (!test || test(*a))) result = a;
  }
  if (!result && EnableAssetBundle && m_AssetBundleManager) result = m_AssetBundleManager->LoadAssetOfType(assetId, test);
  if (!result && m_ResourceManager) result = m_ResourceManager->LoadAssetOfType(assetId, test);
  // Without bundles the editor loader would come next; it has nothing at run time.
  if (result) m_CacheAssetDict.insert_or_assign(assetId, CacheInfo(assetId, result));
  return result;
}

std::vector<AssetPtr> AssetManager::LoadAllAssetOfType(int assetId, AssetTypeTest test) {
  if (assetId < 1) {
    LogError("资源ID无效 _asset_id=" + std::to_string(assetId));
    return {};
  }
  if (EnableAssetBundle && m_AssetBundleManager) {
    auto all = m_AssetBundleManager->LoadAllAssetOfType(assetId, test);
    if (!all.empty()) return all;
  }
  std::vector<AssetPtr> all;
  if (m_ResourceManager) all = m_ResourceManager->LoadAllAssetOfType(assetId, test);
  if (all.empty()) LogError("资源加载失败！assetId=" + std::to_string(assetId));
  return all;
}

// Bundles are asked by the full asset path, built-in resources by the path without suffix. A miss
// returns null and logs nothing here.
AssetPtr AssetManager::LoadAssetByPath(const std::string& resourcesPath, const std::string& suffix,
                                       AssetTypeTest test) {
  AssetPtr result;
  if (EnableAssetBundle && m_AssetBundleManager)
    result = m_AssetBundleManager->LoadAssetByPath(Utils::ToAssetPath(resourcesPath, suffix), test);
  if (!result && m_ResourceManager) result = m_ResourceManager->LoadAssetByPath(resourcesPath, test);
  return result;
}

std::vector<AssetPtr> AssetManager::LoadAllAssetByPath(const std::string& resourcesPath, const std::string& suffix,
                                                       AssetTypeTest test) {
  std::vector<AssetPtr> all;
  if (EnableAssetBundle && m_AssetBundleManager)
    all = m_AssetBundleManager->LoadAllAssetByPath(Utils::ToAssetPath(resourcesPath, suffix), test);
  if (all.empty() && m_ResourceManager) all = m_ResourceManager->LoadAllAssetByPath(resourcesPath, test);
  if (all.empty()) LogError("资源加载失败！path=" + resourcesPath);
  return all;
}

// callBack may run before this call returns: for an invalid id, for a cached asset, and when
// neither manager exists. Callers must have their state ready before they ask.
void AssetManager::LoadAssetAsync(int assetId, ObjectCallback callBack, IsObjectOldFunc func) {
  if (assetId < 1) {
    LogError("资源ID无效 _asset_id=" + std::to_string(assetId));
    if (callBack) callBack(nullptr, false);
    return;
  }
  auto cached = m_CacheAssetDict.find(assetId);
  // No type is tested, because the request names none, and func is not asked, since nothing was
  // waited for.
  if (cached != m_CacheAssetDict.end() && engine::Alive(cached->second.asset())) {
    cached->second.Use();
    if (callBack) callBack(cached->second.asset(), false);
    return;
  }
  if (EnableAssetBundle && m_AssetBundleManager) {
    // A null from the bundles is not the final answer: the request moves on to the built-in
    // resources, which need func again, hence its copy in the lambda. An asset is cached before
    // callBack runs, even when isOld is true, so a callback that asks for the same id finds it.
    m_AssetBundleManager->LoadAssetAsync(
        assetId,
        [this, assetId, callBack, func](AssetPtr asset, bool isOld) {
          if (asset) {
            m_CacheAssetDict.insert_or_assign(assetId, CacheInfo(assetId, asset));
            if (callBack) callBack(asset, isOld);
            return;
          }
          LoadAssetAsyncFromBuiltIn(assetId, callBack, func);
        },
        func);
    return;
  }
  LoadAssetAsyncFromBuiltIn(assetId, std::move(callBack), std::move(func));
}

void AssetManager::LoadAssetAsyncFromBuiltIn(int assetId, ObjectCallback callBack, IsObjectOldFunc func) {
  if (!m_ResourceManager) {
    if (callBack) callBack(nullptr, IsOld(func));
    return;
  }
  m_ResourceManager->LoadAssetAsync(
      assetId,
      [this, assetId, callBack](AssetPtr asset, bool isOld) {
        if (asset) m_CacheAssetDict.insert_or_assign(assetId, CacheInfo(assetId, asset));
        if (callBack) callBack(asset, isOld);
      },
      std::move(func));
}

void AssetManager::LoadSceneBundle(const std::string& sceneName) {
  if (EnableAssetBundle && m_AssetBundleManager) m_AssetBundleManager->GetAssetBundleInfo(sceneName);
}

void AssetManager::LoadSceneBundleAsync(const std::string& sceneName, std::function<void()> callBack) {
  if (EnableAssetBundle && m_AssetBundleManager) m_AssetBundleManager->LoadSceneBundleAsync(sceneName, callBack);
}

// ---- instantiating and returning ----

SceneObjectRef AssetManager::NewInstance(const TemplatePtr& tmpl, engine::Transform* parent) {
  // Each early return gives an empty reference, so callers test the result before they use it.
  // Pose and CallRecycleInterface are left to them, because the pose differs and has to come
  // first.
  if (!tmpl || tmpl->IsDestroyed()) return {};
  const engine::ObjectTemplate& t = tmpl->Template();
  if (!t.IsValid()) return {};
  SceneObjectRef go = engine::Instantiate(t, parent);
  if (!go) return {};
  // Pooled objects are filed under their name: instances carry the asset's name.
  go->SetName(tmpl->name());
  if (m_PoolManager) m_PoolManager->AddToTemplateMap(go, t);
  return go;
}

SceneObjectRef AssetManager::LoadAssetAndInstantiate(int assetId, bool getFromPool) {
  return LoadAssetAndInstantiate(assetId, engine::Vector3::zero(), engine::Quaternion::identity(), getFromPool,
                                 nullptr);
}

SceneObjectRef AssetManager::LoadAssetAndInstantiate(int assetId, engine::Vector3 position, engine::Quaternion rotation,
                                                 bool getFromPool, engine::Transform* parent) {
  if (getFromPool) {
    // The pool is asked by asset name before anything is loaded, so a hit costs no template load.
    // With getFromPool set, an id missing from the registry ends here with an empty reference.
    auto info = AssetInfo::GetAssetInfo(assetId);
    if (!info) return {};
    SceneObjectRef go = m_PoolManager ? m_PoolManager->GetFromPool(info->assetName()) : SceneObjectRef{};
    if (go) {
      if (parent) {
        // Parenting comes before scale and pose, so that the values set afterwards are final and
        // not changed by the move to the new parent.
        go->GetTransform().SetParent(parent, true);
        go->GetTransform().SetLocalScale(engine::Vector3::one());
      }
      go->GetTransform().SetPositionAndRotation(position, rotation);
      return go;
    }
  }
  auto tmpl = LoadAsset<engine::TemplateAsset>(assetId);
  if (!tmpl) return {};
  // The last argument picks the overload: a Transform pointer gives the parented version, which
  // forces the local scale to one, and false gives the version that leaves the scale alone. The
  // pool was either tried above or not wanted, so neither call looks there.
  if (parent) return Instantiate(tmpl, position, rotation, parent);
  return Instantiate(tmpl, position, rotation, false);
}

SceneObjectRef AssetManager::Instantiate(const TemplatePtr& tmpl, bool getFromPool) {
  return Instantiate(tmpl, engine::Vector3::zero(), engine::Quaternion::identity(), getFromPool);
}

SceneObjectRef AssetManager::Instantiate(const TemplatePtr& tmpl, engine::Vector3 position, engine::Quaternion rotation,
                                     bool getFromPool) {
  if (!tmpl) return {};
  if (getFromPool && m_PoolManager) {
    // The template's name is the key because NewInstance gives its objects that name; an object
    // renamed while in use would be filed elsewhere.
    if (SceneObjectRef go = m_PoolManager->GetFromPool(tmpl->name())) {
      go->GetTransform().SetPositionAndRotation(position, rotation);
      return go;
    }
  }
  SceneObjectRef go = NewInstance(tmpl, nullptr);
  if (!go) return {};
  go->GetTransform().SetPositionAndRotation(position, rotation);
  // Comes after the pose, so that whatever is notified finds the object in place. Only fresh
  // instances get the call here; objects from the pool return earlier.
  if (m_PoolManager) m_PoolManager->CallRecycleInterface(*go, true);
  return go;
}

SceneObjectRef AssetManager::Instantiate(const TemplatePtr& tmpl, engine::Vector3 position, engine::Quaternion rotation,
                                     engine::Transform* parent) {
  SceneObjectRef go = NewInstance(tmpl, parent);
  if (!go) return {};
  go->GetTransform().SetPositionAndRotation(position, rotation);
  go->GetTransform().SetLocalScale(engine::Vector3::one());
  if (m_PoolManager && go) m_PoolManager->CallRecycleInterface(*go, true);
  return go;
}

SceneObjectRef AssetManager::InstantiateDefault(const TemplatePtr& tmpl, bool getFromPool) {
  if (!tmpl) return {};
  if (getFromPool && m_PoolManager) {
    if (SceneObjectRef go = m_PoolManager->GetFromPool(tmpl->name())) return go;
  }
  SceneObjectRef go = NewInstance(tmpl, nullptr);  // keeps the template's own pose
  if (go && m_PoolManager) m_PoolManager->CallRecycleInterface(*go, true);
  return go;
}

void AssetManager::LoadAssetAsyncAndInstantiate(int assetId, SceneObjectCallback callBack, IsObjectOldFunc func,
                                                bool getFromPool) {
  LoadAssetAsyncAndInstantiate(assetId, engine::Vector3::zero(), engine::Quaternion::identity(), std::move(callBack),
                               std::move(func), getFromPool);
}

void AssetManager::LoadAssetAsyncAndInstantiate(int assetId, engine::Vector3 position, engine::Quaternion rotation,
                                                SceneObjectCallback callBack, IsObjectOldFunc func,
                                                bool getFromPool) {
  if (getFromPool) {
    auto info = AssetInfo::GetAssetInfo(assetId);
    if (!info) {
      if (callBack) callBack({}, false);
      return;
    }
    // A pooled object is delivered at once with isOld false, before this call returns and without
    // asking func.
    if (SceneObjectRef go = m_PoolManager ? m_PoolManager->GetFromPool(info->assetName()) : SceneObjectRef{}) {
      go->GetTransform().SetPositionAndRotation(position, rotation);
      if (callBack) callBack(go, false);
      return;
    }
  }
  LoadAssetAsync(
      assetId,
      [this, position, rotation, callBack](AssetPtr asset, bool isOld) {
        // LoadAssetAsync checks no type, so this cast must be the checked one; an asset of another
        // kind becomes null and the requester gets an empty reference.
        auto tmpl = std::dynamic_pointer_cast<engine::TemplateAsset>(asset);
        if (!tmpl) {
          if (callBack) callBack({}, isOld);
          return;
        }
        if (isOld) {
          // A stale request gets no instance (the template has no scene object to hand over).
          if (callBack) callBack({}, true);
          return;
        }
        SceneObjectRef go = Instantiate(tmpl, position, rotation, false);
        if (callBack) callBack(go, false);
      },
      std::move(func));
}

void AssetManager::CacheObject(int assetId, int cacheNum) {
  if (cacheNum < 1) return;
  auto tmpl = LoadAsset<engine::TemplateAsset>(assetId);
  if (!tmpl) return;
  for (int i = 0; i < cacheNum; ++i) {
    // The pool lookup must be off. With it on, the second round would take back the object the
    // first had just returned, and a cacheNum of 3 would leave one object in the pool instead of
    // three.
    SceneObjectRef go = Instantiate(tmpl, false);
    if (go) RecycleSceneObject(go);
  }
}

void AssetManager::CacheObjectList(const std::vector<int>& list, int cacheNum) {
  for (int id : list) CacheObject(id, cacheNum);
}

void AssetManager::RecycleSceneObject(SceneObjectRef go) {
  if (m_PoolManager) {
    m_PoolManager->ReturnToPool(go);
  } else if (go) {
    engine::Destroy(*go);
  }
}

void AssetManager::RecycleSceneObject(SceneObjectRef go, const std::function<void()>& fun) {
  // fun runs while the object is still out of the pool, and runs even if go is empty.
  if (fun) fun();
  RecycleSceneObject(go);
}

void AssetManager::DestroySceneObject(SceneObjectRef go) {
  // Bypasses the pool altogether; a reference that resolves to null is ignored.
  engine::SceneObject* obj = go.Get();
  if (!obj) return;
  obj->SetActive(false);
  obj->GetTransform().SetParent(nullptr);
  engine::Destroy(*obj);
}

// ---- sprites ----

SpritePtr AssetManager::LoadSprite(int assetId, const std::string& spriteName) {
  auto info = AssetInfo::GetAssetInfo(assetId);
  if (!info) return nullptr;
  // An empty spriteName means the sprite named like the asset itself. The reference stays valid
  // because info and the argument both outlive it.
  const std::string& name = spriteName.empty() ? info->assetName() : spriteName;
  auto collection = LoadSpriteCollection(assetId);
  return collection ? collection->GetSprite(name) : nullptr;
}

std::shared_ptr<SpriteCollection> AssetManager::LoadSpriteCollection(int assetId) {
  auto info = AssetInfo::GetAssetInfo(assetId);
  if (!info) return nullptr;
  // Keyed by asset path, not id, in the same map the path overloads use, so an id and a path that
  // give the same string share one collection.
  auto it = m_CacheSpriteDict.find(info->assetPath());
  if (it != m_CacheSpriteDict.end()) return it->second;
  return CacheSprite(assetId);
}

const std::vector<SpritePtr>* AssetManager::LoadAllSprite(int assetId) {
  // Do not keep the returned pointer across a scene change or a ForceClearAssetCache: clearing
  // drops the cache's share in the collection it points into.
  auto collection = LoadSpriteCollection(assetId);
  return collection ? &collection->GetAllSprite() : nullptr;
}

// Loads even if a collection is already cached, and replaces it. A failure is not remembered, so a
// later request tries again and logs again.
std::shared_ptr<SpriteCollection> AssetManager::CacheSprite(int assetId) {
  auto info = AssetInfo::GetAssetInfo(assetId);
  if (!info) return nullptr;
  auto sprites = LoadAllAsset<engine::Sprite>(assetId);
  if (sprites.empty()) {
    LogError("该资源没有Sprite！assetId=" + std::to_string(assetId));
    return nullptr;
  }
  auto collection = std::make_shared<SpriteCollection>(std::move(sprites));
  m_CacheSpriteDict[info->assetPath()] = collection;
  return collection;
}

SpritePtr AssetManager::LoadSprite(const std::string& resourcesPath, const std::string& spriteName,
                                   const std::string& suffix) {
  auto collection = LoadSpriteCollection(resourcesPath, suffix);
  if (!collection) return nullptr;
  // Unlike the overload by id, an empty name here asks for GetSingleSprite, not for a sprite named
  // like the asset.
  return spriteName.empty() ? collection->GetSingleSprite() : collection->GetSprite(spriteName);
}

std::shared_ptr<SpriteCollection> AssetManager::LoadSpriteCollection(const std::string& resourcesPath,
                                                                     const std::string& suffix) {
  auto it = m_CacheSpriteDict.find(Utils::ToAssetPath(resourcesPath, suffix));
  if (it != m_CacheSpriteDict.end()) return it->second;
  return CacheSprite(resourcesPath, suffix);
}

const std::vector<SpritePtr>* AssetManager::LoadAllSprite(const std::string& resourcesPath, const std::string& suffix) {
  auto collection = LoadSpriteCollection(resourcesPath, suffix);
  return collection ? &collection->GetAllSprite() : nullptr;
}

std::shared_ptr<SpriteCollection> AssetManager::CacheSprite(const std::string& resourcesPath,
                                                            const std::string& suffix) {
  auto sprites = LoadAllAsset<engine::Sprite>(resourcesPath, suffix);
  if (sprites.empty()) {
    LogError("该资源没有Sprite！resourcesPath=" + resourcesPath);
    return nullptr;
  }
  auto collection = std::make_shared<SpriteCollection>(std::move(sprites));
  m_CacheSpriteDict[Utils::ToAssetPath(resourcesPath, suffix)] = collection;
  return collection;
}

// ---- data files ----

bool AssetManager::IsDataPath(const std::string& path) {
  // substr stops at the end of a path shorter than the prefix, which then compares unequal. Only
  // this copy is lowered; path keeps its case.
  std::string lower = path.substr(0, AssetPathDefine::dataFolderLower.size());
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower == AssetPathDefine::dataFolderLower;
}

std::string AssetManager::GetActualDataPath(const std::string& dataPath) {
  // Cuts the prefix by its length without checking it, so callers ask IsDataPath first. A path no
  // longer than the prefix gives the external folder alone.
  return AssetPathDefine::externalDataPath() +
         (dataPath.size() > AssetPathDefine::dataFolderName.size()
              ? dataPath.substr(AssetPathDefine::dataFolderName.size())
              : std::string());
}

std::optional<std::string> AssetManager::GetDataPath(const std::string& path) {
  if (path.empty()) return std::nullopt;
  if (IsDataPath(path)) return GetActualDataPath(path);
  return path;
}

namespace {
// The path up to its last "." with "/" between folders.
std::string ResourcesPathOf(const std::string& path) {
  std::string p = StringUtil::GetPrefix(path, ".");
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}
}  // namespace

std::optional<std::vector<std::uint8_t>> AssetManager::LoadBytes(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const std::string local = IsDataPath(path) ? GetActualDataPath(path) : path;
  // A file on disk wins over the packaged text asset of the same path. Only the disk copy is
  // decrypted when GameSetting::encrypt is set; the asset's bytes go out as they are.
  if (auto bytes = FileUtil::ReadAllBytes(local)) {
    if (!GameSetting::encrypt) return bytes;
    auto plain = EncryptTool::Decrypt(std::move(*bytes), "");
    return plain;
  }
  // Uses the path as the caller gave it, not local, because assets are not filed under the
  // external folder.
  auto text = LoadAsset<engine::TextAsset>(ResourcesPathOf(path), StringUtil::GetSuffix(path, "."));
  if (!text) return std::nullopt;
  return text->bytes();
}

std::optional<std::string> AssetManager::LoadJson(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const std::string local = IsDataPath(path) ? GetActualDataPath(path) : path;
  if (auto bytes = FileUtil::ReadAllBytes(local)) {
    if (GameSetting::encrypt) *bytes = EncryptTool::Decrypt(std::move(*bytes), "");
    std::string text = StringUtil::GetStringWithoutBOM(*bytes);
    // A file that decodes to no text counts as missing and the packaged asset is tried, whereas
    // LoadBytes returns what the file holds, even if that is nothing.
    if (!text.empty()) return text;
  }
  auto asset = LoadAsset<engine::TextAsset>(ResourcesPathOf(path), StringUtil::GetSuffix(path, "."));
  if (!asset) return std::nullopt;
  return asset->text();
}

// Slashes are forward on each platform, and the trailing one lets callers append a file name
// directly.
std::string AssetManager::EditorSavePath() {
  // Developer files stay in the developer folder, never beside the packaged data.
  return (engine::DeveloperGate::Folder() / "data").generic_string() + "/";
}

}  // namespace ZVK
