#pragma once
// Keeps the renderers under an object (effects, sprites inside a panel) in step
// with the panel canvas's order: the panel manager passes that order on every
// re-base, and each renderer gets order + (orderInLayer mod 100).
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class UIRendererOrder : public engine::Component {
 public:
  int orderInLayer = 1;
  bool isInit = false;
  std::vector<engine::Ref<engine::Renderer>> arr_renderer;

  void DoInit();
  virtual void UpdateOrderInLayer(int canvasOrder);
  void AddOrderInLayer(int order);
  void ReadFields(const engine::FieldReader& fields) override;
};
