#include "ui/adapt/UIScreenAdaptive.h"

namespace {
const char* kToolClass = "com.tessaly.tool.BrixToolUtils";
UIScreenAdaptive::NativeCall& Native() {
  static UIScreenAdaptive::NativeCall call;
  return call;
}
}  // namespace

void UIScreenAdaptive::SetNativeCall(NativeCall call) { Native() = std::move(call); }

// Every platform follows the Android rule: the native tool library decides.
void UIScreenAdaptive::Init() { HasNotch(); }

void UIScreenAdaptive::HasNotch() {
  if (Native()) Native()(kToolClass, "hasNotch");
}

void UIScreenAdaptive::SetHasNotch(bool has) {
  isNotch = has;
  GetNotchRate();
}

void UIScreenAdaptive::GetNotchRate() {
  if (Native()) Native()(kToolClass, "getScale");
}

void UIScreenAdaptive::SetNotchScale(float scale) {
  notchRate = scale < 0.03f ? 0.03f : scale;
  newRateChange = !oldRateChange;
}
