/*
 * Marks the component's scene object to survive scene loads.
 */
#include "login/NetManagerMono.h"

#include "engine/scene/Object.h"

void NetManagerMono::Awake() { engine::KeepAcrossScenes(GetSceneObject()); }
