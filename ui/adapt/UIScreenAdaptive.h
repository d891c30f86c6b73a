#pragma once
// Notch detection for the safe-area layout. The native tool library answers
// "hasNotch" and "getScale" later, through SetHasNotch and SetNotchScale.
#include <functional>
#include <string>

class UIScreenAdaptive {
 public:
  static inline bool isNotch = false;
  static inline float notchRate = 0.05f;
  static inline bool newRateChange = false;
  static inline bool oldRateChange = false;

  // Start-up: asks the native side whether the screen has a notch.
  static void Init();
  static void HasNotch();
  static void SetHasNotch(bool has);
  static void GetNotchRate();
  static void SetNotchScale(float scale);

  // The native tool bridge: a static method call by class and method name.
  // Without a bridge no answer comes and the screen counts as notch-free.
  using NativeCall = std::function<void(const std::string& cls, const std::string& method)>;
  static void SetNativeCall(NativeCall call);
};
