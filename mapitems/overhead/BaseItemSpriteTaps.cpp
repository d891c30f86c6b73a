// The map item's side of its overhead widgets: what the gameplay models show
// over it (timers, product and pick-up bubbles) and what a tap on a widget's
// button does by the item's kind: collect, quick finish with diamonds, call a
// ship or altar back, take a finished product.
#include <cmath>
#include <optional>
#include <string>

#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/overhead/UIScript.h"
#include "mapitems/render/MapItemPool.h"
#include "mapitems/render/TimedObjects.h"
#include "mapitems/selection/BaseItemSpriteButton.h"
#include "playerdata/actions/AnimalActions.h"
#include "playerdata/actions/FieldActions.h"
#include "playerdata/actions/QuickFinishActions.h"
#include "playerdata/models/AltarData.h"
#include "playerdata/models/AnimalData.h"
#include "playerdata/models/BuildData.h"
#include "playerdata/models/CanteenData.h"
#include "playerdata/models/FarmlandData.h"
#include "playerdata/models/ModelTools.h"
#include "playerdata/models/ProducterData.h"
#include "playerdata/models/TradeData.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVAltar_info.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVPickup_info.h"
#include "tables/CSVTrade_info.h"

namespace {
constexpr int kRewardedAdvert = 30;  // BaseTaskAdv
constexpr int kSparkleAsset = 400001;

ZVK::EventManager& Events() { return ZVK::EventManager::Instance(); }

// A refused quick finish: its tip, or only the action's log line.
void Refused(const actions::Quote& q) {
  if (q.tip) ModelServices::Tip(q.tip);
}

int MaxProduct(const CSVBuild_info& row) {
  if (row.curProperty.empty()) return 1;
  try {
    return std::stoi(row.curProperty);
  } catch (...) {
    return 1;
  }
}
}  // namespace

// ================= what the models show =================

void BaseItemScript::ShowTimerSprite(const std::string& time, int money) {
  if (UIScript* ui = UIScript::Of(*this)) ui->ShowBuildingTimerUI(true, money, time);
}

void BaseItemScript::HideTimerSprite() {
  if (UIScript* ui = UIScript::Find(*this)) ui->ShowBuildingTimerUI(false, 0, {});
}

namespace {
// The bubble's values of a building that produces by itself; false when it shows none.
bool AutoProductValues(const BuildData& model, int& type, int& cur, int& max, int& itemId) {
  if (!model.CSVBuildInfo) return false;
  max = MaxProduct(*model.CSVBuildInfo);
  type = model.CSVBuildInfo->propertyType;
  cur = model.finshed_p_count;
  itemId = 0;
  if (type == 6) {
    if (model.productInfo) {
      try {
        itemId = std::stoi(model.productInfo->dropped_item);
      } catch (...) {
        itemId = 0;
      }
    }
    return true;
  }
  return type == 8 || type == 9;
}
}  // namespace

namespace {
struct AutoProduct {
  int type = 0, cur = 0, max = 1, itemId = 0;
};
// The bubble of a building item that produces by itself; an upgrading one hides its product bubble and shows none.
std::optional<AutoProduct> AutoProductOf(BaseItemScript& item) {
  if (!item.isBuild || !item.CurBuildData) return std::nullopt;
  if (item.CurBuildData->isUpgrading()) {
    item.HideProductSprite();
    return std::nullopt;
  }
  AutoProduct v;
  if (!AutoProductValues(*item.CurBuildData, v.type, v.cur, v.max, v.itemId)) return std::nullopt;
  return v;
}
}  // namespace

void BaseItemScript::ShowAutoProductSprite(const std::string& leastTime) {
  const std::optional<AutoProduct> v = AutoProductOf(*this);
  if (!v) return;
  if (UIScript* ui = UIScript::Of(*this)) ui->ShowAutoProductUI(true, v->type, v->cur, v->max, leastTime, v->itemId);
}

void BaseItemScript::RefreshAutoProductSprite(const std::string& leastTime) {
  const std::optional<AutoProduct> v = AutoProductOf(*this);
  if (!v) return;
  if (UIScript* ui = UIScript::Find(*this)) ui->RefreshAutoProductUI(v->type, v->cur, v->max, leastTime, v->itemId);
}

void BaseItemScript::HideAutoProductSprite() {
  if (!CurBuildData || !CurBuildData->productInfo) return;
  if (UIScript* ui = UIScript::Find(*this)) ui->ShowAutoProductUI(false, 0, 0, 0, "", 0);
}

void BaseItemScript::ShowProductSprite() {
  if (CurProducterData && CurProducterData->isUpgrading()) return HideProductSprite();
  if (!isProductor || !CurProducterData) return;
  if (UIScript* ui = UIScript::Of(*this)) ui->ShowProductUI(true);
  CurProducterData->UpdateForce();
}

void BaseItemScript::HideProductSprite() {
  if (!isProductor || !CurProducterData) return;
  if (UIScript* ui = UIScript::Find(*this)) ui->ShowProductUI(false);
}

bool BaseItemScript::ShowNotificationSprite(std::function<void()> callback) {
  UIScript* ui = UIScript::Of(*this);
  return ui && ui->ShowNotificationUI(true, std::move(callback));
}

bool BaseItemScript::HideNotificationSprite() {
  UIScript* ui = UIScript::Find(*this);
  return ui && ui->ShowNotificationUI(false, {});
}

void BaseItemScript::ShowPointTipSprite() {
  if (UIScript* ui = UIScript::Of(*this)) ui->ShowPointTipUI(true);
}

void BaseItemScript::HideUntilLanded(BaseItemScript& from, int id, engine::Vector3 oriPos) {
  engine::Ref<BaseItemScript> self = SelfRef<BaseItemScript>();
  const int ind = GetInstanceId();
  auto show = [self, ind](bool shown) {
    BaseItemScript* box = self.Get();
    // A box handed back to the pool in the meantime may carry another item now.
    if (!box || box->GetInstanceId() != ind || !box->itemData) return;
    if (box->Container) box->Container->SetActive(shown);
    if (box->boxCollider) box->boxCollider->SetEnabled(shown);
  };
  show(false);
  const engine::Vector3 c = GetCenterPosition(false);
  UIScript* ui = UIScript::Of(from);
  if (!ui || !ui->ShowOverUI(id, oriPos, {c.x, 0.3f, c.z}, [show] { show(true); })) show(true);
}

// ================= taps on the widgets =================

void BaseItemScript::OnSelectItemSpriteClick(BaseItemSpriteButton& btn) {
  ModelServices::Sound(true, 100002);
  if (!isActive) {
    PlayTapUp();
    return;
  }
  if (CheckBlock() || btn.ban_sprite_function) {
    ModelServices::Tip(1510);
    ResetSelect(true);
    return;
  }
  if (OnTapUpCheckBuildingIsUpdating()) {
    OnBuildingSpriteTapUp();
    return;
  }
  if (Kind().bubbleTap) Kind().bubbleTap(*this, btn);
}

bool BaseItemScript::OnTapUpCheckBuildingIsUpdating() const {
  const std::shared_ptr<BuildData> model = Kind().upgradeModel ? Kind().upgradeModel(*this) : nullptr;
  return model && model->isUpgrading();
}

void BaseItemScript::OnBuildingSpriteTapUp() {
  const std::shared_ptr<BuildData> model = Kind().upgradeModel ? Kind().upgradeModel(*this) : nullptr;
  if (!model) {
    engine::Debug::LogError("OnBuildingSpriteTapUp data error");
    return;
  }
  const int price = playerdata::models::QuickFinishPrice(model->GetCurTimeLeast());
  std::weak_ptr<BuildData> weak = model;
  engine::Ref<BaseItemScript> self = SelfRef<BaseItemScript>();
  auto confirm = [weak, self] {
    auto m = weak.lock();
    if (!m) return;
    const actions::Quote q = actions::QuickFinishAction(*m).Execute();
    if (!q) return Refused(q);
    ModelServices::Tip(1003);
    if (BaseItemScript* item = self.Get(); item && !q.gains.empty())
      Scene().flyReward(item->GetTransform().position(), q.gains);
  };
  if (price <= 0) return confirm();
  ModelServices::BuyTips(1014, price, confirm);
}

void BaseItemScript::OnAutoProductSpriteTap() {
  if (!isBuild || isSelecting || !CurBuildData) return;
  CurBuildData->GetProduct();
  Save();
}

namespace {
// The ship's or altar's call back: asks tip `tipId` with its diamond price,
// then pays, sets the model's state 1 and hides the item's timer.
template <class Model>
void CallBack(engine::Ref<BaseItemScript> self, const std::shared_ptr<Model>& model, int tipId, int price) {
  std::weak_ptr<Model> weak = model;
  ModelServices::BuyTips(tipId, price, [weak, self] {
    auto m = weak.lock();
    if (!m) return;
    if (const actions::Quote q = actions::CallBackAction<Model>(*m).Execute(); !q) return Refused(q);
    if (BaseItemScript* item = self.Get()) item->HideTimerSprite();
  });
}
}  // namespace

void BaseItemScript::OnAltarSpriteTap() {
  if (!isAltar || !CurAltarData) return;
  const int price = CurAltarData->CSVAltarInfo ? CurAltarData->CSVAltarInfo->callBalc_dia : 0;
  CallBack(SelfRef<BaseItemScript>(), CurAltarData, 1016, price);
}

void BaseItemScript::OnTradeSpriteTap() {
  if (!isTrade || !CurTradeData) return;
  const int price = CurTradeData->CSVTradeInfo ? CurTradeData->CSVTradeInfo->callBalc_dia : 0;
  CallBack(SelfRef<BaseItemScript>(), CurTradeData, 1018, price);
}

namespace {
// A bubble face that cannot act for what the player lacks: tip 1001 for
// energy or diamonds (-2), 1007 for an item (-1). False for any other face.
bool ShortTip(int spriteType) {
  if (spriteType == -2) ModelServices::Tip(1001);
  else if (spriteType == -1) ModelServices::Tip(1007);
  else return false;
  return true;
}

// Queues the item's collect; taken off the selection, it waits inactive for its turn.
bool QueueCollect(BaseItemScript& item) {
  if (!BaseItemScript::Scene().queueCollect(item)) return false;
  BaseItemScript::Scene().releaseCurSelectItem(item);
  item.PlayTapUp();
  item.isActive = false;
  return true;
}
}  // namespace

bool BaseItemScript::OnResourceSpriteTap() {
  if (!isResource) return false;
  switch (CurSpriteType) {
    case 0:
      LockedTip(CSVDataInfo ? CSVDataInfo->data_unlock_level : 0, CSVDataInfo ? CSVDataInfo->data_name : std::string());
      break;
    case 4: {
      engine::Ref<BaseItemScript> self = SelfRef<BaseItemScript>();
      Scene().showRewardedVideo(kRewardedAdvert, [self] {
        if (BaseItemScript* item = self.Get()) QueueCollect(*item);
      });
      return true;
    }
    case 5:
      return false;
    default:
      if (ShortTip(CurSpriteType)) break;
      if (!Scene().queueCollect(*this)) return false;
      Scene().releaseCurSelectItem(*this);
      Events().NotifyEvent(EventDefine::OnClickTutorilItem, {std::string("isRes")});
      isActive = false;
      return true;
  }
  PlayTapUp();
  return false;
}

bool BaseItemScript::OnAnimalSpriteTap() {
  if (!animal) return false;
  if (CurSpriteType == 0) {
    ModelServices::Tip(1012);
  } else if (CurSpriteType == 5) {
    AnimalClick();
  } else if (!ShortTip(CurSpriteType)) {
    return QueueCollect(*this);  // 4 and every collectable code
  }
  PlayTapUp();
  return false;
}

namespace {
// The collect's sound plays as for any collect, also over a cost that cannot
// be paid; diamonds too few for the feed stop before it.
void Feed(AnimalData& animal, bool buyFeed) {
  const actions::Quote q = actions::FeedAnimalAction(animal, buyFeed).Execute();
  if (q || q.tip == 1007) ModelServices::Sound(true, 100011);
  if (!q) Refused(q);
}

void FinishAnimalNow(AnimalData& animal) {
  if (const actions::Quote q = actions::FinishAnimalNowAction(animal).Execute(); !q) return Refused(q);
  ModelServices::Sound(true, 100030);
}
}  // namespace

void BaseItemScript::AnimalClick() {
  AnimalData* model = CurAnimalData.get();
  if (!model) return;
  if (model->Locked()) return ModelServices::Tip(1012);
  std::weak_ptr<AnimalData> weak = CurAnimalData;
  if (model->animal_state < 1) {
    if (!model->FeedMissing()) return Feed(*model, false);
    ModelServices::BuyTips(1505, model->FeedPrice(), [weak] {
      if (auto m = weak.lock()) Feed(*m, true);
    });
    return;
  }
  // Free once the price has fallen to nothing; otherwise charged at the price of the confirm.
  if (model->cur_animal_diam < 1) return FinishAnimalNow(*model);
  ModelServices::BuyTips(1507, model->cur_animal_diam, [weak] {
    if (auto m = weak.lock()) FinishAnimalNow(*m);
  });
}

bool BaseItemScript::OnBoxSpriteTap() {
  if (!isBox) return false;
  if (UserData::Instance().CheckVolumeIsFull(itemId, num)) {
    ModelServices::Tip(1504);
    return false;
  }
  if (CurSpriteType == 0) {
    ModelServices::Tip(1012);
  } else if (!ShortTip(CurSpriteType)) {  // 4, 5 and every collectable code
    if (!Scene().queueCollect(*this)) return false;
    isActive = false;
    return true;
  }
  PlayTapUp();
  return false;
}

void BaseItemScript::OnFarmSpriteTap() {
  if (!isFarmland || !CurFarmlandData) return;
  const int price = CurFarmlandData->cur_diam;
  std::weak_ptr<FarmlandData> weak = CurFarmlandData;
  ModelServices::BuyTips(1508, price, [weak] {
    auto field = weak.lock();
    if (!field) return;
    // Priced again at the confirm: one that ripened meanwhile takes nothing.
    if (const actions::Quote q = actions::FinishGrowthNowAction(*field).Execute(); !q) Refused(q);
  });
  Scene().releaseCurSelectItem(*this);
}

void BaseItemScript::OnProductSpriteTap(BaseItemSpriteButton& btn) {
  if (!isProductor || isSelecting || !CurProducterData) return;
  if (btn.state < 1) {
    Scene().releaseCurSelectItem(*this);
    OnSelectTapUp(true, false, false);
    return;
  }
  ProducterData& model = *CurProducterData;
  if (!model.GetProductById(btn.index)) return;
  std::optional<IntDict> rewards = model.Reward(btn.index, 0, 0);
  if (!rewards) return;
  if (model.pd.empty()) HideProductSprite();
  Events().NotifyEvent(EventDefine::OnClickTutorilItem);
  // The product is the player's whether or not its icons can fly.
  UserData::Instance().SetRewardValue(rewards);
  const engine::Vector3 start = btn.GetTransform().position();
  if (Scene().flyReward.IsSet()) {
    engine::Ref<engine::SceneObject> sparkle = MapItemPool::Spawn(kSparkleAsset, nullptr);
    if (sparkle) {
      sparkle->GetTransform().SetPosition(start);
      if (auto* recycle = sparkle->Locate<AutoRecycleOBJ>()) recycle->ActiveAutoRecycle({});
      else MapItemPool::Recycle(sparkle);
    }
    Scene().flyReward(start, *rewards);
  }
  for (const auto& [id, count] : *rewards) Events().Notify(EventDefine::CheckTask, 5, id);
  Save();
}
