/*
 * Builds, at compile time, a table with one row of callbacks per item kind, and finds the row that
 * fits an item. Detect picks a row by the item's data types; its bind callback sets the kind's
 * flag and loads its data. From then on taps, updates, collecting, deselecting and upgrades go
 * through the row's pointers to methods of the item. A callback a kind has no use for is left
 * unset, so callers test it before calling. The rows must stand in the order of ItemKind, which
 * the build checks.
 */
#include "mapitems/item/ItemKinds.h"

#include <array>

#include "framework/core/EventDefine.h"
#include "mapitems/item/BaseItemScript.h"
#include "playerdata/models/AltarData.h"
#include "playerdata/models/AnimalData.h"
#include "playerdata/models/CanteenData.h"
#include "playerdata/models/FarmlandData.h"
#include "playerdata/models/ProducterData.h"
#include "playerdata/models/ResourceData.h"
#include "playerdata/models/RoleData.h"
#include "playerdata/models/TradeData.h"

namespace {
using Item = BaseItemScript;

// The lambdas capture nothing, so they convert to plain function pointers and the row can be a
// constant. A callback that needs state has to take it from the item it is given.
constexpr ItemKindProcs Explosion() {
  ItemKindProcs k;
  k.kind = ItemKind::Explosion;
  // Detect compares this number with the item's data types; it is not the index of the row.
  k.dataType = 18;
  k.bind = [](Item& i) {
    i.isExplosion = true;
    i.InitExplosion();
  };
  k.tapUp = [](Item& i, const KindTap& t) { return i.OnExplosionTapUp(t.isDoubleClick); };
  k.bubbleTap = [](Item& i, BaseItemSpriteButton&) { i.OnExplosionSpriteTap(); };
  return k;
}

constexpr ItemKindProcs Fog() {
  ItemKindProcs k;
  k.kind = ItemKind::Fog;
  k.dataType = 17;
  k.bind = [](Item& i) {
    i.isFog = true;
    i.InitFog();
  };
  return k;
}

// Data type 30 alone does not make a box: Detect also asks for a num above 0.
constexpr ItemKindProcs Box() {
  ItemKindProcs k;
  k.kind = ItemKind::Box;
  k.dataType = 30;
  k.bind = [](Item& i) {
    i.isBox = true;
    i.InitBox();
  };
  k.tapUp = [](Item& i, const KindTap& t) { return i.OnBoxTapUp(t.isDoubleClick); };
  k.bubbleTap = [](Item& i, BaseItemSpriteButton&) { i.OnBoxSpriteTap(); };
  // Reports success whatever OnBoxCollect did, since that call's outcome is not passed on.
  k.collect = [](Item& i, bool) {
    i.OnBoxCollect();
    return true;
  };
  return k;
}

constexpr ItemKindProcs Role() {
  ItemKindProcs k;
  k.kind = ItemKind::Role;
  k.dataType = 11;
  k.bind = [](Item& i) {
    // The flag is set first, then the model is created, and the data is loaded last, so
    // LoadRoleData runs with the model step done. Animals keep the same order.
    i.role = true;
    i.CreateModel();
    i.LoadRoleData();
  };
  k.tapUp = [](Item& i, const KindTap&) { return i.OnRoleTapUp(); };
  // The stroll timer runs even before the role's data is there; only Advance needs the data.
  k.update = [](Item& i, float dt) {
    i.WalkRandomTick(dt);
    if (i.CurRoleData) i.CurRoleData->Advance(dt);
  };
  return k;
}

constexpr ItemKindProcs Productor() {
  ItemKindProcs k;
  k.kind = ItemKind::Productor;
  k.dataType = 19;
  k.bind = [](Item& i) {
    i.isProductor = true;
    i.LoadProducterData();
  };
  k.tapUp = [](Item& i, const KindTap& t) { return i.OnProductorTapUp(t.isShowAnimation); };
  k.actionEvent = EventDefine::CurProductorUIAction;
  // Goes with actionEvent above: this handler answers the action event of the kind's screen, so
  // the two must be changed together.
  k.onAction = &Item::OnProductorUIAction;
  // The one kind that passes the tapped button on; the other rows drop it.
  k.bubbleTap = [](Item& i, BaseItemSpriteButton& b) { i.OnProductSpriteTap(b); };
  k.update = [](Item& i, float) {
    if (i.CurProducterData) i.CurProducterData->DoUpdate(false);
  };
  // Saves first, then brings back the bubble that OnProductorTapUp hid, provided there are
  // products to show.
  k.deselect = [](Item& i) {
    if (!i.CurProducterData) return;
    i.SaveProducterData();
    if (i.CurProducterData->GetProductExist()) i.ShowProductSprite();
  };
  k.blockProducts = [](const Item& i, std::optional<std::vector<int>>& products) {
    // False leaves products untouched and makes CheckBlock judge by the item id alone.
    if (!i.CurProducterData) return false;
    products = i.CurProducterData->GetProductExist();
    return true;
  };
  k.openUpgrade = [](Item& i) { i.ClickProductorUpGrade(); };
  // The return type is spelled out because the lambda would otherwise return a pointer to the
  // derived data, and its function pointer type would not match the other rows. The result shares
  // ownership with the item.
  k.upgradeModel = [](const Item& i) -> std::shared_ptr<BuildData> { return i.CurProducterData; };
  return k;
}

constexpr ItemKindProcs Farmland() {
  ItemKindProcs k;
  k.kind = ItemKind::Farmland;
  k.dataType = 15;
  k.bind = [](Item& i) {
    i.isFarmland = true;
    i.LoadFarmlandData();
  };
  k.tapUp = [](Item& i, const KindTap& t) { return i.OnFarmlandTapUp(t.isShowAnimation, t.isDoubleClick); };
  k.actionEvent = EventDefine::CurFarmlandUIAction;
  k.onAction = &Item::OnFarmlandUIAction;
  k.bubbleTap = [](Item& i, BaseItemSpriteButton&) { i.OnFarmSpriteTap(); };
  k.update = [](Item& i, float) {
    if (i.CurFarmlandData) i.CurFarmlandData->DoUpdate(false);
  };
  // What changed while the field was selected is saved when the selection ends; the other kinds
  // with a screen do the same.
  k.deselect = [](Item& i) {
    if (i.CurFarmlandData) i.SaveFarmlandData();
  };
  k.blockProducts = [](const Item& i, std::optional<std::vector<int>>& products) {
    if (!i.CurFarmlandData) return false;
    products = i.CurFarmlandData->GetProductExist();
    return true;
  };
  return k;
}

constexpr ItemKindProcs Trade() {
  ItemKindProcs k;
  k.kind = ItemKind::Trade;
  k.dataType = 21;
  k.bind = [](Item& i) {
    i.isTrade = true;
    i.LoadTradeData();
  };
  // The ship's and the altar's boards always bounce first.
  k.tapUp = [](Item& i, const KindTap&) { return i.OnTradeTapUp(true); };
  k.actionEvent = EventDefine::CurTradeUIAction;
  k.onAction = &Item::OnTradeUIAction;
  k.bubbleTap = [](Item& i, BaseItemSpriteButton&) { i.OnTradeSpriteTap(); };
  k.update = [](Item& i, float) {
    if (i.CurTradeData) i.CurTradeData->DoUpdate();
  };
  k.deselect = [](Item& i) {
    if (i.CurTradeData) i.SaveTradeData();
  };
  return k;
}

constexpr ItemKindProcs Altar() {
  ItemKindProcs k;
  k.kind = ItemKind::Altar;
  k.dataType = 22;
  k.bind = [](Item& i) {
    i.isAltar = true;
    i.LoadAltarData();
  };
  k.tapUp = [](Item& i, const KindTap&) { return i.OnAltarTapUp(true); };
  k.actionEvent = EventDefine::CurAltarUIAction;
  k.onAction = &Item::OnAltarUIAction;
  k.bubbleTap = [](Item& i, BaseItemSpriteButton&) { i.OnAltarSpriteTap(); };
  k.update = [](Item& i, float) {
    if (i.CurAltarData) i.CurAltarData->DoUpdate();
  };
  k.deselect = [](Item& i) {
    if (i.CurAltarData) i.SaveAltarData();
  };
  return k;
}

// Has no blockProducts, so a tutorial block on a canteen goes by its item id alone. It has no
// bubble tap either.
constexpr ItemKindProcs Canteen() {
  ItemKindProcs k;
  k.kind = ItemKind::Canteen;
  k.dataType = 20;
  k.bind = [](Item& i) {
    i.isCanteen = true;
    i.LoadCanteenData();
  };
  k.tapUp = [](Item& i, const KindTap& t) { return i.OnCanteenTapUp(t.isShowAnimation); };
  k.actionEvent = EventDefine::CurCanteenUIAction;
  k.onAction = &Item::OnCanteenUIAction;
  k.update = [](Item& i, float) {
    if (i.CurCanteenData) i.CurCanteenData->DoUpdate(false);
  };
  k.deselect = [](Item& i) {
    if (i.CurCanteenData) i.SaveCanteenData();
  };
  k.openUpgrade = [](Item& i) { i.ClickCanteenUpGrade(); };
  k.upgradeModel = [](const Item& i) -> std::shared_ptr<BuildData> { return i.CurCanteenData; };
  return k;
}

// Offers an upgradeModel but no openUpgrade, so MapItemModelLink::OpenUpgradeScreen does nothing
// for a plain building.
constexpr ItemKindProcs Build() {
  ItemKindProcs k;
  k.kind = ItemKind::Build;
  k.dataType = 7;
  k.bind = [](Item& i) {
    i.isBuild = true;
    i.LoadBuildData();
  };
  k.tapUp = [](Item& i, const KindTap& t) { return i.OnBuildTapUp(t.isShowAnimation, t.isDoubleClick); };
  k.actionEvent = EventDefine::CurBuildUIAction;
  k.onAction = &Item::OnBuildUIAction;
  k.bubbleTap = [](Item& i, BaseItemSpriteButton&) { i.OnAutoProductSpriteTap(); };
  k.update = [](Item& i, float) {
    if (i.CurBuildData) i.CurBuildData->DoUpdate(false);
  };
  k.deselect = [](Item& i) {
    if (i.CurBuildData) i.SaveBuildData();
  };
  k.upgradeModel = [](const Item& i) { return i.CurBuildData; };
  return k;
}

constexpr ItemKindProcs Resource() {
  ItemKindProcs k;
  k.kind = ItemKind::Resource;
  k.dataType = 6;
  k.bind = [](Item& i) {
    i.isResource = true;
    i.LoadResourceData();
  };
  k.tapUp = [](Item& i, const KindTap& t) { return i.OnResourceTapUp(t.isDoubleClick, t.isMoveToAutoClick); };
  k.bubbleTap = [](Item& i, BaseItemSpriteButton&) { i.OnResourceSpriteTap(); };
  k.update = [](Item& i, float) {
    if (i.CurResourceData) i.CurResourceData->DoUpdate(false);
  };
  // A refused collect has told the player already; the collect sound has played.
  k.collect = [](Item& i, bool) {
    i.OnResourceCollect(false);
    return true;
  };
  // For resources and animals the list comes from GetResExist, not GetProductExist, but CheckBlock
  // treats it the same way.
  k.blockProducts = [](const Item& i, std::optional<std::vector<int>>& products) {
    if (!i.CurResourceData) return false;
    products = i.CurResourceData->GetResExist();
    return true;
  };
  return k;
}

constexpr ItemKindProcs Animal() {
  ItemKindProcs k;
  k.kind = ItemKind::Animal;
  k.dataType = 12;
  k.bind = [](Item& i) {
    i.animal = true;
    i.CreateModel();
    i.LoadAnimalData();
  };
  // An animal's tap never takes it, so it never marks a tutorial block as clicked.
  k.tapUp = [](Item& i, const KindTap&) { return i.OnAnimalTapUp(false); };
  k.bubbleTap = [](Item& i, BaseItemSpriteButton&) { i.OnAnimalSpriteTap(); };
  // Walking goes on without data. With data, DoUpdate runs before Advance in each update.
  k.update = [](Item& i, float dt) {
    i.WalkRandomTick(dt);
    if (!i.CurAnimalData) return;
    i.CurAnimalData->DoUpdate(false);
    i.CurAnimalData->Advance(dt);
  };
  // Passes on the result of OnAnimalCollect, unlike boxes and resources, which report true in
  // every case.
  k.collect = [](Item& i, bool) { return i.OnAnimalCollect(); };
  k.blockProducts = [](const Item& i, std::optional<std::vector<int>>& products) {
    if (!i.CurAnimalData) return false;
    products = i.CurAnimalData->GetResExist();
    return true;
  };
  return k;
}

// The empty row stands for items that match no other kind. Its default kind has to equal index 0,
// or the order check below fails.
constexpr ItemKindProcs Decoration() { return {}; }

// Indexed by ItemKind; detection walks it from the second row on.
constexpr std::array<ItemKindProcs, 13> kKinds = {Decoration(), Explosion(), Fog(),    Box(),   Role(),     Productor(), Farmland(),
                                              Trade(),      Altar(),     Canteen(), Build(), Resource(), Animal()};

// Of indexes the table directly by kind, so a row in the wrong place would give an item the
// callbacks of another kind. Here that stops the build instead.
constexpr bool InKindOrder() {
  for (std::size_t k = 0; k < kKinds.size(); ++k)
    if (static_cast<std::size_t>(kKinds[k].kind) != k) return false;
  return true;
}
static_assert(InKindOrder(), "a kind's row sits at its own index");
}  // namespace

namespace itemkinds {

std::span<const ItemKindProcs> All() { return kKinds; }

const ItemKindProcs& Of(ItemKind kind) {
  const auto k = static_cast<std::size_t>(kind);
  // A value outside the table falls back to the decoration row, so the returned reference is valid
  // for any input.
  return k < kKinds.size() ? kKinds[k] : kKinds[0];
}

// The first match wins, so the table order is also a priority. An item with data types 19 and 7
// becomes a Productor, whose row 5 comes before the Build row 10.
const ItemKindProcs& Detect(const BaseItemScript& item) {
  for (std::size_t k = 1; k < kKinds.size(); ++k) {
    const ItemKindProcs& row = kKinds[k];
    if (!item.HasDataType(row.dataType)) continue;
    // A box with num 0 is passed over and the search goes on: if it also has type 7 it becomes a
    // Build, and with type 30 alone it ends as a decoration.
    if (row.kind == ItemKind::Box && item.num <= 0) continue;
    return row;
  }
  return kKinds[0];
}

}  // namespace itemkinds
