#pragma once
// The world scene's camera rig: an orthographic camera looking down on the
// map at the configured tilt. It places the rig for a map, pans with inertia,
// zooms within the orientation's limits, keeps the view inside the map's
// bounds (CameraBoundScript) and scales overhead widgets with the zoom. When
// it is created it hands the scene's UI and music sound objects to the audio
// front and loads the game's sound bank. Main thread only.
#include <functional>

#include "engine/core/Hook.h"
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
  void OnDestroy() override;
  void ReadFields(const engine::FieldReader& fields) override;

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

  // The current orientation's limits and references.
  float CurMinZoom() const;
  float CurMaxZoom() const;
  float CurSpriteReference() const;
  engine::Camera* Cam() const;
  // Tween steps (the zoom back, the opening show, the margin); the rig calls it each frame.
  void StepTweens(float dt);

 private:
  void PlaceRig();
  void ShowEnd();
  // The worldToScreen hook of the screen-position helpers, while the camera lives.
  engine::HookToken worldToScreen;
  bool rotateListening_ = false;
  struct FloatTween {
    bool running = false;
    float from = 0, to = 0, duration = 0, elapsed = 0;
    std::function<void(float)> step;
    std::function<void()> done;
  };
  FloatTween zoomStopTween_, openTween_;
  std::function<void()> openShowCallBack_;
  static void Step(FloatTween& t, float dt);
};
