#pragma once
// One sprite layer of a map item's picture: a pooled quad (asset 200003) with a
// sprite renderer, and a mesh collider shaped by the sprite's outline for taps.
// Effects are per-renderer property blocks, never edits of the shared material.
#include <functional>
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "framework/core/PoolManager.h"
#include "mapitems/builder/BuilderTables.h"

class CSVData_info;

class RenderQuadScript : public engine::Component, public ZVK::IRecycle {
 public:
  engine::SpriteRenderer* spriteRenderer = nullptr;
  engine::MeshCollider* meshCollider = nullptr;
  std::shared_ptr<engine::Mesh> mesh;
  int origal_sort_order = 0;
  float height = 0;
  Common::SpriteTextureType textureType = Common::SpriteTextureType::Single;
  bool wave_visiable = false;

  void Awake() override;
  void OnDisable() override;
  void Update() override;

  void SetData(const SpriteCollection::TextureData& textureData, int order, const CSVData_info* csv);
  void ShowWave(bool v);
  void ShowFlash(bool v);
  void ShowWind(bool v);
  void ShowExplosion(bool v);
  void SetRenderQuadsOrder();
  void ResetRenderQuadsOrder();
  // Fades from alpha 150/255 to 0 over a second, then calls onDone.
  void HidePickMesh(std::function<void()> onDone);
  float GetHeight() const { return height * 0.01f; }
  float GetHeightInt() const { return height; }

  void RecycleInit() override {}
  void Recycled() override;

 private:
  void ApplyEffects(float shadowAlpha, float shine, float grass, float hologram, float stripes);
  float hideLeft_ = -1;  // seconds of the running fade-out; < 0 none
  std::function<void()> hideDone_;
};
