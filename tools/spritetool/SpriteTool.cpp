#include "tools/spritetool/SpriteTool.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

namespace spritetool {
namespace {

using Json = nlohmann::ordered_json;
const char* const kFacings[] = {"bottomTexture", "bottomRightTexture", "rightTexture", "topRightTexture", "topTexture"};

long long Cross(const std::pair<int, int>& o, const std::pair<int, int>& a, const std::pair<int, int>& b) {
  return static_cast<long long>(a.first - o.first) * (b.second - o.second) -
         static_cast<long long>(a.second - o.second) * (b.first - o.first);
}

// Tenths of a unit, truncated toward zero as the file stores them.
int Tenths(double px) { return static_cast<int>(std::trunc(px / 10.0)); }

// A sprite record's facing entries are JSON texts inside JSON strings.
bool ReadEntry(const Json& sprite, const char* key, Json& out) {
  if (!sprite.contains(key) || !sprite[key].is_string()) return false;
  out = Json::parse(sprite[key].get<std::string>(), nullptr, false);
  return !out.is_discarded() && out.is_object();
}

std::string ImageOf(const Json& entry) {
  return entry.contains("texture") && entry["texture"].is_string() ? entry["texture"].get<std::string>() : "";
}

// A sheet's entry ("textureType" 2) is tapped on one frame: frame 0 is the
// top left cell of numberOfColumns x numberOfRows.
int IntIn(const Json& entry, const char* key, int fallback) {
  auto it = entry.find(key);
  return it != entry.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

void SheetCells(const Json& entry, int& columns, int& rows) {
  columns = rows = 1;
  if (IntIn(entry, "textureType", 1) != 2) return;
  columns = std::max(1, IntIn(entry, "numberOfColumns", 1));
  rows = std::max(1, IntIn(entry, "numberOfRows", 1));
}

void PutOutline(Json& entry, const Outline& o) {
  entry["vertices_x"] = o.x;
  entry["vertices_y"] = o.y;
  entry["triangles"] = o.triangles;
}

}  // namespace

Outline OutlineFromAlpha(const std::uint8_t* alpha, int width, int height) {
  // Each opaque run's outer pixel corners, in pixels from the centre, y up;
  // only a row's first and last opaque pixels can lie on the hull.
  std::vector<std::pair<int, int>> pts;
  const double cx = width / 2.0, cy = height / 2.0;
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* line = alpha + static_cast<std::size_t>(row) * width;
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x)
      if (line[x] == 255) {
        if (first < 0) first = x;
        last = x;
      }
    if (first < 0) continue;
    const double top = cy - row, bottom = cy - row - 1;  // row 0 is the top of the mask
    for (double yy : {top, bottom})
      for (double xx : {first - cx, last + 1 - cx}) pts.emplace_back(Tenths(xx), Tenths(yy));
  }
  Outline out;
  if (pts.empty()) return out;
  std::sort(pts.begin(), pts.end());
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return out;
  // Andrew's monotone chain, counter-clockwise, collinear points dropped.
  std::vector<std::pair<int, int>> hull(2 * pts.size());
  std::size_t k = 0;
  for (const auto& p : pts) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  hull.resize(k - 1);
  if (hull.size() < 3) return out;
  for (const auto& p : hull) {
    out.x.push_back(p.first);
    out.y.push_back(p.second);
  }
  for (std::size_t i = 1; i + 1 < hull.size(); ++i) {
    out.triangles.push_back(0);
    out.triangles.push_back(static_cast<int>(i));
    out.triangles.push_back(static_cast<int>(i + 1));
  }
  return out;
}

bool RefreshOutlines(nlohmann::ordered_json& file, const AlphaLoader& load, Report& report) {
  if (!file.is_object() || !file.contains("list") || !file["list"].is_array()) {
    report.errors.push_back("the file has no \"list\"");
    return false;
  }
  Json list = Json::array();
  for (const auto& text : file["list"]) {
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
    auto outlineOf = [&](const Json& entry, Outline& o) {
      const std::string image = ImageOf(entry);
      std::vector<std::uint8_t> alpha;
      int w = 0, h = 0;
      if (!load(image, alpha, w, h) || w <= 0 || h <= 0 || alpha.size() != static_cast<std::size_t>(w) * h) {
        report.errors.push_back("sprite \"" + name + "\": image \"" + image + "\" can't be read");
        return false;
      }
      int columns = 1, rows = 1;
      SheetCells(entry, columns, rows);
      const int cw = w / columns, ch = h / rows;
      if (cw <= 0 || ch <= 0) {
        report.errors.push_back("sprite \"" + name + "\": image \"" + image + "\" is smaller than its sheet's cells");
        return false;
      }
      if (columns > 1 || rows > 1) {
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
      if (image != bottomImage || IntIn(entries[i], "textureType", 1) != IntIn(entries[0], "textureType", 1)) {
        Outline own;
        if (!outlineOf(entries[i], own)) return false;
        PutOutline(entries[i], own);
      } else if (haveBottom) {
        PutOutline(entries[i], bottom);
        ++report.shared;
      }
    }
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
    const bool stays = name.find('_') == std::string::npos
                           ? itemIds.count(name) > 0
                           : name.find("5201") != std::string::npos || buildSpriteIds.count(name) > 0;
    if (stays) {
      kept.push_back(text);
      continue;
    }
    // The images are named, not deleted: the art stays where it is drawn.
    Json entry;
    std::string bottom;
    if (ReadEntry(sprite, kFacings[0], entry)) bottom = ImageOf(entry);
    if (!bottom.empty()) log("delect--------------------------" + bottom);
    for (int i = 1; i < 5; ++i)
      if (ReadEntry(sprite, kFacings[i], entry)) {
        const std::string image = ImageOf(entry);
        if (!image.empty() && image != bottom) log("delect--------------------------" + image);
      }
    removed.push_back(name);
  }
  file["list"] = std::move(kept);
  return true;
}

}  // namespace spritetool
