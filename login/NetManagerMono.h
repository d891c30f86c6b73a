#pragma once
// The network object's component: keeps its object alive across scene loads,
// so the login hub on the same object pumps and pings in the world scene too.
#include "engine/scene/Component.h"

class NetManagerMono : public engine::Component {
 public:
  void Awake() override;
};
