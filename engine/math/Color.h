/*
 * Holds a colour as four floats and works on it channel by channel, alpha included. Only Lerp
 * limits its input, and only t: sums and products may leave 0..1.
 */
#pragma once
#include <cstdint>

#include "engine/math/Scalar.h"
#include "engine/math/Vector4.h"

namespace engine {

// Linear 0..1 channels.
struct Color {
  // Alpha starts at 1, so a default Color is opaque black, not clear().
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  // Divides by 255 so that 255 maps to exactly 1; 51 gives 0.2.
  static Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); false on anything else.
  static bool TryParseHtml(const char* text, Color& out);

  // t outside 0..1 returns an end colour. From 0.2 to 0.6 at t = 0.25 gives 0.3.
  static Color Lerp(Color x, Color y, float t) {
    t = math::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }

  explicit operator Vector4() const { return {r, g, b, a}; }
  friend Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  friend Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
  friend Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
  // The tolerance absorbs rounding yet is far below one byte step (1/255, about 0.0039), so
  // colours from different bytes stay unequal.
  friend bool operator==(Color x, Color y) {
    return math::Abs(x.r - y.r) < 1e-5f && math::Abs(x.g - y.g) < 1e-5f && math::Abs(x.b - y.b) < 1e-5f &&
           math::Abs(x.a - y.a) < 1e-5f;
  }
  friend bool operator!=(Color x, Color y) { return !(x == y); }
};

}  // namespace engine
