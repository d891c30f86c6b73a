// The camera's side of touches: gesture handlers, picking through the four
// layers, routing to the city scene, the move to a target, the opening show
// and the screen-centre cell.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "map/camera/CameraManager.h"

#include "framework/core/EventDefine.h"
#include "map/camera/ScreenPick.h"
#include "map/ground/GroundManager.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/device/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/EventSystem.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVEditor.h"
#include "tables/GlobalValues.h"
#include "ui/manager/UIManager.h"

namespace {
constexpr int kTapSpriteSound = 100002;
constexpr float kCastDistance = 10000;

// Starts fast and slows down: 0.5 gives 0.75, and 1 gives exactly 1, so a move ends on its target.
float Ease(float t) { return 1 - (1 - t) * (1 - t); }

// A finger's pinch is pixels per frame, scaled by the frame's time; a wheel
// notch is one step whatever the frame rate, worth its pixels over this long.
constexpr float kWheelNotchSeconds = 0.05f;

using Tables::GlobalFloat;

// Removes the part of p that lies along forward, which must have length 1 for this to hold. With
// forward (0, 0, 1), the point (3, 4, 5) becomes (3, 4, 0).
engine::Vector3 WithoutAlong(engine::Vector3 p, engine::Vector3 forward) {
  const float d = p.x * forward.x + p.y * forward.y + p.z * forward.z;
  return p - forward * d;
}
}  // namespace

// The "no ground here" value of the ground pick. Any real point, the origin included, stays usable
// as a hit.
engine::Vector3 CameraManager::positiveInfinityVector() {
  const float inf = std::numeric_limits<float>::infinity();
  return {inf, inf, inf};
}

// All three components must be positive infinity. Test this before doing arithmetic on a picked
// point, because infinity minus infinity is NaN.
bool CameraManager::IsNoHit(engine::Vector3 p) {
  return std::isinf(p.x) && p.x > 0 && std::isinf(p.y) && p.y > 0 && std::isinf(p.z) && p.z > 0;
}

// ---------------------------------------------------------------- registration

void CameraManager::OnGestureInit() {
  // A filled list means the handlers are already registered; without this test a second call would
  // make each gesture run twice.
  if (!gestures_.empty()) return;
  _layerMaskBaseItemCollider = engine::LayerMask::GetMask({"BaseItemCollider"});
  _layerDragMaskBaseItemCollider = engine::LayerMask::GetMask({"DragBaseItemCollider"});
  _layerMaskGroundCollider = engine::LayerMask::GetMask({"GroundCollider"});
  _layerMaskBaseItemSprite = engine::LayerMask::GetMask({"BaseItemSprite"});
  _LongTapSimple = GlobalFloat(52, _LongTapSimple);
  _LongTapLong = GlobalFloat(53, _LongTapLong);
  if (!gestureEnableListening_) {
    ZVK::EventManager::Instance().AddEventListener(
        EventDefine::GestureInputEnable, ZVK::EventManager::EventDelegate(this, &CameraManager::OnGestureEnableCallBack));
    gestureEnableListening_ = true;
  }
  using E = engine::GestureEvent;
  auto on = [this](E e, void (CameraManager::*fn)(const engine::Gesture&)) {
    gestures_.push_back(engine::Gestures::On(e, [this, fn](const engine::Gesture& g) { (this->*fn)(g); }));
  };
  on(E::TouchStart2Fingers, &CameraManager::On_TouchStart2Fingers);
  on(E::PinchIn, &CameraManager::On_PinchIn);
  on(E::PinchOut, &CameraManager::On_PinchOut);
  on(E::PinchEnd, &CameraManager::On_PinchEnd);
  on(E::TouchStart, &CameraManager::On_TouchStart);
  on(E::TouchDown, &CameraManager::On_TouchDown);
  on(E::TouchUp, &CameraManager::On_TouchUp);
  on(E::DragStart, &CameraManager::On_DragStart);
  on(E::Drag, &CameraManager::On_Drag);
  on(E::DragEnd, &CameraManager::On_DragEnd);
  on(E::LongTap, &CameraManager::On_LongTap);
  on(E::LongTapStart, &CameraManager::On_LongTapStart);
  on(E::LongTapEnd, &CameraManager::On_LongTapEnd);
}

// Undoes OnGestureInit and leaves the list empty, so a later init registers again. The routines
// hold a raw pointer to this object, so they are stopped here as well.
void CameraManager::OnGestureDisable() {
  if (gestureEnableListening_) {
    ZVK::EventManager::Instance().RemoveEventListener(
        EventDefine::GestureInputEnable, ZVK::EventManager::EventDelegate(this, &CameraManager::OnGestureEnableCallBack));
    gestureEnableListening_ = false;
  }
  gestures_.clear();
  StopRoutine(longTapEndCor_);
  StopRoutine(dragingCor_);
  StopRoutine(forceDragFrameCor_);
  longTapEndCor_ = dragingCor_ = forceDragFrameCor_ = {};
}

// Resets both flags when gesture input is switched, in either direction. A pinch or pan cut off
// midway would otherwise leave them set, and On_TouchUp ignores taps while either is set.
void CameraManager::OnGestureEnableCallBack(const ZVK::EventArgs&) { _isZooming = _isPanningScene = false; }

// ---------------------------------------------------------------- gesture handlers

void CameraManager::On_TouchStart2Fingers(const engine::Gesture&) {
  // Two fingers only pinch: our recogniser has no twist.
}

float CameraManager::PinchAmount(const engine::Gesture& g) const {
  // At 60 frames a second a finger pinch of 12 pixels counts as 12 / 60 = 0.2, while a wheel notch
  // of 12 counts as 12 * 0.05 = 0.6 at any frame rate, both before PinchScale.
  const float seconds = g.fromWheel ? kWheelNotchSeconds : engine::Time::deltaTime();
  return seconds * g.deltaPinch * PinchScale;
}

void CameraManager::On_PinchIn(const engine::Gesture& g) {
  if (_isFreeze) return;
  UpdateSceneZoom(PinchAmount(g));
}

void CameraManager::On_PinchOut(const engine::Gesture& g) {
  if (_isFreeze) return;
  // Pinching out differs from pinching in only by the sign handed to UpdateSceneZoom.
  UpdateSceneZoom(-PinchAmount(g));
}

void CameraManager::On_PinchEnd(const engine::Gesture&) {
  if (_isFreeze) return;
  UpdateSceneZoomStop();
}

void CameraManager::On_TouchStart(const engine::Gesture& g) {
  if (g.fingers > 1) return;
  // A clear still pending from the previous touch must not run at this frame's end, where it would
  // wipe flags that belong to the new touch.
  StopRoutine(longTapEndCor_);
  longTapEndCor_ = {};
  _longTapTimer = 0;
  _isShortTap = _isLongTapLong = false;
}

void CameraManager::On_TouchDown(const engine::Gesture& g) {
  if (g.fingers > 1) return;
  UpdateSceneZoomStop();
  // Adds up the hold time while the finger is down. Passing _LongTapSimple marks the touch for the
  // tap hooks; passing _LongTapLong tries to pick up an item.
  _longTapTimer += engine::Time::deltaTime();
  if (!_isShortTap && _longTapTimer >= _LongTapSimple) _isShortTap = true;
  if (!_isLongTapLong && _longTapTimer >= _LongTapLong) {
    // Set before the checks below, so the pick-up is tried once per touch. If a pan, zoom or the
    // interface blocks it at that moment, holding on longer does not try again.
    _isLongTapLong = true;
    if (!_isFreeze && !_isPanningScene && !_isZooming && !IsUsingUI()) UpdateBaseItemLongTapStart(g.position);
  }
}

void CameraManager::On_TouchUp(const engine::Gesture& g) {
  if (g.fingers > 1) return;
  _longTapTimer = 0;
  StopRoutine(longTapEndCor_);
  // The tap below still reads the long-tap flags; they clear at the frame's end.
  longTapEndCor_ = StartRoutine([](CameraManager* self) -> engine::Routine {
    co_await engine::WaitFrameEnd();
    self->_isShortTap = self->_isLongTapLong = false;
    self->longTapEndCor_ = {};
  }(this));
  if (_isFreeze || _isPanningScene || _isZooming || IsUsingUI()) return;
  // Order of priority: a sprite button consumes the tap outright. Otherwise the item is tried
  // first and the ground hook is still called, with a flag telling it whether an item took the
  // tap.
  if (UpdateBaseItemSprite(g.position)) return;
  const bool tapItem = UpdateBaseItemTapUp(g.position);
  UpdateGroundTapUp(g.position, tapItem);
}

void CameraManager::On_DragStart(const engine::Gesture& g) {
  if (g.fingers > 1 || _isFreeze) return;
  UpdateSceneZoomStop();
  if (_isZooming) return;
  // Cancels the deferred end of the previous drag, which would otherwise clear _isDraging for this
  // new one at the frame's end.
  StopRoutine(dragingCor_);
  dragingCor_ = {};
  _isDraging = true;
  if (IsUsingUI()) return;
  UpdateBaseItemStartDrag(g.position);
  DragScenePanStart(g.position);
}

void CameraManager::On_Drag(const engine::Gesture& g) {
  if (g.fingers > 1 || _isFreeze || _isZooming) return;
  // A held item that is being dragged consumes the movement; the scene pans only when
  // UpdateBaseItemDrag declines it.
  if (!IsUsingUI() && UpdateBaseItemDrag(g.position, g.deltaPosition)) return;
  DragScenePan(g.position, g.deltaPosition);
}

void CameraManager::On_DragEnd(const engine::Gesture& g) {
  if (_isFreeze) return;
  StopRoutine(dragingCor_);
  // The real end waits for the frame's end, so a touch up in this frame still
  // sees the pan and is not taken for a tap.
  dragingCor_ = StartRoutine([](CameraManager* self, engine::Vector2 pos) -> engine::Routine {
    co_await engine::WaitFrameEnd();
    self->_isDraging = false;
    self->_isDragBaseItem = false;
    // Runs at the end of every drag that gets here, plain scene pans included, so whatever is
    // installed on the hook must cope with no item having moved.
    self->OnItemDragStop();
    self->DragScenePanStop(pos);
    self->dragingCor_ = {};
  }(this, g.position));
}

// ---------------------------------------------------------------- routing

bool CameraManager::IsUsingUI() const {
  engine::EventSystem* es = engine::EventSystem::current();
  // Without an event system all touches count as belonging to the interface, so nothing in the
  // world reacts to them.
  if (!es) return true;
  // A held item wins over the interface, so it keeps following a finger that passes over a panel.
  if (_dragBaseItem) return false;
  return es->IsPointerOverObject();
}

bool CameraManager::UpdateBaseItemSprite(engine::Vector2 pos) {
  if (_isDragBaseItem) return false;
  engine::SceneObject* button = _TryGetRaycastHitSprite(pos);
  if (!button) return false;
  if (OnTapSprite.IsSet()) {
    WAudioManager::Instance().PostEvent(true, kTapSpriteSound, false);
    // A true result from the hook means the held item is to be let go.
    if (OnTapSprite(button, _isShortTap)) SetDragState(nullptr);
  }
  // The hit consumes the tap even when no hook is installed, so it does not fall through to an
  // item or the ground behind the button.
  return true;
}

bool CameraManager::UpdateBaseItemTapUp(engine::Vector2 pos) {
  // While an item is held but this touch is not dragging it, other items cannot be tapped; the tap
  // goes on to the ground hook as one that hit no item.
  if (_dragBaseItem && !_isDragBaseItem) return false;
  engine::SceneObject* item = _TryGetRaycastHitBaseItem(pos, true);
  if (!item || !OnItemTapUp.IsSet()) return false;
  OnItemTapUp(item);
  return true;
}

void CameraManager::UpdateGroundTapUp(engine::Vector2 pos, bool isTapItem) {
  const engine::Vector3 point = _TryGetRaycastHitBaseGround(pos, true);
  if (IsNoHit(point)) return;
  // As with sprites, the hook's result decides whether the held item is released. Taps that miss
  // the ground never reach it.
  if (OnTapUpGround.IsSet() && OnTapUpGround(point, isTapItem, _isShortTap)) SetDragState(nullptr);
}

void CameraManager::UpdateBaseItemLongTapStart(engine::Vector2 pos) {
  if (_dragBaseItem) return;
  engine::SceneObject* item = _TryGetRaycastHitBaseItem(pos, true);
  // The false tells the hook that a real long tap asks; ForceDragState passes true. The item is
  // held only if the hook agrees.
  if (item && OnItemLongTapStart(item, false)) SetDragState(item);
}

// Decides who owns the drag that is starting. Only a start on the held item itself sets
// _isDragBaseItem; a start anywhere else leaves it false, and On_Drag then pans the scene.
bool CameraManager::UpdateBaseItemStartDrag(engine::Vector2 pos) {
  if (!_dragBaseItem) return false;
  engine::SceneObject* hit = _TryGetRaycastHitDragBaseItem(pos);
  if (!hit) {
    _isDragBaseItem = false;
    return false;
  }
  _isDragBaseItem = hit == _dragBaseItem.Get();
  if (!_isDragBaseItem) return false;
  // The ground point under the finger at the start is the origin for every offset that
  // UpdateBaseItemDrag computes later.
  _dragStartPos = _TryGetRaycastHitBaseGround(pos, true);
  if (IsNoHit(_dragStartPos)) return false;
  OnItemDragStart(engine::Vector3::zero());
  return true;
}

bool CameraManager::UpdateBaseItemDrag(engine::Vector2 pos, engine::Vector2) {
  if (!_isDragBaseItem || !_dragBaseItem) return false;
  _tapItemPos = _TryGetRaycastHitBaseGround(pos, true);
  // Off the ground there is no offset to compute, but the drag still belongs to the item, so
  // returning true keeps the scene from panning instead.
  if (IsNoHit(_tapItemPos) || IsNoHit(_dragStartPos)) return true;
  // The offset is measured from the start of the drag, not from the last frame, so slow movement
  // adds up until it passes the threshold. From (10, 0, 5) to (12, 0.3, 5) it is (2, 0, 0) once
  // the height is dropped.
  engine::Vector3 offset = _tapItemPos - _dragStartPos;
  offset.y = 0;
  if (offset.Magnitude() >= BaseItemMoveMinDelta) OnItemDrag(offset);
  UpdateBaseItemMoveSidePan();
  return true;
}

// Pans the scene while the dragged item touches a screen edge, by half the item's size on screen.
// An item 100 pixels wide at the left edge gives dx = 50; one that touches both sides gives 50 -
// 50 = 0.
void CameraManager::UpdateBaseItemMoveSidePan() {
  engine::SceneObject* item = _dragBaseItem.Get();
  if (!item) return;
  auto box = pick.itemScreenBox(*item);
  float dx = 0, dy = 0;
  if (box) {
    const auto [top, bottom, left, right, w, h] = *box;
    const float W = static_cast<float>(engine::Screen::width());
    const float H = static_cast<float>(engine::Screen::height());
    if (top >= H) dy -= h / 2;
    if (bottom <= 0) dy += h / 2;
    if (left <= 0) dx += w / 2;
    if (right >= W) dx -= w / 2;
  }
  // Caps the pan at BaseItemMoveSideMaxDelta and keeps its direction: with a cap of 30, 50 becomes
  // 30 and -50 becomes -30.
  auto limit = [this](float v) {
    const float m = BaseItemMoveSideMaxDelta;
    if (std::fabs(v) >= m) return v > 0 ? m : -m;
    return v;
  };
  OnScenePan({limit(dx), limit(dy)});
}

void CameraManager::UpdateBaseItemDragEnd(engine::Vector2) {
  _isDragBaseItem = false;
  OnItemDragStop();
}

void CameraManager::UpdateBaseItemLongTap(engine::Vector2) { OnItemLongTap(); }

// The gestures pick up and release items only through here, so the button ban stays in step: true
// while an item is held, false on release with null. Clearing _isDragBaseItem means a new drag
// must first start on the item.
void CameraManager::SetDragState(engine::SceneObject* item) {
  _dragBaseItem = engine::Ref<engine::SceneObject>(item);
  _isDragBaseItem = false;
  ZVK::EventManager::Instance().Notify(EventDefine::BanAllButton, item != nullptr);
}

// True means only that the request is queued. The hook may still refuse the item in the next
// frame, and a second call before then replaces the first. False means an item is already held.
bool CameraManager::ForceDragState(engine::SceneObject* item) {
  if (_dragBaseItem) return false;
  StopRoutine(forceDragFrameCor_);
  forceDragFrameCor_ = StartRoutine(
      [](CameraManager* self, engine::Ref<engine::SceneObject> target) -> engine::Routine {
        co_await engine::NextFrame();
        // The item may be destroyed during the frame of waiting, so the reference is tested before
        // it is used.
        if (target && self->OnItemLongTapStart.IsSet() && self->OnItemLongTapStart(target.Get(), true))
          self->SetDragState(target.Get());
        self->forceDragFrameCor_ = {};
      }(this, engine::Ref<engine::SceneObject>(item)));
  return true;
}

// The flag pairs this with BlockDoDestory, so repeated calls on either side neither add the
// listener twice nor remove one that is not there.
void CameraManager::BlockDoInit() {
  if (is_block_init) return;
  ZVK::EventManager::Instance().AddEventListener(
      EventDefine::BlockBroadcast, ZVK::EventManager::EventDelegate(this, &CameraManager::BlockBroadcast));
  is_block_init = true;
}

void CameraManager::BlockDoDestory() {
  if (!is_block_init) return;
  ZVK::EventManager::Instance().RemoveEventListener(
      EventDefine::BlockBroadcast, ZVK::EventManager::EventDelegate(this, &CameraManager::BlockBroadcast));
  is_block_init = false;
}

void CameraManager::BlockBroadcast(const ZVK::EventArgs& args) {
  if (args.empty() || !_dragBaseItem) return;
  // The pointer form of any_cast gives null for an argument of another type instead of throwing,
  // so an event with a different payload is ignored.
  const bool* on = std::any_cast<bool>(&args[0]);
  if (on && *on && UserData::Instance().CheckBlock()) SetDragState(nullptr);
}

// ---------------------------------------------------------------- picking

bool CameraManager::_TryGetRaycastHit(engine::Vector2 pos, engine::RaycastHit& hit) const {
  return _TryGetRaycastHit(pos, hit, engine::Physics::AllLayers);
}

bool CameraManager::_TryGetRaycastHit(engine::Vector2 pos, engine::RaycastHit& hit, int layer_mask) const {
  engine::Camera* cam = Cam();
  if (!cam) return false;
  return engine::Physics::Raycast(cam->ScreenPointToRay({pos.x, pos.y, 0}), hit, kCastDistance, layer_mask);
}

// Casts through every collider under the finger, turns the hits into distinct items and picks one
// of them. Null means no camera or no item there.
engine::SceneObject* CameraManager::_TryGetRaycastHitBaseItem(engine::Vector2 pos, bool isUseLayerMask) {
  engine::Camera* cam = Cam();
  if (!cam) return nullptr;
  const int mask = isUseLayerMask ? _layerMaskBaseItemCollider : engine::Physics::AllLayers;
  // Member buffers are reused between picks to save allocations, so their contents last only until
  // the next pick.
  std::vector<engine::RaycastHit>& hits = pickHits_;
  hits.clear();
  engine::Physics::RaycastAll(cam->ScreenPointToRay({pos.x, pos.y, 0}), hits, kCastDistance, mask);
  // Nearest first, which makes the front of the item list the nearest item and the last fallback
  // below.
  std::sort(hits.begin(), hits.end(), [](const engine::RaycastHit& a, const engine::RaycastHit& b) {
    return a.distance < b.distance;
  });
  std::vector<engine::SceneObject*>& items = pickItems_;
  items.clear();
  for (const engine::RaycastHit& hit : hits) {
    engine::SceneObject* item = hit.object ? pick.findMapItem(*hit.object) : nullptr;
    // An item with several colliders is listed once, at its nearest hit. Listed twice, a lone item
    // would look like an overlap and go through the choice below.
    if (item && std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
  }
  if (items.size() <= 1) return items.empty() ? nullptr : items.front();
  // Boxes overlap where pictures do not: the tap goes to the tutorial's target
  // when it is under the finger, else to the item whose picture is drawn on top
  // there, and only then to the nearest box.
  if (pick.tutorialTarget.IsSet())
    if (engine::SceneObject* target = pick.tutorialTarget(items)) return target;
  // The filter returns null for pictures whose item is not among the hits, so an item whose box
  // the ray missed cannot win by its picture.
  engine::SceneObject* drawn = citypick::TopmostDrawnAt(*cam, pos, [this, &items](const engine::Component& c) {
    engine::SceneObject* item = pick.findMapItem(c.GetSceneObject());
    return item && std::find(items.begin(), items.end(), item) != items.end() ? item : nullptr;
  });
  return drawn ? drawn : items.front();
}

// A miss or an absent camera gives the infinity value, not an error, so callers must ask IsNoHit
// before using the point.
engine::Vector3 CameraManager::_TryGetRaycastHitBaseGround(engine::Vector2 pos, bool isUseLayerMask) const {
  engine::RaycastHit hit;
  const int mask = isUseLayerMask ? _layerMaskGroundCollider : engine::Physics::AllLayers;
  if (!_TryGetRaycastHit(pos, hit, mask)) return positiveInfinityVector();
  return hit.point;
}

engine::SceneObject* CameraManager::_TryGetRaycastHitSprite(engine::Vector2 pos) {
  engine::RaycastHit hit;
  if (!_TryGetRaycastHit(pos, hit, _layerMaskBaseItemSprite) || !hit.object) return nullptr;
  return pick.findSpriteButton(*hit.object);
}

engine::SceneObject* CameraManager::_TryGetRaycastHitDragBaseItem(engine::Vector2 pos) {
  engine::RaycastHit hit;
  if (!_TryGetMutilRaycastHit(pos, 50, hit, _layerDragMaskBaseItemCollider) || !hit.object) return nullptr;
  return pick.findMapItem(*hit.object);
}

bool CameraManager::_TryGetMutilRaycastHit(engine::Vector2 pos, float o, engine::RaycastHit& hit,
                                           int layer_mask) const {
  // Tries four points around the touch and stops at the first hit. With o = 50 a touch at (200,
  // 300) probes (250, 300), (150, 300), (200, 350) and (200, 250), which makes the held item
  // easier to grab.
  const engine::Vector2 probes[] = {{pos.x + o, pos.y}, {pos.x - o, pos.y}, {pos.x, pos.y + o}, {pos.x, pos.y - o}};
  for (const engine::Vector2& p : probes)
    if (_TryGetRaycastHit(p, hit, layer_mask)) return true;
  return false;
}

// ---------------------------------------------------------------- camera moves

void CameraManager::MoveScene2Tar(engine::Vector3 tarPos) {
  engine::Camera* cam = Cam();
  if (!parent || !cam) return;
  // Drops any move still running, so the new one starts from where the camera is now.
  tarMoveTween_ = {};
  zoomMoveTween_ = {};
  engine::Transform& t = cam->GetTransform();
  // The part of the target along the view direction is removed, since moving an orthographic
  // camera that way does not shift what it is centred on. The parent's position is then added as
  // the base offset.
  engine::Vector3 dest = WithoutAlong(tarPos, t.forward()) + parent->GetTransform().position();
  if (!UserData::isHorizontal) dest.y += GlobalFloat(92, 0);
  auto e = CSVEditor::GetEditor(0);
  const float dua = e ? e->move2TarDua : 0.5f;
  tarMoveTween_.running = true;
  tarMoveTween_.from = t.position();
  tarMoveTween_.to = dest;
  tarMoveTween_.duration = dua;
  const float factor = UserData::isHorizontal ? _moveToTarZoomFactorHoz : _moveToTarZoomFactorVer;
  // Only ever lowers the size: with a factor of 8, a size of 12 goes to 8 while a size of 5 stays
  // 5.
  const float target = cam->orthographicSize <= factor ? cam->orthographicSize : factor;
  zoomMoveTween_.running = true;
  zoomMoveTween_.from = cam->orthographicSize;
  zoomMoveTween_.to = target;
  zoomMoveTween_.duration = dua;
  zoomMoveTween_.step = [this](float v) {
    if (engine::Camera* c = Cam()) c->orthographicSize = v;
    ZVK::EventManager::Instance().Notify(EventDefine::CameraZoom);
  };
}

void CameraManager::StepMoveTweens(float dt) {
  if (tarMoveTween_.running) {
    tarMoveTween_.elapsed += dt;
    const float d = tarMoveTween_.duration;
    // A duration of zero or less finishes in one step and avoids the division. Halfway through, k
    // = 0.5 eases to 0.75 of the distance.
    const float k = d > 0 ? std::min(1.0f, tarMoveTween_.elapsed / d) : 1.0f;
    if (k >= 1) tarMoveTween_.running = false;
    if (engine::Camera* cam = Cam()) {
      const float e = Ease(k);
      cam->GetTransform().SetPosition(tarMoveTween_.from + (tarMoveTween_.to - tarMoveTween_.from) * e);
      // A true result from ClampCamera ends the move early, since further steps would only push
      // against the limit. The zoom runs on its own and still finishes.
      if (ClampCamera()) tarMoveTween_.running = false;
    }
  }
  Step(zoomMoveTween_, dt);
}

void CameraManager::OpenSceneShow() {
  if (!parent) return;
  if (openTween_.running) {
    // A show restarted mid-way: the old show's chain ends it, the new chain
    // waits for the new show's end (each runs once).
    openTween_.running = false;
    if (auto old = std::move(runningShowCallBack_)) old();
    // The old chain's end let go of the camera and the interface; the new show holds them again.
    _isFreeze = true;
    _isPanningScene = _isZooming = false;
    if (UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr) ui->StopUIEvent(UIManager::OpenScene);
  }
  StartOpenTween();
}

void CameraManager::StartOpenTween() {
  auto e = CSVEditor::GetEditor(0);
  // The waiting callback becomes the running one, which frees openShowCallBack_ for a show
  // requested while this one plays.
  runningShowCallBack_ = std::move(openShowCallBack_);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  openShowCallBack_ = nullptr;
  openTween_ = {};
  openTween_.running = true;
  openTween_.from = CurMaxZoom();
  openTween_.to = OpeningZoom();
  openTween_.duration = e ? e->zoomOpenShowDua : 1.0f;
  openTween_.step = [this](float v) {
    if (engine::Camera* c = Cam()) c->orthographicSize = v;
    _oldZoom = v;
    ClampCamera();
    ZVK::EventManager::Instance().Notify(EventDefine::CameraZoom);
  };
  openTween_.done = [this] {
    // Taken out and cleared before the call, because the callback may start another show that
    // stores its own callback here; clearing afterwards would erase that one.
    auto cb = std::move(runningShowCallBack_);
    runningShowCallBack_ = nullptr;
    if (cb) cb();
  };
  // Applies the starting zoom at once, so no frame is drawn at the old size before the first tick.
  openTween_.step(openTween_.from);
}

void CameraManager::OpenShowTarget(engine::Vector3 target, std::function<void()> callBack) {
  engine::Camera* cam = Cam();
  showing_ = true;
  openShowCallBack_ = [this, cb = std::move(callBack)] {
    showing_ = false;
    // Runs while the camera is still frozen; the flags are released only after it returns, so a
    // gesture cannot interfere with it.
    if (cb) cb();
    _isPanningScene = _isFreeze = _isZooming = false;
  };
  // The freeze makes the pinch, drag and tap handlers return early for as long as the show plays.
  _isFreeze = true;
  _isPanningScene = _isZooming = false;
  if (cam && parent)
    cam->GetTransform().SetPosition(WithoutAlong(target, cam->GetTransform().forward()) +
                                    parent->GetTransform().position());
  OpenSceneShow();
}

// The map's start point, or the origin when there is no ground manager or it has no such point.
Vec3i CameraManager::MapStartCell() const {
  if (GroundManager* g = GroundManager::Instance())
    if (auto p = g->hooks.mapStartPoint()) return *p;
  return {0, 0, 0};
}

Vec3i CameraManager::GetCameraGroundHitScreenCenterPos(bool exclude_hoz_vor, int size_x, int size_z) {
  const int W = engine::Screen::width(), H = engine::Screen::height();
  const bool portrait = H > W;
  // In portrait with the flag set, the probe sits at a third of the height: on a 1080 by 1920
  // screen it is (540, 640) instead of (540, 960).
  const engine::Vector2 screen(static_cast<float>(W / 2), static_cast<float>(portrait && exclude_hoz_vor ? H / 3 : H / 2));
  const engine::Vector3 p = _TryGetRaycastHitBaseGround(screen, true);
  if (!IsNoHit(p)) {
    // The casts drop the fraction towards zero, so 12.7 becomes 12 and -0.5 becomes 0. The cell's
    // height is always 0.
    const Vec3i cell{static_cast<int>(p.x), 0, static_cast<int>(p.z)};
    if (GroundManager* g = GroundManager::Instance()) {
      // The cell under the probe is preferred if an area of the given size is active there, then
      // an active one near it. When both fail, or the ray misses the ground, the map's start cell
      // is returned.
      if (g->CheckRangePosActive(cell, size_x, size_z, -1, -1, false)) return cell;
      Vec3i near{};
      if (g->GetActivePosNearPos(cell, near, size_x, size_z, -1, false, true)) return near;
    }
  }
  return MapStartCell();
}

// The plain form returns the cell at the exact centre without asking whether it is active, so a
// caller that needs an active cell must use the other overload.
Vec3i CameraManager::GetCameraGroundHitScreenCenterPos() {
  const engine::Vector2 screen(static_cast<float>(engine::Screen::width() / 2),
                               static_cast<float>(engine::Screen::height() / 2));
  const engine::Vector3 p = _TryGetRaycastHitBaseGround(screen, true);
  // Truncating +inf to int is undefined: a miss falls back as the other overload does.
  if (IsNoHit(p)) return MapStartCell();
  return {static_cast<int>(p.x), 0, static_cast<int>(p.z)};
}
