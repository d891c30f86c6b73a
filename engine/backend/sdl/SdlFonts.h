#pragma once
// The glyph atlas of the window backend: glyphs of WenQuanYi Micro Hei drawn by
// SDL2_ttf on demand into 8-bit coverage pages, at a few pixel sizes (a glyph is
// drawn at the smallest size not below the asked one, then scaled). A font that
// cannot be opened leaves every glyph missing, so text draws as placeholder
// boxes (logged once).
#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/render/Text.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlFonts final : public GlyphSource {
 public:
  static constexpr int kPageSize = 2048;
  struct Page {
    std::vector<std::uint8_t> pixels;  // kPageSize x kPageSize coverage, row 0 at the bottom
    bool dirty = true;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
  };

  // The font file: $GAME_FONT, else the Debian WenQuanYi Micro Hei.
  static std::filesystem::path DefaultFontPath();

  explicit SdlFonts(std::filesystem::path fontFile = DefaultFontPath());
  ~SdlFonts() override;
  SdlFonts(const SdlFonts&) = delete;
  SdlFonts& operator=(const SdlFonts&) = delete;

  bool ok() const { return ok_; }
  bool Glyph(char32_t c, float pixelSize, GlyphMetrics& out) override;
  float Ascent(float pixelSize) const override;
  float LineHeight(float pixelSize) const override;
  unsigned generation() const override { return generation_; }

  std::vector<Page>& pages() { return pages_; }

 private:
  struct Cached {
    GlyphMetrics m;  // at the bucket's size
    bool found;
  };
  int Bucket(float pixelSize) const;
  TTF_Font* FontFor(int bucket);
  bool Pack(int w, int h, int& page, int& x, int& y);

  std::filesystem::path file_;
  bool ok_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::uint64_t, Cached> cache_;  // (bucket << 32) | character
  std::vector<Page> pages_;
  float ascentRatio_ = 0.8f, heightRatio_ = 1.25f;
  unsigned generation_ = 0;
};

}  // namespace engine
