#pragma once
// Position, rotation and scale of a scene object and its place in the
// hierarchy. Left-handed, y up; Euler angles in degrees applied z, x, then y.
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class SceneObject;
class RectTransform;
namespace detail {
class World;
}

enum class Space { World, Self };

class Transform {
 public:
  virtual ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& GetSceneObject() const { return *owner_; }

  // Relative to the parent.
  Vector3 localPosition() const;
  void SetLocalPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q);
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);

  // In the world.
  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
  // Component-wise product of the scales up the chain (exact without skew).
  Vector3 lossyScale() const;
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 right() const { return rotation() * Vector3::right(); }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
  Vector3 InverseTransformVector(Vector3 v) const { return worldToLocalMatrix().MultiplyVector(v); }
  // Rotation only.
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

  void Translate(Vector3 delta, Space relativeTo = Space::Self);
  void Rotate(Vector3 eulerDeg, Space relativeTo = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float deg);
  void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

  // Hierarchy. With worldPositionStays the world pose is kept (local values
  // change); without it the local values are kept (the world pose changes).
  Transform* Parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  // Descendant by "a/b/c" path of child names (first match at each level).
  Transform* Find(std::string_view path) const;
  Transform* Root();
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

  // A layout rectangle (widget node)? Such a transform is a RectTransform.
  bool IsRect() const { return isRect_; }
  RectTransform* AsRect();
  const RectTransform* AsRect() const;

 protected:
  friend class SceneObject;
  friend class RectTransform;
  friend class detail::World;
  explicit Transform(SceneObject* owner) : owner_(owner) {}

  void MarkDirty();
  void RectChanged();  // children's anchored positions depend on our rect
  Vector2 RectAnchorReference() const;  // where anchoredPosition 0 lies in the parent

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_{1, 1, 1};
  mutable Matrix4x4 world_;
  mutable bool dirty_ = true;

  // Layout rectangle data, used when isRect_.
  bool isRect_ = false;
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
};

// A widget's node: the anchors, the pivot and the size place it in its parent's
// rectangle. anchoredPosition is the pivot relative to the anchors' reference
// point (the anchors lerped by the pivot); local x, y follow from it.
class RectTransform final : public Transform {
 public:
  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v);
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 v);
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 v);
  Vector3 anchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, localPosition_.z}; }
  void SetAnchoredPosition3D(Vector3 v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v);
  // The rectangle in local space (pivot at the origin).
  Rect rect() const;
  enum class Axis { Horizontal = 0, Vertical = 1 };
  // Sets the size along an axis as the anchors stand.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // The four corners in world space: bottom left, top left, top right, bottom right.
  void GetWorldCorners(Vector3 out[4]) const;

 private:
  friend class SceneObject;
  explicit RectTransform(SceneObject* owner) : Transform(owner) { isRect_ = true; }
};

}  // namespace engine
