#pragma once
// Base of everything the cameras draw: sorting layer and order, the material
// (through MaterialSlot) and a per-renderer property block. Enabled renderers on
// active objects are listed for the render phase; Submit adds this frame's
// geometry to a camera's pass.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/Bounds.h"
#include "engine/render/DrawList.h"
#include "engine/render/PropertyBlock.h"
#include "engine/resources/Asset.h"
#include "engine/resources/MaterialSlot.h"
#include "engine/scene/Component.h"

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

class Renderer : public Component, public MaterialSlot {
 public:
  // Casters draw into a light's depth pass; receivers are darkened where it is nearer.
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::Off;
  bool receiveShadows = false;

  ~Renderer() override;

  // Unknown names fall back to "Default" (logged once per name).
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string_view name);
  int sortingLayerValue() const { return sortingLayer_; }
  int sortingOrder = 0;

  std::shared_ptr<Material> sharedMaterial() const override { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> material) override { material_ = std::move(material); }
  // A copy of the shared material owned by this renderer from now on.
  std::shared_ptr<Material> material();

  void SetPropertyBlock(const PropertyBlock& block) { block_ = block; }
  void GetPropertyBlock(PropertyBlock& out) const { out = block_; }
  bool HasPropertyBlock() const { return !block_.isEmpty(); }
  const PropertyBlock& propertyBlock() const { return block_; }

  // World-space box of what it draws.
  virtual Bounds bounds() const = 0;
  virtual void Submit(DrawPass& pass) = 0;

  // What the frame's passes sort renderers by, kept between frames: the layer,
  // and bounds() for view culling, taken again only when the object moved or
  // changed layer (the scene tells, see MoveWatch) or ShapeChanged() says so.
  void RefreshView();
  int ViewLayer() const { return viewLayer_; }
  const Bounds& ViewBounds() const { return viewBounds_; }
  // Whether a camera pass may leave it out when ViewBounds() lies outside the view.
  bool CullsToView() const { return cullsToView_; }

  void OnEnable() override;
  void OnDisable() override;
  void ReadFields(const FieldReader& fields) override;

  // Enabled renderers on active objects, in order of enabling.
  static std::span<Renderer* const> Enabled();
  // Changes whenever a renderer joins or leaves Enabled().
  static std::uint64_t ListChanges();

 protected:
  // The state shared by every item of this renderer in the pass: sort keys and shader.
  DrawState BaseState(const DrawPass& pass, Vector3 worldCenter) const;
  // Texture and tint this renderer draws with: property block over material over `fallback`.
  TextureBinding ResolveMainTexture(const TextureBinding& fallback) const;
  Color ResolveTint() const;
  // uv * (x, y) + (z, w) from "_MainTex_ST".
  Vector4 ResolveMainTextureST() const;

  // Set by renderers whose bounds() hold everything Submit adds.
  bool cullsToView_ = false;
  // Whether what bounds() reads besides the transform differs from the last
  // call (and remember it). The base cannot tell, so it says yes.
  virtual bool ShapeChanged() { return true; }

 private:
  std::string sortingLayerName_ = "Default";
  int sortingLayer_ = 0;
  std::shared_ptr<Material> material_;
  PropertyBlock block_;
  int listIndex_ = -1;
  // View state (RefreshView). moved_: the object moved or changed layer since it was taken.
  bool moved_ = true;
  bool boundsKept_ = false;
  int viewLayer_ = 0;
  Bounds viewBounds_;
  Renderer* nextOnObject_ = nullptr;  // the other listed renderers of the same object
  static void ObjectMoved(SceneObject& object);
};

// A texture named by a material ("_MainTex" = a resources path or a render texture's name).
TextureBinding ResolveTextureName(std::string_view name);

}  // namespace engine
