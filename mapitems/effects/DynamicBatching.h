#pragma once
// Many small quads of one material drawn as one mesh. Each quad carries a
// DynamicBatchNode, which hides its own renderer and joins the batch object of
// its material; late in every frame each batch object lays its nodes' quads
// flat in the horizontal plane at their origins' heights, with their sheet
// animation's texture coordinates, into one mesh and draws it with one copy of
// the material at render queue 4000 + the first node's _SortingOrder. The
// manager lives with its scene and also hands out material copies with fixed
// render queues (RenderQueue). Main thread only.
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/core/SingletonBehaviour.h"

class DynamicBatchNode;
class DynamicBatchObject;
class Mosk_QuadSpriteAnimations;

class DynamicBatchManager : public SingletonBehaviourDestroy<DynamicBatchManager> {
 public:
  std::map<std::shared_ptr<engine::Material>, engine::Ref<DynamicBatchObject>> m_BatchDict;
  std::map<std::shared_ptr<engine::Material>, std::map<int, std::shared_ptr<engine::Material>>> m_vQueuedMaterialsDict;

  // The one copy of `material` drawn at render queue `nRenderQueue`; null for no material.
  std::shared_ptr<engine::Material> SetCustomQueue(const std::shared_ptr<engine::Material>& material, int nRenderQueue);
  void EvCreateNode(DynamicBatchNode* node, const std::shared_ptr<engine::Material>& material);
  void EvDestroyNode(DynamicBatchNode* node, const std::shared_ptr<engine::Material>& material);
  void Clear();
  void ClearQueuedMaterials();

  void Awake() override;
  void OnDestroy() override;

 private:
  bool IsTheInstance();
  std::uint64_t createId_ = 0, destroyId_ = 0;
};

class DynamicBatchNode : public engine::Component {
 public:
  int _SortingOrder = 0;
  engine::Transform* m_CoTransform = nullptr;
  std::shared_ptr<engine::Material> m_Material;
  // The sheet of a node that only shows a sprite; its batch draws this texture.
  std::shared_ptr<engine::Texture2D> m_Texture;
  Mosk_QuadSpriteAnimations* m_Sprite = nullptr;

  // Raised (only when someone listens) as nodes are enabled and disabled.
  static engine::Signal<DynamicBatchNode*, const std::shared_ptr<engine::Material>&>& CreateNodeEvent();
  static engine::Signal<DynamicBatchNode*, const std::shared_ptr<engine::Material>&>& DestroyNodeEvent();

  engine::Transform& CoTransform() const { return *m_CoTransform; }
  bool IsAnimated() const { return m_Sprite != nullptr; }
  // The sheet animation's four texture coordinates.
  const std::array<engine::Vector2, 4>& UV() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void ReadFields(const engine::FieldReader& fields) override;
};

class DynamicBatchObject : public engine::Component {
 public:
  std::shared_ptr<engine::Material> _Material;
  std::vector<engine::Ref<DynamicBatchNode>> m_BatchNodes;
  std::shared_ptr<engine::Mesh> m_Mesh;
  engine::MeshFilter* m_MeshFilter = nullptr;
  static constexpr std::array<engine::Vector3, 4> m_Vertices = {
      engine::Vector3{-0.5f, -0.5f, 0}, engine::Vector3{-0.5f, 0.5f, 0}, engine::Vector3{0.5f, 0.5f, 0},
      engine::Vector3{0.5f, -0.5f, 0}};
  static constexpr std::array<engine::Vector2, 4> m_UV = {engine::Vector2{0, 0}, engine::Vector2{0, 1},
                                                          engine::Vector2{1, 1}, engine::Vector2{1, 0}};
  std::vector<int> triangles;
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector2> uv;

  void AddNode(DynamicBatchNode* node);
  void RemoveNode(DynamicBatchNode* node);
  // The quad corner laid flat: (M03 + M00 x + M01 y, M13, M23 + M20 x + M21 y).
  static engine::Vector3 TransformVertex(const engine::Matrix4x4& m, engine::Vector3 point);
  // Rebuilds the combined mesh (LateUpdate calls it every frame).
  void Rebuild();

  void Awake() override;
  void LateUpdate() override { Rebuild(); }
};

class RenderQueue : public engine::Component {
 public:
  enum class RenderQueueType : int {
    Background = 1000,
    Geometry = 2000,
    AlphaTest = 2450,
    Transparent = 3000,
    Overlay = 4000,
    Bullets = 4500,
    Cubefonts = 4550,
    FadeOverlay = 4600,
  };
  RenderQueueType _Type = RenderQueueType::Bullets;
  int _Offset = 0;

  void Refresh();
  void Awake() override { Refresh(); }
  void ReadFields(const engine::FieldReader& fields) override;
};
