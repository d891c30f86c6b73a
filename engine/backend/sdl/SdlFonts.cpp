/*
 * Glyph turns a character and a pixel size into metrics and a place in the atlas. It rounds the
 * size up to a bucket, looks the pair up in cache_, and on a miss rasterizes the glyph, has Pack
 * find room and copies its coverage into the page. The cached metrics are then scaled to the asked
 * size. When the atlas is refilled, generation_ changes, and texture coordinates handed out
 * earlier no longer hold.
 */
#include "engine/backend/sdl/SdlFonts.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/device/Log.h"

namespace engine {
namespace {
// These must stay in ascending order, as Bucket takes the first that is large enough.
constexpr int kBuckets[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128};
// An empty texel beside and above each glyph keeps linear filtering from picking up its neighbour.
constexpr int kPad = 1;
// More pages than this and the atlas is thrown away and refilled (text of a few
// screens fits in one page; a runaway caller must not take all memory).
constexpr std::size_t kMaxPages = 8;
}  // namespace

std::filesystem::path SdlFonts::DefaultFontPath() {
  if (const char* f = std::getenv("GAME_FONT"); f && *f) return f;
  return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}

SdlFonts::SdlFonts(std::filesystem::path fontFile) : file_(std::move(fontFile)) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log(LogLevel::Error, std::string("Text: SDL2_ttf did not start (") + TTF_GetError() + "); text draws as boxes");
    return;
  }
  // Ratios measured at 48 serve all sizes: an ascent of 45 gives 0.9375, so 20 pixels gives 18.75.
  // If the font does not open, the header's defaults stay and ok_ keeps Glyph from finding
  // anything.
  if (TTF_Font* f = FontFor(48)) {
    ok_ = true;
    ascentRatio_ = TTF_FontAscent(f) / 48.0f;
    heightRatio_ = TTF_FontHeight(f) / 48.0f;
  } else {
    Log(LogLevel::Error, "Text: font " + file_.string() + " cannot be opened (" + TTF_GetError() +
                             "); text draws as boxes");
  }
}

SdlFonts::~SdlFonts() {
  for (auto& [size, f] : fonts_)
    if (f) TTF_CloseFont(f);
  fonts_.clear();
}

// The small tolerance absorbs rounding: 16.005 still takes 16, while 17 takes 20. Sizes above 128
// use 128 and are scaled up.
int SdlFonts::Bucket(float px) const {
  for (int b : kBuckets)
    if (b >= px - 0.01f) return b;
  return kBuckets[std::size(kBuckets) - 1];
}

TTF_Font* SdlFonts::FontFor(int bucket) {
  auto it = fonts_.find(bucket);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(file_.string().c_str(), bucket);
  // A null result is kept too, so a size that failed to open is not tried again.
  fonts_[bucket] = f;
  return f;
}

float SdlFonts::Ascent(float px) const { return px * ascentRatio_; }
float SdlFonts::LineHeight(float px) const { return px * heightRatio_; }

// Fills the last page in shelves, left to right and then upwards, each shelf as tall as its
// tallest glyph. The size check up front means a glyph that finds no room fits the empty page of
// the second attempt.
bool SdlFonts::Pack(int w, int h, int& page, int& x, int& y) {
  if (w + kPad > kPageSize || h + kPad > kPageSize) return false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (pages_.empty()) pages_.push_back({std::vector<std::uint8_t>(kPageSize * kPageSize, 0)});
    Page& p = pages_.back();
    if (p.shelfX + w + kPad > kPageSize) {
      p.shelfY += p.shelfHeight + kPad;
      p.shelfX = 0;
      p.shelfHeight = 0;
    }
    if (p.shelfY + h + kPad <= kPageSize) {
      page = static_cast<int>(pages_.size()) - 1;
      x = p.shelfX;
      y = p.shelfY;
      p.shelfX += w + kPad;
      p.shelfHeight = std::max(p.shelfHeight, h);
      return true;
    }
    if (pages_.size() >= kMaxPages) {
      Log(LogLevel::Warning, "Text: glyph atlas full; refilled");
      // The cache goes with the pages because its entries point into them.
      pages_.clear();
      cache_.clear();
      ++generation_;
      continue;
    }
    pages_.push_back({std::vector<std::uint8_t>(kPageSize * kPageSize, 0)});
  }
  return false;
}

bool SdlFonts::Glyph(char32_t c, float px, GlyphMetrics& out) {
  out = {};
  if (!ok_ || px <= 0) return false;
  const int bucket = Bucket(px);
  const std::uint64_t key = (static_cast<std::uint64_t>(bucket) << 32) | c;
  auto it = cache_.find(key);
  // Characters the font lacks are cached with found false, so they are not looked up in the font
  // again.
  if (it == cache_.end()) {
    Cached entry{{}, false};
    TTF_Font* font = FontFor(bucket);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (font && TTF_GlyphIsProvided32(font, c) && TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &advance) == 0) {
      entry.found = true;
      entry.m.advance = static_cast<float>(advance);
      // Blank characters keep their advance but take no room in the atlas.
      const bool blank = c == U' ' || c == U'\t' || c == 0x3000 || maxx <= minx;
      SDL_Surface* s = blank ? nullptr : TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255});
      SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
      int page = -1, x = 0, y = 0;
      if (rgba && Pack(rgba->w, rgba->h, page, x, y)) {
        // Taken after Pack, which may add or clear pages and so move them.
        Page& p = pages_[page];
        // The surface is the line's full height with its top at the ascent; rows go bottom up in the page.
        SDL_LockSurface(rgba);
        for (int row = 0; row < rgba->h; ++row) {
          const auto* src = static_cast<const std::uint32_t*>(rgba->pixels) + row * (rgba->pitch / 4);
          std::uint8_t* dst = p.pixels.data() + (y + (rgba->h - 1 - row)) * kPageSize + x;
          // The top byte of an ARGB8888 pixel is alpha, which holds the glyph's coverage.
          for (int col = 0; col < rgba->w; ++col) dst[col] = static_cast<std::uint8_t>(src[col] >> 24);
        }
        SDL_UnlockSurface(rgba);
        p.dirty = true;
        const float ascent = static_cast<float>(TTF_FontAscent(font));
        entry.m.x0 = 0;
        entry.m.x1 = static_cast<float>(rgba->w);
        // Heights are measured from the baseline: an ascent of 45 and a surface 57 rows high give
        // y1 = 45 and y0 = -12.
        entry.m.y1 = ascent;
        entry.m.y0 = ascent - rgba->h;
        entry.m.uv0 = {static_cast<float>(x) / kPageSize, static_cast<float>(y) / kPageSize};
        entry.m.uv1 = {static_cast<float>(x + rgba->w) / kPageSize, static_cast<float>(y + rgba->h) / kPageSize};
        entry.m.page = page;
      }
      if (rgba) SDL_FreeSurface(rgba);
      if (s) SDL_FreeSurface(s);
    }
    // Inserted after Pack, so a refill during packing cannot drop this entry.
    it = cache_.emplace(key, entry).first;
  }
  if (!it->second.found) return false;
  // At 18 pixels the bucket is 20 and k is 0.9, so an advance of 10 becomes 9. Texture coordinates
  // are not scaled.
  const float k = px / bucket;
  out = it->second.m;
  out.advance *= k;
  out.x0 *= k;
  out.x1 *= k;
  out.y0 *= k;
  out.y1 *= k;
  return true;
}

}  // namespace engine
