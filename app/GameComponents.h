#pragma once
// Registers every scene component type of the game by the name scene and
// template files use.
void RegisterGameComponents();
