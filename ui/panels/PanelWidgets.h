#pragma once
// The widget tables of the panels in this folder, for the layout check.
#include <vector>

#include "ui/manager/UIWidgetTable.h"

const std::vector<const UIScreenWidgets*>& PanelWidgetTables();
