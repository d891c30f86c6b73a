#pragma once
// The widgets each screen class looks up by name, declared beside the screen
// so that a layout can be checked against it before the game runs.
#include <string>
#include <vector>

#include "ui/manager/WidgetBindType.h"

struct UIWidgetNeed {
  std::string name;
  WidgetBindType kind = WidgetBindType::SceneObject;
  bool optional = false;
};

struct UIScreenWidgets {
  int uiId = 0;
  std::string screen;
  std::string layout;  // the layout file's name (the asset's name), without ".prefab"
  std::vector<UIWidgetNeed> widgets;
};
