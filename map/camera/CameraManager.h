#pragma once
// The world scene's camera rig: an orthographic camera looking down on the
// map at the configured tilt. It places the rig for a map, pans with inertia,
// zooms within the orientation's limits, keeps the view inside the map's
// bounds (CameraBoundScript) and scales overhead widgets with the zoom. When
// it is created it hands the scene's UI and music sound objects to the audio
// front and loads the game's sound bank. Main thread only.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "map/ground/GroundTypes.h"
#include "engine/core/Hook.h"
#include "engine/input/Gestures.h"
#include "engine/physics/Physics.h"
#include "engine/routine/Routine.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/EventManager.h"

// The bounds of the view: a rectangle (centre x, y and size) in a plane turned
// like the rig, widened by an overscroll margin while a finger pans.
class CameraBoundScript : public engine::Component {
 public:
  engine::Rect _Bound;
  float _cameraClampOffsetWidth = 0, _cameraClampOffsetHeight = 0;
  float _cameraPosLerpDua = 0;
  engine::Vector2 curClampOffset;

  void DoInit(double CamOx, int CamOy, int CamOw, int CamOh);
  void RefreshCameraClamp();
  // The bounds' top-left and bottom-right corners as the camera's screen points.
  void GetCameraClampPos(const engine::Camera& camera, engine::Vector3& top_left, engine::Vector3& bottom_right) const;
  // Shrinks the margin to zero over _cameraPosLerpDua, calling `step` after each step.
  void CameraClampStopTween(std::function<void()> step);
  void StepTween(float dt);
  void DoLateUpdate() {}
  bool Tweening() const { return tweening_; }

 private:
  bool tweening_ = false;
  float tweenElapsed_ = 0;
  engine::Vector2 tweenFrom_;
  std::function<void()> tweenStep_;
};

class CameraManager : public engine::Component {
 public:
  // Set while the world scene's camera exists.
  static inline CameraManager* instance = nullptr;

  void Awake() override;
  void OnDisable() override { DestroyAudioListener(); }
  void OnDestroy() override;
  void ReadFields(const engine::FieldReader& fields) override;

  // The sound listener rides on the camera rig, facing where the camera looks.
  void InitializeAudioListener();
  void DestroyAudioListener();
  void UpdateAudioListenerForward();
  engine::Ref<engine::SceneObject> listener;

  // The object of the camera that draws the city.
  engine::Ref<engine::SceneObject> MainCamera;
  engine::Ref<engine::SceneObject> uiObj;
  engine::Ref<engine::SceneObject> bgmObj;
  bool isAudioListenerInit = false;

  engine::Ref<engine::SceneObject> parent;
  bool initialized = false;
  CameraBoundScript* cameraBoundScript = nullptr;
  float PinchScale = 0.05f, PanScaleHoz = 0.05f, PanScaleVer = 0.05f, PanVelScale = 1, ScenePanMinDelta = 1;
  float BaseItemMoveMinDelta = 1, BaseItemMoveSideMaxDelta = 1;
  float _maxZoomFactorHoz = 30, _maxZoomFactorVer = 30, _minZoomFactorHoz = 3, _minZoomFactorVer = 3;
  float _moveToTarZoomFactorHoz = 3, _moveToTarZoomFactorVer = 3;
  float _clampZoomOffset = 2, _cameraPosLerpDua = 2;
  float _minZoomSpriteFactorHoz = 3, _minZoomSpriteFactorVer = 3;
  float screenRatio = 16.0f / 9.0f;
  bool _isZooming = false, _isPanningScene = false, _isDraging = false, _isFreeze = false;
  float global_view_angle_x = 30, global_view_angle_y = 45;
  float HozPanScaleHoz = 0, VerPanScaleHoz = 0, HozPanScaleVer = 0, VerPanScaleVer = 0;
  float CameraZMax = 50;
  float _oldZoom = -1;
  engine::Vector3 _panVelocity;
  bool isStoppingPan = false;
  engine::Vector3 _clampDeltaPos, _tarCameraPos;
  float _shakeAmount = 5, _shakeDuration = 1;
  bool _isShaking = false;
  engine::Vector3 _originalPos;

  void DoInit(int CamOx, int CamOy, int CamOw, int CamOh);
  void DoUpdate();
  void DoLateUpdate();
  void DoDisable();
  void InitSceneZoom();
  void DoDragPanInit();
  void CalPanScale();
  void DragScenePanStart(engine::Vector2 pos);
  void DragScenePan(engine::Vector2 pos, engine::Vector2 delta);
  void OnScenePan(engine::Vector2 delta);
  void DragScenePanStop(engine::Vector2 pos);
  void UpdatePanInertia();
  bool ClampCamera();
  bool ClampCamera(engine::Vector3 leftClampScreenPos, engine::Vector3 rightClampScreenPos);
  void UpdateSceneZoom(float _currentPinchDistance);
  void UpdateSceneZoomStop();
  void TweenZoomStop(float targetZoom);
  void ScreenRotateZoom(const ZVK::EventArgs& args);
  float GetSpriteScaleFactorBySize() const;
  void Freeze(bool freeze);
  void ShakeCamera(float amount, float duration);
  // Places the camera and holds it (a map switch).
  void OpenResetScreenPos(engine::Vector3 screenPos);
  // Places the camera and runs the opening zoom (isLerpShow) or ends the show at once.
  void OpenShowScreen(bool isLerpShow, engine::Vector3 screenPos, std::function<void()> callBack);

  // ---- gestures, picking and camera moves (CameraGestures.cpp)
  // A ground cast that hit nothing; test it with IsNoHit (inf - inf is not a number).
  static engine::Vector3 positiveInfinityVector();
  static bool IsNoHit(engine::Vector3 p);

  // Routing of what a touch hit; the city scene installs them. Items and sprite
  // buttons are passed as the object that carries the map item / button.
  engine::Hook<void(engine::SceneObject* item)> OnItemTap;
  engine::Hook<void(engine::SceneObject* item)> OnItemTapUp;
  engine::Hook<void(engine::Vector3 offset)> OnItemDragStart;
  engine::Hook<void(engine::Vector3 offset)> OnItemDrag;
  engine::Hook<bool(engine::Vector3 point, bool isTapItem, bool isLongTap)> OnTapUpGround;
  engine::Hook<void()> OnItemDragStop;
  engine::Hook<bool(engine::SceneObject* button, bool isLongTap)> OnTapSprite;
  engine::Hook<bool(engine::SceneObject* item, bool isForceDrag)> OnItemLongTapStart;
  engine::Hook<void()> OnItemLongTap;
  engine::Hook<void(engine::SceneObject* item)> OnItemLongTapEnd;
  // What picking asks of the map items: the object carrying the map item (or
  // sprite button) for a hit object, and an item's screen box
  // {top, bottom, left, right, half width, half height} for the edge pan.
  struct PickHooks {
    engine::Hook<engine::SceneObject*(engine::SceneObject& hit)> findMapItem;
    engine::Hook<engine::SceneObject*(engine::SceneObject& hit)> findSpriteButton;
    engine::Hook<std::optional<std::array<float, 6>>(engine::SceneObject& item)> itemScreenBox;
    // Among the items under a tap (nearest first), the one a running tutorial
    // waits for; null when none of them is its target or nothing waits.
    engine::Hook<engine::SceneObject*(const std::vector<engine::SceneObject*>& items)> tutorialTarget;
  };
  PickHooks pick;
  // Kept between taps so a pick allocates nothing once warm.
  std::vector<engine::RaycastHit> pickHits_;
  std::vector<engine::SceneObject*> pickItems_;

  int _layerMaskBaseItemCollider = 0, _layerDragMaskBaseItemCollider = 0, _layerMaskGroundCollider = 0,
      _layerMaskBaseItemSprite = 0;
  float _LongTapSimple = 0.05f, _LongTapLong = 0.2f;
  engine::Ref<engine::SceneObject> _dragBaseItem;
  bool _isDragBaseItem = false;
  engine::Vector3 _dragStartPos, _tapItemPos;
  bool _isShortTap = false, _isLongTapLong = false;
  float _longTapTimer = 0;
  bool is_block_init = false;

  void OnGestureInit();
  void OnGestureDisable();
  void On_TouchStart2Fingers(const engine::Gesture& g);
  void On_PinchIn(const engine::Gesture& g);
  void On_PinchOut(const engine::Gesture& g);
  void On_PinchEnd(const engine::Gesture& g);
  void On_TouchStart(const engine::Gesture& g);
  void On_TouchDown(const engine::Gesture& g);
  void On_TouchUp(const engine::Gesture& g);
  void On_DragStart(const engine::Gesture& g);
  void On_Drag(const engine::Gesture& g);
  void On_DragEnd(const engine::Gesture& g);
  void On_LongTap(const engine::Gesture&) {}
  void On_LongTapStart(const engine::Gesture&) {}
  void On_LongTapEnd(const engine::Gesture&) {}
  void OnGestureEnableCallBack(const ZVK::EventArgs& args);

  bool UpdateBaseItemSprite(engine::Vector2 pos);
  bool IsTapSprite(engine::Vector2 pos) { return UpdateBaseItemSprite(pos); }
  bool UpdateBaseItemTapUp(engine::Vector2 pos);
  void UpdateGroundTapUp(engine::Vector2 pos, bool isTapItem);
  void UpdateBaseItemLongTapStart(engine::Vector2 pos);
  bool UpdateBaseItemStartDrag(engine::Vector2 pos);
  bool UpdateBaseItemDrag(engine::Vector2 pos, engine::Vector2 delta);
  void UpdateBaseItemMoveSidePan();
  void UpdateBaseItemDragEnd(engine::Vector2 pos);
  void UpdateBaseItemLongTap(engine::Vector2 pos);
  void SetDragState(engine::SceneObject* item);
  bool ForceDragState(engine::SceneObject* item);
  void DoItemEvtInit() { SetDragState(nullptr); }
  void DoItemEvtDisable() { SetDragState(nullptr); }
  bool IsUsingUI() const;
  // A move to a target, its zoom or the opening show still running.
  bool IsMovingToTarget() const { return tarMoveTween_.running || zoomMoveTween_.running || openTween_.running; }
  // Anything still moving the view: a move to a target, a pinch or wheel
  // zoom not yet ended, the zoom back inside the limits, a pan's glide or
  // the bounds' margin closing, or a map's opening show not yet ended.
  bool IsCameraMoving() const {
    return showing_ || IsMovingToTarget() || _isZooming || zoomStopTween_.running || isStoppingPan ||
           (cameraBoundScript && cameraBoundScript->Tweening());
  }
  void DragScenePanFreeze() { _isPanningScene = false; }
  void SceneZoomStopFreeze() { _isZooming = false; }
  void BlockDoInit();
  void BlockDoDestory();
  void BlockBroadcast(const ZVK::EventArgs& args);

  bool _TryGetRaycastHit(engine::Vector2 pos, engine::RaycastHit& hit) const;
  bool _TryGetRaycastHit(engine::Vector2 pos, engine::RaycastHit& hit, int layer_mask) const;
  engine::SceneObject* _TryGetRaycastHitBaseItem(engine::Vector2 pos, bool isUseLayerMask);
  engine::Vector3 _TryGetRaycastHitBaseGround(engine::Vector2 pos, bool isUseLayerMask) const;
  engine::SceneObject* _TryGetRaycastHitSprite(engine::Vector2 pos);
  engine::SceneObject* _TryGetRaycastHitDragBaseItem(engine::Vector2 pos);
  bool _TryGetMutilRaycastHit(engine::Vector2 pos, float _offset, engine::RaycastHit& hit, int layer_mask) const;

  // Tweens the camera to centre a world point and zooms in (never out).
  void MoveScene2Tar(engine::Vector3 tarPos);
  void OpenSceneShow();
  void OpenShowTarget(engine::Vector3 target, std::function<void()> callBack);
  // A free ground cell at the screen centre for a footprint, else the map start cell.
  Vec3i GetCameraGroundHitScreenCenterPos(bool exclude_hoz_vor, int size_x, int size_z);
  // The cell under the screen centre; the map start cell when the ray misses.
  Vec3i GetCameraGroundHitScreenCenterPos();

  // The current orientation's limits and references.
  float CurMinZoom() const;
  float CurMaxZoom() const;
  float CurSpriteReference() const;
  // Where the opening show ends: the move-to-target size, so it frames the
  // village while the player can still zoom closer (kept inside the limits).
  float OpeningZoom() const;
  // How far one pinch event zooms, before its direction.
  float PinchAmount(const engine::Gesture& g) const;
  engine::Camera* Cam() const;
  // Tween steps (the zoom back, the opening show, the margin); the rig calls it each frame.
  void StepTweens(float dt);

 private:
  void PlaceRig();
  void ShowEnd();
  // The worldToScreen hook of the screen-position helpers, while the camera lives.
  engine::HookToken worldToScreen;
  bool rotateListening_ = false;
  bool showing_ = false;  // from a show's start to its end callback
  struct FloatTween {
    bool running = false;
    float from = 0, to = 0, duration = 0, elapsed = 0;
    std::function<void(float)> step;
    std::function<void()> done;
  };
  FloatTween zoomStopTween_, openTween_;
  struct MoveTween {
    bool running = false;
    engine::Vector3 from, to;
    float duration = 0, elapsed = 0;
  };
  MoveTween tarMoveTween_;
  FloatTween zoomMoveTween_;
  std::vector<engine::GestureConnection> gestures_;
  bool gestureEnableListening_ = false;
  engine::RoutineHandle longTapEndCor_, dragingCor_, forceDragFrameCor_;
  std::function<void()> runningShowCallBack_;
  Vec3i MapStartCell() const;
  void StepMoveTweens(float dt);
  void StartOpenTween();
  std::function<void()> openShowCallBack_;
  static void Step(FloatTween& t, float dt);
};
