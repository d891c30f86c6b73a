/*
 * Keeps the debug object switched off from creation and destroys it on request.
 */
#include "devtools/debug/Debugger.h"

#include "engine/scene/Object.h"

void Debugger::Awake() {
  AllowDebugging = false;
  GetSceneObject().SetActive(false);
}

void Debugger::ForceDestory() { engine::DestroyImmediate(GetSceneObject()); }
