#pragma once
// A named message sent to a scene object (an effect sequence's "SendMessage"):
// every component of the object that implements FxMessageReceiver hears it, the
// others ignore it. Receivers answer only the names they know.
#include <span>
#include <string_view>

#include "engine/scene/SceneObject.h"

struct FxMessage {
  enum class Args { None, Float, Floats };
  std::string_view name;
  Args args = Args::None;
  float value = 0;                 // Args::Float
  std::span<const float> values;   // Args::Floats
};

class FxMessageReceiver {
 public:
  virtual ~FxMessageReceiver() = default;
  virtual void OnFxMessage(const FxMessage& message) = 0;
};

// Delivers to the receivers on the object; returns how many heard it.
int SendFxMessage(engine::SceneObject& target, const FxMessage& message);

// The first object active in the hierarchy with this tag, in the loaded scenes; null when none.
engine::SceneObject* FindActiveWithTag(std::string_view tag);
