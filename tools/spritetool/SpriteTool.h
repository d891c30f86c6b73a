#pragma once
// The editing side of the builder sprite file ("Data/Builder/Sprite.json"):
// outlines of each image's opaque pixels, and the clean-up of sprites no table
// row refers to. The game only reads the file; the content pipeline runs these.
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <vector>

namespace spritetool {

// An outline in the file's units: points in tenths of a world unit (100 px per
// unit, origin at the image centre, y up) and three indices per triangle.
struct Outline {
  std::vector<int> x, y;
  std::vector<int> triangles;
};

// The tight convex outline of the fully opaque pixels of an alpha mask given
// top row first. A mask without an opaque pixel gives an empty outline.
Outline OutlineFromAlpha(const std::uint8_t* alpha, int width, int height);

// The alpha channel of a picture, top row first; false when it can't be read.
using AlphaLoader = std::function<bool(const std::string& image, std::vector<std::uint8_t>& alpha, int& w, int& h)>;

struct Report {
  int outlined = 0;  // images whose outline was computed
  int shared = 0;    // facings that share the bottom image's outline
  std::vector<std::string> errors;
};

// Recomputes every sprite's outlines in the file's outer object ({"list": [...]}):
// the bottom image's, then each other facing with an image of its own computes
// its own when its name differs from the bottom's, else shares the bottom's.
// Returns false (the document unchanged) on a record it can't read.
bool RefreshOutlines(nlohmann::ordered_json& file, const AlphaLoader& load, Report& report);

// Removes every sprite no table row names: a name without "_" stays when it is
// the decimal text of an item id; a name with "_" stays when it holds "5201" or
// is a building row's sprite id. Each removed sprite's images are logged
// through `log` as "delect--------------------------<image>".
bool OptimizeSprites(nlohmann::ordered_json& file, const std::set<std::string>& itemIds,
                     const std::set<std::string>& buildSpriteIds, const std::function<void(const std::string&)>& log,
                     std::vector<std::string>& removed);

}  // namespace spritetool
