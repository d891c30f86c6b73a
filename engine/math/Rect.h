/*
 * Stores a rectangle as its minimum corner plus a size and derives the far edges and centre on
 * demand, so changing x or y moves it without resizing it.
 */
#pragma once
#include "engine/math/Vector2.h"

namespace engine {

// Axis-aligned rectangle: x, y is the minimum corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  // Corners (1, 2) and (4, 6) give width 3 and height 4. They are not reordered, so swapped
  // corners give negative sizes.
  static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) { return {xmin, ymin, xmax - xmin, ymax - ymin}; }

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  Vector2 position() const { return {x, y}; }

  // Min edges inclusive, max edges exclusive.
  bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
  bool Overlaps(const Rect& o) const {
    // Strict comparisons mean that touching edges do not overlap: spans 0 to 2 and 2 to 4 are
    // separate.
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
  friend bool operator==(const Rect& a, const Rect& b) {
    // Exact float comparison, with no tolerance as in Vector2.
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  }
  friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

}  // namespace engine
