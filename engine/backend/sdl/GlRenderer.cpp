/*
 * Turns a frame's sorted draw list into OpenGL calls. Init builds the plain shader, the shared
 * buffers and two stock textures; Draw then uploads new glyphs, the vertices and the visible
 * indices, and walks the passes, merging neighbouring items of equal state into one draw call.
 * TextureFor and TargetFor create GL objects on first request and keep them by id, as Use does for
 * shader variants. The frame lands in an offscreen framebuffer, which PresentTo copies to the
 * window and ReadScreen reads back. The GL context of Init must be current throughout.
 */
#include "engine/backend/sdl/GlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/backend/sdl/SdlFonts.h"
#include "engine/device/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Asset.h"

namespace engine {
namespace {
// One source, built per set of features a batch needs (the #defines below): a
// software rasterizer pays for every instruction and branch of every fragment,
// so the common sprite gets a shader of one texture read and one multiply.
const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
#if defined(CLIP_PLANE) || defined(SHADOW)
out vec3 vWorld;
#endif
void main() {
  vUv = aUv;
  vColor = aColor;
#if defined(CLIP_PLANE) || defined(SHADOW)
  vWorld = aPosition;
#endif
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The shadow test projects the world position into the map's clip space and moves it from [-1, 1]
// to [0, 1], the range in which the depth pass stored gl_FragCoord.z. With a clip depth of 0.2 the
// fragment sits at 0.6, less the bias 0.58: a stored 0.55 is nearer the light and halves the
// colour, a stored 0.59 leaves it lit. Points outside the map or with w near zero or below stay
// lit.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
#if defined(CLIP_PLANE) || defined(SHADOW)
in vec3 vWorld;
#endif
uniform sampler2D uTexture;
uniform vec4 uScreenST;
uniform vec4 uViewport;
uniform vec4 uClipPlane;
uniform mat4 uShadowMatrix;
uniform sampler2D uShadowMap;
out vec4 fragColor;
// A mirror floor does not film itself; 8-bit depth needs a bias against self-shadowing;
// texels of a caster less opaque than the cut cast nothing.
const float kClipPlaneOffset = 1e-3;
const float kShadowBias = 0.02;
const float kShadowLight = 0.5;
const float kShadowAlphaCut = 0.5;
void main() {
#ifdef CLIP_PLANE
  if (dot(uClipPlane.xyz, vWorld) + uClipPlane.w < kClipPlaneOffset) discard;
#endif
#ifdef SCREEN_UV
  vec2 uv = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw * uScreenST.xy + uScreenST.zw;
#else
  vec2 uv = vUv;
#endif
  vec4 t = texture(uTexture, uv);
#ifdef COVERAGE
  t = vec4(1.0, 1.0, 1.0, t.r);
#endif
#ifdef DEPTH_ONLY
  // A caster's clear texels let the light through: its shape casts, not its rectangle.
  if (t.a * vColor.a < kShadowAlphaCut) discard;
  fragColor = vec4(gl_FragCoord.z);
#else
  fragColor = t * vColor;
#ifdef SHADOW
  vec4 c = uShadowMatrix * vec4(vWorld, 1.0);
  if (c.w > 1e-6) {
    vec3 n = c.xyz / c.w * 0.5 + 0.5;
    if (all(greaterThanEqual(n.xy, vec2(0.0))) && all(lessThan(n.xy, vec2(1.0))) && n.z <= 1.0 &&
        n.z - kShadowBias > texture(uShadowMap, n.xy).r)
      fragColor.rgb *= kShadowLight;
  }
#endif
#endif
}
)";

// GLSL wants #version ahead of everything else, so the defines go between it and the shared
// source, passed as two strings that GL joins. Returns 0 after logging when compilation fails;
// otherwise the caller owns the shader.
unsigned Compile(unsigned type, const std::string& defines, const char* src) {
  unsigned s = glCreateShader(type);
  const std::string head = "#version 330 core\n" + defines;
  const char* parts[2] = {head.c_str(), src};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  int ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log(LogLevel::Error, std::string("GL: shader does not compile: ") + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Keeps one set of seen keys for the whole process. Images pass their instance id, render textures
// their negated id and the frame's own framebuffer the smallest int.
void LogOnce(int key, const std::string& line) {
  static std::unordered_map<int, bool> seen;
  if (!seen[key]) {
    seen[key] = true;
    Log(LogLevel::Warning, line);
  }
}

// GL reads matrices column by column while m is indexed row first: m[0][3] lands in out[12]. The
// uploads can therefore pass GL_FALSE for transpose.
void ToGl(const Matrix4x4& m, float out[16]) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out[c * 4 + r] = m.m[r][c];
}
}  // namespace

// Records the vertex layout into the bound vertex array, reading from the buffer bound to
// GL_ARRAY_BUFFER, so both must be bound first. Locations 0, 1 and 2 match the layout lines in
// kVertex. Colour bytes are normalised: 255 reaches the shader as 1.0.
void DescribeDrawVertices() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), reinterpret_cast<void*>(offsetof(DrawVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), reinterpret_cast<void*>(offsetof(DrawVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DrawVertex), reinterpret_cast<void*>(offsetof(DrawVertex, color)));
}

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
  // program_ is set by a successful Init, so zero means there is nothing to delete.
  if (!program_) return;
  if (screen_.fbo) {
    glDeleteFramebuffers(1, &screen_.fbo);
    glDeleteTextures(1, &screen_.color);
    glDeleteRenderbuffers(1, &screen_.depth);
  }
  // An image that could not be decoded is stored as the shared placeholder, which is deleted once
  // on its own below.
  for (auto& [id, tex] : images_)
    if (tex != placeholder_) glDeleteTextures(1, &tex);
  for (auto& [id, t] : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
  }
  if (!glyphPages_.empty()) glDeleteTextures(static_cast<int>(glyphPages_.size()), glyphPages_.data());
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &placeholder_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
  for (Program& p : programs_)
    if (p.id) glDeleteProgram(p.id);
}

// A null rgba reserves storage with undefined contents, as framebuffer colour textures want. The
// new texture stays bound to the active unit, replacing what was bound there.
unsigned GlRenderer::MakeTexture(int w, int h, const void* rgba, bool nearest) {
  unsigned t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The filter must be set: GL's default for shrinking expects mipmaps, and a texture without them
  // would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  // Clamped: a picture's edge texels never blend with the opposite edge, which
  // drew light lines between background tiles. Sheets cut frames inside [0, 1].
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

// Returns the program for a set of feature bits, bound and ready for uniforms, or null when it
// cannot be built. The bits are the index into programs_, and each one adds a #define, so a
// variant is compiled the first time a batch asks for that combination.
GlRenderer::Program* GlRenderer::Use(unsigned features) {
  Program& p = programs_[features & (kFeatureCount - 1)];
  // A failure is remembered, so a broken variant is compiled and logged once rather than for every
  // batch.
  if (!p.id && !p.failed) {
    std::string defines;
    if (features & kCoverage) defines += "#define COVERAGE\n";
    if (features & kScreenUv) defines += "#define SCREEN_UV\n";
    if (features & kShadow) defines += "#define SHADOW\n";
    if (features & kClipPlane) defines += "#define CLIP_PLANE\n";
    if (features & kDepthOnly) defines += "#define DEPTH_ONLY\n";
    const unsigned vs = Compile(GL_VERTEX_SHADER, defines, kVertex), fs = Compile(GL_FRAGMENT_SHADER, defines, kFragment);
    if (vs && fs) {
      p.id = glCreateProgram();
      glAttachShader(p.id, vs);
      glAttachShader(p.id, fs);
      glLinkProgram(p.id);
      int ok = 0;
      glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
      if (!ok) {
        Log(LogLevel::Error, "GL: the sprite shader does not link");
        glDeleteProgram(p.id);
        p.id = 0;
      }
    }
    // The program keeps attached shaders alive until it is deleted itself; these calls just drop
    // our own hold, also when one of the two did not compile.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!p.id) {
      p.failed = true;
      return nullptr;
    }
    p.uViewProjection = glGetUniformLocation(p.id, "uViewProjection");
    p.uScreenST = glGetUniformLocation(p.id, "uScreenST");
    p.uViewport = glGetUniformLocation(p.id, "uViewport");
    p.uClipPlane = glGetUniformLocation(p.id, "uClipPlane");
    p.uShadowMatrix = glGetUniformLocation(p.id, "uShadowMatrix");
    // glUniform1i writes to the bound program. The sampler units never change afterwards, so they
    // are set here once: the item's texture on unit 0, the shadow map on unit 1.
    glUseProgram(p.id);
    glUniform1i(glGetUniformLocation(p.id, "uTexture"), 0);
    glUniform1i(glGetUniformLocation(p.id, "uShadowMap"), 1);
    // Cleared so that the code below records the new program as the current one.
    current_ = nullptr;
  }
  if (!p.id) return nullptr;
  if (current_ != &p) {
    glUseProgram(p.id);
    current_ = &p;
  }
  return &p;
}

bool GlRenderer::Init() {
  // The plain sprite's shader must build; the others are built on first use.
  if (!Use(0)) return false;
  // Also the mark of a finished start: Draw and the destructor do nothing while it is zero.
  program_ = programs_[0].id;
  glGenVertexArrays(1, &vao_);
  // Bound before the buffers, because the vertex array remembers both the index buffer binding and
  // the attribute sources. Draw later needs to bind just this one object to have them back.
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  DescribeDrawVertices();

  const std::uint32_t white = 0xffffffffu;
  white_ = MakeTexture(1, 1, &white, true);
  // Squares of four texels: x = 5, y = 1 gives (1 + 0) % 2 = 1, a magenta texel on a little-endian
  // machine, and x = 5, y = 5 gives an opaque black one.
  std::uint32_t checker[64];
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) checker[y * 8 + x] = ((x / 4 + y / 4) % 2) ? 0xffff00ffu : 0xff000000u;
  placeholder_ = MakeTexture(8, 8, checker, true);
  return true;
}

// Picks the GL texture for a binding; the first case that applies wins: missing, glyph page,
// render target, image, and plain white when none is set, so untextured items use the same shader
// with their vertex colour alone. It may create a texture or a framebuffer, which changes the
// binding of the active unit; callers bind the result afterwards.
unsigned GlRenderer::TextureFor(const TextureBinding& b) {
  if (b.missing) return placeholder_;
  if (b.glyphPage >= 0) {
    if (!fonts_) return placeholder_;
    auto& pages = fonts_->pages();
    if (b.glyphPage >= static_cast<int>(pages.size())) return placeholder_;
    // Page numbers index both lists alike, since Draw makes a texture for every page before the
    // first batch asks.
    return glyphPages_[b.glyphPage];
  }
  if (b.target) return TargetFor(*b.target).color;
  if (!b.image) return white_;
  const int id = b.image->GetInstanceID();
  auto it = images_.find(id);
  if (it != images_.end()) return it->second;
  unsigned tex = placeholder_;
  const auto& bytes = b.image->encoded();
  // The final 1 makes SDL_image close the memory stream itself, also on failure. The encoded bytes
  // are read in place, not copied.
  SDL_Surface* s = bytes.empty() ? nullptr : IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  // On a little-endian machine ABGR8888 lies in memory as R, G, B, A, the byte order MakeTexture
  // uploads.
  SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
  if (rgba) {
    // Rows go bottom up, so v = 0 is the image's bottom edge as sprite rects count it.
    std::vector<std::uint32_t> flipped(static_cast<std::size_t>(rgba->w) * rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may exceed width * 4. For a height of 4, source
    // row 0 goes to row 3.
    for (int y = 0; y < rgba->h; ++y)
      std::memcpy(flipped.data() + static_cast<std::size_t>(rgba->h - 1 - y) * rgba->w,
                  static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4);
    SDL_UnlockSurface(rgba);
    tex = MakeTexture(rgba->w, rgba->h, flipped.data(), false);
    SDL_FreeSurface(rgba);
  } else {
    LogOnce(id, "GL: texture " + b.image->name() + " cannot be decoded; drawn as the placeholder");
  }
  if (s) SDL_FreeSurface(s);
  // Failures are stored too, so the placeholder is found at once next time and the bytes are not
  // decoded again every frame.
  images_[id] = tex;
  return tex;
}

// Returns the framebuffer that belongs to a render texture, building it on first use and again
// when the size changed. New CPU-side pixels are uploaded on either path, so a caller can draw
// into or sample the result directly.
GlRenderer::Target& GlRenderer::TargetFor(const RenderTexture& rt) {
  Target& t = targets_[rt.id()];
  if (t.fbo && t.w == rt.width() && t.h == rt.height()) {
    UploadPixels(rt, t);
    return t;
  }
  if (t.fbo) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
  }
  // Made mid-frame too (a pass samples a target first drawn later): the pass's framebuffer comes back bound.
  int bound = 0;
  // MakeFramebuffer leaves its own framebuffer bound; without this, the remaining batches of the
  // running pass would go into the new target.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  MakeFramebuffer(t, rt.width(), rt.height());
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    LogOnce(-rt.id(), "GL: render texture " + rt.name() + " is not complete");
  // A fresh target reads as clear until a camera draws into it.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(bound));
  // The new texture holds none of the pixels sent to an earlier one, so the version it had seen is
  // forgotten before the upload.
  t.pixelsVersion = 0;
  UploadPixels(rt, t);
  return t;
}

// Fills in the target without freeing what it held, so callers delete old objects first. The
// framebuffer stays bound, which the callers' completeness checks rely on. Depth and stencil share
// one renderbuffer, which cannot be sampled; that is why a depth pass writes its depth into the
// colour texture.
void GlRenderer::MakeFramebuffer(Target& t, int w, int h) {
  t.w = w;
  t.h = h;
  t.color = MakeTexture(t.w, t.h, nullptr, false);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.w, t.h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
}

// The frame is drawn into a framebuffer of the drawable's size: a window whose
// surface keeps its first size (the offscreen driver's) still gets every row of
// a resized frame, and screenshots read the frame as drawn.
unsigned GlRenderer::ScreenFramebuffer(int w, int h) {
  if (screen_.fbo && screen_.w == w && screen_.h == h) return screen_.fbo;
  if (screen_.fbo) {
    glDeleteFramebuffers(1, &screen_.fbo);
    glDeleteTextures(1, &screen_.color);
    glDeleteRenderbuffers(1, &screen_.depth);
    screen_ = {};
  }
  // Zero-sized attachments would leave the framebuffer incomplete, so a 0 by 0 drawable gets 1 by
  // 1.
  MakeFramebuffer(screen_, std::max(1, w), std::max(1, h));
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    LogOnce(std::numeric_limits<int>::min(), "GL: the frame's framebuffer is not complete");
  return screen_.fbo;
}

// Copies the drawn frame to the window's own framebuffer, stretching it when the sizes differ, and
// leaves that framebuffer bound. Does nothing before the first frame has been drawn.
void GlRenderer::PresentTo(int w, int h) {
  if (!screen_.fbo) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, screen_.w, screen_.h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::UploadPixels(const RenderTexture& rt, Target& t) {
  // Uploading on a changed version alone keeps what cameras have drawn into the texture since; an
  // upload every frame would overwrite it.
  if (rt.pixels().empty() || rt.pixelsVersion() == t.pixelsVersion) return;
  t.pixelsVersion = rt.pixelsVersion();
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.w, t.h, GL_RGBA, GL_UNSIGNED_BYTE, rt.pixels().data());
}

// Draws one frame. fbW and fbH are the real framebuffer size; screenW and screenH are the size in
// which screen passes give their rectangles. The steps depend on order: glyph and vertex data must
// be in place before the passes, and indices_ must be built with the same skipping that the batch
// loop applies.
void GlRenderer::Draw(const DrawList& list, int fbW, int fbH, int screenW, int screenH) {
  drawCalls_ = 0;
  if (!program_) return;
  glBindVertexArray(vao_);
  // Other GL code may have bound a different program since the last frame, so the first Use has to
  // bind again.
  current_ = nullptr;
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha gets its own factors so that a render texture collects true coverage: a sprite of alpha
  // 0.5 over a clear texel stores 0.5, where the colour factors would store 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  // Glyph pages the text layout filled since the last frame.
  if (fonts_) {
    auto& pages = fonts_->pages();
    while (glyphPages_.size() < pages.size()) {
      unsigned t = 0;
      glGenTextures(1, &t);
      glBindTexture(GL_TEXTURE_2D, t);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, SdlFonts::kPageSize, SdlFonts::kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glyphPages_.push_back(t);
    }
    // Glyph pages have one byte per texel, so their rows are tightly packed and need not be a
    // multiple of four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (std::size_t i = 0; i < pages.size(); ++i)
      if (pages[i].dirty) {
        glBindTexture(GL_TEXTURE_2D, glyphPages_[i]);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, SdlFonts::kPageSize, SdlFonts::kPageSize, GL_RED, GL_UNSIGNED_BYTE,
                        pages[i].pixels.data());
        pages[i].dirty = false;
      }
    // Back to GL's default, since this is context state that other uploads see.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  }

  // Every vertex of the frame in one upload; indices follow the sorted order.
  const auto& verts = list.vertices();
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t vBytes = verts.size() * sizeof(DrawVertex);
  if (vBytes > vboBytes_) {
    // Twice the need is reserved, so a slowly growing scene does not reallocate every frame: 100
    // bytes reserve 200, and the next growth comes past 200.
    vboBytes_ = vBytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
  }
  if (vBytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vBytes), verts.data());
  // Items that leave no pixel are left out: a clear full-screen panel would cost a
  // screen of fragments on a software rasterizer.
  indices_.clear();
  // One flag per item over all passes in order, hidden ones included, whereas indices_ holds the
  // visible items alone. The pass loop needs both countings.
  shown_.clear();
  const bool drawClear = RenderSystem::DrawsClearItems();
  for (const DrawPass& pass : list.passes())
    for (std::size_t i = 0; i < pass.size(); ++i) {
      const DrawItem& item = pass.Sorted(i);
      shown_.push_back(drawClear || pass.Shows(item));
      if (!shown_.back()) continue;
      // An item's indices count from its own first vertex: with firstVertex 8, indices 0, 1, 2
      // become 8, 9, 10. That lets items from different places share one draw call.
      for (std::uint32_t k : pass.Indices(item)) indices_.push_back(k + item.firstVertex);
    }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const std::size_t iBytes = indices_.size() * sizeof(std::uint32_t);
  if (iBytes > iboBytes_) {
    iboBytes_ = iBytes * 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboBytes_), nullptr, GL_STREAM_DRAW);
  }
  if (iBytes) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(iBytes), indices_.data());

  // Framebuffers of render textures that are gone (a model released its texture).
  if (++frames_ % 120 == 0)
    for (auto it = targets_.begin(); it != targets_.end();) {
      if (RenderTexture::IsLive(it->first)) {
        ++it;
        continue;
      }
      glDeleteFramebuffers(1, &it->second.fbo);
      glDeleteTextures(1, &it->second.color);
      glDeleteRenderbuffers(1, &it->second.depth);
      it = targets_.erase(it);
    }

  // The screen starts black: a frame without a camera shows nothing rather than last frame's leftovers.
  const unsigned screenFbo = ScreenFramebuffer(fbW, fbH);
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
  // glClear obeys the scissor box, so it is off while the whole frame is cleared. Inside a pass it
  // is on, which confines that pass's clear to its viewport.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, fbW, fbH);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  std::size_t cursor = 0;  // into indices_
  std::size_t passFirst = 0;  // the pass's first item in shown_
  for (const DrawPass& pass : list.passes()) {
    const std::uint8_t* shown = shown_.data() + passFirst;
    passFirst += pass.size();
    // Screen pixels to framebuffer pixels (1:1 unless the game lowered its resolution).
    float kx = 1, ky = 1;
    if (pass.target) {
      Target& t = TargetFor(*pass.target);
      glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
      if (screenW > 0 && screenH > 0) {
        kx = static_cast<float>(fbW) / screenW;
        ky = static_cast<float>(fbH) / screenH;
      }
    }
    // Rounds the edges rather than the width, so neighbours meet without a gap or overlap. At kx =
    // 0.5, x 3 to 6 becomes 2 to 3, and a rectangle starting at 6 starts at 3. An inverted
    // rectangle gets size 0, as GL rejects negative sizes.
    auto box = [&](const Rect& r, void (*fn)(GLint, GLint, GLsizei, GLsizei)) {
      const int x0 = static_cast<int>(std::lround(r.x * kx)), y0 = static_cast<int>(std::lround(r.y * ky));
      const int x1 = static_cast<int>(std::lround(r.xMax() * kx)), y1 = static_cast<int>(std::lround(r.yMax() * ky));
      fn(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    };
    const Rect& vp = pass.viewport;
    box(vp, [](GLint x, GLint y, GLsizei w, GLsizei h) { glViewport(x, y, w, h); });
    glEnable(GL_SCISSOR_TEST);
    box(vp, [](GLint x, GLint y, GLsizei w, GLsizei h) { glScissor(x, y, w, h); });
    if (pass.clearColor || pass.clearDepth) {
      glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
      glClear((pass.clearColor ? GL_COLOR_BUFFER_BIT : 0) | (pass.clearDepth ? GL_DEPTH_BUFFER_BIT : 0));
    }
    // What every program of this pass is given when first used in it.
    ++passSerial_;
    float viewProjection[16], shadowMatrix[16];
    ToGl(pass.viewProjection, viewProjection);
    if (pass.shadowMap) ToGl(pass.shadowMatrix, shadowMatrix);
    // Uniform values stay with their program, so matrices are sent once per program and pass. When
    // batches alternate between two programs, the second visit to either sends nothing; the next
    // pass has a new serial and sends its own.
    auto use = [&](unsigned features) {
      Program* p = Use(features);
      if (p && p->passSerial != passSerial_) {
        p->passSerial = passSerial_;
        glUniformMatrix4fv(p->uViewProjection, 1, GL_FALSE, viewProjection);
        if (features & kClipPlane) glUniform4f(p->uClipPlane, pass.clipPlane.x, pass.clipPlane.y, pass.clipPlane.z, pass.clipPlane.w);
        if (features & kShadow) glUniformMatrix4fv(p->uShadowMatrix, 1, GL_FALSE, shadowMatrix);
      }
      return p;
    };
    const unsigned passFeatures = (pass.useClipPlane ? kClipPlane : 0u) | (pass.depthOnly ? kDepthOnly : 0u);
    // A depth pass keeps the nearest caster per texel: depth test, no blending.
    if (pass.depthOnly) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LESS);
      glDisable(GL_BLEND);
    }
    if (pass.shadowMap) {
      // Fetched while unit 0 is active: creating the target binds textures, and that should not
      // disturb unit 1. The return to unit 0 afterwards matters too, as every later bind relies on
      // it.
      const unsigned map = TargetFor(*pass.shadowMap).color;
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, map);
      glActiveTexture(GL_TEXTURE0);
    }

    std::size_t i = 0;
    while (i < pass.size()) {
      if (!shown[i]) {
        // A hidden item has no entries in indices_, so cursor stays where it is.
        ++i;
        continue;
      }
      // A batch: consecutive items that draw alike (those left out between them break nothing).
      const DrawState& first = pass.Sorted(i).state;
      std::size_t count = pass.Sorted(i).indexCount;
      std::size_t j = i + 1;
      while (j < pass.size()) {
        if (!shown[j]) {
          ++j;
          continue;
        }
        const DrawState& s = pass.Sorted(j).state;
        // Clip rectangles and screen UV values are compared only when in use; leftovers in unused
        // fields do not split a batch. Any other difference would need a state change between the
        // items, so it ends the batch.
        if (!(s.texture == first.texture) || s.shader != first.shader || s.clip != first.clip ||
            (s.clip && s.clipRect != first.clipRect) || s.screenUv != first.screenUv ||
            (s.screenUv && !(s.screenUvST == first.screenUvST)) || s.receiveShadows != first.receiveShadows)
          break;
        count += pass.Sorted(j).indexCount;
        ++j;
      }
      // Set for every batch, since the previous one may have left a narrower box.
      box(first.clip ? first.clipRect : vp, [](GLint x, GLint y, GLsizei w, GLsizei h) { glScissor(x, y, w, h); });
      glBindTexture(GL_TEXTURE_2D, TextureFor(first.texture));
      // A depth pass samples too: its casters' clear texels are cut.
      unsigned features = passFeatures;
      // Glyph pages keep coverage in the red channel, which the shader turns into white with that
      // alpha. The placeholder for a missing texture has real colours and is sampled as it is.
      if (first.texture.glyphPage >= 0 && !first.texture.missing) features |= kCoverage;
      if (first.screenUv) features |= kScreenUv;
      if (first.receiveShadows && pass.shadowMap && !pass.depthOnly) features |= kShadow;
      Program* program = use(features);
      if (program && first.screenUv) {
        const Vector4& st = first.screenUvST;
        // Sent per batch, not per pass, because two batches can share a program and differ in
        // these values. The viewport is scaled as gl_FragCoord counts framebuffer pixels.
        glUniform4f(program->uScreenST, st.x, st.y, st.z, st.w);
        glUniform4f(program->uViewport, vp.x * kx, vp.y * ky, vp.width * kx, vp.height * ky);
      }
      if (count && program) {
        glDrawElements(GL_TRIANGLES, static_cast<int>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(cursor * sizeof(std::uint32_t)));
        ++drawCalls_;
      }
      // Advances even when no program could be built; otherwise later batches would draw this
      // one's indices. The draw call takes a byte offset, so cursor 6 starts at byte 24.
      cursor += count;
      i = j;
    }
    // Undone here because the next pass expects blending and painter's order, without a depth
    // test.
    if (pass.depthOnly) {
      glDisable(GL_DEPTH_TEST);
      glEnable(GL_BLEND);
    }
  }
  // Left on, the last batch's box would also clip the copy in PresentTo.
  glDisable(GL_SCISSOR_TEST);
  // Left bound, so overlays (the developer window) draw into the same frame.
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
  glViewport(0, 0, fbW, fbH);
}

// Reads the last drawn frame as RGBA with the top row first. GL delivers the bottom row first, so
// for h = 720 output row 0 comes from raw row 719. A size of zero or less returns false and leaves
// rgba untouched.
bool GlRenderer::ReadScreen(int w, int h, std::vector<std::uint8_t>& rgba) {
  if (w <= 0 || h <= 0) return false;
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(w) * h * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  rgba.resize(raw.size());
  for (int y = 0; y < h; ++y)
    std::memcpy(rgba.data() + static_cast<std::size_t>(y) * w * 4, raw.data() + static_cast<std::size_t>(h - 1 - y) * w * 4,
                static_cast<std::size_t>(w) * 4);
  return true;
}

}  // namespace engine
