#pragma once
// The screen (window) size in pixels and its orientation.
#include "engine/math/Rect.h"

namespace engine {

enum class ScreenOrientation {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
};

class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);  // backend and tests
  static float dpi();
  static void SetDpi(float dpi);
  // The area not covered by notches, in pixels from the bottom left.
  static Rect safeArea();
  static void SetSafeArea(Rect area);  // an empty rect means the whole screen

  static ScreenOrientation orientation();
  static void SetOrientation(ScreenOrientation o);
  static bool autorotateToPortrait();
  static void SetAutorotateToPortrait(bool allow);
  static bool autorotateToPortraitUpsideDown();
  static void SetAutorotateToPortraitUpsideDown(bool allow);
  static bool autorotateToLandscapeLeft();
  static void SetAutorotateToLandscapeLeft(bool allow);
  static bool autorotateToLandscapeRight();
  static void SetAutorotateToLandscapeRight(bool allow);

  static void ResetForTests();  // 1920x1080, landscape left, all rotations allowed
};

}  // namespace engine
