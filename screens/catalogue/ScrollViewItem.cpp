/*
 * Drives one recycled card, showing and hiding its parts by scale. One Init takes a prop row and
 * the other a map row; each overwrites what the previous row left and wires the button that suits
 * the card. Clicks act on the row held at that moment, go through an action object that checks and
 * carries out the change, and then refresh the count or close the screen and notify the map.
 * Payments and adverts answer later, when the card may hold another row, so their callbacks keep
 * the row and compare it with propInfo.
 */
#include "screens/catalogue/ScrollViewItem.h"

#include <cmath>

#include "tables/CSVManager.h"
#include "engine/device/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "platform/payment/PaymentStandIn.h"
#include "platform/sdk/SDKManager.h"
#include "playerdata/actions/ShopActions.h"
#include "playerdata/store/UserData.h"
#include "screens/catalogue/CatalogueCommon.h"
#include "screens/catalogue/CatalogueModels.h"
#include "screens/catalogue/CatalogueScreens.h"
#include "tables/CSVData_info.h"
#include "tables/CSVExmap_info.h"
#include "ui/core/ButtonExtension.h"

using catalogue::Contains;
using catalogue::SetScale;
using ZVK::EventManager;

namespace {

constexpr int kOwnedMinusPlacedTab = 2009;
constexpr char kFree[] = "免费";
constexpr char kUse[] = "使用";

bool TwoValuePrice(const CSVData_info& row, int& currency, int& amount) {
  if (row.shop_price.size() != 2) return false;
  currency = static_cast<int>(row.shop_price[0]);
  amount = static_cast<int>(std::trunc(row.shop_price[1]));
  return true;
}

// A tutorial block that does not hold the item refuses its drag on the map:
// the card refuses first, so nothing is closed, placed or paid.
bool PlacementRefused(int item) {
  if (!UserData::Instance().CheckBlock(item)) return false;
  catalogue::Tip(catalogue::kLockedTip);
  return true;
}

bool IsPackage(const CSVData_info& row) { return actions::BuyCardAction::IsPackage(row); }

engine::Button* ButtonOf(engine::SceneObject* obj) { return obj ? obj->Locate<engine::Button>() : nullptr; }

}  // namespace

void ScrollViewItem::ReadFields(const engine::FieldReader& f) {
  struct Field {
    const char* name;
    engine::Ref<engine::SceneObject>* slot;
  };
  const Field fields[] = {{"img", &img},           {"Info", &Info},
                          {"ItemName", &ItemName}, {"OnClickBtn", &OnClickBtn},
                          {"QuickGuideBtn", &QuickGuideBtn}, {"QuickGuideBtnTip", &QuickGuideBtnTip},
                          {"Lock", &Lock},         {"UnlockLockTip", &UnlockLockTip},
                          {"PropIcon", &PropIcon}, {"PropCount", &PropCount},
                          {"UseBtn", &UseBtn},     {"ToExpBtn", &ToExpBtn},
                          {"ToExpBtnRPoint", &ToExpBtnRPoint}, {"ToExpTip", &ToExpTip},
                          {"BuyBtn", &BuyBtn},     {"BuyBtnType", &BuyBtnType},
                          {"BuyBtnMoney", &BuyBtnMoney}, {"AdvBtn", &AdvBtn},
                          {"BuildBtn", &BuildBtn}};
  // A node that is absent leaves its reference as it was, which is why the code below tests the
  // parts before using them.
  for (const Field& x : fields)
    if (f.Has(x.name)) *x.slot = engine::Ref<engine::SceneObject>(f.GetNode(x.name));
}

void ScrollViewItem::Awake() { AniTime = 0.2f; }

void ScrollViewItem::OnEnable() {
  if (ItemName && OnClickBtn)
    if (engine::Button* b = ButtonOf(OnClickBtn.Get())) {
      // A recycled card can be enabled many times, so the old listener goes first; otherwise one
      // tap would run ShowFindTip several times.
      b->onClick.RemoveAllListeners();
      engine::Ref<ScrollViewItem> self = SelfRef<ScrollViewItem>();
      b->onClick.AddListener([self] {
        if (self) self->ShowFindTip();
      });
    }
  Listen(true);
}

void ScrollViewItem::OnDisable() {
  // After this a map card hears of level-ups again only once its map Init has run.
  if (mapListening_) EventManager::Instance().RemoveEventListener(EventDefine::LevelUp, {this, &ScrollViewItem::RefreshMapLock});
  mapListening_ = false;
  if (type == 0) Listen(false);
  if (findTween_) findTween_->Kill();
  if (rotateTween_) rotateTween_->Kill();
  findTween_ = rotateTween_ = nullptr;
}

void ScrollViewItem::Listen(bool on) {
  if (on == listening_) return;
  EventManager& bus = EventManager::Instance();
  if (on)
    bus.AddEventListener(EventDefine::ScrollViewReset, {this, &ScrollViewItem::ResetList});
  else
    bus.RemoveEventListener(EventDefine::ScrollViewReset, {this, &ScrollViewItem::ResetList});
  listening_ = on;
}

// ---------------------------------------------------------------- set-up

std::string ScrollViewItem::NameText(const CSVData_info& row) {
  const std::string colour = row.nameColor.empty() ? "A3643F" : row.nameColor;
  return "<color=#" + colour + ">" + row.data_name + "</color>";
}

void ScrollViewItem::SetText(engine::SceneObject* obj, const std::string& text) {
  if (!obj) return;
  if (auto* t = obj->Locate<engine::Text>()) t->SetText(text);
}

void ScrollViewItem::HideActions() {
  for (engine::SceneObject* b : {UseBtn.Get(), ToExpBtn.Get(), BuyBtn.Get(), AdvBtn.Get(), BuildBtn.Get()})
    SetScale(b, 0);
}

// Maps the card type to its one action button: 1 converts, 4 buys, 8 builds, 7 uses or shows an
// advert depending on CheckBuild, and the rest, map cards with -1 included, get UseBtn. SelectCard
// and BanButton rely on this choice, so it has to agree with the wiring in Init.
engine::SceneObject* ScrollViewItem::ActionButton() const {
  switch (card_item_type) {
    case 1: return ToExpBtn.Get();
    case 4: return BuyBtn.Get();
    case 7: return propInfo && CSVManager::CheckBuild(propInfo->id) ? UseBtn.Get() : AdvBtn.Get();
    case 8: return BuildBtn.Get();
    default: return UseBtn.Get();
  }
}

// The listener holds the card and the method but no row, so a click works on whatever row the card
// shows at that time. A missing button is skipped.
void ScrollViewItem::WireAction(engine::SceneObject* button, void (ScrollViewItem::*op)()) {
  engine::Button* b = ButtonOf(button);
  if (!b) return;
  // Removed before it is added, so a recycled card never holds two.
  b->onClick.RemoveAllListeners();
  engine::Ref<ScrollViewItem> self = SelfRef<ScrollViewItem>();
  b->onClick.AddListener([self, op] {
    if (ScrollViewItem* s = self.Get()) (s->*op)();
  });
}

void ScrollViewItem::ApplyLock(int unlockLevel) {
  // Reaching the level is enough: a row that needs level 5 is locked at 4 and open at 5. Lock and
  // Info are swapped, so one of them shows at a time.
  const bool locked = UserData::Level() < unlockLevel;
  SetScale(Lock, locked ? 1.0f : 0.0f);
  SetScale(Info, locked ? 0.0f : 1.0f);
  if (locked) {
    SetText(UnlockLockTip.Get(), std::to_string(unlockLevel) + "级解锁");
    return;
  }
  for (engine::SceneObject* o : {img.Get(), ItemName.Get(), PropIcon.Get()})
    if (o)
      if (auto* g = o->Locate<engine::Graphic>()) g->material.clear();
}

void ScrollViewItem::Init(int t, int svType, int position, int cardType, int showCount,
                          std::shared_ptr<const CSVData_info> info) {
  // The card keeps its previous row and look in this case, as nothing has been changed yet.
  if (!info) {
    engine::Debug::LogError("CSVData_info == null" + std::to_string(position));
    return;
  }
  type = t;
  CurScrollViewType = svType;
  id = position;
  card_item_type = cardType;
  is_show_prop_count = showCount;
  propInfo = std::move(info);
  mapInfo.reset();
  const CSVData_info& row = *propInfo;
  SetText(ItemName.Get(), NameText(row));
  SetScale(UseBtn, 0);
  if (QuickGuideBtn) {
    // This handler is the same for every prop row and reads propInfo when clicked, so wiring it
    // once is enough. The action buttons are wired on each Init because their handler depends on
    // the kind of card.
    if (!guideWired_) {
      WireAction(QuickGuideBtn.Get(), &ScrollViewItem::QuickGuideTransform);
      guideWired_ = true;
    }
    SetScale(QuickGuideBtn, 0);
  }
  HideActions();
  // Needs propInfo and CurScrollViewType, which are set above. For card type 4 the price position
  // and currency icon it sets are replaced further down by the result of PriceOf.
  RefreshPropCount();
  if (PropIcon)
    if (auto* image = PropIcon->Locate<engine::Image>()) {
      image->sprite = row.path;
      image->spriteAsset.reset();
    }
  ApplyLock(row.data_unlock_level);
  const bool unlocked = UserData::Level() >= row.data_unlock_level;
  switch (card_item_type) {
    case 1:
      SetText(QuickGuideBtnTip.Get(), row.FindedDescribe);
      WireAction(ToExpBtn.Get(), &ScrollViewItem::CountTransformToExp);
      if (unlocked) {
        // Forces the count panel on, even where CountOf has just hidden it for this tab.
        ShowTransformExpBtn(true, true);
        if (auto* ext = ToExpBtn ? ToExpBtn->Locate<ButtonExtension>() : nullptr) {
          engine::Ref<ScrollViewItem> self = SelfRef<ScrollViewItem>();
          ext->CanLongPress = true;
          ext->RegisterPressAction([self] {
            if (self) self->CountTransformToExp();
          });
        }
      }
      break;
    case 2:
      SetText(QuickGuideBtnTip.Get(), row.FindedDescribe);
      ShowTransformExpBtn(false, false);
      SetScale(ToExpTip, 0);
      SetScale(UseBtn, 0);
      break;
    case 3:
    case 6: WireAction(UseBtn.Get(), &ScrollViewItem::Use); break;
    case 4: {
      WireAction(BuyBtn.Get(), &ScrollViewItem::Buy);
      const PriceLine p = PriceOf(row, UserData::Instance().GetValue(row.id), UserData::Instance().CheckPropIsFree(row.id));
      // priceText_ is more than a copy of the label: Buy compares it with kFree to decide whether
      // the purchase is free.
      priceText_ = p.text;
      SetText(BuyBtnMoney.Get(), p.text);
      SetPriceX(p.x);
      int currency = 0, amount = 0;
      if (TwoValuePrice(row, currency, amount) && BuyBtnType)
        if (auto currencyRow = CSVData_info::GetData_info(currency))
          if (auto* image = BuyBtnType->Locate<engine::Image>()) {
            image->sprite = currencyRow->path;
            image->spriteAsset.reset();
          }
      SetScale(BuyBtnType, p.icon ? 1.0f : 0.0f);
      break;
    }
    case 7:
      if (CSVManager::CheckBuild(row.id)) {
        WireAction(UseBtn.Get(), &ScrollViewItem::Use);
      } else {
        WireAction(AdvBtn.Get(), &ScrollViewItem::Adv);
        SetScale(UseBtn, 0);
      }
      break;
    case 8: WireAction(BuildBtn.Get(), &ScrollViewItem::Use); break;
    default: break;
  }
  SelectCard();
}

// With amount 120 and shop_free 2, an owner of 1 sees the use label at x 26 without an icon, and
// an owner of 2 sees "120" at x 73 with it. A row without a two-value price gets the use label.
// isFree replaces just the text and leaves position and icon alone.
ScrollViewItem::PriceLine ScrollViewItem::PriceOf(const CSVData_info& row, int owned, bool isFree) {
  PriceLine p;
  int currency = 0, amount = 0;
  if (TwoValuePrice(row, currency, amount)) {
    if (row.shop_free > 0 && owned < row.shop_free) {
      p = {kUse, 26, false};
    } else {
      p = {std::to_string(amount), 73, true};
    }
  } else {
    p = {kUse, 26, false};
  }
  if (isFree) p.text = kFree;
  return p;
}

// With 5 owned, 2 placed and a maximum of 10, tab 2009 shows "3" and other tabs show "5/10". With
// a maximum of 0, tabs 1001 to 1005 show "5" and the rest hide the panel.
ScrollViewItem::CountLine ScrollViewItem::CountOf(const CSVData_info& row, int tab, int owned, int placed) {
  const int max = row.shop_itemMaxNum;
  if (max != 0) {
    if (tab == kOwnedMinusPlacedTab) return {true, std::to_string(owned - placed)};
    return {true, std::to_string(owned) + "/" + std::to_string(max)};
  }
  if (tab >= 1001 && tab <= 1005) return {true, std::to_string(owned)};
  return {false, {}};
}

void ScrollViewItem::ShowCountPanel(bool show) {
  if (!PropCount) return;
  engine::Transform* parent = PropCount->GetTransform().Parent();
  // The label's parent is scaled, so whatever else sits under it hides too; a label without a
  // parent is scaled itself.
  SetScale(parent ? &parent->GetSceneObject() : PropCount.Get(), show ? 1.0f : 0.0f);
}

void ScrollViewItem::SetPriceX(float x) {
  if (!BuyBtnMoney) return;
  engine::Transform& t = BuyBtnMoney->GetTransform();
  const engine::Vector3 p = t.localPosition();
  if (p.x != x) t.SetLocalPosition({x, p.y, p.z});
}

void ScrollViewItem::RefreshPropCount() {
  if (!PropCount || !propInfo) return;
  const CSVData_info& row = *propInfo;
  const UserData& store = UserData::Instance();
  const int owned = store.GetValue(row.id);
  const CountLine c = CountOf(row, CurScrollViewType, owned, store.GetItemDataNumInScene(row.id));
  ShowCountPanel(c.shown);
  if (c.shown) SetText(PropCount.Get(), c.text);
  int currency = 0, amount = 0;
  const bool priced = TwoValuePrice(row, currency, amount);
  // A row with neither a free quota nor a two-value price keeps its price area as it is.
  if (row.shop_free < 1 && !priced) return;
  if (row.shop_free >= 1 && owned < row.shop_free) {
    SetScale(BuyBtnType, 0);
    SetPriceX(26);
    // Stored along with the label, since later purchases are judged by this text.
    priceText_ = kUse;
    SetText(BuyBtnMoney.Get(), kUse);
    return;
  }
  SetScale(BuyBtnType, 1);
  SetPriceX(62);
}

void ScrollViewItem::ShowTransformExpBtn(bool isShow, bool isIncludePropCount) {
  const float to = isShow ? 1.0f : 0.0f;
  SetScale(ToExpTip, to);
  if (isIncludePropCount) ShowCountPanel(isShow);
}

void ScrollViewItem::SelectCard() { SetScale(ActionButton(), 1); }

// Bans the tap area as well as the action button, by making them non-interactable while they stay
// visible. MoveTo uses it to lock the cards and then free the target.
void ScrollViewItem::BanButton(bool isBan) {
  for (engine::SceneObject* o : {OnClickBtn.Get(), ActionButton()})
    if (engine::Button* b = ButtonOf(o)) b->interactable = !isBan;
}

engine::Vector3 ScrollViewItem::CardPosition() const { return GetSceneObject().GetTransform().position(); }

// ---------------------------------------------------------------- actions

void ScrollViewItem::ShowFindTip() {
  if (!propInfo) return;
  if (type == 1) {
    SelectCard();
    return;
  }
  // Tells the other listening cards to fold their guide button away before this one unfolds its
  // own. The id sent is the card's position, by which ResetList knows the sender and leaves it
  // alone.
  EventManager::Instance().Notify(EventDefine::ScrollViewReset, id);
  if (QuickGuideBtn) {
    if (findTween_) findTween_->Kill();
    findTween_ = engine::Tweens::Scale(QuickGuideBtn, 1.0f, AniTime);
  }
}

void ScrollViewItem::ResetList(const ZVK::EventArgs& args) {
  const int* other = args.size() == 1 ? ZVK::EventArg<int>(args, 0) : nullptr;
  // A notification without a single int argument has no sender to spare, so this card folds as
  // well.
  if (other && *other == id) return;
  if (!QuickGuideBtn) return;
  if (findTween_) findTween_->Kill();
  findTween_ = engine::Tweens::Scale(QuickGuideBtn, 0.0f, 0.1f);
}

void ScrollViewItem::QuickGuideTransform() {
  if (propInfo) UIStoreBoxControl::Instance().QuickGuide(propInfo->id);
}

void ScrollViewItem::CountTransformToExp() {
  catalogue::Click();
  if (!propInfo) return;
  actions::ConvertGoodsAction convert(propInfo->id);
  // Asked before anything moves, so a refusal shows its tip without the spin.
  if (const actions::Quote q = convert.Query(); !q) {
    catalogue::Tip(q.tip);
    return;
  }
  if (!ToExpBtnRPoint) return;
  // The spin ends at -180, so the angle is set back first; otherwise a second press would start
  // where it should finish and show no turn.
  ToExpBtnRPoint->GetTransform().SetLocalEulerAngles({0, 0, 0});
  if (rotateTween_) rotateTween_->Kill();
  rotateTween_ = engine::Tweens::LocalRotate(ToExpBtnRPoint, {0, 0, -180}, 0.3f);
  if (!convert.Execute()) return;
  EventManager::Instance().Notify(EventDefine::RewardFlyIconTypeTwo, ToExpBtnRPoint->GetTransform().position());
  RefreshPropCount();
}

void ScrollViewItem::UseRareProp() {
  catalogue::Click();
  if (!propInfo) return;
  if (UserData::Instance().GetValue(propInfo->id) == 0) {
    catalogue::Tip(catalogue::kNoneOwnedTip);
    return;
  }
  RefreshPropCount();
}

void ScrollViewItem::Use() {
  catalogue::Click();
  if (!propInfo) return;
  const int item = propInfo->id;
  catalogue::lastCardItem = item;
  if (PlacementRefused(item)) return;
  const int progress = CurScrollViewType == kOwnedMinusPlacedTab ? 2 : 0;
  // The item id and progress were copied before the screen closes, so the notification does not
  // depend on what the card holds afterwards.
  UIShopControl::Instance().ExitUI(true);
  EventManager::Instance().Notify(EventDefine::ShopUseBuilding, item, progress);
}

void ScrollViewItem::Buy() {
  catalogue::Click();
  if (!propInfo) return;
  // Shares ownership of the row, so it stays alive for the payment callback even if the card is
  // given another one.
  const std::shared_ptr<const CSVData_info> keep = propInfo;
  const CSVData_info& row = *keep;
  catalogue::lastCardItem = row.id;
  // Types 18 and 10 are the ones CompleteBuy sends on to the map, so a placement block has to stop
  // them before any payment. Packages are not placed and skip the test.
  if (!IsPackage(row) && (Contains(row.data_type, 18) || Contains(row.data_type, 10)) && PlacementRefused(row.id)) return;
  const actions::BuyCardAction buy(keep, priceText_ == kFree);
  if (const int yuan = buy.MoneyDue()) {
    // The spending check is optional; when it is set and refuses, the purchase ends before a
    // payment is requested.
    if (PaymentStandIn::checkSpend.IsSet() && !PaymentStandIn::checkSpend(yuan)) return;
    // The goods wait for the payment's answer; a denial changes nothing.
    engine::Ref<ScrollViewItem> self = SelfRef<ScrollViewItem>();
    PaymentStandIn::Request({yuan, row.data_name}, [self, keep](bool approved) {
      if (!approved) return;
      ScrollViewItem* s = self.Get();
      if (!s || s->propInfo != keep) {
        // The card was recycled for another row while the dialog was up:
        // the paid goods are granted without the card.
        actions::BuyCardAction(keep, false, actions::BuyCardAction::Paid::Money).Execute();
        return;
      }
      s->CompleteBuy(actions::BuyCardAction::Paid::Money);
    });
    return;
  }
  if (const actions::Quote q = buy.Query(); !q) {
    if (q.tip) catalogue::Tip(q.tip, q.tipArg);
    return;
  }
  CompleteBuy(actions::BuyCardAction::Paid::Nothing);
}

// Shared end of both purchase paths. Paid::Money means the payment was already approved, and
// Paid::Nothing that Buy found no money due. A refusal from Execute leaves the screen open and
// shows a tip if there is one.
void ScrollViewItem::CompleteBuy(actions::BuyCardAction::Paid paid) {
  if (!propInfo) return;
  const std::shared_ptr<const CSVData_info> keep = propInfo;
  const CSVData_info& row = *keep;
  // Read before RefreshPropCount, which can replace the free label with the use label.
  const bool wasFree = paid == actions::BuyCardAction::Paid::Nothing && priceText_ == kFree;
  if (const actions::Quote q = actions::BuyCardAction(keep, wasFree, paid).Execute(catalogue::FlyFrom(CardPosition()));
      !q) {
    if (q.tip) catalogue::Tip(q.tip, q.tipArg);
    return;
  }
  RefreshPropCount();
  if (type == 1) {
    UIShopModel& shop = UIShopModel::Instance();
    // When the purchase makes the row drop out of its tab, the model is rebuilt and the cards are
    // refilled. This card may then hold a different row, so the rest works from keep.
    if (!shop.CheckVisiable(type, is_show_prop_count, row)) {
      shop.RefreshModel(shop.CurId);
      UIShopControl::Instance().RefillCards();
    }
    shop.RefreshModel(2008);
  }
  UIShopControl::Instance().ExitUI(true);
  const auto& kinds = row.data_type;
  if (IsPackage(row)) return;
  // Type 18 is tested first, so a row with both 18 and 10 sends one placement with progress 0. A
  // row with 10 alone sends 2 from tab 2009 and 1 from elsewhere.
  if (Contains(kinds, 18)) {
    EventManager::Instance().Notify(EventDefine::ShopUseBuilding, row.id, 0);
    if (wasFree) EventManager::Instance().Notify(EventDefine::TaskSetItemFree, row.id);
    return;
  }
  if (Contains(kinds, 10))
    EventManager::Instance().Notify(EventDefine::ShopUseBuilding, row.id, CurScrollViewType == kOwnedMinusPlacedTab ? 2 : 1);
}

void ScrollViewItem::Adv() {
  catalogue::Click();
  if (!propInfo) return;
  const std::shared_ptr<const CSVData_info> keep = propInfo;
  engine::Ref<ScrollViewItem> self = SelfRef<ScrollViewItem>();
  SDKManager::Instance().ShowADVideo(OrvoAnalytics::BaseTaskAdv, [self, keep] {
    UIShopControl::Instance().ExitUI(true);
    // Looked up after the screen has closed, since closing may affect the card. The goods are
    // granted either way; the card only supplies the starting point of the flight while it still
    // shows the same row.
    ScrollViewItem* s = self.Get();
    const bool onCard = s && s->propInfo == keep;
    actions::BuyCardAction(keep, false, actions::BuyCardAction::Paid::Advert)
        .Execute(onCard ? catalogue::FlyFrom(s->CardPosition()) : actions::Deliver{});
  });
}

// ---------------------------------------------------------------- map cards

void ScrollViewItem::Init(int position, std::shared_ptr<const CSVExmap_info> info) {
  // With -1, ActionButton falls through to UseBtn, the button a map card uses.
  card_item_type = -1;
  propInfo.reset();
  id = position;
  // A null argument keeps the map row the card already had; with none at all the set-up stops
  // here.
  if (info) mapInfo = std::move(info);
  if (!mapInfo) return;
  SetText(ItemName.Get(), mapInfo->map_name);
  if (PropIcon)
    if (auto* image = PropIcon->Locate<engine::Image>()) {
      image->sprite = mapInfo->icon_path;
      image->spriteAsset.reset();
    }
  HideActions();
  ShowCountPanel(false);
  SetScale(QuickGuideBtn, 0);
  SetScale(ToExpTip, 0);
  // The flag keeps a refilled card from registering twice, which would run RefreshMapLock twice
  // for one level-up.
  if (!mapListening_) {
    EventManager::Instance().AddEventListener(EventDefine::LevelUp, {this, &ScrollViewItem::RefreshMapLock});
    mapListening_ = true;
  }
  RefreshMapLock();
}

void ScrollViewItem::RefreshMapLock(const ZVK::EventArgs&) {
  if (!mapInfo) return;
  // Prop cards use the same button for Use, so it is wired to UseMap here before it can be shown.
  // Reaching the unlock level exactly is enough to open the map.
  WireAction(UseBtn.Get(), &ScrollViewItem::UseMap);
  if (UserData::Level() < mapInfo->map_unlock_level) {
    SetScale(UseBtn, 0);
    SetScale(Lock, 1);
    SetScale(Info, 0);
    SetText(UnlockLockTip.Get(), "未解锁");
    return;
  }
  for (engine::SceneObject* o : {img.Get(), ItemName.Get()})
    if (o)
      if (auto* g = o->Locate<engine::Graphic>()) g->material.clear();
  SetScale(Lock, 0);
  SetScale(Info, 1);
  SetScale(UseBtn, 1);
}

void ScrollViewItem::UseMap() {
  catalogue::Click();
  if (!mapInfo) return;
  // Copied first, because the notifications and the closing screen below may change the card. The
  // map is announced only after tips, dialogs and the screen have been told to close.
  const int map = mapInfo->id;
  EventManager& bus = EventManager::Instance();
  bus.Notify(EventDefine::HideTaskInfoTip);
  bus.Notify(EventDefine::EnforceCloseDialog);
  UIMapControl::Instance().ExitUI();
  bus.Notify(EventDefine::MapCardClick, map);
  bus.Notify(EventDefine::CheckTask, 17, map);
}
