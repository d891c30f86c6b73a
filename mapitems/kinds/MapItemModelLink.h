#pragma once
// What a gameplay model sees of the map item that carries it: the record,
// the pictures, the collect and, for characters and animals, the walker and
// the grid. One per item binding; the models hold it, never the item itself.
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "playerdata/models/RoleData.h"
#include "playerdata/models/RoleModel.h"

class BaseItemScript;

// One model instance of the item (its map model or its portrait copy).
class MapItemModelView : public IRoleModel {
 public:
  engine::Ref<engine::SceneObject> object;
  bool HasAnimator() const override;
  void Play(const char* state, float normalizedTime) override;
  void CrossFade(const char* state, float seconds) override;
  void SetEmoji(int type) override;
  void SetActive(bool active) override;
  const engine::RenderTexture* GetUIRoleRT() const override;
  void EnableUIRoleCamera(bool isEnable, bool camIsRelativeToLeft) override;
};

class MapItemModelLink : public IRoleItem, public IRoleModelHost {
 public:
  explicit MapItemModelLink(BaseItemScript* item) : item_(item) {}
  BaseItemScript* Item() const { return item_; }

  const ItemData& Data() const override;
  int Progress() const override;
  bool IsSelected() const override;
  void SetFootprint(int x, int z) override;
  void RefreshSpriteState(int state) override;
  void SetSpriteFacing(int value) override;
  void SetRendererVisible(bool visible) override;
  void ReleaseSelection() override;
  // The manufactory's or canteen's upgrade button hands the item to the building upgrade screen.
  void OpenUpgradeScreen() override;
  void SetSwayEnabled(bool on) override;
  std::shared_ptr<engine::Sprite> LevelPicture(int level) const override;
  std::shared_ptr<engine::Sprite> NextLevelPicture() const override;
  // The widgets over the item (mapitems/overhead).
  void ShowTimerSprite(const std::string& time, int money) override;
  void HideTimerSprite() override;
  void ShowAutoProductSprite(const std::string& leastTime) override;
  void RefreshAutoProductSprite(const std::string& leastTime) override;
  void HideAutoProductSprite() override;
  void ShowProductSprite() override;
  IntDict SetCollectValue(const IntDict& collect) override;
  void CreateOverBox(const IntDict& over_items) override;
  bool CollectFinish(bool useDiam) override;
  void RemoveGlowEffect() override;
  // The ripe field's sparkle (asset 400014), a child of the item.
  bool HasMatureEffect() const override;
  void SetMatureEffect(bool on) override;
  void PlayTapUpBounce() override;

  bool HasWalker() const override;
  bool IsWalking() const override;
  float SqrDistance(const IModelItem& other) const override;
  float SqrDistance(SpawnCell cell) const override;
  bool CheckPathable(const IModelItem& target) const override;
  Path GetPath(const IModelItem& target) const override;
  Path GetPath(SpawnCell cell) const override;
  void Walk(const Path& path, std::function<void()> onArrive, bool run) override;
  bool WalkToPosition(SpawnCell cell, bool run) override;
  void CancelWalk(bool stopAnimation) override;
  bool CheckReachMapStartPoint() const override;
  bool CheckFarCell(SpawnCell cell) const override;
  std::optional<SpawnCell> RandomOuterCell(const IModelItem* around) const override;
  void PlaceAt(SpawnCell cell) override;
  void Fade(float alpha, float seconds) override;
  void StartRandomWalk() override;
  void StopRandomWalk() override;

  // The models (mapitems/kinds/MapItemModelPortrait.cpp).
  IRoleModel* Model(bool portrait) override;
  bool CreatePortraitModel(const engine::Vector3* euler) override;
  void ReleasePortraitModel() override;
  engine::Vector3 ModelForward() const override;
  void SetModelLocalEuler(engine::Vector3 euler) override;
  void FaceModelTowards(const IModelItem& target) override;
  bool FirstOfItsId() const override;

  // The map item behind another model's item, or none.
  static BaseItemScript* ItemOf(const IModelItem& other);

 private:
  BaseItemScript* item_;
  MapItemModelView map_, portrait_;
};
