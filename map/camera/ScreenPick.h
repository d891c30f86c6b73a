#pragma once
// What the player sees on top at a screen point: the last drawn frame of a
// camera, walked from the front, each quad tested by its triangles and the
// alpha of its picture there. Main thread only; picture pixels are decoded
// on first use and kept per texture.
#include <functional>

#include "engine/math/Vector2.h"

namespace engine {
class Camera;
class Component;
class SceneObject;
}  // namespace engine

namespace citypick {

// The first owner found, front to back, of a drawn piece that covers `screenPos`
// (pixels from the bottom left) with visible ink; `owner` maps a drawing
// component to the object the caller wants (null: not wanted).
engine::SceneObject* TopmostDrawnAt(const engine::Camera& camera, engine::Vector2 screenPos,
                                    const std::function<engine::SceneObject*(const engine::Component&)>& owner);

}  // namespace citypick
