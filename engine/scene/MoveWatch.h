#pragma once
// Tells a watcher (the render system's view culling) when an object's world
// pose goes from known to changed, or its layer changes, so that it can keep
// data per object without looking at every object every frame. `moved` fires
// once when the pose is first changed after its matrix was read (reading the
// matrix again re-arms it), for the object and each of its descendants. Main
// thread only.
#include "engine/core/Hook.h"

namespace engine {

class SceneObject;

// The slots are never destroyed: objects of a world held in a static move
// while the program ends.
struct MoveWatch {
  static Hook<void(SceneObject&)>& moved() {
    static auto* slot = new Hook<void(SceneObject&)>(Need::optional, "MoveWatch::moved");
    return *slot;
  }
  static Hook<void(SceneObject&)>& layerChanged() {
    static auto* slot = new Hook<void(SceneObject&)>(Need::optional, "MoveWatch::layerChanged");
    return *slot;
  }
};

}  // namespace engine
