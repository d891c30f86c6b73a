/*
 * Holds the screen's size, density, safe area and rotation choices in one static record, which the
 * setters overwrite and the getters read. A setter changes this record alone and does not resize
 * or turn a window. There is no locking.
 */
#include "engine/device/Screen.h"

#include <algorithm>

namespace engine {
namespace {
struct ScreenState {
  int width = 1920, height = 1080;
  float dpi = 160.0f;
  Rect safeArea;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  bool portrait = true, portraitUpsideDown = true, landscapeLeft = true, landscapeRight = true;
};
ScreenState& S() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
void Screen::SetSize(int w, int h) {
  // Both sides are kept at 1 or more, so a reported size of 0 by 0 is stored as 1 by 1 and callers
  // can divide by it.
  S().width = std::max(1, w);
  S().height = std::max(1, h);
}
float Screen::dpi() { return S().dpi; }
void Screen::SetDpi(float dpi) { S().dpi = dpi; }
Rect Screen::safeArea() {
  const auto& s = S();
  // Decided at each call, so the fallback follows a later SetSize: at 1280 by 720 it becomes 0, 0,
  // 1280, 720. One side of zero or less is enough to choose it.
  if (s.safeArea.width <= 0 || s.safeArea.height <= 0)
    return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
  return s.safeArea;
}
void Screen::SetSafeArea(Rect area) { S().safeArea = area; }

ScreenOrientation Screen::orientation() { return S().orientation; }
void Screen::SetOrientation(ScreenOrientation o) { S().orientation = o; }
bool Screen::autorotateToPortrait() { return S().portrait; }
void Screen::SetAutorotateToPortrait(bool a) { S().portrait = a; }
bool Screen::autorotateToPortraitUpsideDown() { return S().portraitUpsideDown; }
void Screen::SetAutorotateToPortraitUpsideDown(bool a) { S().portraitUpsideDown = a; }
bool Screen::autorotateToLandscapeLeft() { return S().landscapeLeft; }
void Screen::SetAutorotateToLandscapeLeft(bool a) { S().landscapeLeft = a; }
bool Screen::autorotateToLandscapeRight() { return S().landscapeRight; }
void Screen::SetAutorotateToLandscapeRight(bool a) { S().landscapeRight = a; }

void Screen::ResetForTests() { S() = ScreenState{}; }

}  // namespace engine
