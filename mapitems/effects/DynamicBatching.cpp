/*
 * Merges quads that share a material into one mesh per material. Nodes with a material hide their
 * own renderer in Awake and announce themselves through two static signals when enabled and
 * disabled; the manager, connected to both, finds or makes the batch object of that material and
 * adds or removes the node there. Rebuild writes the nodes' corners in world space into the
 * batch's mesh. Batches draw with queue copies of the source material, made by SetCustomQueue,
 * which RenderQueue uses as well. The manager must be connected before a node signals, or the node
 * joins no batch.
 */
#include "mapitems/effects/DynamicBatching.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "mapitems/effects/MoskSpriteAnimations.h"

using engine::Material;

// ---- manager

bool DynamicBatchManager::IsTheInstance() {
  // An empty slot counts as true, so the first manager to wake claims it and a second one stops
  // before connecting.
  return ZVK::detail::SingletonSlot<DynamicBatchManager>().Get() == this ||
         !ZVK::detail::SingletonSlot<DynamicBatchManager>();
}

void DynamicBatchManager::Awake() {
  if (!IsTheInstance()) return;
  ZVK::detail::SingletonSlot<DynamicBatchManager>() = SelfRef<DynamicBatchManager>();
  createId_ = DynamicBatchNode::CreateNodeEvent().Connect(
      [this](DynamicBatchNode* n, const std::shared_ptr<Material>& m) { EvCreateNode(n, m); });
  destroyId_ = DynamicBatchNode::DestroyNodeEvent().Connect(
      [this](DynamicBatchNode* n, const std::shared_ptr<Material>& m) { EvDestroyNode(n, m); });
}

void DynamicBatchManager::OnDestroy() {
  // A manager that connected cleans up even if the slot no longer holds it; one that never
  // connected has nothing to undo.
  if (ZVK::detail::SingletonSlot<DynamicBatchManager>().Get() != this && createId_ == 0) return;
  DynamicBatchNode::CreateNodeEvent().Disconnect(createId_);
  DynamicBatchNode::DestroyNodeEvent().Disconnect(destroyId_);
  createId_ = destroyId_ = 0;
  Clear();
  ClearQueuedMaterials();
}

void DynamicBatchManager::Clear() {
  for (auto& [material, batch] : m_BatchDict)
    if (batch) engine::Destroy(batch->GetSceneObject());
  m_BatchDict.clear();
}

void DynamicBatchManager::ClearQueuedMaterials() {
  for (auto& [material, copies] : m_vQueuedMaterialsDict) copies.clear();
  m_vQueuedMaterialsDict.clear();
}

// Keeps one copy per source material and queue: asking twice for 4005 returns the same instance.
// The source is not altered, but a change made to a returned copy reaches everyone who holds it.
std::shared_ptr<Material> DynamicBatchManager::SetCustomQueue(const std::shared_ptr<Material>& material,
                                                              int nRenderQueue) {
  if (!material) return nullptr;
  auto& copies = m_vQueuedMaterialsDict[material];
  auto it = copies.find(nRenderQueue);
  if (it != copies.end()) return it->second;
  auto copy = Material::CopyOf(*material);
  copy->SetRenderQueue(nRenderQueue);
  copies.emplace(nRenderQueue, copy);
  return copy;
}

void DynamicBatchManager::EvCreateNode(DynamicBatchNode* node, const std::shared_ptr<Material>& material) {
  if (!node || !material) return;
  // The first node of a material fixes the batch's queue, texture and layer, and later ones only
  // join: after a first node with _SortingOrder 5 the batch stays at 4005 even if one with 9
  // follows. An entry whose batch object is gone gets a new one.
  auto it = m_BatchDict.find(material);
  if (it == m_BatchDict.end() || !it->second) {
    auto go = engine::SceneObject::Create(material->name(), &GetTransform());
    auto* batch = go->AddComponent<DynamicBatchObject>();
    auto copy = SetCustomQueue(material, node->_SortingOrder + 4000);
    // Our textures have no wrap mode to clamp; the copy keeps its queue.
    copy->SetRenderQueue(4000 + node->_SortingOrder);
    if (auto* r = go->Locate<engine::MeshRenderer>()) {
      r->SetSharedMaterial(copy);
      if (node->m_Texture) {
        engine::PropertyBlock block;
        block.SetTexture("_MainTex", node->m_Texture);
        r->SetPropertyBlock(block);
      }
    }
    go->SetLayer(node->GetSceneObject().Layer());
    batch->_Material = copy;
    it = m_BatchDict.insert_or_assign(material, batch->SelfRef<DynamicBatchObject>()).first;
  }
  it->second->AddNode(node);
}

void DynamicBatchManager::EvDestroyNode(DynamicBatchNode* node, const std::shared_ptr<Material>& material) {
  if (!node || !material) return;
  // A batch left without nodes stays in the table for the next node of its material.
  auto it = m_BatchDict.find(material);
  if (it != m_BatchDict.end() && it->second) it->second->RemoveNode(node);
}

// ---- node

// Never destroyed: a world held in a static (a benchmark's) is torn down at
// exit after the statics made later than it, and its nodes, disabled then,
// must still find these signals.
engine::Signal<DynamicBatchNode*, const std::shared_ptr<Material>&>& DynamicBatchNode::CreateNodeEvent() {
  static auto* s = new engine::Signal<DynamicBatchNode*, const std::shared_ptr<Material>&>();
  return *s;
}
engine::Signal<DynamicBatchNode*, const std::shared_ptr<Material>&>& DynamicBatchNode::DestroyNodeEvent() {
  static auto* s = new engine::Signal<DynamicBatchNode*, const std::shared_ptr<Material>&>();
  return *s;
}

const std::array<engine::Vector2, 4>& DynamicBatchNode::UV() const {
  return m_Sprite ? m_Sprite->UV() : DynamicBatchObject::m_UV;
}

namespace {
// Nodes whose renderer only shows a sprite (an effect template's sheet) share
// one material per sheet texture, so every such node of the sheet joins one
// batch; the batch draws the texture itself through its property block.
std::shared_ptr<Material> SheetMaterial(const std::shared_ptr<engine::Texture2D>& texture) {
  // Keyed by raw address, which a later texture can receive once the first is freed. The weak
  // reference tells them apart without keeping the texture alive: if it does not lock to this
  // texture, a new material replaces the old one.
  static std::map<const engine::Texture2D*, std::pair<std::weak_ptr<engine::Texture2D>, std::shared_ptr<Material>>> byTexture;
  // A static initializer, so the hook is registered once, at the first call.
  static const bool reset = (engine::Runtime::AddResetHook([] { byTexture.clear(); }, 200), true);
  (void)reset;
  if (!texture) return nullptr;
  auto& [seen, m] = byTexture[texture.get()];
  if (!m || seen.lock() != texture) {
    seen = texture;
    m = std::make_shared<Material>(texture->name(), engine::Shader::Find("Sprites/Default"));
  }
  return m;
}
}  // namespace

void DynamicBatchNode::Awake() {
  m_CoTransform = &GetTransform();
  m_Sprite = Locate<Mosk_QuadSpriteAnimations>();
  if (auto* r = Locate<engine::Renderer>()) {
    m_Material = r->sharedMaterial();
    // A renderer without a material can still join if it is a sprite renderer with a texture;
    // m_Texture is set in that case alone.
    if (!m_Material)
      if (auto* sr = dynamic_cast<engine::SpriteRenderer*>(r); sr && sr->sprite && sr->sprite->texture()) {
        m_Texture = sr->sprite->texture();
        m_Material = SheetMaterial(m_Texture);
      }
    // Without a material no batch can draw the quad: it keeps its own renderer.
    if (m_Material) r->SetEnabled(false);
  }
}

void DynamicBatchNode::OnEnable() {
  // The scene's manager is made on first use, so a node never hides itself with no batch to draw it.
  DynamicBatchManager::Instance();
  // A null m_Material is sent too, and EvCreateNode drops it.
  if (!CreateNodeEvent().Empty()) CreateNodeEvent().Emit(this, m_Material);
}

void DynamicBatchNode::OnDisable() {
  if (m_Material && !DestroyNodeEvent().Empty()) DestroyNodeEvent().Emit(this, m_Material);
}

void DynamicBatchNode::ReadFields(const engine::FieldReader& f) { _SortingOrder = f.GetInt("_SortingOrder", _SortingOrder); }

// ---- batch object

void DynamicBatchObject::Awake() {
  m_MeshFilter = Locate<engine::MeshFilter>();
  if (!m_MeshFilter) m_MeshFilter = AddComponent<engine::MeshFilter>();
  if (!Locate<engine::MeshRenderer>()) AddComponent<engine::MeshRenderer>();
  m_Mesh = std::make_shared<engine::Mesh>();
  m_Mesh->name = Name();
}

void DynamicBatchObject::AddNode(DynamicBatchNode* node) { m_BatchNodes.push_back(node->SelfRef<DynamicBatchNode>()); }

void DynamicBatchObject::RemoveNode(DynamicBatchNode* node) {
  auto it = std::find_if(m_BatchNodes.begin(), m_BatchNodes.end(),
                         [&](const engine::Ref<DynamicBatchNode>& r) { return r.Get() == node; });
  if (it != m_BatchNodes.end()) m_BatchNodes.erase(it);
}

// Applies the matrix to a corner with z taken as 0, but gives each corner the node's own height,
// so the quad lies flat. For an unscaled node at (2, 5, 3) turned 90 degrees about x, corner (0.5,
// 0.5) lands at (2.5, 5, 3.5).
engine::Vector3 DynamicBatchObject::TransformVertex(const engine::Matrix4x4& m, engine::Vector3 p) {
  return {m.m[0][3] + m.m[0][0] * p.x + m.m[0][1] * p.y, m.m[1][3], m.m[2][3] + m.m[2][0] * p.x + m.m[2][1] * p.y};
}

void DynamicBatchObject::Rebuild() {
  if (!m_Mesh) return;
  const std::size_t n = m_BatchNodes.size();
  // Indices depend only on the node count, so they are rewritten only when it changes. Entry i
  // uses vertices 4i to 4i+3: entry 1 gets the triangles 4, 5, 6 and 4, 6, 7.
  if (triangles.size() != 6 * n) {
    m_Mesh->ClearKeepingStorage();
    triangles.resize(6 * n);
    for (std::size_t i = 0; i < n; ++i) {
      const int b = static_cast<int>(4 * i);
      const int quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::copy(quad, quad + 6, triangles.begin() + static_cast<std::ptrdiff_t>(6 * i));
    }
  }
  // Grow only: a frame with fewer nodes keeps the room for more.
  if (vertices.size() < 4 * n) vertices.resize(4 * n);
  if (uv.size() < 4 * n) uv.resize(4 * n);
  std::size_t at = 0;
  for (const auto& ref : m_BatchNodes) {
    const DynamicBatchNode* node = ref.Get();
    if (!node) continue;
    const engine::Matrix4x4& m = node->CoTransform().localToWorldMatrix();
    const auto& coords = node->IsAnimated() ? node->UV() : m_UV;
    for (int k = 0; k < 4; ++k) {
      vertices[at + k] = TransformVertex(m, m_Vertices[k]);
      uv[at + k] = coords[k];
    }
    at += 4;
  }
  // With no nodes there is nothing to upload; the clear above has already emptied the mesh.
  if (!triangles.empty()) {
    m_Mesh->AssignVertices(vertices);
    m_Mesh->AssignUV(uv);
    m_Mesh->AssignTriangles(triangles);
  }
  if (m_MeshFilter) m_MeshFilter->mesh = m_Mesh;
}

// ---- render queue

void RenderQueue::Refresh() {
  auto* r = Locate<engine::Renderer>();
  if (!r) return;
  DynamicBatchManager* manager = DynamicBatchManager::Instance();
  if (!manager) return;
  // The queue is the type's value plus _Offset, set outright and not added to the present one, so
  // a second call ends at the same queue although it starts from the copy.
  r->SetSharedMaterial(manager->SetCustomQueue(r->sharedMaterial(), static_cast<int>(_Type) + _Offset));
}

void RenderQueue::ReadFields(const engine::FieldReader& f) {
  static const std::pair<const char*, RenderQueueType> kTypes[] = {
      {"Background", RenderQueueType::Background}, {"Geometry", RenderQueueType::Geometry},
      {"AlphaTest", RenderQueueType::AlphaTest},   {"Transparent", RenderQueueType::Transparent},
      {"Overlay", RenderQueueType::Overlay},       {"Bullets", RenderQueueType::Bullets},
      {"Cubefonts", RenderQueueType::Cubefonts},   {"FadeOverlay", RenderQueueType::FadeOverlay}};
  // An unknown or missing name leaves _Type as it is.
  const std::string type = f.GetString("_Type");
  for (const auto& [name, value] : kTypes)
    if (type == name) _Type = value;
  _Offset = f.GetInt("_Offset", _Offset);
}
