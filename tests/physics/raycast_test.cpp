/*
 * Casts rays at box and mesh colliders in a scene run by a headless backend, and compares the hits
 * with distances worked out by hand. The fixture brings the backend up before a test builds its
 * objects and shuts it down afterwards. Tests set transforms, layers and meshes and then query
 * through the static Physics calls with no frame run in between, so a query has to see such
 * changes at once. Distances, points and normals are in world space, even under scaled or rotated
 * parents.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class RaycastTest : public ::testing::Test {
 protected:
  void SetUp() override { backend.Init(); }
  void TearDown() override { backend.Shutdown(); }

  // The position is local to the parent, and so a world position when there is none. Callers use
  // the returned pointer after go has left scope, so the object must outlive that handle.
  BoxCollider* Box(const char* name, Vector3 pos, const char* layer = "Default", Transform* parent = nullptr) {
    auto go = SceneObject::Create(name, parent);
    go->GetTransform().SetLocalPosition(pos);
    go->SetLayer(LayerMask::NameToLayer(layer));
    return go->AddComponent<BoxCollider>();
  }
  HeadlessBackend backend;
};

TEST_F(RaycastTest, NearestBoxWinsAndTheMaskFiltersLayers) {
  Box("far", {0, 0, 10});
  Box("near item", {0, 0, 5}, "BaseItemCollider");
  Box("ground", {0, -3, 0}, "GroundCollider");
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.object->Name(), "near item");
  // The box is centred at z 5 with half a unit on each side, so its front face is at 4.5. It was
  // created after the far one, so creation order does not decide.
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);
  ExpectNear(hit.point, {0, 0, 4.5f});
  ExpectNear(hit.normal, {0, 0, -1});

  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, ~LayerMask::GetMask({"BaseItemCollider"})));
  EXPECT_EQ(hit.object->Name(), "far");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f));  // beyond the reach
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, LayerMask::GetMask({"Role"})));
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, Physics::Infinity, LayerMask::GetMask({"GroundCollider"})));
  EXPECT_FLOAT_EQ(hit.point.y, -2.5f);

  std::vector<RaycastHit> all;
  // The ground box spans y -3.5 to -2.5, clear of this ray, which leaves two hits with the nearest
  // first.
  EXPECT_EQ(Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}}, all), 2);
  EXPECT_EQ(all[0].object->Name(), "near item");
}

TEST_F(RaycastTest, BoxUnderRotatedScaledParentAndItsBounds) {
  auto parent = SceneObject::Create("parent");
  parent->GetTransform().SetEulerAngles({0, 90, 0});
  parent->GetTransform().SetLocalScale({2, 1, 1});
  auto* box = Box("child", {0, 0, 0}, "Default", &parent->GetTransform());
  box->size = {1, 1, 1};  // local x (2 units wide in the world) now runs along world -z
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));
  // The doubled side reaches 1 unit from the centre along z, giving 10 - 1 = 9; along x it is half
  // a unit, giving 9.5 below.
  EXPECT_NEAR(hit.distance, 9, 1e-4f);
  ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
  ExpectNear(box->bounds().size(), {1, 1, 2});
  // Inactive or disabled colliders are not hit.
  box->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));
}

TEST_F(RaycastTest, MirroredMeshIsHitFromBothSides) {
  // A render quad's collider: one triangle pair in the xy plane under a mirrored, tilted container.
  auto container = SceneObject::Create("container");
  // A negative scale on one axis reverses the triangles' winding, so a test that dropped back
  // faces would miss from one side.
  container->GetTransform().SetEulerAngles({30, 45, 0});
  container->GetTransform().SetLocalScale({-1, 1, 1});
  auto quad = SceneObject::Create("quad", &container->GetTransform());
  quad->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  auto* mc = quad->AddComponent<MeshCollider>();
  mc->sharedMesh = mesh;

  const Transform& t = container->GetTransform();
  // The quad's local (1.5, 0.5) lies at world x < 0 side of the container because of the mirror.
  const Vector3 target = quad->GetTransform().TransformPoint({1.5f, 0.5f, 0});
  // Confirms the mirror took effect: local x 1.5 * 0.5 = 0.75 ends up on the negative side of the
  // container's right axis.
  EXPECT_LT(Vector3::Dot(target - t.position(), t.right()), 0);
  const Vector3 fwd = t.forward();
  for (float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side);
    RaycastHit hit;
    // Negating side flips both the start and the direction, so either ray begins 5 units from the
    // target and runs towards it.
    ASSERT_TRUE(Physics::Raycast(target - fwd * (5 * side), fwd * side, hit));
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    ExpectNear(hit.point, target);
    EXPECT_LT(Vector3::Dot(hit.normal, fwd * side), 0);  // faces the ray
  }
  // Just outside the quad's edge: a miss.
  RaycastHit miss;
  // The quad ends at local x 2, so 2.1 is 0.05 world units past the edge after the 0.5 scale.
  const Vector3 outside = quad->GetTransform().TransformPoint({2.1f, 0.5f, 0});
  EXPECT_FALSE(Physics::Raycast(outside - fwd * 5.0f, fwd, miss));
  ExpectNear(mc->bounds().center, quad->GetTransform().TransformPoint({1, 1, 0}));
}

TEST_F(RaycastTest, FlatScaleAndEmptyMeshHitNothing) {
  auto* box = Box("flat", {0, 0, 5});
  // The ray runs in the plane the box is flattened to, yet a box without height counts as a miss.
  box->GetTransform().SetLocalScale({1, 0, 1});
  auto go = SceneObject::Create("no mesh");
  go->AddComponent<MeshCollider>();
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));  // no direction
}

}  // namespace
