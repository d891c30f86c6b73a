/*
 * Swaps an item's pictures for a footprint box with an id label, driven by two global events.
 * DoInit binds the item and registers both handlers, and DoDestory removes them. The handlers end
 * in ShowForItem, which reads id and footprint from the item, or in HideEditorMode.
 */
#include "mapitems/render/BaseItemEditorScript.h"

#include "framework/core/EventDefine.h"

#include "engine/scene/Transform.h"
#include "mapitems/render/RenderedItem.h"
#include "mapitems/render/BaseItemRendererScript.h"


void BaseItemEditorScript::DoInit(RenderedItem* item, BaseItemRendererScript* renderer) {
  baseitem = item;
  Renderer = renderer;
  // A repeated call still rebinds item and renderer above, but does not register the handlers
  // again.
  if (listening_) return;
  auto& events = ZVK::EventManager::Instance();
  events.AddEventListener(EventDefine::EditorMode, ZVK::EventManager::EventDelegate(this, &BaseItemEditorScript::OnEditorMode));
  events.AddEventListener(EventDefine::ShowOnlyLayer,
                          ZVK::EventManager::EventDelegate(this, &BaseItemEditorScript::OnShowOnlyLayer));
  listening_ = true;
}

// The delegates carry `this`, so this must run before the component goes away. Each removal names
// the same event and method as its registration.
void BaseItemEditorScript::DoDestory() {
  if (!listening_) return;
  auto& events = ZVK::EventManager::Instance();
  events.RemoveEventListener(EventDefine::EditorMode, ZVK::EventManager::EventDelegate(this, &BaseItemEditorScript::OnEditorMode));
  events.RemoveEventListener(EventDefine::ShowOnlyLayer,
                             ZVK::EventManager::EventDelegate(this, &BaseItemEditorScript::OnShowOnlyLayer));
  listening_ = false;
}

void BaseItemEditorScript::ShowEditorMode(bool hide_sprite, int id, int size_x, int size_z) {
  engine::SceneObject* container = EditorContainer ? EditorContainer.Get() : &GetSceneObject();
  // Searched with inactive objects included, because the container may still be hidden at this
  // point; the result is kept for later calls.
  if (!editorSprite) editorSprite = container->LocateInTree<engine::SpriteRenderer>(true);
  if (!editorText) editorText = container->LocateInTree<engine::TextRenderer>(true);
  if (editorSprite) {
    editorSprite->GetTransform().SetLocalPosition(engine::Vector3::zero());
    // A footprint of 7 by 3 cells gives a box of 6.5 by 3.
    editorSprite->size = {BoxSide(size_x), BoxSide(size_z)};
  }
  if (editorText) editorText->text = std::to_string(id);
  if (EditorContainer) EditorContainer->SetActive(true);
  if (Renderer) Renderer->SetQuandVisiable(!hide_sprite);
  if (baseitem && baseitem->PickBox()) {
    engine::Vector3 c = baseitem->PickBox()->center, s = baseitem->PickBox()->size;
    baseitem->PickBox()->center = {c.x, 0, c.z};
    baseitem->PickBox()->size = {s.x, 0, s.z};
  }
}

void BaseItemEditorScript::HideEditorMode() {
  if (EditorContainer) EditorContainer->SetActive(false);
  if (Renderer) Renderer->SetQuandVisiable(true);
}

void BaseItemEditorScript::ShowForItem() {
  if (!baseitem) return;
  // An item without a data row is labelled 0.
  const int builderId = baseitem->DataRow() ? baseitem->DataRow()->item_id : 0;
  const Vec3i s = baseitem->FootprintCells();
  ShowEditorMode(true, builderId, s.x, s.z);
}

void BaseItemEditorScript::OnEditorMode(const ZVK::EventArgs& args) {
  // An event without arguments changes nothing; otherwise 1 or more shows the box and anything
  // lower hides it.
  if (args.empty()) return;
  if (ZVK::EventArgOr<int>(args, 0, 0) < 1)
    HideEditorMode();
  else
    ShowForItem();
}

void BaseItemEditorScript::OnShowOnlyLayer(const ZVK::EventArgs& args) {
  const int* on = ZVK::EventArg<int>(args, 0);
  const int* layer = ZVK::EventArg<int>(args, 1);
  if (!on || !layer) return;
  // With `on` 1 and layer 2, an item on layer 1 turns into its box while one on layer 2 keeps its
  // pictures. With `on` 0 the pictures return whatever the layer.
  if (*on > 0 && baseitem && *layer != baseitem->GridLayer())
    ShowForItem();
  else
    HideEditorMode();
}
