#pragma once
// Receives the native tool library's JSON messages ({"function", "status"})
// and hands the notch answers to the screen adaptation beside it.
#include <string>

#include "engine/scene/Component.h"

class SDKToGameManager : public engine::Component {
 public:
  // Called by name by the native side; main thread.
  void NativeTooltoGameMessage(const std::string& message);
  // Writes the value as JSON text and sends it nowhere (no SDK is here).
  void SendSDKMessage(const std::string* json);
  void SDKScore() {}
};
