#pragma once
// The product bubble over a production building (asset 200007): one cell
// (asset 200008) per product, the one being made first with its remaining
// time, then every finished one waiting to be collected. A cell is a tap
// button: a finished product is collected, the one being made selects the
// building. Rebuilt on event 2001 type 2; its time follows type 3.
// Main thread only.
#include <vector>

#include "engine/render/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/core/EventManager.h"

class BaseItemScript;
class BaseItemSpriteButton;

class BaseItemProductUIScript : public engine::Component {
 public:
  engine::Ref<BaseItemScript> baseitem;
  std::vector<engine::Ref<BaseItemSpriteButton>> _baseItemSpriteBtns;
  engine::Ref<engine::SceneObject> Container, Scale, Root;
  engine::Ref<engine::TextRenderer> TimeText;
  float x_offest = 0, z_offest = 0;

  bool Init(BaseItemScript* item);
  void Refresh();
  void CameraZoom(const ZVK::EventArgs& args);
  void CurProductorUpdate(const ZVK::EventArgs& args);
  void OnDisable() override;

 private:
  BaseItemSpriteButton* CreateCell(int productId, int state, int index);
  void Listen(bool on);
  bool listening_ = false;
};
