/*
 * Runs a floor reflection, publishes shadow lookup values and paints a moving liquid level into a
 * widget image. The reflection is drawn from the pre-render callback of the camera on the same
 * object, using a second camera and a render target made in Start. The shadow part recomputes its
 * matrix in Update and passes it on through shader globals. The liquid keeps an untouched copy of
 * its picture and repaints from it in Update, while a tween changes the wave's height in the
 * background.
 */
#include "mapitems/effects/SceneEffects.h"

#include <cmath>
#include <cstring>
#include <random>

#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/device/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TexturePixels.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FieldReader.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Graphic.h"

namespace {
// The result lies from lo up to, but not including, hi. One generator, seeded on first use, serves
// all calls.
float RandomRange(float lo, float hi) {
  static std::mt19937 rng{std::random_device{}()};
  return std::uniform_real_distribution<float>(lo, hi)(rng);
}

// Gives null for a missing key, an unresolved node or a node without a renderer, so the caller can
// keep the material it has.
std::shared_ptr<engine::Material> MaterialOfNode(const engine::FieldReader& f, std::string_view key) {
  if (!f.Has(key)) return nullptr;
  if (engine::SceneObject* node = f.GetNode(key))
    if (auto* r = node->Locate<engine::Renderer>()) return r->material();
  return nullptr;
}
}  // namespace

// ---- floor mirror

void PlanarRefectionManager::Start() {
  auto go = engine::SceneObject::Create("ReflectCamera");
  auto* cam = go->AddComponent<engine::Camera>();
  cam->SetEnabled(false);  // renders only when asked
  m_ReflectionCamera = cam->SelfRef<engine::Camera>();
  // The camera on this object stands in when there is no main camera. With neither, m_MainCamera
  // stays empty and RenderReflection returns early.
  engine::Camera* main = engine::Camera::main();
  if (!main) main = Locate<engine::Camera>();
  if (main) m_MainCamera = main->SelfRef<engine::Camera>();
  // The size is taken once here, so a later change of screen size does not reach the target.
  m_RenderTarget = std::make_shared<engine::RenderTexture>(engine::Screen::width(), engine::Screen::height(), 24);
}

void PlanarRefectionManager::Update() { engine::ShaderGlobals::SetGlobalFloat("_reflectionFactor", m_ReflectionFactor); }

void PlanarRefectionManager::OnPreRender(engine::Camera& camera) {
  // Other cameras are ignored. This also stops a loop should the reflection camera's own Render be
  // reported here.
  if (&camera == Locate<engine::Camera>()) RenderReflection();
}

void PlanarRefectionManager::RenderReflection() {
  engine::Camera* reflect = m_ReflectionCamera.Get();
  engine::Camera* main = m_MainCamera.Get();
  engine::SceneObject* plane = m_ReflectionPlane.Get();
  if (!reflect || !main || !plane) return;
  // Copied first, so that the pose, clip plane and target set below are not overwritten by the
  // main camera's settings.
  reflect->CopyFrom(*main);
  const engine::Transform& mt = main->GetTransform();
  const engine::Transform& pt = plane->GetTransform();
  engine::Vector3 f = pt.InverseTransformDirection(mt.forward());
  engine::Vector3 u = pt.InverseTransformDirection(mt.up());
  engine::Vector3 p = pt.InverseTransformPoint(mt.position());
  // In the plane's own space the floor is y = 0, so a change of sign mirrors the camera. For an
  // unrotated floor at height 0, a camera at (2, 5, -3) goes to (2, -5, -3) and a forward of (0,
  // -0.6, 0.8) becomes (0, 0.6, 0.8).
  f.y = -f.y;
  u.y = -u.y;
  p.y = -p.y;
  f = pt.TransformDirection(f);
  u = pt.TransformDirection(u);
  p = pt.TransformPoint(p);
  engine::Transform& rt = reflect->GetTransform();
  rt.SetPosition(p);
  rt.LookAt(p + f, u);
  const engine::Vector3 mainEuler = mt.eulerAngles();
  // Replaces the pitch and yaw found by LookAt and keeps its roll: a main camera at pitch 30, yaw
  // 45 gives -30 and 45, the mirror image in a level floor.
  rt.SetEulerAngles({-mainEuler.x, mainEuler.y, rt.eulerAngles().z});
  // What lies below the floor would stand between the mirrored camera and the floor.
  const engine::Vector3 n = pt.up();
  reflect->useClipPlane = true;
  // The fourth number makes the plane equation zero on the floor and positive above it. A level
  // floor at height 2 gives (0, 1, 0, -2): a point at height 5 yields 3, one at height 1 yields
  // -1.
  reflect->clipPlane = {n.x, n.y, n.z, -engine::Vector3::Dot(n, pt.position())};
  reflect->targetTexture = m_RenderTarget;
  reflect->Render();
  if (m_FloorMaterial && m_RenderTarget) m_FloorMaterial->SetTexture("_ReflectionTex", m_RenderTarget->name());
}

void PlanarRefectionManager::ReadFields(const engine::FieldReader& f) {
  if (f.Has("m_ReflectionPlane"))
    if (engine::SceneObject* n = f.GetNode("m_ReflectionPlane")) m_ReflectionPlane = n->Self();
  if (auto m = MaterialOfNode(f, "m_FloorMaterial")) m_FloorMaterial = m;
  m_ReflectionFactor = f.GetFloat("m_ReflectionFactor", m_ReflectionFactor);
}

// ---- shadow map

void LightShadowMapFilter::Awake() {
  // Or-ed in, so depth modes already asked for on this camera stay set.
  if (auto* cam = Locate<engine::Camera>()) cam->depthTextureMode |= engine::DepthTextureDepth;
}

void LightShadowMapFilter::ReadFields(const engine::FieldReader& f) {
  if (f.Has("mat")) mat = engine::Resources::Load<engine::Material>(f.GetString("mat"));
}

void ShadowMapArgumentUpdate::Update() {
  engine::Camera* cam = depthCamera.Get();
  if (!cam) return;
  // The depth camera films into the texture that receivers sample.
  if (!cam->targetTexture) cam->targetTexture = lightWorldPosTexture;
  // The aspect its pass will draw with (the render phase sets it from the target):
  // receivers must look up with the matrix the depth was drawn with.
  if (!cam->fixedAspect && !cam->HasCustomProjection()) {
    const engine::Rect px = cam->pixelRect();
    if (px.width > 0 && px.height > 0) cam->aspect = px.width / px.height;
  }
  // Read after the aspect is set, because the projection depends on it. The product below takes a
  // world point into camera space first and then through the projection.
  const engine::Matrix4x4 proj = engine::GpuProjectionMatrix(cam->projectionMatrix(), false);
  engine::ShaderGlobals::SetGlobalTexture("_LightWorldPosTex", lightWorldPosTexture);
  engine::ShaderGlobals::SetGlobalMatrix("_LightProjMatrix", proj * cam->worldToCameraMatrix());
}

void ShadowMapArgumentUpdate::ReadFields(const engine::FieldReader& f) {
  if (f.Has("depthCamera"))
    if (auto* cam = f.Locate<engine::Camera>("depthCamera")) depthCamera = cam->SelfRef<engine::Camera>();
  if (f.Has("lightWorldPosTexture")) {
    const engine::Vector2 size = f.GetVector2("lightWorldPosTexture", {256, 256});
    lightWorldPosTexture = std::make_shared<engine::RenderTexture>(static_cast<int>(size.x), static_cast<int>(size.y), 24);
  }
}

void shadowTest::Start() {
  if (auto* r = Locate<engine::SpriteRenderer>()) {
    r->receiveShadows = true;
    r->shadowCastingMode = engine::ShadowCastingMode::On;
  }
}

// ---- water wave

void RawImageWaterWave::Start() {
  waveImage = Locate<engine::RawImage>();
  if (width_ > 0) {  // a picture was given before the start
    // The image gets a bare pointer; showTexture owns the texture and must outlive that use.
    if (waveImage) waveImage->renderTexture = showTexture.get();
    ChangeWave();
    return;
  }
  const engine::Texture2D* tex = waveImage ? waveImage->ResolvedTexture() : nullptr;
  std::vector<std::uint8_t> rgba;
  if (!tex || !engine::DecodeTexturePixels(*tex, width_, height_, rgba)) {
    engine::Log(engine::LogLevel::Warning, "RawImageWaterWave on " + GetSceneObject().Name() + ": no readable picture");
    SetEnabled(false);
    return;
  }
  UsePicture(width_, height_, rgba);
  waveImage->renderTexture = showTexture.get();
  ChangeWave();
}

void RawImageWaterWave::UsePicture(int width, int height, const std::vector<std::uint8_t>& rgba) {
  // Four bytes per pixel are required, so 64 by 32 needs 8192. A picture that does not fit is
  // refused before anything changes, which also makes the memcpy below fill the pixel array
  // exactly.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return;
  width_ = width;
  height_ = height;
  showTexture = std::make_shared<engine::RenderTexture>(width_, height_);
  pixelsBaseArr.resize(static_cast<std::size_t>(width_) * height_);
  std::memcpy(pixelsBaseArr.data(), rgba.data(), rgba.size());
  pixelsDrawArr.resize(pixelsBaseArr.size());
}

// Starts a move from the present wave height to a random one. duaTime is both the tween's length
// and the wait in Update before the next change.
void RawImageWaterWave::ChangeWave() {
  duaTime = RandomRange(2, 5);
  const float target = RandomRange(-0.52f, 0.3f);
  // The earlier tween is left running, as the level has always moved.
  engine::Ref<RawImageWaterWave> self = SelfRef<RawImageWaterWave>();
  // The callback holds a Ref instead of `this`, because the tween may outlast the component; it
  // then finds null and does nothing.
  engine::Tweens::Value(waveHeightParame, target, duaTime, [self](float v) {
    if (RawImageWaterWave* w = self.Get()) w->waveHeightParame = v;
  });
}

void RawImageWaterWave::Update() {
  timer += engine::Time::deltaTime();
  if (timer >= duaTime) {
    timer = 0;
    ChangeWave();
  }
  Wave();
}

void RawImageWaterWave::Wave() { Wave(engine::Time::time()); }

void RawImageWaterWave::Wave(float now) {
  if (width_ <= 0 || height_ <= 0 || pixelsBaseArr.size() != static_cast<std::size_t>(width_) * height_) return;
  // Starting from the authored picture matters when the level rises: rows painted in the last
  // frame have to show the picture again.
  pixelsDrawArr = pixelsBaseArr;  // same size every frame: a copy, no allocation
  const std::uint32_t paint = engine::PackColor(defaultColor);
  for (int i = 0; i < width_; ++i) {
    // Across the image the phase grows by waveWidthParame radians; the default 7 is a little over
    // one full wave (about 6.28). Time shifts the wave sideways.
    const float phase = waveWidthParame * static_cast<float>(i) / static_cast<float>(width_) + now * speed;
    // The clamp keeps the first painted row within 0 to height_. With 100 rows, heightPercent 0.5,
    // waveHeightParame 0.25 and a sine of 1, the level is 0.75 and rows 75 to 99 are painted; at
    // level 1 the loop paints nothing.
    const float level = std::clamp(heightPercent + waveHeightParame * std::sin(phase), 0.0f, 1.0f);
    const int first = static_cast<int>(level * static_cast<float>(height_));
    for (int j = first; j < height_; ++j) pixelsDrawArr[static_cast<std::size_t>(j) * width_ + i] = paint;
  }
  if (!showTexture) return;
  upload_.resize(pixelsDrawArr.size() * 4);
  std::memcpy(upload_.data(), pixelsDrawArr.data(), upload_.size());
  showTexture->SetPixels(upload_);
}

void RawImageWaterWave::ReadFields(const engine::FieldReader& f) {
  heightPercent = f.GetFloat("heightPercent", heightPercent);
  waveHeightParame = f.GetFloat("waveHeightParame", waveHeightParame);
  waveWidthParame = f.GetFloat("waveWidthParame", waveWidthParame);
  speed = f.GetFloat("speed", speed);
  defaultColor = f.GetColor("defaultColor", defaultColor);
}

void ParticlesScript::ReadFields(const engine::FieldReader& f) {
  GoldCollectionParticle = f.GetString("GoldCollectionParticle");
  ElixirCollectionParticle = f.GetString("ElixirCollectionParticle");
  DestructionParticle = f.GetString("DestructionParticle");
}
