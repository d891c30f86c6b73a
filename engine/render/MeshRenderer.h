#pragma once
// MeshFilter holds the mesh of an object; MeshRenderer draws it with the material's
// "_MainTex" (or the property block's), vertex colours times "_Color".
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  // The mesh, made when missing (a dynamic mesh to fill).
  Mesh& EnsureMesh();
  void ReadFields(const FieldReader& fields) override;
};

class MeshRenderer : public Renderer {
 public:
  Bounds bounds() const override;
  void Submit(DrawPass& pass) override;
};

}  // namespace engine
