#pragma once
// The kinds of map item, one row each, in the order an item's data types are
// tested. An item takes its row once, when it is bound, and calls the row's
// procedures directly; a procedure left empty means the kind does nothing there.
// Rows are constant and shared; main thread only, like the items.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "framework/core/EventManager.h"

class BaseItemScript;
class BaseItemSpriteButton;
class BuildData;

enum class ItemKind : std::uint8_t {
  Decoration,  // none of the data types below: no flag, no model
  Explosion,
  Fog,
  Box,
  Role,
  Productor,
  Farmland,
  Trade,
  Altar,
  Canteen,
  Build,
  Resource,
  Animal,
};

// What a selecting tap hands on to its kind.
struct KindTap {
  bool isShowAnimation = true;
  bool isDoubleClick = false;
  bool isMoveToAutoClick = false;
};

struct ItemKindProcs {
  ItemKind kind = ItemKind::Decoration;
  // The data_info data type that makes an item of this kind (0: the decoration).
  int dataType = 0;
  // Sets the kind's flag and runs its set-up (the model bound to the record).
  void (*bind)(BaseItemScript&) = nullptr;
  // The kind's answer to a selecting tap; true when it took the tap.
  bool (*tapUp)(BaseItemScript&, const KindTap&) = nullptr;
  // The action event (an EventDefine id) of the screen the kind opens, and its handler.
  int actionEvent = 0;
  void (BaseItemScript::*onAction)(const ZVK::EventArgs&) = nullptr;
  // A tap on the button of one of the item's overhead widgets (collect, call back, quick finish).
  void (*bubbleTap)(BaseItemScript&, BaseItemSpriteButton&) = nullptr;
  // The model's share of the item's frame.
  void (*update)(BaseItemScript&, float deltaTime) = nullptr;
  // What a deselection does beyond dropping the listeners: save the record, show bubbles again.
  void (*deselect)(BaseItemScript&) = nullptr;
  // A finished collect (after its sound); false when the cost could not be paid.
  bool (*collect)(BaseItemScript&, bool useDiam) = nullptr;
  // The products a tutorial block may name besides the item type; false when the item holds none.
  bool (*blockProducts)(const BaseItemScript&, std::optional<std::vector<int>>& products) = nullptr;
  // The manufactory's or canteen's switch from its own screen to the building upgrade screen.
  void (*openUpgrade)(BaseItemScript&) = nullptr;
  // The building model whose upgrade the item's timer shows (buildings, producers, canteens).
  std::shared_ptr<BuildData> (*upgradeModel)(const BaseItemScript&) = nullptr;
};

namespace itemkinds {
// Every row, indexed by ItemKind.
std::span<const ItemKindProcs> All();
const ItemKindProcs& Of(ItemKind kind);
// The row of the first kind, in table order, whose data type the item has (a box only while it holds a count).
const ItemKindProcs& Detect(const BaseItemScript& item);
}  // namespace itemkinds
