/*
 * Turns a MeshFilter's mesh into world-space vertices and indices for a pass. ReadFields can build
 * that mesh from flat lists; Submit looks the filter up on each call, transforms the vertices on
 * the CPU and writes them into space reserved in the pass. A material with a reflection texture
 * adds a second item with the same geometry.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/render/ShaderGlobals.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshFilter)
ENGINE_REGISTER_COMPONENT(MeshRenderer)

Mesh& MeshFilter::EnsureMesh() {
  if (!mesh) mesh = std::make_shared<Mesh>();
  return *mesh;
}

void MeshFilter::ReadFields(const FieldReader& fields) {
  // Without inline vertices the current mesh stays untouched, even if the other lists are present.
  if (!fields.Has("vertices")) return;
  // An inline mesh: flat lists of vertex xyz, uv pairs, rgba colours and triangle indices.
  Mesh& m = EnsureMesh();
  auto flat = fields.GetFloatList("vertices");
  std::vector<Vector3> v;
  // Takes whole triples only: 7 floats give 2 vertices and the last float is ignored.
  for (std::size_t i = 0; i + 2 < flat.size(); i += 3) v.push_back({flat[i], flat[i + 1], flat[i + 2]});
  m.SetVertices(std::move(v));
  auto uvs = fields.GetFloatList("uv");
  std::vector<Vector2> uv;
  for (std::size_t i = 0; i + 1 < uvs.size(); i += 2) uv.push_back({uvs[i], uvs[i + 1]});
  m.SetUV(std::move(uv));
  auto cols = fields.GetFloatList("colors");
  std::vector<Color> c;
  for (std::size_t i = 0; i + 3 < cols.size(); i += 4) c.push_back({cols[i], cols[i + 1], cols[i + 2], cols[i + 3]});
  m.SetColors(std::move(c));
  // Must come after SetVertices, since indices are checked against the vertices already in the
  // mesh.
  m.SetTriangles(fields.GetIntList("triangles"));
}

Bounds MeshRenderer::bounds() const {
  const Matrix4x4& m = GetTransform().localToWorldMatrix();
  auto* filter = Locate<MeshFilter>();
  // With no mesh the box shrinks to a point at the object's position.
  if (!filter || !filter->mesh) return Bounds::Transformed(m, {}, {});
  const Bounds b = filter->mesh->bounds();
  return Bounds::Transformed(m, b.center, b.extents);
}

void MeshRenderer::Submit(DrawPass& pass) {
  auto* filter = Locate<MeshFilter>();
  if (!filter || !filter->mesh) return;
  const Mesh& mesh = *filter->mesh;
  const auto& verts = mesh.vertices();
  const auto& tris = mesh.triangles();
  if (verts.empty() || tris.empty()) return;
  const Matrix4x4& m = GetTransform().localToWorldMatrix();
  DrawState state = BaseState(pass, bounds().center);
  state.texture = ResolveMainTexture({});
  const Color tint = ResolveTint();
  const Vector4 st = ResolveMainTextureST();
  const auto& uv = mesh.uv();
  const auto& colors = mesh.colors();
  DrawVertex* out;
  std::uint32_t* idx;
  pass.Reserve(static_cast<std::uint32_t>(verts.size()), static_cast<std::uint32_t>(tris.size()), state, &out, &idx);
  for (std::size_t i = 0; i < verts.size(); ++i) {
    // The uv and colour lists may be shorter than the vertex list: missing uvs read as the default
    // Vector2, missing colours as the plain tint.
    const Vector2 t = i < uv.size() ? uv[i] : Vector2{};
    const Color c = i < colors.size() ? colors[i] * tint : tint;
    // Scale comes before offset: with st (2, 2, 0.5, 0), uv (0.25, 1) becomes (1, 2).
    out[i] = {m.MultiplyPoint3x4(verts[i]), {t.x * st.x + st.z, t.y * st.y + st.w}, PackColor(c)};
  }
  for (std::size_t i = 0; i < tris.size(); ++i) idx[i] = static_cast<std::uint32_t>(tris[i]);

  const auto& mat = sharedMaterial();
  if (!mat || !mat->HasProperty("_ReflectionTex")) return;
  const TextureBinding mirror = ResolveTextureName(mat->GetTexture("_ReflectionTex"));
  // Not into the mirror's own texture: a pass cannot sample what it draws.
  if (!mirror.target || mirror.target == pass.target) return;
  const float factor = mat->HasProperty("_reflectionFactor")
                           ? mat->GetFloat("_reflectionFactor")
                           : ShaderGlobals::GetGlobalFloat("_reflectionFactor", 0.5f);
  DrawState over = state;
  over.texture = mirror;
  over.screenUv = true;
  // Scale -1 with offset 1 turns u into 1 - u, so 0.2 samples at 0.8; v is unchanged.
  over.screenUvST = {-1, 1, 1, 0};
  const std::uint32_t packed = PackColor({1, 1, 1, std::clamp(factor, 0.0f, 1.0f)});
  // Points out and idx at the reflection's own item; the base item is already filled and is found
  // below as the second from last.
  pass.Reserve(static_cast<std::uint32_t>(verts.size()), static_cast<std::uint32_t>(tris.size()), over, &out, &idx);
  // The mesh's own vertices, just written (read after Reserve, which may move them).
  const auto source = pass.Vertices(pass.items()[pass.items().size() - 2]);
  for (std::size_t i = 0; i < verts.size(); ++i) out[i] = {source[i].position, source[i].uv, packed};
  for (std::size_t i = 0; i < tris.size(); ++i) idx[i] = static_cast<std::uint32_t>(tris[i]);
}

}  // namespace engine
