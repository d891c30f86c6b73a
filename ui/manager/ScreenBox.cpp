/*
 * Turns a shown widget's screen rectangle into JSON. The nullptr returns become JSON null, and a
 * hidden parent counts as hidden too.
 */
#include "ui/manager/ScreenBox.h"

#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/widgets/WidgetSystem.h"

nlohmann::json ScreenBox(const engine::SceneObject* o) {
  if (!o || !o->ActiveInHierarchy()) return nullptr;
  const engine::RectTransform* r = o->GetTransform().AsRect();
  if (!r) return nullptr;
  const engine::Rect box = engine::WidgetSystem::ScreenRect(*r);
  return {{"x", box.x}, {"y", box.y}, {"w", box.width}, {"h", box.height}};
}
