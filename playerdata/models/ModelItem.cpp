/*
 * Holds the default way of crediting a collect, and the calls through which models reach sounds,
 * tips and the purchase prompt. An unset sound hook is skipped silently.
 */
#include "playerdata/models/ModelItem.h"

#include "engine/device/Log.h"
#include "framework/core/Tips.h"
#include "playerdata/store/UserData.h"

IntDict IModelItem::SetCollectValue(const IntDict& collect) {
  UserData& store = UserData::Instance();
  IntDict rest;
  for (const auto& [id, count] : collect) {
    if (count <= 0) continue;
    int fits = count;
    if (id >= 1000) {
      // Storage takes whole units until it is full.
      // The figure is refreshed at the end of the frame; what this call
      // credited must count now.
      store.RefreshCurVolume();
      // Tries one more unit at a time: with 5 collected and room for 3, 3 are credited and 2
      // returned. Ids below 1000 skip this check and are credited whole.
      fits = 0;
      while (fits < count && !store.CheckVolumeIsFull(id, fits + 1)) ++fits;
    }
    if (fits > 0) store.SetRewardValue(id, fits);
    if (fits < count) rest.insert(id, count - fits);
  }
  return rest;
}

void ModelServices::Sound(bool isUI, int id) {
  if (postSound) postSound(isUI, id);
}
void ModelServices::StopAll(bool isUI) {
  if (stopAllSounds) stopAllSounds(isUI);
}
void ModelServices::Tip(int tipId, const std::string& text) {
  ZVK::Tips::Show(tipId, text);
}
void ModelServices::BuyTips(int tipId, int price, std::function<void()> confirm, std::function<void()> cancel) {
  // A price of zero or less needs no prompt, so confirm runs immediately.
  if (price <= 0) {
    if (confirm) confirm();
    return;
  }
  if (showBuyTips) showBuyTips(tipId, price, std::move(confirm), std::move(cancel));
  else engine::Debug::Log("buy tip " + std::to_string(tipId) + " not shown: nothing answers");
}
