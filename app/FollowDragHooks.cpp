/*
 * Adds the state dump "followdrag": a JSON object with the screen point of each following widget
 * that stands under a canvas, and the mouse position as the finger.
 */
#include "app/FollowDragHooks.h"

#include <nlohmann/json.hpp>

#include "engine/backend/headless/Scenario.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Canvas.h"
#include "ui/manager/FollowDragPos.h"

engine::HookToken InstallFollowDragDump() {
  return engine::Scenario::RegisterStateDump("followdrag", [] {
    nlohmann::json j;
    // Set up front, so that with nothing following the key is still there and holds an empty list.
    j["following"] = nlohmann::json::array();
    for (FollowDragPos* f : FollowDragPos::Following()) {
      engine::SceneObject& widget = f->GetSceneObject();
      engine::Canvas* canvas = widget.LocateAbove<engine::Canvas>();
      // A nested canvas is swapped for its root, and the same root then serves both conversions
      // below: world to canvas, canvas to screen.
      if (canvas) canvas = canvas->rootCanvas();
      // Without a canvas there is no screen point to give, so the widget is left out.
      if (!canvas) continue;
      // Screen pixels from the bottom left, as the scenario's pointer steps give them.
      const engine::Vector3 local = canvas->GetTransform().InverseTransformPoint(widget.GetTransform().position());
      const engine::Vector2 screen = canvas->CanvasToScreen({local.x, local.y});
      j["following"].push_back({{"name", widget.Name()}, {"x", screen.x}, {"y", screen.y}});
    }
    const engine::Vector3 finger = engine::Input::mousePosition();
    j["finger"] = {finger.x, finger.y};
    return j.dump();
  });
}
