#pragma once
// Where the game's frames go: a window when one opens (with sound), else
// nowhere but the draw list that a screenshot or a pick asks for. Scenarios
// resize and photograph through it the same way in both cases.
#include <filesystem>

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
#ifdef GAME_HAS_WINDOW
  engine::DesktopWindow window_;
#endif
};
