#pragma once
// A frame's draw list drawn again through a minimal raw GL loop prepared once, as
// the yardstick for our renderer: the same decoded textures, the same quads in the
// same order and passes, into a framebuffer of the window's size blitted to the
// window; items that leave no pixel are left out, as our renderer leaves them. One plain shader (glyph coverage and depth-only aside): what a mirror's
// screen-placed uv, shadows and clip planes add is left out. A context must be
// current; its GL objects go with it (or with the replay).
#include <map>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class DrawList;
class RenderTexture;
class SdlFonts;
class Texture2D;
struct TextureBinding;

class RawReplay {
 public:
  RawReplay() = default;
  ~RawReplay();
  RawReplay(const RawReplay&) = delete;
  RawReplay& operator=(const RawReplay&) = delete;

  // Uploads the list's textures, glyph pages and geometry. False when the shader does not build.
  bool Prepare(const DrawList& list, SdlFonts* fonts, int width, int height);
  // Every pass, then the blit to the window's framebuffer.
  void Draw();
  std::size_t DrawCalls() const;

 private:
  struct Batch {
    unsigned texture;
    bool coverage;
    bool clip;
    Rect clipRect;
    int first, count;
  };
  struct Pass {
    unsigned fbo;
    Rect viewport;
    bool clearColor, clearDepth, depthOnly;
    Color background;
    float matrix[16];
    std::vector<Batch> batches;
  };
  struct Target {
    unsigned fbo = 0, color = 0, depth = 0;
  };
  static unsigned Texture(int tw, int th, const void* rgba);
  static Target Framebuffer(int tw, int th);
  Target& TargetOf(const RenderTexture* rt);
  unsigned TextureOf(const TextureBinding& b);
  void Free(Target& t);

  std::vector<Pass> passes_;
  std::map<const RenderTexture*, Target> targets_;
  std::map<const Texture2D*, unsigned> images_;
  std::vector<unsigned> glyphs_;
  Target screen_;
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
  int uMatrix_ = -1, uCoverage_ = -1, uDepthOnly_ = -1;
  int w_ = 0, h_ = 0;
};

}  // namespace engine
