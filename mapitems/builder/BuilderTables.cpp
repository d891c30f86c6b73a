/*
 * Loads the builder's item and sprite tables from JSON text, answers lookups by id or name, and
 * writes records back as text. The outer object's "list" holds strings, each of them a JSON record
 * in its own right. ReadRecords unpacks them and has each record read itself through SetJson, and
 * the load functions then file the good ones in static maps. A load replaces the whole table.
 * Records are shared, so one handed out earlier outlives a reload. Sprite materials are also made
 * and cached here, one per live texture.
 */
#include "mapitems/builder/BuilderTables.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "assets/core/AssetManager.h"
#include "assets/core/TextSource.h"
#include "engine/device/Log.h"

using nlohmann::json;

namespace {

std::optional<std::string> LoadText(const std::string& path) {
  // A set hook takes the place of the file altogether; when it yields nothing, the file is not
  // tried.
  if (Items::textLoader.IsSet()) return Items::textLoader(path);
  return ZVK::LoadText(path, ".json");
}

// The whole text has to be the number: "12" and "-3" read, while "12a", " 12", "+12" and an empty
// text do not, nor does a value beyond int.
std::optional<int> ParseInt(const std::string& s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// A fraction is cut toward zero; a number outside int's range is refused, as
// casting it would be undefined (1e300) or would wrap (2^32 + 1).
int ToInt(const json& v, const char* what) {
  constexpr auto kMin = std::numeric_limits<int>::min();
  constexpr auto kMax = std::numeric_limits<int>::max();
  if (!v.is_number()) throw std::runtime_error(std::string("\"") + what + "\" is not a number");
  // Tested before is_number_integer, which is true for unsigned values too; reading a huge
  // unsigned one as int64 would wrap it.
  if (v.is_number_unsigned()) {
    if (v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)) return static_cast<int>(v.get<std::uint64_t>());
  } else if (v.is_number_integer()) {
    if (v.get<std::int64_t>() >= kMin && v.get<std::int64_t>() <= kMax) return static_cast<int>(v.get<std::int64_t>());
  } else if (const double d = v.get<double>(); d > kMin - 1.0 && d < kMax + 1.0) {
    // The open bounds lie one past int's range, so 2147483647.9 is cut to 2147483647 and
    // 2147483648.0 is refused. NaN fails both comparisons.
    return static_cast<int>(d);
  }
  throw std::runtime_error(std::string("\"") + what + "\" is out of range");
}

// A missing or null key gives the fallback, but a value of the wrong kind throws. Call it inside a
// try, as the SetJson methods do to turn the throw into their error text.
int IntOf(const json& j, const char* key, int fallback) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return fallback;
  return ToInt(*it, key);
}

float FloatOf(const json& j, const char* key, float fallback) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return fallback;
  if (!it->is_number()) throw std::runtime_error(std::string("\"") + key + "\" is not a number");
  return it->get<float>();
}

// The strings of the outer object's "list"; none when the text is not JSON.
std::optional<std::vector<std::string>> OuterList(const std::string& text, const char* what) {
  // With false as the last argument a syntax error gives a discarded value instead of an
  // exception.
  json outer = json::parse(text, nullptr, false);
  if (outer.is_discarded() || !outer.is_object()) {
    engine::Debug::LogError(std::string(what) + ": the file is not a JSON object");
    return std::nullopt;
  }
  std::vector<std::string> out;
  auto it = outer.find("list");
  // No "list" means an empty table, not a failure; nullopt is kept for text that cannot be used.
  if (it == outer.end() || it->is_null()) return out;
  if (!it->is_array()) {
    engine::Debug::LogError(std::string(what) + ": \"list\" is not an array");
    return std::nullopt;
  }
  for (std::size_t i = 0; i < it->size(); ++i) {
    const json& e = (*it)[i];
    if (!e.is_string()) {
      engine::Debug::LogError(std::string(what) + ": list entry " + std::to_string(i) + " is not a text; skipped");
      // The empty text holds the place, so later records are logged under their position in the
      // file: in [A, 5, C], C is still number 2. ReadRecords then fails to parse it and skips it.
      out.emplace_back();
      continue;
    }
    out.push_back(e.get<std::string>());
  }
  return out;
}

std::string OuterJson(const std::vector<std::string>& texts) {
  json outer;
  outer["list"] = texts;
  return outer.dump();
}

// Reads every record of the outer list; a record that does not read is logged
// with its position and skipped, and the rest still load.
template <class Record>
bool ReadRecords(const std::string& text, const char* what, const char* record,
                 std::vector<std::shared_ptr<Record>>& list) {
  // Cleared before anything can fail, so false leaves an empty list. True only means the outer
  // list was read; every record in it may have been skipped.
  list.clear();
  auto texts = OuterList(text, what);
  if (!texts) return false;
  for (std::size_t i = 0; i < texts->size(); ++i) {
    auto r = std::make_shared<Record>();
    std::string why;
    if (!r->SetJson((*texts)[i], &why)) {
      engine::Debug::LogError(std::string(record) + " " + std::to_string(i) + " skipped: " + why);
      continue;
    }
    list.push_back(std::move(r));
  }
  return true;
}

template <class Record>
std::string WriteRecords(const std::vector<std::shared_ptr<Record>>& list) {
  std::vector<std::string> texts;
  texts.reserve(list.size());
  // Each record becomes a string inside the list, the same nesting OuterList takes apart. The list
  // must hold no null pointers.
  for (const auto& r : list) texts.push_back(r->ToJson());
  return OuterJson(texts);
}

// ---- the loaded tables
std::map<int, std::shared_ptr<ItemsCollection::ItemData>>& ItemTable() {
  // Made on first use, so a lookup before any load finds an empty table.
  static std::map<int, std::shared_ptr<ItemsCollection::ItemData>> items;
  return items;
}
std::map<int, std::shared_ptr<SpriteCollection::SpriteData>>& SpriteTable() {
  static std::map<int, std::shared_ptr<SpriteCollection::SpriteData>> sprites;
  return sprites;
}
// A second index over the same SpriteData objects as SpriteTable; the two are cleared and filled
// together.
std::unordered_map<std::string, std::shared_ptr<SpriteCollection::SpriteData>>& SpriteNames() {
  static std::unordered_map<std::string, std::shared_ptr<SpriteCollection::SpriteData>> names;
  return names;
}

// Null when there is no name, or when neither a hook nor a registered asset manager can serve it.
// The tables can therefore load without any images.
std::shared_ptr<engine::Sprite> LoadImage(const std::string& name) {
  if (name.empty()) return nullptr;
  if (Sprites::imageLoader.IsSet()) return Sprites::imageLoader(name);
  ZVK::AssetManager& assets = ZVK::AssetManager::Instance();
  if (!assets.IsRegistered()) return nullptr;
  return assets.LoadAsset<engine::Sprite>("Builder/Buildings/" + name, ".png");
}

}  // namespace

// ================= builder items =================

const std::vector<int>* ItemsCollection::ItemData::GetSprites(int state) const {
  // Null both for a record without states and for an unknown state. The result points into the
  // record's map, so it must not be kept after that map is replaced or freed.
  if (!Sprites) return nullptr;
  auto it = Sprites->find(state);
  return it == Sprites->end() ? nullptr : &it->second;
}

// Reads everything into locals and assigns at the end, so a failed read leaves the record as it
// was. After a success Sprites is set, if only to an empty map.
bool ItemsCollection::ItemData::SetJson(const std::string& text, std::string* error) {
  json j = json::parse(text, nullptr, false);
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  try {
    const int newId = IntOf(j, "id", 0);
    std::string newName;
    if (auto it = j.find("name"); it != j.end() && it->is_string()) newName = it->get<std::string>();
    auto sprites = std::make_shared<std::map<int, std::vector<int>>>();
    if (auto it = j.find("Sprites"); it != j.end() && !it->is_null()) {
      if (!it->is_object()) return fail("\"Sprites\" is not an object");
      for (auto& [key, value] : it->items()) {
        auto state = ParseInt(key);
        if (!state) return fail("state key \"" + key + "\" is not a whole number");
        // The parser has already merged identical keys, so this catches different spellings of one
        // number, such as "1" and "01".
        if (sprites->count(*state)) return fail("state key " + key + " appears twice");
        if (!value.is_array()) return fail("state " + key + " is not a list");
        std::vector<int> ids;
        for (const json& v : value) {
          // ToInt would cut 2.7 to 2 and so name another sprite; a number written with a fraction
          // is refused here first.
          if (!v.is_number_integer()) return fail("state " + key + " holds a value that is not a sprite id");
          ids.push_back(ToInt(v, "Sprites"));
        }
        sprites->emplace(*state, std::move(ids));
      }
    }
    id = newId;
    name = std::move(newName);
    Sprites = std::move(sprites);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return true;
}

std::string ItemsCollection::ItemData::ToJson() const {
  json j = json::object();
  j["id"] = id;
  j["name"] = name;
  // num, gridx, gridz and configuration are written as constants, and SetJson reads none of them.
  j["num"] = 0;
  j["gridx"] = 0;
  j["gridz"] = 0;
  j["configuration"] = nullptr;
  json sprites = json::object();
  if (Sprites)
    for (const auto& [state, ids] : *Sprites) sprites[std::to_string(state)] = ids;
  j["Sprites"] = std::move(sprites);
  return j.dump();
}

bool ItemsCollection::SetJson(const std::string& text) {
  return ReadRecords(text, "Builder items", "Builder item record", list);
}

std::string ItemsCollection::ToJson() const { return WriteRecords(list); }

void Items::LoadItems() { LoadItemsFromText(LoadText("Data/Builder/Item")); }

void Items::LoadItemsFromText(const std::optional<std::string>& text) {
  auto& items = ItemTable();
  // Emptied before the text is checked, so a failed load leaves no items rather than the old ones.
  items = {};
  if (!text) {
    engine::Debug::LogError("ItemsCollection is missing! please go to 'Windows/Item Editor'");
    return;
  }
  ItemsCollection collection;
  // The result can be ignored: on failure the error is already logged and the list is empty, so
  // the loop adds nothing.
  collection.SetJson(*text);
  for (auto& record : collection.list) {
    // The first record with an id wins.
    if (items.count(record->id)) {
      engine::Debug::LogError("Builder item " + std::to_string(record->id) + " appears twice; the later one skipped");
      continue;
    }
    items.emplace(record->id, record);
  }
}

std::shared_ptr<const ItemsCollection::ItemData> Items::GetItem(int itemId) {
  auto& items = ItemTable();
  auto it = items.find(itemId);
  return it == items.end() ? nullptr : it->second;
}

std::size_t Items::Count() { return ItemTable().size(); }

// ================= builder sprites =================

bool SpriteCollection::TextureData::SetJson(const std::string& text, std::string* error) {
  json j = json::parse(text, nullptr, false);
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (j.is_discarded() || !j.is_object()) return fail("texture record is not a JSON object");
  try {
    const int type = IntOf(j, "textureType", 1);
    const int columns = IntOf(j, "numberOfColumns", 1);
    const int rows = IntOf(j, "numberOfRows", 1);
    const int frames = IntOf(j, "framesCount", 1);
    // The sheet maths divides by these.
    if (type == static_cast<int>(Common::SpriteTextureType::Animation) && (columns < 1 || rows < 1 || frames < 1))
      return fail("sheet of " + std::to_string(columns) + "x" + std::to_string(rows) + " with " +
                  std::to_string(frames) + " frames");
    // Stays unset when either coordinate list is missing or null, which is different from a
    // present but empty list.
    std::optional<std::vector<engine::Vector2>> verts;
    auto vx = j.find("vertices_x");
    auto vy = j.find("vertices_y");
    if (vx != j.end() && vy != j.end() && !vx->is_null() && !vy->is_null()) {
      if (!vx->is_array() || !vy->is_array()) return fail("vertices are not lists");
      // Only a shorter vertices_y is refused, since the loop runs over vertices_x; surplus y
      // values are ignored.
      if (vy->size() < vx->size()) return fail("vertices_y is shorter than vertices_x");
      verts.emplace();
      for (std::size_t i = 0; i < vx->size(); ++i) {
        if (!(*vx)[i].is_number() || !(*vy)[i].is_number()) return fail("a vertex is not a number");
        // Coordinates are stored in tenths: 15 becomes 1.5, and 15.7 is cut to 15 first.
        verts->push_back({ToInt((*vx)[i], "vertices_x") * 0.1f, ToInt((*vy)[i], "vertices_y") * 0.1f});
      }
    }
    std::optional<std::vector<std::uint16_t>> tris;
    // Read after the vertices because each index is checked against their count. With 4 vertices,
    // [0, 1, 2, 0, 2, 3] makes two triangles and an index of 4 fails the record; with no vertices
    // every index does. An empty list counts as no triangles.
    if (auto t = j.find("triangles"); t != j.end() && !t->is_null()) {
      if (!t->is_array()) return fail("triangles is not a list");
      if (!t->empty()) {
        if (t->size() % 3 != 0) return fail("triangles is not a whole number of triangles");
        const std::size_t count = verts ? verts->size() : 0;
        tris.emplace();
        for (const json& v : *t) {
          if (!v.is_number_integer() || v.get<long long>() < 0 || static_cast<std::size_t>(v.get<long long>()) >= count)
            return fail("triangle index " + v.dump() + " outside the " + std::to_string(count) + " vertices");
          tris->push_back(static_cast<std::uint16_t>(v.get<int>()));
        }
      }
    }
    // From here on the fields are written directly, and a bad offset or scale can still throw
    // after some are set. A record whose SetJson returned false must be dropped, as ReadRecords
    // does.
    fps = IntOf(j, "fps", 1);
    textureType = static_cast<Common::SpriteTextureType>(type);
    numberOfColumns = columns;
    numberOfRows = rows;
    framesCount = frames;
    offsetX = FloatOf(j, "offsetX", 0);
    offsetY = FloatOf(j, "offsetY", 50);
    scale = FloatOf(j, "scale", 50);
    vertices = std::move(verts);
    triangles = std::move(tris);
    textureName.clear();
    if (auto it = j.find("texture"); it != j.end() && it->is_string()) textureName = it->get<std::string>();
    // The name is kept even when no image loads, so ToJson can write it back. A null sprite makes
    // GetTextureData fall back to the bottom facing.
    sprite = LoadImage(textureName);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return true;
}

std::string SpriteCollection::TextureData::ToJson() const {
  json j = json::object();
  j["texture"] = sprite || !textureName.empty() ? textureName : std::string();
  j["offsetX"] = static_cast<double>(offsetX);
  j["offsetY"] = static_cast<double>(offsetY);
  j["scale"] = static_cast<double>(scale);
  j["textureType"] = static_cast<int>(textureType);
  j["numberOfColumns"] = numberOfColumns;
  j["numberOfRows"] = numberOfRows;
  j["framesCount"] = framesCount;
  j["fps"] = fps;
  if (vertices) {
    json xs = json::array(), ys = json::array();
    for (const auto& v : *vertices) {
      xs.push_back(static_cast<int>(v.x * 10));
      ys.push_back(static_cast<int>(v.y * 10));
    }
    j["vertices_x"] = std::move(xs);
    j["vertices_y"] = std::move(ys);
  } else {
    // Null marks a texture without vertices, and SetJson reads it back as unset.
    j["vertices_x"] = nullptr;
    j["vertices_y"] = nullptr;
  }
  if (triangles)
    j["triangles"] = *triangles;
  else
    j["triangles"] = nullptr;
  return j.dump();
}

// Each facing keeps this object's address as its parent, so a record has to stay where it was
// made; ReadRecords creates it with make_shared and passes only the pointer on.
SpriteCollection::SpriteData::SpriteData() {
  for (TextureData* t : {&bottomTexture, &bottomRightTexture, &rightTexture, &topRightTexture, &topTexture})
    t->parent = this;
}

// Five images serve eight directions: each left-hand direction uses its right-hand twin, so LEFT
// gives rightTexture, and nothing is mirrored here. A facing without a sprite gives way to
// bottomTexture, whose own sprite may also be null.
const SpriteCollection::TextureData& SpriteCollection::SpriteData::GetTextureData(Common::Direction d) const {
  const TextureData* chosen = &bottomTexture;
  switch (d) {
    case Common::Direction::BOTTOM_RIGHT:
    case Common::Direction::BOTTOM_LEFT: chosen = &bottomRightTexture; break;
    case Common::Direction::RIGHT:
    case Common::Direction::LEFT: chosen = &rightTexture; break;
    case Common::Direction::TOP_RIGHT:
    case Common::Direction::TOP_LEFT: chosen = &topRightTexture; break;
    case Common::Direction::TOP: chosen = &topTexture; break;
    default: break;
  }
  return chosen->sprite ? *chosen : bottomTexture;
}

namespace {
// The order has to match the entries arrays in SetJson and ToJson, which pair key and texture by
// index.
constexpr const char* kFacingKeys[5] = {"bottomTexture", "bottomRightTexture", "rightTexture", "topRightTexture",
                                        "topTexture"};
}

bool SpriteCollection::SpriteData::SetJson(const std::string& text, std::string* error) {
  json j = json::parse(text, nullptr, false);
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  try {
    // Fields are set as they are read, so a failure further down leaves the record partly filled
    // and fit only to be dropped.
    id = IntOf(j, "id", 0);
    name.clear();
    if (auto it = j.find("name"); it != j.end() && it->is_string()) name = it->get<std::string>();
    gridx = IntOf(j, "gridx", 1);
    gridz = IntOf(j, "gridz", 1);
    height = IntOf(j, "height", 0);
    renderingLayer = static_cast<Common::RenderingLayer>(IntOf(j, "renderingLayer", 2));
    renderingOrder = IntOf(j, "renderingOrder", 0);
    TextureData* entries[5] = {&bottomTexture, &bottomRightTexture, &rightTexture, &topRightTexture, &topTexture};
    for (int k = 0; k < 5; ++k) {
      auto it = j.find(kFacingKeys[k]);
      // All five facings must be present, each as a string holding a JSON object of its own, a
      // third level of nesting below the outer list. One bad facing fails the whole record.
      if (it == j.end() || !it->is_string()) return fail(std::string(kFacingKeys[k]) + " is missing");
      std::string why;
      if (!entries[k]->SetJson(it->get<std::string>(), &why)) return fail(std::string(kFacingKeys[k]) + ": " + why);
    }
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return true;
}

std::string SpriteCollection::SpriteData::ToJson() const {
  json j = json::object();
  j["id"] = id;
  j["name"] = name;
  j["gridx"] = gridx;
  j["gridz"] = gridz;
  j["height"] = height;
  j["renderingLayer"] = static_cast<int>(renderingLayer);
  j["renderingOrder"] = renderingOrder;
  const TextureData* entries[5] = {&bottomTexture, &bottomRightTexture, &rightTexture, &topRightTexture, &topTexture};
  // ToJson returns text, so the facing is stored as a string, as SetJson expects.
  for (int k = 0; k < 5; ++k) j[kFacingKeys[k]] = entries[k]->ToJson();
  return j.dump();
}

bool SpriteCollection::SetJson(const std::string& text) {
  return ReadRecords(text, "Builder sprites", "Builder sprite record", list);
}

std::string SpriteCollection::ToJson() const { return WriteRecords(list); }

void Sprites::LoadSprites() { LoadSpritesFromText(LoadText("Data/Builder/Sprite")); }

void Sprites::LoadSpritesFromText(const std::optional<std::string>& text) {
  auto& sprites = SpriteTable();
  auto& names = SpriteNames();
  sprites = {};
  names = {};
  if (!text) {
    engine::Debug::LogError("SpriteCollection is missing! please go to 'Windows/Item Editor'");
    return;
  }
  SpriteCollection collection;
  collection.SetJson(*text);
  for (auto& s : collection.list) {
    const std::string label = "Builder sprite " + std::to_string(s->id) + " \"" + s->name + "\"";
    if (sprites.count(s->id)) {
      engine::Debug::LogError(label + ": the id appears twice; the later one skipped");
      continue;
    }
    // Both keys are checked before either map is filled, so the two indexes hold the same records.
    // If sprites 1 and 2 share a name, 2 is skipped and cannot be found by id either.
    if (s->name.empty() || names.count(s->name)) {
      engine::Debug::LogError(label + ": no name or a name that appears twice; skipped");
      continue;
    }
    sprites.emplace(s->id, s);
    names.emplace(s->name, s);
  }
}

std::shared_ptr<const SpriteCollection::SpriteData> Sprites::GetSprite(int spriteId) {
  auto& sprites = SpriteTable();
  auto it = sprites.find(spriteId);
  return it == sprites.end() ? nullptr : it->second;
}

std::shared_ptr<const SpriteCollection::SpriteData> Sprites::GetSprite(const std::string& name) {
  auto& names = SpriteNames();
  auto it = names.find(name);
  return it == names.end() ? nullptr : it->second;
}

std::size_t Sprites::Count() { return SpriteTable().size(); }

// Callers using the same texture share one material, and every call sets its render queue again,
// so the latest layer and order apply to all of them.
std::shared_ptr<engine::Material> Sprites::GetTextureMaterial(const std::shared_ptr<engine::Texture2D>& texture,
                                                              Common::RenderingLayer layer, int order) {
  static std::map<const engine::Texture2D*, std::pair<std::weak_ptr<engine::Texture2D>,
                                                      std::shared_ptr<engine::Material>>> cache;
  if (!texture) return nullptr;
  auto& entry = cache[texture.get()];
  // The key is a bare address, which a new texture can take over once the old one is freed. The
  // expired weak pointer reveals this, and the material is then built afresh.
  if (!entry.second || entry.first.expired()) {
    std::shared_ptr<engine::Material> base;
    if (ZVK::AssetManager::Instance().IsRegistered())
      base = ZVK::AssetManager::Instance().LoadAsset<engine::Material>(200004);
    // A copy, so that setting the texture and queue leaves the loaded base material alone. Without
    // a base a plain sprite material is made.
    entry.second = base ? engine::Material::CopyOf(*base)
                        : std::make_shared<engine::Material>("Sprite", engine::Shader::Find("Sprites/Default"));
    entry.second->SetTexture("_MainTex", texture->name());
    // Held weakly, so the cache does not keep the texture alive.
    entry.first = texture;
  }
  // Each layer spans 100 queue places: layer 2 with order 5 gives 3205. An order of 100 gives
  // 3300, the same place as layer 3 with order 0.
  entry.second->SetRenderQueue(3000 + static_cast<int>(layer) * 100 + order);
  return entry.second;
}
