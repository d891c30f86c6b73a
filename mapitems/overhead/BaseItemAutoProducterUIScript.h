#pragma once
// The bubble over a building that produces by itself (asset 200012): a
// counter "ready/max" with the product's icon (type 6), a gift with "x" and
// the ready count (types 8 and 9 when ready), or the remaining time (types 8
// and 9 while producing), which fades out by itself. Its one button ("bg")
// makes the item collect the building's product. Main thread only.
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/core/EventManager.h"
#include "mapitems/overhead/OverheadParts.h"

class BaseItemScript;
class BaseItemSpriteButton;

class BaseItemAutoProducterUIScript : public engine::Component {
 public:
  engine::Ref<BaseItemScript> baseitem;
  std::vector<BaseItemSpriteButton*> _baseItemSpriteBtns;
  engine::Ref<engine::SceneObject> Container, bg, bg_timer, power, gift;
  engine::Ref<engine::TextRenderer> ProductText, ProductTime;
  engine::Ref<engine::SpriteRenderer> sprite;
  overhead::TimedFade fade;

  bool Init(BaseItemScript* item, int itemID, int productrType, int productCount, int maxCount,
            const std::string& leastTime);
  void RefreshAutoProducter(int productrType, int productCount, int maxCount, const std::string& leastTime);
  void Hide();
  void CameraZoom(const ZVK::EventArgs& args);
  void BlockBroadcast(const ZVK::EventArgs& args);

  void Update() override;
  void OnDisable() override;

 private:
  // Face and texts by type; false for a type that shows nothing.
  bool SetFace(int productrType, int productCount, int maxCount, const std::string& leastTime);
  void Listen(bool on);
  bool listening_ = false;
};
