#pragma once
// Draws a map item: one pooled render quad per sprite layer of its state and
// facing (builder tables), or, for characters and animals, one quad showing
// the render texture of the item's model. Keeps the quads' depth inside the
// item's billboard container and switches them to the drag order.
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "mapitems/builder/BuilderTables.h"

class RenderedItem;
class RenderQuadScript;

class BaseItemRendererScript : public engine::Component {
 public:
  RenderedItem* baseItem = nullptr;
  engine::Ref<engine::SceneObject> RendererContainer;
  std::vector<RenderQuadScript*> _renderQuads;
  Common::Direction _oldDirection = Common::Direction::BOTTOM;
  int _oldState = -1;
  RenderQuadScript* _groundPatch = nullptr;
  engine::Ref<engine::SceneObject> _renderMeshObject;
  engine::Renderer* _renderMesh = nullptr;
  engine::RoutineHandle container_pos_z_cor;
  engine::Color _Color = engine::Color::white();
  float _value = 0;
  float value_lerp = 0.3f;

  void DoInit();
  void Refresh();
  void Clear();
  void DoDestory();
  void UpdateRenderQuads();
  void AddRenderQuad(const SpriteCollection::TextureData& textureData, int order);
  void AddRenderQuad(const std::shared_ptr<engine::RenderTexture>& renderTexture, float orthographicSize, float scale);
  void _FlipRenderers(bool mirrored);
  void RefreshQuadOrderByPosZ();
  float GetOrderPosZ() const;
  void SetRenderQuadsOrder();
  void ResetRenderQuadsOrder();
  void ChangeMatTransparent(int index, bool override_lerp_time, float lerp_time);
  void ShowFlash(bool v);
  void ShowExplosion(bool v);
  void SetPickActive(bool active);
  void SetQuandVisiable(bool visible);
  void ShowGroundPatch(bool visible);
  const std::vector<RenderQuadScript*>& GetRenderQuads() const { return _renderQuads; }
  float GetHeight() const;
  float GetHeightInt() const;
  float GetPosOffsetY() const;
  // The bottom image of the first sprite listed for `level`, for the building screens.
  std::shared_ptr<engine::Sprite> GetSpriteByLevel(int level) const;
  // The image of the building's next level; none for other kinds.
  std::shared_ptr<engine::Sprite> GetNextLevelImage() const;
  // Whether the facing mirrors the container (left-hand facings; bottom-left only for characters).
  static bool IsMirrored(Common::Direction direction, bool isRole);

  // Steps the model quad's fade; the item calls it every frame.
  void StepFade(float deltaTime);

 private:
  // How far the pictures stand raised while the item is held (0 otherwise).
  float heldLift_ = 0;
  // The texture data of each sprite layer for the item's state and facing.
  void CurrentImageLayers(std::vector<const SpriteCollection::TextureData*>& out) const;
  std::vector<const SpriteCollection::TextureData*> layersScratch_;
  float fadeFrom_ = 0, fadeTo_ = 0, fadeTime_ = 0, fadeElapsed_ = 0;
  bool fading_ = false;
};
