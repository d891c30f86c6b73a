#pragma once
// Turns the bytes of one file (from the resources folder or a bundle) into assets,
// by its extension:
//   .png .jpg .jpeg .tga .bmp  Texture2D and its sprites (one sprite named like the file,
//                               or the slices of a "<file>.sprites" JSON beside it)
//   .mat                        Material: {"shader": name, "renderQueue": n,
//                               "properties": {name: number | [r,g,b,a] | "texture"}}
//   .prefab                     TemplateAsset (object template JSON)
//   .shadervariants             ShaderVariantCollection: {"shaders": [names]}
//   .manifest                   AssetBundleManifest
//   anything else               TextAsset
// Assets are named like the file without its last extension.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

// Reads a sibling file of the same container by its full entry name; nothing when absent.
using SiblingReader = std::function<std::optional<std::vector<std::uint8_t>>(const std::string&)>;

std::vector<std::shared_ptr<Asset>> DecodeAssetFile(std::string_view entryName, std::vector<std::uint8_t> bytes,
                                                    const SiblingReader& sibling);

// The file name of a path without its folders ("a/b/c.png" -> "c.png").
std::string_view FileNameOf(std::string_view path);
// Without the last extension ("c.png" -> "c", "c" -> "c", ".x" -> ".x").
std::string_view StemOf(std::string_view fileName);
// Lower-case extension with its dot, or empty.
std::string ExtensionOf(std::string_view fileName);
std::string ToLowerAscii(std::string_view s);

// Extension of sprite-slicing files beside an image.
inline constexpr std::string_view kSpriteSheetSuffix = ".sprites";

}  // namespace engine
