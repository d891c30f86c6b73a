/*
 * Prepare does the heavy work: it builds the shader, uploads glyph pages, decodes images and
 * flattens the list's passes into one index buffer with a row of batches per pass. Draw then walks
 * those passes and batches, binding and drawing, so it must follow a Prepare that returned true.
 * TargetOf and TextureOf share the target cache, so what one pass draws into a render texture is
 * what a later batch samples. The destructor frees the GL objects and needs their context to be
 * current.
 */
#include "engine/backend/sdl/RawReplay.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlFonts.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Asset.h"

namespace engine {

// Prepare sets program_ once the shader has linked and before it makes any texture or buffer, so
// zero means there is nothing to free.
RawReplay::~RawReplay() {
  if (!program_) return;
  for (auto& [rt, t] : targets_) Free(t);
  Free(screen_);
  // An image that did not decode is cached as white_; skipping it leaves that shared texture to
  // its one delete below.
  for (auto& [image, tex] : images_)
    if (tex != white_) glDeleteTextures(1, &tex);
  if (!glyphs_.empty()) glDeleteTextures(static_cast<GLsizei>(glyphs_.size()), glyphs_.data());
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

// Clearing the names afterwards makes a second call on the same target do nothing.
void RawReplay::Free(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t = {};
}

// A null rgba reserves storage without filling it. The minifying filter has to be set: GL's
// default expects mipmaps, and without them the texture would be incomplete.
unsigned RawReplay::Texture(int tw, int th, const void* rgba) {
  unsigned t;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

RawReplay::Target RawReplay::Framebuffer(int tw, int th) {
  Target t;
  t.color = Texture(tw, th, nullptr);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, tw, th);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  // New storage has undefined contents, so a target that is sampled before any pass draws into it
  // must start as transparent black.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  return t;
}

RawReplay::Target& RawReplay::TargetOf(const RenderTexture* rt) {
  auto it = targets_.find(rt);
  if (it != targets_.end()) return it->second;
  // Map entries do not move when others are added, so the returned reference stays valid while
  // more targets are made.
  Target& t = targets_[rt] = Framebuffer(rt->width(), rt->height());
  if (!rt->pixels().empty()) {
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, rt->width(), rt->height(), GL_RGBA, GL_UNSIGNED_BYTE, rt->pixels().data());
  }
  return t;
}

// The first match decides: render texture, then glyph page, then image, then plain white. White
// times the vertex colour leaves the colour itself, which is how untextured items draw.
unsigned RawReplay::TextureOf(const TextureBinding& b) {
  if (b.target) return TargetOf(b.target).color;
  if (b.glyphPage >= 0 && b.glyphPage < static_cast<int>(glyphs_.size())) return glyphs_[b.glyphPage];
  if (!b.image) return white_;
  auto it = images_.find(b.image);
  if (it != images_.end()) return it->second;
  unsigned tex = white_;
  const auto& bytes = b.image->encoded();
  // The closing 1 hands the stream to SDL_image, which closes it whether or not the decoding
  // works.
  if (SDL_Surface* s = bytes.empty() ? nullptr : IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1)) {
    if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0)) {
      std::vector<std::uint32_t> flipped(static_cast<std::size_t>(rgba->w) * rgba->h);
      // Decoded rows run from the top, while GL takes the first row as the bottom one: with a
      // height of 4, row 0 lands in row 3. Source rows are stepped by pitch, which may be more
      // than w * 4.
      for (int y = 0; y < rgba->h; ++y)
        std::memcpy(flipped.data() + static_cast<std::size_t>(rgba->h - 1 - y) * rgba->w,
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4);
      tex = Texture(rgba->w, rgba->h, flipped.data());
      SDL_FreeSurface(rgba);
    }
    SDL_FreeSurface(s);
  }
  // A failed decode is stored too, as white_, so it is not tried again for each item.
  images_[b.image] = tex;
  return tex;
}

bool RawReplay::Prepare(const DrawList& list, SdlFonts* fonts, int width, int height) {
  w_ = width;
  h_ = height;
  const char* vs = "#version 330 core\nlayout(location=0) in vec3 p; layout(location=1) in vec2 uv; layout(location=2) in vec4 c;"
                   "uniform mat4 m; out vec2 u; out vec4 col; void main(){u=uv; col=c; gl_Position=m*vec4(p,1);}";
  // With cov set, the red channel becomes the alpha of a white texel. With depthOnly set, the
  // fragment's depth goes to every channel. The sampler t is never assigned and so reads unit 0,
  // the unit Draw makes active.
  const char* fs = "#version 330 core\nin vec2 u; in vec4 col; uniform sampler2D t; uniform int cov; uniform int depthOnly; out vec4 o;"
                   "void main(){ if (depthOnly != 0) { o = vec4(gl_FragCoord.z); return; }"
                   " vec4 s = texture(t,u); o = (cov != 0 ? vec4(1,1,1,s.r) : s) * col; }";
  auto compile = [](GLenum type, const char* src) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
  };
  const unsigned vsId = compile(GL_VERTEX_SHADER, vs), fsId = compile(GL_FRAGMENT_SHADER, fs);
  const unsigned program = glCreateProgram();
  glAttachShader(program, vsId);
  glAttachShader(program, fsId);
  glLinkProgram(program);
  glDeleteShader(vsId);
  glDeleteShader(fsId);
  int ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(program);
    return false;
  }
  program_ = program;
  uMatrix_ = glGetUniformLocation(program_, "m");
  uCoverage_ = glGetUniformLocation(program_, "cov");
  uDepthOnly_ = glGetUniformLocation(program_, "depthOnly");
  const std::uint32_t one = 0xffffffffu;
  white_ = Texture(1, 1, &one);
  if (fonts)
    for (const auto& page : fonts->pages()) {
      unsigned t;
      glGenTextures(1, &t);
      glBindTexture(GL_TEXTURE_2D, t);
      // Glyph rows are one byte a texel and tightly packed; the default alignment of 4 is put back
      // for later uploads.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, SdlFonts::kPageSize, SdlFonts::kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE, page.pixels.data());
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glyphs_.push_back(t);
    }
  screen_ = Framebuffer(w_, h_);

  std::vector<std::uint32_t> indices;
  for (const DrawPass& pass : list.passes()) {
    Pass& p = passes_.emplace_back();
    p.fbo = pass.target ? TargetOf(pass.target).fbo : screen_.fbo;
    p.viewport = pass.viewport;
    p.clearColor = pass.clearColor;
    p.clearDepth = pass.clearDepth;
    p.depthOnly = pass.depthOnly;
    p.background = pass.background;
    // GL reads the array column by column, so m[0][3] goes to matrix[12].
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) p.matrix[c * 4 + r] = pass.viewProjection.m[r][c];
    for (std::size_t i = 0; i < pass.size(); ++i) {
      const DrawItem& item = pass.Sorted(i);
      if (!pass.Shows(item)) continue;
      const unsigned tex = TextureOf(item.state.texture);
      const bool coverage = item.state.texture.glyphPage >= 0;
      // An item joins the last batch if texture, coverage and clip agree. Clip rectangles are
      // compared only for clipped items. Looking no further back than the last batch keeps the
      // sorted order, which blending depends on.
      if (p.batches.empty() || p.batches.back().texture != tex || p.batches.back().coverage != coverage ||
          p.batches.back().clip != item.state.clip || (item.state.clip && p.batches.back().clipRect != item.state.clipRect))
        p.batches.push_back({tex, coverage, item.state.clip, item.state.clipRect, static_cast<int>(indices.size()), 0});
      // Indices count from the item's own first vertex; adding firstVertex lets items share a
      // call. With firstVertex 8, indices 0, 1, 2 become 8, 9, 10.
      for (std::uint32_t k : pass.Indices(item)) indices.push_back(k + item.firstVertex);
      p.batches.back().count += static_cast<int>(item.indexCount);
    }
  }
  glGenVertexArrays(1, &vao_);
  // The vertex array records the index buffer binding and the attribute layout, so it is bound
  // first, and vbo_ must still be bound when DescribeDrawVertices runs.
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(DrawVertex)), list.vertices().data(), GL_STATIC_DRAW);
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
  DescribeDrawVertices();
  return true;
}

void RawReplay::Draw() {
  glUseProgram(program_);
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage builds up in the target: 0.5 over 0.5 gives 0.5 +
  // 0.5 * 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
  // A scissor rectangle also limits glClear, so the test is off while the whole frame is cleared.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, w_, h_);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  for (const Pass& p : passes_) {
    glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
    const Rect& v = p.viewport;
    glViewport(static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.width), static_cast<int>(v.height));
    // This keeps the pass's clear inside its own viewport.
    glScissor(static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.width), static_cast<int>(v.height));
    if (p.clearColor || p.clearDepth) {
      glClearColor(p.background.r, p.background.g, p.background.b, p.background.a);
      glClear((p.clearColor ? GL_COLOR_BUFFER_BIT : 0) | (p.clearDepth ? GL_DEPTH_BUFFER_BIT : 0));
    }
    glUniformMatrix4fv(uMatrix_, 1, GL_FALSE, p.matrix);
    glUniform1i(uDepthOnly_, p.depthOnly ? 1 : 0);
    // Depth values must be stored unblended, and the depth test decides which surface stays; both
    // states are put back after the batches because other passes rely on list order.
    if (p.depthOnly) {
      glEnable(GL_DEPTH_TEST);
      glDisable(GL_BLEND);
    }
    for (const Batch& b : p.batches) {
      // An unclipped batch goes back to the viewport, or it would inherit the clip of the batch
      // before it.
      const Rect& r = b.clip ? b.clipRect : v;
      glScissor(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height));
      glBindTexture(GL_TEXTURE_2D, b.texture);
      glUniform1i(uCoverage_, b.coverage ? 1 : 0);
      // The offset is in bytes, four per index: a batch starting at index 6 reads from byte 24.
      glDrawElements(GL_TRIANGLES, b.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<std::size_t>(b.first) * 4));
    }
    if (p.depthOnly) {
      glDisable(GL_DEPTH_TEST);
      glEnable(GL_BLEND);
    }
  }
  // The scissor test would cut the blit as well.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, w_, h_, 0, 0, w_, h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Each batch is one glDrawElements; clears and the blit are not counted.
std::size_t RawReplay::DrawCalls() const {
  std::size_t n = 0;
  for (const Pass& p : passes_) n += p.batches.size();
  return n;
}

}  // namespace engine
