#pragma once
// The in-game debug window. It switches itself off when created; the game
// only uses ForceDestory, so no debug object survives a full restart.
#include "engine/scene/Component.h"
#include "framework/core/SingletonBehaviour.h"

class Debugger : public SingletonBehaviour<Debugger> {
 public:
  void Awake() override;
  // Destroys the debugger's object at once.
  void ForceDestory();

  bool AllowDebugging = false;
};
