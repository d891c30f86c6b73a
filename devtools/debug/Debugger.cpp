#include "devtools/debug/Debugger.h"

#include "engine/scene/Object.h"

void Debugger::Awake() {
  AllowDebugging = false;
  GetGameObject().SetActive(false);
}

void Debugger::ForceDestory() { engine::DestroyImmediate(GetGameObject()); }
