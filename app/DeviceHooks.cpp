/*
 * Carries the screen adaptation's questions to the native tool and the answers back: a question
 * goes out by method name, and its answer arrives separately, through a callback hook that stores
 * it in UIScreenAdaptive.
 */
#include "app/DeviceHooks.h"

#include <string>

#include "engine/device/Log.h"
#include "platform/native/BrixTool.h"
#include "ui/adapt/UIScreenAdaptive.h"

std::vector<engine::HookToken> InstallDeviceHooks() {
  using com::tessaly::BrixTool::BrixToolPlatform;
  std::vector<engine::HookToken> tokens;
  tokens.push_back(UIScreenAdaptive::nativeCall.Install([](const std::string& cls, const std::string& method) {
    // Only the method name picks the call; the class name just fills the warning.
    if (method == "hasNotch")
      BrixToolPlatform::Instance().BrixHasNotch();
    else if (method == "getScale")
      BrixToolPlatform::Instance().BrixGetNotchScale();
    else
      engine::Debug::LogWarning("native call " + cls + "." + method + " has no bridge");
  }));
  tokens.push_back(BrixToolPlatform::hasNotchCallback.Install([](bool has) { UIScreenAdaptive::SetHasNotch(has); }));
  tokens.push_back(BrixToolPlatform::getNotchScaleCallback.Install([](float scale) { UIScreenAdaptive::SetNotchScale(scale); }));
  return tokens;
}
