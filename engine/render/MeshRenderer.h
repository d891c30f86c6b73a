#pragma once
// MeshFilter holds the mesh of an object; MeshRenderer draws it with the material's
// "_MainTex" (or the property block's), vertex colours times "_Color". A material
// that names a "_ReflectionTex" also gets that mirror image drawn over the mesh,
// sampled where each pixel lies on the screen (mirrored left to right, as a mirror
// camera films it) at the strength of "_reflectionFactor" (the material's, else
// the global one, else 0.5).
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

// Left out of a pass whose view its mesh's box misses (a character's picture
// off screen then leaves its model camera idle too).
class MeshRenderer : public Renderer {
 public:
  MeshRenderer() { cullsToView_ = true; }
  Bounds bounds() const override;
  void Submit(DrawPass& pass) override;

 protected:
  bool ShapeChanged() override;

 private:
  const Mesh* shapeMesh_ = nullptr;
  Bounds shapeBounds_;
};

}  // namespace engine
