#pragma once
// Draws a sprite: its rect at its pixels per unit around its pivot, tinted by
// colour, optionally flipped; Tiled repeats the sprite across `size` (world units,
// partial tiles cut). A missing sprite draws nothing; a sprite whose texture is
// gone draws the placeholder (logged once).
#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false, flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  Vector2 size{1, 1};  // Tiled and Sliced: the drawn size in local units

  void ReadFields(const FieldReader& fields) override;
  Bounds bounds() const override;
  void Submit(DrawPass& pass) override;

  SpriteRenderer() { cullsToView_ = true; }

  // Corners of the simple quad in local units (bottom left, top left, top right, bottom right).
  static void LocalQuad(const Sprite& sprite, bool flipX, bool flipY, Vector3 out[4], Vector2 uv[4]);

 protected:
  bool ShapeChanged() override;

 private:
  // What bounds() was last taken from. Sprites do not change once made, so the
  // sprite's identity stands for its rect and pivot; the weak pointer keeps its
  // control block, so a new sprite can never look like the old one.
  std::weak_ptr<Sprite> shapeSprite_;
  bool shapeFlipX_ = false, shapeFlipY_ = false;
  SpriteDrawMode shapeMode_ = SpriteDrawMode::Simple;
  Vector2 shapeSize_{1, 1};
};

}  // namespace engine
