/*
 * Moves particles on the CPU and writes each one as a camera-facing quad. Update passes the
 * frame's time to Simulate, which ages, moves and removes particles, then turns playing time into
 * a count for Emit. Submit derives size and colour from age, so a particle stores neither.
 * Randomness comes from Random01 alone, whose state depends on the seed and the number of draws so
 * far.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem)

float ParticleSystem::Random01() {
  // Zero means not yet seeded, and xorshift could never leave it, so a seed of 0 becomes 1. The
  // seed is read at the first draw; changing it afterwards has no effect.
  if (state_ == 0) state_ = seed ? seed : 1;
  // xorshift32: cheap, and the same particles every run of a template.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and below 1.
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
  const Vector3 origin = GetTransform().position();
  // The cap counts living particles: with 195 alive and a maximum of 200, Emit(20) adds 5.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // A direction on the unit sphere, then a start point inside `radius` along it.
    const float z = Random01() * 2 - 1, a = Random01() * 6.2831853f;
    // A uniform z with a uniform angle spreads directions evenly over the sphere; two uniform
    // angles would crowd the poles.
    const float s = std::sqrt(std::max(0.0f, 1 - z * z));
    const Vector3 dir{s * std::cos(a), s * std::sin(a), z};
    Particle p;
    p.position = origin + dir * (radius * Random01());
    p.velocity = dir * startSpeed;
    // Submit divides by the lifetime, so it must stay above zero.
    p.lifetime = std::max(0.01f, startLifetime);
    particles_.push_back(p);
  }
}

void ParticleSystem::Play() {
  // Restarts the clock and the emission debt; living particles and the random state carry on.
  playing_ = true;
  elapsed_ = 0;
  owed_ = 0;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity is updated first and the new value moves the particle; swapping the two steps would
    // change every path under gravity.
    p.velocity = p.velocity + gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  // Runs before emission so that the dead free their places under maxParticles, and before the
  // playing check so that particles still expire after Stop.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  const float before = elapsed_;
  elapsed_ += dt;
  float emitting = dt;
  // A one-shot run emits only for the part of the step inside duration: with duration 1, before
  // 0.9 and dt 0.3, that is 0.1 seconds.
  if (!looping && elapsed_ > duration) emitting = std::max(0.0f, duration - before);
  owed_ += emitting * rateOverTime;
  // The fraction carries over: at 10 per second and steps of 0.25, 2.5 owed emits 2 and keeps 0.5,
  // so the next step emits 3.
  const int n = static_cast<int>(owed_);
  owed_ -= static_cast<float>(n);
  Emit(n);
  // A one-shot system counts as playing until its last particle has died.
  if (!looping && elapsed_ >= duration && particles_.empty()) playing_ = false;
}

void ParticleSystem::Start() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::ReadFields(const FieldReader& f) {
  Renderer::ReadFields(f);
  duration = f.GetFloat("duration", duration);
  looping = f.GetBool("looping", looping);
  playOnAwake = f.GetBool("playOnAwake", playOnAwake);
  rateOverTime = f.GetFloat("rateOverTime", rateOverTime);
  startLifetime = f.GetFloat("startLifetime", startLifetime);
  startSpeed = f.GetFloat("startSpeed", startSpeed);
  startSize = f.GetFloat("startSize", startSize);
  endSizeScale = f.GetFloat("endSizeScale", endSizeScale);
  startColor = f.GetColor("startColor", startColor);
  endColor = f.GetColor("endColor", endColor);
  gravity = f.GetVector3("gravity", gravity);
  radius = f.GetFloat("radius", radius);
  maxParticles = std::clamp(f.GetInt("maxParticles", maxParticles), 0, 10000);
  seed = static_cast<std::uint32_t>(f.GetInt64("seed", seed));
  if (f.Has("sprite")) sprite = Resources::Load<Sprite>(f.GetString("sprite"));
}

Bounds ParticleSystem::bounds() const {
  if (particles_.empty()) return Bounds::MinMax(GetTransform().position(), GetTransform().position());
  Vector3 mn = particles_[0].position, mx = mn;
  for (const Particle& p : particles_) {
    mn = Vector3::Min(mn, p.position);
    mx = Vector3::Max(mx, p.position);
  }
  // Positions are quad centres. At the starting size a corner lies about 0.71 times startSize
  // away, which this padding covers.
  const Vector3 pad{startSize, startSize, startSize};
  return Bounds::MinMax(mn - pad, mx + pad);
}

void ParticleSystem::Submit(DrawPass& pass) {
  if (particles_.empty()) return;
  // Without a camera the quads lie in the world's xy plane.
  Vector3 right{1, 0, 0}, up{0, 1, 0};
  if (pass.camera) {
    right = pass.camera->GetTransform().right();
    up = pass.camera->GetTransform().up();
  }
  TextureBinding fallback;
  Vector2 uv0{0, 0}, uv1{1, 1};
  if (sprite && sprite->texture()) {
    fallback.image = sprite->texture().get();
    const SpriteRect& r = sprite->rect();
    const float tw = std::max(1, sprite->texture()->width()), th = std::max(1, sprite->texture()->height());
    uv0 = {r.x / tw, r.y / th};
    uv1 = {(r.x + r.width) / tw, (r.y + r.height) / th};
  }
  const Vector4 st = ResolveMainTextureST();
  uv0 = {uv0.x * st.x + st.z, uv0.y * st.y + st.w};
  uv1 = {uv1.x * st.x + st.z, uv1.y * st.y + st.w};
  DrawState state = BaseState(pass, GetTransform().position());
  state.texture = ResolveMainTexture(fallback);
  const Color tint = ResolveTint();
  const auto n = static_cast<std::uint32_t>(particles_.size());
  DrawVertex* v;
  std::uint32_t* idx;
  pass.Reserve(n * 4, n * 6, state, &v, &idx);
  for (std::uint32_t i = 0; i < n; ++i) {
    const Particle& p = particles_[i];
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // With startSize 0.3 and endSizeScale 0.5, a particle at half its life gets 0.5 * 0.3 * 0.75 =
    // 0.1125.
    const float half = 0.5f * startSize * (1 + (endSizeScale - 1) * t);
    const Color c = (startColor * (1 - t) + endColor * t) * tint;
    const std::uint32_t packed = PackColor(c);
    const Vector3 rx = right * half, uy = up * half;
    v[i * 4 + 0] = {p.position - rx - uy, {uv0.x, uv0.y}, packed};
    v[i * 4 + 1] = {p.position - rx + uy, {uv0.x, uv1.y}, packed};
    v[i * 4 + 2] = {p.position + rx + uy, {uv1.x, uv1.y}, packed};
    v[i * 4 + 3] = {p.position + rx - uy, {uv1.x, uv0.y}, packed};
    const std::uint32_t b = i * 4;
    // Two triangles share the diagonal from corner 0 to corner 2.
    const std::uint32_t q[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    std::copy(q, q + 6, idx + i * 6);
  }
}

}  // namespace engine
