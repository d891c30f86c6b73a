#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {
struct SourceEntry {
  int order;
  DrawSource* source;
};

// A renderer as this frame's passes see it: taken once per frame, so a pass
// walks only the layers its camera sees and tests boxes without touching the
// renderers it leaves out (the city has a camera per character model).
struct FrameRenderer {
  std::uint32_t order;  // place in Renderer::Enabled(): passes submit in that order
  bool culls;
  Bounds bounds;
};

struct State {
  bool installed = false;
  std::array<std::vector<FrameRenderer>, 32> byLayer;  // reused every frame
  std::vector<std::uint32_t> picked;                     // one pass's renderers, by order
  std::uint64_t sweptAt = 0;  // Renderer::ListChanges() when byLayer was taken
  bool swept = false;
  DrawList list;
  std::vector<Camera*> cameras;  // reused every frame
  std::vector<SourceEntry> overlay, cameraSources;
  RenderSystem::Presenter presenter;
  unsigned frames = 0;
  bool building = false;
  std::vector<Ref<Camera>> asked;  // Render() outside the render phase: drawn next frame
  int preRenderDepth = 0;
  bool everyFrame = true;
  std::int64_t builtAt = -1;  // frame count when the list was last built
  // This frame's passes that are drawn, the textures they sample, the cameras
  // into textures already built, the passes' draw order (all reused).
  std::vector<char> keep, built, visited;
  std::vector<const RenderTexture*> sampled;
  std::vector<std::uint32_t> order;
  bool drawUnseen = false;
  bool drawClear = false;
};

State& S() {
  static State s;
  return s;
}

void Insert(std::vector<SourceEntry>& list, DrawSource* source, int order) {
  for (auto& e : list)
    if (e.source == source) return;
  auto it = std::upper_bound(list.begin(), list.end(), order,
                             [](int o, const SourceEntry& e) { return o < e.order; });
  list.insert(it, {order, source});
}

void Submit(std::vector<SourceEntry>& list, DrawPass& pass) {
  // Index access: a source may remove itself (or another) while submitting.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].source) list[i].source->SubmitDraws(pass);
  std::erase_if(list, [](const SourceEntry& e) { return e.source == nullptr; });
}
}  // namespace

void RenderSystem::EnsureInstalled() {
  auto& s = S();
  if (s.installed) return;
  s.installed = true;
  Runtime::AddPhaseHook(FramePhase::Render, [] {
    auto& st = S();
    if (st.everyFrame || st.presenter) {
      BuildFrame();
    } else {
      // Nothing shows this frame: its list is built only if someone reads it.
      st.asked.clear();
      st.builtAt = -1;
    }
  });
  Runtime::AddResetHook([] {
    S().list.Clear();
    S().builtAt = -1;
    S().everyFrame = true;
    S().drawUnseen = false;
    S().drawClear = false;
    RenderTexture::ClearPool();
  }, 100);
}

void RenderSystem::AddOverlaySource(DrawSource* source, int order) {
  EnsureInstalled();
  if (source) Insert(S().overlay, source, order);
}

void RenderSystem::AddCameraSource(DrawSource* source, int order) {
  EnsureInstalled();
  if (source) Insert(S().cameraSources, source, order);
}

void RenderSystem::RemoveSource(DrawSource* source) {
  for (auto* list : {&S().overlay, &S().cameraSources})
    for (auto& e : *list)
      if (e.source == source) e.source = nullptr;
}

const DrawList& RenderSystem::LastFrame() {
  auto& s = S();
  if (!s.everyFrame && !s.presenter && !s.building && s.builtAt != Time::frameCount()) BuildFrame();
  return s.list;
}

void RenderSystem::SetBuildEveryFrame(bool every) { S().everyFrame = every; }
void RenderSystem::SetDrawUnseenTargets(bool draw) { S().drawUnseen = draw; }
void RenderSystem::SetDrawClearItems(bool draw) { S().drawClear = draw; }
bool RenderSystem::DrawsClearItems() { return S().drawClear; }
unsigned RenderSystem::FrameCount() { return S().frames; }

RenderSystem::Presenter RenderSystem::SetPresenter(Presenter presenter) {
  Presenter old = std::move(S().presenter);
  S().presenter = std::move(presenter);
  return old;
}

namespace {
// The four sides of a pass's view as planes in world space (clip x and y
// within -w..w), widened by a thousandth of the view so that a box just
// touching the frame's edge stays in. Near and far are not tested: a map seen
// from above gains nothing by them.
class ViewSides {
 public:
  explicit ViewSides(const Matrix4x4& vp) {
    constexpr float kSlack = 1.001f;
    for (int axis = 0; axis < 2; ++axis)
      for (int sign = 0; sign < 2; ++sign) {
        float* p = planes_[axis * 2 + sign];
        const float s = sign ? -1.0f : 1.0f;
        for (int k = 0; k < 4; ++k) p[k] = vp.m[3][k] * kSlack + s * vp.m[axis][k];
      }
  }
  // False only when the whole box is outside one side.
  bool Overlaps(const Bounds& b) const {
    for (const float* p : planes_) {
      const float centre = p[0] * b.center.x + p[1] * b.center.y + p[2] * b.center.z + p[3];
      const float reach = std::fabs(p[0]) * b.extents.x + std::fabs(p[1]) * b.extents.y + std::fabs(p[2]) * b.extents.z;
      if (centre + reach < 0) return false;
    }
    return true;
  }

 private:
  float planes_[4][4];
};

// This frame's renderers by layer, with their boxes. Taken once for all the
// frame's passes: a camera's pre-render listener moves cameras, not what they draw.
void SweepRenderers() {
  constexpr std::uint32_t kAhead = 12;
  auto& s = S();
  for (auto& layer : s.byLayer) layer.clear();
  const auto enabled = Renderer::Enabled();
  for (std::uint32_t i = 0; i < enabled.size(); ++i) {
    // What a renderer keeps is in the renderer, which lies anywhere: fetch
    // the next ones while this one is read.
    if (i + kAhead < enabled.size()) {
      const char* next = reinterpret_cast<const char*>(enabled[i + kAhead]);
      for (std::size_t line = 0; line < sizeof(SpriteRenderer); line += 64) __builtin_prefetch(next + line);
    }
    Renderer* r = enabled[i];
    r->RefreshView();
    const int layer = r->ViewLayer();
    if (layer < 0 || layer > 31) continue;
    FrameRenderer& f = s.byLayer[layer].emplace_back();
    f.order = i;
    f.culls = r->CullsToView();
    f.bounds = r->ViewBounds();
  }
  s.sweptAt = Renderer::ListChanges();
  s.swept = true;
}

// Whether a light's depth pass into `map` is drawn (or may be) this frame.
bool DepthPassDraws(const RenderTexture* map) {
  for (const DrawPass& p : S().list.passes())
    if (p.depthOnly && p.target == map) return true;
  for (Camera* cam : S().cameras)
    if (cam->targetTexture.get() == map && (cam->depthTextureMode & DepthTextureDepth) && cam->IsActiveAndEnabled())
      return true;
  return false;
}

// A camera's pre-render listeners, then its pass.
void BuildPass(Camera* cam) {
  auto& s = S();
  const Rect px = cam->pixelRect();
  if (px.width <= 0 || px.height <= 0) return;
  // A listener that renders another camera (a mirror) gets that pass in before this one;
  // the depth guard stops two cameras that render each other.
  if (s.preRenderDepth < 4) {
    ++s.preRenderDepth;
    const auto& comps = cam->GetSceneObject().Components();
    for (std::size_t i = 0; i < comps.size(); ++i) {  // a listener may add components
      Component* c = comps[i].get();
      if (auto* l = dynamic_cast<CameraRenderListener*>(c); l && !c->IsDestroyed() && c->IsActiveAndEnabled())
        l->OnPreRender(*cam);
    }
    --s.preRenderDepth;
  }
  if (!cam->fixedAspect && !cam->HasCustomProjection()) cam->aspect = px.width / px.height;
  DrawPass& pass = s.list.AddPass();
  pass.camera = cam;
  pass.target = cam->targetTexture.get();
  pass.viewProjection = cam->projectionMatrix() * cam->worldToCameraMatrix();
  pass.viewport = px;
  pass.clearColor = cam->clearFlags == CameraClearFlags::SolidColor || cam->clearFlags == CameraClearFlags::Skybox;
  pass.clearDepth = cam->clearFlags != CameraClearFlags::Nothing;
  pass.background = cam->backgroundColor;
  pass.viewPosition = cam->GetTransform().position();
  pass.viewForward = cam->GetTransform().forward();
  pass.cullingMask = cam->cullingMask;
  pass.useClipPlane = cam->useClipPlane;
  pass.clipPlane = cam->clipPlane;
  // A camera asking for depth into a texture is a light's depth pass: casters only.
  pass.depthOnly = (cam->depthTextureMode & DepthTextureDepth) && cam->targetTexture;
  if (pass.depthOnly) {
    pass.clearColor = pass.clearDepth = true;
    pass.background = Color::white();
  }
  // The shadow map, when a depth pass draws it this frame (an undrawn one would shade
  // everything); kept only if something here receives shadows.
  const RenderTexture* shadowMap = nullptr;
  if (!pass.depthOnly)
    if (const auto map = ShaderGlobals::GetGlobalTexture("_LightWorldPosTex");
        map && map.get() != pass.target && ShaderGlobals::HasGlobal("_LightProjMatrix") && DepthPassDraws(map.get()))
      shadowMap = map.get();
  // A listener may have enabled or disabled renderers since the sweep.
  if (!s.swept || s.sweptAt != Renderer::ListChanges()) SweepRenderers();
  const ViewSides view(pass.viewProjection);
  s.picked.clear();
  for (int layer = 0; layer < 32; ++layer) {
    if (!(cam->cullingMask & (1 << layer))) continue;
    for (const FrameRenderer& f : s.byLayer[layer])
      if (!f.culls || view.Overlaps(f.bounds)) s.picked.push_back(f.order);
  }
  std::sort(s.picked.begin(), s.picked.end());
  for (std::uint32_t i : s.picked) {
    // Read again each time: a renderer that turns another off while submitting shortens the list.
    const auto now = Renderer::Enabled();
    if (i >= now.size()) continue;
    Renderer* r = now[i];
    if (!r->IsActiveAndEnabled()) continue;
    if (pass.depthOnly && r->shadowCastingMode == ShadowCastingMode::Off) continue;
    r->Submit(pass);
  }
  if (!pass.depthOnly) Submit(s.cameraSources, pass);
  pass.Sort();
  if (shadowMap && pass.HasShadowReceivers()) {
    pass.shadowMap = shadowMap;
    pass.shadowMatrix = ShaderGlobals::GetGlobalMatrix("_LightProjMatrix");
    pass.NoteSample(shadowMap);
  }
}
}  // namespace

void RenderSystem::RenderCamera(Camera& camera) {
  auto& s = S();
  if (s.building) {
    BuildPass(&camera);
    return;
  }
  s.asked.push_back(Ref<Camera>(&camera));
}

namespace {
bool Sampled(const RenderTexture* target) {
  if (S().drawUnseen && target) return true;
  return std::find(S().sampled.begin(), S().sampled.end(), target) != S().sampled.end();
}

// Pass i joins the frame: what it samples must be drawn too.
void Keep(std::size_t i) {
  auto& s = S();
  s.keep[i] = 1;
  for (const RenderTexture* t : s.list.passes()[i].Samples())
    if (!Sampled(t)) s.sampled.push_back(t);
}

// Render-texture passes in an order where each comes after the passes drawing what it samples.
void EmitAfterItsSources(std::size_t i) {
  auto& s = S();
  if (s.visited[i]) return;
  s.visited[i] = 1;
  const auto passes = s.list.passes();
  for (const RenderTexture* t : passes[i].Samples())
    for (std::size_t j = 0; j < passes.size(); ++j)
      if (s.keep[j] && passes[j].target == t) EmitAfterItsSources(j);
  if (passes[i].target) s.order.push_back(static_cast<std::uint32_t>(i));
}
}  // namespace

void RenderSystem::BuildFrame() {
  auto& s = S();
  s.list.Clear();
  s.building = true;
  s.swept = false;  // taken again by the first pass
  // Cameras asked to render outside the render phase draw whatever shows their target.
  for (std::size_t i = 0; i < s.asked.size(); ++i)
    if (Camera* cam = s.asked[i].Get()) BuildPass(cam);
  s.asked.clear();
  const std::size_t askedPasses = s.list.passes().size();

  // Render-texture cameras by depth, then the others by depth.
  s.cameras.assign(Camera::AllCameras().begin(), Camera::AllCameras().end());
  // Insertion sort: stable, and unlike std::stable_sort it needs no buffer (a frame allocates nothing).
  auto before = [](const Camera* a, const Camera* b) {
    const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  };
  for (std::size_t i = 1; i < s.cameras.size(); ++i)
    for (std::size_t j = i; j > 0 && before(s.cameras[j], s.cameras[j - 1]); --j) std::swap(s.cameras[j], s.cameras[j - 1]);

  // The screen's cameras and overlay first: what they sample says which textures must be drawn.
  for (Camera* cam : s.cameras)
    if (!cam->targetTexture && cam->IsActiveAndEnabled()) BuildPass(cam);

  if (!s.overlay.empty()) {
    DrawPass& pass = s.list.AddPass();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    pass.viewProjection = Matrix4x4::Ortho(0, w, 0, h, -10000, 10000);
    pass.viewport = {0, 0, w, h};
    pass.viewPosition = {0, 0, -10000};
    Submit(s.overlay, pass);
    pass.Sort();
  }

  // A camera into a texture draws only when something kept samples that texture; a
  // portrait's model that no picture shows costs nothing. Repeated, since a texture's
  // pass may sample another (a mirror receiving shadows).
  s.keep.assign(s.list.passes().size(), 0);
  s.sampled.clear();
  s.built.assign(s.cameras.size(), 0);
  for (std::size_t i = 0; i < s.keep.size(); ++i)
    if (i < askedPasses || !s.list.passes()[i].target) Keep(i);
  for (bool more = true; more;) {
    more = false;
    for (std::size_t i = 0; i < s.keep.size(); ++i)
      if (!s.keep[i] && Sampled(s.list.passes()[i].target)) {
        Keep(i);
        more = true;
      }
    for (std::size_t c = 0; c < s.cameras.size(); ++c) {
      Camera* cam = s.cameras[c];
      if (s.built[c] || !cam->targetTexture || !Sampled(cam->targetTexture.get()) || !cam->IsActiveAndEnabled()) continue;
      s.built[c] = 1;
      const std::size_t first = s.list.passes().size();
      BuildPass(cam);
      s.keep.resize(s.list.passes().size(), 0);
      // Its own pass; others its listeners asked for wait until something samples them.
      for (std::size_t i = first; i < s.keep.size(); ++i)
        if (s.list.passes()[i].camera == cam) Keep(i);
      more = true;
    }
  }
  s.building = false;

  // Textures' passes first, each after what it samples, then the screen's in the order built.
  const auto passes = s.list.passes();
  for (std::size_t i = 0; i < passes.size(); ++i)
    if (s.keep[i])
      if (const RenderTexture* map = passes[i].shadowMap) {
        bool drawn = false;
        for (std::size_t j = 0; j < passes.size() && !drawn; ++j) drawn = s.keep[j] && passes[j].depthOnly && passes[j].target == map;
        if (!drawn) passes[i].shadowMap = nullptr;
      }
  s.order.clear();
  s.visited.assign(passes.size(), 0);
  for (std::size_t i = 0; i < passes.size(); ++i)
    if (s.keep[i]) EmitAfterItsSources(i);
  for (std::size_t i = 0; i < passes.size(); ++i)
    if (s.keep[i] && !passes[i].target) s.order.push_back(static_cast<std::uint32_t>(i));
  s.list.KeepPasses(s.order);
  for (DrawPass& pass : s.list.passes())
    if (pass.camera && pass.target && pass.camera->targetTexture.get() == pass.target) pass.camera->targetTexture->MarkDrawn();

  ++s.frames;
  s.builtAt = Time::frameCount();
  if (s.presenter) s.presenter(s.list);
}

}  // namespace engine
