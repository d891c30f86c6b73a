/*
 * Drives an orthographic map camera: panning with inertia, pinch zoom with spring-back, clamping
 * to a bounded area, shaking, and the freeze used while a scene opens. DoInit loads tunables from
 * the CSV editor, places the parent rig and sets up the bounds, and per-frame work does nothing
 * until it has run. Input handlers move the camera or change its orthographic size, then
 * ClampCamera projects the bounds to screen pixels and pushes the camera back over them. Releasing
 * a drag or pinch starts tweens, which DoLateUpdate advances. UserData::isHorizontal picks the
 * zoom limits and pan scales, so these can change when the screen rotates.
 */
#include "map/camera/CameraManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/device/Screen.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "framework/core/EventDefine.h"
#include "framework/core/CameraHooks.h"
#include "framework/core/GameRandom.h"
#include "platform/audio/AudioMiddleware.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVEditor.h"
#include "ui/manager/UIManager.h"

namespace {
// The library's default ease: quadratic out.
float Ease(float t) { return 1 - (1 - t) * (1 - t); }
}  // namespace

// ================= bounds =================

void CameraBoundScript::DoInit(double CamOx, int CamOy, int CamOw, int CamOh) {
  auto editor = CSVEditor::GetEditor(0);
  // With no editor the stop duration keeps its present value, the rotation is left alone and both
  // clamp offsets below become zero.
  _cameraPosLerpDua = editor ? editor->CameraPosLerpStopDua : _cameraPosLerpDua;
  _Bound = engine::Rect(static_cast<float>(CamOx), static_cast<float>(CamOy), static_cast<float>(CamOw),
                        static_cast<float>(CamOh));
  if (editor)
    GetTransform().SetRotation(engine::Quaternion::Euler(editor->global_view_angle_x, editor->global_view_angle_y, 0));
  _cameraClampOffsetWidth = editor ? editor->CameraClampOffsetWidth : 0;
  _cameraClampOffsetHeight = editor ? editor->CameraClampOffsetHeight : 0;
  RefreshCameraClamp();
}

// Cancels a running tween without calling its step and restores the full offset, so the next drag
// has its whole overshoot margin again.
void CameraBoundScript::RefreshCameraClamp() {
  tweening_ = false;
  tweenStep_ = nullptr;
  curClampOffset = {_cameraClampOffsetWidth, _cameraClampOffsetHeight};
}

// Projects two opposite corners of the bounds to screen pixels. _Bound.x and _Bound.y shift the
// centre rather than name a corner, and the clamp offset enlarges the size: width 100 with offset
// 20 reaches 60 to each side of the centre.
void CameraBoundScript::GetCameraClampPos(const engine::Camera& camera, engine::Vector3& tl,
                                          engine::Vector3& br) const {
  const engine::Transform& t = GetTransform();
  const engine::Vector3 half =
      t.TransformVector({-(_Bound.width + curClampOffset.x) / 2, (_Bound.height + curClampOffset.y) / 2, 0});
  const engine::Vector3 origin = t.TransformVector({_Bound.x, _Bound.y, 0});
  tl = camera.WorldToScreenPoint(t.position() + half + origin);
  br = camera.WorldToScreenPoint(t.position() - half + origin);
}

// Shrinks the overshoot margin to zero over _cameraPosLerpDua, calling step after each change so
// the caller can clamp again against the tighter bounds.
void CameraBoundScript::CameraClampStopTween(std::function<void()> step) {
  curClampOffset = {_cameraClampOffsetWidth, _cameraClampOffsetHeight};
  tweenFrom_ = curClampOffset;
  tweenElapsed_ = 0;
  tweenStep_ = std::move(step);
  tweening_ = true;
  // A duration of zero or less finishes within this call: the offset drops to zero and step runs
  // once.
  if (_cameraPosLerpDua <= 0) StepTween(0);
}

void CameraBoundScript::StepTween(float dt) {
  if (!tweening_) return;
  tweenElapsed_ += dt;
  const float t = _cameraPosLerpDua > 0 ? std::min(1.0f, tweenElapsed_ / _cameraPosLerpDua) : 1.0f;
  // The offset fades as the ease rises. Halfway through, Ease(0.5) is 0.75, so k is 0.25 and an
  // offset of 20 has shrunk to 5.
  const float k = 1 - Ease(t);
  curClampOffset = {tweenFrom_.x * k, tweenFrom_.y * k};
  if (t >= 1) tweening_ = false;
  // The callback is copied out and the finished state cleared before the call, so a step that
  // starts a new tween does not have its new callback wiped afterwards.
  auto step = tweenStep_;
  if (!tweening_) tweenStep_ = nullptr;
  if (step) step();
}

// ================= the camera =================

void CameraManager::ReadFields(const engine::FieldReader& fields) {
  MainCamera = engine::Ref<engine::SceneObject>(fields.GetNode("MainCamera"));
  uiObj = engine::Ref<engine::SceneObject>(fields.GetNode("uiObj"));
  bgmObj = engine::Ref<engine::SceneObject>(fields.GetNode("bgmObj"));
  cameraBoundScript = fields.Locate<CameraBoundScript>("cameraBoundScript");
}

void CameraManager::Awake() {
  instance = this;
  if (engine::Screen::height() > 0)
    screenRatio = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  engine::Ref<CameraManager> self = SelfRef<CameraManager>();
  // The hook holds a reference to this object and checks it on each call, giving a zero vector
  // once the manager or its camera is gone. OnDestroy resets worldToScreen.
  worldToScreen = ZVK::CameraHooks::WorldToScreen.Install([self](engine::Vector3 world) {
    engine::Camera* camera = self ? self->Cam() : nullptr;
    return camera ? camera->WorldToScreenPoint(world) : engine::Vector3::zero();
  });
  InitializeAudioListener();
}

void CameraManager::InitializeAudioListener() {
  // The camera lookup comes before the early return, so a repeated call can still fill in a
  // missing camera without creating a second listener.
  if (!MainCamera)
    if (auto* cam = LocateInTree<engine::Camera>(true))
      MainCamera = engine::Ref<engine::SceneObject>(&cam->GetSceneObject());
  if (isAudioListenerInit) return;
  listener = engine::SceneObject::Create("listener", &GetTransform());
  UpdateAudioListenerForward();
  WAudioManager& audio = WAudioManager::Instance();
  audio.SetListener(listener);
  audio.SetUIObj(uiObj);
  audio.SetBgmObj(bgmObj);
  AudioMiddleware::Get().LoadBank("Farm_Bank");
  isAudioListenerInit = true;
}

void CameraManager::DestroyAudioListener() {
  if (!isAudioListenerInit || !listener) return;
  // While the rig itself is being destroyed the listener goes with it.
  if (!GetSceneObject().IsDestroyed()) engine::DestroyImmediate(*listener);
  listener.Reset();
  isAudioListenerInit = false;
}

// Keeps the listener at this object's origin but turns it to face where the camera looks. Without
// a camera its rotation is left as it was.
void CameraManager::UpdateAudioListenerForward() {
  engine::SceneObject* go = listener.Get();
  if (!go) return;
  go->GetTransform().SetLocalPosition(engine::Vector3::zero());
  if (engine::Camera* cam = Cam()) go->GetTransform().SetRotation(engine::Quaternion::LookRotation(cam->GetTransform().forward()));
}

void CameraManager::OnDestroy() {
  // DoDisable may already have removed this listener; the flag keeps add and remove paired.
  if (rotateListening_) {
    ZVK::EventManager::Instance().RemoveEventListener(
        EventDefine::ScreenRotate, ZVK::EventManager::EventDelegate(this, &CameraManager::ScreenRotateZoom));
    rotateListening_ = false;
  }
  OnGestureDisable();
  BlockDoDestory();
  // Another manager may have taken over the instance pointer since, and it must not be cleared on
  // that one's behalf.
  if (instance == this) instance = nullptr;
  worldToScreen.Reset();
}

engine::Camera* CameraManager::Cam() const {
  engine::SceneObject* go = MainCamera.Get();
  return go ? go->Locate<engine::Camera>() : nullptr;
}

float CameraManager::CurMinZoom() const { return UserData::isHorizontal ? _minZoomFactorHoz : _minZoomFactorVer; }
float CameraManager::CurMaxZoom() const { return UserData::isHorizontal ? _maxZoomFactorHoz : _maxZoomFactorVer; }
// Limits the configured opening zoom to the current orientation's range: a target of 12 with
// limits 5 to 10 gives 10. The lo <= hi test matters because std::clamp has undefined behaviour
// when its bounds are reversed; the minimum is used then.
float CameraManager::OpeningZoom() const {
  const float target = UserData::isHorizontal ? _moveToTarZoomFactorHoz : _moveToTarZoomFactorVer;
  const float lo = CurMinZoom(), hi = CurMaxZoom();
  return lo <= hi ? std::clamp(target, lo, hi) : lo;
}

float CameraManager::CurSpriteReference() const {
  return UserData::isHorizontal ? _minZoomSpriteFactorHoz : _minZoomSpriteFactorVer;
}

// Works on the parent transform, not this one. With no parent nothing moves and the parent
// reference is not updated, and OpenShowScreen takes its immediate path when that reference is
// empty.
void CameraManager::PlaceRig() {
  engine::Transform* rig = GetTransform().Parent();
  if (!rig) return;
  parent = engine::Ref<engine::SceneObject>(&rig->GetSceneObject());
  rig->SetRotation(engine::Quaternion::Euler(global_view_angle_x, global_view_angle_y, 0));
  rig->SetPosition(engine::Vector3::zero());
  // Backs the rig away from the world origin along its view direction, so a CameraZMax of 50 puts
  // it 50 units behind. The rotation has to be set first because forward() depends on it.
  rig->SetPosition(rig->position() + rig->forward() * (-CameraZMax));
}

void CameraManager::DoInit(int CamOx, int CamOy, int CamOw, int CamOh) {
  // Calling DoInit again without DoDisable in between must not register the rotation handler
  // twice.
  if (!initialized && !rotateListening_) {
    ZVK::EventManager::Instance().AddEventListener(
        EventDefine::ScreenRotate, ZVK::EventManager::EventDelegate(this, &CameraManager::ScreenRotateZoom));
    rotateListening_ = true;
  }
  initialized = true;
  instance = this;
  if (!MainCamera)
    if (auto* cam = LocateInTree<engine::Camera>(true))
      MainCamera = engine::Ref<engine::SceneObject>(&cam->GetSceneObject());
  // Tunables are loaded before the calls below because PlaceRig and CalPanScale read them. With no
  // editor the current values stay in force.
  if (auto e = CSVEditor::GetEditor(0)) {
    global_view_angle_x = e->global_view_angle_x;
    global_view_angle_y = e->global_view_angle_y;
    CameraZMax = e->CameraZMax;
    PinchScale = e->PinchScale;
    PanVelScale = e->PanVelScale;
    ScenePanMinDelta = e->ScenePanMinDelta;
    BaseItemMoveMinDelta = e->BaseItemMoveMinDelta;
    BaseItemMoveSideMaxDelta = e->BaseItemMoveSideMaxDelta;
    HozPanScaleHoz = e->HozPanScaleHoz;
    VerPanScaleHoz = e->VerPanScaleHoz;
    HozPanScaleVer = e->HozPanScaleVer;
    VerPanScaleVer = e->VerPanScaleVer;
    _maxZoomFactorHoz = e->maxZoomFactorHoz;
    _maxZoomFactorVer = e->maxZoomFactorVer;
    _minZoomFactorHoz = e->minZoomFactorHoz;
    _minZoomFactorVer = e->minZoomFactorVer;
    _moveToTarZoomFactorHoz = e->moveToTarZoomFactorHoz;
    _moveToTarZoomFactorVer = e->moveToTarZoomFactorVer;
    _minZoomSpriteFactorHoz = e->minZoomSpriteFactorHoz;
    _minZoomSpriteFactorVer = e->minZoomSpriteFactorVer;
    _clampZoomOffset = e->clampZoomOffset;
    _cameraPosLerpDua = e->CameraPosLerpStopDua;
  }
  PlaceRig();
  if (cameraBoundScript) cameraBoundScript->DoInit(CamOx, CamOy, CamOw, CamOh);
  InitSceneZoom();
  DoDragPanInit();
  _isZooming = _isDraging = false;
  OnGestureInit();
  BlockDoInit();
  SetDragState(nullptr);
}

void CameraManager::DoUpdate() {
  if (!initialized) return;
  UpdatePanInertia();
}

// Inertia runs before the tweens, so a clamp step from the bounds tween corrects the position
// inertia has just produced.
void CameraManager::DoLateUpdate() {
  if (!initialized) return;
  UpdatePanInertia();
  StepTweens(engine::Time::deltaTime());
}

void CameraManager::StepTweens(float dt) {
  Step(zoomStopTween_, dt);
  Step(openTween_, dt);
  StepMoveTweens(dt);
  if (cameraBoundScript) cameraBoundScript->StepTween(dt);
}

// Advances one tween and passes the eased value to its step. From 10 to 6 over 1 second, the value
// at 0.5 seconds is 10 - 4 * 0.75 = 7. A duration of zero or less lands on the target at the first
// step.
void CameraManager::Step(FloatTween& t, float dt) {
  if (!t.running) return;
  t.elapsed += dt;
  const float k = t.duration > 0 ? std::min(1.0f, t.elapsed / t.duration) : 1.0f;
  const float v = t.from + (t.to - t.from) * Ease(k);
  if (k >= 1) t.running = false;
  if (t.step) t.step(v);
  // running is tested again because the step may have restarted the tween. done is moved out
  // before it is called, so it fires once and may itself set up a new tween on the same object.
  if (!t.running && t.done) {
    auto done = std::move(t.done);
    t.done = nullptr;
    done();
  }
}

// Returns the rig, zoom and pan state to their starting values and drops the opening and move
// tweens with their callbacks. initialized is cleared near the end, after the listener check that
// reads it, and from then on the update methods return at once.
void CameraManager::DoDisable() {
  PlaceRig();
  InitSceneZoom();
  DoDragPanInit();
  _isZooming = _isDraging = false;
  if (initialized && rotateListening_) {
    ZVK::EventManager::Instance().RemoveEventListener(
        EventDefine::ScreenRotate, ZVK::EventManager::EventDelegate(this, &CameraManager::ScreenRotateZoom));
    rotateListening_ = false;
  }
  openTween_ = {};
  openShowCallBack_ = nullptr;
  runningShowCallBack_ = nullptr;
  tarMoveTween_ = {};
  zoomMoveTween_ = {};
  OnGestureDisable();
  BlockDoDestory();
  SetDragState(nullptr);
  initialized = false;
  if (instance == this) instance = nullptr;
}

// Halts the spring-back where it stands; the orthographic size itself is not reset.
void CameraManager::InitSceneZoom() {
  _isZooming = false;
  zoomStopTween_.running = false;
}

void CameraManager::DoDragPanInit() {
  CalPanScale();
  _isFreeze = isStoppingPan = _isPanningScene = false;
}

// Computes how far a drag moves the camera on each axis. In landscape a 16:9 screen has an aspect
// factor of 1 and a 2:1 screen has 1.125. The scale also grows with the view: a size of 10 over a
// minimum zoom of 5 doubles it.
void CameraManager::CalPanScale() {
  const bool landscape = UserData::isHorizontal;
  const float baseX = landscape ? HozPanScaleHoz : VerPanScaleHoz;
  const float baseY = landscape ? HozPanScaleVer : VerPanScaleVer;
  const float h = static_cast<float>(std::max(1, engine::Screen::height()));
  const float aspect = static_cast<float>(engine::Screen::width()) / h;
  const float reference = landscape ? 16.0f / 9.0f : 9.0f / 16.0f;
  engine::Camera* cam = Cam();
  const float size = cam ? cam->orthographicSize : 1.0f;
  // A zero minimum is replaced by 1 to avoid dividing by zero.
  const float minZoom = _minZoomFactorHoz != 0 ? _minZoomFactorHoz : 1.0f;
  PanScaleHoz = baseX * aspect / reference * size / minZoom;
  PanScaleVer = baseY * aspect / reference * size / minZoom;
}

// Recomputes the scale because the zoom may have changed since the last drag, then ends any glide
// and spring-back so they don't fight the finger.
void CameraManager::DragScenePanStart(engine::Vector2) {
  CalPanScale();
  isStoppingPan = false;
  _panVelocity = engine::Vector3::zero();
  if (cameraBoundScript) cameraBoundScript->RefreshCameraClamp();
}

void CameraManager::DragScenePan(engine::Vector2, engine::Vector2 delta) {
  // The threshold applies to the scaled delta, not raw pixels: a scale of 2 and a delta of 3 count
  // as 6. One axis reaching it is enough for the whole delta to be applied; otherwise this
  // movement is dropped.
  if (std::fabs(PanScaleHoz * delta.x) >= ScenePanMinDelta || std::fabs(PanScaleVer * delta.y) >= ScenePanMinDelta) {
    _isPanningScene = true;
    OnScenePan(delta);
  }
}

void CameraManager::OnScenePan(engine::Vector2 delta) {
  engine::Camera* cam = Cam();
  if (!cam) return;
  const float W = static_cast<float>(std::max(1, cam->pixelWidth()));
  const float H = static_cast<float>(std::max(1, cam->pixelHeight()));
  const engine::Vector3 r = cam->GetTransform().right();
  // The drag is taken as a fraction of the view and negated, so the camera moves against the
  // finger and the map appears to follow it. With a width of 1000, a delta of 100 and a scale of
  // 20, the camera moves 2 units against its right axis.
  const engine::Vector3 offset = r * (-(delta.x / W) * PanScaleHoz) - engine::Vector3(0, (delta.y / H) * PanScaleVer, 0);
  engine::Transform& t = cam->GetTransform();
  const engine::Vector3 p = t.localPosition();
  t.SetLocalPosition({p.x + offset.x, p.y + offset.y, p.z});
  // The last offset becomes the glide velocity, measured in units per inertia step rather than per
  // second.
  _panVelocity = {offset.x, offset.y, 0};
  ClampCamera();
}

void CameraManager::DragScenePanStop(engine::Vector2) {
  // Must be set before UpdatePanInertia, which returns at once without it. The position stored
  // below therefore includes the first glide step.
  isStoppingPan = true;
  _isPanningScene = false;
  UpdatePanInertia();
  if (engine::Camera* cam = Cam()) {
    const engine::Vector3 p = cam->GetTransform().localPosition();
    UserData::Instance().SetCameraLastPos({p.x, p.y});
  }
  // As the overshoot margin shrinks, each step clamps again and draws the camera back inside the
  // real bounds.
  if (cameraBoundScript) cameraBoundScript->CameraClampStopTween([this] { ClampCamera(); });
}

// Takes one glide step after a drag ends. The glide stops when a clamp had to move the camera or
// when the speed falls below 0.1, tested as a squared length of 0.01.
void CameraManager::UpdatePanInertia() {
  if (!isStoppingPan) return;
  if (ClampCamera()) {
    _panVelocity = engine::Vector3::zero();
    isStoppingPan = false;
  }
  if (_panVelocity.SqrMagnitude() < 0.01f) {
    _panVelocity = engine::Vector3::zero();
    isStoppingPan = false;
  }
  if (_panVelocity.SqrMagnitude() == 0) return;
  // The fraction lost is capped at 1 so a long frame stops the glide instead of reversing it. With
  // a delta of 0.02 and a PanVelScale of 5, the velocity keeps 90 percent.
  const float t = std::clamp(engine::Time::deltaTime() * PanVelScale, 0.0f, 1.0f);
  _panVelocity = _panVelocity * (1 - t);
  _panVelocity.z = 0;
  if (engine::Camera* cam = Cam()) {
    engine::Transform& tr = cam->GetTransform();
    tr.SetLocalPosition(tr.localPosition() + _panVelocity);
  }
  if (ClampCamera()) {
    _panVelocity = engine::Vector3::zero();
    isStoppingPan = false;
  }
}

// Returns true when the camera had to be moved, which UpdatePanInertia takes as having hit an
// edge. A missing camera or bounds script gives false.
bool CameraManager::ClampCamera() {
  engine::Camera* cam = Cam();
  if (!cam || !cameraBoundScript) return false;
  engine::Vector3 tl, br;
  cameraBoundScript->GetCameraClampPos(*cam, tl, br);
  return ClampCamera(tl, br);
}

bool CameraManager::ClampCamera(engine::Vector3 tl, engine::Vector3 br) {
  engine::Camera* cam = Cam();
  if (!cam) return false;
  const float W = static_cast<float>(cam->pixelWidth());
  const float H = static_cast<float>(cam->pixelHeight());
  if (W <= 0 || H <= 0) return false;
  // World units per screen pixel. A size of 5 on a 1000 pixel high view gives 0.01, so a 30 pixel
  // gap at the left moves the camera 0.3 units.
  const float k = 2 * cam->orthographicSize / H;
  engine::Transform& t = cam->GetTransform();
  // Moves along the camera's own axes, in its parent's space (where the local position lives).
  auto along = [&](engine::Vector3 v) {
    engine::Vector3 w = t.localRotation() * engine::Vector3(v.x * t.localScale().x, v.y * t.localScale().y, 0);
    w.z = 0;
    return w;
  };
  engine::Vector3 d;
  bool moved = false;
  // An edge lying inside the view means empty space shows beyond it on that side.
  const bool leftIn = tl.x > 0, rightIn = br.x < W;
  if (leftIn && rightIn) {
    // Narrower than the view: both corrections would mirror the camera across the
    // bounds' centre on every clamp; centre it instead.
    const float off = (tl.x + br.x) * 0.5f - W * 0.5f;
    // The tolerance, in pixels, keeps rounding noise on a centred view from being reported as a
    // move, which would end the glide. As an example of centring, edges at 100 and 700 in a 1000
    // pixel view give -100; moving the camera left by that much leaves 200 pixels on both sides.
    if (std::fabs(off) > 1e-3f) {
      d = d + along({k * off, 0, 0});
      moved = true;
    }
  } else if (leftIn) {
    d = d + along({k * tl.x, 0, 0});
    moved = true;
  } else if (rightIn) {
    d = d + along({k * (br.x - W), 0, 0});
    moved = true;
  }
  // Screen y grows upwards, so the top edge is compared with H and the bottom edge with 0. A gap
  // at the top moves the camera down.
  const bool topIn = tl.y < H, bottomIn = br.y > 0;
  if (topIn && bottomIn) {
    const float off = (tl.y + br.y) * 0.5f - H * 0.5f;
    if (std::fabs(off) > 1e-3f) {
      d = d + along({0, k * off, 0});
      moved = true;
    }
  } else if (topIn) {
    d = d + along({0, -k * (H - tl.y), 0});
    moved = true;
  } else if (bottomIn) {
    d = d + along({0, k * br.y, 0});
    moved = true;
  }
  if (!moved) return false;
  _clampDeltaPos = d;
  _tarCameraPos = t.localPosition() + d;
  t.SetLocalPosition(_tarCameraPos);
  return true;
}

// Adds the scaled pinch amount to the orthographic size, so a positive p shows more of the map.
// The size may pass either limit by _clampZoomOffset while pinching: with a minimum of 5 and an
// offset of 1 it can reach 4, and UpdateSceneZoomStop then brings it back to 5.
void CameraManager::UpdateSceneZoom(float p) {
  _isZooming = true;
  // A spring-back still running would overwrite the size set by the new pinch.
  zoomStopTween_.running = false;
  engine::Camera* cam = Cam();
  if (cam) {
    float lower = CurMinZoom() - _clampZoomOffset;
    if (lower <= 0) lower = 0;
    const float upper = CurMaxZoom() + _clampZoomOffset;
    const float size = std::clamp(cam->orthographicSize + p / (2 * screenRatio), lower, upper);
    if (size != _oldZoom) {
      cam->orthographicSize = size;
      _oldZoom = size;
      ClampCamera();
    }
  }
  // Sent on each call, even if the size did not change.
  ZVK::EventManager::Instance().Notify(EventDefine::CameraZoom);
}

void CameraManager::UpdateSceneZoomStop() {
  if (!_isZooming) return;
  ClampCamera();
  _isZooming = false;
  engine::Camera* cam = Cam();
  if (!cam) return;
  if (cam->orthographicSize > CurMaxZoom()) TweenZoomStop(CurMaxZoom());
  if (cam->orthographicSize < CurMinZoom()) TweenZoomStop(CurMinZoom());
}

// Replaces any earlier spring-back and starts from the present size. The size first changes when
// StepTweens next runs, and CameraZoom is sent with each step.
void CameraManager::TweenZoomStop(float target) {
  engine::Camera* cam = Cam();
  if (!cam) return;
  zoomStopTween_ = {};
  zoomStopTween_.running = true;
  zoomStopTween_.from = cam->orthographicSize;
  zoomStopTween_.to = target;
  zoomStopTween_.duration = 1.0f;
  zoomStopTween_.step = [this](float v) {
    if (engine::Camera* c = Cam()) c->orthographicSize = v;
    ZVK::EventManager::Instance().Notify(EventDefine::CameraZoom);
  };
}

// The limits follow the orientation, so a size allowed before the turn may fall outside them after
// it. With a landscape maximum of 10 and a portrait maximum of 8, a size of 10 eases to 8. Does
// nothing while frozen or when the event does not carry exactly one argument.
void CameraManager::ScreenRotateZoom(const ZVK::EventArgs& args) {
  if (args.size() != 1 || _isFreeze) return;
  engine::Camera* cam = Cam();
  if (cam) {
    if (cam->orthographicSize > CurMaxZoom()) TweenZoomStop(CurMaxZoom());
    if (cam->orthographicSize < CurMinZoom()) TweenZoomStop(CurMinZoom());
  }
  ZVK::EventManager::Instance().Notify(EventDefine::CameraZoom);
}

// Gives the ratio of the limited camera size to the sprite reference size. With a reference of 5
// and a maximum of 10, size 8 gives 1.6, size 3 gives 1 and size 12 gives 2. A missing camera or a
// reference that isn't positive gives 1.
float CameraManager::GetSpriteScaleFactorBySize() const {
  engine::Camera* cam = Cam();
  if (!cam) return 1;
  const float ref = CurSpriteReference();
  if (ref <= 0) return 1;
  return std::min(CurMaxZoom(), std::max(ref, cam->orthographicSize)) / ref;
}

void CameraManager::Freeze(bool freeze) {
  // Clearing _isZooming means a later UpdateSceneZoomStop returns without starting a spring-back.
  _isPanningScene = _isZooming = false;
  _isFreeze = freeze;
}

void CameraManager::ShakeCamera(float amount, float duration) {
  // The rest position is recorded only when no shake is running, since mid-shake the position
  // already contains a random offset. A call during a shake just replaces the amount and duration
  // the running routine reads.
  if (!_isShaking) _originalPos = GetTransform().localPosition();
  _shakeAmount = amount;
  _shakeDuration = duration;
  if (_isShaking) return;
  _isShaking = true;
  // The manager is passed as a parameter because coroutine parameters are copied into its frame,
  // while lambda captures would die with the temporary lambda at the first suspension.
  StartRoutine([](CameraManager* self) -> engine::Routine {
    while (self->_shakeDuration > 0.01f) {
      const engine::Vector3 u(ZVK::GameRandom::Range(-1.0f, 1.0f), ZVK::GameRandom::Range(-1.0f, 1.0f), 0);
      self->GetTransform().SetLocalPosition(
          {self->_originalPos.x + u.x * self->_shakeAmount, self->_originalPos.y + u.y * self->_shakeAmount, 0});
      self->_shakeDuration -= engine::Time::deltaTime();
      co_await engine::NextFrame();
    }
    self->_shakeDuration = 0;
    // Restores the exact starting position, including the z that the shake held at 0.
    self->GetTransform().SetLocalPosition(self->_originalPos);
    self->_isShaking = false;
  }(this));
}

// Places the camera and leaves it frozen; ShowEnd or Freeze(false) can release it.
void CameraManager::OpenResetScreenPos(engine::Vector3 screenPos) {
  _isPanningScene = false;
  _isFreeze = true;
  _isZooming = false;
  if (UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr) ui->StopUIEvent(UIManager::OpenScene);
  if (engine::Camera* cam = Cam()) cam->GetTransform().SetLocalPosition(screenPos);
}

void CameraManager::OpenShowScreen(bool isLerpShow, engine::Vector3 screenPos, std::function<void()> callBack) {
  showing_ = true;
  // Wraps the caller's callback so that showing_ is already false when it runs, and ShowEnd
  // unfreezes the camera only after it returns.
  openShowCallBack_ = [this, cb = std::move(callBack)] {
    showing_ = false;
    if (cb) cb();
    ShowEnd();
  };
  if (UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr) ui->StopUIEvent(UIManager::OpenScene);
  _isPanningScene = false;
  _isFreeze = true;
  _isZooming = false;
  engine::Camera* cam = Cam();
  if (cam) cam->GetTransform().SetLocalPosition(screenPos);
  if (!isLerpShow || !parent || !cam) {
    // Moved out of the member before the call, so a callback that opens another screen can store
    // its own without it being cleared here.
    auto cb = std::move(openShowCallBack_);
    openShowCallBack_ = nullptr;
    if (cb) cb();
    return;
  }
  OpenSceneShow();
}

void CameraManager::ShowEnd() {
  if (UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr) ui->PlayUIEvent(false, UIManager::OpenScene);
  // The flags are cleared before the task events go out, so their handlers find the camera
  // unfrozen.
  _isPanningScene = _isFreeze = _isZooming = false;
  ZVK::EventManager::Instance().Notify(EventDefine::StartTask);
  ZVK::EventManager::Instance().Notify(EventDefine::CheckTask, 17, UserData::Instance().CurMapId);
}
