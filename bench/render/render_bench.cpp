// 2,000 textured sprite quads over 8 textures at 1280x720 offscreen: our renderer
// (submit, sort, batch, draw into its frame's framebuffer, the blit to the window,
// glFinish) beside a raw GL loop drawing the same quads from one prepared vertex
// buffer into a framebuffer of the same size, blitted the same way, in one run. Allocations are counted by
// bench/common's counting operator new.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "bench/common/AllocationCount.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"


namespace {
using namespace engine;

// Both benchmarks use these sizes for the window, the raw loop's framebuffer and the blit, so they
// fill the same number of pixels. 2000 quads over 8 textures gives 250 quads per texture.
constexpr int kW = 1280, kH = 720, kQuads = 2000, kTextures = 8;

// The window is declared after the backend and the textures after the window, so destruction runs
// the other way: textures go first, while the window still exists. If the window cannot open, the
// constructor returns early and ok stays false, which both benchmarks check before drawing.
struct Scene {
  HeadlessBackend backend;
  SdlWindow window;
  std::vector<std::shared_ptr<Texture2D>> textures;
  bool ok = false;

  Scene() {
    // The last argument 0 keeps a driver already set in the environment. This has to come before
    // the window opens, because SDL reads the variable when its video part starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    backend.Init({.screenWidth = kW, .screenHeight = kH});
    if (!window.Open({.title = "bench", .width = kW, .height = kH, .vsync = false, .hidden = true})) return;
    for (int t = 0; t < kTextures; ++t) {
      std::vector<std::uint8_t> rgba(64 * 64 * 4);
      for (int i = 0; i < 64 * 64; ++i) {
        // The cast wraps modulo 256: texture 6 gets red 240, texture 7 gets 280 - 256 = 24, so the
        // eight reds still differ.
        rgba[i * 4 + 0] = static_cast<std::uint8_t>(40 * t);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(i % 64 * 4);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(255 - 30 * t);
        rgba[i * 4 + 3] = 255;
      }
      const auto file = std::filesystem::temp_directory_path() / ("render-bench-" + std::to_string(t) + ".png");
      SdlWindow::WritePng(file, rgba.data(), 64, 64);
      std::ifstream in(file, std::ios::binary);
      // The empty braces become the end-of-stream iterator, so the whole file is in memory before
      // it is removed.
      std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
      std::filesystem::remove(file);
      textures.push_back(std::make_shared<Texture2D>("t" + std::to_string(t), 64, 64, std::move(bytes)));
    }
    auto cam = SceneObject::Create("Main Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    auto* c = cam->AddComponent<Camera>();
    c->orthographic = true;
    // 720 / 200 = 3.6, the bound of the y range below, and 3.6 * 1280 / 720 = 6.4 is the bound of
    // the x range: the two must change together with the window size.
    c->orthographicSize = kH / 200.0f;
    // A fixed seed gives the same layout on each run of the same build, so timings can be compared
    // between runs.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-6.4f, 6.4f), y(-3.6f, 3.6f), z(-1, 1);
    for (int i = 0; i < kQuads; ++i) {
      auto go = SceneObject::Create("q");
      go->GetTransform().SetPosition({x(rng), y(rng), z(rng)});
      auto* r = go->AddComponent<SpriteRenderer>();
      const int t = i % kTextures;
      r->sprite = std::make_shared<Sprite>("s", textures[t], SpriteRect{0, 0, 64, 64});
      r->sortingOrder = t;  // one order per texture: the sorted list batches by texture
    }
    ok = true;
  }
};

// Built on the first call and then shared, so both benchmarks draw the same quads in the same GL
// context. A failed window is remembered too, and both are then skipped.
Scene& TheScene() {
  static Scene s;
  return s;
}

void BM_OurRenderer(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.ok) {
    state.SkipWithError("no offscreen window");
    return;
  }
  for (int i = 0; i < 5; ++i) RenderSystem::BuildFrame();  // textures uploaded, storage grown
  // Waits for the warm-up frames' GPU work, which would otherwise be charged to the first timed
  // frame.
  glFinish();
  std::size_t allocs = 0;
  for (auto _ : state) {
    const std::size_t before = bench::Allocations();
    RenderSystem::BuildFrame();  // submit, sort, and the presenter draws
    // Without this wait only the issuing of commands would be timed, not the drawing itself.
    glFinish();
    allocs += bench::Allocations() - before;
  }
  state.counters["draw_calls"] = s.window.drawCalls();
  // An average over the timed frames: one allocation in 1,000 frames shows as 0.001, not as zero.
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["quads"] = kQuads;
}
BENCHMARK(BM_OurRenderer)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RawGlLoop(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.ok) {
    state.SkipWithError("no offscreen window");
    return;
  }
  // The same quads, grouped by texture once, in one prepared buffer.
  RenderSystem::BuildFrame();
  // The list is taken from the frame built just above, and no further frame is built in this
  // function while the references are in use.
  const DrawList& list = RenderSystem::LastFrame();
  const DrawPass& pass = list.passes()[0];
  std::vector<DrawVertex> verts;
  std::vector<std::uint32_t> idx;
  std::vector<std::pair<const Texture2D*, int>> groups;
  for (std::size_t i = 0; i < pass.size(); ++i) {
    const DrawItem& it = pass.Sorted(i);
    // Only the last group is compared, so this relies on the sorted order keeping a texture's
    // items together; a texture that came back later would open a second group and cost another
    // draw call.
    if (groups.empty() || groups.back().first != it.state.texture.image) groups.push_back({it.state.texture.image, 0});
    // Indices are relative to their own item, so each is shifted by the vertices already stored.
    // With four vertices per item, the third item's base is 8 and its index 2 becomes 10.
    const auto base = static_cast<std::uint32_t>(verts.size());
    for (const auto& v : pass.Vertices(it)) verts.push_back(v);
    for (auto k : pass.Indices(it)) idx.push_back(base + k);
    groups.back().second += static_cast<int>(it.indexCount);
  }
  const char* vsSrc = "#version 330 core\nlayout(location=0) in vec3 p; layout(location=1) in vec2 uv; layout(location=2) in vec4 c;"
                      "uniform mat4 m; out vec2 u; out vec4 col; void main(){u=uv; col=c; gl_Position=m*vec4(p,1);}";
  const char* fsSrc = "#version 330 core\nin vec2 u; in vec4 col; uniform sampler2D t; out vec4 o; void main(){o=texture(t,u)*col;}";
  auto compile = [](GLenum type, const char* src) {
    GLuint sh = glCreateShader(type);
    glShaderSource(sh, 1, &src, nullptr);
    glCompileShader(sh);
    return sh;
  };
  GLuint prog = glCreateProgram();
  glAttachShader(prog, compile(GL_VERTEX_SHADER, vsSrc));
  glAttachShader(prog, compile(GL_FRAGMENT_SHADER, fsSrc));
  glLinkProgram(prog);
  GLuint vao, vbo, ibo;
  glGenVertexArrays(1, &vao);
  // Bound before the buffers because the vertex array records the index buffer binding and the
  // attribute layout; the timed loop then only has to bind this one object.
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(DrawVertex), verts.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * 4, idx.data(), GL_STATIC_DRAW);
  // Must run while both the vertex array and the vertex buffer are bound, since attribute pointers
  // capture the current array buffer.
  DescribeDrawVertices();
  // The raw loop samples textures of its own, uploaded once.
  std::vector<GLuint> texs(groups.size());
  glGenTextures(static_cast<int>(texs.size()), texs.data());
  std::vector<std::uint32_t> pixels(64 * 64, 0xff8040ffu);
  for (GLuint t : texs) {
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Only level 0 is uploaded, and the default minifying filter expects mipmaps, so without this
    // line the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  float m[16];
  // Copies the row-and-column matrix into the column-major order GL expects: the element at row 0,
  // column 3 lands in m[12]. That is why the uniform upload passes GL_FALSE for transpose.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) m[c * 4 + r] = pass.viewProjection.m[r][c];
  // The same target as ours: a colour texture and depth of the window's size, then the blit.
  GLuint fbo, color, depth;
  glGenTextures(1, &color);
  glBindTexture(GL_TEXTURE_2D, color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kW, kH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kW, kH);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  for (auto _ : state) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, kW, kH);
    glClearColor(0.2f, 0.3f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(prog);
    glUniformMatrix4fv(glGetUniformLocation(prog, "m"), 1, GL_FALSE, m);
    glBindVertexArray(vao);
    // Counted in indices and multiplied by 4 for the byte offset GL wants. If the first group held
    // 1,500 indices, the second would start at byte 6,000.
    std::size_t offset = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      glBindTexture(GL_TEXTURE_2D, texs[g]);
      glDrawElements(GL_TRIANGLES, groups[g].second, GL_UNSIGNED_INT, reinterpret_cast<void*>(offset * 4));
      offset += groups[g].second;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and destination rectangles are equal, so pixels are copied one to one without
    // scaling.
    glBlitFramebuffer(0, 0, kW, kH, 0, 0, kW, kH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glFinish();
  }
  glDeleteFramebuffers(1, &fbo);
  glDeleteTextures(1, &color);
  glDeleteRenderbuffers(1, &depth);
  // Each group is drawn by one glDrawElements call, so the group count is the number of draws per
  // frame.
  state.counters["draw_calls"] = static_cast<double>(groups.size());
  glDeleteTextures(static_cast<int>(texs.size()), texs.data());
  glDeleteBuffers(1, &vbo);
  glDeleteBuffers(1, &ibo);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(prog);
}
// Wall-clock time is used because waiting in glFinish may take little CPU time.
BENCHMARK(BM_RawGlLoop)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
