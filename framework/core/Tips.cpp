#include "framework/core/Tips.h"

#include "engine/device/Log.h"

namespace ZVK {

void Tips::Show(int tipId, const std::string& text) {
  if (!show.IsSet()) {
    engine::Debug::Log("tip " + std::to_string(tipId) + (text.empty() ? "" : ": " + text));
    return;
  }
  show(tipId, text);
}

}  // namespace ZVK
