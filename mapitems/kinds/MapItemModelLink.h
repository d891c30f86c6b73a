#pragma once
// What a gameplay model sees of the map item that carries it: the record,
// the pictures, the collect and, for characters and animals, the walker and
// the grid. One per item binding; the models hold it, never the item itself.
#include "playerdata/models/RoleData.h"

class BaseItemScript;

class MapItemModelLink : public IRoleItem {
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

  // The map item behind another model's item, or none.
  static BaseItemScript* ItemOf(const IModelItem& other);

 private:
  BaseItemScript* item_;
};
