#pragma once
// Weighted projections on an axis or a plane, and the UI-layer position of a
// point of the city (through CameraHooks).
#include "engine/math/Vector3.h"

class V3Tools {
 public:
  // The part of v along verticalAxis, times weight; zero for weight 0.
  static engine::Vector3 ExtractVertical(engine::Vector3 v, engine::Vector3 verticalAxis, float weight);
  // The part of v in the plane of normal, times weight; zero for weight 0.
  static engine::Vector3 ExtractHorizontal(engine::Vector3 v, engine::Vector3 normal, float weight);
  // The city point through the city camera to the screen, then through the
  // main UI canvas camera to the world: (x, y, 0). Zero (logged) while
  // either camera is missing.
  static engine::Vector3 GetUIPosition(engine::Vector3 world_pos);
};
