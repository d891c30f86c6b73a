/*
 * Turns a sprite component into textured quads in world space and a bounding box. FrameOf converts
 * the sprite's pixel rect into local units, a pivot offset and texture coordinates, and both the
 * drawing and the bounds start from that. Submit draws one quad, or in Tiled mode a grid of them
 * over `size`. ShapeChanged compares the component's fields that bounds() reads with a stored
 * copy, so a new field that affects the bounds belongs there too.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SpriteRenderer)

namespace {
struct SpriteFrame {
  float w, h;        // local units
  float px, py;      // pivot offset: local position of the rect's bottom left
  float u0, v0, u1, v1;
};

// A 64x32 rect at 100 pixels per unit with pivot (0.5, 0) gives w 0.64, h 0.32, px -0.32 and py 0.
// A non-positive pixelsPerUnit falls back to 100, which keeps the divisions finite.
SpriteFrame FrameOf(const Sprite& s) {
  const SpriteRect& r = s.rect();
  const float ppu = s.pixelsPerUnit() > 0 ? s.pixelsPerUnit() : 100.0f;
  SpriteFrame f;
  f.w = r.width / ppu;
  f.h = r.height / ppu;
  f.px = -s.pivot()[0] * f.w;
  f.py = -s.pivot()[1] * f.h;
  const Texture2D* t = s.texture().get();
  // Without a usable texture size the rect's own size is the divisor, so a rect at 0,0 maps to the
  // full 0..1 range.
  const float tw = t && t->width() > 0 ? static_cast<float>(t->width()) : r.width;
  const float th = t && t->height() > 0 ? static_cast<float>(t->height()) : r.height;
  f.u0 = tw > 0 ? r.x / tw : 0;
  f.u1 = tw > 0 ? (r.x + r.width) / tw : 1;
  f.v0 = th > 0 ? r.y / th : 0;
  f.v1 = th > 0 ? (r.y + r.height) / th : 1;
  return f;
}

Vector2 ApplyST(Vector2 uv, const Vector4& st) { return {uv.x * st.x + st.z, uv.y * st.y + st.w}; }
}  // namespace

// A flip negates positions about the pivot while each corner keeps its uv, which mirrors the
// image: x from -0.16 to 0.48 becomes 0.16 to -0.48. With flipX, out[0] is therefore on the right.
void SpriteRenderer::LocalQuad(const Sprite& sprite, bool flipX, bool flipY, Vector3 out[4], Vector2 uv[4]) {
  const SpriteFrame f = FrameOf(sprite);
  const float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
  const float x0 = f.px * sx, x1 = (f.px + f.w) * sx, y0 = f.py * sy, y1 = (f.py + f.h) * sy;
  out[0] = {x0, y0, 0};
  out[1] = {x0, y1, 0};
  out[2] = {x1, y1, 0};
  out[3] = {x1, y0, 0};
  uv[0] = {f.u0, f.v0};
  uv[1] = {f.u0, f.v1};
  uv[2] = {f.u1, f.v1};
  uv[3] = {f.u1, f.v0};
}

Bounds SpriteRenderer::bounds() const {
  const Matrix4x4& m = GetTransform().localToWorldMatrix();
  if (!sprite) return Bounds::Transformed(m, {}, {});
  const SpriteFrame f = FrameOf(*sprite);
  if (drawMode == SpriteDrawMode::Simple) {
    Vector3 c{f.px + f.w * 0.5f, f.py + f.h * 0.5f, 0};
    if (flipX) c.x = -c.x;
    if (flipY) c.y = -c.y;
    return Bounds::Transformed(m, c, {f.w * 0.5f, f.h * 0.5f, 0});
  }
  const float pivotX = sprite->pivot()[0], pivotY = sprite->pivot()[1];
  Vector3 c{(0.5f - pivotX) * size.x, (0.5f - pivotY) * size.y, 0};
  return Bounds::Transformed(m, c, {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, 0});
}

bool SpriteRenderer::ShapeChanged() {
  // Neither pointer ordering before the other means they share a control block. This also works
  // for an expired weak pointer, and two empty ones count as equal.
  const bool sameSprite = !shapeSprite_.owner_before(sprite) && !sprite.owner_before(shapeSprite_);
  // `size` is ignored in Simple mode because the bounds do not use it there; switching mode
  // reports a change anyway.
  if (sameSprite && flipX == shapeFlipX_ && flipY == shapeFlipY_ && drawMode == shapeMode_ &&
      (drawMode == SpriteDrawMode::Simple || (size.x == shapeSize_.x && size.y == shapeSize_.y)))
    return false;
  shapeSprite_ = sprite;
  shapeFlipX_ = flipX;
  shapeFlipY_ = flipY;
  shapeMode_ = drawMode;
  shapeSize_ = size;
  return true;
}

void SpriteRenderer::Submit(DrawPass& pass) {
  if (!sprite) return;
  const Matrix4x4& m = GetTransform().localToWorldMatrix();
  DrawState state = BaseState(pass, GetTransform().position());
  TextureBinding own;
  own.image = sprite->texture().get();
  if (!own.image) own.missing = true;
  state.texture = ResolveMainTexture(own);
  const std::uint32_t rgba = PackColor(color * ResolveTint());
  const Vector4 st = ResolveMainTextureST();

  Vector3 corners[4];
  Vector2 uv[4];
  if (drawMode == SpriteDrawMode::Simple) {
    LocalQuad(*sprite, flipX, flipY, corners, uv);
    for (int k = 0; k < 4; ++k) {
      corners[k] = m.MultiplyPoint3x4(corners[k]);
      uv[k] = ApplyST(uv[k], st);
    }
    pass.AddQuad(corners, uv, rgba, state);
    return;
  }

  const SpriteFrame f = FrameOf(*sprite);
  const float w = std::fabs(size.x), h = std::fabs(size.y);
  const float left = -sprite->pivot()[0] * w, bottom = -sprite->pivot()[1] * h;
  const float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
  // Flips apply after the tiles are laid out, so the pattern mirrors as a whole and the cut tiles
  // change sides.
  auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
    corners[0] = m.MultiplyPoint3x4({x0 * sx, y0 * sy, 0});
    corners[1] = m.MultiplyPoint3x4({x0 * sx, y1 * sy, 0});
    corners[2] = m.MultiplyPoint3x4({x1 * sx, y1 * sy, 0});
    corners[3] = m.MultiplyPoint3x4({x1 * sx, y0 * sy, 0});
    uv[0] = ApplyST({u0, v0}, st);
    uv[1] = ApplyST({u0, v1}, st);
    uv[2] = ApplyST({u1, v1}, st);
    uv[3] = ApplyST({u1, v0}, st);
    pass.AddQuad(corners, uv, rgba, state);
  };
  // An empty frame also takes this single stretched quad, so the tile code below never divides by
  // zero.
  if (drawMode == SpriteDrawMode::Sliced || f.w <= 0 || f.h <= 0) {
    quad(left, bottom, left + w, bottom + h, f.u0, f.v0, f.u1, f.v1);
    return;
  }
  // Whole tiles from the bottom left; the last row and column are cut.
  const int cols = std::min(1024, static_cast<int>(std::ceil(w / f.w - 1e-4f)));
  // The small tolerance stops rounding from adding a sliver: 3.00005 tiles count as 3. A zero size
  // gives no tiles, and each axis stops at 1024.
  const int rows = std::min(1024, static_cast<int>(std::ceil(h / f.h - 1e-4f)));
  for (int r = 0; r < rows; ++r) {
    const float y0 = bottom + r * f.h, y1 = std::min(bottom + h, y0 + f.h);
    // The texture is cut in proportion to the tile: a row half as high as the frame samples half
    // the v range.
    const float v1 = f.v0 + (f.v1 - f.v0) * ((y1 - y0) / f.h);
    for (int c = 0; c < cols; ++c) {
      const float x0 = left + c * f.w, x1 = std::min(left + w, x0 + f.w);
      const float u1 = f.u0 + (f.u1 - f.u0) * ((x1 - x0) / f.w);
      quad(x0, y0, x1, y1, f.u0, f.v0, u1, v1);
    }
  }
}

void SpriteRenderer::ReadFields(const FieldReader& fields) {
  Renderer::ReadFields(fields);
  if (fields.Has("sprite")) {
    const std::string name = fields.GetString("sprite");
    sprite = Resources::Load<Sprite>(name);
  }
  color = fields.GetColor("color", color);
  flipX = fields.GetBool("flipX", flipX);
  flipY = fields.GetBool("flipY", flipY);
  // An absent or unknown mode name matches nothing below and keeps the current drawMode.
  const std::string mode = fields.GetString("drawMode");
  if (mode == "Tiled") drawMode = SpriteDrawMode::Tiled;
  else if (mode == "Sliced") drawMode = SpriteDrawMode::Sliced;
  else if (mode == "Simple") drawMode = SpriteDrawMode::Simple;
  size = fields.GetVector2("size", size);
}

}  // namespace engine
