#pragma once
// A small particle system: particles born at the object (inside a sphere of
// `radius`), flying out at `startSpeed` with gravity, shrinking and fading from
// the start colour to the end colour over their life; drawn as camera-facing
// quads of the material's texture (or the sprite's). Emit bursts at once; Play
// also emits `rateOverTime` per second for `duration` (again and again when
// looping); Stop ends emission and lets the living particles finish. Seeded,
// so a run is the same every time. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
 public:
  float duration = 1;
  bool looping = false;
  bool playOnAwake = false;
  float rateOverTime = 0;  // particles per second while playing
  float startLifetime = 1;
  float startSpeed = 1;
  float startSize = 0.3f;
  float endSizeScale = 0.5f;  // size at the end of life, times startSize
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  Vector3 gravity{0, -1, 0};
  float radius = 0;
  int maxParticles = 200;
  std::shared_ptr<Sprite> sprite;
  std::uint32_t seed = 1;

  void Emit(int count);
  void Play();
  void Stop();
  void Clear();
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && (looping || elapsed_ < duration); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Advances the simulation (Update calls it with the frame's scaled time).
  void Simulate(float dt);

  void Start() override;
  void Update() override;
  void ReadFields(const FieldReader& fields) override;
  Bounds bounds() const override;
  void Submit(DrawPass& pass) override;

  struct Particle {
    Vector3 position, velocity;
    float age = 0, lifetime = 1;
  };
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  float Random01();
  std::vector<Particle> particles_;
  bool playing_ = false;
  float elapsed_ = 0, owed_ = 0;
  std::uint32_t state_ = 0;
};

}  // namespace engine
