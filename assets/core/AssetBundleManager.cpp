/*
 * Resolves asset keys through a JSON table to bundle files, opens those files with the bundles
 * they depend on, and hands out assets at once or over several frames. A request goes from the
 * manager to a table row, then to a registered bundle or to a loader that opens and registers it.
 * The manager's two maps, open bundles and loads in progress, are keyed by bundle file name, and
 * loaders write back to both. Init has to come first, because asset loads yield nothing until the
 * root manifest is held. Flags on a running loader tell it that its result is no longer wanted.
 */
#include "assets/core/AssetBundleManager.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "assets/core/AssetInfo.h"
#include "assets/core/AssetPathDefine.h"
#include "assets/core/PersistentRoutines.h"
#include "assets/core/SpriteCollection.h"
#include "engine/core/Time.h"
#include "engine/core/Utf8.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/resources/AssetDecoder.h"
#include "engine/resources/SafePath.h"
#include "engine/web/WebRequest.h"
#include "framework/utils/FileUtil.h"

namespace ZVK {

using engine::Debug::Log;
using engine::Debug::LogError;

// ---- AssetBundleInfo ----

void AssetBundleInfo::Set(std::string bundleName, std::shared_ptr<engine::BundleFile> bundle) {
  BundleName = std::move(bundleName);
  Bundle = std::move(bundle);
  State = eAssetBundleState::State_Loaded;
  RefCount = 1;
}

// Several assets can share a name inside a bundle, so the type test filters them and the first
// match wins. Without an open bundle or a match the result is null.
AssetPtr AssetBundleInfo::LoadAsset(std::string_view assetName, AssetTypeTest test) {
  if (!Bundle) return nullptr;
  auto found = FilterAssets(Bundle->AssetsOf(assetName), test);
  return found.empty() ? nullptr : found.front();
}

std::vector<AssetPtr> AssetBundleInfo::LoadAllAsset(AssetTypeTest test) {
  if (!Bundle) return {};
  return FilterAssets(Bundle->LoadAllAssets<engine::Asset>(), test);
}

// A second call returns false, because the first one moved State to State_UnLoad. Assets already
// handed out stay usable, since Unload(false) closes only the bundle.
bool AssetBundleInfo::UnLoadBundle() {
  if (State != eAssetBundleState::State_Loaded) return false;
  if (Bundle) {
    Bundle->Unload(false);
    Bundle.reset();
    State = eAssetBundleState::State_UnLoad;
  }
  return true;
}

// The arguments are taken by value because they must live in the coroutine frame after the caller
// has returned.
engine::Routine AssetBundleInfo::LoadAssetAsync(std::string assetName, std::function<void(AssetPtr)> OnFinish) {
  if (!Bundle) {
    LogError("====Bundle===mull!!!!!!!!!!");
    co_return;
  }
  // This copy keeps the bundle file alive across the wait even if UnLoadBundle resets the member
  // meanwhile. Nothing after the wait touches this object.
  auto bundle = Bundle;
  auto request = bundle->LoadAssetAsync(assetName);
  co_await request;
  if (OnFinish) OnFinish(request->asset());
}

// ---- AssetBundleTable ----

bool AssetBundleTable::ParseRows(std::string_view json, std::vector<BundleTableInfo>& rows, std::string& error) {
  // With exceptions switched off, malformed text comes back as a discarded value instead of
  // throwing.
  auto doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (doc.is_discarded()) {
    error = "the bundle table is not valid JSON";
    return false;
  }
  if (!doc.is_object() || !doc.contains("listBundleTable") || !doc["listBundleTable"].is_array()) {
    error = "the bundle table has no \"listBundleTable\" list";
    return false;
  }
  for (const auto& r : doc["listBundleTable"]) {
    // Gives null for a row that is not an object, a missing key or a value that is not a string.
    // The pointer refers into doc, so it is valid only while doc lives; push_back below copies the
    // strings.
    auto text = [&](const char* k) -> const std::string* {
      if (!r.is_object() || !r.contains(k) || !r[k].is_string()) return nullptr;
      return r[k].get_ptr<const std::string*>();
    };
    const std::string *id = text("id"), *abn = text("abn"), *path = text("path");
    if (!id || !abn || !path) {
      LogError("=====bundle table row without id, abn or path skipped");
      continue;
    }
    if (!engine::IsSafeRelativeName(*abn)) {
      LogError("=====bundle table row names an unsafe bundle file, skipped: " + *id + " -> " + *abn);
      continue;
    }
    // An empty path is accepted here; the load methods of the manager reject it later. Rows are
    // appended, so anything the caller already had in the vector stays.
    rows.push_back({*id, *abn, *path});
  }
  return true;
}

// The first row for an id wins: ids a, b, a leave two entries, and the second a is only logged.
void AssetBundleTable::AddRows(const std::vector<BundleTableInfo>& rows) {
  for (const auto& r : rows) {
    if (m_AllBundleDict.count(r.id)) {
      LogError("=====has the same key!!!==" + r.id);
      continue;
    }
    m_AllBundleDict.emplace(r.id, r);
  }
}

bool AssetBundleTable::Init(AssetBundleManager& manager) {
  // Once filled, the table is not read again until CleanAssetBundleTable clears the flag. A failed
  // attempt leaves the flag false, so a later call tries again.
  if (m_IsInit) return true;
  m_AllBundleDict.clear();
  auto bundle = engine::BundleFile::Open(manager.GetAssetsBundleFullPath(NAME));
  auto asset = bundle ? bundle->LoadAsset<engine::TextAsset>(ASSET_NAME) : nullptr;
  if (!bundle || !asset) {
    LogError("Load Scriptable Object failed");
    if (bundle) bundle->Unload(true);
    return false;
  }
  std::vector<BundleTableInfo> rows;
  std::string error;
  const std::string text = asset->text();
  if (!ParseRows(text, rows, error)) {
    LogError("Load Scriptable Object failed: " + error);
    bundle->Unload(true);
    return false;
  }
  AddRows(rows);
  // The rows own copies of their strings by now, so the bundle can be closed together with its
  // text asset.
  bundle->Unload(true);
  m_IsInit = true;
  return true;
}

// The pointer refers into the map and stays valid until CleanAssetBundleTable or the destruction
// of the table, so code that outlives the call has to copy the fields it needs.
const AssetBundleTable::BundleTableInfo* AssetBundleTable::GetBundleTableInfo(std::string_view assetId) const {
  auto it = m_AllBundleDict.find(assetId);
  return it == m_AllBundleDict.end() ? nullptr : &it->second;
}

std::optional<std::string> AssetBundleTable::GetAssetNameByID(std::string_view assetId) const {
  const auto* row = GetBundleTableInfo(assetId);
  if (!row) return std::nullopt;
  return row->path;
}

// An unknown id and an empty path both give nullopt, whereas GetAssetNameByID returns an empty
// path as a value.
std::optional<std::string> AssetBundleTable::GetAssetNameWithoutExtensionByID(std::string_view assetId) const {
  auto path = GetAssetNameByID(assetId);
  if (!path || path->empty()) return std::nullopt;
  return std::string(engine::StemOf(engine::FileNameOf(*path)));
}

void AssetBundleTable::CleanAssetBundleTable() {
  m_IsInit = false;
  m_AllBundleDict.clear();
}

// ---- AssetBundleLoader ----

AssetBundleInfoPtr AssetBundleLoader::LoadBundle(const std::string& bundleName, bool isMainBundle) {
  auto manager = m_Manager.lock();
  if (!manager) return nullptr;
  // Dependencies go first so that they are registered before any asset is taken from the main
  // bundle. One that fails to open does not stop the main bundle from loading.
  if (isMainBundle) LoadDepBundle(bundleName);
  auto bundle = engine::BundleFile::Open(manager->GetAssetsBundleFullPath(bundleName));
  if (!bundle) return nullptr;
  auto info = std::make_shared<AssetBundleInfo>(bundleName, bundle);
  manager->AddBundleInfo(bundleName, info);
  return info;
}

void AssetBundleLoader::LoadDepBundle(const std::string& mainBundleName) {
  auto manager = m_Manager.lock();
  if (!manager || !manager->RootManifest()) return;
  for (const auto& dep : manager->RootManifest()->GetAllDependencies(mainBundleName)) {
    if (!manager->IsRegisteredWithHandle(dep)) LoadBundle(dep, false);
  }
}

void AssetBundleLoader::Deliver(const AssetPtr& asset) {
  // The list is copied and emptied before any call, so a callback that adds to it cannot
  // invalidate the iteration, and no callback runs twice.
  auto callbacks = loadCompleteCallback;
  loadCompleteCallback.clear();
  for (auto& cb : callbacks) {
    if (cb) cb(asset);
  }
}

// Every path ends in one Deliver call, so those waiting are also told about a failure. Null means
// either a failure or a scene bundle, for which no asset is loaded.
engine::Routine AssetBundleLoader::LoadAssetAsync(std::string bundleName, bool isSceneBundle, std::string assetName) {
  // Holds the loader through every suspension, even after its entry has left the loading map. This
  // requires the loader to be owned by a shared_ptr.
  auto self = shared_from_this();
  auto manager = m_Manager.lock();
  if (!manager) {
    Deliver(nullptr);
    co_return;
  }
  if (auto info = manager->GetAssetBundleByBundleName(bundleName); info && info->Bundle) {
    if (isSceneBundle) {
      Deliver(nullptr);
      co_return;
    }
    auto bundle = info->Bundle;
    // The strong reference is dropped before waiting so that a suspended load does not keep the
    // manager alive.
    manager.reset();
    auto request = bundle->LoadAssetAsync(assetName);
    co_await request;
    if (!request->asset()) LogError("=======LoadBundleAsync======ob===null  assetID=" + bundleName);
    Deliver(request->asset());
    co_return;
  }
  // The path is worked out now, while the manager is held, because it may be gone after the wait.
  const std::string fullPath = manager->GetAssetsBundleFullPath(bundleName);
  manager.reset();
  co_await LoadDepBundleAsync(bundleName);
  // A synchronous load took over while the dependencies were loading, so the file is not opened a
  // second time.
  if (IsOverLoad) {
    Deliver(nullptr);
    co_return;
  }
  auto bundleRequest = engine::BundleFile::OpenAsync(fullPath);
  co_await bundleRequest;
  auto bundle = bundleRequest->assetBundle();
  if (IsOverLoad) {
    // A synchronous load of the same bundle came first and is registered: keep that one.
    if (bundle) bundle->Unload(false);
    Deliver(nullptr);
    co_return;
  }
  manager = m_Manager.lock();
  // IsVaild is read only after the open has finished: UnLoadAllAssetBundle may have cleared it
  // during the wait, and a newer request may have set it again.
  if (bundle && IsVaild && manager) {
    manager->AddBundleInfo(bundleName, std::make_shared<AssetBundleInfo>(bundleName, bundle));
    manager.reset();
    if (isSceneBundle) {
      Deliver(nullptr);
      co_return;
    }
    auto request = bundle->LoadAssetAsync(assetName);
    co_await request;
    Deliver(request->asset());
    co_return;
  }
  // Reached when the open failed, the load was invalidated or the manager is gone. An opened
  // bundle is closed here because no map entry would hold it.
  if (bundle) bundle->Unload(false);
  Deliver(nullptr);
}

engine::Routine AssetBundleLoader::LoadDepBundleAsync(std::string mainBundleName) {
  auto self = shared_from_this();
  {
    // The manager is held only inside this block, so the frame-by-frame wait below does not extend
    // its life.
    auto manager = m_Manager.lock();
    if (!manager || !manager->RootManifest()) co_return;
    for (const auto& dep : manager->RootManifest()->GetAllDependencies(mainBundleName)) {
      if (IsOverLoad) co_return;
      // Bundles that are open or already being loaded are not started again. With dependencies a
      // open, b loading and c new, only c is started and the counter becomes 1.
      if (manager->IsRegisteredWithHandle(dep) || manager->IsInLoadingDic(dep)) continue;
      manager->AddToLoadingDic(dep, self);
      // Counted before the routine starts, so that a routine finishing immediately brings the
      // counter back to 0 and not below it.
      ++m_DepLoadingCount;
      PersistentRoutines::Run(LoadDepBundleRoutine(dep));
    }
  }
  while (m_DepLoadingCount >= 1) co_await engine::NextFrame{};
}

engine::Routine AssetBundleLoader::LoadDepBundleRoutine(std::string depPath) {
  auto self = shared_from_this();
  std::string fullPath;
  if (auto manager = m_Manager.lock()) fullPath = manager->GetAssetsBundleFullPath(depPath);
  auto request = engine::BundleFile::OpenAsync(fullPath);
  co_await request;
  if (auto manager = m_Manager.lock()) {
    // Looked up before this routine registers anything: a failed open is logged only if no entry
    // for the name exists already.
    const bool registered = manager->GetAssetBundleByBundleName(depPath) != nullptr;
    manager->RemoveFromLoadingDic(depPath);
    if (request->assetBundle()) {
      manager->AddBundleInfo(depPath, std::make_shared<AssetBundleInfo>(depPath, request->assetBundle()));
    } else if (!registered) {
      LogError("====bundle log:load depend ab error path=" + depPath + "," +
               std::to_string(engine::Time::frameCount()));
    }
  } else if (request->assetBundle()) {
    // With the manager gone there is nowhere to register the bundle, so it is closed.
    request->assetBundle()->Unload(false);
  }
  // Runs whether the open succeeded or not; otherwise LoadDepBundleAsync would wait forever.
  --m_DepLoadingCount;
}

// ---- AssetBundleManager ----

std::string AssetBundleManager::BUNDLE_EXTENSION() { return AssetPathDefine::assetBundleExtension(); }

void AssetBundleManager::Init() {
  // The manifest marks a completed Init. If loading it failed, or a full unload dropped it, the
  // next call runs every step again.
  if (m_RootManifest) return;
  m_BundleTable = std::make_unique<AssetBundleTable>();
  InitAssetBundleFolder();
  // The table finds its own bundle through the manager's folders, which is why they are set up
  // beforehand. A failure here does not stop Init; the table is then empty and key lookups find
  // nothing.
  m_BundleTable->Init(*this);
  m_LoadingDic.clear();
  m_AllAssetBundleDict.clear();
  // InitAssetBundleFolder fills only empty strings, so both must be cleared for the call below to
  // compute them anew.
  m_PackageAssetBundleFolder.clear();
  m_PersistentAssetBundleFolder.clear();
  InitAssetBundleFolder();
  LoadRootAssetBundle();
}

void AssetBundleManager::InitAssetBundleFolder() {
  if (m_PersistentAssetBundleFolder.empty())
    m_PersistentAssetBundleFolder = AssetPathDefine::Combine(
        engine::Application::persistentFolder().generic_string(), AssetPathDefine::assetBundleFolder());
  if (m_PackageAssetBundleFolder.empty())
    m_PackageAssetBundleFolder = AssetPathDefine::Combine(
        engine::Application::packagedFolder().generic_string(), AssetPathDefine::assetBundleFolder());
}

void AssetBundleManager::LoadRootAssetBundle() {
  if (m_RootManifest) return;
  auto root = engine::BundleFile::Open(GetAssetsBundleFullPath(ROOT_BUNDLE));
  if (!root) {
    LogError("==bundle log: rootBundle == null");
    return;
  }
  m_RootManifest = root->LoadAsset<engine::AssetBundleManifest>(MANIFEST_ASSET);
  if (!m_RootManifest) LogError("==bundle log:mRootManifest == null");
  // The manifest is still needed for every dependency lookup, so the root bundle is closed without
  // destroying what was loaded from it.
  root->Unload(false);
}

std::string AssetBundleManager::GetPackageAssetsPath() {
  InitAssetBundleFolder();
  return m_PackageAssetBundleFolder;
}
std::string AssetBundleManager::GetPackageAssetsPath(const std::string& bundleName) {
  return AssetPathDefine::Combine(GetPackageAssetsPath(), bundleName);
}
std::string AssetBundleManager::GetPersistentAssetsPath() {
  InitAssetBundleFolder();
  return m_PersistentAssetBundleFolder;
}
std::string AssetBundleManager::GetPersistentAssetsPath(const std::string& bundleName) {
  return AssetPathDefine::Combine(GetPersistentAssetsPath(), bundleName);
}

// The packaged path is returned without checking that the file exists, so a missing bundle shows
// up only when opening it fails.
std::string AssetBundleManager::GetAssetsBundleFullPath(const std::string& bundleName) {
  const std::string persistent = GetPersistentAssetsPath(bundleName);
  if (FilePath::Exists(persistent)) return persistent;
  return GetPackageAssetsPath(bundleName);
}

bool AssetBundleManager::IsRegisteredWithHandle(const std::string& bundleName) const {
  auto it = m_AllAssetBundleDict.find(bundleName);
  // An entry alone is not enough: UnLoadBundle on an info object empties its handle while the map
  // may still list it.
  return it != m_AllAssetBundleDict.end() && it->second && it->second->Bundle;
}

AssetBundleInfoPtr AssetBundleManager::GetAssetBundleInfo(const std::string& assetKey) {
  if (!m_RootManifest || !m_BundleTable) return nullptr;
  const auto* row = m_BundleTable->GetBundleTableInfo(assetKey);
  if (!row) return nullptr;
  if (IsRegisteredWithHandle(row->abn)) return m_AllAssetBundleDict[row->abn];
  // Tells an asynchronous load of the same bundle to give up its own copy, since this call opens
  // and registers one now.
  if (auto loader = GetLoaderFromLoadingDic(row->abn)) loader->IsOverLoad = true;
  // weak_from_this yields a usable pointer only if a shared_ptr owns the manager; otherwise
  // LoadBundle returns null. This loader lives just for the call and is not entered in the loading
  // map.
  auto loader = std::make_shared<AssetBundleLoader>(weak_from_this());
  return loader->LoadBundle(row->abn, true);
}

// Opens the bundle on demand, so the first request for a key can block on file reads for it and
// its dependencies.
AssetPtr AssetBundleManager::LoadAssetByPath(const std::string& assetPath, AssetTypeTest test) {
  if (!m_RootManifest || !m_BundleTable) return nullptr;
  auto info = GetAssetBundleInfo(assetPath);
  if (!info) return nullptr;
  const auto* row = m_BundleTable->GetBundleTableInfo(assetPath);
  if (!row || row->path.empty()) return nullptr;
  return info->LoadAsset(row->path, test);
}

std::vector<AssetPtr> AssetBundleManager::LoadAllAssetByPath(const std::string& assetPath, AssetTypeTest test) {
  if (!m_RootManifest) return {};
  auto info = GetAssetBundleInfo(assetPath);
  if (!info) return {};
  return info->LoadAllAsset(test);
}

std::shared_ptr<engine::Asset> AssetBundleManager::LoadAssetOfType(int assetId, AssetTypeTest test) {
  auto info = AssetInfo::GetAssetInfo(assetId);
  if (!info) return nullptr;
  return LoadAssetByPath(info->assetPath(), test);
}

std::vector<std::shared_ptr<engine::Asset>> AssetBundleManager::LoadAllAssetOfType(int assetId, AssetTypeTest test) {
  auto info = AssetInfo::GetAssetInfo(assetId);
  if (!info) return {};
  return LoadAllAssetByPath(info->assetPath(), test);
}

std::optional<std::vector<std::uint8_t>> AssetBundleManager::LoadFileData(const std::string& assetPath) {
  if (assetPath.empty()) return std::nullopt;
  auto text = LoadAsset<engine::TextAsset>(assetPath);
  if (!text) return std::nullopt;
  return text->bytes();
}

void AssetBundleManager::LoadAssetAsync(int assetId, ObjectCallback callBack, IsObjectOldFunc func) {
  LoadAssetAsync(assetId, false, [callBack, func](AssetPtr asset) {
    // IsOld is evaluated on delivery, not when the request is made, so the callback learns the
    // state at the moment the asset arrives.
    if (callBack) callBack(asset, IsOld(func));
  });
}

void AssetBundleManager::LoadAssetAsync(int assetId, bool isSceneBundle, std::function<void(AssetPtr)> callBack) {
  LoadAssetAsync(AssetInfo::GetAssetPath(assetId), isSceneBundle, std::move(callBack));
}

void AssetBundleManager::LoadAssetAsync(const std::string& assetKey, bool isSceneBundle,
                                        std::function<void(AssetPtr)> callBack) {
  // Failures found before a load starts call the callback immediately, before this method returns.
  if (!m_RootManifest || !m_BundleTable) {
    if (callBack) callBack(nullptr);
    return;
  }
  const auto* row = m_BundleTable->GetBundleTableInfo(assetKey);
  if (!row) {
    LogError("==bundle log:==BundleTableInfo为空!!! assetID = " + assetKey);
    if (callBack) callBack(nullptr);
    return;
  }
  // This also applies to scene bundles, although their path is not used to load an asset.
  if (row->path.empty()) {
    LogError("==bundle log:==assetname为空!!! assetID=" + assetKey);
    if (callBack) callBack(nullptr);
    return;
  }
  const std::string abn = row->abn;
  if (auto loader = GetLoaderFromLoadingDic(abn)) {
    // Revives a load that UnLoadAllAssetBundle had marked for discarding, because its bundle is
    // wanted again.
    loader->IsVaild = true;
    loader->loadCompleteCallback.push_back(std::move(callBack));
    return;
  }
  auto loader = std::make_shared<AssetBundleLoader>(weak_from_this());
  // A strong pointer would form a cycle: the manager holds the loading map, the map the loader,
  // the loader this callback, and the callback the manager.
  std::weak_ptr<AssetBundleManager> weak = weak_from_this();
  loader->loadCompleteCallback.push_back([callBack, weak, abn](AssetPtr asset) {
    if (callBack) callBack(asset);
    if (auto m = weak.lock()) m->RemoveFromLoadingDic(abn);
  });
  // The entry must exist before the routine starts. If the load finished immediately, the callback
  // would find nothing to remove and the entry added afterwards would remain.
  AddToLoadingDic(abn, loader);
  PersistentRoutines::Run(loader->LoadAssetAsync(abn, isSceneBundle, row->path));
}

// The callback also runs when the load failed, and it gets no sign of which case occurred.
void AssetBundleManager::LoadSceneBundleAsync(const std::string& sceneName, std::function<void()> callBack) {
  LoadAssetAsync(sceneName, true, [callBack](AssetPtr) {
    if (callBack) callBack();
  });
}

void AssetBundleManager::SetAssetBundleDontDestroyOnLoad(const std::string& assetKey) {
  const auto* row = m_BundleTable ? m_BundleTable->GetBundleTableInfo(assetKey) : nullptr;
  if (!row) {
    LogError("==bundle log:==BundleTableInfo为空!!! assetID = " + assetKey);
    return;
  }
  SetAssetBundleDontDestroyOnLoadByBundleName(row->abn);
}

// Marks the dependencies as well, since a resident bundle would otherwise lose them at the next
// scene change. Bundles that are not registered are logged, not loaded.
void AssetBundleManager::SetAssetBundleDontDestroyOnLoadByBundleName(const std::string& bundleName) {
  if (m_RootManifest) {
    for (const auto& dep : m_RootManifest->GetAllDependencies(bundleName)) {
      if (auto info = GetAssetBundleByBundleName(dep))
        info->SetDontDestroyOnLoad();
      else
        LogError("==bundle log:==AssetBundleInfo!!! path = " + dep);
    }
  }
  if (auto info = GetAssetBundleByBundleName(bundleName))
    info->SetDontDestroyOnLoad();
  else
    LogError("==bundle log:==AssetBundleInfo!!! bundleName = " + bundleName);
}

// Reads a JSON array of bundle names without extension, then loads each one and marks it resident.
// The root manifest must be present already, or the dependencies are neither loaded nor marked.
void AssetBundleManager::PreLoadResidentBundle() {
  auto bytes = LoadBundleFileData(AssetPathDefine::residentBundleTableName());
  if (!bytes) return;
  const std::string_view text =
      engine::utf8::StripBom({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) {
    LogError("==bundle log: ResidentBundles.json is not a list of bundle names");
    return;
  }
  for (const auto& n : doc) {
    if (!n.is_string()) continue;
    const std::string name = n.get<std::string>() + AssetPathDefine::assetBundleExtension();
    if (!engine::IsSafeRelativeName(name)) {
      LogError("==bundle log: unsafe resident bundle name skipped: " + name);
      continue;
    }
    auto loader = std::make_shared<AssetBundleLoader>(weak_from_this());
    loader->LoadBundle(name, true);
    SetAssetBundleDontDestroyOnLoadByBundleName(name);
  }
}

// A file in the external folder takes precedence over the packaged one. The call blocks until the
// bytes are there or the attempt has failed.
std::optional<std::vector<std::uint8_t>> AssetBundleManager::LoadBundleFileData(const std::string& bundleName) {
  if (!engine::IsSafeRelativeName(bundleName)) return std::nullopt;
  const std::string external = AssetPathDefine::Combine(AssetPathDefine::externalBundlePath(), bundleName);
  const std::string path =
      FilePath::Exists(external)
          ? external
          : AssetPathDefine::Combine(engine::Application::packagedFolder().generic_string(),
                                     AssetPathDefine::assetBundleFolder() + "/" + bundleName);
  // A packaged folder may be given as a URL, which ordinary file access cannot open. Such paths go
  // through a web request, while plain ones are read directly.
  if (path.find("://") == std::string::npos) {
    if (!FilePath::Exists(path)) return std::nullopt;
    return FileUtil::ReadAllBytes(path);
  }
  auto request = engine::WebRequest::Get(path);
  request->Send();
  const auto start = std::chrono::steady_clock::now();
  while (!request->IsDone()) {
    // Bounds the blocking wait to about five seconds, polled every millisecond; after that the
    // request is aborted and the caller gets nullopt.
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) {
      LogError("读取文件超时: file=" + path);
      request->Abort();
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!request->error().empty()) {
    LogError("读取文件超时：file=" + path + ", error=" + request->error());
    return std::nullopt;
  }
  return request->bytes();
}

// With true, every bundle and the manifest go, and loads yield nothing until Init runs again. With
// false, bundles marked DontDestroyOnLoad stay open.
void AssetBundleManager::UnLoadAllAssetBundle(bool isResetRootManifest) {
  if (isResetRootManifest) {
    FilePath::Clear();
    m_RootManifest.reset();
    for (auto& [name, info] : m_AllAssetBundleDict) {
      if (info) info->UnLoadBundle();
    }
    m_AllAssetBundleDict.clear();
  } else {
    if (m_AllAssetBundleDict.empty()) return;
    // Names are collected first because erasing the current entry inside the range loop would
    // invalidate its iterator.
    std::vector<std::string> drop;
    for (auto& [name, info] : m_AllAssetBundleDict) {
      if (!info || !info->DontDestroyOnLoad) drop.push_back(name);
    }
    for (const auto& name : drop) {
      auto info = m_AllAssetBundleDict[name];
      m_AllAssetBundleDict.erase(name);
      if (info) info->UnLoadBundle();
    }
  }
  for (auto& [name, loader] : m_LoadingDic) {
    // Running loads cannot be stopped here, so they are only marked; each then closes its main
    // bundle instead of registering it, unless a new request sets the flag again.
    if (loader) loader->IsVaild = false;
  }
}

// Closes this one bundle even if it is marked resident, and leaves its dependencies registered.
// False means an unknown key, no entry, or a bundle that was already unloaded.
bool AssetBundleManager::UnLoadAssetBundle(const std::string& assetID) {
  const auto* row = m_BundleTable ? m_BundleTable->GetBundleTableInfo(assetID) : nullptr;
  if (!row) return false;
  auto it = m_AllAssetBundleDict.find(row->abn);
  if (it == m_AllAssetBundleDict.end()) return false;
  auto info = it->second;
  m_AllAssetBundleDict.erase(it);
  return info && info->UnLoadBundle();
}

// Closes every registered bundle, marked resident or not. The manifest and the table are kept, so
// later requests can open bundles again.
void AssetBundleManager::UnloadResidentBundle() {
  for (auto& [name, info] : m_AllAssetBundleDict) {
    if (info) info->UnLoadBundle();
  }
  m_AllAssetBundleDict.clear();
}

// Drops bundles, manifest and table rows together, so a following Init reads all of them from the
// files then present.
void AssetBundleManager::CleanCacheBeforeResUpdate() {
  try {
    UnLoadAllAssetBundle(true);
    if (m_BundleTable) m_BundleTable->CleanAssetBundleTable();
  } catch (const std::exception& e) {
    LogError(std::string("===bundle log:CleanCacheBeforeResUpdate() ERROR ") + e.what());
  }
}

AssetBundleInfoPtr AssetBundleManager::GetAssetBundleByBundleName(const std::string& bundleName) const {
  if (m_AllAssetBundleDict.empty()) return nullptr;
  auto it = m_AllAssetBundleDict.find(bundleName);
  return it == m_AllAssetBundleDict.end() ? nullptr : it->second;
}

void AssetBundleManager::AddBundleInfo(const std::string& bundleName, AssetBundleInfoPtr info) {
  // A later registration replaces an earlier one under the same name.
  m_AllAssetBundleDict[bundleName] = std::move(info);
}

void AssetBundleManager::RemoveBundleInfo(const std::string& bundleName) { m_AllAssetBundleDict.erase(bundleName); }

bool AssetBundleManager::IsInLoadingDic(const std::string& bundleName) const {
  return m_LoadingDic.count(bundleName) != 0;
}

void AssetBundleManager::AddToLoadingDic(const std::string& bundleName, AssetBundleLoaderPtr loader) {
  // Unlike AddBundleInfo, emplace keeps an existing entry, so the first loader for a name stays
  // until it is removed.
  m_LoadingDic.emplace(bundleName, std::move(loader));
}

void AssetBundleManager::RemoveFromLoadingDic(const std::string& bundleName) { m_LoadingDic.erase(bundleName); }

AssetBundleLoaderPtr AssetBundleManager::GetLoaderFromLoadingDic(const std::string& bundleName) const {
  auto it = m_LoadingDic.find(bundleName);
  return it == m_LoadingDic.end() ? nullptr : it->second;
}

}  // namespace ZVK
