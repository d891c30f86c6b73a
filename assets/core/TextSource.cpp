/*
 * Reads a text through the asset manager or, before that is registered, from the built-in files;
 * once it is registered, its miss is final.
 */
#include "assets/core/TextSource.h"

#include "assets/core/AssetManager.h"
#include "tables/reader/CSVHelper.h"
#include "engine/core/Utf8.h"
#include "engine/resources/Asset.h"

namespace ZVK {

std::optional<std::string> LoadText(const std::string& path, const std::string& suffix) {
  AssetManager& assets = AssetManager::Instance();
  if (assets.IsRegistered()) {
    auto text = assets.LoadAsset<engine::TextAsset>(path, suffix);
    if (!text) return std::nullopt;
    return text->text();  // the text asset drops the mark
  }
  auto bytes = CSVHelper::ReadBuiltinFile(path, suffix);
  if (!bytes) return std::nullopt;
  // StripBom yields a view into bytes, so the text is copied before they go.
  return std::string(engine::utf8::StripBom({reinterpret_cast<const char*>(bytes->data()), bytes->size()}));
}

}  // namespace ZVK
