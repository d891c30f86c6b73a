#pragma once
// The bubble that tells what collecting an item needs or gives (asset
// 200006): the level that unlocks it, the cost with its icon (on a red frame
// when the player cannot pay), the growing crop of a field with its time and
// quick-finish price, or an animal's feed and production. It writes the
// item's CurSpriteType, which the item's sprite taps read. Most faces fade
// out by themselves and then call back whoever showed the bubble.
// Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "tables/CSVManager.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/core/EventManager.h"
#include "mapitems/overhead/OverheadParts.h"

class BaseItemScript;
class BaseItemSpriteButton;

class BaseItemCollectNotificationUIScript : public engine::Component {
 public:
  // Set in the template: the turned part, the faces by index and the cost frames (can pay, cannot pay).
  engine::Ref<engine::SceneObject> Container;
  std::vector<engine::Ref<engine::SceneObject>> Sprites;
  std::vector<std::shared_ptr<engine::Sprite>> frame;

  std::vector<BaseItemSpriteButton*> _baseItemSpriteBtns;
  engine::Ref<BaseItemScript> baseitem;
  engine::Ref<engine::SceneObject> curSprite;
  engine::Ref<engine::TextRenderer> farm_product_name, farm_product_time, farm_product_num;
  engine::Ref<engine::SpriteRenderer> animal_icon, animal_bg, animal_diam_icon;
  engine::Ref<engine::TextRenderer> animal_num, animal_diam_num, animal_time;
  // Every part (for the alpha reset at each show) and the parts a fade changes.
  overhead::TimedFade all, fade;
  std::function<void()> HideCallback;

  void ReadFields(const engine::FieldReader& fields) override;
  bool Init(BaseItemScript* item, std::function<void()> callback);
  void Refresh(bool is_init);
  void RefreshAnimalInfo(int instanceId, bool is_init);

  void MenuRefreshInfo(const ZVK::EventArgs& args);
  void CameraZoom(const ZVK::EventArgs& args);
  void BlockBroadcast(const ZVK::EventArgs& args);
  void CurFarmlandUpdate(const ZVK::EventArgs& args);
  void CurAnimalUIAction(const ZVK::EventArgs& args);

  void Update() override;
  void OnDisable() override;

 private:
  void FillCost(const IntDict* cost);
  void FarmlandFace();
  void SetFarmPrice(int price);
  engine::SceneObject* Face(int index) const;
  void Listen(int id, void (BaseItemCollectNotificationUIScript::*fn)(const ZVK::EventArgs&), bool on);
  std::vector<int> listening_;
  bool animalFound_ = false;
};
