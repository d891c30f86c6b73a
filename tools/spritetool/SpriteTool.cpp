/*
 * Edits the builder's sprite list as JSON: outlines of opaque pixels, clean-up against table
 * names, new records, removal and the picture of a facing. A record is a JSON text inside the list
 * and its facing entries are JSON texts inside the record, so a change parses two levels down and
 * dumps two levels back. RefreshOutlines and OptimizeSprites collect a second list and put it in
 * place last, so a bad record leaves the document as it was. The operations after them parse the
 * whole list through ReadList before they check or change anything. Pixels, random ids and log
 * lines go through the caller's callbacks.
 */
#include "tools/spritetool/SpriteTool.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>
#include <utility>

namespace spritetool {
namespace {

using Json = nlohmann::ordered_json;
// The index is the facing number: FacingImage maps 0 to 4 straight onto it, and index 0 is the
// bottom entry that the others are compared with or fall back to.
const char* const kFacings[] = {"bottomTexture", "bottomRightTexture", "rightTexture", "topRightTexture", "topTexture"};

// Tenths of a unit, truncated toward zero as the file stores them.
int Tenths(double px) { return static_cast<int>(std::trunc(px / 10.0)); }

// A sprite record's facing entries are JSON texts inside JSON strings.
bool ReadEntry(const Json& sprite, const char* key, Json& out) {
  // The key is tested first because operator[] on a const JSON value must not be given a missing
  // key.
  if (!sprite.contains(key) || !sprite[key].is_string()) return false;
  // With exceptions off, bad text gives a discarded value instead of a throw; `out` has been
  // overwritten by then even when the result is false.
  out = Json::parse(sprite[key].get<std::string>(), nullptr, false);
  return !out.is_discarded() && out.is_object();
}

// A missing or non-string texture reads the same as an empty name: no image.
std::string ImageOf(const Json& entry) {
  return entry.contains("texture") && entry["texture"].is_string() ? entry["texture"].get<std::string>() : "";
}

// A sheet's entry ("textureType" 2) is tapped on one frame: frame 0 is the
// top left cell of numberOfColumns x numberOfRows.
int IntIn(const Json& entry, const char* key, int fallback) {
  auto it = entry.find(key);
  // A value such as 2.0 or "2" is not an integer to the parser and gives the fallback too.
  return it != entry.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

void SheetCells(const Json& entry, int& columns, int& rows) {
  columns = rows = 1;
  if (IntIn(entry, "textureType", 1) != 2) return;
  // A zero or negative count becomes 1, since RefreshOutlines divides the picture size by both
  // counts.
  columns = std::max(1, IntIn(entry, "numberOfColumns", 1));
  rows = std::max(1, IntIn(entry, "numberOfRows", 1));
}

// Keys already present keep their place in the ordered object. A picture without opaque pixels
// gets three empty arrays, not the null that DefaultEntry starts with.
void PutOutline(Json& entry, const Outline& o) {
  entry["vertices_x"] = o.x;
  entry["vertices_y"] = o.y;
  entry["triangles"] = o.triangles;
}

}  // namespace

// Marks the squares that hold a pixel of alpha 255 (254 counts as clear), merges them into
// rectangles, then turns those into shared corners and triangles.
Outline OutlineFromAlpha(const std::uint8_t* alpha, int width, int height) {
  Outline out;
  if (!alpha || width <= 0 || height <= 0) return out;
  // Squares of `step` px from the centre, so their corners are whole tenths. The
  // corners are shared, and their count must fit the game's 16-bit indices.
  int step = 10;
  while (static_cast<long long>(width / step + 3) * (height / step + 3) > 65535) step += 10;
  // By now a 2529 x 2529 picture has kept step 10 (255 x 255 = 65025), while 2530 x 2530 (256 x
  // 256 = 65536) has gone to 20. The 3 allows for a partial square at either side and the closing
  // corner.
  const double cx = width / 2.0, cy = height / 2.0;
  auto square = [step](double centred) { return static_cast<int>(std::floor(centred / step)); };
  // Pixels are placed by their centres, hence the 0.5. Width 256 gives cx = 128, i0 =
  // floor(-12.75) = -13 and i1 = floor(12.75) = 12, so 26 columns, the outer two only partly
  // covered.
  const int i0 = square(0.5 - cx), i1 = square(width - 0.5 - cx);
  const int j0 = square(cy - height + 0.5), j1 = square(cy - 0.5);  // y up: row 0 is the top
  const int cols = i1 - i0 + 1, rows = j1 - j0 + 1;
  std::vector<int> columnOf(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) columnOf[x] = square(x + 0.5 - cx) - i0;
  std::vector<std::uint8_t> held(static_cast<std::size_t>(cols) * rows, 0);
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* line = alpha + static_cast<std::size_t>(row) * width;
    // Picture rows run down while square rows run up, so row 0 lands in the last row of `held`.
    std::uint8_t* cells = held.data() + static_cast<std::size_t>(square(cy - row - 0.5) - j0) * cols;
    for (int x = 0; x < width; ++x)
      if (line[x] == 255) cells[columnOf[x]] = 1;
  }
  // Runs of held squares, row by row from the bottom; a run that repeats in the
  // next row grows upwards instead of starting another rectangle.
  struct Rect {
    int left, right, bottom, top;  // squares, inclusive
  };
  std::vector<Rect> rects;
  std::map<std::pair<int, int>, int> open;  // run -> first row
  std::vector<std::pair<int, int>> runs;
  // The extra pass at j == rows finds no runs and so closes every rectangle still open at the top.
  for (int j = 0; j <= rows; ++j) {
    runs.clear();
    if (j < rows) {
      const std::uint8_t* cells = held.data() + static_cast<std::size_t>(j) * cols;
      for (int i = 0; i < cols;) {
        if (!cells[i]) {
          ++i;
          continue;
        }
        const int first = i;
        while (i < cols && cells[i]) ++i;
        runs.emplace_back(first, i - 1);
      }
    }
    for (auto it = open.begin(); it != open.end();) {
      // Both ends must match: a run one square wider closes the old rectangle and opens another. A
      // run 2..5 on rows 3 and 4 closes at j = 5 as {2, 5, 3, 4}.
      if (std::find(runs.begin(), runs.end(), it->first) != runs.end()) {
        ++it;
        continue;
      }
      rects.push_back({it->first.first, it->first.second, it->second, j - 1});
      it = open.erase(it);
    }
    // For a run that is already open emplace does nothing, which keeps its first row.
    for (const auto& r : runs) open.emplace(r, j);
  }
  // Rectangles were collected in the order they closed. Sorting them by bottom, then left, settles
  // the numbering of the corners; no two rectangles tie, as they don't overlap.
  std::sort(rects.begin(), rects.end(),
            [](const Rect& a, const Rect& b) { return std::tie(a.bottom, a.left) < std::tie(b.bottom, b.left); });
  // Kept inside the picture; the edge truncates toward zero as the file does.
  const int xLo = Tenths(-cx), xHi = Tenths(width - cx), yLo = Tenths(-cy), yHi = Tenths(cy);
  const int k = step / 10;
  std::map<std::pair<int, int>, int> corner;
  // Gives the index of a corner and appends the point only the first time it is asked for.
  auto at = [&](int x, int y) {
    auto [it, added] = corner.emplace(std::make_pair(x, y), static_cast<int>(out.x.size()));
    if (added) {
      out.x.push_back(x);
      out.y.push_back(y);
    }
    return it->second;
  };
  for (const Rect& r : rects) {
    // Adding i0 or j0 goes back to squares counted from the centre, and k turns squares into
    // tenths. The 1 is there because `right` and `top` are inclusive.
    const int left = std::max(xLo, (r.left + i0) * k), right = std::min(xHi, (r.right + 1 + i0) * k);
    const int bottom = std::max(yLo, (r.bottom + j0) * k), top = std::min(yHi, (r.top + 1 + j0) * k);
    // Clamping can leave no area. At width 256 the column -13 spans -13 to -12, but xLo is -12, so
    // a rectangle in that column alone gets left = right = -12 and is dropped.
    if (left >= right || bottom >= top) continue;
    // Separate initialisers run in order, so the first rectangle gets corners 0 to 3 and the
    // triangles 0 1 2 and 0 2 3, both clockwise with y up.
    const int bl = at(left, bottom), tl = at(left, top), tr = at(right, top), br = at(right, bottom);
    out.triangles.insert(out.triangles.end(), {bl, tl, tr, bl, tr, br});
  }
  return out;
}

// Entries without an image keep the outline they had. The report fills up along the way, so its
// counts and errors remain after a false return.
bool RefreshOutlines(nlohmann::ordered_json& file, const AlphaLoader& load, Report& report) {
  if (!file.is_object() || !file.contains("list") || !file["list"].is_array()) {
    report.errors.push_back("the file has no \"list\"");
    return false;
  }
  Json list = Json::array();
  for (const auto& text : file["list"]) {
    // A list element that is not a string becomes null here and fails the object test below with
    // the same error as bad JSON.
    Json sprite = text.is_string() ? Json::parse(text.get<std::string>(), nullptr, false) : Json();
    if (sprite.is_discarded() || !sprite.is_object()) {
      report.errors.push_back("a sprite record is not JSON");
      return false;
    }
    const std::string name = sprite.value("name", std::string());
    Json entries[5];
    for (int i = 0; i < 5; ++i)
      if (!ReadEntry(sprite, kFacings[i], entries[i])) {
        report.errors.push_back("sprite \"" + name + "\": " + kFacings[i] + " is not a texture record");
        return false;
      }
    // Loads an entry's picture, cuts it to frame 0 when it is a sheet, and outlines what is left.
    auto outlineOf = [&](const Json& entry, Outline& o) {
      const std::string image = ImageOf(entry);
      std::vector<std::uint8_t> alpha;
      int w = 0, h = 0;
      // OutlineFromAlpha gets a bare pointer and reads width x height bytes, so the mask must have
      // exactly that size.
      if (!load(image, alpha, w, h) || w <= 0 || h <= 0 || alpha.size() != static_cast<std::size_t>(w) * h) {
        report.errors.push_back("sprite \"" + name + "\": image \"" + image + "\" can't be read");
        return false;
      }
      int columns = 1, rows = 1;
      SheetCells(entry, columns, rows);
      // Cells are whole pixels: 130 px in 4 columns gives 32, and the last 2 px belong to no cell.
      // Fewer pixels than columns gives 0, refused next.
      const int cw = w / columns, ch = h / rows;
      if (cw <= 0 || ch <= 0) {
        report.errors.push_back("sprite \"" + name + "\": image \"" + image + "\" is smaller than its sheet's cells");
        return false;
      }
      if (columns > 1 || rows > 1) {
        // Rows lie w bytes apart in the sheet but cw apart in the cell, so frame 0 is copied row
        // by row.
        std::vector<std::uint8_t> cell(static_cast<std::size_t>(cw) * ch);
        for (int y = 0; y < ch; ++y)
          std::copy_n(alpha.begin() + static_cast<std::ptrdiff_t>(y) * w, cw,
                      cell.begin() + static_cast<std::ptrdiff_t>(y) * cw);
        alpha = std::move(cell);
      }
      o = OutlineFromAlpha(alpha.data(), cw, ch);
      ++report.outlined;
      return true;
    };
    const std::string bottomImage = ImageOf(entries[0]);
    Outline bottom;
    bool haveBottom = false;
    if (!bottomImage.empty()) {
      if (!outlineOf(entries[0], bottom)) return false;
      PutOutline(entries[0], bottom);
      haveBottom = true;
    }
    for (int i = 1; i < 5; ++i) {
      const std::string image = ImageOf(entries[i]);
      if (image.empty()) continue;
      // The type counts as well as the name: the same picture used as a sheet is cut to one frame
      // and has a different outline.
      if (image != bottomImage || IntIn(entries[i], "textureType", 1) != IntIn(entries[0], "textureType", 1)) {
        Outline own;
        if (!outlineOf(entries[i], own)) return false;
        PutOutline(entries[i], own);
      } else if (haveBottom) {
        PutOutline(entries[i], bottom);
        ++report.shared;
      }
    }
    // Entries go back as strings, the form ReadEntry expects, before the record itself is dumped.
    for (int i = 0; i < 5; ++i) sprite[kFacings[i]] = entries[i].dump();
    list.push_back(sprite.dump());
  }
  file["list"] = std::move(list);
  return true;
}

bool OptimizeSprites(nlohmann::ordered_json& file, const std::set<std::string>& itemIds,
                     const std::set<std::string>& buildSpriteIds, const std::function<void(const std::string&)>& log,
                     std::vector<std::string>& removed) {
  if (!file.is_object() || !file.contains("list") || !file["list"].is_array()) return false;
  Json kept = Json::array();
  for (const auto& text : file["list"]) {
    Json sprite = text.is_string() ? Json::parse(text.get<std::string>(), nullptr, false) : Json();
    if (sprite.is_discarded() || !sprite.is_object()) return false;
    const std::string name = sprite.value("name", std::string());
    // The match is on exact text, so "0123" does not stay for the item id "123".
    const bool stays = name.find('_') == std::string::npos
                           ? itemIds.count(name) > 0
                           : name.find("5201") != std::string::npos || buildSpriteIds.count(name) > 0;
    if (stays) {
      // The original text is kept, not a new dump, so a record that stays is unchanged to the
      // byte.
      kept.push_back(text);
      continue;
    }
    // The images are named, not deleted: the art stays where it is drawn.
    Json entry;
    std::string bottom;
    // An entry that can't be read is passed over here, where RefreshOutlines would refuse the
    // file.
    if (ReadEntry(sprite, kFacings[0], entry)) bottom = ImageOf(entry);
    if (!bottom.empty()) log("delect--------------------------" + bottom);
    for (int i = 1; i < 5; ++i)
      if (ReadEntry(sprite, kFacings[i], entry)) {
        const std::string image = ImageOf(entry);
        if (!image.empty() && image != bottom) log("delect--------------------------" + image);
      }
    removed.push_back(name);
  }
  // A bad record returns before this point and leaves the list alone, but names already logged or
  // added to `removed` stay there.
  file["list"] = std::move(kept);
  return true;
}

namespace {

// On success sprites[i] is the parsed form of file["list"][i]; RemoveSpriteAt relies on the equal
// positions.
bool ReadList(const Json& file, std::vector<Json>& sprites, std::string& error) {
  if (!file.is_object() || !file.contains("list") || !file["list"].is_array()) {
    error = "the file has no \"list\"";
    return false;
  }
  for (const auto& text : file["list"]) {
    Json sprite = text.is_string() ? Json::parse(text.get<std::string>(), nullptr, false) : Json();
    if (sprite.is_discarded() || !sprite.is_object()) {
      error = "sprite " + std::to_string(sprites.size() + 1) + " of the list is not a sprite record";
      return false;
    }
    sprites.push_back(std::move(sprite));
  }
  return true;
}

// A record without an integer id gives -1, which lies outside the range for new ids and so takes
// none of them in UnusedId.
int IdOf(const Json& sprite) { return IntIn(sprite, "id", -1); }

// The defaults an entry of a new sprite starts with.
Json DefaultEntry(const std::string& image) {
  return Json{{"texture", image}, {"offsetX", 0.0},        {"offsetY", 50.0},       {"scale", 50.0},
              {"textureType", 1}, {"numberOfColumns", 1},  {"numberOfRows", 1},     {"framesCount", 1},
              {"fps", 1},         {"vertices_x", nullptr}, {"vertices_y", nullptr}, {"triangles", nullptr}};
}

}  // namespace

int UnusedId(const nlohmann::ordered_json& file, const DrawId& draw, std::string& error) {
  std::vector<Json> sprites;
  if (!ReadList(file, sprites, error)) return -1;
  std::set<int> taken;
  for (const Json& s : sprites) taken.insert(IdOf(s));
  // Drawn as the editor always drew them; the check first, so a full range can't loop.
  bool room = false;
  for (int id = kFirstNewId; id <= kLastNewId && !room; ++id) room = taken.count(id) == 0;
  if (!room) {
    error = "every id from " + std::to_string(kFirstNewId) + " to " + std::to_string(kLastNewId) + " is taken";
    return -1;
  }
  int id = draw(kFirstNewId, kLastNewId);
  while (id < kFirstNewId || id > kLastNewId || taken.count(id)) id = draw(kFirstNewId, kLastNewId);
  return id;
}

bool AddNewSprite(nlohmann::ordered_json& file, int id, const std::string& name, bool hasPicture, std::string& error) {
  std::vector<Json> sprites;
  if (!ReadList(file, sprites, error)) return false;
  for (const Json& s : sprites) {
    if (IdOf(s) == id) {
      error = "a sprite has the id " + std::to_string(id) + " already";
      return false;
    }
    // The game's table keys sprites by name too and skips a second one.
    if (s.value("name", std::string()) == name) {
      error = "a sprite is named \"" + name + "\" already";
      return false;
    }
  }
  Json sprite{{"id", id},    {"name", name},        {"gridx", 1},         {"gridz", 1},
              {"height", 0}, {"renderingLayer", 2}, {"renderingOrder", 0}};
  // One text serves all five facings, so each names the same picture. The outline stays null until
  // RefreshOutlines fills it.
  const std::string entry = DefaultEntry(hasPicture ? name : "").dump();
  for (const char* facing : kFacings) sprite[facing] = entry;
  file["list"].push_back(sprite.dump());
  return true;
}

bool RemoveSpriteAt(nlohmann::ordered_json& file, int at, int& removedId, std::string& removedName,
                    std::string& error) {
  std::vector<Json> sprites;
  if (!ReadList(file, sprites, error)) return false;
  if (at < 1 || at > static_cast<int>(sprites.size())) {
    error = "there is no sprite " + std::to_string(at) + " in a list of " + std::to_string(sprites.size());
    return false;
  }
  // Refers to the parsed copy, not to the document, so the erase below does not disturb it.
  const Json& gone = sprites[static_cast<std::size_t>(at - 1)];
  removedId = IdOf(gone);
  removedName = gone.value("name", std::string());
  file["list"].erase(static_cast<std::size_t>(at - 1));
  return true;
}

bool FacingImage(const nlohmann::ordered_json& file, int id, int facing, std::string& image, std::string& error) {
  if (facing < 0 || facing > 7) {
    error = "facing " + std::to_string(facing) + " is not 0 to 7";
    return false;
  }
  std::vector<Json> sprites;
  if (!ReadList(file, sprites, error)) return false;
  // Where ids repeat, the first record in the list wins.
  const auto it = std::find_if(sprites.begin(), sprites.end(), [id](const Json& s) { return IdOf(s) == id; });
  if (it == sprites.end()) {
    error = "no sprite has the id " + std::to_string(id);
    return false;
  }
  // Bottom, bottom right, right, top right, top; the left-hand facings 5..7 mirror 3..1.
  const int entry = facing <= 4 ? facing : 8 - facing;
  const std::string name = it->value("name", std::string());
  Json chosen, bottom;
  // Both entries must parse, even when the chosen one has an image and the bottom is not needed.
  if (!ReadEntry(*it, kFacings[entry], chosen) || !ReadEntry(*it, kFacings[0], bottom)) {
    error = "sprite \"" + name + "\": an entry is not a texture record";
    return false;
  }
  image = ImageOf(chosen);
  if (image.empty()) image = ImageOf(bottom);
  if (image.empty()) {
    error = "sprite \"" + name + "\" shows no picture";
    return false;
  }
  return true;
}

}  // namespace spritetool
