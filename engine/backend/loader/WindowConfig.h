#pragma once
// How the desktop window opens; shared by the window backend and the game that asks for it.
#include <string>

namespace engine {

struct WindowConfig {
  std::string title = "CityFarm";
  int width = 1280, height = 720;  // window points
  bool vsync = true;
  bool hidden = false;
};

}  // namespace engine
