#pragma once
// Registers the map items' component types for templates.
void RegisterMapItemComponents();
