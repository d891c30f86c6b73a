#pragma once
// The application object of the scene "Main": starts every service in a fixed
// order, asks for the logo state, then drives the per-frame loop.
#include <string>

#include "engine/core/Hook.h"
#include "framework/core/SingletonBehaviour.h"

namespace ZVK {

class AppManager : public SingletonBehaviour<AppManager> {
 public:
  // Process-wide settings toggled by the settings screen.
  static inline int rotateSetting = 0;
  static inline int layoutSetting = 0;
  static inline int musicSetting = 0;
  static inline int musieEffectSetting = 0;
  static inline int layoutDirection = 0;

  void Awake() override;
  // Called back by the platform bridge's start hook.
  void StartSDK();
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnPause(bool paused) override;
  void OnQuit() override;

  static void LockScreenControl();
  static void InitScreenRotate() { LockScreenControl(); }
  static void SaveSetting(const std::string& type, int state);
  static void ScreenRotateControl();
  static void LoadSetting();
  // Destroys the application object at once (restart paths).
  void ForceDestroy();

  // The live application object, without creating one.
  static AppManager* Find();

  // The frame's milliseconds for the states: seconds × 1000, truncated.
  static int FrameMilliseconds(float seconds);

  bool login = false;
  std::string deviceID;
  bool isMainClint = false;

 private:
  // What the lower layers call back into, for as long as this object lives:
  // the platform bridge's start hook and the login hub's full restart.
  engine::HookToken sdkStartHook;
  engine::HookToken restartHook;
};

// The boot component of the scene "Start": hands over to "Main".
class App : public engine::Component {
 public:
  void Start() override;
};

// Registers the framework's scene component types by name.
void RegisterStateComponents();

}  // namespace ZVK
