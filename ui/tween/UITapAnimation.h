#pragma once
// The squash-and-spring of a tapped map item's picture: up to 20 tap bounces
// at once in fixed slots, plus one select bounce whose action runs when it
// ends (opening the building's screen). Scales change x and y only.
#include <array>
#include <functional>
#include <optional>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

class UITapAnimation {
 public:
  static constexpr int kSlots = 20;
  // An item is known by its key; the bounce acts on its renderer container.
  struct Target {
    const void* item = nullptr;
    engine::Ref<engine::SceneObject> container;
    // The scale a bounce ends on; unset, the container's scale when it starts
    // (a tap during a bounce would then keep the squash).
    std::optional<engine::Vector3> rest;
  };

  static UITapAnimation& Instance();

  void PlayTweenTapUp(const Target& item, bool softAni, bool YAxisAni);
  // The select bounce; always true.
  bool PlayTweenTapUp(bool isShowAnimation, const Target& item, std::function<void()> callback);
  void ResetTweenTapUp(const void* item);
  void RecycleTapUpCallbackCor();

  int BusySlots() const;
  const void* TapItem() const { return tapBaseItem; }
  const void* SelectItem() const { return selectBaseItem.item; }

 private:
  engine::Routine TapUpAnimation(Target item, bool softAni, bool YAxisAni, std::function<void()> done);
  void FreeSlot(int slot);

  std::array<engine::RoutineHandle, kSlots> TapUpRoutines{};
  const void* tapBaseItem = nullptr;
  Target selectBaseItem;
  engine::Vector3 selectRest{1, 1, 1};  // the selected container's scale before its bounce
  std::function<void()> selectCallBack;
  engine::RoutineHandle TapUpCallbackRoutine{};
};
