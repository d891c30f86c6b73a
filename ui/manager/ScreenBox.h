#pragma once
// A widget's box on the screen, as the panels' dumps of what they show write it.
#include <nlohmann/json_fwd.hpp>

namespace engine {
class SceneObject;
}

// {x, y, w, h} of a shown widget; null when hidden or not a widget.
nlohmann::json ScreenBox(const engine::SceneObject* o);
