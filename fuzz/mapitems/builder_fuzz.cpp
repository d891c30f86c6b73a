// The builder data (which sprites draw a map item, and each sprite's images)
// comes in the downloaded bundles: any bytes give tables or a logged refusal,
// and what a reader takes its writer writes so that it reads it again. The
// outer lists hold each record as a text of its own, so the record readers
// also get the bytes directly.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/device/Log.h"
#include "mapitems/builder/BuilderTables.h"

namespace {

// What a reader accepted, its writer writes so that the reader accepts it again.
template <class Record>
void WritesWhatItReads(const std::string& text) {
  Record read;
  if (!read.SetJson(text)) return;
  const std::string written = read.ToJson();
  Record again;
  if (!again.SetJson(written) || again.ToJson() != written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // No images in a fuzz run: a texture name stays a name.
  static const engine::HookToken noImages = Sprites::imageLoader.Install([](const std::string&) {
    return std::shared_ptr<engine::Sprite>();
  });
  engine::LogCapture quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);

  Items::LoadItemsFromText(text);
  Sprites::LoadSpritesFromText(text);
  WritesWhatItReads<ItemsCollection>(text);
  WritesWhatItReads<SpriteCollection>(text);
  WritesWhatItReads<ItemsCollection::ItemData>(text);
  WritesWhatItReads<SpriteCollection::TextureData>(text);
  WritesWhatItReads<SpriteCollection::SpriteData>(text);
  return 0;
}
