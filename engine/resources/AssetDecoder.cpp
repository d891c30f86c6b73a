/*
 * Turns the bytes of a named file into assets. DecodeAssetFile chooses a decoder by the
 * lower-cased extension, and a file of no recognised kind becomes a TextAsset. An image gives its
 * texture first and then one or more sprites, cut by a sheet description that is fetched through
 * the sibling reader. An unreadable image, material or manifest is logged and gives an empty list.
 */
#include "engine/resources/AssetDecoder.h"

#include <stb/stb_image.h>

#include <climits>
#include <nlohmann/json.hpp>

#include "engine/core/Utf8.h"
#include "engine/device/Log.h"

namespace engine {

// The result is a view into the argument, so it must not outlive that text. A path ending in a
// slash gives an empty name.
std::string_view FileNameOf(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Only the last extension goes: "a.b.png" becomes "a.b". A leading dot does not start an
// extension, so ".png" stays whole.
std::string_view StemOf(std::string_view fileName) {
  const auto dot = fileName.find_last_of('.');
  if (dot == std::string_view::npos || dot == 0) return fileName;
  return fileName.substr(0, dot);
}

// Only A to Z change, whatever the locale, so the bytes of UTF-8 characters pass through intact.
std::string ToLowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The folder part is cut first, so a dot in it is not taken for an extension: "v1.2/readme" gives
// an empty string, "ui/Icon.PNG" gives ".png".
std::string ExtensionOf(std::string_view fileName) {
  fileName = FileNameOf(fileName);
  const auto dot = fileName.find_last_of('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return ToLowerAscii(fileName.substr(dot));
}

namespace {

float Number(const nlohmann::json& j, const char* key, float fallback) {
  if (!j.is_object() || !j.contains(key) || !j[key].is_number()) return fallback;
  return j[key].get<float>();
}

std::vector<std::shared_ptr<Asset>> DecodeImage(std::string_view entryName, std::string name,
                                                std::vector<std::uint8_t> bytes, const SiblingReader& sibling) {
  int w = 0, h = 0, comp = 0;
  // stb_image takes the length as an int, hence the upper limit. Only the image's information is
  // read here; the pixels stay encoded in the texture.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX) ||
      !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp)) {
    Debug::LogError("Texture could not be read: " + std::string(entryName));
    return {};
  }
  auto texture = std::make_shared<Texture2D>(name, w, h, std::move(bytes));
  std::vector<std::shared_ptr<Asset>> out{texture};
  std::optional<std::vector<std::uint8_t>> sheet;
  if (sibling) sheet = sibling(std::string(entryName) + std::string(kSpriteSheetSuffix));
  // Without a sheet, one sprite covers the whole image and has the same name as the texture.
  if (!sheet) {
    out.push_back(std::make_shared<Sprite>(name, texture, SpriteRect{0, 0, float(w), float(h)}));
    return out;
  }
  auto doc = nlohmann::json::parse(sheet->begin(), sheet->end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array()) {
    Debug::LogError("Sprite sheet description is not valid, the image is one sprite: " + std::string(entryName));
    out.push_back(std::make_shared<Sprite>(name, texture, SpriteRect{0, 0, float(w), float(h)}));
    return out;
  }
  const float ppu = Number(doc, "pixelsPerUnit", 100.0f);
  for (const auto& s : doc["sprites"]) {
    // An entry without a usable name is passed over without a log line, and the other sprites are
    // still made.
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) continue;
    SpriteRect r{Number(s, "x", 0), Number(s, "y", 0), Number(s, "w", float(w)), Number(s, "h", float(h))};
    std::array<float, 2> pivot{0.5f, 0.5f};
    if (s.contains("pivot") && s["pivot"].is_array() && s["pivot"].size() == 2 && s["pivot"][0].is_number() &&
        s["pivot"][1].is_number()) {
      pivot = {s["pivot"][0].get<float>(), s["pivot"][1].get<float>()};
    }
    // The scale is the sprite's own value, else the sheet's, else 100. All sprites of a sheet
    // share the one texture.
    out.push_back(std::make_shared<Sprite>(s["name"].get<std::string>(), texture, r, pivot,
                                           Number(s, "pixelsPerUnit", ppu)));
  }
  return out;
}

std::vector<std::shared_ptr<Asset>> DecodeMaterial(std::string_view entryName, std::string name,
                                                   const std::vector<std::uint8_t>& bytes) {
  auto doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Debug::LogError("Material is not valid JSON: " + std::string(entryName));
    return {};
  }
  std::string shader = "Standard";
  if (doc.contains("shader") && doc["shader"].is_string()) shader = doc["shader"].get<std::string>();
  auto m = std::make_shared<Material>(std::move(name), Shader::Find(shader));
  // A number written with a fraction, such as 2000.0, is not an integer to the JSON library and
  // leaves the queue at its default of -1.
  if (doc.contains("renderQueue") && doc["renderQueue"].is_number_integer())
    m->SetRenderQueue(doc["renderQueue"].get<int>());
  if (doc.contains("properties") && doc["properties"].is_object()) {
    for (const auto& [key, v] : doc["properties"].items()) {
      if (v.is_number()) {
        m->SetFloat(key, v.get<float>());
      } else if (v.is_string()) {
        m->SetTexture(key, v.get<std::string>());
      } else if (v.is_array() && v.size() >= 3 && v.size() <= 4) {
        // The fourth component starts at 1, so a three-number colour is opaque: [1, 0.5, 0] is
        // stored as 1, 0.5, 0, 1. A single element that is not a number drops the whole property.
        std::array<float, 4> a{0, 0, 0, 1};
        bool ok = true;
        for (std::size_t i = 0; i < v.size(); ++i) {
          if (!v[i].is_number()) ok = false;
          else a[i] = v[i].get<float>();
        }
        if (ok) m->SetVector(key, a);
      }
    }
  }
  return {m};
}

}  // namespace

std::vector<std::shared_ptr<Asset>> DecodeAssetFile(std::string_view entryName, std::vector<std::uint8_t> bytes,
                                                    const SiblingReader& sibling) {
  const std::string_view file = FileNameOf(entryName);
  std::string name(StemOf(file));
  const std::string ext = ExtensionOf(file);
  if (ext == kSpriteSheetSuffix) return {};  // read with its image
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".tga" || ext == ".bmp")
    return DecodeImage(entryName, std::move(name), std::move(bytes), sibling);
  if (ext == ".mat") return DecodeMaterial(entryName, std::move(name), bytes);
  if (ext == ".prefab") {
    std::string json(utf8::StripBom({reinterpret_cast<const char*>(bytes.data()), bytes.size()}));
    // The JSON is not parsed here, so a bad template still yields an asset and shows only when
    // Template() is first called.
    return {std::make_shared<TemplateAsset>(std::move(name), std::move(json), std::string(entryName))};
  }
  if (ext == ".shadervariants") {
    std::vector<std::string> shaders;
    auto doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!doc.is_discarded() && doc.is_object() && doc.contains("shaders") && doc["shaders"].is_array()) {
      for (const auto& s : doc["shaders"]) {
        if (s.is_string()) shaders.push_back(s.get<std::string>());
      }
    }
    // A description that cannot be parsed still gives a collection, with no shaders in it.
    return {std::make_shared<ShaderVariantCollection>(std::move(name), std::move(shaders))};
  }
  if (ext == ".manifest") {
    std::string error;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto m = AssetBundleManifest::Parse(std::move(name), text, &error);
    if (!m) {
      Debug::LogError("Bundle manifest could not be read (" + error + "): " + std::string(entryName));
      return {};
    }
    return {m};
  }
  // The bytes are handed over unchanged, byte-order mark included.
  return {std::make_shared<TextAsset>(std::move(name), std::move(bytes))};
}

}  // namespace engine
