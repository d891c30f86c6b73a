/*
 * Fills the manufactory's product, material, making-slot and accelerate entries and turns their
 * buttons into calls on UIManufactoryControl. ProductItem::Init works out whether the materials
 * suffice and what the shortfall costs, and MakeProduct later acts on those stored results instead
 * of counting again. Buttons are wired once for each component, and their callbacks hold a Ref to
 * the entry that is tested before use. The accelerate option also listens for producer updates
 * from its first Init until OnDestroy, which keeps its price current.
 */
#include "screens/buildings/ManufactoryItems.h"

#include "engine/device/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "framework/core/TimeUtil.h"
#include "platform/sdk/SDKManager.h"
#include "playerdata/models/ModelItem.h"
#include "playerdata/models/ProducterData.h"
#include "playerdata/records/DataTools.h"
#include "playerdata/store/UserData.h"
#include "screens/buildings/ScreenParts.h"
#include "screens/buildings/UIManufactory.h"
#include "tables/CSVData_info.h"
#include "tables/CSVProduct_accelateInfo.h"
#include "tables/CSVProduct_info.h"

using buildings::Node;
using buildings::Part;
using engine::Button;
using engine::Image;
using engine::Text;

namespace {
UIManufactoryControl& Control() { return UIManufactoryControl::Instance(); }
// Earlier listeners are cleared first, so wiring the same button twice still gives one action for
// each click. A path without a Button is passed over silently.
void Wire(engine::SceneObject& root, const char* path, std::function<void()> fn) {
  if (auto* b = Part<Button>(root, path)) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(fn));
  }
}
// The normal colours that SetGray puts back. It also dims these same values for the grey look, so
// the green channel of 0.761 becomes about 0.419.
const engine::Color kMakeGreen{0.486f, 0.761f, 0.259f, 1};
const engine::Color kEntryPaper{1.f, 0.953f, 0.863f, 1};
}  // namespace

// ---------------------------------------------------------------- product entry

void ProductItem::Wire() {
  // Init runs again whenever a pooled entry is refilled, and this flag keeps the button wired
  // once. The callback reads the entry's fields at the click, so a change of product needs no new
  // wiring.
  if (wired_) return;
  wired_ = true;
  engine::Ref<ProductItem> self(this);
  ::Wire(GetSceneObject(), "MakeBtn", [self] {
    if (self) self->MakeProduct();
  });
}

// Reaching the unlock level is enough: with data_unlock_level 5, level 4 is locked and level 5 is
// not. An item without a data row counts as unlocked.
bool ProductItem::Locked() const { return dataInfo && UserData::Level() < dataInfo->data_unlock_level; }

void ProductItem::Init(const ProducterData& producer, std::shared_ptr<const CSVProduct_info> row, float speed) {
  (void)producer;
  // A null row keeps the product of the last Init, so an entry can be refreshed in place. An entry
  // that never had a product is left untouched.
  if (row) productInfo = std::move(row);
  if (!productInfo) return;
  Wire();
  engine::SceneObject& root = GetSceneObject();
  itemID = productInfo->id;
  engine::SceneObject* stuffList = Node(root, "StuffList");
  // The cells of the last fill go back first. TakeEntry reuses only inactive children, so without
  // this the new materials would be added behind the old ones.
  buildings::GiveBackAll(stuffList ? &stuffList->GetTransform() : nullptr);
  produceSpeed = speed;
  // These three carry the result of the previous product. The loop below only adds to the price
  // and flips the flags one way, so they must be reset on each fill.
  buyDiamond = 0;
  cannotBuy = false;
  isCollectOver = true;
  dataInfo = CSVData_info::GetData_info(itemID);
  buildings::SetSprite(Part<Image>(root, "Icon"), dataInfo ? dataInfo->path : std::string());
  buildings::SetText(Part<Text>(root, "ProductName"), dataInfo ? dataInfo->data_name : std::string());
  buildings::SetText(Part<Text>(root, "ProductMakeTime"),
                     ZVK::TimeUtil::GetTimeFormat(productInfo->cost_time * produceSpeed));
  const int owned = UserData::Instance().GetValue(itemID);
  BuildingScreenBase::Show(Node(root, "IconBG"), owned != 0);
  buildings::SetText(Part<Text>(root, "IconBG/ProductCount"), std::to_string(owned));
  const bool locked = Locked();
  buildings::SetGray(Part<Image>(root, "Icon"), locked);
  buildings::SetGray(Part<Image>(root, "BG"), locked, kEntryPaper);
  BuildingScreenBase::Show(Node(root, "Lock"), locked);
  BuildingScreenBase::Show(Node(root, "MakeBtn"), !locked);
  // Locked() is true only with a data row, so dataInfo can be read here. The early return leaves
  // isCollectOver true and the materials unlisted, which is why MakeProduct has to test the lock
  // before that flag.
  if (locked) {
    buildings::SetText(Part<Text>(root, "Lock/LockTip"),
                       "玩家等级" + std::to_string(dataInfo->data_unlock_level) + "级解锁");
    return;
  }
  // A product without a cost list keeps isCollectOver true and can be made at once.
  if (auto cost = DataTools::GetProductCost(itemID)) {
    for (const auto& [id, needed] : *cost) {
      engine::SceneObject* cell = buildings::TakeEntry(ProductItemStuff::kAsset, stuffList ? &stuffList->GetTransform() : nullptr);
      if (!cell) continue;
      auto* stuff = cell->Locate<ProductItemStuff>();
      if (!stuff) stuff = cell->AddComponent<ProductItemStuff>();
      const int have = UserData::Instance().GetValue(id);
      // A material that is met adds nothing to the price. With 3 owned of 5 needed at 10 diamonds
      // each, Init answers false and buyDiamond grows by 20.
      if (stuff->Init(id, have, needed)) continue;
      isCollectOver = false;
      // A material without a diamond price cannot be bought: a shortfall priced
      // at 0 must not read as met.
      auto info = CSVData_info::GetData_info(id);
      if (!info || info->diam <= 0)
        cannotBuy = true;
      else
        buyDiamond += info->diam * (needed - have);
    }
  }
  buildings::SetText(Part<Text>(root, "MakeBtn/MakeBtnTip"), isCollectOver ? "制作" : "物品不足");
  buildings::SetGray(Part<Image>(root, "MakeBtn"), !isCollectOver, kMakeGreen);
}

void ProductItem::MakeProduct() {
  BuildingScreenBase::Click();
  if (!productInfo) return;
  if (Locked()) {
    BuildingScreenBase::Tip(UIManufactoryControl::kLockedTip);
    return;
  }
  auto& bus = ZVK::EventManager::Instance();
  if (isCollectOver) {
    // Copied before the call, so both notices name the clicked product even if the control refills
    // this entry meanwhile.
    const int id = itemID;
    Control().ClickMakeProduct(*productInfo);
    bus.Notify(EventDefine::CheckTask, 4, id);
    bus.Notify(EventDefine::CheckProcess, 7, id);
    return;
  }
  // One unpriced material blocks the purchase even if others have a price, since buyDiamond then
  // covers just a part of the shortfall. The dialog answers later, so the callback tests its Ref
  // before it goes on.
  if (buyDiamond != 0 && !cannotBuy) {
    engine::Ref<ProductItem> self(this);
    ModelServices::BuyTips(UIManufactoryControl::kBuyTip, buyDiamond, [self] {
      if (self) self->ConfirmBuy();
    });
    return;
  }
  BuildingScreenBase::Tip(UIManufactoryControl::kNoMaterialTip);
}

void ProductItem::ConfirmBuy() {
  const int id = itemID;
  // The task and process notices go out only after BuyAndMake reports success, under the id read
  // before the call.
  if (!Control().BuyAndMake(*this)) return;
  auto& bus = ZVK::EventManager::Instance();
  bus.Notify(EventDefine::CheckTask, 4, id);
  bus.Notify(EventDefine::CheckProcess, 7, id);
}

// ---------------------------------------------------------------- material cell

std::string ProductItemStuff::CountText(int owned, int needed) {
  // Only the owned number is coloured: 3 of 5 is red, while 5 of 5 is green, as meeting the need
  // exactly counts as enough.
  return std::string(owned < needed ? "<color=#FF3B3B>" : "<color=#B6E452>") + std::to_string(owned) + "</color> / " +
         std::to_string(needed);
}

bool ProductItemStuff::Init(int id, int owned, int needed) {
  // Stored on each fill and read by the guide button at the click. The button is wired once, yet
  // it follows the material when the cell is reused.
  stuffID = id;
  engine::SceneObject& root = GetSceneObject();
  auto info = CSVData_info::GetData_info(id);
  buildings::SetSprite(Part<Image>(root, "Icon"), info ? info->path : std::string());
  buildings::SetText(Part<Text>(root, "Count"), CountText(owned, needed));
  if (!wired_) {
    wired_ = true;
    engine::Ref<ProductItemStuff> self(this);
    Wire(root, "QuickGuideBtn", [self] {
      if (self) Control().QuickGuide(self->stuffID);
    });
  }
  // The same comparison that CountText colours by, so a red cell is the one ProductItem::Init
  // counts as a shortfall.
  return owned >= needed;
}

// ---------------------------------------------------------------- making slot

void ProductMakingItem::Wire() {
  if (wired_) return;
  wired_ = true;
  // The callbacks pass the slot itself, so the control receives productInfo and SortId as they
  // stand at the click and not as they stood at wiring time.
  engine::Ref<ProductMakingItem> self(this);
  engine::SceneObject& root = GetSceneObject();
  ::Wire(root, "Info/AccelerateBtn", [self] {
    if (self) Control().QuickMakeProduct(*self.Get());
  });
  ::Wire(root, "Info/CancelBuildBtn", [self] {
    if (self) Control().CancelProductMaking(*self.Get());
  });
  ::Wire(root, "Info/FinishedBtn", [self] {
    if (self) Control().ClickFinishProduct(*self.Get());
  });
}

// Shows one entry of the queue. Without a timeText the full making time, scaled by speed, stands
// in: a cost_time of 60 at speed 0.5 is formatted as 30.
void ProductMakingItem::Init(const ProductData& entry, int index, bool running, float speed,
                             const std::string* timeText) {
  Wire();
  engine::SceneObject& root = GetSceneObject();
  BuildingScreenBase::Show(Node(root, "Info"), true);
  BuildingScreenBase::Show(Node(root, "Empty"), false);
  productInfo = CSVProduct_info::GetProduct_info(entry.id);
  if (!productInfo) return;
  SortId = index;
  auto info = CSVData_info::GetData_info(entry.id);
  buildings::SetSprite(Part<Image>(root, "Info/Icon"), info ? info->path : std::string());
  buildings::SetText(Part<Text>(root, "Info/Timer"),
                     timeText ? *timeText : ZVK::TimeUtil::GetTimeFormat(speed * productInfo->cost_time));
  // Exactly one of the three buttons shows: accelerate while running, cancel while waiting, finish
  // once done. A done entry counts as done even if running is passed as true.
  const bool done = entry.isDone;
  BuildingScreenBase::Show(Node(root, "Info/TimerSliderBG"), running && !done);
  BuildingScreenBase::Show(Node(root, "Info/AccelerateBtn"), running && !done);
  BuildingScreenBase::Show(Node(root, "Info/Timer"), !done);
  BuildingScreenBase::Show(Node(root, "Info/CancelBuildBtn"), !running && !done);
  BuildingScreenBase::Show(Node(root, "Info/FinishedBtn"), done);
  // A running slot keeps the fill that Progress last set, so a refresh in the middle of a craft
  // does not throw the bar back. A slot that is not running starts from 0.
  if (auto* fill = Part<Image>(root, "Info/TimerSliderBG/TimerSlider")) fill->SetFillAmount(running ? fill->fillAmount() : 0);
}

void ProductMakingItem::Reset() {
  engine::SceneObject& root = GetSceneObject();
  BuildingScreenBase::Show(Node(root, "Info"), false);
  BuildingScreenBase::Show(Node(root, "Empty"), true);
  if (auto* fill = Part<Image>(root, "Info/TimerSliderBG/TimerSlider")) fill->SetFillAmount(0);
  // A null product with SortId -1 marks the slot as empty, and Progress relies on the null.
  productInfo = nullptr;
  SortId = -1;
}

void ProductMakingItem::Progress(float progress, const std::string& timeText) {
  engine::SceneObject& root = GetSceneObject();
  if (auto* fill = Part<Image>(root, "Info/TimerSliderBG/TimerSlider")) fill->SetFillAmount(progress);
  buildings::SetText(Part<Text>(root, "Info/Timer"), timeText);
  engine::SceneObject* speed = Node(root, "Info/AccelerateBtn");
  // Brings the accelerate button back when progress arrives while it is hidden, but not in a slot
  // that Reset has emptied.
  if (speed && !BuildingScreenBase::Shown(speed) && productInfo) BuildingScreenBase::Show(speed, true);
}

bool ProductMakingItem::Shows(const std::string& part) const {
  engine::SceneObject& root = GetSceneObject();
  // With Info hidden the answer is true for "Empty" alone. Otherwise part is a path below Info,
  // such as "FinishedBtn".
  if (!BuildingScreenBase::Shown(Node(root, "Info"))) return part == "Empty";
  return BuildingScreenBase::Shown(Node(root, "Info/" + part));
}

// ---------------------------------------------------------------- accelerate option

std::string ProductTipItem::PriceText(int price) { return price < 1 ? "免费" : std::to_string(price); }

void ProductTipItem::Init(int type, int producerId) {
  acInfo = CSVProduct_accelateInfo::GetProduct_accelateInfo(type);
  productorID = producerId;
  // Init can run again with another type or producer. The listener and the button are registered
  // once, and both work with the acInfo and productorID set last.
  if (!listening_) {
    listening_ = true;
    // The delegate holds a plain pointer to this entry, so it must be removed before the entry
    // goes. The key of entry and number 1 is what lets OnDestroy name the same listener with an
    // empty lambda.
    ZVK::EventManager::Instance().AddEventListener(
        EventDefine::CurProductorUpdate,
        ZVK::EventManager::EventDelegate::Keyed(this, 1, [this](const ZVK::EventArgs& a) { OnProducterUpdate(a); }));
    engine::Ref<ProductTipItem> self(this);
    Wire(GetSceneObject(), "Btn", [self] {
      if (self) self->Press();
    });
  }
  if (!acInfo) return;
  engine::SceneObject& root = GetSceneObject();
  BuildingScreenBase::Show(Node(root, "Btn/BtnDiamond"), acInfo->type == 0);
  BuildingScreenBase::Show(Node(root, "Btn/BtnNormalText"), acInfo->type != 0);
  buildings::SetSprite(Part<Image>(root, "Bg"), acInfo->bg);
  buildings::SetSprite(Part<Image>(root, "Icon"), acInfo->icon);
  buildings::SetText(Part<Text>(root, "Btn/BtnNormalText"), acInfo->button_des);
  buildings::SetText(Part<Text>(root, "des"), acInfo->des);
  // The first price comes from the control. Later ones arrive through OnProducterUpdate.
  buildings::SetText(Part<Text>(root, "Btn/BtnDiamond/BtnDiamondText"), PriceText(Control().curProducingItemDiam));
}

void ProductTipItem::OnProducterUpdate(const ZVK::EventArgs& args) {
  const int* mode = ZVK::EventArg<int>(args, 0);
  // Only updates with 3 as argument 0 are taken, and only when the producer in argument 5 is the
  // one this option was filled for. Argument 4 is the new price, and a missing one counts as 0,
  // which PriceText shows as free.
  if (!mode || *mode != 3) return;
  ProducterData* const* producer = ZVK::EventArg<ProducterData*>(args, 5);
  if (!producer || !*producer || (*producer)->id != productorID) return;
  diam = ZVK::EventArgOr<int>(args, 4, 0);
  buildings::SetText(Part<Text>(GetSceneObject(), "Btn/BtnDiamond/BtnDiamondText"), PriceText(diam));
}

void ProductTipItem::Press() {
  BuildingScreenBase::Click();
  if (!acInfo) return;
  UIManufactoryControl& control = Control();
  // Types 0 and 1 end in the same control call and differ in its flag: true from the diamond
  // button, false after an advert. The advert's callback goes through Instance() and captures
  // nothing of this entry, so it does not depend on the tip still being there.
  switch (acInfo->type) {
    case 0:
      control.ConfimrQuickMakeProduct(true);
      break;
    case 1:
      // The reward comes only from the advert's success.
      SDKManager::Instance().ShowADVideo(OrvoAnalytics::BaseTaskAdv,
                                         [] { UIManufactoryControl::Instance().ConfimrQuickMakeProduct(false); });
      break;
    case 2:
    case 3:
      // Types 2 and 3 go ahead only with price_type 0, and the speed-up tip appears only if
      // AccelateProduce reports success.
      if (acInfo->price_type != 0) break;
      if (control.AccelateProduce(acInfo->effect, acInfo->price))
        BuildingScreenBase::Tip(UIManufactoryControl::kSpeedUpTip);
      break;
    default:
      break;
  }
}

void ProductTipItem::OnDestroy() {
  if (!listening_) return;
  listening_ = false;
  ZVK::EventManager::Instance().RemoveEventListener(
      EventDefine::CurProductorUpdate, ZVK::EventManager::EventDelegate::Keyed(this, 1, [](const ZVK::EventArgs&) {}));
}
