#include "engine/widgets/WidgetSystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"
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

SystemState& S() {
  static SystemState s;
  return s;
}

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
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

bool ContainsInclusive(const Rect& r, Vector2 p) {
  return r.width > 0 && r.height > 0 && p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

// Walks one node and its subtree, calling visit(graphic, state, canvasRect, depth).
template <class Visit>
void Walk(SceneObject& node, CanvasWalkState st, const Matrix4x4& canvasInv, std::uint32_t& depth, Visit& visit) {
  if (!node.ActiveInHierarchy()) return;
  const bool isRoot = st.rootCanvas && &st.rootCanvas->GetGameObject() == &node;
  // Components first change the state, then the node's graphics draw with it.
  for (auto& c : node.Components()) {
    auto* ui = dynamic_cast<UIBehaviour*>(c.get());
    if (!ui || ui->IsDestroyed()) continue;
    switch (ui->Tag()) {
      case UITag::Canvas: {
        if (isRoot) break;
        auto* canvas = static_cast<Canvas*>(ui);
        if (!canvas->Enabled()) return;  // a disabled canvas hides everything under it
        if (canvas->overrideSorting) {
          st.sortingLayer = canvas->sortingLayerIndex();
          st.sortingOrder = canvas->sortingOrder;
        }
        auto* rc = node.GetComponent<GraphicRaycaster>();
        st.raycaster = rc && rc->Enabled();
        break;
      }
      case UITag::CanvasGroup: {
        auto* g = static_cast<CanvasGroup*>(ui);
        if (!g->Enabled()) break;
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
      default:
        break;
    }
  }
  RectTransform* rt = node.GetRectTransform();
  Rect nodeRect;
  if (rt) nodeRect = AabbOf(canvasInv * node.GetTransform().localToWorldMatrix(), rt->rect());
  for (auto& c : node.Components()) {
    auto* ui = dynamic_cast<UIBehaviour*>(c.get());
    if (!ui || ui->IsDestroyed() || !ui->Enabled() || ui->Tag() != UITag::Graphic || !rt) continue;
    visit(*static_cast<Graphic*>(ui), st, nodeRect, depth++);
  }
  for (auto& c : node.Components()) {
    auto* ui = dynamic_cast<UIBehaviour*>(c.get());
    if (!ui || ui->IsDestroyed() || !ui->Enabled() || !rt) continue;
    if (ui->Tag() == UITag::RectMask || ui->Tag() == UITag::Mask) {
      st.clip = st.clipped ? Intersect(st.clip, nodeRect) : nodeRect;
      st.clipped = true;
    }
  }
  for (Transform* child : node.GetTransform().Children()) Walk(child->GetGameObject(), st, canvasInv, depth, visit);
}

template <class Visit>
void WalkAll(Visit& visit) {
  auto& s = S();
  s.roots.clear();
  for (Canvas* c : s.canvases)
    if (c && !c->IsDestroyed() && c->IsActiveAndEnabled() && c->isRootCanvas()) s.roots.push_back(c);
  std::uint32_t depth = 0;
  for (Canvas* root : s.roots) {
    CanvasWalkState st;
    st.rootCanvas = root;
    st.sortingLayer = root->sortingLayerIndex();
    st.sortingOrder = root->sortingOrder;
    auto* rc = root->GetComponent<GraphicRaycaster>();
    st.raycaster = rc && rc->Enabled();
    const Matrix4x4 inv = root->GetTransform().localToWorldMatrix().Inverse();
    Walk(root->GetGameObject(), st, inv, depth, visit);
  }
}

bool Above(const RaycastResult& a, const RaycastResult& b) {
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  return a.depth > b.depth;
}

Rect ToScreen(const Canvas& root, const Rect& r) {
  const Vector2 a = root.CanvasToScreen(r.min());
  const Vector2 b = root.CanvasToScreen(r.max());
  return Rect::MinMaxRect(a.x, a.y, b.x, b.y);
}

}  // namespace

void WidgetSystem::Install() {
  auto& s = S();
  if (s.installed) return;
  s.installed = true;
  Runtime::AddPhaseHook(FramePhase::Input, [] { EventSystem::ProcessQueued(); });
  Runtime::AddPhaseHook(FramePhase::Render, [] { Refresh(); }, -100);
}

const std::vector<Canvas*>& WidgetSystem::RootCanvases() {
  auto& s = S();
  s.roots.clear();
  for (Canvas* c : s.canvases)
    if (c && !c->IsDestroyed() && c->IsActiveAndEnabled() && c->isRootCanvas()) s.roots.push_back(c);
  return s.roots;
}

void WidgetSystem::CanvasEnabled(Canvas* c) {
  auto& v = S().canvases;
  if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
}

void WidgetSystem::CanvasDisabled(Canvas* c) { std::erase(S().canvases, c); }

void WidgetSystem::RefreshLayout() {
  for (Canvas* root : RootCanvases()) {
    if (auto* scaler = root->GetComponent<CanvasScaler>(); scaler && scaler->Enabled()) scaler->Refresh();
    if (RectTransform* rt = root->rectTransform()) LayoutRebuilder::Rebuild(*rt);
  }
}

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
    Rect local = r;
    if (auto* img = dynamic_cast<const Image*>(&g)) {
      d.kind = WidgetDraw::Kind::Image;
      if (img->type == Image::Type::Filled) {
        const float f = img->fillAmount();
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
        if (f <= 0) return;
      }
    } else if (auto* raw = dynamic_cast<const RawImage*>(&g)) {
      d.kind = WidgetDraw::Kind::RawImage;
      d.uv = raw->uvRect;
    } else {
      d.kind = WidgetDraw::Kind::Text;
    }
    d.rect = ToScreen(*st.rootCanvas, local);
    if (st.clipped) {
      d.clipped = true;
      d.clip = ToScreen(*st.rootCanvas, st.clip);
      if (d.clip.width <= 0 || d.clip.height <= 0) return;
    }
    draws.push_back(d);
  };
  WalkAll(visit);
  std::sort(draws.begin(), draws.end(), [](const WidgetDraw& a, const WidgetDraw& b) {
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.depth < b.depth;
  });
}

const std::vector<WidgetDraw>& WidgetSystem::DrawList() { return S().draws; }

Rect WidgetSystem::CanvasRect(const Canvas& root, const RectTransform& rt) {
  const Matrix4x4 m = root.GetTransform().localToWorldMatrix().Inverse() * rt.localToWorldMatrix();
  return AabbOf(m, rt.rect());
}

Rect WidgetSystem::ScreenRect(const RectTransform& rt) {
  auto* g = rt.GetGameObject().GetComponentInParent<Canvas>();
  if (!g) return rt.rect();
  const Canvas* root = g->rootCanvas();
  return ToScreen(*root, CanvasRect(*root, rt));
}

void EventSystem::RaycastAll(Vector2 screen, std::vector<RaycastResult>& out) {
  out.clear();
  auto visit = [&out, screen](const Graphic& g, const CanvasWalkState& st, const Rect& r, std::uint32_t depth) {
    if (!g.raycastTarget || !st.raycaster || !st.blocksRaycasts) return;
    const Vector2 p = st.rootCanvas->ScreenToCanvas(screen);
    if (!ContainsInclusive(r, p)) return;
    if (st.clipped && !ContainsInclusive(st.clip, p)) return;
    RaycastResult hit;
    hit.gameObject = Ref<SceneObject>(&g.GetGameObject());
    hit.graphic = const_cast<Graphic*>(&g);
    hit.sortingLayer = st.sortingLayer;
    hit.sortingOrder = st.sortingOrder;
    hit.depth = depth;
    hit.screenPosition = screen;
    out.push_back(hit);
  };
  WalkAll(visit);
  std::sort(out.begin(), out.end(), Above);
}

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
    if (found && !Above(hit, out)) return;
    hit.gameObject = Ref<SceneObject>(&g.GetGameObject());
    hit.graphic = const_cast<Graphic*>(&g);
    hit.screenPosition = screen;
    out = hit;
    found = true;
  };
  WalkAll(visit);
  return found;
}

}  // namespace engine
