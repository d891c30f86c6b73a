#pragma once
// Where the game's frames go: a window when one opens (with sound), else
// nowhere but the draw list that a screenshot or a pick asks for. Scenarios
// resize and photograph through it the same way in both cases. It also answers the
// scenario commands that measure the window's frame (see the constructor).
#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/backend/headless/Scenario.h"
#ifdef GAME_HAS_WINDOW
#include "engine/backend/loader/DesktopWindow.h"
#endif

class GameDisplay {
 public:
  // A window of width x height points when asked for and one opens; otherwise headless.
  GameDisplay(bool wantWindow, int width, int height);
  GameDisplay(const GameDisplay&) = delete;
  GameDisplay& operator=(const GameDisplay&) = delete;

  bool windowed() const;
  // False once the window is closed.
  bool PumpEvents();
  void Present();
  // A window resizes itself (its events then set the screen); headless the screen is set at once.
  engine::Scenario::ResizeFn Resize();
  engine::Scenario::ScreenshotFn Screenshot();
  // Sound off and the window closed, before the engine shuts down.
  void Close();

 private:
  void RegisterMeasures();
  std::vector<engine::HookToken> commands_;
  long long presented_ = 0;  // frames shown
  long long rateFrom_ = -1;  // frame-rate start: frames shown then, and when
  std::chrono::steady_clock::time_point rateStart_;
#ifdef GAME_HAS_WINDOW
  engine::DesktopWindow window_;
#endif
};
