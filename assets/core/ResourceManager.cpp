/*
 * Looks up assets by id or resources path and filters them by type, either at once or through a
 * routine that waits for frames to end. An asynchronous request starts when fewer than two are
 * counted as running and otherwise joins the queue. Each started load wraps the caller's callback,
 * so that its end reaches OnLoadFinishAndCheckNext, which lowers the count and starts the longest
 * waiting task.
 */
#include "assets/core/ResourceManager.h"

#include "assets/core/PersistentRoutines.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"

namespace ZVK {

void ResourceManager::DoExitScene() {
  // The callbacks of the dropped tasks are not called.
  m_LoaderTaskQueue.clear();
  m_CurLoadingCount = 0;
}

AssetPtr ResourceManager::LoadAssetByPath(const std::string& resourcesPath, AssetTypeTest test) {
  auto found = FilterAssets(engine::Resources::AssetsAt(resourcesPath), test);
  return found.empty() ? nullptr : found.front();
}

std::vector<AssetPtr> ResourceManager::LoadAllAssetByPath(const std::string& resourcesPath, AssetTypeTest test) {
  return FilterAssets(engine::Resources::LoadAll<engine::Asset>(resourcesPath), test);
}

std::shared_ptr<engine::Asset> ResourceManager::LoadAssetOfType(int assetId, AssetTypeTest test) {
  auto info = AssetInfo::GetAssetInfo(assetId);
  if (!info) return nullptr;
  return LoadAssetByPath(info->resourcesPath(), test);
}

std::vector<std::shared_ptr<engine::Asset>> ResourceManager::LoadAllAssetOfType(int assetId, AssetTypeTest test) {
  auto info = AssetInfo::GetAssetInfo(assetId);
  if (!info) return {};
  return LoadAllAssetByPath(info->resourcesPath(), test);
}

std::optional<std::vector<std::uint8_t>> ResourceManager::LoadFileData(const std::string& resourcesPath) {
  if (resourcesPath.empty()) return std::nullopt;
  auto text = LoadAsset<engine::TextAsset>(resourcesPath);
  if (!text) return std::nullopt;
  return text->bytes();
}

void ResourceManager::LoadAssetAsync(int assetId, ObjectCallback callBack, IsObjectOldFunc func) {
  auto info = AssetInfo::GetAssetInfo(assetId);
  if (!info) {
    if (callBack) callBack(nullptr, false);
    return;
  }
  if (m_CurLoadingCount > 1) {
    m_LoaderTaskQueue.push_back({info, std::move(callBack), std::move(func)});
    return;
  }
  StartLoadAsync(info->resourcesPath(), std::move(callBack), std::move(func));
}

void ResourceManager::StartLoadAsync(const std::string& resourcesPath, ObjectCallback callBack,
                                     IsObjectOldFunc func) {
  ++m_CurLoadingCount;
  // Needs the manager to be held by a shared_ptr; otherwise the weak pointer is empty and the
  // count is not lowered.
  std::weak_ptr<ResourceManager> weak = weak_from_this();
  ObjectCallback c = [callBack, weak](AssetPtr asset, bool isOld) {
    // The caller goes first, while this load still counts: with two running, a request made inside
    // the callback is queued, not started at once.
    if (callBack) callBack(asset, isOld);
    if (auto self = weak.lock()) self->OnLoadFinishAndCheckNext();
  };
  PersistentRoutines::Run(LoadAssetRoutine(resourcesPath, std::move(c), std::move(func)));
}

// path is taken by value because the routine lives on after StartLoadAsync has returned, when a
// reference could dangle.
engine::Routine ResourceManager::LoadAssetRoutine(std::string path, ObjectCallback callBack, IsObjectOldFunc func) {
  auto request = engine::Resources::LoadAsync(path);
  const float start = engine::Time::time();
  // A load finishes at the end of a frame at the earliest, like any engine request.
  do {
    co_await engine::WaitFrameEnd{};
  } while (!request->isDone() && engine::Time::time() - start < 10.0f);
  // After ten seconds of game time the request's asset is passed on as it stands, finished or not.
  if (callBack) callBack(request->asset(), IsOld(func));
}

void ResourceManager::OnLoadFinishAndCheckNext() {
  // Loads that were running when DoExitScene zeroed the count still end here; the test keeps it
  // from going below zero.
  if (m_CurLoadingCount > 0) --m_CurLoadingCount;
  if (m_CurLoadingCount <= 1 && !m_LoaderTaskQueue.empty()) {
    AssetLoaderTask task = std::move(m_LoaderTaskQueue.front());
    m_LoaderTaskQueue.pop_front();
    StartLoadAsync(task.info ? task.info->resourcesPath() : std::string(), std::move(task.callBack),
                   std::move(task.func));
  }
}

}  // namespace ZVK
