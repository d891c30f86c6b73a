#pragma once
// The builder data of the map items: which sprites make an item's picture per
// state (Items, "Data/Builder/Item.json") and the images of each sprite per
// facing (Sprites, "Data/Builder/Sprite.json"). Loaded once when the city
// starts, read-only afterwards; a record that does not parse is logged and
// skipped so one bad entry never empties the city. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/math/Vector2.h"
#include "engine/resources/Asset.h"
#include "playerdata/store/Common.h"

class ItemsCollection {
 public:
  class ItemData {
   public:
    int id = 0;
    std::string name;
    // State key -> sprite ids in drawing order; shared by copies (see the copy constructor).
    std::shared_ptr<std::map<int, std::vector<int>>> Sprites = std::make_shared<std::map<int, std::vector<int>>>();

    // The list of a state key, or null.
    const std::vector<int>* GetSprites(int state) const;
    // False with the reason when the text is not an item record.
    bool SetJson(const std::string& json, std::string* error = nullptr);
    std::string ToJson() const;
  };

  std::vector<std::shared_ptr<ItemData>> list;

  // Records that do not parse are logged and skipped; false when the outer text is not JSON.
  bool SetJson(const std::string& json);
  std::string ToJson() const;
};

class Items {
 public:
  // Replaces the table from "Data/Builder/Item.json" (through textLoader).
  static void LoadItems();
  // Replaces the table from a text; duplicate ids after the first are skipped with a log.
  static void LoadItemsFromText(const std::optional<std::string>& text);
  static std::shared_ptr<const ItemsCollection::ItemData> GetItem(int itemId);
  static std::size_t Count();
  // Unset: the asset manager's text at that path.
  static inline engine::Hook<std::optional<std::string>(const std::string& path)> textLoader{
      engine::Need::optional, "Items::textLoader"};
};

class SpriteCollection {
 public:
  class SpriteData;

  class TextureData {
   public:
    const SpriteData* parent = nullptr;
    std::shared_ptr<engine::Sprite> sprite;
    std::string textureName;  // the image's asset name, kept for writing back
    float offsetX = 0, offsetY = 50, scale = 50;
    Common::SpriteTextureType textureType = Common::SpriteTextureType::Single;
    int numberOfColumns = 1, numberOfRows = 1, framesCount = 1, fps = 1;
    std::optional<std::vector<engine::Vector2>> vertices;
    std::optional<std::vector<std::uint16_t>> triangles;

    bool SetJson(const std::string& json, std::string* error = nullptr);
    std::string ToJson() const;
  };

  class SpriteData {
   public:
    int id = 0;
    std::string name;
    int gridx = 1, gridz = 1, height = 0;
    Common::RenderingLayer renderingLayer = Common::RenderingLayer::SPRITE;
    int renderingOrder = 0;
    TextureData bottomTexture, bottomRightTexture, rightTexture, topRightTexture, topTexture;

    SpriteData();
    SpriteData(const SpriteData&) = delete;
    SpriteData& operator=(const SpriteData&) = delete;

    // The image of a facing; an entry without image gives the bottom one.
    const TextureData& GetTextureData(Common::Direction direction) const;
    bool SetJson(const std::string& json, std::string* error = nullptr);
    std::string ToJson() const;
  };

  std::vector<std::shared_ptr<SpriteData>> list;

  bool SetJson(const std::string& json);
  std::string ToJson() const;
};

class Sprites {
 public:
  static void LoadSprites();
  // Duplicate ids or names, and sprites without a name, are skipped with a log.
  static void LoadSpritesFromText(const std::optional<std::string>& text);
  static std::shared_ptr<const SpriteCollection::SpriteData> GetSprite(int spriteId);
  static std::shared_ptr<const SpriteCollection::SpriteData> GetSprite(const std::string& name);
  static std::size_t Count();
  // Render queue 3000 + layer x 100 + order on the one material of a texture.
  static std::shared_ptr<engine::Material> GetTextureMaterial(const std::shared_ptr<engine::Texture2D>& texture,
                                                              Common::RenderingLayer layer, int order);
  // Unset: the asset manager's "Builder/Buildings/<name>" ".png".
  static inline engine::Hook<std::shared_ptr<engine::Sprite>(const std::string& name)> imageLoader{
      engine::Need::optional, "Sprites::imageLoader"};
};
