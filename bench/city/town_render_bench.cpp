// The sample town's window frame under the machine's GL (Mesa's llvmpipe where
// there is no GPU; run with SDL_VIDEODRIVER=offscreen, or under Xvfb), in one run:
//  - TownWindowFrame: a whole frame as the game runs it (the game's frame, its
//    draw list drawn by our renderer into its framebuffer, blitted to the window);
//    unseen:1 draws every camera into a texture whether or not anything shows it
//    (as the renderer did), unseen:0 only those whose texture is shown;
//  - TownReplay/ours: one frame's draw list, held still, drawn again by our renderer
//    (vertex upload, batching, every pass, the blit);
//  - TownReplay/raw: the same list through a minimal raw GL loop prepared once:
//    the same decoded textures, the same quads in the same order and passes, into
//    a framebuffer of the same size blitted to the window.
//  - CityWindowFrame: a city of 1,000 items and 30 walking characters, each with
//    its model camera, in a window: unseen:1 films every model, unseen:0 only
//    those whose picture is in view.
// Each ends with glFinish. The raw row's ours_over_raw and frame_over_raw are the
// ours row's and the whole frame's time over its own, in this run.
#include <benchmark/benchmark.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "bench/city/CityScene.h"
#include "bench/city/TownScene.h"
#include "bench/common/AllocationCount.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlFonts.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Asset.h"

namespace {
using namespace engine;

struct WindowTown {
  SdlWindow window;
  std::unique_ptr<bench::TownScene> town;
  std::string error;
  WindowTown() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    town = std::make_unique<bench::TownScene>([this] {
      if (!window.Open({.title = "town", .width = 1280, .height = 720, .vsync = false, .hidden = true}))
        error = "no window: " + window.error();
    });
    if (error.empty()) error = town->error;
  }
};

WindowTown& Town() {
  static WindowTown t;
  return t;
}

double gFrameSeconds = 0, gOursSeconds = 0, gRawSeconds = 0;

void BM_TownWindowFrame(benchmark::State& state) {
  WindowTown& t = Town();
  if (!t.error.empty()) {
    state.SkipWithError(t.error.c_str());
    return;
  }
  RenderSystem::SetDrawUnseenTargets(state.range(0) != 0);
  for (int i = 0; i < 10; ++i) t.town->backend.Frame();
  glFinish();
  long long allocs = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const long long before = bench::Allocations();
    t.town->backend.Frame();
    t.window.Present();
    glFinish();
    allocs += bench::Allocations() - before;
  }
  if (state.range(0) == 0)
    gFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                    static_cast<double>(state.iterations());
  RenderSystem::SetDrawUnseenTargets(false);
  const DrawList& list = RenderSystem::LastFrame();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["passes"] = static_cast<double>(list.passes().size());
  state.counters["items"] = static_cast<double>(list.ItemCount());
  state.counters["draw_calls"] = t.window.drawCalls();
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TownWindowFrame)->ArgName("unseen")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_TownReplayOurs(benchmark::State& state) {
  WindowTown& t = Town();
  if (!t.error.empty()) {
    state.SkipWithError(t.error.c_str());
    return;
  }
  const DrawList& list = RenderSystem::LastFrame();
  GlRenderer& gl = t.window.renderer();
  const int w = t.window.drawableWidth(), h = t.window.drawableHeight();
  for (int i = 0; i < 3; ++i) {
    gl.Draw(list, w, h, Screen::width(), Screen::height());
    gl.PresentTo(w, h);
  }
  glFinish();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    gl.Draw(list, w, h, Screen::width(), Screen::height());
    gl.PresentTo(w, h);
    t.window.Present();
    glFinish();
  }
  gOursSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                 static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = gl.drawCalls();
}
BENCHMARK(BM_TownReplayOurs)->Name("TownReplay/ours")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The raw loop's copy of the frame.
struct RawFrame {
  struct Batch {
    unsigned texture;
    bool coverage;
    bool clip;
    Rect clipRect;
    int first, count;
  };
  struct Pass {
    unsigned fbo;
    int w, h;
    Rect viewport;
    bool clearColor, clearDepth, depthOnly;
    Color background;
    float matrix[16];
    std::vector<Batch> batches;
  };
  struct Target {
    unsigned fbo = 0, color = 0, depth = 0;
  };
  std::vector<Pass> passes;
  std::map<const RenderTexture*, Target> targets;
  std::map<const Texture2D*, unsigned> images;
  std::vector<unsigned> glyphs;
  Target screen;
  unsigned program = 0, vao = 0, vbo = 0, ibo = 0, white = 0;
  int uMatrix = -1, uCoverage = -1, uDepthOnly = -1;
  int w = 0, h = 0;

  static unsigned Texture(int tw, int th, const void* rgba) {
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
  static Target Framebuffer(int tw, int th) {
    Target t;
    t.color = Texture(tw, th, nullptr);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, tw, th);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    return t;
  }
  Target& TargetOf(const RenderTexture* rt) {
    auto it = targets.find(rt);
    if (it != targets.end()) return it->second;
    Target& t = targets[rt] = Framebuffer(rt->width(), rt->height());
    if (!rt->pixels().empty()) {
      glBindTexture(GL_TEXTURE_2D, t.color);
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, rt->width(), rt->height(), GL_RGBA, GL_UNSIGNED_BYTE, rt->pixels().data());
    }
    return t;
  }
  unsigned TextureOf(const TextureBinding& b) {
    if (b.target) return TargetOf(b.target).color;
    if (b.glyphPage >= 0 && b.glyphPage < static_cast<int>(glyphs.size())) return glyphs[b.glyphPage];
    if (!b.image) return white;
    auto it = images.find(b.image);
    if (it != images.end()) return it->second;
    unsigned tex = white;
    const auto& bytes = b.image->encoded();
    if (SDL_Surface* s = bytes.empty() ? nullptr : IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1)) {
      if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0)) {
        std::vector<std::uint32_t> flipped(static_cast<std::size_t>(rgba->w) * rgba->h);
        for (int y = 0; y < rgba->h; ++y)
          std::memcpy(flipped.data() + static_cast<std::size_t>(rgba->h - 1 - y) * rgba->w,
                      static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4);
        tex = Texture(rgba->w, rgba->h, flipped.data());
        SDL_FreeSurface(rgba);
      }
      SDL_FreeSurface(s);
    }
    images[b.image] = tex;
    return tex;
  }

  bool Prepare(const DrawList& list, SdlFonts* fonts, int width, int height) {
    w = width;
    h = height;
    const char* vs = "#version 330 core\nlayout(location=0) in vec3 p; layout(location=1) in vec2 uv; layout(location=2) in vec4 c;"
                     "uniform mat4 m; out vec2 u; out vec4 col; void main(){u=uv; col=c; gl_Position=m*vec4(p,1);}";
    const char* fs = "#version 330 core\nin vec2 u; in vec4 col; uniform sampler2D t; uniform int cov; uniform int depthOnly; out vec4 o;"
                     "void main(){ if (depthOnly != 0) { o = vec4(gl_FragCoord.z); return; }"
                     " vec4 s = texture(t,u); o = (cov != 0 ? vec4(1,1,1,s.r) : s) * col; }";
    auto compile = [](GLenum type, const char* src) {
      unsigned s = glCreateShader(type);
      glShaderSource(s, 1, &src, nullptr);
      glCompileShader(s);
      return s;
    };
    program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vs));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fs));
    glLinkProgram(program);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) return false;
    uMatrix = glGetUniformLocation(program, "m");
    uCoverage = glGetUniformLocation(program, "cov");
    uDepthOnly = glGetUniformLocation(program, "depthOnly");
    const std::uint32_t one = 0xffffffffu;
    white = Texture(1, 1, &one);
    if (fonts)
      for (const auto& page : fonts->pages()) {
        unsigned t;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, SdlFonts::kPageSize, SdlFonts::kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE, page.pixels.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glyphs.push_back(t);
      }
    screen = Framebuffer(w, h);

    std::vector<std::uint32_t> indices;
    for (const DrawPass& pass : list.passes()) {
      Pass& p = passes.emplace_back();
      if (pass.target) {
        p.fbo = TargetOf(pass.target).fbo;
        p.w = pass.target->width();
        p.h = pass.target->height();
      } else {
        p.fbo = screen.fbo;
        p.w = w;
        p.h = h;
      }
      p.viewport = pass.viewport;
      p.clearColor = pass.clearColor;
      p.clearDepth = pass.clearDepth;
      p.depthOnly = pass.depthOnly;
      p.background = pass.background;
      for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) p.matrix[c * 4 + r] = pass.viewProjection.m[r][c];
      for (std::size_t i = 0; i < pass.size(); ++i) {
        const DrawItem& item = pass.Sorted(i);
        const unsigned tex = TextureOf(item.state.texture);
        const bool coverage = item.state.texture.glyphPage >= 0;
        if (p.batches.empty() || p.batches.back().texture != tex || p.batches.back().coverage != coverage ||
            p.batches.back().clip != item.state.clip || (item.state.clip && p.batches.back().clipRect != item.state.clipRect))
          p.batches.push_back({tex, coverage, item.state.clip, item.state.clipRect, static_cast<int>(indices.size()), 0});
        for (std::uint32_t k : pass.Indices(item)) indices.push_back(k + item.firstVertex);
        p.batches.back().count += static_cast<int>(item.indexCount);
      }
    }
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(DrawVertex)), list.vertices().data(), GL_STATIC_DRAW);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), reinterpret_cast<void*>(offsetof(DrawVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), reinterpret_cast<void*>(offsetof(DrawVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DrawVertex), reinterpret_cast<void*>(offsetof(DrawVertex, color)));
    return true;
  }

  void Draw() {
    glUseProgram(program);
    glBindVertexArray(vao);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    for (const Pass& p : passes) {
      glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
      const Rect& v = p.viewport;
      glViewport(static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.width), static_cast<int>(v.height));
      glScissor(static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.width), static_cast<int>(v.height));
      if (p.clearColor || p.clearDepth) {
        glClearColor(p.background.r, p.background.g, p.background.b, p.background.a);
        glClear((p.clearColor ? GL_COLOR_BUFFER_BIT : 0) | (p.clearDepth ? GL_DEPTH_BUFFER_BIT : 0));
      }
      glUniformMatrix4fv(uMatrix, 1, GL_FALSE, p.matrix);
      glUniform1i(uDepthOnly, p.depthOnly ? 1 : 0);
      if (p.depthOnly) {
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
      }
      for (const Batch& b : p.batches) {
        const Rect& r = b.clip ? b.clipRect : v;
        glScissor(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height));
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glUniform1i(uCoverage, b.coverage ? 1 : 0);
        glDrawElements(GL_TRIANGLES, b.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<std::size_t>(b.first) * 4));
      }
      if (p.depthOnly) {
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
      }
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  std::size_t DrawCalls() const {
    std::size_t n = 0;
    for (const Pass& p : passes) n += p.batches.size();
    return n;
  }
};

void BM_TownReplayRaw(benchmark::State& state) {
  WindowTown& t = Town();
  if (!t.error.empty()) {
    state.SkipWithError(t.error.c_str());
    return;
  }
  RawFrame raw;
  if (!raw.Prepare(RenderSystem::LastFrame(), t.window.fonts(), t.window.drawableWidth(), t.window.drawableHeight())) {
    state.SkipWithError("the raw loop's shader does not build");
    return;
  }
  for (int i = 0; i < 3; ++i) raw.Draw();
  glFinish();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    raw.Draw();
    t.window.Present();
    glFinish();
  }
  gRawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = static_cast<double>(raw.DrawCalls());
  if (gOursSeconds > 0) state.counters["ours_over_raw"] = gOursSeconds / gRawSeconds;
  if (gFrameSeconds > 0) state.counters["frame_over_raw"] = gFrameSeconds / gRawSeconds;
}
BENCHMARK(BM_TownReplayRaw)->Name("TownReplay/raw")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_CityWindowFrame(benchmark::State& state) {
  // After the town's rows: one window at a time.
  Town().town.reset();
  Town().window.Close();
  SdlWindow window;
  std::string error;
  bench::CityScene city(1000 - bench::kWalkers, [&] {
    if (!window.Open({.title = "city", .width = 1280, .height = 720, .vsync = false, .hidden = true}))
      error = "no window: " + window.error();
  });
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  RenderSystem::SetDrawUnseenTargets(state.range(0) != 0);
  for (int i = 0; i < 10; ++i) city.Frame();
  glFinish();
  for (auto _ : state) {
    state.PauseTiming();
    city.RestartWalks();
    state.ResumeTiming();
    city.Frame();
    window.Present();
    glFinish();
  }
  RenderSystem::SetDrawUnseenTargets(false);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["passes"] = static_cast<double>(RenderSystem::LastFrame().passes().size());
  state.counters["draw_calls"] = window.drawCalls();
}
BENCHMARK(BM_CityWindowFrame)->ArgName("unseen")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
