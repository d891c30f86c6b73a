/*
 * Runs two short-lived marks: an icon that flies from a point to a landing spot, and a bouncing
 * tip over an item. Both are started by Init, count time in Update against a HideTime from the
 * global table, and hand themselves back to the pool when it runs out. The icon also owes its
 * caller a callback, which the height tween, Update or a map clear may trigger; whichever reaches
 * Land first uses it up. OnDisable resets the timers and listeners for the next use.
 */
#include "mapitems/overhead/OverheadMarks.h"

#include "framework/core/EventDefine.h"

#include <cmath>

#include "engine/core/Time.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/overhead/OverheadParts.h"
#include "mapitems/overhead/UIScript.h"
#include "mapitems/render/MapItemPool.h"
#include "tables/GlobalValues.h"


// ================= over box =================

void BaseItemOverUI::Init(BaseItemScript* item, int id, engine::Vector3 oriPos, engine::Vector3 targetPos,
                          std::function<void()> callback) {
  if (!listening_) {
    ZVK::EventManager::Instance().AddEventListener(EventDefine::ClearCurMap, {this, &BaseItemOverUI::ClearCurMap});
    listening_ = true;
  }
  HideTime = Tables::GlobalFloat(50, 1);
  timer = 0;
  baseitem = item;
  if (!renderer) renderer = LocateInTree<engine::SpriteRenderer>(true);
  engine::Transform& t = GetTransform();
  // The start height comes from the item, not from oriPos, of which just x and z are used.
  t.SetPosition({oriPos.x, overhead::ItemHeight(item), oriPos.z});
  if (engine::SpriteRenderer* r = renderer.Get()) r->GetTransform().SetRotation(overhead::ViewRotation());

  // An earlier flight still running on this object would fight the new one over the position, so
  // its moves are killed first and its callback is dropped uncalled.
  StopMoves();
  CallBack = {};
  isAutoHide = true;
  CallBack = std::move(callback);
  anim = true;
  if (engine::SpriteRenderer* r = renderer.Get()) r->sprite = overhead::ItemIcon(id);

  // The tweens hold this reference instead of a bare pointer, so a step that runs after the icon
  // is gone finds null and does nothing.
  engine::Ref<BaseItemOverUI> self = SelfRef<BaseItemOverUI>();
  // Pop in and fade in; both end by themselves.
  engine::Tweens::Value(t.localScale().x, 0.5f, 0.3f, [self](float s) {
    if (BaseItemOverUI* me = self.Get()) me->GetTransform().SetLocalScale({s, s, s});
  })->SetEase(engine::Ease::OutBounce);
  engine::Tweens::Value(0, 255, 0.3f, [self](float a) {
    if (BaseItemOverUI* me = self.Get())
      if (engine::SpriteRenderer* r = me->renderer.Get()) r->color = {1, 1, 1, a / 255.0f};
  });
  // The flight: a bouncing fall in height, a circular ease along the ground.
  const engine::Vector3 from = t.position();
  // Each setter reads the current position and replaces one coordinate, so the three tweens can
  // run side by side without undoing each other's axis.
  auto axis = [self](int a) {
    return [self, a](float v) {
      if (BaseItemOverUI* me = self.Get()) {
        engine::Vector3 p = me->GetTransform().position();
        (a == 0 ? p.x : a == 1 ? p.y : p.z) = v;
        me->GetTransform().SetPosition(p);
      }
    };
  };
  move_tween_x = engine::Tweens::Value(from.x, targetPos.x, HideTime, axis(0));
  move_tween_x->SetEase(engine::Ease::OutCirc);
  move_tween_z = engine::Tweens::Value(from.z, targetPos.z, HideTime, axis(2));
  move_tween_z->SetEase(engine::Ease::OutCirc);
  move_tween_y = engine::Tweens::Value(from.y, targetPos.y, HideTime, axis(1));
  // The height tween alone reports the landing. It lasts HideTime, the same span Update waits for,
  // so either may come first and the later one finds CallBack empty.
  move_tween_y->SetEase(engine::Ease::OutBounce).OnComplete([self] {
    if (BaseItemOverUI* me = self.Get()) {
      me->anim = false;
      me->Land();
      me->StopMoves();
    }
  });
}

void BaseItemOverUI::Land() {
  // Cleared before the call: a callback that clears the map must not land twice.
  std::function<void()> fn = std::move(CallBack);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  CallBack = {};
  if (fn) fn();
}

void BaseItemOverUI::StopMoves() {
  // Covers the flight alone; the pop and fade tweens are not stored and run out on their own.
  for (engine::TweenRef* t : {&move_tween_x, &move_tween_y, &move_tween_z}) {
    if (*t && (*t)->IsActive()) (*t)->Kill(false);
    t->reset();
  }
}

void BaseItemOverUI::Update() {
  if (!isAutoHide) return;
  timer += engine::Time::deltaTime();
  if (timer < HideTime) return;
  // Has to precede the recycling, because OnDisable discards the callback without calling it.
  Land();
  StopMoves();
  isAutoHide = false;
  timer = 0;
  MapItemPool::Recycle(GetSceneObject().Self());
}

void BaseItemOverUI::ClearCurMap(const ZVK::EventArgs&) {
  // A flight cut short by a map clear still reports to its caller, which may be waiting to show a
  // hidden box again, as HideUntilLanded does.
  Land();
  MapItemPool::Recycle(GetSceneObject().Self());
}

void BaseItemOverUI::OnDisable() {
  StopMoves();
  CallBack = {};
  timer = 0;
  isAutoHide = false;
  if (listening_) ZVK::EventManager::Instance().RemoveEventListener(EventDefine::ClearCurMap, {this, &BaseItemOverUI::ClearCurMap});
  listening_ = false;
}

// ================= point tip =================

void BaseItemPointTipsUI::Init(BaseItemScript* item) {
  if (!listening_) {
    ZVK::EventManager::Instance().AddEventListener(EventDefine::CameraZoom, {this, &BaseItemPointTipsUI::CameraZoom});
    listening_ = true;
  }
  HideTime = Tables::GlobalFloat(51, 1);
  timer = 0;
  baseitem = item;
  if (!Container) Container = overhead::FindPath(&GetSceneObject(), "Container");
  if (!animPart) {
    animPart = overhead::FindNamed(Container.Get(), "anim");
    // The resting height is read once, before Update starts moving the part; taken again in
    // mid-bounce it would creep upwards.
    if (engine::SceneObject* a = animPart.Get()) animBaseY_ = a->GetTransform().localPosition().y;
  }
  // Raised over a product bubble that is shown.
  UIScript* ui = item ? UIScript::Find(*item) : nullptr;
  const float lift = ui && ui->productUIInstance ? 2.0f : 0.0f;
  overhead::Place(Container.Get(), item, false, 0, lift);
  overhead::Rescale(Container.Get());
  isAutoHide = true;
  anim = true;
}

void BaseItemPointTipsUI::CameraZoom(const ZVK::EventArgs&) { overhead::Rescale(Container.Get()); }

void BaseItemPointTipsUI::Update() {
  const float dt = engine::Time::deltaTime();
  if (anim)
    if (engine::SceneObject* a = animPart.Get()) {
      engine::Vector3 p = a->GetTransform().localPosition();
      // The absolute value turns the sine into hops that never dip below the resting height. One
      // hop takes pi / 6, about 0.52 seconds, and peaks 0.15 above it.
      p.y = animBaseY_ + 0.15f * std::fabs(std::sin(timer * 6.0f));
      a->GetTransform().SetLocalPosition(p);
    }
  if (!isAutoHide) return;
  timer += dt;
  if (timer < HideTime) return;
  timer = 0;
  isAutoHide = false;
  // The holder drops its reference before the pool can give the tip to anyone else.
  engine::Ref<UIScript> owner = holder;
  holder = nullptr;
  // The local copy is needed for this call, as holder has just been emptied.
  if (UIScript* ui = owner.Get()) ui->OnPointTipRecycled(*this);
  MapItemPool::Recycle(GetSceneObject().Self());
}

// Container, animPart and the resting height are kept, so a reused tip skips the lookups; Init
// turns the bounce and the countdown on again.
void BaseItemPointTipsUI::OnDisable() {
  if (listening_) ZVK::EventManager::Instance().RemoveEventListener(EventDefine::CameraZoom, {this, &BaseItemPointTipsUI::CameraZoom});
  listening_ = false;
  isAutoHide = false;
  timer = 0;
  anim = false;
}
