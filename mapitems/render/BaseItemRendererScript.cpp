/*
 * Shows a map item through pooled quads that hang under one container, whose x scale mirrors them
 * together. DoInit and Refresh build the sprite layers for the item's state and facing, while a
 * model's set-up code passes in its render texture for a single quad. Clear returns both kinds to
 * the pool before a rebuild. Depth is set once the quads exist, because it depends on the first
 * quad's height. SetRenderQuadsOrder and ResetRenderQuadsOrder form a pair around holding the
 * item, and StepFade carries out the fades that ChangeMatTransparent starts.
 */
#include "mapitems/render/BaseItemRendererScript.h"

#include "engine/core/ProjectSettings.h"
#include "engine/device/Log.h"
#include "engine/render/PropertyBlock.h"
#include "engine/scene/Transform.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "framework/core/RoutineRunner.h"
#include "mapitems/render/RenderedItem.h"
#include "mapitems/render/MapItemPool.h"
#include "mapitems/render/RenderQuadScript.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVRole_info.h"
#include "tables/GlobalValues.h"

namespace {
constexpr int kRenderQuadAsset = 200003;
constexpr int kModelQuadAsset = 200013;
constexpr float kHeldLift = 0.35f;  // units a held item's pictures rise

using Tables::GlobalFloat;

void SetLayerRecursive(engine::SceneObject& go, int layer) {
  go.SetLayer(layer);
  for (engine::Transform* c : go.GetTransform().Children()) SetLayerRecursive(c->GetSceneObject(), layer);
}
}  // namespace

bool BaseItemRendererScript::IsMirrored(Common::Direction d, bool isRole) {
  return d == Common::Direction::TOP_LEFT || d == Common::Direction::LEFT ||
         (isRole && d == Common::Direction::BOTTOM_LEFT);
}

void BaseItemRendererScript::DoInit() {
  // A depth update still waiting from an earlier use must not run on the new quads.
  StopRoutine(container_pos_z_cor);
  container_pos_z_cor = {};
  _renderMesh = nullptr;
  _renderMeshObject = {};
  _oldDirection = Common::Direction::BOTTOM;
  // Matches an item in state 0 facing the bottom, whose quads are built below, so its first
  // Refresh has nothing to do. Any other state or facing is rebuilt then.
  _oldState = 0;
  // Without an assigned item, looks for one among the components of the same object. If there is
  // none, the container is found by its path instead.
  if (!baseItem)
    for (const auto& c : GetSceneObject().Components())
      if (auto* item = dynamic_cast<RenderedItem*>(c.get())) {
        baseItem = item;
        break;
      }
  if (!baseItem) {
    if (engine::Transform* t = GetTransform().Find("Container/RenderContainer"))
      RendererContainer = engine::Ref<engine::SceneObject>(&t->GetSceneObject());
  } else if (!RendererContainer) {
    RendererContainer = baseItem->RenderContainer();
  }
  Clear();
  UpdateRenderQuads();
  ResetRenderQuadsOrder();
}

// The caller must have checked baseItem and its builder item. The list is emptied first, so it
// stays empty when the state has no sprites.
void BaseItemRendererScript::CurrentImageLayers(std::vector<const SpriteCollection::TextureData*>& out) const {
  out.clear();
  const std::vector<int>* ids = baseItem->BuilderItem()->GetSprites(baseItem->SpriteState());
  if (!ids || ids->empty()) {
    engine::Debug::LogWarning("spriteIds == null id:" + std::to_string(baseItem->id()) +
                              "_state:" + std::to_string(baseItem->SpriteState()));
    return;
  }
  for (int spriteId : *ids) {
    auto sprite = Sprites::GetSprite(spriteId);
    if (!sprite) {
      engine::Debug::LogError("Sprite == null Id:" + std::to_string(spriteId));
      // Later layers move down a place: with ids 5, 6, 7 and no sprite for 6, sprite 7 is drawn
      // with order 1.
      continue;
    }
    out.push_back(&sprite->GetTextureData(baseItem->Facing()));
  }
}

void BaseItemRendererScript::UpdateRenderQuads() {
  // Rows with an item id below 1 draw no sprite quads and send no trade event.
  if (!baseItem || !baseItem->BuilderItem() || !baseItem->DataRow() || baseItem->DataRow()->item_id < 1) return;
  CurrentImageLayers(layersScratch_);
  for (std::size_t i = 0; i < layersScratch_.size(); ++i) AddRenderQuad(*layersScratch_[i], static_cast<int>(i));
  _FlipRenderers(IsMirrored(baseItem->Facing(), baseItem->isRole()));
  // Sent last, so listeners find the quads already in place.
  if (baseItem->IsTradeItem()) ZVK::EventManager::Instance().Notify(EventDefine::TradeQuadInit);
}

void BaseItemRendererScript::AddRenderQuad(const SpriteCollection::TextureData& data, int order) {
  if (!data.sprite) return;
  engine::SceneObject* container = RendererContainer.Get();
  auto go = MapItemPool::Spawn(kRenderQuadAsset, container ? &container->GetTransform() : nullptr);
  if (!go) return;
  auto* quad = go->Locate<RenderQuadScript>();
  if (!quad) {
    MapItemPool::Recycle(go);
    return;
  }
  engine::Transform& t = go->GetTransform();
  // The table holds hundredths: an offset of 50 is 0.5 units, and a scale of 100 is full size.
  t.SetLocalPosition({data.offsetX / 100.0f, data.offsetY / 100.0f, 0});
  t.SetLocalRotation(engine::Quaternion::identity());
  t.SetLocalScale({data.scale / 100.0f, data.scale / 100.0f, 1});
  quad->SetData(data, order, baseItem ? baseItem->DataRow() : nullptr);
  if (baseItem) {
    // Each added layer cancels the wait of the one before, so three layers lead to a single depth
    // update after the last. The callback clears the handle first, so that a finished routine is
    // not stopped later.
    StopRoutine(container_pos_z_cor);
    container_pos_z_cor = ZVK::BehaviourExtensions::Frame(this, [this]() -> bool {
      container_pos_z_cor = {};
      RefreshQuadOrderByPosZ();
      return true;
    });
  }
  _renderQuads.push_back(quad);
  // Layer 0 is the ground patch that ShowGroundPatch switches by itself.
  if (order == 0) _groundPatch = quad;
}

void BaseItemRendererScript::AddRenderQuad(const std::shared_ptr<engine::RenderTexture>& rt, float ortho, float scale) {
  if (!rt) return;
  engine::SceneObject* container = RendererContainer.Get();
  auto go = MapItemPool::Spawn(kModelQuadAsset, container ? &container->GetTransform() : nullptr);
  if (!go) return;
  auto* mesh = go->Locate<engine::MeshRenderer>();
  if (!mesh) {
    MapItemPool::Recycle(go);
    return;
  }
  _renderMeshObject = go;
  _renderMesh = mesh;
  engine::Transform& t = go->GetTransform();
  const float safeOrtho = ortho > 0 ? ortho : 1.0f;
  // With an orthographic size of 2 and a scale of 1.5, the quad sits 1.5 units up and measures 6 a
  // side. The replacement of 1 avoids dividing by zero.
  t.SetLocalPosition({0, 2 * scale / safeOrtho, 0});
  t.SetLocalRotation(engine::Quaternion::identity());
  // An orthographic size is half the view's height, so twice that size shows the filmed model at
  // its own size before scaling.
  const float side = 2 * ortho * scale;
  t.SetLocalScale({side, side, side});
  mesh->sortingOrder = 20;
  mesh->SetSortingLayerName("Default");
  SetLayerRecursive(*go, engine::LayerMask::NameToLayer("BaseItemCollider"));
  value_lerp = GlobalFloat(98, value_lerp);
  _Color = engine::Color::white();
  engine::PropertyBlock block;
  block.SetTexture("_MainTex", rt);
  // Starts at the last opacity, 0 at first, and the fade started below brings the quad to full.
  block.SetColor("_Color", engine::Color(1, 1, 1, _value));
  mesh->SetPropertyBlock(block);
  ChangeMatTransparent(0, false, 0);
  RefreshQuadOrderByPosZ();
}

void BaseItemRendererScript::Refresh() {
  if (!baseItem || !baseItem->BuilderItem() || !baseItem->DataRow()) return;
  // Clear would also recycle a model quad, and UpdateRenderQuads builds only sprite quads, so
  // items with a prefab are left alone.
  if (baseItem->DataRow()->prefab_id > 0) return;
  if (baseItem->Facing() == _oldDirection && baseItem->SpriteState() == _oldState) return;
  Clear();
  UpdateRenderQuads();
  _oldDirection = baseItem->Facing();
  _oldState = baseItem->SpriteState();
}

// Quads that are already destroyed are skipped, not recycled. The opacity in _value survives, so
// the next model quad starts from it.
void BaseItemRendererScript::Clear() {
  for (RenderQuadScript* q : _renderQuads)
    if (q && !q->IsDestroyed()) MapItemPool::Recycle(engine::Ref<engine::SceneObject>(&q->GetSceneObject()));
  _renderQuads.clear();
  heldLift_ = 0;  // new quads start on the ground
  _groundPatch = nullptr;
  if (_renderMeshObject) MapItemPool::Recycle(_renderMeshObject);
  _renderMeshObject = {};
  _renderMesh = nullptr;
  fading_ = false;
}

void BaseItemRendererScript::DoDestory() {
  _oldDirection = Common::Direction::BOTTOM;
  // No longer matches state 0, so a later Refresh rebuilds such an item even if it faces the
  // bottom.
  _oldState = -1;
  Clear();
}

void BaseItemRendererScript::_FlipRenderers(bool mirrored) {
  if (engine::SceneObject* c = RendererContainer.Get())
    c->GetTransform().SetLocalScale({mirrored ? -1.0f : 1.0f, 1, 1});
}

float BaseItemRendererScript::GetOrderPosZ() const {
  // Thousandths keep the height a fine adjustment: a height of 2 adds 0.002. Without sprite quads
  // the height counts as 1.
  float depth = GetHeightInt() * 0.001f;
  if (!baseItem) return depth;
  if (baseItem->HasDataType(17)) depth += GlobalFloat(86, 0);
  if (baseItem->isRole()) {
    auto role = CSVRole_info::GetRole_info(baseItem->id());
    // An override of 0 means none; any other value is added together with global setting 93, not
    // in place of it.
    if (role && role->posz_override != 0) depth += GlobalFloat(93, 0) + static_cast<float>(role->posz_override);
  }
  return depth;
}

void BaseItemRendererScript::RefreshQuadOrderByPosZ() {
  if (!baseItem) return;
  const float z = GetOrderPosZ();
  // Characters and animals are shown by the model quad, so only that one moves.
  if (baseItem->isRole() || baseItem->isAnimal()) {
    if (engine::SceneObject* m = _renderMeshObject.Get()) {
      engine::Vector3 p = m->GetTransform().localPosition();
      m->GetTransform().SetLocalPosition({p.x, p.y, z});
    }
    return;
  }
  // All layers get the same z, so this depth sets the item as a whole and does not separate its
  // layers.
  for (RenderQuadScript* q : _renderQuads) {
    engine::Transform& t = q->GetTransform();
    engine::Vector3 p = t.localPosition();
    t.SetLocalPosition({p.x, p.y, z});
  }
}

void BaseItemRendererScript::SetRenderQuadsOrder() {
  const int drag = engine::LayerMask::NameToLayer("DragBaseItemCollider");
  // A held item's pictures stand a little raised, so the grid on the ground
  // under it shows in front of it.
  const float lift = heldLift_ == 0 ? kHeldLift : 0;
  heldLift_ += lift;
  for (RenderQuadScript* q : _renderQuads) {
    SetLayerRecursive(q->GetSceneObject(), drag);
    q->SetRenderQuadsOrder();
    engine::Transform& t = q->GetTransform();
    const engine::Vector3 p = t.localPosition();
    t.SetLocalPosition({p.x, p.y + lift, p.z});
  }
  // The model quad changes its sorting layer and object layer but is not raised.
  if (_renderMesh) {
    _renderMesh->SetSortingLayerName("Sprite");
    SetLayerRecursive(_renderMesh->GetSceneObject(), drag);
  }
}

// Takes back exactly the lift recorded, which is 0 for an item that is not held, so DoInit can
// call it on new quads.
void BaseItemRendererScript::ResetRenderQuadsOrder() {
  const int rest = engine::LayerMask::NameToLayer("BaseItemCollider");
  for (RenderQuadScript* q : _renderQuads) {
    SetLayerRecursive(q->GetSceneObject(), rest);
    q->ResetRenderQuadsOrder();
    engine::Transform& t = q->GetTransform();
    const engine::Vector3 p = t.localPosition();
    t.SetLocalPosition({p.x, p.y - heldLift_, p.z});
  }
  heldLift_ = 0;
  if (_renderMesh) {
    _renderMesh->SetSortingLayerName("Default");
    SetLayerRecursive(_renderMesh->GetSceneObject(), rest);
  }
}

void BaseItemRendererScript::ChangeMatTransparent(int index, bool override_lerp_time, float lerp_time) {
  if (!_renderMesh) return;
  float target;
  switch (index) {
    case 0: target = 1.0f; break;
    case 1: target = 0.5f; break;
    case 2: target = 0.0f; break;
    // An unknown index leaves a running fade as it is.
    default: return;
  }
  // Starting from the current opacity lets a new fade take over from an unfinished one without a
  // jump.
  fadeFrom_ = _value;
  fadeTo_ = target;
  fadeTime_ = override_lerp_time ? lerp_time : value_lerp;
  fadeElapsed_ = 0;
  fading_ = true;
  // A time of 0 or less reaches the target at once, without waiting for the next frame.
  if (fadeTime_ <= 0) StepFade(0);
}

void BaseItemRendererScript::StepFade(float dt) {
  if (!fading_ || !_renderMesh) return;
  fadeElapsed_ += dt;
  // Capped at 1 so a long frame cannot overshoot. Fading from 1 to 0.5 over 0.3 seconds, 0.15
  // seconds give t 0.5 and opacity 0.75.
  const float t = fadeTime_ > 0 ? std::min(1.0f, fadeElapsed_ / fadeTime_) : 1.0f;
  _value = fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
  engine::PropertyBlock block;
  // Reading the block first keeps the model's texture in it; only the colour is replaced.
  _renderMesh->GetPropertyBlock(block);
  block.SetColor("_Color", engine::Color(_Color.r, _Color.g, _Color.b, _value));
  _renderMesh->SetPropertyBlock(block);
  if (t >= 1.0f) fading_ = false;
}

void BaseItemRendererScript::ShowFlash(bool v) {
  for (RenderQuadScript* q : _renderQuads) q->ShowFlash(v);
}
void BaseItemRendererScript::ShowExplosion(bool v) {
  for (RenderQuadScript* q : _renderQuads) q->ShowExplosion(v);
}
void BaseItemRendererScript::SetPickActive(bool active) {
  for (RenderQuadScript* q : _renderQuads)
    if (q->meshCollider) q->meshCollider->SetEnabled(active);
}
void BaseItemRendererScript::SetQuandVisiable(bool visible) {
  for (RenderQuadScript* q : _renderQuads) q->GetSceneObject().SetActive(visible);
}
void BaseItemRendererScript::ShowGroundPatch(bool visible) {
  if (_groundPatch) _groundPatch->GetSceneObject().SetActive(visible);
}
// With no sprite quads, as for an item shown only by its model, the heights read 1 and the offset
// 0.
float BaseItemRendererScript::GetHeight() const {
  return _renderQuads.empty() ? 1.0f : _renderQuads.front()->GetHeight();
}
float BaseItemRendererScript::GetHeightInt() const {
  return _renderQuads.empty() ? 1.0f : _renderQuads.front()->GetHeightInt();
}
// This is a world height, so it includes the lift of a held item.
float BaseItemRendererScript::GetPosOffsetY() const {
  return _renderQuads.empty() ? 0.0f : _renderQuads.front()->GetTransform().position().y;
}

// The level is looked up like a sprite state. A negative one, such as a next level of -1, gives no
// image.
std::shared_ptr<engine::Sprite> BaseItemRendererScript::GetSpriteByLevel(int level) const {
  if (level < 0 || !baseItem || !baseItem->BuilderItem()) return nullptr;
  const std::vector<int>* ids = baseItem->BuilderItem()->GetSprites(level);
  if (!ids || ids->empty()) return nullptr;
  auto sprite = Sprites::GetSprite(ids->front());
  return sprite ? sprite->bottomTexture.sprite : nullptr;
}

std::shared_ptr<engine::Sprite> BaseItemRendererScript::GetNextLevelImage() const {
  const CSVBuild_info* row = baseItem ? baseItem->BuildRow() : nullptr;
  return row ? GetSpriteByLevel(row->nextlevel) : nullptr;
}
