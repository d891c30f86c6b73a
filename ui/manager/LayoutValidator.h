#pragma once
// Checks a panel layout against the widget table its screen declares: the
// layout parses and instantiates, its root carries the panel component with
// no other UI id than the screen's, every widget entry has a known kind and a
// path to a node that has a component of that kind, no name appears twice,
// every widget the screen needs is there with the kind it reads, and every
// other node a component names by path (scroll contents, ...) resolves.
#include <string>
#include <string_view>
#include <vector>

#include "ui/manager/UIWidgetTable.h"

// One line per problem; empty when the layout is sound. Needs the widget and
// panel component types registered and a running scene (the headless backend).
std::vector<std::string> ValidateLayout(std::string_view layoutJson, const UIScreenWidgets& table,
                                        std::string_view source);
