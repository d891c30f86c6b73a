/*
 * Answers ray queries by walking one shared list of enabled colliders, which add and remove
 * themselves in OnEnable and OnDisable. Each query normalises the ray, filters by layer and active
 * state, then lets the collider test the ray in its own local space. The local direction is
 * deliberately left unnormalised, so distances from differently scaled objects compare directly.
 * The list order is the order of enabling, and it settles ties between colliders.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider)
ENGINE_REGISTER_COMPONENT(MeshCollider)

namespace {
// Built on first call, so it exists whenever a collider registers, whatever the order of static
// initialisation. The pointers are not owned.
std::vector<Collider*>& List() {
  static std::vector<Collider*> list;
  return list;
}

// The world ray in the collider's local space. False when the transform squashes
// space flat (a zero scale): nothing can be hit then.
bool LocalRay(const Matrix4x4& toWorld, const Ray& ray, Vector3& origin, Vector3& dir, Matrix4x4& toLocal) {
  const float det =
      toWorld.m[0][0] * (toWorld.m[1][1] * toWorld.m[2][2] - toWorld.m[1][2] * toWorld.m[2][1]) -
      toWorld.m[0][1] * (toWorld.m[1][0] * toWorld.m[2][2] - toWorld.m[1][2] * toWorld.m[2][0]) +
      toWorld.m[0][2] * (toWorld.m[1][0] * toWorld.m[2][1] - toWorld.m[1][1] * toWorld.m[2][0]);
  // Written as a negated comparison so that a NaN determinant is rejected too. It must come before
  // Inverse, which gives identity for a singular matrix and would yield false hits. A uniform
  // scale of 0.001 has determinant 1e-9 and still passes.
  if (!(std::fabs(det) > 1e-12f)) return false;
  toLocal = toWorld.Inverse();
  origin = toLocal.MultiplyPoint3x4(ray.origin);
  dir = toLocal.MultiplyVector(ray.direction);  // not unit: local t equals world distance
  return true;
}

// The matrix passed in is already the inverse, so reading it with rows and columns swapped is all
// that is needed. With a scale of (2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0) before
// normalising.
Vector3 WorldNormal(const Matrix4x4& toLocal, Vector3 n) {
  // Normals go through the inverse transpose.
  const Vector3 w{toLocal.m[0][0] * n.x + toLocal.m[1][0] * n.y + toLocal.m[2][0] * n.z,
                  toLocal.m[0][1] * n.x + toLocal.m[1][1] * n.y + toLocal.m[2][1] * n.z,
                  toLocal.m[0][2] * n.x + toLocal.m[1][2] * n.y + toLocal.m[2][2] * n.z};
  return w.Normalized();
}
}  // namespace

Collider::~Collider() {
  // Keeps a dangling pointer out of the list. During destruction the call resolves to Collider's
  // own OnDisable, as derived parts are already gone.
  if (listIndex_ >= 0) OnDisable();
}

void Collider::OnEnable() {
  // A non-negative index means already listed, so repeated enabling adds no second entry.
  if (listIndex_ >= 0) return;
  listIndex_ = static_cast<int>(List().size());
  List().push_back(this);
}

void Collider::OnDisable() {
  if (listIndex_ < 0) return;
  auto& list = List();
  // Erasing, instead of swapping in the last entry, preserves the enabling order that ties depend
  // on.
  list.erase(list.begin() + listIndex_);
  // Everything behind the gap moved down one slot: removing A from A, B, C leaves B at 0 and C at
  // 1.
  for (std::size_t i = listIndex_; i < list.size(); ++i) list[i]->listIndex_ = static_cast<int>(i);
  listIndex_ = -1;
}

// A view of the live list: enabling or disabling a collider can invalidate it, so do not do either
// while iterating.
std::span<Collider* const> Collider::Enabled() { return List(); }

Bounds BoxCollider::bounds() const {
  return Bounds::Transformed(GetTransform().localToWorldMatrix(), center,
                             {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f});
}

// Slab test: each local axis gives an interval of t inside the box, and the ray hits if all three
// overlap. For a unit box at the origin and a ray from (0, 0, -5) along +z, x and y pass as
// parallel, and z gives 4.5 to 5.5, so the hit is at 4.5.
std::optional<float> BoxCollider::Intersect(const Ray& ray, float maxDistance, Vector3* normal) const {
  Vector3 o, d;
  Matrix4x4 toLocal;
  if (!LocalRay(GetTransform().localToWorldMatrix(), ray, o, d, toLocal)) return std::nullopt;
  // Starting at 0 ignores what lies behind the origin and makes a ray that starts inside report
  // distance 0.
  float tmin = 0, tmax = maxDistance;
  int axis = -1;
  float sign = 0;
  for (int a = 0; a < 3; ++a) {
    const float half = std::fabs(size[a]) * 0.5f;
    const float lo = center[a] - half, hi = center[a] + half;
    // A ray parallel to the slab never crosses its faces, so the origin must already lie between
    // them; dividing would be meaningless.
    if (std::fabs(d[a]) < 1e-12f) {
      if (o[a] < lo || o[a] > hi) return std::nullopt;
      continue;
    }
    float t0 = (lo - o[a]) / d[a], t1 = (hi - o[a]) / d[a];
    // Sign of the entered face's normal: moving up an axis enters by the low face, moving down by
    // the high one.
    float s = -1;
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    // The last slab entered decides the face that was hit.
    if (t0 > tmin) {
      tmin = t0;
      axis = a;
      sign = s;
    }
    tmax = std::min(tmax, t1);
    if (tmin > tmax) return std::nullopt;
  }
  if (normal) {
    Vector3 n;
    if (axis >= 0) n[axis] = sign;  // a ray starting inside reports no face
    *normal = axis >= 0 ? WorldNormal(toLocal, n) : -ray.direction;
  }
  return tmin;
}

void BoxCollider::ReadFields(const FieldReader& fields) {
  center = fields.GetVector3("center", center);
  size = fields.GetVector3("size", size);
}

Bounds MeshCollider::bounds() const {
  const Matrix4x4& m = GetTransform().localToWorldMatrix();
  if (!sharedMesh) return Bounds::Transformed(m, {}, {});
  const Bounds b = sharedMesh->bounds();
  return Bounds::Transformed(m, b.center, b.extents);
}

std::optional<float> MeshCollider::Intersect(const Ray& ray, float maxDistance, Vector3* normal) const {
  if (!sharedMesh) return std::nullopt;
  Vector3 o, d;
  Matrix4x4 toLocal;
  if (!LocalRay(GetTransform().localToWorldMatrix(), ray, o, d, toLocal)) return std::nullopt;
  const auto& v = sharedMesh->vertices();
  const auto& t = sharedMesh->triangles();
  float best = maxDistance;
  bool found = false;
  Vector3 bestN;
  // An incomplete trailing triple of indices is ignored.
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    // Moller-Trumbore without culling: both faces count, whatever the winding or mirroring.
    const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    const Vector3 e1 = b - a, e2 = c - a;
    const Vector3 p = Vector3::Cross(d, e2);
    const float det = Vector3::Dot(e1, p);
    // The ray is parallel to the triangle, or the triangle has no area.
    if (std::fabs(det) < 1e-12f) continue;
    const float inv = 1.0f / det;
    const Vector3 s = o - a;
    // u and w are the weights of b and c; the point is inside when neither is negative and their
    // sum is at most 1.
    const float u = Vector3::Dot(s, p) * inv;
    if (u < 0 || u > 1) continue;
    const Vector3 q = Vector3::Cross(s, e1);
    const float w = Vector3::Dot(d, q) * inv;
    if (w < 0 || u + w > 1) continue;
    const float dist = Vector3::Dot(e2, q) * inv;
    // A hit exactly at the limit counts, and at equal distance the later triangle replaces the
    // earlier.
    if (dist < 0 || dist > best) continue;
    best = dist;
    found = true;
    bestN = Vector3::Cross(e1, e2);
  }
  if (!found) return std::nullopt;
  if (normal) {
    Vector3 n = WorldNormal(toLocal, bestN);
    if (Vector3::Dot(n, ray.direction) > 0) n = -n;  // the face the ray met
    *normal = n;
  }
  return best;
}

void MeshCollider::ReadFields(const FieldReader& fields) {
  if (!fields.Has("vertices")) return;
  // Filling a new mesh and then swapping the pointer leaves other holders of the old mesh
  // unaffected.
  auto mesh = std::make_shared<Mesh>();
  auto flat = fields.GetFloatList("vertices");
  std::vector<Vector3> v;
  for (std::size_t i = 0; i + 2 < flat.size(); i += 3) v.push_back({flat[i], flat[i + 1], flat[i + 2]});
  mesh->SetVertices(std::move(v));
  mesh->SetTriangles(fields.GetIntList("triangles"));
  sharedMesh = std::move(mesh);
}

int Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance, int layerMask,
                        int maxHits) {
  hits.clear();
  Ray r = ray;
  r.direction = ray.direction.Normalized();
  // Normalized returns zero for directions too short to use, and the negated test also rejects a
  // NaN distance.
  if (r.direction.SqrMagnitude() == 0 || !(maxDistance >= 0)) return 0;
  for (Collider* c : Collider::Enabled()) {
    SceneObject& go = c->GetSceneObject();
    const int layer = go.Layer();
    // The range check comes first because the shift is only meaningful for 0 to 31. Layer 3 needs
    // bit 8 in the mask.
    if (layer < 0 || layer > 31 || !(layerMask & (1 << layer))) continue;
    if (!c->IsActiveAndEnabled()) continue;
    Vector3 n;
    if (auto d = c->Intersect(r, maxDistance, &n)) hits.push_back({c, &go, r.GetPoint(*d), n, *d});
  }
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  // Cut after sorting, so the nearest hits survive; a negative limit gives none.
  if (static_cast<int>(hits.size()) > maxHits) hits.resize(std::max(0, maxHits));
  return static_cast<int>(hits.size());
}

// Writes hit only when something is found; on false the caller's value is untouched.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  Ray r = ray;
  r.direction = ray.direction.Normalized();
  if (r.direction.SqrMagnitude() == 0 || !(maxDistance >= 0)) return false;
  bool found = false;
  float best = maxDistance;
  for (Collider* c : Collider::Enabled()) {
    SceneObject& go = c->GetSceneObject();
    const int layer = go.Layer();
    if (layer < 0 || layer > 31 || !(layerMask & (1 << layer))) continue;
    if (!c->IsActiveAndEnabled()) continue;
    Vector3 n;
    // Passing the best distance so far lets later colliders reject farther hits early.
    auto d = c->Intersect(r, best, &n);
    // An equal distance keeps the earlier collider. The found test still lets a first hit exactly
    // at maxDistance through.
    if (!d || (found && *d >= best)) continue;
    found = true;
    best = *d;
    hit = {c, &go, r.GetPoint(*d), n, *d};
  }
  return found;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
  return Raycast(Ray{origin, direction}, hit, maxDistance, layerMask);
}

}  // namespace engine
