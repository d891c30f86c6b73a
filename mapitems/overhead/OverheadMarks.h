#pragma once
// Two short-lived widgets of a map item. The over box (asset 200010): an
// item's icon that jumps in an arc from where it was collected to the cell
// where its box is dropped, then calls back once (the box appears) and goes
// back to the pool. The point tip (asset 200011): a bouncing marker over an
// item that the camera was moved to; it hands itself back after its life
// time and tells its holder so. Main thread only.
#include <functional>

#include "engine/math/Vector3.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/core/EventManager.h"

class BaseItemScript;
class UIScript;

class BaseItemOverUI : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> renderer;
  engine::Ref<BaseItemScript> baseitem;
  engine::TweenRef move_tween_x, move_tween_y, move_tween_z;
  // The spin of the icon while it flies (on while the flight runs).
  bool anim = false;
  std::function<void()> CallBack;
  float timer = 0, HideTime = 1;
  bool isAutoHide = false;

  void Init(BaseItemScript* item, int id, engine::Vector3 oriPos, engine::Vector3 targetPos, std::function<void()> callback);
  void ClearCurMap(const ZVK::EventArgs& args);
  void Update() override;
  void OnDisable() override;

 private:
  // Runs the callback at most once.
  void Land();
  void StopMoves();
  bool listening_ = false;
};

class BaseItemPointTipsUI : public engine::Component {
 public:
  engine::Ref<BaseItemScript> baseitem;
  engine::Ref<engine::SceneObject> Container;
  // The part that bobs ("anim" below "Container") and whether it bobs.
  engine::Ref<engine::SceneObject> animPart;
  bool anim = false;
  float timer = 0, HideTime = 1;
  bool isAutoHide = false;
  // The holder that showed this tip; told when the tip hands itself back.
  engine::Ref<UIScript> holder;

  void Init(BaseItemScript* item);
  void CameraZoom(const ZVK::EventArgs& args);
  void Update() override;
  void OnDisable() override;

 private:
  bool listening_ = false;
  float animBaseY_ = 0;
};
