#pragma once
// The editing side of the builder sprite file ("Data/Builder/Sprite.json"):
// outlines of each image's opaque pixels, new sprites, removal, the clean-up of
// sprites no table row refers to, and the pictures beside the file (blank
// placeholders, a sprite's picture written out). The game only reads the file;
// the content pipeline and the artists run these.
#include <cstdint>
#include <filesystem>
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

// The tight outline of the fully opaque pixels of an alpha mask given top row
// first, at the file's resolution: the 10 px squares (counted from the centre)
// that hold an opaque pixel, as rectangles of two triangles each. A hollow or a
// gap of clear squares is left out; a mask without an opaque pixel gives an
// empty outline. Pictures too big for 16-bit indices get coarser squares.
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

// ---- new sprites and removal

// A whole number drawn uniformly from lo to hi inclusive.
using DrawId = std::function<int(int lo, int hi)>;
constexpr int kFirstNewId = 100, kLastNewId = 998;

// An id from kFirstNewId to kLastNewId that no sprite of the file has, drawn
// again until one is free; -1 with the reason in `error` when the list can't be
// read or every such id is taken.
int UnusedId(const nlohmann::ordered_json& file, const DrawId& draw, std::string& error);

// Appends a sprite with `id` and `name`: a footprint of 1 x 1, height 0, the
// sprite layer, order 0, and five default entries that name the picture `name`
// when `hasPicture`, else none. False, the file unchanged, when the list can't
// be read or a sprite already has the id or the name.
bool AddNewSprite(nlohmann::ordered_json& file, int id, const std::string& name, bool hasPicture, std::string& error);

// Removes the sprite at 1-based position `at` of the list and says which it was.
bool RemoveSpriteAt(nlohmann::ordered_json& file, int at, int& removedId, std::string& removedName, std::string& error);

// ---- pictures beside the file

// RGBA, 8 bits a channel, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// "<folder>/<image>.png"; false for a name that is not a plain file name (a
// sprite file can't send the tool out of its pictures folder).
bool PicturePath(const std::filesystem::path& folder, const std::string& image, std::filesystem::path& out);
bool ReadPicture(const std::filesystem::path& file, Picture& out, std::string& error);
// Writes the whole file or nothing; a missing folder of the file is made.
bool WritePicture(const std::filesystem::path& file, const Picture& picture, std::string& error);

// What an artist paints over: 256 x 256, fully clear.
Picture BlankPicture();
// Writes the blank picture under `image` unless the folder has that picture
// already (art is never overwritten); `made` says whether it was written.
bool MakePlaceholder(const std::filesystem::path& folder, const std::string& image, bool& made, std::string& error);

// The image a facing (0 bottom .. 7 bottom left) of sprite `id` shows: a
// left-hand facing takes its right-hand twin's, an entry without image the
// bottom's. False when there is no such sprite or it shows no image.
bool FacingImage(const nlohmann::ordered_json& file, int id, int facing, std::string& image, std::string& error);
// Writes that picture, read from `folder`, to `out` as PNG.
bool ExportPicture(const nlohmann::ordered_json& file, int id, int facing, const std::filesystem::path& folder,
                   const std::filesystem::path& out, std::string& error);

}  // namespace spritetool
