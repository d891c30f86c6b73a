#pragma once
// The bubble over an item while one of its timers runs (an upgrade, a ship
// or altar away): the remaining time, a bar of the upgrade's progress and the
// diamonds that finish it at once. Its button ("bg") reports a tap to the
// item, which offers the early finish. Asset 200009. Main thread only.
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/core/EventManager.h"

class BaseItemScript;
class BaseItemSpriteButton;

class BaseItemTimerScript : public engine::Component {
 public:
  engine::Ref<BaseItemScript> baseitem;
  std::vector<BaseItemSpriteButton*> _baseItemSpriteBtns;
  engine::Ref<engine::SceneObject> Container;
  engine::Ref<engine::TextRenderer> TimeText, MoenyText;
  // The bar under the time ("bar/fill", optional): the upgrade's progress.
  engine::Ref<engine::SpriteRenderer> BarFill;
  float barWidth = 0;

  void Init(const std::string& time, int money);
  void RefreshTimer(const std::string& time, int money);
  void CameraZoom(const ZVK::EventArgs& args);
  void OnDisable() override;

 private:
  void RefreshBar();
  bool listening_ = false;
};
