/*
 * Finds the owner of the frontmost visible piece at a screen point by testing the last drawn frame
 * on the CPU. TopmostDrawnAt walks the camera's draw items backwards and hands each wanted one to
 * Covers, which projects its triangles to the screen. The triangle that holds the point yields a
 * texture coordinate, and the alpha there decides between a hit and looking further back.
 */
#include "map/camera/ScreenPick.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TexturePixels.h"
#include "engine/resources/Asset.h"
#include "engine/scene/Component.h"

namespace citypick {
namespace {

// Below this alpha a pixel is see-through: a tap there goes to what is behind.
constexpr int kInkAlpha = 40;

struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  bool ok = false;
};

// A failed decode is cached too, with ok left false, so an unreadable texture is tried once and
// then counts as solid. The returned reference survives later insertions because std::map does not
// move its nodes.
const Pixels& PixelsOf(const engine::Texture2D& texture) {
  static std::map<const engine::Texture2D*, Pixels> cache;
  auto [it, fresh] = cache.try_emplace(&texture);
  if (fresh) it->second.ok = engine::DecodeTexturePixels(texture, it->second.width, it->second.height, it->second.rgba);
  return it->second;
}

// Ink at a texture coordinate; a piece without a picture (or one that cannot be read) is solid.
bool Inked(const engine::TextureBinding& tex, engine::Vector2 uv) {
  // With no image, a glyph page of 0 or more counts as see-through, so the tap goes on to what
  // lies behind.
  if (!tex.image) return tex.glyphPage < 0;
  const Pixels& p = PixelsOf(*tex.image);
  if (!p.ok || p.width <= 0 || p.height <= 0) return true;
  auto wrap = [](float v) { return v - std::floor(v); };
  // The min matters for a tiny negative coordinate: -1e-9 wraps to exactly 1.0 in float, which
  // would index one past the last column.
  const int x = std::min(p.width - 1, static_cast<int>(wrap(uv.x) * static_cast<float>(p.width)));
  const int y = std::min(p.height - 1, static_cast<int>(wrap(uv.y) * static_cast<float>(p.height)));
  return p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4 + 3] >= kInkAlpha;
}

struct ScreenVertex {
  float x, y;
  engine::Vector2 uv;
  bool front;
};

ScreenVertex Project(const engine::DrawPass& pass, const engine::DrawVertex& v) {
  const engine::Vector4 c = pass.viewProjection * engine::Vector4{v.position.x, v.position.y, v.position.z, 1};
  if (std::fabs(c.w) < 1e-6f) return {0, 0, v.uv, false};
  const float nx = c.x / c.w, ny = c.y / c.w;
  return {pass.viewport.x + (nx + 1) * 0.5f * pass.viewport.width, pass.viewport.y + (ny + 1) * 0.5f * pass.viewport.height,
          v.uv, c.w > 0};
}

// The texture coordinate at p inside triangle abc, when p is inside.
bool InTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, engine::Vector2 p,
                engine::Vector2& uv) {
  const float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
  if (std::fabs(d) < 1e-9f) return false;
  const float l1 = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / d;
  const float l2 = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / d;
  const float l3 = 1 - l1 - l2;
  // Slightly below zero, so a point on the edge shared by two triangles is not lost to rounding in
  // both.
  constexpr float e = -1e-4f;
  if (l1 < e || l2 < e || l3 < e) return false;
  uv = {a.uv.x * l1 + b.uv.x * l2 + c.uv.x * l3, a.uv.y * l1 + b.uv.y * l2 + c.uv.y * l3};
  return true;
}

bool Covers(const engine::DrawPass& pass, const engine::DrawItem& item, engine::Vector2 p) {
  const auto vertices = pass.Vertices(item);
  const auto indices = pass.Indices(item);
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size()) continue;
    const ScreenVertex a = Project(pass, vertices[indices[i]]);
    const ScreenVertex b = Project(pass, vertices[indices[i + 1]]);
    const ScreenVertex c = Project(pass, vertices[indices[i + 2]]);
    // Dividing by a negative w mirrors a point across the screen, so a triangle with a corner
    // behind the camera is skipped whole.
    if (!a.front || !b.front || !c.front) continue;
    engine::Vector2 uv;
    if (InTriangle(a, b, c, p, uv)) return Inked(item.state.texture, uv);
  }
  return false;
}

}  // namespace

engine::SceneObject* TopmostDrawnAt(const engine::Camera& camera, engine::Vector2 screenPos,
                                    const std::function<engine::SceneObject*(const engine::Component&)>& owner) {
  for (const engine::DrawPass& pass : engine::RenderSystem::LastFrame().passes()) {
    if (pass.camera != &camera || pass.target) continue;
    for (std::size_t i = pass.order().size(); i-- > 0;) {
      const engine::DrawItem& item = pass.Sorted(i);
      if (!item.state.source) continue;
      // Asked before the triangle test, so unwanted pieces cost no projection and do not block
      // what they cover.
      engine::SceneObject* wanted = owner(*item.state.source);
      if (!wanted) continue;
      if (Covers(pass, item, screenPos)) return wanted;
    }
  }
  return nullptr;
}

}  // namespace citypick
