#pragma once
// The widget toolkit in one include, and the registration of its component
// names for templates and layout files.
#include "engine/widgets/Animator.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/WidgetSystem.h"

namespace engine {
// Registers "Canvas", "Image", "Button"... with the component registry and
// installs the frame hooks. Safe to call more than once.
void RegisterWidgetTypes();
}  // namespace engine
