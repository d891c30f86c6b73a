#pragma once
// Draws a frame's draw list with OpenGL 3.3 core (a context must be current).
// Each batch uses a shader built for just the features it needs (glyph coverage,
// screen-placed uv, shadows, a clip plane, depth only): plain sprites pay for
// nothing else. Consecutive items of one texture, shader and clip merge into one draw call,
// in the list's sorted order; alpha blending; render-texture passes draw into
// framebuffers. Textures decode from PNG through SDL2_image on first use; a
// texture that cannot be decoded (or is missing) draws a magenta checker,
// logged once. Per-frame storage is reused, so a steady frame allocates nothing.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class SdlFonts;

// DrawVertex as attributes 0 (position), 1 (uv) and 2 (colour) of the bound vertex
// array, read from the bound array buffer.
void DescribeDrawVertices();

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // False (with the reason logged) when the shaders do not build.
  bool Init();
  void SetFonts(SdlFonts* fonts) { fonts_ = fonts; }
  // Draws every pass; the screen passes go to the frame's framebuffer of fbWidth x fbHeight,
  // their pixels (screen units, which a lower render resolution makes smaller) stretched to it.
  // The frame's framebuffer stays bound afterwards.
  void Draw(const DrawList& list, int fbWidth, int fbHeight, int screenWidth, int screenHeight);
  // Copies the last frame to the window's own framebuffer of width x height.
  void PresentTo(int width, int height);
  // RGBA rows, top row first, of the last frame.
  bool ReadScreen(int width, int height, std::vector<std::uint8_t>& rgba);

  int drawCalls() const { return drawCalls_; }

 private:
  struct Target {
    unsigned fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
    unsigned pixelsVersion = 0;  // of the game's pixels last uploaded
  };
  void UploadPixels(const RenderTexture& rt, Target& t);
  unsigned TextureFor(const TextureBinding& b);
  Target& TargetFor(const RenderTexture& rt);
  unsigned MakeTexture(int w, int h, const void* rgba, bool nearest);
  void MakeFramebuffer(Target& t, int w, int h);
  unsigned ScreenFramebuffer(int w, int h);

  // The sprite shader built for one set of features (flags below).
  enum Feature : unsigned { kCoverage = 1, kScreenUv = 2, kShadow = 4, kClipPlane = 8, kDepthOnly = 16, kFeatureCount = 32 };
  struct Program {
    unsigned id = 0;
    bool failed = false;
    int uViewProjection = -1, uScreenST = -1, uViewport = -1, uClipPlane = -1, uShadowMatrix = -1;
    unsigned passSerial = 0;  // the pass whose matrices it holds
  };
  // Binds the program of these features (built on first use); null when it does not build.
  Program* Use(unsigned features);

  unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
  Program programs_[kFeatureCount];
  Program* current_ = nullptr;
  unsigned passSerial_ = 0;
  unsigned white_ = 0, placeholder_ = 0;
  std::unordered_map<int, unsigned> images_;  // by asset instance id
  std::unordered_map<int, Target> targets_;   // by render texture id
  Target screen_;                             // the frame as drawn
  std::vector<unsigned> glyphPages_;
  std::vector<std::uint32_t> indices_;  // reused every frame
  std::vector<std::uint8_t> shown_;     // per sorted item of every pass: whether it leaves a pixel
  std::size_t vboBytes_ = 0, iboBytes_ = 0;
  SdlFonts* fonts_ = nullptr;
  int drawCalls_ = 0;
  unsigned frames_ = 0;
};

}  // namespace engine
