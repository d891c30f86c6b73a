/*
 * Stores each node's local pose and parent links and derives the world pose from them on demand.
 * Local setters store a value and mark the subtree dirty; localToWorldMatrix() later rebuilds the
 * cached matrix, ancestors first. World-space setters convert through the parent and end in the
 * local ones. For a layout rectangle, local x and y are worked out from the anchors, pivot,
 * anchored position and parent rectangle. Reparenting also goes through World, which keeps the
 * roots and the active state.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/device/Log.h"
#include "engine/scene/MoveWatch.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

using detail::World;

Transform::~Transform() = default;

RectTransform* Transform::AsRect() { return isRect_ ? static_cast<RectTransform*>(this) : nullptr; }
const RectTransform* Transform::AsRect() const { return isRect_ ? static_cast<const RectTransform*>(this) : nullptr; }

// The early return rests on localToWorldMatrix() cleaning the ancestors before a node, so a clean
// node does not sit below a dirty one. Several plain moves between two matrix reads thus reach
// MoveWatch once.
void Transform::MarkDirty() {
  if (dirty_) return;  // a dirty node's subtree is dirty already
  dirty_ = true;
  if (MoveWatch::moved().IsSet()) MoveWatch::moved()(*owner_);
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::RectChanged() {
  dirty_ = false;  // force the walk: children's places follow our rectangle
  MarkDirty();
}

Vector2 Transform::RectAnchorReference() const {
  if (!isRect_ || !parent_ || !parent_->isRect_) return {};
  Rect pr = parent_->AsRect()->rect();
  // A parent 200 wide with its pivot at 0.5 has pr.x = -100. Anchors 0 and 1 with our pivot at
  // 0.25 give a.x = 0.25, so the reference is -100 + 200 * 0.25 = -50.
  Vector2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
            anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

Vector3 Transform::localPosition() const {
  if (!isRect_) return localPosition_;
  Vector2 ref = RectAnchorReference();
  return {ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, localPosition_.z};
}

void Transform::SetLocalPosition(Vector3 p) {
  if (isRect_) {
    // Subtracting the reference makes localPosition() return p again. Under a parent that is no
    // rectangle the reference is zero and the anchored position equals p's x and y.
    Vector2 ref = RectAnchorReference();
    anchoredPosition_ = {p.x - ref.x, p.y - ref.y};
  }
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = q.Normalized();
  MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  MarkDirty();
}

// Cleans the parents on the way up, which MarkDirty() relies on. The result refers to the cache,
// so copy it to keep a pose across later changes.
const Matrix4x4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition(), localRotation_, localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

Vector3 Transform::position() const { return localToWorldMatrix().GetPosition(); }

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

// Self turns delta by the rotation alone, so a scaled object still moves by delta's full length in
// world units.
void Transform::Translate(Vector3 delta, Space relativeTo) {
  if (relativeTo == Space::World)
    SetPosition(position() + delta);
  else
    SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(Vector3 eulerDeg, Space relativeTo) {
  Quaternion r = Quaternion::Euler(eulerDeg);
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float deg) {
  Quaternion q = Quaternion::AngleAxis(deg, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
  Vector3 d = target - position();
  if (d.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) {
    Log(LogLevel::Error, "Child index " + std::to_string(index) + " out of range on \"" + owner_->Name() + "\"");
    return nullptr;
  }
  return children_[static_cast<std::size_t>(index)];
}

// Empty segments are skipped, so "/a//b" acts like "a/b", and an empty path returns this node.
// There is no backtracking: if the first child "a" has no "b", a second "a" is not tried.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (name.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_->Name() == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else if (auto* scene = owner_->scene_) {
    for (std::size_t i = 0; i < scene->roots.size(); ++i)
      if (scene->roots[i] == owner_) return static_cast<int>(i);
    return 0;
  }
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

// index counts positions after the item is taken out: moving A to 1 in [A, B, C] gives [B, A, C].
// Out-of-range values are clamped, which SetAsLastSibling() uses to reach the end.
template <class T>
static void MoveWithin(std::vector<T>& list, T item, int index) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  list.erase(it);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, item);
}

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    MoveWithin(parent_->children_, this, index);
  } else if (auto* scene = owner_->scene_) {
    MoveWithin(scene->roots, owner_, index);
  }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (owner_->IsDestroyed()) return;
  // IsChildOf() is true for the node itself, so this also stops an object from becoming its own
  // parent.
  if (parent && parent->IsChildOf(this)) {
    Log(LogLevel::Error, "Cannot parent \"" + owner_->Name() + "\" under its own descendant \"" +
                             parent->owner_->Name() + "\"");
    return;
  }
  if (parent && parent->owner_->IsDestroyed()) {
    Log(LogLevel::Warning, "Cannot parent \"" + owner_->Name() + "\" under a destroyed object");
    return;
  }
  World::Call call;
  auto& world = World::Get();
  Vector3 wp, ws;
  Quaternion wr;
  // Read before the links change, since all three are computed through parent_.
  if (worldPositionStays) {
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  // The scene is recorded on the root and RemoveRoot() clears it there, so it has to be found
  // before unlinking.
  detail::SceneRecord* scene = World::SceneOf(*owner_);
  if (parent_) {
    auto& sib = parent_->children_;
    if (auto it = std::find(sib.begin(), sib.end(), this); it != sib.end()) sib.erase(it);
  } else {
    world.RemoveRoot(*owner_);
  }
  parent_ = parent;
  if (parent)
    parent->children_.push_back(this);
  else
    world.AddRoot(*owner_, scene);  // stays in the scene it was in
  dirty_ = false;
  MarkDirty();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    // World scale 2 under a parent scaled 4 gives a local scale of 0.5. On an axis where the
    // parent's scale is about zero, the world value is taken as the local one to avoid dividing by
    // zero.
    Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
  }
  // Comes last because it may run OnEnable or OnDisable, which then see the new parent and the
  // final pose.
  world.RefreshActive(*owner_);
}

void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

// ---- RectTransform ----

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin_ = v;
  RectChanged();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax_ = v;
  RectChanged();
}
void RectTransform::SetPivot(Vector2 v) {
  pivot_ = v;
  RectChanged();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchoredPosition_ = v;
  MarkDirty();
}
void RectTransform::SetAnchoredPosition3D(Vector3 v) {
  anchoredPosition_ = {v.x, v.y};
  localPosition_.z = v.z;
  MarkDirty();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  sizeDelta_ = v;
  RectChanged();
}

Rect RectTransform::rect() const {
  Vector2 parentSize;
  if (parent_ && parent_->isRect_) parentSize = parent_->AsRect()->rect().size();
  // Anchors 0 and 1 under a parent 200 wide with sizeDelta -20 give a width of 180, and a pivot of
  // 0.5 puts the left edge at -90. Without a parent rectangle the size is sizeDelta alone.
  Vector2 size{parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
               parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Vector2 parentSize;
  if (parent_ && parent_->isRect_) parentSize = parent_->AsRect()->rect().size();
  int i = static_cast<int>(axis);
  Vector2 sd = sizeDelta_;
  // Solves rect()'s size formula for sizeDelta: 150 wide under a 200 wide parent with anchors 0
  // and 1 needs 150 - 200 = -50.
  sd[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(sd);
}

// Distance of the lower left corner from the anchorMin point; offsetMax() is the same for the
// upper right corner and anchorMax.
Vector2 RectTransform::offsetMin() const {
  return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}
Vector2 RectTransform::offsetMax() const {
  return {anchoredPosition_.x + sizeDelta_.x * (1 - pivot_.x), anchoredPosition_.y + sizeDelta_.y * (1 - pivot_.y)};
}
void RectTransform::SetOffsetMin(Vector2 v) {
  // Moves one corner and keeps offsetMax(). With sizeDelta 100, pivot 0.5 and position 0, going
  // from -50 to -30 gives off 20, size 80 and position 10, so the far edge stays at 10 + 40 = 50.
  Vector2 off = v - offsetMin();
  sizeDelta_ = sizeDelta_ - off;
  anchoredPosition_ = anchoredPosition_ + Vector2{off.x * (1 - pivot_.x), off.y * (1 - pivot_.y)};
  RectChanged();
}
void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 off = v - offsetMax();
  sizeDelta_ = sizeDelta_ + off;
  anchoredPosition_ = anchoredPosition_ + Vector2{off.x * pivot_.x, off.y * pivot_.y};
  RectChanged();
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  Rect r = rect();
  const Matrix4x4& m = localToWorldMatrix();
  out[0] = m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0});
  out[1] = m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0});
  out[2] = m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0});
  out[3] = m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0});
}

}  // namespace engine
