#pragma once
// The layout overlay of a map item: a box the size of its footprint labelled
// with its builder item id, shown on the editor events instead of its sprites.
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/EventManager.h"

class RenderedItem;
class BaseItemRendererScript;

class BaseItemEditorScript : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> EditorContainer;
  BaseItemRendererScript* Renderer = nullptr;
  RenderedItem* baseitem = nullptr;
  engine::SpriteRenderer* editorSprite = nullptr;
  engine::TextRenderer* editorText = nullptr;

  void DoInit(RenderedItem* item, BaseItemRendererScript* renderer);
  void DoDestory();
  void ShowEditorMode(bool hide_sprite, int id, int size_x, int size_z);
  void HideEditorMode();
  // The box of a footprint side: 7 cells and more lose half a cell.
  static float BoxSide(int cells) { return cells >= 7 ? cells - 0.5f : static_cast<float>(cells); }

 private:
  void OnEditorMode(const ZVK::EventArgs& args);
  void OnShowOnlyLayer(const ZVK::EventArgs& args);
  void ShowForItem();
  bool listening_ = false;
};
