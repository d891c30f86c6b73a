/*
 * Moves a tip to the screen position of one map item, once when bound and again in each
 * LateUpdate, until a tap event destroys the tip. The listening flag keeps adding and removing the
 * listener in pairs.
 */
#include "ui/guide/TutorialTipFollow.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Canvas.h"
#include "framework/core/EventDefine.h"
#include "playerdata/store/UserData.h"

void TutorialTipFollow::Bind(int instanceId) {
  instanceId_ = instanceId;
  Follow();
}

void TutorialTipFollow::OnEnable() {
  if (listening_) return;
  ZVK::EventManager::Instance().AddEventListener(EventDefine::OnClickTutorilItem,
                                                 {this, &TutorialTipFollow::OnTargetTapped});
  listening_ = true;
}

void TutorialTipFollow::OnDisable() {
  if (!listening_) return;
  ZVK::EventManager::Instance().RemoveEventListener(EventDefine::OnClickTutorilItem,
                                                    {this, &TutorialTipFollow::OnTargetTapped});
  listening_ = false;
}

void TutorialTipFollow::LateUpdate() { Follow(); }

void TutorialTipFollow::Follow() {
  engine::SceneObject& self = GetSceneObject();
  const float s = UserData::isHorizontal ? kLandscapeScale : 1.0f;
  self.GetTransform().SetLocalScale({s, s, s});
  // When the item has no screen position or there is no canvas, the tip keeps its last place; only
  // the scale is refreshed.
  const std::optional<engine::Vector2> screen = screenPoint(instanceId_);
  engine::Transform* parent = self.GetTransform().Parent();
  engine::Canvas* canvas = parent ? parent->GetSceneObject().LocateAbove<engine::Canvas>() : nullptr;
  if (canvas) canvas = canvas->rootCanvas();
  if (!screen || !canvas) return;
  const engine::Vector2 local = canvas->ScreenToCanvas(*screen);
  // Pixels become root canvas units, then a world position; the tip's own z is kept.
  const engine::Vector3 world = canvas->GetTransform().TransformPoint({local.x, local.y, 0});
  self.GetTransform().SetPosition({world.x, world.y, self.GetTransform().position().z});
}

void TutorialTipFollow::OnTargetTapped(const ZVK::EventArgs&) {
  // The step is done: the tip goes (destroyed at the end of the frame).
  OnDisable();
  engine::Destroy(GetSceneObject());
}
