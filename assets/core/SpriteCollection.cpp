/*
 * Indexes sprites by name, remembers file-existence answers and filters asset lists by type. The
 * sprite index is built in the constructor and only read afterwards, while the existence answers
 * sit in one static map shared by all callers.
 */
#include "assets/core/SpriteCollection.h"

#include <filesystem>
#include <system_error>

#include "assets/core/IAssetLoader.h"
#include "engine/device/Log.h"

namespace ZVK {

SpriteCollection::SpriteCollection(std::vector<SpritePtr> sprites) : m_AllSprite(std::move(sprites)) {
  m_CollectionDict.reserve(m_AllSprite.size());
  for (const auto& s : m_AllSprite) {
    // A null sprite gets no name entry but stays in the full list.
    if (!s) continue;
    if (!m_CollectionDict.emplace(s->name(), s).second)
      engine::Debug::LogError("图集中存在重复的spriteName:" + s->name());
  }
}

SpritePtr SpriteCollection::GetSprite(std::string_view spriteName) const {
  auto it = m_CollectionDict.find(std::string(spriteName));
  return it == m_CollectionDict.end() ? nullptr : it->second;
}

bool SpriteCollection::TryGetSprite(std::string_view spriteName, SpritePtr& sprite) const {
  sprite = GetSprite(spriteName);
  return sprite != nullptr;
}

namespace {
std::unordered_map<std::string, bool>& ExistsCache() {
  static std::unordered_map<std::string, bool> m;
  return m;
}
}  // namespace

bool FilePath::Exists(const std::string& path) {
  auto& cache = ExistsCache();
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  std::error_code ec;
  const bool exists = std::filesystem::is_regular_file(path, ec);
  // A negative answer is remembered too, even after a failed query: a file written later is still
  // reported absent until Clear.
  cache.emplace(path, exists);
  return exists;
}

void FilePath::Clear() { ExistsCache().clear(); }

std::vector<std::shared_ptr<engine::Asset>> FilterAssets(const std::vector<std::shared_ptr<engine::Asset>>& all,
                                                         AssetTypeTest test) {
  std::vector<std::shared_ptr<engine::Asset>> out;
  for (const auto& a : all) {
    // Alive is asked first because the test dereferences the asset; a null test accepts every live
    // one.
    if (engine::Alive(a) && (!test || test(*a))) out.push_back(a);
  }
  return out;
}

}  // namespace ZVK
