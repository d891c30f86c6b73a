/*
 * When the panel hook is not set, Show returns after logging, so neither callback of the prompt
 * runs.
 */
#include "framework/core/TipPrompt.h"

#include "engine/device/Log.h"

namespace ZVK {

void TipPrompt::Show(const TipPrompt& prompt) {
  if (!panel.IsSet()) {
    engine::Debug::LogError("TipPrompt: no dialog to show \"" + prompt.des + "\"");
    return;
  }
  panel(prompt);
}

}  // namespace ZVK
