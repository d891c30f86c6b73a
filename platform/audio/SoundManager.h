#pragma once
// The framework's own clip player beside the middleware: decibel mapping of
// its mixer parameters, the spatial blend of an effect by its distance from
// the listener, and the pool that serves its effect players.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace ZVK::SoundManager {

// 10^(dB/20).
float LinearByDecibel(float dB);
// 20·log10(linear); silence (0 or below) is -80 dB, the mixer's floor.
float DecibelByLinear(float linear);
// The level a mixer parameter fades to for a linear volume: -80 dB for 0.
float MixerLevel(float linear);
// 0 (2D) within the 2D hold distance, 1 (3D) beyond the 3D one, linear between.
float SpatialBlendByDistance(float distance, float hold2D, float hold3D);

template <class T>
class ObjectPool {
 public:
  static constexpr int DEFAULT_EXTENSION_COUNT = 1;
  static constexpr int DEFAULT_MAX_RELEASED_OBJECT_COUNT = 1;

  ObjectPool() { Init(DEFAULT_EXTENSION_COUNT, DEFAULT_MAX_RELEASED_OBJECT_COUNT); }
  ObjectPool(int extension, int maxReleased) { Init(extension, maxReleased); }

  void Init(int extension, int maxReleased) {
    mActiveList.clear();
    mFreeList.clear();
    extensionCount = extension;
    maxReleasedObjectCount = maxReleased;
  }
  int freeCount() const { return static_cast<int>(mFreeList.size()); }

  T* Acquire() {
    if (mFreeList.empty()) {
      if (extensionCount == 0) return nullptr;
      ClearInvalidActive();
      if (!AddFreeItems(extensionCount, false)) return nullptr;
    }
    T* item = mFreeList.back();
    mFreeList.pop_back();
    mActiveList.push_back(item);
    return item;
  }
  std::vector<T*> GetActiveList() const { return mActiveList; }
  bool Release(T* item) {
    auto it = std::find(mActiveList.begin(), mActiveList.end(), item);
    if (it == mActiveList.end()) return false;
    mActiveList.erase(it);
    if (static_cast<int>(mFreeList.size()) < maxReleasedObjectCount) {
      mFreeList.push_back(item);
      return true;
    }
    if (!destroyObjectCallback) return false;
    destroyObjectCallback(item);
    return true;
  }
  bool AddFreeItems(int count, bool iExpansionMax) {
    if (iExpansionMax) maxReleasedObjectCount += count;
    if (!createObjectCallback) return false;
    for (int i = 0; i < count; ++i) {
      T* item = createObjectCallback();
      if (!item) return false;
      mFreeList.push_back(item);
    }
    return true;
  }
  void ClearInvalidActive() {
    mActiveList.erase(std::remove(mActiveList.begin(), mActiveList.end(), nullptr), mActiveList.end());
  }
  void Clear() {
    if (destroyObjectCallback) {
      for (T* t : mActiveList) destroyObjectCallback(t);
      for (T* t : mFreeList) destroyObjectCallback(t);
    }
    mActiveList.clear();
    mFreeList.clear();
  }

  std::function<T*()> createObjectCallback;
  std::function<void(T*)> destroyObjectCallback;
  int maxReleasedObjectCount = DEFAULT_MAX_RELEASED_OBJECT_COUNT;
  int extensionCount = DEFAULT_EXTENSION_COUNT;

 private:
  std::vector<T*> mActiveList;
  std::vector<T*> mFreeList;
};

}  // namespace ZVK::SoundManager
