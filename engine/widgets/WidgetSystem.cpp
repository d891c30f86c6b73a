/*
 * Turns the enabled canvases into a sorted list of draws, submits that list, and finds the
 * graphics under a pointer. WalkAll visits the graphics under each root canvas in hierarchy order,
 * carrying alpha, clip, sorting and raycast state downwards, and the caller's visitor decides what
 * to do with each. Refresh updates layout first, then walks to fill the shared draw list, which
 * WidgetDrawSource later reads. Raycasts run the same walk afresh, so drawing and hit testing
 * agree on order and clipping. The canvases, roots and draws are shared through one state object
 * without locks.
 */
#include "engine/widgets/WidgetSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Text.h"
#include "engine/resources/Asset.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Layout.h"

namespace engine {

namespace {

struct SystemState {
  std::vector<Canvas*> canvases;  // enabled, in order of enabling
  std::vector<Canvas*> roots;     // refreshed each walk
  std::vector<WidgetDraw> draws;
  bool installed = false;
};

// Built on first use, so a canvas can register without depending on the order of static
// initialisation.
SystemState& S() {
  static SystemState s;
  return s;
}

// Takes all four corners because the matrix may rotate: a 10 by 20 rect turned by 90 degrees needs
// a box of 20 by 10.
Rect AabbOf(const Matrix4x4& m, const Rect& r) {
  const Vector3 a = m.MultiplyPoint3x4({r.x, r.y, 0});
  const Vector3 b = m.MultiplyPoint3x4({r.xMax(), r.y, 0});
  const Vector3 c = m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0});
  const Vector3 d = m.MultiplyPoint3x4({r.x, r.yMax(), 0});
  const float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
  const float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rects that do not meet give size 0, not a negative one: 0..10 and 20..30 yield x0 = 20, x1 =
  // 10, and the max makes the width 0.
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

bool ContainsInclusive(const Rect& r, Vector2 p) {
  // Points on the edge count as inside, so the size test is needed to keep an empty clip from
  // accepting a point.
  return r.width > 0 && r.height > 0 && p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

// Walks one node and its subtree, calling visit(graphic, state, canvasRect, depth).
template <class Visit>
void Walk(SceneObject& node, CanvasWalkState st, const Matrix4x4& canvasInv, std::uint32_t& depth, Visit& visit) {
  // The state comes in by value, so changes made here reach the children but not the siblings.
  // Depth comes by reference and keeps counting across the tree.
  if (!node.ActiveInHierarchy()) return;
  // WalkAll has already applied the root canvas to the state, so the switch below must not treat
  // it as nested.
  const bool isRoot = st.rootCanvas && &st.rootCanvas->GetSceneObject() == &node;
  // One cast per component; canvases and groups change the state first, then
  // the node's graphics draw with it, then its masks clip the children.
  constexpr int kMaxGraphics = 8;
  // Holds the graphics back until the whole component list is read, since a group listed after a
  // graphic still affects it. Enabled graphics beyond the eighth on one node are not visited.
  const Graphic* graphics[kMaxGraphics];
  int graphicCount = 0;
  bool masks = false;
  bool raycasterHere = false;
  const Canvas* nested = nullptr;
  for (auto& c : node.Components()) {
    auto* ui = AsUIBehaviour(c.get());
    if (!ui || ui->IsDestroyed()) continue;
    switch (ui->Tag()) {
      case UITag::Canvas:
        if (!isRoot) {
          if (!ui->Enabled()) return;  // a disabled canvas hides everything under it
          nested = static_cast<Canvas*>(ui);
        }
        break;
      case UITag::Raycaster:
        raycasterHere = raycasterHere || ui->Enabled();
        break;
      case UITag::CanvasGroup: {
        auto* g = static_cast<CanvasGroup*>(ui);
        if (!g->Enabled()) break;
        // Replaces what was inherited instead of combining with it: under a parent alpha of 0.5, a
        // group of 0.5 gives 0.25, or 0.5 if it ignores its parents.
        if (g->ignoreParentGroups) {
          st.alpha = g->alpha;
          st.interactable = g->interactable;
          st.blocksRaycasts = g->blocksRaycasts;
        } else {
          st.alpha *= g->alpha;
          st.interactable = st.interactable && g->interactable;
          st.blocksRaycasts = st.blocksRaycasts && g->blocksRaycasts;
        }
        break;
      }
      case UITag::Graphic:
        if (ui->Enabled() && graphicCount < kMaxGraphics) graphics[graphicCount++] = static_cast<Graphic*>(ui);
        break;
      case UITag::RectMask:
      case UITag::Mask:
        masks = masks || ui->Enabled();
        break;
      default:
        break;
    }
  }
  // Settled after the loop, because the raycaster may stand before or after the canvas among the
  // components.
  if (nested) {
    if (nested->overrideSorting) {
      st.sortingLayer = nested->sortingLayerIndex();
      st.sortingOrder = nested->sortingOrder;
    }
    // Not inherited: a nested canvas needs its own enabled raycaster for the graphics under it to
    // be hit.
    st.raycaster = raycasterHere;
  }
  RectTransform* rt = node.GetRectTransform();
  // Nodes that neither draw nor clip skip the matrix work.
  if (rt && (graphicCount > 0 || masks)) {
    const Matrix4x4 toCanvas = canvasInv * node.GetTransform().localToWorldMatrix();
    const Rect nodeRect = AabbOf(toCanvas, rt->rect());
    // Text sizes follow the smaller axis, so a box squeezed to 0 either way hides its text.
    st.scale = std::min(toCanvas.MultiplyVector({1, 0, 0}).Magnitude(), toCanvas.MultiplyVector({0, 1, 0}).Magnitude());
    // Parents are numbered before their children and earlier siblings before later ones, so the
    // later graphic ends up on top.
    for (int i = 0; i < graphicCount; ++i) visit(*graphics[i], st, nodeRect, depth++);
    // Comes after the visits, so a mask does not clip graphics on its own node, only those below
    // it. Nested masks can only narrow the clip.
    if (masks) {
      st.clip = st.clipped ? Intersect(st.clip, nodeRect) : nodeRect;
      st.clipped = true;
    }
  }
  for (Transform* child : node.GetTransform().Children()) Walk(child->GetSceneObject(), st, canvasInv, depth, visit);
}

// Visits the roots in the order they were enabled. The visitor must not cause another walk,
// because s.roots is being iterated.
template <class Visit>
void WalkAll(Visit& visit) {
  auto& s = S();
  s.roots.clear();
  for (Canvas* c : s.canvases)
    if (c && !c->IsDestroyed() && c->IsActiveAndEnabled() && c->isRootCanvas()) s.roots.push_back(c);
  // One counter for the whole walk, so no two graphics share a depth and sorting has no ties.
  std::uint32_t depth = 0;
  for (Canvas* root : s.roots) {
    CanvasWalkState st;
    st.rootCanvas = root;
    st.sortingLayer = root->sortingLayerIndex();
    st.sortingOrder = root->sortingOrder;
    auto* rc = root->Locate<GraphicRaycaster>();
    st.raycaster = rc && rc->Enabled();
    // Takes world space into this root's canvas space, where node rects and clips are kept.
    const Matrix4x4 inv = root->GetTransform().localToWorldMatrix().Inverse();
    Walk(root->GetSceneObject(), st, inv, depth, visit);
  }
}

// Front-most first, the reverse of the draw order in Refresh. The two must stay opposite, or the
// graphic seen on top is not the one that is hit.
bool Above(const RaycastResult& a, const RaycastResult& b) {
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  return a.depth > b.depth;
}

// Maps two corners only, which is enough as long as the canvas is not rotated on screen.
Rect ToScreen(const Canvas& root, const Rect& r) {
  const Vector2 a = root.CanvasToScreen(r.min());
  const Vector2 b = root.CanvasToScreen(r.max());
  return Rect::MinMaxRect(a.x, a.y, b.x, b.y);
}

void AddRect(DrawPass& pass, Rect r, Rect uv, std::uint32_t color, const DrawState& st) {
  // Corners and uvs run in the same order around the quad; change one and the other must follow.
  const Vector3 corners[4] = {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
  const Vector2 uvs[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
  pass.AddQuad(corners, uvs, color, st);
}

// The sprite's part of its texture, as uv.
Rect SpriteUv(const Sprite* s) {
  if (!s) return {0, 0, 1, 1};
  const SpriteRect& r = s->rect();
  const Texture2D* t = s->texture().get();
  // Without a usable texture size the sprite's own size stands in, which avoids dividing by zero.
  const float tw = t && t->width() > 0 ? static_cast<float>(t->width()) : r.width;
  const float th = t && t->height() > 0 ? static_cast<float>(t->height()) : r.height;
  if (tw <= 0 || th <= 0) return {0, 0, 1, 1};
  // A 32 by 32 sprite at (64, 0) in a 128 by 64 texture gives x 0.5, y 0, width 0.25, height 0.5.
  return {r.x / tw, r.y / th, r.width / tw, r.height / th};
}

// Takes frac as fractions of outer: x 0.5 and width 0.5 of a rect with x 0.5 and width 0.25 give x
// 0.625 and width 0.125.
Rect SubRect(const Rect& outer, const Rect& frac) {
  return {outer.x + outer.width * frac.x, outer.y + outer.height * frac.y, outer.width * frac.width,
          outer.height * frac.height};
}

// Nine quads: corners keep their size, edges and centre stretch.
void AddSliced(DrawPass& pass, Rect r, Rect uv, Vector4 border, float scale, const Sprite* s, std::uint32_t color,
               const DrawState& st) {
  const float sw = s ? s->rect().width : 0, sh = s ? s->rect().height : 0;
  // The border holds left, bottom, right and top in sprite pixels; scale turns them into screen
  // units.
  float l = border.x * scale, b = border.y * scale, rr = border.z * scale, t = border.w * scale;
  // Borders that do not fit shrink together: 30 + 30 in a width of 40 gives a factor of 2/3, so
  // both become 20 and the centre column vanishes.
  const float fx = l + rr > r.width && l + rr > 0 ? r.width / (l + rr) : 1, fy = b + t > r.height && b + t > 0 ? r.height / (b + t) : 1;
  l *= fx, rr *= fx, b *= fy, t *= fy;
  const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
  // Uses the border before scaling and shrinking, so a squeezed corner still shows its whole piece
  // of the sprite.
  const float us[4] = {uv.xMin(), uv.xMin() + (sw > 0 ? border.x / sw * uv.width : 0), uv.xMax() - (sw > 0 ? border.z / sw * uv.width : 0), uv.xMax()};
  const float vs[4] = {uv.yMin(), uv.yMin() + (sh > 0 ? border.y / sh * uv.height : 0), uv.yMax() - (sh > 0 ? border.w / sh * uv.height : 0), uv.yMax()};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      // Drops empty cells, such as the edges of a sprite without a border.
      if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
      AddRect(pass, Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]), Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1]),
              color, st);
    }
}

// A radial fill: the part of the rect swept from the origin's direction by
// fill of the full turn (or half, or quarter), as a fan around the centre.
void AddRadial(DrawPass& pass, const Image& img, Rect r, Rect uv, std::uint32_t color, const DrawState& st) {
  const float f = img.fillAmount();
  float range = 360, start = 270;  // degrees; 270 points down
  Vector2 c = r.center();
  switch (img.fillMethod) {
    case Image::FillMethod::Radial90: {
      range = 90;
      static const Vector2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      // The mask keeps the origin within the four table entries.
      const Vector2 k = kCorners[img.fillOrigin & 3];
      c = {r.x + r.width * k.x, r.y + r.height * k.y};
      // Origin 0 is the lower left corner: the sweep starts at 90 degrees, straight up, and turns
      // clockwise to 0, along the bottom edge.
      static const float kStart[4] = {90, 0, 270, 180};
      start = kStart[img.fillOrigin & 3];
      if (!img.fillClockwise) start -= 90;
      break;
    }
    case Image::FillMethod::Radial180: {
      range = 180;
      static const Vector2 kEdges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      const Vector2 k = kEdges[img.fillOrigin & 3];
      c = {r.x + r.width * k.x, r.y + r.height * k.y};
      // Origin 0 is the middle of the bottom edge: clockwise the sweep runs from 180 degrees over
      // 90 to 0, which covers the rect above it.
      static const float kStart[4] = {180, 90, 0, 270};
      start = kStart[img.fillOrigin & 3];
      if (!img.fillClockwise) start -= 180;
      break;
    }
    default: {
      // Full turns pivot on the rect's centre; origins 0 to 3 start down, right, up and left.
      static const float kStart[4] = {270, 0, 90, 180};
      start = kStart[img.fillOrigin & 3];
      break;
    }
  }
  const float sweep = range * f * (img.fillClockwise ? -1.0f : 1.0f);
  const float a0 = img.fillClockwise || range == 360 ? start : start + range * (1 - f);
  const float s = (range == 360 || img.fillClockwise) ? sweep : range * f;
  // Points of the boundary along the sweep, every few degrees: rays clipped to the rect.
  constexpr int kSteps = 48;
  // Room for the centre plus one more rim point than there are steps.
  DrawVertex verts[kSteps + 2];
  std::uint32_t idx[kSteps * 3];
  auto vertexAt = [&](Vector2 p) {
    DrawVertex v;
    v.position = {p.x, p.y, 0};
    // The uv follows the position within the rect, so the fill uncovers the image without
    // stretching it.
    const float u = r.width > 0 ? (p.x - r.x) / r.width : 0, w = r.height > 0 ? (p.y - r.y) / r.height : 0;
    v.uv = {uv.x + uv.width * u, uv.y + uv.height * w};
    v.color = color;
    return v;
  };
  verts[0] = vertexAt(c);
  // Rounds up, with at least one step: a sweep of 90 degrees gives 12.999, so 12 steps of 7.5
  // degrees.
  const int steps = std::max(1, static_cast<int>(kSteps * std::fabs(s) / 360.0f + 0.999f));
  for (int i = 0; i <= steps; ++i) {
    const float a = (a0 + s * i / steps) * math::Deg2Rad;
    const Vector2 d{std::cos(a), std::sin(a)};
    // Finds the nearest side along the ray. From the centre of a 100 by 60 rect, a ray to the
    // right stops at 50 and one going up at 30. The small thresholds avoid dividing by a direction
    // close to zero.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.xMin() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.yMin() - c.y) / d.y);
    if (t > 1e8f) t = 0;
    verts[i + 1] = vertexAt({c.x + d.x * t, c.y + d.y * t});
  }
  // The triangles share vertex 0, the centre, and join neighbouring rim points.
  for (int i = 0; i < steps; ++i) {
    idx[i * 3] = 0;
    idx[i * 3 + 1] = static_cast<std::uint32_t>(i + 1);
    idx[i * 3 + 2] = static_cast<std::uint32_t>(i + 2);
  }
  pass.AddMesh({verts, static_cast<std::size_t>(steps + 2)}, {idx, static_cast<std::size_t>(steps * 3)}, st);
}

// Replays the list left by the last Refresh. The draws hold plain pointers to graphics, so those
// must still be alive when this runs. The casts rely on Refresh having set kind from the graphic
// itself.
class WidgetDrawSource final : public DrawSource {
 public:
  void SubmitDraws(DrawPass& pass) override {
    for (const WidgetDraw& d : S().draws) {
      DrawState st;
      st.sortingLayer = d.sortingLayer;
      st.sortingOrder = d.sortingOrder;
      st.clip = d.clipped;
      st.clipRect = d.clip;
      st.source = d.graphic;
      const std::uint32_t color = PackColor(d.color);
      switch (d.kind) {
        case WidgetDraw::Kind::Image: {
          const auto* img = static_cast<const Image*>(d.graphic);
          const Sprite* sprite = img->ResolvedSprite();
          if (sprite) st.texture.image = sprite->texture().get();
          st.texture.missing = !sprite && img->SpriteMissing();
          const Rect base = SpriteUv(sprite);
          // Horizontal and vertical fills need no case here: Refresh has already cut their rect
          // and uv, so they go out as plain quads.
          const bool radial = img->type == Image::Type::Filled && img->fillMethod != Image::FillMethod::Horizontal &&
                              img->fillMethod != Image::FillMethod::Vertical;
          if (radial)
            AddRadial(pass, *img, d.rect, base, color, st);
          else if (img->type == Image::Type::Sliced)
            AddSliced(pass, d.rect, base, img->border, d.scale, sprite, color, st);
          else
            AddRect(pass, d.rect, SubRect(base, d.uv), color, st);
          break;
        }
        case WidgetDraw::Kind::RawImage: {
          const auto* raw = static_cast<const RawImage*>(d.graphic);
          st.texture.target = raw->renderTexture;
          // A render texture takes precedence. An image texture counts as missing only if one was
          // named and did not resolve.
          if (!raw->renderTexture) {
            st.texture.image = raw->ResolvedTexture();
            st.texture.missing = !st.texture.image && !raw->texture.empty();
          }
          AddRect(pass, d.rect, d.uv, color, st);
          break;
        }
        case WidgetDraw::Kind::Text: {
          const auto* text = static_cast<const Text*>(d.graphic);
          const TextLayoutResult& layout = text->LayoutFor(d.rect, d.scale, d.color);
          if (text->outlineWidth > 0) {
            const float w = text->outlineWidth * d.scale;
            Color ring = text->outlineColor;
            // Fades the outline together with the text and its groups.
            ring.a *= d.color.a;
            static constexpr float kRing[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f},
                                                  {0.7f, -0.7f}, {-0.7f, -0.7f}};
            // The copies go in before the text so that it covers them. Diagonal offsets use 0.7,
            // about 1 / sqrt(2), to keep the ring equally wide all round.
            for (const auto& o : kRing)
              SubmitText(pass, layout, Matrix4x4::Translate({o[0] * w, o[1] * w, 0}), 1.0f, st, &ring);
          }
          SubmitText(pass, layout, Matrix4x4::identity(), 1.0f, st);
          break;
        }
      }
    }
  }
};

WidgetDrawSource& Source() {
  // Static, because the render system is handed its address and may use it for the rest of the
  // run.
  static WidgetDrawSource source;
  return source;
}

}  // namespace

void WidgetSystem::Install() {
  auto& s = S();
  // A second call must not add the source and hooks again, or the widgets would be drawn and
  // refreshed twice.
  if (s.installed) return;
  s.installed = true;
  RenderSystem::AddOverlaySource(&Source(), 100);
  Runtime::AddPhaseHook(FramePhase::Input, [] { EventSystem::ProcessQueued(); });
  // Has to run before the overlay source is asked for its draws, or the frame shows the previous
  // list.
  Runtime::AddPhaseHook(FramePhase::Render, [] { Refresh(); }, -100);
}

// Returns the shared vector, which the next call or walk rewrites; copy it to keep it longer.
const std::vector<Canvas*>& WidgetSystem::RootCanvases() {
  auto& s = S();
  s.roots.clear();
  for (Canvas* c : s.canvases)
    if (c && !c->IsDestroyed() && c->IsActiveAndEnabled() && c->isRootCanvas()) s.roots.push_back(c);
  return s.roots;
}

void WidgetSystem::CanvasEnabled(Canvas* c) {
  auto& v = S().canvases;
  // Enabling twice must not list a canvas twice, as its graphics would then be drawn twice.
  if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
}

// The list holds plain pointers, so a canvas must be taken out here before its memory goes away.
void WidgetSystem::CanvasDisabled(Canvas* c) { std::erase(S().canvases, c); }

void WidgetSystem::RefreshLayout() {
  for (Canvas* root : RootCanvases()) {
    // The scaler goes first so that the rebuild lays out with the refreshed scale. Neither step
    // may call RootCanvases, which would rewrite the vector under this loop.
    if (auto* scaler = root->Locate<CanvasScaler>(); scaler && scaler->Enabled()) scaler->Refresh();
    if (RectTransform* rt = root->rectTransform()) LayoutRebuilder::Rebuild(*rt);
  }
}

// Layout comes before the walk, since the walk reads the rects and matrices that layout sets.
void WidgetSystem::Refresh() {
  RefreshLayout();
  auto& draws = S().draws;
  draws.clear();
  auto visit = [&draws](const Graphic& g, const CanvasWalkState& st, const Rect& r, std::uint32_t depth) {
    WidgetDraw d;
    d.sortingLayer = st.sortingLayer;
    d.sortingOrder = st.sortingOrder;
    d.depth = depth;
    d.graphic = &g;
    d.color = g.color;
    d.color.a *= st.alpha;
    d.scale = st.rootCanvas->scaleFactor();
    Rect local = r;
    if (g.kind() == Graphic::Kind::Image) {
      const auto* img = static_cast<const Image*>(&g);
      d.kind = WidgetDraw::Kind::Image;
      if (img->type == Image::Type::Filled) {
        const float f = img->fillAmount();
        // With origin 1 the far end stays in place: a width of 200 at fill 0.25 moves x by 150,
        // leaves a width of 50 and takes uv from 0.75 to 1.
        if (img->fillMethod == Image::FillMethod::Horizontal) {
          const float w = local.width * f;
          if (img->fillOrigin == 1) {
            local.x = local.xMax() - w;
            d.uv.x = 1 - f;
          }
          local.width = w;
          d.uv.width = f;
        } else if (img->fillMethod == Image::FillMethod::Vertical) {
          const float h = local.height * f;
          if (img->fillOrigin == 1) {
            local.y = local.yMax() - h;
            d.uv.y = 1 - f;
          }
          local.height = h;
          d.uv.height = f;
        }
        // Covers radial fills as well, so AddRadial is not reached with an empty sweep.
        if (f <= 0) return;
      }
      // Radial fills keep the whole rect; the draw source cuts the wedge.
    } else if (g.kind() == Graphic::Kind::RawImage) {
      const auto* raw = static_cast<const RawImage*>(&g);
      d.kind = WidgetDraw::Kind::RawImage;
      d.uv = raw->uvRect;
    } else {
      d.kind = WidgetDraw::Kind::Text;
      // Glyphs scale with the parents like the box they sit in; at 0 they are gone.
      if (!(st.scale > 1e-4f)) return;
      d.scale *= st.scale;
    }
    // Converted only now, because the fill cuts above are made in canvas units.
    d.rect = ToScreen(*st.rootCanvas, local);
    if (st.clipped) {
      d.clipped = true;
      d.clip = ToScreen(*st.rootCanvas, st.clip);
      // An empty clip hides the graphic completely, so no draw is stored.
      if (d.clip.width <= 0 || d.clip.height <= 0) return;
    }
    draws.push_back(d);
  };
  WalkAll(visit);
  // Back to front: higher layers, then higher orders, then greater depths are drawn later and end
  // on top.
  std::sort(draws.begin(), draws.end(), [](const WidgetDraw& a, const WidgetDraw& b) {
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.depth < b.depth;
  });
}

// Hands out the live list, which the next Refresh clears and fills again.
const std::vector<WidgetDraw>& WidgetSystem::DrawList() { return S().draws; }

Rect WidgetSystem::CanvasRect(const Canvas& root, const RectTransform& rt) {
  // Goes through world space, so it also holds for rects nested deep below the root.
  const Matrix4x4 m = root.GetTransform().localToWorldMatrix().Inverse() * rt.localToWorldMatrix();
  return AabbOf(m, rt.rect());
}

Rect WidgetSystem::ScreenRect(const RectTransform& rt) {
  auto* g = rt.GetSceneObject().LocateAbove<Canvas>();
  // With no canvas above there is nothing to convert by, and the local rect is returned as it is.
  if (!g) return rt.rect();
  const Canvas* root = g->rootCanvas();
  return ToScreen(*root, CanvasRect(*root, rt));
}

void EventSystem::RaycastAll(Vector2 screen, std::vector<RaycastResult>& out) {
  out.clear();
  auto visit = [&out, screen](const Graphic& g, const CanvasWalkState& st, const Rect& r, std::uint32_t depth) {
    // Alpha is not considered, so a fully faded graphic still takes hits unless its group stops
    // blocking raycasts.
    if (!g.raycastTarget || !st.raycaster || !st.blocksRaycasts) return;
    // The pointer is brought into canvas space, since r and the clip are given there.
    const Vector2 p = st.rootCanvas->ScreenToCanvas(screen);
    if (!ContainsInclusive(r, p)) return;
    if (st.clipped && !ContainsInclusive(st.clip, p)) return;
    RaycastResult hit;
    hit.object = Ref<SceneObject>(&g.GetSceneObject());
    hit.graphic = const_cast<Graphic*>(&g);
    hit.sortingLayer = st.sortingLayer;
    hit.sortingOrder = st.sortingOrder;
    hit.depth = depth;
    hit.screenPosition = screen;
    out.push_back(hit);
  };
  WalkAll(visit);
  // Puts the front-most hit first.
  std::sort(out.begin(), out.end(), Above);
}

// Gives the hit that RaycastAll would list first, but keeps only the best one and needs neither
// list nor sort. On a miss, out is left untouched.
bool EventSystem::Raycast(Vector2 screen, RaycastResult& out) {
  bool found = false;
  auto visit = [&](const Graphic& g, const CanvasWalkState& st, const Rect& r, std::uint32_t depth) {
    if (!g.raycastTarget || !st.raycaster || !st.blocksRaycasts) return;
    const Vector2 p = st.rootCanvas->ScreenToCanvas(screen);
    if (!ContainsInclusive(r, p)) return;
    if (st.clipped && !ContainsInclusive(st.clip, p)) return;
    RaycastResult hit;
    hit.sortingLayer = st.sortingLayer;
    hit.sortingOrder = st.sortingOrder;
    hit.depth = depth;
    // Compared before the reference is made, so graphics behind the current best cost little.
    if (found && !Above(hit, out)) return;
    hit.object = Ref<SceneObject>(&g.GetSceneObject());
    hit.graphic = const_cast<Graphic*>(&g);
    hit.screenPosition = screen;
    out = hit;
    found = true;
  };
  WalkAll(visit);
  return found;
}

}  // namespace engine
