#pragma once
// Frame animations over the cells of a texture atlas laid out as a grid.
// Mosk_SpriteAnimations plays its clips (cell lists shown at a frame time,
// repeated a random number of times) by shifting the texture offset of its
// object's own material; Mosk_QuadSpriteAnimations keeps the four texture
// coordinates of the current cell for the dynamic batcher instead. Cell f is
// column f mod _FramesX, row (f div _FramesX) mod _FramesY, row 0 at the
// bottom. Times are the frame clock's game time. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class Mosk_SpriteAnimations : public engine::Component {
 public:
  struct FrameClipData {
    std::vector<std::int32_t> _Frames;
    float _FrameTime = 0.1f;
    std::int32_t _Loops = 1;
    std::int32_t _MaxLoops = 1;
    std::int32_t _MinLoops = 1;
    std::string _Name;
  };
  enum class EAnimEndAction : std::int32_t { NOTHING = 0, DISABLE = 1, LOOP = 2 };

  bool _Autoplay = true;
  std::int32_t _ClipIndex = 0;
  std::int32_t _ClipLoop = 0;
  std::vector<FrameClipData> _Clips;
  std::int32_t _CurrentFrame = 0;
  std::int32_t _CurrentFrameIndex = 0;
  EAnimEndAction _EndAnimAction = EAnimEndAction::LOOP;
  std::int32_t _FramesX = 1;
  std::int32_t _FramesY = 1;
  float _NextFrameAt = 1;
  float _ScaleX = 1;
  float _ScaleY = 1;

  // Shows _CurrentFrame.
  virtual void MoveTexture();
  void Play() { _Autoplay = true; }
  void Reset(bool play);
  // Lower-left corner of a cell in texture coordinates.
  engine::Vector2 CellOffset(std::int32_t cell) const;
  // A whole number from _MinLoops up to (not including) _MaxLoops; _MinLoops when they meet.
  static std::int32_t DrawLoops(const FrameClipData& clip);

  void Start() override;
  void Update() override;
  void ReadFields(const engine::FieldReader& fields) override;

 protected:
  // The starting step (the quad variant runs the same).
  virtual void StartAnimation();
  bool ClipHasCells(std::int32_t index) const;
  void SetScale();
};

class Mosk_QuadSpriteAnimations : public Mosk_SpriteAnimations {
 public:
  struct SimpleMesh {
    std::vector<engine::Vector3>* vertices = nullptr;
    std::array<engine::Vector2, 4>* uv = nullptr;
    std::vector<std::int32_t>* triangles = nullptr;
  };

  std::int32_t m_nPrevFrame = -1;
  std::unique_ptr<SimpleMesh> m_QuadMesh;
  std::vector<std::int32_t> m_Triangles;
  std::array<engine::Vector2, 4> m_UV{};
  std::vector<engine::Vector3> m_Vertices;
  engine::Component* m_GlowRenderer = nullptr;  // kept for the template; unused here

  void MoveTexture() override;
  void UpdateUV();
  void GenerateQuad();
  SimpleMesh* GetMesh() { return m_QuadMesh.get(); }
  const std::array<engine::Vector2, 4>& UV() const { return m_UV; }
};
