#pragma once
// The drag of one map item: lifting it (a long press, or forced for an item
// fresh from the shop or storage), following the finger cell by cell inside
// the map's drag margin, the green or red footprint, and the confirm, cancel,
// remove and ground-tap endings that write the grid and the saved record.
// Added to the item's object at its first drag. Main thread only.
#include <vector>

#include "map/ground/GroundTypes.h"
#include "engine/core/Hook.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class BaseItemScript;

class BaseItemDrag : public engine::Component {
 public:
  // The drag side of `item`, created on first use.
  static BaseItemDrag& Of(BaseItemScript& item);

  // What the drag asks of the layers around it.
  struct Hooks {
    // Starts an explosive prop's blast (the explosion side installs it).
    engine::Hook<void(BaseItemScript& item)> startExplosion;
    // Shows or hides the selection widget with its green or red grid.
    engine::Hook<void(BaseItemScript& item, bool show, bool placeable)> selection;
    // The character or animal with an instance id (none for anything else).
    engine::Hook<BaseItemScript*(int instanceId)> findWalker;
    // Asks a character or animal to leave `item`'s footprint.
    engine::Hook<void(BaseItemScript& other, BaseItemScript& item)> stepAside;
  };
  static Hooks& GetHooks();

  BaseItemScript* item = nullptr;
  Vec3i _oldPosition, _dragPosition;
  std::vector<int> dragging_exist_inds;
  std::vector<BaseItemScript*> dragging_exist_item_inds;
  // The footprint under the item is free (the grid shows green).
  bool placeable = false;
  bool dragging = false;

  bool CheckCanDrag();
  void OnItemLongTapStartDrag(bool isForceDrag);
  void OnItemDragStart();
  void OnItemDrag(engine::Vector3 offset);
  // Type 0 confirm, 1 cancel, 3 remove; true when the drag is over.
  bool OnDragItemSpriteClick(int type, bool ban_true, bool ban_false, bool ban_function);
  // True when the drag is over; the flag tells of a tutorial ban.
  bool OnDragTapUpGround(bool& is_check_block_ban);
  bool CheckBanType(int check_value) const;
  engine::Vector3 GetDragOldPosition() const;
  engine::Vector3 GetDraggingPosition() const;

 private:
  // A tutorial block holding the item: tip 1510 and the selection is reset.
  bool RefusedByBlock();
  // Puts the item on the drag's new cell and tests the footprint there.
  void MoveTo(engine::Vector3 clamped);
  bool TestPlaceable(Vec3i cell, double ownInstanceId);
  void EndDragVisuals();
  void Save(bool mapCount, bool ownedCount, int progress);
  bool ConfirmExplosive();
  void Remove();
};
