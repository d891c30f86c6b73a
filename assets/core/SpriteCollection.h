#pragma once
// The sprites of one sheet (or one bundle) by name, as the asset manager caches them.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/resources/Asset.h"

namespace ZVK {

using SpritePtr = std::shared_ptr<engine::Sprite>;

class SpriteCollection {
 public:
  // A name that comes twice is logged and the first sprite of it kept.
  explicit SpriteCollection(std::vector<SpritePtr> sprites);

  // Null when the name is absent.
  SpritePtr GetSprite(std::string_view spriteName) const;
  bool TryGetSprite(std::string_view spriteName, SpritePtr& sprite) const;
  const std::vector<SpritePtr>& GetAllSprite() const { return m_AllSprite; }
  SpritePtr GetSingleSprite() const { return m_AllSprite.empty() ? nullptr : m_AllSprite.front(); }

 private:
  std::vector<SpritePtr> m_AllSprite;
  std::unordered_map<std::string, SpritePtr> m_CollectionDict;
};

// File-existence answers for the run: asked of the file system once per path,
// kept until Clear() (a full restart). Keyed by the path itself.
class FilePath {
 public:
  static bool Exists(const std::string& path);
  static void Clear();
};

}  // namespace ZVK
