#pragma once
// A scroll view: its content moves inside the viewport by drag, wheel or its
// own velocity. Inertia decays the velocity by decelerationRate per second;
// Elastic springs back past the edges (elasticity seconds), Clamped stops at
// them. Bounds are in the viewport's local units. Deterministic per frame:
// it runs in LateUpdate on the frame's unscaled time.
#include "engine/widgets/WidgetEvent.h"
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/UIBehaviour.h"

namespace engine {

class ScrollRect final : public UIBehaviour, public IInitializePotentialDragHandler, public IBeginDragHandler,
                         public IDragHandler, public IEndDragHandler, public IScrollHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  Ref<SceneObject> content;
  Ref<SceneObject> viewport;  // none: the scroll view's own rect
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;
  WidgetEvent<Vector2> onValueChanged;

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  // 0 is the left / bottom edge, 1 the right / top edge.
  Vector2 normalizedPosition();
  void SetNormalizedPosition(Vector2 v);
  float horizontalNormalizedPosition();
  float verticalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

  RectTransform* contentRect() const;
  RectTransform* viewRect() const;
  Rect viewBounds() { UpdateBounds(); return viewBounds_; }
  Rect contentBounds() { UpdateBounds(); return contentBounds_; }

  // One frame of movement with dt seconds (LateUpdate calls it).
  void Step(float dt);

  void OnInitializePotentialDrag(PointerEventData& e) override { velocity_ = {}; }
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override { dragging_ = false; }
  void OnScroll(PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;
  void ReadFields(const FieldReader& fields) override;

 private:
  void UpdateBounds();
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 p);
  void SetNormalizedPosition(float value, int axis);
  bool ScreenToView(Vector2 screen, Vector2& local) const;

  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStartLocal_;
  Vector2 contentStartPosition_;
  Rect viewBounds_, contentBounds_;
  Rect prevViewBounds_, prevContentBounds_;
  Vector2 prevPosition_;
  bool hasPrev_ = false;
};

}  // namespace engine
