#pragma once
// One entry of the asset cache: the asset and when it was last used (game time).
#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "engine/resources/Asset.h"

namespace ZVK {

class CacheInfo {
 public:
  CacheInfo(int assetId, std::shared_ptr<engine::Asset> asset)
      : m_AssetId(assetId), m_Asset(std::move(asset)), m_UseTime(engine::Time::time()) {}

  void Use() { m_UseTime = engine::Time::time(); }
  const std::shared_ptr<engine::Asset>& asset() const { return m_Asset; }
  int assetId() const { return m_AssetId; }
  float useTime() const { return m_UseTime; }

  // The least recently used entry (the earliest in list order on ties), or null.
  static CacheInfo* GetFreeCache(std::vector<CacheInfo>* list) {
    if (!list || list->empty()) return nullptr;
    CacheInfo* best = &(*list)[0];
    for (auto& c : *list) {
      if (c.m_UseTime < best->m_UseTime) best = &c;
    }
    return best;
  }
  static bool RemoveFreeCache(std::vector<CacheInfo>* list) {
    CacheInfo* c = GetFreeCache(list);
    if (!c) return false;
    list->erase(list->begin() + (c - list->data()));
    return true;
  }

 private:
  int m_AssetId;
  std::shared_ptr<engine::Asset> m_Asset;
  float m_UseTime;
};

}  // namespace ZVK
