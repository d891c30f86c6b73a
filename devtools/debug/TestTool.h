#pragma once
// A stand-alone driver of the city scene: the scene "TestCity" carries it, and
// `game --developer --test-city` opens that scene instead of the logo and the
// login. It loads the tables from the bundles, the player's local saves and
// the city, then ticks the city, the input and the application's states each
// frame. It also holds the
// map-editing switches that the GM panel's "Editor" section drives; the
// section shows only while a driver exists.
#include "engine/core/Hook.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class TestTool : public engine::Component {
 public:
  static inline engine::Ref<TestTool> instance;
  static inline int layoutDirection = 0;
  static inline int rotateSetting = 0;
  // The state machine's frame (elapsed milliseconds), installed by the app:
  // the states live above this library.
  static inline engine::Hook<void(int ms)> updateStates;

  int CurLayer = 0;
  bool CanPlaceRepeat = true;
  bool isUseGrid = false;
  bool isShowAreaView = false;
  bool roleLookAtCamera = true;
  bool FogCollider = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Fixed orientation when rotateSetting is 1, else every orientation by the sensor.
  void LockScreenControl();
  void InitScreenRotate() { LockScreenControl(); }
  void ScreenRotateControl() {}

  // Frames ticked since the start (for scenarios that wait on the driver).
  int frames() const { return frames_; }

 private:
  engine::HookToken tableLoader_;
  bool started_ = false;
  int frames_ = 0;
};
