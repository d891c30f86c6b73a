#pragma once
// What a gameplay model asks of the map item that carries it and of the
// scene around it. The map item implements IModelItem; every call has a
// harmless default, so a model runs without a map item (tests, the store's
// record defaults). Sounds, tips and the buy confirmation go through the
// ModelServices hooks, which app/ installs (unset: logged or dropped).
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "tables/CSVManager.h"
#include "engine/core/Hook.h"
#include "playerdata/store/ItemData.h"

namespace engine {
class Sprite;
}

class IModelItem {
 public:
  virtual ~IModelItem() = default;

  // The placed object this model belongs to; its instance id keys the record.
  virtual const ItemData& Data() const = 0;
  int InstanceId() const { return Data().ind; }
  // 10 while placed on the map.
  virtual int Progress() const { return Data().p; }
  virtual bool IsSelected() const { return false; }

  // Looks.
  virtual void SetFootprint(int /*x*/, int /*z*/) {}
  virtual void RefreshSpriteState(int /*state*/) {}
  virtual void SetSpriteFacing(int /*value*/) {}
  virtual void SetRendererVisible(bool /*visible*/) {}
  virtual void ShowTimerSprite(const std::string& /*time*/, int /*money*/) {}
  virtual void HideTimerSprite() {}
  virtual void ShowAutoProductSprite(const std::string& /*leastTime*/) {}
  virtual void RefreshAutoProductSprite(const std::string& /*leastTime*/) {}
  virtual void HideAutoProductSprite() {}
  virtual void ShowProductSprite() {}
  // Effects by asset id: at the first sprite quad (planting, harvest), or the
  // field's mature mark kept as a child of the item.
  virtual void PlayEffect(int /*assetId*/) {}
  virtual bool HasMatureEffect() const { return false; }
  // A box's glow goes once a character starts collecting it.
  virtual void RemoveGlowEffect() {}
  // The item's tap-up bounce (the collect shows the hit on its target).
  virtual void PlayTapUpBounce() {}
  virtual void SetMatureEffect(bool /*on*/) {}
  // Releases the item when it is the city's selected item.
  virtual void ReleaseSelection() {}
  virtual void OpenUpgradeScreen() {}
  // The ship's sway tweens on its first sprite quad.
  virtual void SetSwayEnabled(bool /*on*/) {}
  // The building's picture at a level, and at its row's next level, as its
  // renderer draws them; none without one.
  virtual std::shared_ptr<engine::Sprite> LevelPicture(int /*level*/) const { return nullptr; }
  virtual std::shared_ptr<engine::Sprite> NextLevelPicture() const { return nullptr; }

  // Rewards. The model credits the values itself; this only flies the icons.
  virtual void FlyRewardIcons(const IntDict& /*rewards*/) {}
  // Puts what fits into storage (credited) and answers the rest. The default
  // credits what the storage takes, as the map item does.
  virtual IntDict SetCollectValue(const IntDict& collect);
  virtual void CreateOverBox(const IntDict& /*over_items*/) {}
  // The collect of the item's kind once a character has collected it (an
  // animal: its drop for its cost, through its action; the flag is not
  // looked at, a feeding pays through its own). False when the cost could not be paid.
  virtual bool CollectFinish(bool /*useDiam*/) { return true; }
};

class ModelServices {
 public:
  // Interface (true) or scene sound by audio-table id.
  static inline engine::Hook<void(bool isUI, int id)> postSound{engine::Need::required, "ModelServices::postSound"};
  static inline engine::Hook<void(bool isUI)> stopAllSounds{engine::Need::required, "ModelServices::stopAllSounds"};
  // The buy-with-diamonds confirmation; unset, nothing is bought.
  static inline engine::Hook<void(int tipId, int price, std::function<void()> confirm, std::function<void()> cancel)>
      showBuyTips{engine::Need::required, "ModelServices::showBuyTips"};

  static void Sound(bool isUI, int id);
  static void StopAll(bool isUI);
  static void Tip(int tipId, const std::string& text = {});
  static void BuyTips(int tipId, int price, std::function<void()> confirm, std::function<void()> cancel = {});
};
