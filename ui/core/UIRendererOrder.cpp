/*
 * Collects the renderers below an object anew on each order update and gives them one common
 * sorting order.
 */
#include "ui/core/UIRendererOrder.h"

#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"

void UIRendererOrder::DoInit() {
  isInit = true;
  arr_renderer.clear();
  for (engine::Renderer* r : GetSceneObject().LocateAllInTree<engine::Renderer>(true))
    arr_renderer.emplace_back(r);
}

void UIRendererOrder::UpdateOrderInLayer(int canvasOrder) {
  DoInit();
  // With canvasOrder 4000 and orderInLayer 103 the renderers get 4003.
  AddOrderInLayer(canvasOrder + orderInLayer % 100);
}

void UIRendererOrder::AddOrderInLayer(int order) {
  // Replaces the old order, and skips renderers that are gone.
  for (auto& r : arr_renderer)
    if (engine::Renderer* renderer = r.Get()) renderer->sortingOrder = order;
}

void UIRendererOrder::ReadFields(const engine::FieldReader& f) { orderInLayer = f.GetInt("orderInLayer", orderInLayer); }
