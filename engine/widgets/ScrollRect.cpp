/*
 * Moves a content rect behind a view rect and reports the resulting scroll position. Pointer
 * handlers turn drags and wheel input into a new anchored position; Step then runs once per frame
 * to spring back, coast, sample the drag's speed and emit onValueChanged. Both paths share the
 * cached viewBounds_ and contentBounds_, which go stale when either rect moves, so UpdateBounds
 * has to run before CalculateOffset reads them. Positions are anchored positions, while the limits
 * are tested in the view's local space.
 */
#include "engine/widgets/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/WidgetSystem.h"

namespace engine {

namespace {

// Turns an overshoot into a smaller one of the same sign that approaches viewSize but never
// reaches it. An overshoot of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43. An empty
// view returns 0 to avoid dividing by zero.
float RubberDelta(float over, float viewSize) {
  if (viewSize == 0) return 0;
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// Critically damped spring step towards target. velocity is both input and output, so the caller
// must carry it from frame to frame; e approximates exp(-x), which keeps long frames stable.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float originalTo = target;
  target = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  // True once the step has reached or passed the target: it then lands exactly there with no speed
  // left, so the spring can't oscillate around the edge.
  if ((originalTo - current > 0) == (output > originalTo)) {
    output = originalTo;
    velocity = dt > 0 ? (output - originalTo) / dt : 0;
  }
  return output;
}

bool SameRect(const Rect& a, const Rect& b) { return a == b; }

}  // namespace

RectTransform* ScrollRect::contentRect() const { return content ? content->GetRectTransform() : nullptr; }

// Falls back to the scroll view's own rect when the viewport is unset or has no RectTransform.
RectTransform* ScrollRect::viewRect() const {
  if (viewport)
    if (RectTransform* rt = viewport->GetRectTransform()) return rt;
  return rectTransform();
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = viewRect();
  RectTransform* c = contentRect();
  if (!view) return;
  viewBounds_ = view->rect();
  if (!c) {
    contentBounds_ = {};
    return;
  }
  // Content local to world to view local, so both rects can be compared in one space. The min and
  // max below keep the size positive if a negative scale swaps the corners.
  const Matrix4x4 m = view->worldToLocalMatrix() * c->localToWorldMatrix();
  const Rect r = c->rect();
  const Vector3 a = m.MultiplyPoint3x4({r.x, r.y, 0});
  const Vector3 b = m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0});
  Rect bounds = Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
  // Content smaller than the view counts as the view's size, placed by its pivot.
  const Vector2 pivot = c->pivot();
  Vector2 size = bounds.size();
  Vector2 center = bounds.center();
  const Vector2 excess = viewBounds_.size() - size;
  if (excess.x > 0) {
    center.x -= excess.x * (pivot.x - 0.5f);
    size.x = viewBounds_.width;
  }
  // With pivot.y 1, content 100 high in a view 200 high moves its center down by 50 and grows to
  // 200: the top edge stays put and only the bottom extends.
  if (excess.y > 0) {
    center.y -= excess.y * (pivot.y - 0.5f);
    size.y = viewBounds_.height;
  }
  contentBounds_ = {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

// Returns the correction that closes the gap between content and view edges if the content moved
// by delta; zero means no gap. With the view at 0..200 and content at 0..500, a delta.x of 30
// leaves 30 uncovered on the left and returns -30.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Vector2 min = contentBounds_.min() + delta, max = contentBounds_.max() + delta;
  if (horizontal) {
    const float minOffset = viewBounds_.xMin() - min.x;
    const float maxOffset = viewBounds_.xMax() - max.x;
    // Content bounds are at least as large as the view, so a gap opens on one side at a time. The
    // 0.001 tolerance keeps rounding noise from counting as a gap.
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    const float maxOffset = viewBounds_.yMax() - max.y;
    const float minOffset = viewBounds_.yMin() - min.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

// A disabled axis keeps its current position whatever the caller asks for. Bounds are refreshed
// only after a real move, so they match the content again on return.
void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  RectTransform* c = contentRect();
  if (!c) return;
  const Vector2 cur = c->anchoredPosition();
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (p.x != cur.x || p.y != cur.y) {
    c->SetAnchoredPosition(p);
    UpdateBounds();
  }
}

// Goes from screen to root canvas to world to view local. Returns false, leaving local untouched,
// when there is no view rect or no Canvas above.
bool ScrollRect::ScreenToView(Vector2 screen, Vector2& local) const {
  RectTransform* view = viewRect();
  if (!view) return false;
  Canvas* canvas = GetSceneObject().LocateAbove<Canvas>();
  if (!canvas) return false;
  Canvas* root = canvas->rootCanvas();
  const Vector2 c = root->ScreenToCanvas(screen);
  const Vector3 world = root->GetTransform().localToWorldMatrix().MultiplyPoint3x4({c.x, c.y, 0});
  const Vector3 l = view->worldToLocalMatrix().MultiplyPoint3x4(world);
  local = {l.x, l.y};
  return true;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerEventData::Button::Left || !IsActiveAndEnabled() || !contentRect()) return;
  UpdateBounds();
  if (!ScreenToView(e.position, pointerStartLocal_)) return;
  contentStartPosition_ = contentRect()->anchoredPosition();
  // Set last, so a press that can't be converted never starts a drag and OnDrag ignores the moves
  // that follow.
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerEventData::Button::Left || !IsActiveAndEnabled() || !contentRect()) return;
  Vector2 local;
  if (!ScreenToView(e.position, local)) return;
  UpdateBounds();
  // Measured from the drag's start, not the previous event, so the rubber pull doesn't accumulate
  // and the content returns with the pointer.
  Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
  const Vector2 offset = CalculateOffset(position - contentRect()->anchoredPosition());
  position += offset;
  // position now sits at the edge; Elastic gives part of the overshoot back. An offset of -100 in
  // a view 200 wide ends about 43 past the edge instead of 100.
  if (movementType == MovementType::Elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!IsActiveAndEnabled() || !contentRect()) return;
  UpdateBounds();
  Vector2 delta = e.scrollDelta;
  delta.y *= -1;
  // A view that scrolls one way takes whichever wheel axis is stronger, so a sideways wheel also
  // drives a vertical list.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = contentRect()->anchoredPosition() + delta * scrollSensitivity;
  // Only Clamped is corrected here. Elastic content may pass the edge, and Step pulls it back once
  // no drag is active.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - contentRect()->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::Step(float dt) {
  RectTransform* c = contentRect();
  if (!c) return;
  UpdateBounds();
  const Vector2 offset = CalculateOffset({});
  if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{}) && dt > 0) {
    Vector2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      // The spring comes before inertia, so overshoot is pulled back even with inertia off. Speeds
      // under 1 unit per second are cut to 0 so the motion ends.
      if (movementType == MovementType::Elastic && offset[axis] != 0) {
        float speed = velocity_[axis];
        position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        velocity_[axis] = speed;
      } else if (inertia) {
        // The power makes the decay independent of frame rate: at 0.135, a speed of 1000 is 135
        // after one second, however many steps that took.
        velocity_[axis] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_[axis]) < 1) velocity_[axis] = 0;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      const Vector2 clampOffset = CalculateOffset(position - c->anchoredPosition());
      position += clampOffset;
      // Stopped at an edge: no speed carries on into it.
      for (int axis = 0; axis < 2; ++axis)
        if (clampOffset[axis] != 0) velocity_[axis] = 0;
    }
    SetContentAnchoredPosition(position);
  }
  // Samples the content's real movement since the last recorded position, so it must run before
  // prevPosition_ is updated below. A dt of 0.02 blends 20% of the new speed in, smoothing the
  // velocity left at release.
  if (dragging_ && inertia && dt > 0) {
    const Vector2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
    velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10);
  }
  if (!hasPrev_ || !SameRect(viewBounds_, prevViewBounds_) || !SameRect(contentBounds_, prevContentBounds_) ||
      c->anchoredPosition() != prevPosition_) {
    // The first Step only records a baseline and emits nothing. State is stored before the event,
    // so a listener that moves the content is noticed by the next Step.
    const bool first = !hasPrev_;
    hasPrev_ = true;
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    prevPosition_ = c->anchoredPosition();
    if (!first) onValueChanged.Emit(normalizedPosition());
  }
}

void ScrollRect::LateUpdate() { Step(Time::unscaledDeltaTime()); }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

Vector2 ScrollRect::normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

// Hidden width left of the view over total hidden width: content 500 wide starting 150 left of a
// view 200 wide gives 150 / 300 = 0.5. Not clamped, so overshoot goes below 0 or above 1. With
// nothing hidden it returns 0 or 1, avoiding a division by zero.
float ScrollRect::horizontalNormalizedPosition() {
  UpdateBounds();
  if (contentBounds_.width <= viewBounds_.width || math::Approximately(contentBounds_.width, viewBounds_.width))
    return viewBounds_.xMin() > contentBounds_.xMin() ? 1.0f : 0.0f;
  return (viewBounds_.xMin() - contentBounds_.xMin()) / (contentBounds_.width - viewBounds_.width);
}

float ScrollRect::verticalNormalizedPosition() {
  UpdateBounds();
  if (contentBounds_.height <= viewBounds_.height || math::Approximately(contentBounds_.height, viewBounds_.height))
    return viewBounds_.yMin() > contentBounds_.yMin() ? 1.0f : 0.0f;
  return (viewBounds_.yMin() - contentBounds_.yMin()) / (contentBounds_.height - viewBounds_.height);
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
  SetNormalizedPosition(v.x, 0);
  SetNormalizedPosition(v.y, 1);
}

// Inverse of the getters: 0.5 with 300 hidden puts the content's min edge 150 before the view's.
// It sets the position directly, so it also moves an axis that is disabled for dragging, and it
// stops that axis's velocity.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = contentRect();
  if (!c) return;
  UpdateBounds();
  const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
  const float targetMin = viewBounds_.min()[axis] - value * hidden;
  const float delta = targetMin - contentBounds_.min()[axis];
  Vector2 p = c->anchoredPosition();
  if (std::fabs(delta) > 0.01f) {
    p[axis] += delta;
    c->SetAnchoredPosition(p);
    velocity_[axis] = 0;
    UpdateBounds();
  }
}

void ScrollRect::ReadFields(const FieldReader& fields) {
  if (fields.Has("content")) content = Ref<SceneObject>(fields.GetNode("content"));
  if (fields.Has("viewport")) viewport = Ref<SceneObject>(fields.GetNode("viewport"));
  horizontal = fields.GetBool("horizontal", horizontal);
  vertical = fields.GetBool("vertical", vertical);
  // Unlike the other fields, a missing movementType doesn't keep the current value: absent or
  // unknown names become Elastic.
  const std::string mt = fields.GetString("movementType", "Elastic");
  movementType = mt == "Unrestricted" ? MovementType::Unrestricted
                 : mt == "Clamped"    ? MovementType::Clamped
                                      : MovementType::Elastic;
  elasticity = fields.GetFloat("elasticity", elasticity);
  inertia = fields.GetBool("inertia", inertia);
  decelerationRate = fields.GetFloat("decelerationRate", decelerationRate);
  scrollSensitivity = fields.GetFloat("scrollSensitivity", scrollSensitivity);
}

}  // namespace engine
